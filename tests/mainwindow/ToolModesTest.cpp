#include "mainwindow/ToolModes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zorvil::mainwindow {
namespace {

// What a switch clears, in short: F floor, R roof, r roof with redraw, O
// objects, A all, X random drawing released; "=" nothing happens at all.
std::string Clears(const ToolSwitch& s) {
  if (s.unchanged) return "=";
  std::string text;
  if (s.releaseRandom) text += 'X';
  if (s.clearAll) text += 'A';
  if (s.clearFloor) text += 'F';
  if (s.clearRoof) text += s.redrawAfterRoof ? 'r' : 'R';
  if (s.deselectObjects) text += 'O';
  return text;
}

TEST(ToolModesTest, EachToolButtonClearsWhatItsToolDoesNotWorkOn) {
  struct Case {
    ToolMode button;
    int from;
    const char* clears;
  };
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
    EXPECT_EQ(s.tool, c.button);
    if (!s.unchanged) {
      EXPECT_EQ(s.cursor, ToolCursor(c.button));
    }
  }
  EXPECT_EQ(ToolCursor(kToolHand), kCursorHand);
  EXPECT_EQ(ToolCursor(kToolMoveObjects), kCursorMove);
  EXPECT_EQ(ToolCursor(kToolSelectFloor), kCursorCross);
  EXPECT_EQ(ToolCursor(kToolDrawRoof), kCursorPen);
}

TEST(ToolModesTest, ButtonTablesCoverEveryToolAndFlagOnce) {
  std::set<int> tools;
  for (const ToolButtonInfo& info : kToolButtons) tools.insert(info.tool);
  EXPECT_EQ(tools.size(), size_t(kToolCount));
  std::set<int> flags;
  std::set<int> groups;
  for (const VisibilityButtonInfo& info : kVisibilityButtons) {
    flags.insert(info.flag);
    groups.insert(info.group);
    EXPECT_LT(info.group, 0);
  }
  EXPECT_EQ(flags.size(), kVisibilityButtons.size());
  EXPECT_EQ(groups.size(), kVisibilityButtons.size());
  EXPECT_EQ(flags.count(view::kUnusedFlag), 0u);
}

TEST(ToolModesTest, NewWindowsTakeTheButtonsButAlwaysDrawMarkersOnTop) {
  std::array<bool, kVisibilityButtons.size()> down{};
  view::VisibilityFlags flags = FlagsFromButtons(down);
  EXPECT_TRUE(flags[view::kBlockersOnTop]);
  EXPECT_FALSE(flags[view::kShowFloor]);
  for (size_t i = 0; i < down.size(); ++i) down[i] = kVisibilityButtons[i].initiallyDown;
  flags = FlagsFromButtons(down);
  EXPECT_EQ(flags, view::InitialVisibility());
}

}  // namespace
}  // namespace zorvil::mainwindow
