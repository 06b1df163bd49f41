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

std::string FormatValue(uint32_t value, bool hex) {
  if (!hex) return std::to_string(int32_t(value));
  char text[12];
  std::snprintf(text, sizeof text, "0x%.8x", value);
  return text;
}

bool ReadHexValues(gamedata::CUtilites& utilites) {
  // Read as text, so that a store without the value gives hex without a message.
  return utilites.RegReadString(PropertiesKey(), kHexValuesName) != "0";
}

void WriteHexValues(gamedata::CUtilites& utilites, bool hex) {
  utilites.RegWriteString(PropertiesKey(), kHexValuesName, hex ? "1" : "0");
}

// ---- The model ---------------------------------------------------------------------

CPropertiesModel::CPropertiesModel(PropertiesSources sources) : m_sources(sources) {
  m_scriptItems.push_back(kNoneScript);
  if (m_sources.lists) {
    for (const std::string& line : m_sources.lists->ScriptsList) m_scriptItems.push_back(gamedata::LstName(line));
  }
}

void CPropertiesModel::SetDocument(mapdoc::MapDocument* doc) {
  m_doc = doc;
  Refresh();
}

void CPropertiesModel::Refresh() {
  m_key = {};
  m_kind = -1;
  m_rows = 0;
  m_state = Selection::None;
  if (!m_doc || !m_doc->HasMap()) return;
  const mapdoc::CObjSet& objects = m_doc->Objects();
  if (objects.SelectedCount() > 1) m_state = Selection::Multiple;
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
  if (!selected) return;
  m_state = Selection::One;
  m_key = selected->Key();
  m_kind = objects.RecordKind(selected->Pos());
  m_rows = RowCount(m_kind, selected->Length());
}

std::optional<mapdoc::RecordView> CPropertiesModel::Shown() const {
  if (!m_doc || !m_doc->HasMap() || !m_key.Valid()) return std::nullopt;
  return m_doc->Objects().Find(m_key);
}

bool CPropertiesModel::HasObject() const { return Shown().has_value(); }

std::string CPropertiesModel::Label(int row) const { return row < m_rows ? RowLabel(m_kind, row) : std::string(); }

uint32_t CPropertiesModel::Value(int row) const {
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown || row < 0 || row >= m_rows) return 0;
  const uint32_t word = shown->Word(size_t(row) * 4);
  // The selection mark never reaches the file: a save clears it first.
  return row == kSelectionRow ? word & ~kSelectionMask : word;
}

std::vector<uint32_t> CPropertiesModel::ShownState() const {
  std::vector<uint32_t> state{uint32_t(m_state), m_key.id, uint32_t(m_kind), uint32_t(m_rows)};
  if (!HasObject()) return state;
  state.push_back(uint32_t(ScriptItem()));
  for (int row = 0; row < m_rows; ++row) state.push_back(Value(row));
  return state;
}

std::string CPropertiesModel::StatusCaption() const {
  return HasObject() ? mapdoc::CObjSet::RecordKindCaption(m_kind) : "";
}

std::string CPropertiesModel::WindowCaption() const {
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
  return m_sources.messages->GetMsg(pid.type, pro->NameMsg() + 1);
}

// ---- Editing -------------------------------------------------------------------------

CPropertiesModel::ApplyResult CPropertiesModel::Apply(int row, std::string_view text) {
  if (!HasObject() || row < 0 || row >= m_rows) return {};
  const std::optional<uint32_t> value = gamedata::ParseInteger(text);
  if (!value) return {false, gamedata::NotAnInteger(text)};
  return Store(row, *value);
}

CPropertiesModel::ApplyResult CPropertiesModel::Store(int row, uint32_t value) {
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown) return {};
  const size_t offset = size_t(row) * 4;
  const uint32_t old = shown->Word(offset);
  // The selection mark stays as the editor holds it.
  if (row == kSelectionRow) value = (value & ~kSelectionMask) | (old & kSelectionMask);
  if (value == old) return {};
  // Every edit of the window is a step of the edit history of its own.
  // The field's name without its offset: "[0x18] Frame Number" gives "Change Frame Number".
  std::string field = RowLabel(m_kind, row);
  if (const size_t close = field.find("] "); !field.empty() && field[0] == '[' && close != std::string::npos)
    field.erase(0, close + 2);
  mapdoc::EditScope edit(*m_doc, "Change " + field);
  mapdoc::CObjSet& objects = m_doc->Objects();
  if (offset == kProtoField || offset == kElevationField || offset == kInventoryField) {
    if (!objects.WriteFieldChecked(shown->Pos(), offset, value))
      return {false, "The value " + FormatValue(value, true) + " of \"" + RowLabel(m_kind, row) +
                         "\" would leave the objects section unreadable; nothing was changed."};
    // A new prototype may give the record another kind and length.
    if (const std::optional<mapdoc::RecordView> again = Shown()) {
      m_kind = objects.RecordKind(again->Pos());
      m_rows = RowCount(m_kind, again->Length());
    }
  } else {
    objects.WriteField(shown->Pos(), offset, value);
  }
  edit.Commit();
  return {true, {}};
}

bool CPropertiesModel::SetFlags(uint32_t flags) {
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown || shown->GetFlags() == flags) return false;
  mapdoc::EditScope edit(*m_doc, "Change Flags");
  m_doc->Objects().WriteField(shown->Pos(), size_t(kFlagsRow) * 4, flags);
  edit.Commit();
  return true;
}

// ---- Scripts -------------------------------------------------------------------------

int CPropertiesModel::ScriptItem() const {
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown) return 0;
  const uint32_t index = shown->GetScriptListIndex();
  if (index == 0xFFFFFFFF) return 0;
  return index < m_scriptItems.size() - 1 ? int(index) + 1 : -1;
}

std::string CPropertiesModel::ScriptDescription(int item) const {
  if (item <= 0 || !m_sources.lists || size_t(item) > m_sources.lists->ScriptsList.size()) return {};
  return gamedata::LstComment(m_sources.lists->ScriptsList[size_t(item) - 1]);
}

bool CPropertiesModel::ChooseScript(int item) {
  const std::optional<mapdoc::RecordView> shown = Shown();
  if (!shown || item < 0 || size_t(item) >= m_scriptItems.size()) return false;
  const uint32_t index = item == 0 ? mapdoc::CScriptBuf::kNoScript : uint32_t(item - 1);
  if (index == shown->GetScriptListIndex()) return false;
  mapdoc::EditScope edit(*m_doc, "Change Script");
  if (!m_doc->Objects().AttachScript(shown->Pos(), index)) return false;
  edit.Commit();
  return true;
}

}  // namespace zorvil::editing
