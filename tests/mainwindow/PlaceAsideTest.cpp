// Placing a tool window clear of the middle of the map panel.
#include "mainwindow/PlaceAside.h"

#include <gtest/gtest.h>

namespace zorvil::mainwindow {
namespace {

TEST(PlaceAsideTest, TheWindowLeavesTheMiddleInView) {
  // A map panel of 1,000 x 700 at (100, 80) in a main window of 1,300 x 900, the middle kept clear.
  const QRect panel(100, 80, 1000, 700);
  const QRect mainWindow(0, 0, 1300, 900);
  const QRect middle(540, 370, 120, 120);
  const QRect screen(0, 0, 1300, 900);
  const QRect areas[] = {panel, mainWindow};
  struct Case {
    const char* what;
    QRect window;
    QRect keepClear;
    QRect screen;
    QPoint expected;
  };
  const Case cases[] = {
      {"already clear: it stays", {10, 10, 300, 200}, middle, screen, {10, 10}},
      {"over the middle: the panel's top right corner", {400, 300, 400, 300}, middle, screen, {692, 88}},
      {"touching the middle by one pixel is covering it", {241, 88, 300, 283}, middle, screen, {792, 88}},
      // Wider than half the panel, the panel's corners all cover it; the main window's top right does not.
      {"too wide for the panel's corners", {300, 300, 600, 400}, middle, screen, {692, 8}},
      // The middle near the panel's top right: the bottom right is the first corner clear of it.
      {"the top right taken", {800, 50, 300, 200}, {850, 100, 120, 120}, screen, {792, 572}},
      // No corner leaves it clear: the one that covers least of it.
      {"too large for any corner", {0, 0, 1250, 500}, middle, screen, {42, 392}},
      // A main window larger than the screen: corners are moved onto the screen.
      {"kept on the screen", {400, 300, 400, 300}, {640, 370, 120, 120}, {0, 0, 1000, 800}, {108, 88}},
  };
  for (const Case& c : cases) {
    const QPoint at = PlaceAside(c.window, c.keepClear, areas, c.screen);
    EXPECT_EQ(at, c.expected) << c.what << ": " << at.x() << "," << at.y();
  }
  // Without areas the window stays where it is.
  EXPECT_EQ(PlaceAside({400, 300, 400, 300}, middle, {}, screen), QPoint(400, 300));
}

}  // namespace
}  // namespace zorvil::mainwindow
