#pragma once
// View tests that write text need Qt's fonts, so a GUI application: one on
// the offscreen platform is made the first time it is asked for.

#include <QGuiApplication>
#include <string>

namespace zorvil::testing {

inline void EnsureGuiApplication(const char* programName) {
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static std::string name = programName;
  static char* argv[] = {name.data(), nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace zorvil::testing
