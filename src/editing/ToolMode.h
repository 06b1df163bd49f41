#pragma once
// The tools of the map window and the rules of switching between them: which
// cursor a tool shows over the map and what a tool button's click clears
// coming from the tool in force. Plain values and rules, no widgets.

#include <cstdint>

namespace zorvil::editing {

// The current tool of the map window. The order matters: 1 to 3 are the
// select tools, 4 to 6 the draw tools.
enum ToolMode : int {
  kToolHand = 0,
  kToolSelectRoof = 1,
  kToolSelectObjects = 2,
  kToolSelectFloor = 3,
  kToolDrawRoof = 4,
  kToolDrawObjects = 5,
  kToolDrawFloor = 6,
  kToolMoveObjects = 7,
};
inline constexpr int kToolCount = 8;

inline constexpr bool IsSelectTool(int tool) { return tool >= kToolSelectRoof && tool <= kToolSelectFloor; }
inline constexpr bool IsDrawTool(int tool) { return tool >= kToolDrawRoof && tool <= kToolDrawFloor; }

// Cursor numbers the map window selects its cursors by.
enum CursorNumber : int {
  kCursorDefault = 0,
  kCursorHand = 1,
  kCursorHandTake = 2,
  kCursorCross = 3,
  kCursorPen = 4,
  kCursorMove = 8
};

// The cursor shown over the map in a tool.
int ToolCursor(int tool);

// What a tool button's click does, coming from the tool in force.
struct ToolSwitch {
  bool unchanged = false;        // the select tool is already in force: nothing at all happens
  bool releaseRandom = false;    // release btnDrawRndObj (its action not run) and switch random drawing off
  bool clearFloor = false;       // clear the floor selection, no redraw
  bool clearRoof = false;        // clear the roof selection ...
  bool redrawAfterRoof = false;  // ... with a full redraw
  bool deselectObjects = false;  // deselect all objects, refresh and redraw
  bool clearAll = false;         // floor and roof without redraw, then the objects with refresh
  ToolMode tool = kToolHand;     // the tool afterwards
};

// The rules of the tool buttons: each select tool keeps the kind of selection
// it works on and drops the others when entered from the hand, a select or the
// move tool; the draw tools clear every selection when entered from those.
// Entered from a draw tool, nothing is cleared.
ToolSwitch PlanToolSwitch(ToolMode button, int current);

}  // namespace zorvil::editing
