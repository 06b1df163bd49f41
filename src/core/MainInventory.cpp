// The inventory panel beside the map: the selected object's entries, the
// scroll bar, picking a row, and adding, removing and recounting entries.
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "core/Main.h"
#include "core/Mdi.h"
#include "mainwindow/Change.h"
#include "view/InventoryPanel.h"

namespace zorvil::core {

int TfrmEnv::InventoryRowsShown() const { return view::InventoryRows(imgInv->height()); }

void TfrmEnv::InventoryChanged() {
  if (!HasMap()) return;
  const view::InventoryScroll scroll = m_controller->Inventory().DrawInventory(m_invSurface, InventoryRowsShown());
  // Setting the scroll bar from the panel is not a scroll by the user.
  m_syncingInventory = true;
  sbINV->setRange(scroll.minimum, scroll.maximum);
  sbINV->setValue(scroll.position);
  sbINV->setEnabled(scroll.enabled);
  m_syncingInventory = false;
  imgInv->update();
  // What the commands may do follows the panel's pick.
  CommandStatesChanged();
}

void TfrmEnv::UpdateInventoryCommands() {
  if (btnAdd == nullptr) return;
  const bool add = HasMap() && m_controller->Inventory().CanAddToInventory();
  const bool entry = HasMap() && m_controller->Inventory().CanChangeAmount();
  btnAdd->setEnabled(add);
  piAdd->setEnabled(add);
  btnChange->setEnabled(entry);
  piChange->setEnabled(entry);
  btnRemove->setEnabled(entry);
  piRemove->setEnabled(entry);
}

void TfrmEnv::imgInvMouseDown(const mainwindow::PanelMouse& mouse) {
  if (!HasMap()) return;
  m_controller->Inventory().SelectInventoryRow(mouse.y);
  if (mouse.button == Qt::RightButton) invPopup->popup(imgInv->mapToGlobal(QPoint(mouse.x, mouse.y)));
}

void TfrmEnv::sbINVScroll(int position) {
  if (!HasMap() || m_syncingInventory) return;
  m_controller->Inventory().ScrollInventory(position, InventoryRowsShown());
}

void TfrmEnv::imgObjDblClick() {
  // On the INVENTORY tab a double click adds the picked item, when Add is offered.
  if (HasMap() && tabc->currentIndex() == view::kTabInventory && m_controller->Inventory().CanAddToInventory()) btnAddClick();
}

void TfrmEnv::btnAddClick() {
  if (HasMap()) m_controller->Inventory().AddToInventory();
}

void TfrmEnv::btnRemoveClick() {
  if (HasMap()) m_controller->Inventory().RemoveInventoryEntry();
}

void TfrmEnv::btnChangeClick() {
  if (!HasMap()) return;
  const std::optional<int32_t> amount = m_controller->Inventory().SelectedAmount();
  if (!amount) return;
  // The value change dialog gives 0 when cancelled; the controller ignores 0 and the same value.
  m_controller->Inventory().ChangeAmount(m_mdi.fmChange->Ask(*amount));
}

}  // namespace zorvil::core
