// The map window as the tools' host, and the map panel's mouse and keys
// translated into plain values for the tool controller.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

#include "core/Main.h"
#include "core/Mdi.h"
#include "editing/EditState.h"
#include "properts/Properts.h"
#include "gamedata/ProSet.h"
#include "gamedata/TextCodePage.h"
#include "mainwindow/Info.h"
#include "mapdoc/MapPrototypes.h"

namespace zorvil::core {

// The editing layer's key codes are the platform's.
constexpr bool SameKey(int ours, int platform) { return ours == platform; }
static_assert(SameKey(editing::kKeyEscape, Qt::Key_Escape));
static_assert(SameKey(editing::kKeyReturn, Qt::Key_Return));
static_assert(SameKey(editing::kKeyEnter, Qt::Key_Enter));
static_assert(SameKey(editing::kKeyDelete, Qt::Key_Delete));
static_assert(SameKey(editing::kKeyLeft, Qt::Key_Left));
static_assert(SameKey(editing::kKeyUp, Qt::Key_Up));
static_assert(SameKey(editing::kKeyRight, Qt::Key_Right));
static_assert(SameKey(editing::kKeyDown, Qt::Key_Down));
static_assert(SameKey(editing::kKeyShift, Qt::Key_Shift));
static_assert(SameKey(editing::kKeyControl, Qt::Key_Control));
static_assert(SameKey(editing::kKeyAlt, Qt::Key_Alt));
static_assert(SameKey(editing::kKeyF5, Qt::Key_F5));
static_assert(SameKey(editing::kKeySpace, Qt::Key_Space));
static_assert(SameKey(editing::kKeyB, Qt::Key_B));
static_assert(SameKey(editing::kKeyH, Qt::Key_H));
static_assert(SameKey(editing::kKeyP, Qt::Key_P));
static_assert(SameKey(editing::kKeyComma, Qt::Key_Comma));
static_assert(SameKey(editing::kKeyPeriod, Qt::Key_Period));
static_assert(SameKey(editing::kKeyLess, Qt::Key_Less));
static_assert(SameKey(editing::kKeyGreater, Qt::Key_Greater));

namespace {

editing::Button ToButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return editing::Button::Left;
    case Qt::RightButton:
      return editing::Button::Right;
    case Qt::MiddleButton:
      return editing::Button::Middle;
    default:
      return editing::Button::None;
  }
}

unsigned ToModifiers(Qt::KeyboardModifiers modifiers) {
  unsigned result = editing::kModNone;
  if (modifiers.testFlag(Qt::ShiftModifier)) result |= editing::kModShift;
  if (modifiers.testFlag(Qt::ControlModifier)) result |= editing::kModCtrl;
  if (modifiers.testFlag(Qt::AltModifier)) result |= editing::kModAlt;
  return result;
}

editing::MouseInput ToInput(const mainwindow::PanelMouse& mouse) {
  return {ToButton(mouse.button), ToModifiers(mouse.modifiers), {mouse.x, mouse.y}, mouse.doubleClick};
}

}  // namespace

// ---- What the tools ask of the window.

void TfrmEnv::SetMapCursor(int cursor) { imgMap->setCursor(m_mdi.Cursor(cursor)); }

void TfrmEnv::SetScreenCursor(int cursor) {
  if (cursor == m_screenCursor) return;
  if (cursor == editing::kCursorDefault) {
    QApplication::restoreOverrideCursor();
  } else if (m_screenCursor == editing::kCursorDefault) {
    QApplication::setOverrideCursor(m_mdi.Cursor(cursor));
  } else {
    QApplication::changeOverrideCursor(m_mdi.Cursor(cursor));
  }
  m_screenCursor = cursor;
}

void TfrmEnv::SetVisibility(view::Visibility flag, bool on) { m_mdi.SetVisibilityButton(flag, on); }

void TfrmEnv::Present() { imgMap->update(); }

void TfrmEnv::SetPanelText(int panel, const std::string& text) {
  if (panel < 0 || panel >= int(sbarPanels.size())) return;
  // Panel texts hold game texts (names, descriptions) beside the editor's own ASCII.
  m_panelBytes[size_t(panel)] = text;
  sbarPanels[size_t(panel)]->setText(gamedata::GameText(text));
}

void TfrmEnv::TextsChanged() {
  for (size_t panel = 0; panel < sbarPanels.size(); ++panel)
    sbarPanels[panel]->setText(gamedata::GameText(m_panelBytes[panel]));
  if (m_mdi.frmInfo->isVisible()) m_mdi.frmInfo->ShowText(gamedata::GameText(m_itemListBytes));
}

void TfrmEnv::DocumentChanged(unsigned changes) {
  if (!HasMap()) return;
  const mapdoc::CObjSet& objects = m_doc.Objects();
  SetPanelText(editing::kObjectsPanel, "Objects: " + std::to_string(objects.Total()));
  SetPanelText(editing::kSelectedPanel, "Selected: " + std::to_string(objects.SelectedCount()));
  // The properties window follows the selection and the records, shown or not
  // (the inventory panel is reset by the controller and drawn through InventoryChanged).
  if ((changes & (mapdoc::kChangeRecords | mapdoc::kChangeSelection)) != 0 && m_mdi.frmProperties != nullptr)
    m_mdi.frmProperties->FollowDocument();
  // The palette's "Map" mode lists the prototypes in use: it follows every placement and deletion.
  if ((changes & mapdoc::kChangeRecords) != 0 && !m_palette.WorldMode() && tabc->currentIndex() != view::kTabTiles) {
    mapdoc::MarkMapPrototypes(m_doc, *m_mdi.ProSet());
    SetupPaletteTab(tabc->currentIndex());
    DrawPalette();
  }
  CommandStatesChanged();
}

void TfrmEnv::CommandStatesChanged() {
  // An undone or redone step may have changed the map's own settings.
  if (HasMap() && !(m_doc.Map().Elevations() == m_shownElevations)) {
    MapSettingsChanged();
  } else if (HasMap()) {
    ShowMapInfo();
  }
  m_mdi.UpdateCommandStates();
  UpdateInventoryCommands();
}

void TfrmEnv::ShowDirection(const std::string& text) {
  m_mdi.DrawingDirection = Edit().drawingDirection;
  lblDir->setText(QString::fromStdString(text));
}

void TfrmEnv::ShowProperties() { m_mdi.ShowProperties(); }

void TfrmEnv::ShowItemList(const std::string& text) {
  m_itemListBytes = text;
  m_mdi.frmInfo->ShowText(gamedata::GameText(text));
}

void TfrmEnv::PaletteChanged(editing::PaletteChange change) {
  switch (change) {
    case editing::PaletteChange::kPick:
      CommandStatesChanged();
      DrawPalette();
      break;
    case editing::PaletteChange::kTab:
      CommandStatesChanged();
      break;
    case editing::PaletteChange::kTileUnderPointer:
      ShowTileInPalette();
      break;
  }
}

int TfrmEnv::ChosenPreset() const { return m_mdi.ChosenPreset(); }
int32_t TfrmEnv::PickFromPreset(int index) { return m_mdi.PickFromPreset(index); }
bool TfrmEnv::AllowBlockedPlacement() const { return m_mdi.Utilites().AllowBlockedPlacement; }

void TfrmEnv::ResetInventoryPanel() {
  if (!HasMap()) return;
  m_controller->Inventory().ResetInventoryPanel();
  InventoryChanged();
}

// ---- The map panel's mouse.

// Every mouse event carries the modifiers held. Shift's release may go to
// another window (the file dialog Ctrl+Shift+S opens, another program) and
// never reach the map: a press without Shift ends the Shift move as that
// release would.
void TfrmEnv::EndLostShiftMove(Qt::KeyboardModifiers modifiers) {
  if (m_toolBox->ShiftMove() && !modifiers.testFlag(Qt::ShiftModifier))
    m_toolBox->KeyUp(editing::kKeyShift, ToModifiers(modifiers));
}

void TfrmEnv::imgMapMouseDown(const mainwindow::PanelMouse& mouse) {
  if (!HasMap()) return;
  EndLostShiftMove(mouse.modifiers);
  if (mouse.button == Qt::RightButton) m_pasteCancelledByRight = m_controller->Paste().Pasting();
  m_controller->Press(ToInput(mouse));
}

void TfrmEnv::imgMapMouseMove(const mainwindow::PanelMouse& mouse) {
  if (!HasMap()) return;
  m_lastMove = ToInput(mouse);
  m_controller->Move(m_lastMove);
  if (m_controller->AtPanelEdge()) {
    if (!m_edgeTimer->isActive()) m_edgeTimer->start();
  } else {
    m_edgeTimer->stop();
  }
}

void TfrmEnv::imgMapMouseUp(const mainwindow::PanelMouse& mouse) {
  if (!HasMap()) return;
  m_edgeTimer->stop();
  // The platform's click comes first, for a left release inside the panel.
  if (mouse.button == Qt::LeftButton && imgMap->rect().contains(mouse.x, mouse.y))
    m_controller->Click({mouse.x, mouse.y}, ToModifiers(mouse.modifiers));
  m_controller->Release(ToInput(mouse));
  // The popup menu comes with the right button's release, in every tool.
  const bool cancelledPaste = mouse.button == Qt::RightButton && m_pasteCancelledByRight;
  if (mouse.button == Qt::RightButton) m_pasteCancelledByRight = false;
  if (mouse.button == Qt::RightButton && !cancelledPaste && imgMap->rect().contains(mouse.x, mouse.y)) {
    m_popupPoint = {mouse.x, mouse.y};
    popupMapPopup();
    popupMap->popup(imgMap->mapToGlobal(QPoint(mouse.x, mouse.y)));
  }
  // A recovery write held back by the drag may come now.
  m_mdi.KeepRecovery();
}

void TfrmEnv::imgMapMouseLeave() {
  if (!HasMap()) return;
  m_controller->Leave();
  // The tile and hex panels describe the point under the pointer: off the map, none.
  SetPanelText(editing::kTilePanel, "");
  SetPanelText(editing::kHexPanel, "");
}

// ---- Keys, from the focus holder and the preset list.

void TfrmEnv::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // A key that is an enabled command's shortcut runs that command, as its menu entry does.
  if (m_mdi.RunShortcut(key, modifiers)) return;
  // The desktop's file keys, through the same commands as the buttons.
  if (modifiers.testFlag(Qt::ControlModifier) && (key == Qt::Key_N || key == Qt::Key_O || key == Qt::Key_S)) {
    if (key == Qt::Key_N) {
      m_mdi.btnNewMapClick();
    } else if (key == Qt::Key_O) {
      m_mdi.btnOpenClick();
    } else if (modifiers.testFlag(Qt::ShiftModifier)) {
      m_mdi.btnSaveAsClick();
    } else {
      m_mdi.btnSaveClick();
    }
    return;
  }
  // The desktop's clipboard keys.
  if (modifiers.testFlag(Qt::ControlModifier) && (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V)) {
    if (!HasMap()) return;
    if (key == Qt::Key_C) {
      CopyClick();
    } else if (key == Qt::Key_X) {
      CutClick();
    } else {
      PasteClick();
    }
    return;
  }
  if (HasMap()) m_toolBox->KeyDown(key, ToModifiers(modifiers));
}

void TfrmEnv::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  if (HasMap()) m_toolBox->KeyUp(key, ToModifiers(modifiers));
}

}  // namespace zorvil::core
