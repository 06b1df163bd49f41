// The map window's tools, selections, map-panel mouse handling and keys.
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "core/Main.h"
#include "core/Mdi.h"
#include "gamedata/ProSet.h"
#include "drawing/Geometry.h"

namespace zorvil::core {

using mainwindow::kToolDrawFloor;
using mainwindow::kToolDrawObjects;
using mainwindow::kToolDrawRoof;
using mainwindow::kToolHand;
using mainwindow::kToolMoveObjects;
using mainwindow::kToolSelectFloor;
using mainwindow::kToolSelectObjects;
using mainwindow::kToolSelectRoof;

// ---- Tools and selections.

void TfrmEnv::ApplyToolSwitch(const mainwindow::ToolSwitch& change) {
  if (change.unchanged || !HasMap()) return;
  if (change.releaseRandom) {
    m_mdi.ReleaseRandomButton();
    SetRandomDrawing(false);
  }
  SetMapCursor(change.cursor);
  if (change.clearAll) {
    ClearAllSelections();
  } else {
    if (change.clearFloor) ClearFloorSelection(false);
    if (change.clearRoof) ClearRoofSelection(change.redrawAfterRoof);
    if (change.deselectObjects) DeselectAll(true);
  }
  ToolMode = change.tool;
}

void TfrmEnv::ClearFloorSelection(bool redraw) {
  if (!HasMap()) return;
  m_doc.Tiles().ClearFloorSelection();
  if (redraw) Redraw(true);
}

void TfrmEnv::ClearRoofSelection(bool redraw) {
  if (!HasMap()) return;
  m_doc.Tiles().ClearRoofSelection();
  if (redraw) Redraw(true);
}

void TfrmEnv::DeselectAll(bool refresh) {
  if (!HasMap()) return;
  m_doc.Objects().DeselectAll();
  LastSelectedKind = kNoKind;
  if (refresh) {
    RefreshAfterSelectionChange();
    Redraw(true);
  }
}

void TfrmEnv::ClearAllSelections() {
  ClearFloorSelection(false);
  ClearRoofSelection(false);
  DeselectAll(true);
}

void TfrmEnv::RefreshAfterSelectionChange() {
  if (!HasMap()) return;
  ResetInventoryPanel();
  SetPanelText(kSelectedPanel, QStringLiteral("Selected: %1").arg(m_doc.Objects().SelectedCount()));
}

void TfrmEnv::ResetInventoryPanel() {
  // The panel lists the inventory of one selected object; until that is
  // drawn here it stays empty.
  m_invSurface.Clear();
  imgInv->update();
}

void TfrmEnv::SetRandomDrawing(bool on) {
  SetDrawingDirection(0);
  if (on) {
    const int index = m_mdi.PresetObj->currentIndex();
    if (index < 0) return;
    PresetIndex = index;
    if (static_cast<size_t>(index) < m_mdi.Presets().size()) {
      const int32_t number = m_mdi.Presets()[size_t(index)].Pick(m_mdi.Random());
      if (number != -1) Pick = {mapdoc::CObjSet::kScenery, number};
    }
    m_mdi.PressTool(kToolDrawObjects);
    return;
  }
  if (PresetIndex != -1) {
    PresetIndex = -1;
    Pick = {tabc->currentIndex(), -1};
  }
}

void TfrmEnv::SelectBlockerTool(size_t index) {
  if (index >= mainwindow::kBlockerButtons.size() || !HasMap()) return;
  const mainwindow::BlockerButtonInfo& info = mainwindow::kBlockerButtons[index];
  // The tool's markers become visible.
  m_mdi.PressVisibilityButton(info.markerFlag);
  SetDrawingDirection(0);
  PresetIndex = -1;
  Pick = {static_cast<int>(info.kind), info.number};
  if (gamedata::CProSet* proSet = m_mdi.ProSet()) proSet->LoadPro(info.kind, uint32_t(info.number), false);
  m_mdi.PressTool(kToolDrawObjects);
  BlockerToolActive = true;
}

void TfrmEnv::BlockerToolOff() {
  SetDrawingDirection(0);
  PresetIndex = -1;
  Pick.number = -1;
  BlockerToolActive = false;
}

// ---- The map panel's mouse.

void TfrmEnv::imgMapMouseDown(const mainwindow::PanelMouse& mouse) {
  if (!HasMap() || Panning) return;
  DownPoint = {mouse.x, mouse.y};
  switch (mouse.button) {
    case Qt::LeftButton:
      if (ToolMode == kToolHand) SetScreenCursor(kCursorHandTake);
      LeftDown = true;
      break;
    case Qt::RightButton:
      RightDown = true;
      // A right press in a draw tool goes to the matching select tool.
      if (ToolMode == kToolDrawRoof) {
        m_mdi.PressTool(kToolSelectRoof);
      } else if (ToolMode == kToolDrawObjects) {
        ToolMode = kToolHand;
        m_mdi.PressTool(kToolSelectObjects);
        if (BlockerToolActive) {
          m_mdi.PressNone();
          BlockerToolOff();
        }
      } else if (ToolMode == kToolDrawFloor) {
        m_mdi.PressTool(kToolSelectFloor);
      }
      break;
    case Qt::MiddleButton:
      // Panning works in every tool; the tool in force comes back at the end.
      if (ToolMode == kToolHand) SetScreenCursor(kCursorHandTake);
      SavedTool = ToolMode;
      ToolMode = kToolHand;
      Panning = true;
      break;
    default:
      break;
  }
}

void TfrmEnv::imgMapMouseMove(const mainwindow::PanelMouse& mouse) {
  if (!HasMap() || RightDown) return;
  view::ViewState& view = View();
  const drawing::Point tile = drawing::ScreenToTile(mouse.x, mouse.y, view.scrollX, view.scrollY);
  SetPanelText(kTilePanel, QStringLiteral("TILE: (%1, %2)").arg(tile.x).arg(tile.y));
  const drawing::Point hex = drawing::ScreenToHex(mouse.x, mouse.y, view.scrollX, view.scrollY);
  SetPanelText(kHexPanel, QStringLiteral("HEX: %1 (%2, %3)").arg(hex.y * 200 + hex.x).arg(hex.x).arg(hex.y));
  PointerPoint = {mouse.x, mouse.y};
  if (ToolMode == kToolHand && (LeftDown || Panning)) {
    // Dragging moves the map with the pointer.
    view.scrollX -= mouse.x - DownPoint.x;
    view.scrollY -= mouse.y - DownPoint.y;
    Redraw(false);
    DownPoint = {mouse.x, mouse.y};
  }
}

void TfrmEnv::imgMapMouseUp(const mainwindow::PanelMouse& mouse) {
  if (!HasMap()) return;
  UpPoint = {mouse.x, mouse.y};
  switch (mouse.button) {
    case Qt::RightButton:
      RightDown = false;
      if (ShiftMove) {
        ToolMode = kToolSelectObjects;
        SetScreenCursor(kCursorDefault);
      }
      break;
    case Qt::MiddleButton:
      EndPan();
      break;
    case Qt::LeftButton:
      LeftDown = false;
      if (ToolMode == kToolHand) SetScreenCursor(kCursorDefault);
      break;
    default:
      break;
  }
}

void TfrmEnv::EndPan() {
  Panning = false;
  ToolMode = SavedTool;
  if (m_screenCursor == kCursorHandTake) SetScreenCursor(kCursorDefault);
}

void TfrmEnv::imgMapMouseLeave() {
  if (!HasMap()) return;
  if (Panning) EndPan();
  // Whatever the pointer left drawn over the map (previews) goes.
  Redraw(true);
}

// ---- Keys, from the focus holder and the preset list.

void TfrmEnv::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (!HasMap()) return;
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  switch (key) {
    case Qt::Key_Shift:
      // Holding Shift over a selection turns dragging into moving it.
      if (!LeftDown && ToolMode == kToolSelectObjects && m_doc.Objects().SelectedCount() > 0) {
        SetScreenCursor(kCursorMove);
        ToolMode = kToolMoveObjects;
        ShiftMove = true;
        if (View().Visible(view::kShowHexGrid)) Redraw(true);
      }
      break;
    case Qt::Key_Control:
      MultiSelectKey = true;
      break;
    case Qt::Key_Alt:
      DeselectKey = true;
      break;
    case Qt::Key_Space:
      if (ToolMode == kToolSelectRoof) {
        m_mdi.PressTool(kToolDrawRoof);
      } else if (ToolMode == kToolSelectObjects || ToolMode == kToolMoveObjects) {
        m_mdi.PressTool(kToolDrawObjects);
      } else if (ToolMode == kToolSelectFloor) {
        m_mdi.PressTool(kToolDrawFloor);
      }
      break;
    case Qt::Key_Left:
      View().scrollX -= ctrl ? 64 : 32;
      Redraw(false);
      break;
    case Qt::Key_Up:
      View().scrollY -= ctrl ? 64 : 12;
      Redraw(false);
      break;
    case Qt::Key_Right:
      View().scrollX += ctrl ? 64 : 32;
      Redraw(false);
      break;
    case Qt::Key_Down:
      View().scrollY += ctrl ? 64 : 12;
      Redraw(false);
      break;
    case Qt::Key_B:
      m_mdi.ToggleVisibilityButton(view::kShowSelfBlockZones);
      break;
    case Qt::Key_H:
      m_mdi.ToggleVisibilityButton(view::kShowHexGrid);
      break;
    default:
      break;
  }
}

void TfrmEnv::FormKeyUp(int key, Qt::KeyboardModifiers) {
  switch (key) {
    case Qt::Key_Shift:
      if (ShiftMove && ToolMode == kToolMoveObjects) {
        ToolMode = kToolSelectObjects;
        SetScreenCursor(kCursorDefault);
      }
      ShiftMove = false;
      break;
    case Qt::Key_Control:
      MultiSelectKey = false;
      break;
    case Qt::Key_Alt:
      DeselectKey = false;
      break;
    default:
      break;
  }
}

}  // namespace zorvil::core
