/*
 * Holds the tables of tool and visibility buttons to the tools and flags they stand for, then
 * checks the flags that a set of pressed buttons gives.
 */
#include "mainwindow/ToolModes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zorvil::mainwindow {
namespace {

TEST(ToolModesTest, ButtonTablesCoverEveryToolAndFlagOnce) {
  std::set<int> tools;
  for (const ToolButtonInfo& info : kToolButtons) tools.insert(info.tool);
  // The set drops repeats, so its size is the number of different tools that have a button.
  EXPECT_EQ(tools.size(), size_t(editing::kToolCount));
  std::set<int> flags;
  std::set<int> groups;
  for (const VisibilityButtonInfo& info : kVisibilityButtons) {
    flags.insert(info.flag);
    groups.insert(info.group);
    EXPECT_LT(info.group, 0);
  }
  EXPECT_EQ(flags.size(), kVisibilityButtons.size());
  // With as many groups as buttons, no two visibility buttons share one.
  EXPECT_EQ(groups.size(), kVisibilityButtons.size());
  EXPECT_EQ(flags.count(view::kUnusedFlag), 0u);
  // The lookup must be the inverse of the table: the flag in row i gives i, and a flag without a
  // button gives -1.
  for (size_t i = 0; i < kVisibilityButtons.size(); ++i) {
    EXPECT_EQ(VisibilityButtonIndex(kVisibilityButtons[i].flag), int(i));
  }
  EXPECT_EQ(VisibilityButtonIndex(view::kUnusedFlag), -1);
}

TEST(ToolModesTest, NewWindowsTakeTheButtonsMarkersOnTopAmongThem) {
  // The empty braces set each entry to false, so this first round has all buttons up.
  std::array<bool, kVisibilityButtons.size()> down{};
  view::VisibilityFlags flags = FlagsFromButtons(down);
  EXPECT_FALSE(flags[view::kBlockersOnTop]);
  EXPECT_FALSE(flags[view::kShowFloor]);
  for (size_t i = 0; i < down.size(); ++i) down[i] = kVisibilityButtons[i].initiallyDown;
  flags = FlagsFromButtons(down);
  // The placeholders' button stands apart from these (the main window adds its state); new windows show them.
  view::VisibilityFlags expected = view::InitialVisibility();
  EXPECT_TRUE(expected[view::kShowPlaceholders]);
  expected[view::kShowPlaceholders] = false;
  EXPECT_EQ(flags, expected);
}

}  // namespace
}  // namespace zorvil::mainwindow
