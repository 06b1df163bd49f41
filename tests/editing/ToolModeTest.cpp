/*
 * Checks PlanToolSwitch as a plain function: a table gives the button pressed and the tool in use,
 * and the returned plan must name the button's tool and the right selections to clear. Clears
 * folds the plan's flags into a short string so that each row can state them all at once. The
 * cursors of four tools are compared at the end.
 */
#include "editing/ToolMode.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvil::editing {
namespace {

// What a switch clears, in short: F floor, R roof, r roof with redraw, O
// objects, A all, X random drawing released; "=" nothing happens at all.
std::string Clears(const ToolSwitch& s) {
  // An unchanged plan hides its other flags here. Otherwise the letters come in the fixed order X,
  // A, F, R or r, O, and expected strings must keep it.
  if (s.unchanged) return "=";
  std::string text;
  if (s.releaseRandom) text += 'X';
  if (s.clearAll) text += 'A';
  if (s.clearFloor) text += 'F';
  if (s.clearRoof) text += s.redrawAfterRoof ? 'r' : 'R';
  if (s.deselectObjects) text += 'O';
  return text;
}

TEST(ToolModeTest, EachToolButtonClearsWhatItsToolDoesNotWorkOn) {
  struct Case {
    ToolMode button;
    int from;
    const char* clears;
  };
  // For example, Select roof pressed while Select floor is in use gives "XFO": random drawing
  // released, floor and objects cleared, the roof selection left alone.
  const Case cases[] = {
      {kToolHand, kToolSelectObjects, ""},
      {kToolMoveObjects, kToolDrawObjects, ""},
      {kToolSelectRoof, kToolSelectRoof, "="},
      {kToolSelectRoof, kToolSelectFloor, "XFO"},
      {kToolSelectRoof, kToolDrawRoof, "X"},
      {kToolSelectObjects, kToolSelectObjects, "="},
      {kToolSelectObjects, kToolSelectRoof, "Fr"},
      {kToolSelectObjects, kToolMoveObjects, "Fr"},
      {kToolSelectObjects, kToolDrawObjects, ""},
      {kToolSelectFloor, kToolHand, "XRO"},
      {kToolSelectFloor, kToolSelectFloor, "="},
      {kToolDrawFloor, kToolSelectObjects, "XA"},
      {kToolDrawFloor, kToolDrawRoof, "X"},
      {kToolDrawObjects, kToolSelectObjects, "A"},
      {kToolDrawObjects, kToolMoveObjects, "A"},
      {kToolDrawObjects, kToolDrawFloor, ""},
      {kToolDrawRoof, kToolHand, "XA"},
  };
  for (const Case& c : cases) {
    const ToolSwitch s = PlanToolSwitch(c.button, c.from);
    EXPECT_EQ(Clears(s), c.clears) << "button " << c.button << " from " << c.from;
    // The plan names the pressed button's tool even when nothing changes.
    EXPECT_EQ(s.tool, c.button);
    if (!s.unchanged) {
    }
  }
  EXPECT_EQ(ToolCursor(kToolHand), kCursorHand);
  EXPECT_EQ(ToolCursor(kToolMoveObjects), kCursorMove);
  EXPECT_EQ(ToolCursor(kToolSelectFloor), kCursorCross);
  EXPECT_EQ(ToolCursor(kToolDrawRoof), kCursorPen);
}

}  // namespace
}  // namespace zorvil::editing
