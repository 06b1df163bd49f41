#pragma once
// The map panel's tools as classes, and the drags their presses start.
//
// A Tool takes the left button's press and the pointer's moves while no button
// is held (its preview under the pointer). A press starts a Drag that lives
// until the button's release: it follows the pointer (Update), takes the
// platform's click that comes with a release inside the panel (Click), ends
// with the release (End) or is given up by Esc, an undo or another map
// (Cancel). The tool controller holds the drag and one edit scope beside it,
// so that everything a drag changes is one step, and a cancelled drag's edits
// go back with the scope.

#include <memory>

#include "drawing/Surface.h"
#include "editing/EditState.h"
#include "editing/ToolMode.h"

namespace zorvil::editing {

class ToolController;

class Drag {
 public:
  virtual ~Drag() = default;
  // The pointer moved with the button held (a point kept inside the panel
  // while the view scrolls at its edge).
  virtual void Update(const MouseInput& input) = 0;
  // The platform's click: a left release inside the panel, before End.
  virtual void Click(drawing::Point /*at*/, unsigned /*modifiers*/) {}
  // The button's release.
  virtual void End(const MouseInput& input) = 0;
  // The drag is given up before its release: what it shows goes (its edits
  // go back with the controller's edit scope).
  virtual void Cancel() {}
  // Whether holding the drag at the panel's edge scrolls the view.
  virtual bool ScrollsAtEdge() const { return true; }
  // The view scrolled under the held drag by (dx, dy) panel pixels: points
  // the drag keeps in panel pixels follow the map.
  virtual void Scrolled(int /*dx*/, int /*dy*/) {}
};

class Tool {
 public:
  explicit Tool(ToolController& tools) : m_tools(tools) {}
  virtual ~Tool() = default;
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  // The tool bar's tool this class is.
  virtual ToolMode Mode() const = 0;
  // The cursor over the map panel while the tool is in force.
  virtual int Cursor() const { return ToolCursor(Mode()); }
  // The tool comes into force, or gives way to another.
  virtual void Enter() {}
  virtual void Leave();
  // A left press: the drag it starts, held until the release.
  virtual std::unique_ptr<Drag> Press(const MouseInput& input) = 0;
  // The pointer moved with no button held: the tool's preview follows it.
  virtual void Hover(const MouseInput& /*input*/) {}

 protected:
  ToolController& m_tools;
};

}  // namespace zorvil::editing
