#pragma once
// CUtilites: the editor's settings, the directories derived from them and the
// fixed tables shared by the game-data readers.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "gamedata/UserMessages.h"

namespace zorvil::gamedata {

// Key paths of the settings store, spelled as the editor has always named them.
inline constexpr const char* kEditorKey = "\\SOFTWARE\\Vesk\\zorvil";
inline constexpr const char* kGameKey = "\\SOFTWARE\\Tolvastra\\Cindral2\\1.0";

class CUtilites {
 public:
  // The store is the INI file `settingsFile`; errors of the store are shown through `messages`.
  CUtilites(UserMessages& messages, std::filesystem::path settingsFile);
  ~CUtilites();
  CUtilites(const CUtilites&) = delete;
  CUtilites& operator=(const CUtilites&) = delete;

  // The settings file: $ZORVIL_SETTINGS when set, else zorvil/zorvil.ini in the per-user configuration folder.
  static std::filesystem::path DefaultSettingsFile();

  // Reads GameDir, DataDir, ConvertStrings and the code pages, and deletes the undo file.
  void ReadSettings();

  // Store operations. A key that does not exist reads as the default without a
  // message; an error inside an existing key is shown (caption "Error") and
  // gives the default. Booleans are 32-bit integers 0/1; a missing or
  // non-integer boolean is such an error and reads as true.
  std::string RegReadString(const std::string& key, const std::string& name);
  bool RegReadBool(const std::string& key, const std::string& name);
  bool RegWriteString(const std::string& key, const std::string& name, const std::string& value);
  bool RegWriteBool(const std::string& key, const std::string& name, bool value);

  // The picker's chosen folder, or empty when cancelled or when no picker is set.
  std::string BrowseForFolder(const std::string& title);
  void SetFolderPicker(FolderPicker* picker) { m_folderPicker = picker; }

  // 1-based position of the first critter suffix equal to `name` (ignoring case), 0 when absent.
  static int FindCritterSuffix(const std::string& name);
  static constexpr int kCritterSuffixCount = 215;

  // The text of a drawing-device result code; "Unknown error." for codes not in the table.
  static std::string DDErrorText(uint32_t code);

  // The undo snapshot's path: StartDir/Undo/undo.dat.
  std::filesystem::path UndoFile() const;

  UserMessages& Messages() { return m_messages; }
  const std::filesystem::path& SettingsFile() const { return m_settingsFile; }

  std::string StartDir;
  std::string GameDir;
  std::string DataDir;
  bool ConvertStrings = false;
  bool AllowBlockedPlacement = false;
  std::string OemCodePage = "CP437";
  std::string AnsiCodePage = "CP1252";
  const std::array<std::string, 7> ArtTypeNames{"items", "critters", "scenery", "walls", "tiles", "misc", "inven"};

 private:
  void DeleteUndoFile() const;

  UserMessages& m_messages;
  std::filesystem::path m_settingsFile;
  FolderPicker* m_folderPicker = nullptr;
};

}  // namespace zorvil::gamedata
