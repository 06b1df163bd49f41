/*
 * Two pure rules over tool numbers: which cursor a tool shows, and which selections a tool
 * button's click drops. PlanToolSwitch changes nothing itself; it returns flags, and acting on
 * them is left to the caller. Both rest on the numeric order of ToolMode.
 */
#include "editing/ToolMode.h"

namespace zorvil::editing {

int ToolCursor(int tool) {
  if (tool == kToolHand) return kCursorHand;
  if (tool == kToolMoveObjects) return kCursorMove;
  if (IsSelectTool(tool)) return kCursorCross;
  if (IsDrawTool(tool)) return kCursorPen;
  // Reached by numbers outside 0 to 7, such as 8.
  return kCursorDefault;
}

ToolSwitch PlanToolSwitch(ToolMode button, int current) {
  ToolSwitch s;
  s.tool = button;
  // Selections are dropped only when coming from the hand, a select or the move tool.
  const bool fromNonDrawTool = current < kToolDrawRoof || current == kToolMoveObjects;
  switch (button) {
    case kToolHand:
    case kToolMoveObjects:
      break;
    case kToolSelectRoof:
      // Returns at once with every clearing flag false, so a second click on the same select tool
      // keeps its selection.
      if (current == kToolSelectRoof) return {.unchanged = true, .tool = kToolSelectRoof};
      s.releaseRandom = true;
      // From kToolSelectFloor (3 < 4) the floor selection goes; from kToolDrawFloor (6) it stays.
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
    // Unlike the tile draw tools, this one leaves releaseRandom false.
    case kToolDrawObjects:
      s.clearAll = fromNonDrawTool;
      break;
  }
  return s;
}

}  // namespace zorvil::editing
