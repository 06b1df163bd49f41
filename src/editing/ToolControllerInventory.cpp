// Inventory editing: the inventory panel's state, picking a row, adding the
// palette pick to the selected object's inventory, removing an entry (with
// the undo snapshot first) and changing an entry's amount.
#include <algorithm>

#include "editing/ToolController.h"
#include "editing/Undo.h"
#include "gamedata/Log.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

void ToolController::ForgetInventoryDescription() {
  if (!m_state.inventory.described) return;
  m_state.inventory.described = false;
  m_host.SetPanelText(kNamePanel, "");
}

void ToolController::ResetInventoryPanel() {
  // The pick goes, and with it the status bar's description of its entry.
  ForgetInventoryDescription();
  m_state.inventory = InventoryPanelState{};
  m_state.inventory.elevation = m_res.renderer.View().elevation;
  m_host.InventoryChanged();
  m_host.CommandStatesChanged();
}

view::InventoryScroll ToolController::DrawInventory(drawing::Surface& surface, int rows) {
  InventoryPanelState& panel = m_state.inventory;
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

void ToolController::ScrollInventory(int position, int rows) {
  m_state.inventory.firstEntry = position - rows;
  m_host.InventoryChanged();
}

std::optional<mapdoc::RecordView> ToolController::SelectedInventoryEntry() const {
  if (!m_res.doc.HasMap() || !m_state.inventory.selectedEntry) return std::nullopt;
  return m_res.doc.Objects().Find(*m_state.inventory.selectedEntry);
}

void ToolController::SelectInventoryRow(int y) {
  if (!m_res.doc.HasMap() || y < 0) return;
  const int row = y / view::kInventoryRowHeight;
  InventoryPanelState& panel = m_state.inventory;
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
  m_host.CommandStatesChanged();
}

void ToolController::AddToInventory() {
  if (!CanAddToInventory()) return;
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  const std::optional<mapdoc::RecordView> owner = view::InventoryOwner(objects, m_state.inventory.elevation);
  if (!owner) return;
  const uint32_t kind = uint32_t(ObjectTypeOfPick(m_state.pick.tab));
  const uint32_t number = uint32_t(m_state.pick.number);
  // Made like a placed object: its prototype and sprite count as used by the map.
  gamedata::CProSet& protos = m_res.sources.protos;
  protos.LoadPro(kind, number, true);
  const std::string name = ObjectName(int(kind), number);
  mapdoc::EditScope edit(m_res.doc, "Add " + (name.empty() ? std::string("item") : name) + " to inventory");
  if (!objects.AddToInventory(owner->Pos(), m_res.renderer.View().elevation, kind, number)) return;
  if (const gamedata::CPro* pro = protos.Element(kind, number); pro != nullptr && pro->Loaded()) {
    m_res.sources.frames.LoadObjectArt((kind << 24) | pro->FidLow());
  }
  ResetInventoryPanel();
  edit.Commit();
}

void ToolController::RemoveInventoryEntry() {
  const std::optional<mapdoc::RecordView> entry = SelectedInventoryEntry();
  if (!entry) return;
  mapdoc::EditScope edit(m_res.doc, "Remove from inventory");
  WriteDeleteSnapshot(edit);
  if (!m_res.doc.Objects().RemoveInventoryEntry(entry->Pos())) return;
  ResetInventoryPanel();
  edit.Commit();
}

std::optional<int32_t> ToolController::SelectedAmount() const {
  const std::optional<mapdoc::RecordView> entry = SelectedInventoryEntry();
  if (!entry) return std::nullopt;
  return int32_t(entry->GetAmount());
}

void ToolController::ChangeAmount(int newAmount) {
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

bool ToolController::CanChangeAmount() const { return SelectedInventoryEntry().has_value(); }

bool ToolController::CanRemoveInventoryEntry() const { return SelectedInventoryEntry().has_value(); }

}  // namespace zorvil::editing
