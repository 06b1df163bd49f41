#pragma once
// Helpers of the view layer's picture tests: a GUI application for the ones
// that write text (Qt's fonts need one; made on the offscreen platform the
// first time it is asked for), and a check of a drawn rectangle.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <string>
#include <utility>

#include "drawing/Surface.h"

namespace zorvil::testing {

inline void EnsureGuiApplication(const char* programName) {
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static std::string name = programName;
  static char* argv[] = {name.data(), nullptr};
  static QGuiApplication app(argc, argv);
}

// The filled rectangle of a colour: its corners have the colour, the pixels just outside do not.
inline void ExpectFilledRect(const drawing::Surface& surface, const drawing::Rect& r, uint32_t colour) {
  const int right = r.x + r.w - 1, bottom = r.y + r.h - 1;
  for (const auto& [x, y] : {std::pair{r.x, r.y}, {right, r.y}, {r.x, bottom}, {right, bottom}}) {
    EXPECT_EQ(surface.Pixel(x, y), colour) << "inside at " << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{r.x - 1, r.y}, {right + 1, r.y}, {r.x, r.y - 1}, {right, bottom + 1}}) {
    EXPECT_NE(surface.Pixel(x, y), colour) << "outside at " << x << "," << y;
  }
}

}  // namespace zorvil::testing
