#pragma once
// The buttons of the main window's tool bars: the tools (whose rules are the
// editing layer's), the blocker tools and the layer visibility buttons, as
// plain tables the tool bars are built from.

#include <array>
#include <cstddef>
#include <cstdint>

#include "editing/ToolMode.h"
#include "view/ViewState.h"

namespace zorvil::mainwindow {

using editing::ToolMode;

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
  editing::ToolMode tool;
  ButtonIcon icon;
};
// Group 2 of tbcurs, in tool bar order; btnhand is down at start.
extern const std::array<ToolButtonInfo, editing::kToolCount> kToolButtons;
const ToolButtonInfo& ToolButtonOf(editing::ToolMode tool);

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
// at most one down, all may be up), in the order of editing::kBlockerTools.
struct BlockerButtonInfo {
  const char* name;
  const char* caption;
  bool bold;
  const char* hint;
};
extern const std::array<BlockerButtonInfo, 5> kBlockerButtons;
inline constexpr int kBlockerGroup = -16;

// The visibility button of a flag (its index in kVisibilityButtons), or -1 for a flag without one.
int VisibilityButtonIndex(view::Visibility flag);

// The flags a new map window starts with: the down states of the visibility
// buttons, except that markers are drawn on top of objects whatever
// btnBlockTop shows.
view::VisibilityFlags FlagsFromButtons(const std::array<bool, 16>& downStates);

}  // namespace zorvil::mainwindow
