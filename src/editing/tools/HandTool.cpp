// The hand: the view follows the pointer while the button is held.
#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "editing/tools/Tools.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

namespace {

// Moves the view with the pointer by whole world pixels; the part of a move
// that a world pixel does not yet cover (above full size) is kept for the next one.
class PanDrag : public Drag {
 public:
  // `grab`: the hand's own drag, which shows the grabbing hand until it ends.
  PanDrag(ToolController& tools, drawing::Point at, bool grab) : m_tools(tools), m_down(at), m_grab(grab) {
    if (m_grab) m_tools.Box().SetScreenCursor(kCursorHandTake);
  }
  void Update(const MouseInput& input) override {
    view::ViewState& view = m_tools.Resources().view;
    const drawing::Zoom zoom = view.zoom;
    const int worldX = (input.at.x - m_down.x) * zoom.denominator / zoom.numerator;
    const int worldY = (input.at.y - m_down.y) * zoom.denominator / zoom.numerator;
    view.scrollX -= worldX;
    view.scrollY -= worldY;
    m_tools.Host().Redraw(false);
    m_down = {m_down.x + worldX * zoom.numerator / zoom.denominator,
              m_down.y + worldY * zoom.numerator / zoom.denominator};
  }
  void End(const MouseInput& /*input*/) override { Cancel(); }
  void Cancel() override {
    if (m_grab) m_tools.Box().SetScreenCursor(kCursorDefault);
  }
  bool ScrollsAtEdge() const override { return false; }

 private:
  ToolController& m_tools;
  drawing::Point m_down;
  bool m_grab;
};

}  // namespace

std::unique_ptr<Drag> HandTool::Press(const MouseInput& input) {
  return std::make_unique<PanDrag>(m_tools, input.at, true);
}

std::unique_ptr<Drag> HandTool::Pan(drawing::Point at) { return std::make_unique<PanDrag>(m_tools, at, false); }

}  // namespace zorvil::editing
