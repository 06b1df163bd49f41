#include "mainwindow/ToolModes.h"

namespace zorvil::mainwindow {

using namespace view;

const std::array<ToolButtonInfo, kToolCount> kToolButtons = {{
    {"btnhand", "Switch to 'move' mode. Use mouse middle button for move map. ", kToolHand, ButtonIcon::Hand},
    {"btnmove", "Move objects. [Shift] key for moved selected objects.", kToolMoveObjects, ButtonIcon::Move},
    {"btnselect3", "Switch to 'select floor'", kToolSelectFloor, ButtonIcon::SelectFloor},
    {"btnselect2", "Switch to select object. [Ctrl] key - multi select object. [Alt] key - deselect object.",
     kToolSelectObjects, ButtonIcon::SelectObjects},
    {"btnselect1", "Switch to 'select roof'", kToolSelectRoof, ButtonIcon::SelectRoof},
    {"btnpen1", "Switch to 'draw floor'. [Space]", kToolDrawFloor, ButtonIcon::PenFloor},
    {"btnpen2", "Switch to 'draw objects'. [Space]", kToolDrawObjects, ButtonIcon::PenObjects},
    {"btnpen3", "Switch to 'draw roof'. [Space]", kToolDrawRoof, ButtonIcon::PenRoof},
}};

const std::array<VisibilityButtonInfo, 16> kVisibilityButtons = {{
    {"btnFloor", "", "Show/hide floor", -1, true, kShowFloor, ButtonIcon::Floor},
    {"btnRoof", "", "Show/hide roof", -2, true, kShowRoof, ButtonIcon::Roof},
    {"btnItems", "", "Show/hide items", -3, true, kShowItems, ButtonIcon::Items},
    {"btnCritters", "", "Show/hide critters", -4, true, kShowCritters, ButtonIcon::Critters},
    {"btnScenery", "", "Show/hide scenery", -5, true, kShowScenery, ButtonIcon::Scenery},
    {"btnWalls", "", "Show/hide walls", -6, true, kShowWalls, ButtonIcon::Walls},
    {"btnMisc", "", "Show/hide misc", -7, true, kShowMisc, ButtonIcon::Misc},
    {"btnHEX", "HEX", "Show/hide hex grid. Hot key 'H'", -17, false, kShowHexGrid, ButtonIcon::None},
    {"btnEGBlock", "EG", "Show/hide exit grid blockers", -8, false, kShowExitGrids, ButtonIcon::None},
    {"btnSaiBlock", "SAI", "Show/hide close blockers", -9, false, kShowSaiBlockers, ButtonIcon::None},
    {"btnWallBlock", "W", "Show/hide wall blockers", -10, false, kShowWallBlockers, ButtonIcon::None},
    {"btnObjBlock", "S", "Show/hide ground blockers", -11, false, kShowSceneryBlockers, ButtonIcon::None},
    {"btnLightBlock", "L", "Show/hide lights", -12, false, kShowLights, ButtonIcon::None},
    {"btnScrollBlock", "", "Show/hide scroll blockers", -13, false, kShowScrollBlockers, ButtonIcon::ScrollBlock},
    {"btnObjSelfBlock", "", "Show/hide hex blockers zone. Hot key 'B' ", -14, false, kShowSelfBlockZones,
     ButtonIcon::HexBlockZone},
    {"btnBlockTop", "", "Show all blockers on top objects.", -15, true, kBlockersOnTop, ButtonIcon::BlockTop},
}};

const std::array<BlockerButtonInfo, 5> kBlockerButtons = {{
    {"btnDrawSFBlock", "S", true, "Draw scenery full block.", kShowSceneryBlockers, 2, 128},
    {"btnDrawSBlock", "S", false, "Draw scenery block (with flags ThruLight and Thru Shoots)", kShowSceneryBlockers, 2,
     67},
    {"btnDrawSAI", "SAI", false, "Draw SAI move block.", kShowSaiBlockers, 2, 344},
    {"btnDrawWFBlock", "W", true, "Draw  wall full block.", kShowWallBlockers, 3, 621},
    {"btnDrawWBlock", "W", false, "Draw wall block (with flags ThruLight and Thru Shoots).", kShowWallBlockers, 3, 622},
}};

const ToolButtonInfo& ToolButtonOf(ToolMode tool) {
  for (const ToolButtonInfo& info : kToolButtons) {
    if (info.tool == tool) return info;
  }
  return kToolButtons[0];
}

int ToolCursor(int tool) {
  if (tool == kToolHand) return kCursorHand;
  if (tool == kToolMoveObjects) return kCursorMove;
  if (IsSelectTool(tool)) return kCursorCross;
  if (IsDrawTool(tool)) return kCursorPen;
  return kCursorDefault;
}

ToolSwitch PlanToolSwitch(ToolMode button, int current) {
  ToolSwitch s;
  s.tool = button;
  s.cursor = ToolCursor(button);
  // Selections are dropped only when coming from the hand, a select or the move tool.
  const bool fromNonDrawTool = current < kToolDrawRoof || current == kToolMoveObjects;
  switch (button) {
    case kToolHand:
    case kToolMoveObjects:
      break;
    case kToolSelectRoof:
      if (current == kToolSelectRoof) return {.unchanged = true, .tool = kToolSelectRoof};
      s.releaseRandom = true;
      s.clearFloor = fromNonDrawTool;
      s.deselectObjects = fromNonDrawTool;
      break;
    case kToolSelectObjects:
      if (current == kToolSelectObjects) return {.unchanged = true, .tool = kToolSelectObjects};
      s.clearFloor = fromNonDrawTool;
      s.clearRoof = fromNonDrawTool;
      s.redrawAfterRoof = fromNonDrawTool;
      break;
    case kToolSelectFloor:
      if (current == kToolSelectFloor) return {.unchanged = true, .tool = kToolSelectFloor};
      s.releaseRandom = true;
      s.clearRoof = fromNonDrawTool;
      s.deselectObjects = fromNonDrawTool;
      break;
    case kToolDrawFloor:
    case kToolDrawRoof:
      s.releaseRandom = true;
      s.clearAll = fromNonDrawTool;
      break;
    case kToolDrawObjects:
      s.clearAll = fromNonDrawTool;
      break;
  }
  return s;
}

view::VisibilityFlags FlagsFromButtons(const std::array<bool, 16>& downStates) {
  view::VisibilityFlags flags{};
  for (size_t i = 0; i < kVisibilityButtons.size(); ++i) flags[kVisibilityButtons[i].flag] = downStates[i];
  flags[kBlockersOnTop] = true;
  return flags;
}

}  // namespace zorvil::mainwindow
