/*
 * Checks the progress window, which follows a counter owned by the caller. ShowStage() sets the
 * texts and the range, keeps the counter's address and starts a 100 ms timer; UpdatePos() copies
 * the counter into the position and ends the polling at the maximum. The counter has to stay alive
 * while the window polls it.
 */
#include "mainwindow/Pbar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace zorvil::mainwindow {
namespace {

TEST(PbarTest, StageTakesTheRangeAndResetsTheCounter) {
  TfrmPBar pbar(nullptr);
  EXPECT_TRUE(pbar.isVisible());
  EXPECT_EQ(pbar.size(), QSize(333, 101));
  int counter = 7;
  pbar.ShowStage("Loading map data", "Load pro files ...", 0, 20, &counter);
  EXPECT_EQ(pbar.CaptionText(), "Loading map data");
  EXPECT_EQ(pbar.StatusText(), "Load pro files ...");
  EXPECT_EQ(pbar.Position(), 7);  // the counter's value before the stage
  // The old value is taken over before the counter is cleared, so the bar shows 7 until the next
  // update.
  EXPECT_EQ(counter, 0);
  EXPECT_TRUE(pbar.Polling());
  EXPECT_EQ(pbar.tm->interval(), 100);

  counter = 5;
  // Called directly, so the result does not depend on the timer.
  pbar.UpdatePos();
  EXPECT_EQ(pbar.Position(), 5);
  EXPECT_EQ(pbar.pbar->value(), 5);
  EXPECT_TRUE(pbar.Polling());
  counter = 20;
  pbar.UpdatePos();
  EXPECT_EQ(pbar.Position(), 20);
  EXPECT_FALSE(pbar.Polling());
}

TEST(PbarTest, ZeroKeepsALabelAndAnEmptyRangeFinishesAtTheFirstTick) {
  TfrmPBar pbar(nullptr);
  int counter = 0;
  pbar.ShowStage("Loading map data", "Load header ...", 0, 0, &counter);
  pbar.ShowStage("0", "Load tileset ...", 0, 0, &counter);
  EXPECT_EQ(pbar.CaptionText(), "Loading map data");
  EXPECT_EQ(pbar.StatusText(), "Load tileset ...");
  pbar.ShowStage("Other", "0", 0, 0, &counter);
  EXPECT_EQ(pbar.CaptionText(), "Other");
  EXPECT_EQ(pbar.StatusText(), "Load tileset ...");
  ASSERT_TRUE(pbar.Polling());
  // The real timer: the first tick finishes a stage whose maximum is 0.
  QTRY_VERIFY_WITH_TIMEOUT(!pbar.Polling(), 2000);
  EXPECT_EQ(pbar.Position(), 0);
  // QProgressBar shows a range of 0 to 0 as busy, so the widget's value is compared with its own
  // maximum while Position() stays 0.
  EXPECT_EQ(pbar.pbar->value(), pbar.pbar->maximum());  // shown full, not as a busy bar
}

}  // namespace
}  // namespace zorvil::mainwindow
