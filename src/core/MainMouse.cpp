// The map window as the tools' host, and the map panel's mouse and keys
// translated into plain values for the tool controller.
#include <QApplication>
#include <QLabel>
#include <QTabBar>

#include "core/Main.h"
#include "core/Mdi.h"
#include "editing/EditState.h"

namespace zorvil::core {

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
  return {ToButton(mouse.button), ToModifiers(mouse.modifiers), {mouse.x, mouse.y}};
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

void TfrmEnv::PressToolButton(editing::ToolMode tool) { m_mdi.PressTool(tool); }
void TfrmEnv::PressNone() { m_mdi.PressNone(); }
void TfrmEnv::ReleaseRandomButton() { m_mdi.ReleaseRandomButton(); }
void TfrmEnv::PressVisibilityButton(view::Visibility flag) { m_mdi.PressVisibilityButton(flag); }

void TfrmEnv::Present() { imgMap->update(); }

void TfrmEnv::SetPanelText(int panel, const std::string& text) {
  if (panel >= 0 && panel < int(sbarPanels.size())) sbarPanels[size_t(panel)]->setText(QString::fromStdString(text));
}

void TfrmEnv::SelectionChanged() {
  // The properties window follows the selection once it exists; the inventory panel starts afresh.
  ResetInventoryPanel();
}

void TfrmEnv::CommandStatesChanged() { m_mdi.UpdateCommandStates(); }

void TfrmEnv::DirectionChanged(int direction) {
  m_mdi.DrawingDirection = direction;
  lblDir->setText(QString::number(direction));
}

void TfrmEnv::PaletteChanged() { DrawPalette(); }

int TfrmEnv::ChosenPreset() const { return m_mdi.ChosenPreset(); }
int32_t TfrmEnv::PickFromPreset(int index) { return m_mdi.PickFromPreset(index); }
bool TfrmEnv::AllowBlockedPlacement() const { return m_mdi.Utilites().AllowBlockedPlacement; }

void TfrmEnv::ResetInventoryPanel() {
  // The panel lists the inventory of one selected object; until that is
  // drawn here it stays empty.
  m_invSurface.Clear();
  imgInv->update();
}

// ---- The map panel's mouse.

void TfrmEnv::imgMapMouseDown(const mainwindow::PanelMouse& mouse) {
  if (HasMap()) m_controller->Press(ToInput(mouse));
}

void TfrmEnv::imgMapMouseMove(const mainwindow::PanelMouse& mouse) {
  if (HasMap()) m_controller->Move(ToInput(mouse));
}

void TfrmEnv::imgMapMouseUp(const mainwindow::PanelMouse& mouse) {
  if (!HasMap()) return;
  // The platform's click comes first, for a left release inside the panel.
  if (mouse.button == Qt::LeftButton && imgMap->rect().contains(mouse.x, mouse.y)) m_controller->Click();
  m_controller->Release(ToInput(mouse));
}

void TfrmEnv::imgMapMouseLeave() {
  if (HasMap()) m_controller->Leave();
}

// ---- Keys, from the focus holder and the preset list.

void TfrmEnv::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (!HasMap()) return;
  switch (key) {
    case Qt::Key_B:
      m_mdi.ToggleVisibilityButton(view::kShowSelfBlockZones);
      break;
    case Qt::Key_H:
      m_mdi.ToggleVisibilityButton(view::kShowHexGrid);
      break;
    case Qt::Key_P:
      // Offered while the TILES tab is shown.
      if (tabc->currentIndex() == view::kTabTiles) ShowTileInPalette();
      break;
    default:
      m_controller->KeyDown(key, ToModifiers(modifiers));
      break;
  }
}

void TfrmEnv::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  if (HasMap()) m_controller->KeyUp(key, ToModifiers(modifiers));
}

}  // namespace zorvil::core
