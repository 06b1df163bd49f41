/*
 * Shows the selected map objects as rows of 32-bit words, row n lying at byte offset n * 4 of a
 * record, and writes changed words back to the map document. Refresh takes the selection down as
 * record keys with a shared kind and row count, and the reading and editing methods find the
 * records again through those keys, so a record that moves is still found. Refresh therefore has
 * to run after the selection changes, or the model goes on with the former keys. Each edit opens
 * an EditScope once it is known to change something, and commits only when the writes succeed.
 * Separate helpers keep the hex or decimal display choice in the settings store.
 */
#include "editing/PropertsModel.h"

#include "mapdoc/EditScope.h"

#include <algorithm>
#include <cstdio>

#include "gamedata/IntegerText.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::editing {

namespace {

// Ordered from the lowest flag bit up. FlagCaption counts boxes from 1, so box 5 reads entry 4,
// "No Block", while SetFlagBit counts bits from 0.
constexpr std::array<const char*, kFlagCount> kFlagCaptions{
    "Don't show", "Flag2",      "Show 1 time", "Send to back",     "No Block",         "Obj is light", "Flag7",
    "Flag8",      "Flag9",      "Flag10",      "Flag11",           "Multi Hex",        "No Highlight", "Flag14",
    "Trans Red",  "Trans None", "TransWall",   "TransGlass [25%]", "TransSteam [50%]", "Trans Energy", "Flag21",
    "Flag22",     "Flag23",     "Flag24",      "Flag25",           "Flag26",           "Flag27",       "Flag28",
    "Flag29",     "LightThru",  "Flag31",      "ShootThru"};

using mapdoc::kElevationField;
using mapdoc::kInventoryField;
using mapdoc::kProtoField;
constexpr uint32_t kSelectionMask = 0xFF000000;  // the first byte of 0x3C

// Beside the editor's key, not inside it: a key of its own inside would make
// the editor's key exist in a store that has none of its values yet.
std::string PropertiesKey() { return std::string(gamedata::kEditorKey) + "-properties"; }
constexpr const char* kHexValuesName = "HexValues";

}  // namespace

// ---- Texts and conversions ------------------------------------------------------

const char* FlagCaption(int box) { return box >= 1 && box <= kFlagCount ? kFlagCaptions[size_t(box - 1)] : ""; }

// Decimal is signed, so 0xFFFFFFFF reads -1; hex shows the raw bits, 26 giving 0x0000001a.
std::string FormatValue(uint32_t value, bool hex) {
  if (!hex) return std::to_string(int32_t(value));
  // Two characters of prefix, eight digits and the terminator take 11 of the 12 bytes.
  char text[12];
  std::snprintf(text, sizeof text, "0x%.8x", value);
  return text;
}

// Only the exact text "0" selects decimal; whatever else the store holds counts as hex.
// WriteHexValues has to keep writing "0" for decimal to match.
bool ReadHexValues(gamedata::CUtilites& utilites) {
  // Read as text, so that a store without the value gives hex without a message.
  return utilites.RegReadString(PropertiesKey(), kHexValuesName) != "0";
}

void WriteHexValues(gamedata::CUtilites& utilites, bool hex) {
  utilites.RegWriteString(PropertiesKey(), kHexValuesName, hex ? "1" : "0");
}

// ---- The model ---------------------------------------------------------------------

CPropertiesModel::CPropertiesModel(PropertiesSources sources) : m_sources(sources) {
  // Item 0 is the "none" entry, so script list index i stands at item i + 1. ScriptItem,
  // ScriptDescription and ChooseScript all depend on this shift. The names are copied here once; a
  // list loaded later does not reach the items.
  m_scriptItems.push_back(kNoneScript);
  if (m_sources.lists) {
    for (const std::string& line : m_sources.lists->ScriptsList) m_scriptItems.push_back(gamedata::LstName(line));
  }
}

// The pointer is kept, not owned; null is allowed and leaves the model empty. Refresh drops the
// keys taken from the former document.
void CPropertiesModel::SetDocument(mapdoc::MapDocument* doc) {
  m_doc = doc;
  Refresh();
}

// Everything is reset before the first return, so a missing map or an empty selection leaves no
// keys, no rows and kind -1.
void CPropertiesModel::Refresh() {
  m_key = {};
  m_keys.clear();
  m_kind = -1;
  m_rows = 0;
  m_oneKind = false;
  m_state = Selection::None;
  if (!m_doc || !m_doc->HasMap()) return;
  const mapdoc::CObjSet& objects = m_doc->Objects();
  if (objects.SelectedCount() > 1) {
    // Several objects: the words they all hold, under the labels of their
    // kind when they share one, else the words every record has.
    m_state = Selection::Multiple;
    m_oneKind = true;
    objects.ForEachRecord([&](const mapdoc::RecordView& r) {
      // Inventory entries are left out here and in the single-object search below, so a marked
      // entry inside a container is never a target.
      if (r.IsInventoryEntry() || !r.IsSelected()) return;
      const int kind = objects.RecordKind(r.Pos());
      const int rows = RowCount(kind, r.Length());
      // The keys are still empty only for the first record, as each key is added at the end of the
      // pass. That record sets the kind the others are compared with.
      if (m_keys.empty()) {
        m_kind = kind;
        m_rows = rows;
      } else if (kind != m_kind) {
        m_oneKind = false;
      }
      // The smallest row count wins, so a row below m_rows exists in each selected record: counts
      // of 30 and 26 leave 26.
      m_rows = std::min(m_rows, rows);
      m_keys.push_back(r.Key());
    });
    if (!m_oneKind) m_rows = std::min(m_rows, kCommonRows);
    return;
  }
  if (objects.SelectedCount() != 1) return;

  // The last selected record is the selected one unless it was deselected
  // since; otherwise look for the one record that carries the mark.
  std::optional<mapdoc::RecordView> selected;
  if (const auto last = objects.LastSelected()) {
    if (const auto view = objects.View(*last); view && view->IsSelected() && !view->IsInventoryEntry()) selected = view;
  }
  if (!selected) {
    objects.ForEachRecord([&](const mapdoc::RecordView& r) {
      if (!selected && !r.IsInventoryEntry() && r.IsSelected()) selected = r;
    });
  }
  // The count may say one while no record outside an inventory carries the mark; the state then
  // stays None.
  if (!selected) return;
  m_state = Selection::One;
  m_key = selected->Key();
  m_keys = {m_key};
  m_oneKind = true;
  m_kind = objects.RecordKind(selected->Pos());
  m_rows = RowCount(m_kind, selected->Length());
}

// m_key is set only for a single selection, so this gives nullopt for several objects as well as
// for none. SetFlags, ChooseScript and ScriptItem thereby work on one object only.
std::optional<mapdoc::RecordView> CPropertiesModel::Shown() const {
  if (!m_doc || !m_doc->HasMap() || !m_key.Valid()) return std::nullopt;
  return m_doc->Objects().Find(m_key);
}

bool CPropertiesModel::HasObject() const { return Shown().has_value(); }

// Keys whose record is gone are skipped, so the result can be shorter than m_keys.
std::vector<mapdoc::RecordView> CPropertiesModel::Targets() const {
  std::vector<mapdoc::RecordView> views;
  if (!m_doc || !m_doc->HasMap()) return views;
  for (const mapdoc::RecordKey& key : m_keys) {
    if (const std::optional<mapdoc::RecordView> view = m_doc->Objects().Find(key)) views.push_back(*view);
  }
  return views;
}

std::string CPropertiesModel::Label(int row) const { return row < m_rows ? RowLabel(m_kind, row) : std::string(); }

// Gives nullopt for a row out of range, for no targets, and as soon as two records differ: words 5
// and 5 give 5, while 5 and 7 give nothing. ValueText shows the mixed text in all these cases.
std::optional<uint32_t> CPropertiesModel::SharedValue(int row) const {
  if (row < 0 || row >= m_rows) return std::nullopt;
  std::optional<uint32_t> shared;
  for (const mapdoc::RecordView& view : Targets()) {
    uint32_t word = view.Word(size_t(row) * 4);
    // The selection mark never reaches the file: a save clears it first.
    if (row == kSelectionRow) word &= ~kSelectionMask;
    if (shared && *shared != word) return std::nullopt;
    shared = word;
  }
  return shared;
}

std::string CPropertiesModel::ValueText(int row, bool hex) const {
  const std::optional<uint32_t> value = SharedValue(row);
  return value ? FormatValue(*value, hex) : std::string(kMixedValue);
}

// A bit counts as set only when every target has it. Without the empty test, the all-ones start
// value would be returned for no targets.
uint32_t CPropertiesModel::Flags() const {
  const std::vector<mapdoc::RecordView> views = Targets();
  if (views.empty()) return 0;
  uint32_t all = 0xFFFFFFFF;
  for (const mapdoc::RecordView& view : views) all &= view.GetFlags();
  return all;
}

// Bits that some targets have and others lack: flags 0x30 and 0x10 give Flags 0x10 and MixedFlags
// 0x20.
uint32_t CPropertiesModel::MixedFlags() const {
  uint32_t any = 0;
  for (const mapdoc::RecordView& view : Targets()) any |= view.GetFlags();
  return any & ~Flags();
}

// Flattens what the model shows into words, so that two results can be compared for equality. The
// selection mark is masked out, so a change in it alone makes no difference to a record's words.
std::vector<uint32_t> CPropertiesModel::ShownState() const {
  std::vector<uint32_t> state{uint32_t(m_state), m_key.id, uint32_t(m_kind), uint32_t(m_rows)};
  const std::vector<mapdoc::RecordView> views = Targets();
  state.push_back(uint32_t(views.size()));
  if (HasObject()) state.push_back(uint32_t(ScriptItem()));
  for (const mapdoc::RecordView& view : views) {
    state.push_back(view.Key().id);
    for (int row = 0; row < m_rows; ++row) {
      const uint32_t word = view.Word(size_t(row) * 4);
      state.push_back(row == kSelectionRow ? word & ~kSelectionMask : word);
    }
  }
  return state;
}

std::string CPropertiesModel::StatusCaption() const {
  return CanEdit() && m_oneKind ? mapdoc::CObjSet::RecordKindCaption(m_kind) : "";
}

// Several objects give a count, one gives its name, prototype and hex. The name falls back to
// "Object" when Heading finds none, and the caption is empty when nothing is shown.
std::string CPropertiesModel::WindowCaption() const {
  if (m_state == Selection::Multiple && CanEdit())
    return mapdoc::CountedLabel(std::string(kMultipleSelection) + ":", size_t(TargetCount()));
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown) return {};
  std::string name = Heading();
  if (name.empty()) name = "Object";
  char text[48];
  std::snprintf(text, sizeof text, " [0x%.8x] at %d", shown->Word(kProtoField), int32_t(shown->RawHex()));
  return name + text;
}

std::string CPropertiesModel::Heading() const {
  switch (m_state) {
    case Selection::None:
      return kNoneSelected;
    case Selection::Multiple:
      return kMultipleSelection;
    case Selection::One:
      break;
  }
  // A name needs the message and prototype sources and a loaded prototype; without one of them the
  // heading is empty rather than an error.
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown || !m_sources.messages || !m_sources.protos) return {};
  const mapdoc::TypedId pid = shown->GetProtoId();
  const gamedata::CPro* pro = m_sources.protos->Element(pid.type, pid.index);
  if (!pro || !pro->Loaded()) return {};
  return m_sources.messages->GetMsg(pid.type, pro->NameMsg());
}

std::string CPropertiesModel::Description() const {
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown || !m_sources.messages || !m_sources.protos) return {};
  const mapdoc::TypedId pid = shown->GetProtoId();
  const gamedata::CPro* pro = m_sources.protos->Element(pid.type, pid.index);
  if (!pro || !pro->Loaded()) return {};
  // The description is the message right after the name: a name at 100 has its description at 101.
  return m_sources.messages->GetMsg(pid.type, pro->NameMsg() + 1);
}

// ---- Editing -------------------------------------------------------------------------

CPropertiesModel::ApplyResult CPropertiesModel::Apply(int row, std::string_view text) {
  if (!CanEdit() || row < 0 || row >= m_rows) return {};
  const std::optional<uint32_t> value = gamedata::ParseInteger(text);
  if (!value) return {false, gamedata::NotAnInteger(text)};
  return Store(row, *value);
}

// The count is that of the keys, so an edit of several objects is labelled with how many were
// selected at the last Refresh.
std::string CPropertiesModel::StepLabel(const std::string& field) const {
  const size_t count = m_keys.size();
  return count > 1 ? mapdoc::CountedLabel("Change " + field + " of", count) : "Change " + field;
}

CPropertiesModel::ApplyResult CPropertiesModel::Store(int row, uint32_t value) {
  const size_t offset = size_t(row) * 4;
  // The field's name without its offset: "[0x18] Frame Number" gives "Change Frame Number".
  std::string field = RowLabel(m_kind, row);
  if (const size_t close = field.find("] "); !field.empty() && field[0] == '[' && close != std::string::npos)
    field.erase(0, close + 2);
  mapdoc::CObjSet& objects = m_doc->Objects();
  // The selection mark stays as the editor holds it.
  const auto wordFor = [&](const mapdoc::RecordView& target) {
    // With the mark 0x01 in the top byte, writing 7 over 0x01000003 stores 0x01000007. The result
    // differs per record, which is why the word is worked out for each target.
    return row == kSelectionRow ? (value & ~kSelectionMask) | (target.Word(offset) & kSelectionMask) : value;
  };
  // The value every word already holds is no edit (no step, the deletion snapshot kept).
  const std::vector<mapdoc::RecordView> targets = Targets();
  // An empty target list also ends here, since none_of is true for it.
  if (std::none_of(targets.begin(), targets.end(),
                   [&](const mapdoc::RecordView& t) { return wordFor(t) != t.Word(offset); }))
    return {};
  // Every edit of the window is a step of the edit history of its own; a
  // scope left without Commit puts back what was written before a refusal.
  std::optional<std::string> refused;
  {
    // The inner block matters: the scope must end, and the old bytes be back, before the refusal
    // branch selects the objects again.
    mapdoc::EditScope edit(*m_doc, StepLabel(field));
    refused = StoreAll(row, offset, wordFor);
    if (!refused) edit.Commit();
  }
  if (refused) {
    // Putting the bytes back keeps only the objects written selected: the
    // selection is made whole again.
    for (const mapdoc::RecordKey& key : m_keys) {
      if (const std::optional<mapdoc::RecordView> target = objects.Find(key)) objects.Select(target->Pos());
    }
    // Announced once, after the last object is selected again, so listeners do not see a partial
    // selection.
    m_doc->AnnounceSelection();
    return {false, *refused};
  }
  // A new prototype may give a record another kind and length.
  if (offset == kProtoField) Refresh();
  return {true, {}};
}

// Stops at the first refusal and returns its text, with earlier records already written. The
// caller must then leave its EditScope uncommitted to take those writes back.
std::optional<std::string> CPropertiesModel::StoreAll(
    int row, size_t offset, const std::function<uint32_t(const mapdoc::RecordView&)>& wordFor) {
  mapdoc::CObjSet& objects = m_doc->Objects();
  // Found again by key for each object: a new prototype moves the records after it.
  for (const mapdoc::RecordKey& key : m_keys) {
    const std::optional<mapdoc::RecordView> target = objects.Find(key);
    if (!target) continue;
    const uint32_t word = wordFor(*target);
    if (word == target->Word(offset)) continue;
    // These three fields can make the section unreadable, so they go through the checked write;
    // the others are written directly.
    if (offset == kProtoField || offset == kElevationField || offset == kInventoryField) {
      if (!objects.WriteFieldChecked(target->Pos(), offset, word))
        return "The value " + FormatValue(word, true) + " of \"" + RowLabel(m_kind, row) +
               "\" would leave the objects section unreadable; nothing was changed.";
    } else {
      objects.WriteField(target->Pos(), offset, word);
    }
  }
  return std::nullopt;
}

// Replaces the whole flags word of the single shown object, whereas SetFlagBit changes one bit
// across all targets and leaves their other bits alone.
bool CPropertiesModel::SetFlags(uint32_t flags) {
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown || shown->GetFlags() == flags) return false;
  mapdoc::EditScope edit(*m_doc, "Change Flags");
  m_doc->Objects().WriteField(shown->Pos(), size_t(kFlagsRow) * 4, flags);
  edit.Commit();
  return true;
}

bool CPropertiesModel::SetFlagBit(int bit, bool on) {
  if (bit < 0 || bit >= kFlagCount) return false;
  // The range test comes first because shifting by a negative count is undefined. Bit 4 gives mask
  // 0x10: flags 0x21 become 0x31 when switched on.
  const uint32_t mask = 1u << bit;
  const std::vector<mapdoc::RecordView> views = Targets();
  const bool changes = std::any_of(views.begin(), views.end(),
                                   [&](const mapdoc::RecordView& v) { return ((v.GetFlags() & mask) != 0) != on; });
  // One differing target is enough to go on; if all agree already, or there are none, no edit step
  // is made.
  if (!changes) return false;
  mapdoc::EditScope edit(*m_doc, StepLabel("Flags"));
  for (const mapdoc::RecordView& view : views) {
    const uint32_t flags = on ? view.GetFlags() | mask : view.GetFlags() & ~mask;
    m_doc->Objects().WriteField(view.Pos(), size_t(kFlagsRow) * 4, flags);
  }
  edit.Commit();
  return true;
}

// ---- Scripts -------------------------------------------------------------------------

int CPropertiesModel::ScriptItem() const {
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown) return 0;
  const uint32_t index = shown->GetScriptListIndex();
  if (index == 0xFFFFFFFF) return 0;
  // With three scripts there are four items: index 2 gives item 3, and index 3 gives -1, a script
  // the list does not have. The "none" item is always present, so size() - 1 cannot wrap.
  return index < m_scriptItems.size() - 1 ? int(index) + 1 : -1;
}

std::string CPropertiesModel::ScriptDescription(int item) const {
  // Item 0 and the -1 of ScriptItem have no description. Item 1 reads the first line of the list.
  if (item <= 0 || !m_sources.lists || size_t(item) > m_sources.lists->ScriptsList.size()) return {};
  return gamedata::LstComment(m_sources.lists->ScriptsList[size_t(item) - 1]);
}

bool CPropertiesModel::ChooseScript(int item) {
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown || item < 0 || size_t(item) >= m_scriptItems.size()) return false;
  const uint32_t index = item == 0 ? mapdoc::CScriptBuf::kNoScript : uint32_t(item - 1);
  if (index == shown->GetScriptListIndex()) return false;
  mapdoc::EditScope edit(*m_doc, "Change Script");
  // Returning here leaves the scope without Commit, so a failed attachment adds no step.
  if (!m_doc->Objects().AttachScript(shown->Pos(), index)) return false;
  edit.Commit();
  return true;
}

}  // namespace zorvil::editing
