#pragma once
// CPropertiesModel: the object properties window without widgets. It shows the
// single selected object's record word by word under the editor's field
// labels, applies typed values to a word, edits the 32 flag bits and attaches
// a script from the scripts list. With several objects selected it shows the
// words they share (a word that differs reads as mixed) and sets a word or a
// flag of all of them at once, as one step of the edit history. It holds no copy of the record: every value
// is read from, and every edit written to, the object set, through a view of
// the record named by its key (never through the object set's cursor).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapdoc/RecordLabels.h"
#include "mapdoc/RecordView.h"

namespace zorvil::gamedata {
class CListFiles;
class CUtilites;
class CMsg;
class CProSet;
}  // namespace zorvil::gamedata
namespace zorvil::mapdoc {
class MapDocument;
}

namespace zorvil::editing {

// What the properties window reads besides the map: the scripts list, the
// message texts of prototype names and descriptions, and the prototype set.
// Each may be null; names, descriptions and scripts are then empty.
struct PropertiesSources {
  const gamedata::CListFiles* lists = nullptr;
  const gamedata::CMsg* messages = nullptr;
  const gamedata::CProSet* protos = nullptr;
};

// ---- Texts and conversions shared by the model and the window.

// The row labels are the map document's names of the record words.
using mapdoc::kCommonRows;
using mapdoc::kMaxExtraRows;
using mapdoc::RowCount;
using mapdoc::RowLabel;
inline constexpr int kFlagCount = 32;
inline constexpr int kFlagsRow = 9;       // the word at 0x24
inline constexpr int kSelectionRow = 15;  // the word at 0x3C: its first byte is the editor's selection mark
inline constexpr const char* kNoneScript = "None";
inline constexpr const char* kNoneSelected = "None selected";
inline constexpr const char* kMultipleSelection = "Multiple selection";
inline constexpr const char* kMessageCaption = "Zorvil";
inline constexpr const char* kMixedValue = "(mixed)";  // a word that differs among the selected objects

// The caption of flag box `box` (1-32), which stands for bit box - 1.
const char* FlagCaption(int box);
// "0x" and eight lower-case hex digits, or the word as a signed decimal number.
std::string FormatValue(uint32_t value, bool hex);

// Whether the window shows values in hexadecimal: the stored choice, hex
// when nothing is stored yet; and storing it. The choice lives beside the
// editor's key, in "\SOFTWARE\Vesk\zorvil-properties" as value "HexValues".
bool ReadHexValues(gamedata::CUtilites& utilites);
void WriteHexValues(gamedata::CUtilites& utilites, bool hex);

class CPropertiesModel {
 public:
  enum class Selection { None, One, Multiple };
  // What an applied value did.
  struct ApplyResult {
    bool changed = false;
    std::string error;  // the message to show when the value was refused
  };

  explicit CPropertiesModel(PropertiesSources sources);

  // The map whose selection is shown; null when no map is open.
  void SetDocument(mapdoc::MapDocument* doc);
  mapdoc::MapDocument* Document() const { return m_doc; }

  // Follows the selection: the shown object is the single selected one.
  void Refresh();

  Selection State() const { return m_state; }
  // One object is shown (its script, name and description can be shown).
  bool HasObject() const;
  // The selected objects still in the map, whose words and flags can be set: one or several.
  bool CanEdit() const { return !Targets().empty(); }
  // The keys of the objects shown: the one object, or every selected one, in record order.
  const std::vector<mapdoc::RecordKey>& ShownKeys() const { return m_keys; }
  // Rows of the shown object (0 when none).
  int Rows() const { return m_rows; }
  std::string Label(int row) const;
  // The word of a row as the map file holds it (the selection mark left out of
  // row 15), when every selected object holds the same; nullopt outside the
  // rows or when the objects differ.
  std::optional<uint32_t> SharedValue(int row) const;
  // The shared word formatted, or "(mixed)".
  std::string ValueText(int row, bool hex) const;
  // The record kind caption (of several objects, when all are of one kind), or empty.
  std::string StatusCaption() const;
  // The object named: its name (or "Object"), its prototype number and its hex,
  // "Oak Tree [0x02000004] at 23111"; several: "Multiple selection: 3 objects";
  // empty when no object is shown.
  std::string WindowCaption() const;
  // The object's name (or "None selected" / "Multiple selection") and its description.
  std::string Heading() const;
  std::string Description() const;
  // The flag bits set in every selected object, and the bits that differ among them.
  uint32_t Flags() const;
  uint32_t MixedFlags() const;
  // Everything the window shows of the selection, as numbers: the selection
  // state, the shown record's key, kind, words and script item. Equal values
  // mean the window shows nothing new and keeps what is typed in it.
  std::vector<uint32_t> ShownState() const;

  // Stores a typed value as the row's word. A text that is not a number, or
  // a value that would leave the objects section unreadable, changes nothing
  // and gives the message to show; the value the word already holds is no
  // edit (no history step, the deletion snapshot kept).
  // Several objects: every one of them gets the value, in one step, or none
  // does when one refuses it.
  ApplyResult Apply(int row, std::string_view text);
  // Stores the flags word; false when no object is shown or nothing changed.
  bool SetFlags(uint32_t flags);
  // Sets or clears flag bit `bit` (0-31) of every selected object, their
  // other bits kept, in one step; false when nothing changed.
  bool SetFlagBit(int bit, bool on);

  // "None" followed by the name of each line of the scripts list.
  const std::vector<std::string>& ScriptItems() const { return m_scriptItems; }
  // The item of the shown object's script (its list index + 1; 0 for none),
  // or -1 when its index lies outside the list.
  int ScriptItem() const;
  // The description of a script item; empty for "None" and outside the list.
  std::string ScriptDescription(int item) const;
  // Gives the shown object the script of an item ("None" detaches); false when
  // nothing changed.
  bool ChooseScript(int item);

 private:
  std::optional<mapdoc::RecordView> Shown() const;
  // Views of the selected objects the window edits (the shown one, or every selected one).
  std::vector<mapdoc::RecordView> Targets() const;
  int TargetCount() const { return int(Targets().size()); }
  // "Change Flags", or "Change Flags of 3 objects".
  std::string StepLabel(const std::string& field) const;
  // Writes a word of the shown record; the words that steer the walk through the checked write.
  ApplyResult Store(int row, uint32_t value);
  // Writes `wordFor` of each selected object at `offset`, inside the caller's
  // scope; the message of the first refusal, or nullopt when all were written.
  std::optional<std::string> StoreAll(int row, size_t offset,
                                      const std::function<uint32_t(const mapdoc::RecordView&)>& wordFor);

  PropertiesSources m_sources;
  mapdoc::MapDocument* m_doc = nullptr;
  std::vector<std::string> m_scriptItems;
  Selection m_state = Selection::None;
  mapdoc::RecordKey m_key;                // the shown object (one selected)
  std::vector<mapdoc::RecordKey> m_keys;  // every selected object (one or several)
  bool m_oneKind = false;                 // all selected objects are of kind m_kind
  int m_kind = -1;
  int m_rows = 0;
};

}  // namespace zorvil::editing
