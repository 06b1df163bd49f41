// Inventory editing: the inventory panel's state, picking a row, adding the
// palette pick to the selected object's inventory, removing an entry (with
// the deletion snapshot first) and changing an entry's amount.
#include "editing/InventoryEditor.h"

#include "gamedata/MapTypes.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapdoc/EditScope.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

InventoryEditor::InventoryEditor(const ToolResources& resources, ToolHost& host, const EditState& state)
    : m_res(resources), m_host(host), m_state(state) {}

void InventoryEditor::ForgetInventoryDescription() {
  if (!m_panel.described) return;
  m_panel.described = false;
  m_host.SetPanelText(kNamePanel, "");
}

void InventoryEditor::ResetInventoryPanel() {
  // The pick goes, and with it the status bar's description of its entry.
  ForgetInventoryDescription();
  m_panel = InventoryPanelState{};
  m_panel.elevation = m_res.view.elevation;
  m_host.InventoryChanged();
}

view::InventoryScroll InventoryEditor::DrawInventory(drawing::Surface& surface, int rows) {
  InventoryPanelState& panel = m_panel;
  const auto draw = [&](int selectedRow) {
    return view::DrawInventoryPanel(surface, m_res.sources, m_res.doc.Objects(), panel.elevation, rows,
                                    panel.firstEntry, selectedRow);
  };
  view::InventoryPanelShown shown = draw(panel.selectedRow);
  panel.owner = shown.owner;
  panel.rows = shown.rows;
  // The frame, Count and Del agree on one entry: the picked entry is framed on
  // the row it shows on now (after a scroll), and a pick scrolled out of view
  // is given up rather than acted on unseen.
  int row = -1;
  for (size_t r = 0; r < panel.rows.size(); ++r) {
    if (panel.selectedEntry && panel.rows[r].Valid() && panel.rows[r] == *panel.selectedEntry) row = int(r);
  }
  if (row != panel.selectedRow) {
    panel.selectedRow = row;
    if (row < 0) {
      panel.selectedEntry.reset();
      ForgetInventoryDescription();
    }
    shown = draw(row);
  }
  return shown.scroll;
}

void InventoryEditor::ScrollInventory(int position, int rows) {
  m_panel.firstEntry = position - rows;
  m_host.InventoryChanged();
}

std::optional<mapdoc::RecordView> InventoryEditor::SelectedInventoryEntry() const {
  if (!m_res.doc.HasMap() || !m_panel.selectedEntry) return std::nullopt;
  return m_res.doc.Objects().Find(*m_panel.selectedEntry);
}

void InventoryEditor::SelectInventoryRow(int y) {
  if (!m_res.doc.HasMap() || y < 0) return;
  const int row = y / view::kInventoryRowHeight;
  InventoryPanelState& panel = m_panel;
  if (row >= view::kInventoryMaxRows || !panel.rows[size_t(row)].Valid()) return;
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  const std::optional<mapdoc::RecordView> entry = objects.Find(panel.rows[size_t(row)]);
  if (!entry) return;
  panel.selectedRow = row;
  panel.selectedEntry = entry->Key();
  m_host.InventoryChanged();
  objects.SetCurrent(entry->Pos());
  // The item's description: the message after its name in the message file of its prototype's type.
  std::string description;
  const mapdoc::TypedId proto = entry->GetProtoId();
  gamedata::CProSet& protos = m_res.sources.protos;
  protos.LoadPro(proto.type, proto.index, false);
  const gamedata::CPro* pro = protos.Element(proto.type, proto.index);
  if (m_res.messages != nullptr && pro != nullptr && pro->Loaded()) {
    description = m_res.messages->GetMsg(proto.type, pro->NameMsg() + 1);
  }
  m_host.SetPanelText(kNamePanel, description);
  panel.described = true;
  m_host.InventoryChanged();
}

void InventoryEditor::AddToInventory() {
  if (!CanAddToInventory()) return;
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  const std::optional<mapdoc::RecordView> owner = view::InventoryOwner(objects, m_panel.elevation);
  if (!owner) return;
  const uint32_t kind = uint32_t(ObjectTypeOfPick(m_state.pick.tab));
  const uint32_t number = uint32_t(m_state.pick.number);
  // Made like a placed object: its prototype and sprite count as used by the map.
  gamedata::CProSet& protos = m_res.sources.protos;
  protos.LoadPro(kind, number, true);
  const std::string name = ObjectName(m_res, int(kind), number);
  mapdoc::EditScope edit(m_res.doc, "Add " + (name.empty() ? std::string("item") : name) + " to inventory");
  if (!objects.AddToInventory(owner->Pos(), m_res.view.elevation, kind, number)) return;
  if (const gamedata::CPro* pro = protos.Element(kind, number); pro != nullptr && pro->Loaded()) {
    m_res.sources.frames.LoadObjectArt((kind << 24) | pro->FidLow());
  }
  ResetInventoryPanel();
  edit.Commit();
}

void InventoryEditor::RemoveInventoryEntry() {
  const std::optional<mapdoc::RecordView> entry = SelectedInventoryEntry();
  if (!entry) return;
  mapdoc::EditScope edit(m_res.doc, "Remove from inventory");
  WriteDeleteSnapshot(m_res, edit);
  if (!m_res.doc.Objects().RemoveInventoryEntry(entry->Pos())) return;
  ResetInventoryPanel();
  edit.Commit();
}

std::optional<int32_t> InventoryEditor::SelectedAmount() const {
  const std::optional<mapdoc::RecordView> entry = SelectedInventoryEntry();
  if (!entry) return std::nullopt;
  return int32_t(entry->GetAmount());
}

void InventoryEditor::ChangeAmount(int newAmount) {
  const std::optional<mapdoc::RecordView> entry = SelectedInventoryEntry();
  if (!entry) return;
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  objects.SetCurrent(entry->Pos());
  if (newAmount == 0 || newAmount == int32_t(entry->GetAmount())) return;
  mapdoc::EditScope edit(m_res.doc, "Change amount");
  objects.SetAmount(entry->Pos(), uint32_t(newAmount));
  m_host.InventoryChanged();
  edit.Commit();
}

bool InventoryEditor::CanAddToInventory() const {
  const mapdoc::CObjSet& objects = m_res.doc.Objects();
  if (objects.SelectedCount() != 1 || m_state.pick.number == -1) return false;
  if (m_state.pick.tab != view::kTabItems && m_state.pick.tab != view::kTabInventory) return false;
  if (m_state.lastSelectedType == view::kTabCritters) return true;
  if (m_state.lastSelectedType != view::kTabItems) return false;
  const gamedata::CPro* pro = m_res.sources.protos.Element(uint32_t(view::kTabItems), m_state.lastSelectedProto);
  return pro != nullptr && pro->Subtype() == gamedata::kContainer;
}


bool InventoryEditor::CanChangeAmount() const { return SelectedInventoryEntry().has_value(); }

bool InventoryEditor::CanRemoveInventoryEntry() const { return SelectedInventoryEntry().has_value(); }

}  // namespace zorvil::editing
