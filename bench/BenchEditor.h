#pragma once
// The editor for the benchmarks that run its real windows on Qt's offscreen
// platform: a main window as the program makes it at start, with its log and
// start folder in a temporary folder of its own, on a given game and map.
#include <QApplication>
#include <filesystem>
#include <memory>

#include "core/Main.h"
#include "core/Mdi.h"
#include "support/TestSupport.h"

namespace zorvil::bench {

inline QApplication& BenchApp() {
  static int argc = 1;
  static char name[] = "zorvil-bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

struct BenchEditor {
  // The map area of a maximised 1600 x 1000 main window.
  static constexpr int kWindowWidth = 1600;
  static constexpr int kWindowHeight = 1000;

  testing::TempDir dir;
  testing::RecordingMessages messages;
  std::filesystem::path gameDir;
  std::filesystem::path map;
  std::unique_ptr<core::TfrmMDI> mdi;

  BenchEditor() {
    BenchApp();
    std::filesystem::current_path(dir.Path());
  }

  // A fresh main window, as at start (the game's lists are read at its first opening).
  void MakeWindow() {
    core::MdiServices services;
    services.messages = &messages;
    services.settingsFile = dir / "settings.ini";
    services.exeDir = dir.Path();
    services.logFallbackDir = dir / "fallback";
    services.gameDir = gameDir.string();
    mdi = std::make_unique<core::TfrmMDI>(services);
    mdi->FormCreate();
    // The map window fits the main window's client area.
    mdi->showNormal();
    mdi->resize(kWindowWidth, kWindowHeight);
    // At start the main window is on screen, laid out and painted, before a
    // map can be opened from it: its own first paint is no part of an opening.
    QCoreApplication::processEvents();
  }

  // Opens the map and waits until the map panel has shown its first picture.
  void Open() {
    mdi->OpenMap(QString::fromStdString(map.string()));
    while (mdi->frmEnv != nullptr && mdi->frmEnv->imgMap->PaintCount() == 0) QCoreApplication::processEvents();
  }

  bool Loaded() const { return mdi->frmEnv != nullptr && mdi->frmEnv->HasMap(); }
};

}  // namespace zorvil::bench
