#pragma once
// CUtilites: the editor's settings, the directories derived from them and the
// fixed tables shared by the game-data readers.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/UserMessages.h"

namespace zorvil::gamedata {

// Key paths of the settings store, spelled as the editor has always named them.
inline constexpr const char* kEditorKey = "\\SOFTWARE\\Vesk\\zorvil";
inline constexpr const char* kGameKey = "\\SOFTWARE\\Tolvastra\\Cindral2\\1.0";

class TDatFile;
struct GameFileState;

// What OpenGameFile returns: a loose file's descriptor or the file handle of the
// archive whose member was found. Callers only pass it back.
using GameFileHandle = std::intptr_t;
inline constexpr GameFileHandle kInvalidGameFile = -1;

// Deletes the objects that the game-file lookup keeps (defined where they are complete).
struct GameFileDeleter {
  void operator()(TDatFile* archive) const;
  void operator()(GameFileState* state) const;
};

class CUtilites {
 public:
  // The store is the INI file `settingsFile`; errors of the store are shown through `messages`.
  CUtilites(UserMessages& messages, std::filesystem::path settingsFile);
  ~CUtilites();
  CUtilites(const CUtilites&) = delete;
  CUtilites& operator=(const CUtilites&) = delete;

  // The settings file: $ZORVIL_SETTINGS when set, else zorvil/zorvil.ini in the per-user configuration folder.
  static std::filesystem::path DefaultSettingsFile();

  // Reads GameDir, DataDir, ConvertStrings and the code pages.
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


  // Game file lookup: the start folder, the data folder, then patch000.dat,
  // master.dat and critter.dat in the game folder. Paths are relative to the
  // game's data root, use backslashes and any case; absolute paths and paths
  // with a ".." component are never found. One member per archive is open at a
  // time: read and close a game file before opening the next.
  GameFileHandle OpenGameFile(const std::string& path);
  // While one lives (they nest), each folder of the loose file search is
  // checked for new files at most once: a map's opening looks up a thousand
  // files, nearly all of them missing from the start folder, and a file added
  // meanwhile is found at the next opening. A file removed meanwhile is never
  // answered from a listing.
  class LookupBatch {
   public:
    explicit LookupBatch(CUtilites& utilites);
    ~LookupBatch();
    LookupBatch(const LookupBatch&) = delete;
    LookupBatch& operator=(const LookupBatch&) = delete;

   private:
    CUtilites& m_utilites;
  };

  // A lookup on the same folders for reading game files on another thread
  // beside this one: it keeps listings and archives of its own (it shares
  // nothing with this one) and tells this one's recorder what it reads.
  std::unique_ptr<CUtilites> SideLookup() const;
  // Whether `other` looks in the same folders as this lookup.
  bool SameFolders(const CUtilites& other) const;

  // Told every path OpenGameFile is asked for and whether it was found: the
  // benchmarks record what an opening reads this way (lookups on several
  // threads tell it one at a time). Unset, it costs nothing.
  using LookupRecorder = std::function<void(const std::string& path, bool found)>;
  void SetLookupRecorder(LookupRecorder recorder) { m_lookupRecorder = std::move(recorder); }
  // Origin 0 begin, 1 current, 2 end.
  void SeekGameFile(GameFileHandle h, int32_t distance, int origin);
  // bytesRead tells the outcome; 0 for an unknown handle.
  void ReadGameFile(GameFileHandle h, void* buffer, uint32_t count, uint32_t& bytesRead);
  // Unpacked size: the low 32 bits, the high ones in *high (0 for archive members). 0 for an unknown handle.
  uint32_t GetGameFileSize(GameFileHandle h, uint32_t* high = nullptr);
  // True when done; an archive member stays open until the next lookup in its archive.
  bool CloseGameFile(GameFileHandle h);
  // The whole file found by OpenGameFile, or nullopt when not found.
  std::optional<std::vector<uint8_t>> ReadWholeGameFile(const std::string& path);
  // "art\\" + ArtTypeNames[type] + "\\" + name; an empty name part for types above 6.
  std::string ArtPath(uint32_t type, const std::string& name) const;
  // Replaces `lines` with the file's lines (CR LF, CR or LF; the text ends at a
  // zero byte); leaves `lines` unchanged when the file is not found.
  void LoadTextList(const std::string& path, std::vector<std::string>& lines);
  // Converts the text from OemCodePage to AnsiCodePage; unchanged when iconv
  // knows neither. Characters without an equivalent become the nearest fit or '?'.
  void OemToAnsiInPlace(std::string& text) const;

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

  // The three archives, made by the first OpenGameFile from the GameDir of that moment.
  std::unique_ptr<TDatFile, GameFileDeleter> PatchDat;
  std::unique_ptr<TDatFile, GameFileDeleter> MasterDat;
  std::unique_ptr<TDatFile, GameFileDeleter> CritterDat;

 private:
  // Deletes the archives (closing their files) and closes loose files still open.
  void CloseGameFiles();
  TDatFile* ArchiveOf(GameFileHandle h) const;
  GameFileState& GameFiles();
  GameFileHandle LookUpGameFile(const std::string& path);

  UserMessages& m_messages;
  std::filesystem::path m_settingsFile;
  FolderPicker* m_folderPicker = nullptr;
  std::unique_ptr<GameFileState, GameFileDeleter> m_gameFiles;
  LookupRecorder m_lookupRecorder;
  // The lookup whose recorder is told: this one, or the one a side lookup was made from.
  const CUtilites* m_recordsFor = this;
};

}  // namespace zorvil::gamedata
