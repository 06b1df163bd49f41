// The draw tools: floor and roof tiles painted while the button is held (or
// filled with Shift+click), and objects placed with a click.
#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "editing/tools/Tools.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

using drawing::Point;

namespace {

bool TilePicked(const EditState& state) { return state.pick.tab == view::kTabTiles && state.pick.number != -1; }

// Held and dragged, the button paints every tile the pointer crosses, only
// where the pointer is over the panel (tiles out of sight are never painted);
// a Shift+click fills at the release instead.
class PaintDrag : public Drag {
 public:
  PaintDrag(ToolController& tools, Point tile, bool fill) : m_tools(tools), m_down(tile), m_fill(fill) {
    if (m_fill) return;
    // The press paints at once.
    if (m_tools.Placement().PaintTile(m_down)) m_tools.Host().Redraw(true);
    m_painted = m_down;
  }
  void Update(const MouseInput& input) override {
    EditState& state = m_tools.State();
    if (!TilePicked(state)) return;
    if ((input.modifiers & kModShift) == 0 && m_painted != state.pointerTile && m_tools.InsidePanel(input.at)) {
      m_painted = state.pointerTile;
      if (m_tools.Placement().PaintTile(state.pointerTile)) state.previewPosition.reset();
    }
    m_tools.Placement().TilePreview();
  }
  void Click(Point /*at*/, unsigned modifiers) override {
    PlacementEditor& placement = m_tools.Placement();
    if ((modifiers & kModShift) != 0 ? placement.FillTiles(m_down) : placement.PaintTile(m_down))
      m_tools.Host().Redraw(true);
  }
  void End(const MouseInput& /*input*/) override {}
  bool ScrollsAtEdge() const override { return false; }

 private:
  ToolController& m_tools;
  Point m_down;  // the floor tile pressed on
  bool m_fill;
  std::optional<Point> m_painted;  // the floor tile painted last
};

// A press of the draw-objects tool: its click places one object on the hex
// pressed; the second press of a double click places none.
class PlaceDrag : public Drag {
 public:
  PlaceDrag(ToolController& tools, Point hex, bool doublePress) : m_tools(tools), m_hex(hex), m_double(doublePress) {}
  void Update(const MouseInput& /*input*/) override {
    m_tools.Placement().PlacementPreview(false, m_tools.State().pick.number);
  }
  void Click(Point /*at*/, unsigned modifiers) override {
    if (!m_double) m_tools.Placement().PlaceObject(m_hex, modifiers);
  }
  void End(const MouseInput& /*input*/) override {}
  bool ScrollsAtEdge() const override { return false; }

 private:
  ToolController& m_tools;
  Point m_hex;
  bool m_double;
};

}  // namespace

std::unique_ptr<Drag> DrawTilesTool::Press(const MouseInput& input) {
  const Point tile = m_tools.Resources().view.TileAt(input.at);
  return std::make_unique<PaintDrag>(m_tools, tile, (input.modifiers & kModShift) != 0);
}

void DrawTilesTool::Hover(const MouseInput& /*input*/) {
  if (TilePicked(m_tools.State())) m_tools.Placement().TilePreview();
}

std::unique_ptr<Drag> DrawObjectsTool::Press(const MouseInput& input) {
  const Point hex = m_tools.Resources().view.HexAt(input.at);
  return std::make_unique<PlaceDrag>(m_tools, hex, input.doubleClick);
}

void DrawObjectsTool::Hover(const MouseInput& /*input*/) {
  m_tools.Placement().PlacementPreview(false, m_tools.State().pick.number);
}

}  // namespace zorvil::editing
