// The map panel's mouse: each event goes to the tool acting, a left press
// starts a drag held with its edit scope until the release, the middle button
// pans in every tool, and a drag held at the panel's edge scrolls the view.
#include "editing/ToolController.h"

#include <algorithm>

#include "editing/ToolBox.h"
#include "editing/tools/Tools.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/MapDocument.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

using drawing::Point;

namespace {

std::string PointText(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace

ToolController::ToolController(ToolResources resources, ToolHost& host, DrawSettings& settings, ToolBox& box)
    : m_res(resources), m_host(host), m_settings(settings), m_box(box) {
  m_toolClasses[kToolHand] = std::make_unique<HandTool>(*this);
  m_toolClasses[kToolSelectRoof] = std::make_unique<SelectTilesTool>(*this, kToolSelectRoof);
  m_toolClasses[kToolSelectObjects] = std::make_unique<SelectObjectsTool>(*this);
  m_toolClasses[kToolSelectFloor] = std::make_unique<SelectTilesTool>(*this, kToolSelectFloor);
  m_toolClasses[kToolDrawRoof] = std::make_unique<DrawTilesTool>(*this, kToolDrawRoof);
  m_toolClasses[kToolDrawObjects] = std::make_unique<DrawObjectsTool>(*this);
  m_toolClasses[kToolDrawFloor] = std::make_unique<DrawTilesTool>(*this, kToolDrawFloor);
  m_toolClasses[kToolMoveObjects] = std::make_unique<MoveTool>(*this);
}

ToolController::~ToolController() = default;

Tool& ToolController::Acting() {
  if (m_paste.Pasting()) return m_paste;
  return ToolOf(m_box.Tool());
}

bool ToolController::InsidePanel(Point at) const {
  return m_panelWidth == 0 || (at.x >= 0 && at.y >= 0 && at.x < m_panelWidth && at.y < m_panelHeight);
}

void ToolController::SetPanelSize(int width, int height) {
  m_panelWidth = std::max(width, 0);
  m_panelHeight = std::max(height, 0);
}

void ToolController::CancelDrag() {
  if (m_box.Panning()) m_box.EndPan();
  m_pan.reset();
  if (!m_drag && !m_dragEdit) return;
  // The release that comes later belongs to nothing.
  if (const std::unique_ptr<Drag> drag = std::move(m_drag)) drag->Cancel();
  // Dropped without commit: whatever the drag changed goes back (a move
  // puts the selection back where it was).
  m_dragEdit.reset();
  m_host.Redraw(true);
}

void ToolController::EndDragEdit() {
  if (!m_dragEdit) return;
  m_dragEdit->Commit();
  m_dragEdit.reset();
}

// ---- Mouse -------------------------------------------------------------------

void ToolController::Press(const MouseInput& input) {
  if (m_box.Panning()) return;
  switch (input.button) {
    case Button::Left:
      // The whole drag, from here to the release, is one edit.
      if (!m_dragEdit) m_dragEdit.emplace(m_res.doc, 0u);
      m_drag = Acting().Press(input);
      break;
    case Button::Right:
      m_rightDown = true;
      // A right click cancels a paste and does nothing else (no tool switch).
      if (m_paste.Pasting()) {
        m_paste.CancelPaste();
      } else {
        m_box.SelectInsteadOfDraw();
      }
      break;
    case Button::Middle:
      // Panning works in every tool; the tool in force stays.
      m_box.BeginPan();
      m_pan = static_cast<HandTool&>(ToolOf(kToolHand)).Pan(input.at);
      break;
    case Button::None:
      break;
  }
}

void ToolController::Move(const MouseInput& input) {
  if (m_rightDown) return;
  view::ViewState& view = m_res.view;
  Point at = input.at;
  const bool edgeDrag = !m_pan && m_panelWidth > 0 && m_panelHeight > 0 &&
                        (m_paste.Pasting() || (m_drag != nullptr && m_drag->ScrollsAtEdge()));
  m_atEdge = false;
  if (edgeDrag) {
    // At or beyond an edge the view scrolls toward it; the drag goes on from
    // the last point inside, so that nothing lands out of sight.
    const int stepX = at.x <= 0 ? -kEdgeScrollX : at.x >= m_panelWidth - 1 ? kEdgeScrollX : 0;
    const int stepY = at.y <= 0 ? -kEdgeScrollY : at.y >= m_panelHeight - 1 ? kEdgeScrollY : 0;
    at = {std::clamp(at.x, 0, m_panelWidth - 1), std::clamp(at.y, 0, m_panelHeight - 1)};
    if (stepX != 0 || stepY != 0) {
      m_atEdge = true;
      // The picture moves by the same panel pixels at every zoom.
      view.scrollX += view.WorldSpan(stepX);
      view.scrollY += view.WorldSpan(stepY);
      if (m_drag) m_drag->Scrolled(stepX, stepY);
      m_host.Redraw(false);
    }
  }
  m_state.pointerTile = view.TileAt(at);
  m_host.SetPanelText(kTilePanel, "TILE: " + PointText(m_state.pointerTile));
  m_state.pointerHex = view.HexAt(at);
  const Point hex = m_state.pointerHex;
  m_host.SetPanelText(kHexPanel, "HEX: " + std::to_string(hex.y * gamedata::kMapHexes + hex.x) + " " + PointText(hex));
  m_state.pointerPoint = at;
  m_state.pointerModifiers = input.modifiers;
  const MouseInput moved{input.button, input.modifiers, at, input.doubleClick};
  if (m_pan) {
    m_pan->Update(moved);
  } else if (m_paste.Pasting()) {
    m_paste.Preview(false);
  } else if (m_drag) {
    m_drag->Update(moved);
  } else {
    Acting().Hover(moved);
  }
}

void ToolController::Click(Point at, unsigned modifiers) {
  // A click after a cancelled drag, or without a press, belongs to nothing.
  if (m_drag) m_drag->Click(at, modifiers);
}

void ToolController::Release(const MouseInput& input) {
  switch (input.button) {
    case Button::Right:
      m_rightDown = false;
      m_box.ButtonReleased(Button::Right);
      return;
    case Button::Middle:
      m_pan.reset();
      m_box.EndPan();
      return;
    case Button::None:
      return;
    case Button::Left:
      break;
  }
  if (const std::unique_ptr<Drag> drag = std::move(m_drag)) drag->End(input);
  EndDragEdit();
  m_box.ButtonReleased(Button::Left);
}

void ToolController::Leave() {
  // Whatever the pointer left drawn over the map (previews and their warnings) goes.
  m_placement.ShowWarning(std::nullopt);
  m_host.Redraw(true);
}

}  // namespace zorvil::editing
