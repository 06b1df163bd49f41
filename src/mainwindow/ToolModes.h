#pragma once
// Tool modes and layer visibility: the tools the map window can be in, the
// buttons of the main window's tool bars that choose them, and what switching
// from one tool to another clears. Plain data and rules, no widgets, so the
// tool bars and the map window share them and tests can check them directly.

#include <array>
#include <cstddef>
#include <cstdint>

#include "view/ViewState.h"

namespace zorvil::mainwindow {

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

// Cursor numbers the map view selects its cursors by.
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
  int cursor = kCursorDefault;   // the map's new cursor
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

// ---- The buttons, as the tool bars show them.
enum class ButtonIcon {
  None,
  Hand,
  Move,
  SelectFloor,
  SelectObjects,
  SelectRoof,
  PenFloor,
  PenObjects,
  PenRoof,
  Floor,
  Roof,
  Items,
  Critters,
  Scenery,
  Walls,
  Misc,
  ScrollBlock,
  HexBlockZone,
  BlockTop,
  RandomDraw,
  Undo
};

struct ToolButtonInfo {
  const char* name;
  const char* hint;
  ToolMode tool;
  ButtonIcon icon;
};
// Group 2 of tbcurs, in tool bar order; btnhand is down at start.
extern const std::array<ToolButtonInfo, kToolCount> kToolButtons;
const ToolButtonInfo& ToolButtonOf(ToolMode tool);

struct VisibilityButtonInfo {
  const char* name;
  const char* caption;  // empty: a picture
  const char* hint;
  int group;  // negative: a group of its own, toggled on each click
  bool initiallyDown;
  view::Visibility flag;
  ButtonIcon icon;
};
// tbVis, in tool bar order.
extern const std::array<VisibilityButtonInfo, 16> kVisibilityButtons;

// The blocker tools of tbPaint (group -16 with btnDrawRndObj and btnNone:
// at most one down, all may be up).
struct BlockerButtonInfo {
  const char* name;
  const char* caption;
  bool bold;
  const char* hint;
  view::Visibility markerFlag;  // the marker layer shown when the tool goes down
  uint32_t kind;                // 2 scenery, 3 walls
  int32_t number;               // the prototype placed
};
extern const std::array<BlockerButtonInfo, 5> kBlockerButtons;
inline constexpr int kBlockerGroup = -16;

// The flags a new map window starts with: the down states of the visibility
// buttons, except that markers are drawn on top of objects whatever
// btnBlockTop shows.
view::VisibilityFlags FlagsFromButtons(const std::array<bool, 16>& downStates);

}  // namespace zorvil::mainwindow
