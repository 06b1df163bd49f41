// The select tools: objects by point and rubber band, floor and roof tiles by
// rectangle; and the move tool, which drags the selected objects.
#include <algorithm>
#include <vector>

#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "editing/tools/Tools.h"
#include "mapdoc/MapDocument.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

using drawing::Point;

namespace {

// A press of the select-objects tool: a click picks (once, however the
// platform's click and the release's own arrive), a drag is a rubber band that
// selects as it goes and puts the selection back when given up.
class BandDrag : public Drag {
 public:
  BandDrag(ToolController& tools, Point at) : m_tools(tools), m_down(at), m_corner(at) {}

  void Update(const MouseInput& input) override {
    const Point at = input.at;
    if (at.x != m_down.x && at.y != m_down.y && at.x != m_corner.x && at.y != m_corner.y) {
      if (!m_band) {
        // The band selects as it goes; what it found selected comes back on Esc.
        m_tools.Resources().doc.Objects().ForEachRecord([&](const mapdoc::RecordView& r) {
          if (r.IsSelected()) m_before.push_back(r.Pos());
        });
      }
      m_tools.Selection().BandSelect(std::min(m_down.x, at.x), std::min(m_down.y, at.y), std::max(m_down.x, at.x),
                                     std::max(m_down.y, at.y), input.modifiers);
      view::ViewState& view = View();
      view.bandShown = true;
      view.bandDown = m_down;
      view.bandPointer = at;
      m_band = true;
      m_corner = at;
      m_tools.Host().Redraw(true);
    }
    if (!m_band) m_tools.Placement().PlacementPreview(false, -1);
  }

  void Click(Point at, unsigned modifiers) override {
    // The release point is this click's own: a band started where the last
    // one ended is still a band.
    if (m_down != at || m_picked) return;
    m_picked = true;
    m_tools.Selection().SelectAtPoint(m_down, modifiers);
    m_tools.Placement().PlacementPreview(true, -1);
  }

  void End(const MouseInput& input) override {
    // A release that shares a coordinate with the press is a click; either
    // way the band ends, so that none is left flagged on the screen.
    const Point up = input.at;
    const bool bandWasShown = m_band || View().bandShown;
    m_band = false;
    View().bandShown = false;
    if (up.x == m_down.x || up.y == m_down.y) {
      Click(up, input.modifiers);
      if (bandWasShown) m_tools.Host().Redraw(true);
    } else {
      m_tools.Host().Redraw(true);
    }
  }

  void Cancel() override {
    if (m_band) {
      // A band given up leaves the selection as it found it.
      mapdoc::CObjSet& objects = m_tools.Resources().doc.Objects();
      objects.DeselectAll();
      for (const mapdoc::RecordPos pos : m_before) objects.Select(pos);
      m_tools.Selection().RefreshAfterSelectionChange();
    }
    m_band = false;
    View().bandShown = false;
  }

  // A band's start stays on the map point it was pressed on.
  void Scrolled(int dx, int dy) override { m_down = {m_down.x - dx, m_down.y - dy}; }

 private:
  view::ViewState& View() { return m_tools.Resources().view; }

  ToolController& m_tools;
  Point m_down;
  Point m_corner;  // the pointer at the band's last update
  bool m_band = false;
  bool m_picked = false;
  // The selection as it stood when the band began.
  std::vector<mapdoc::RecordPos> m_before;
};

// A press of a select-tiles tool: a drag selects the rectangle between the
// press and the pointer, a click the one tile under it.
class TileBandDrag : public Drag {
 public:
  TileBandDrag(ToolController& tools, ToolMode mode, Point at) : m_tools(tools), m_mode(mode), m_down(at) {}
  void Update(const MouseInput& input) override {
    if (input.at.x == m_down.x || input.at.y == m_down.y) return;
    m_tools.Selection().SelectTileRect(m_mode, m_down, input.at);
    m_tools.Host().Redraw(true);
  }
  void End(const MouseInput& input) override {
    if (input.at.x == m_down.x || input.at.y == m_down.y) m_tools.Selection().SelectTileRect(m_mode, m_down, m_down);
    m_tools.Host().Redraw(true);
  }
  void Scrolled(int dx, int dy) override { m_down = {m_down.x - dx, m_down.y - dy}; }

 private:
  ToolController& m_tools;
  ToolMode m_mode;
  Point m_down;
};

// A press of the move tool: the selection follows the pointer hex by hex; a
// step that would carry it off the grid waits, its ghosts tinted.
class MoveDrag : public Drag {
 public:
  MoveDrag(ToolController& tools, Point hex) : m_tools(tools), m_hex(hex) {}
  void Update(const MouseInput& /*input*/) override {
    const Point pointer = m_tools.State().pointerHex;
    PlacementEditor& placement = m_tools.Placement();
    if (pointer != m_hex && m_tools.Resources().doc.Objects().SelectedCount() > 0) {
      if (m_tools.Selection().MoveSelected(m_hex, pointer)) {
        placement.ShowWarning(std::nullopt);
        m_tools.Host().Redraw(true);
        m_hex = pointer;
      } else {
        placement.MoveWarning(m_hex, pointer);
      }
    } else if (pointer == m_hex && placement.WarningShown()) {
      // Back on the hex the selection stands on: nothing is refused.
      placement.ShowWarning(std::nullopt);
      m_tools.Host().Redraw(true);
    }
  }
  // A move let go over a place it could not go stays where it was.
  void End(const MouseInput& /*input*/) override {
    if (!m_tools.Placement().WarningShown()) return;
    m_tools.Placement().ShowWarning(std::nullopt);
    m_tools.Host().Redraw(true);
  }
  void Cancel() override { m_tools.Placement().ShowWarning(std::nullopt); }

 private:
  ToolController& m_tools;
  Point m_hex;  // the hex the selection reached
};

}  // namespace

std::unique_ptr<Drag> SelectObjectsTool::Press(const MouseInput& input) {
  return std::make_unique<BandDrag>(m_tools, input.at);
}

void SelectObjectsTool::Hover(const MouseInput& /*input*/) { m_tools.Placement().PlacementPreview(false, -1); }

std::unique_ptr<Drag> SelectTilesTool::Press(const MouseInput& input) {
  return std::make_unique<TileBandDrag>(m_tools, m_mode, input.at);
}

std::unique_ptr<Drag> MoveTool::Press(const MouseInput& input) {
  return std::make_unique<MoveDrag>(m_tools, m_tools.Resources().view.HexAt(input.at));
}

}  // namespace zorvil::editing
