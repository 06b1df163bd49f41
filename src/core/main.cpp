// Program start: the application titled "Zorvil", the main window with the
// value change and information windows, and the message loop. An exception
// escaping an event handler is shown and the editor goes on.
//
//   zorvil [--game DIR] [--data DIR] [MAP]
//   zorvil --demo [MAP]
//
// --game and --data choose the game and data folders for this run without
// storing them; a MAP is opened at start as if chosen in the Open dialog.
// --demo runs on the demo game in the per-user data folder (written there
// first when it is not complete), started in that folder so that its draw
// presets are found, and opens its town unless a MAP is given.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "core/Mdi.h"
#include "editing/Recovery.h"
#include "gamedata/Locations.h"
#include "gamekit/DemoGame.h"
#include "mainwindow/QtMessages.h"

namespace {

class Application : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      QMessageBox::critical(activeWindow(), applicationName(), QString::fromLocal8Bit(e.what()));
    }
    return false;
  }
};

// Writes the demo game into `folder` unless a complete one is there (the
// stamp file is written last, so an interrupted write is done again).
// Returns an error text, empty when the demo is ready.
std::string EnsureDemoGame(const std::filesystem::path& folder) {
  const std::filesystem::path stamp = folder / ".complete";
  std::error_code ec;
  if (std::filesystem::exists(stamp, ec)) return {};
  try {
    zorvil::gamekit::demo::WriteDemoGame(folder, {});
  } catch (const std::exception& e) {
    return e.what();
  }
  std::ofstream(stamp) << ZORVIL_VERSION << "\n";
  return std::filesystem::exists(stamp, ec) ? std::string{} : "cannot write " + stamp.string();
}

}  // namespace

int main(int argc, char** argv) {
  // High-DPI screens scale the whole window by a whole factor, so that every
  // pixel of the game's art stays a square block of screen pixels.
  QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  Application app(argc, argv);
  QApplication::setApplicationName("Zorvil");
  QApplication::setApplicationVersion(ZORVIL_VERSION);
  // The desktop entry the window belongs to (its icon and name in task bars).
  QGuiApplication::setDesktopFileName("org.vesk.Zorvil");

  QCommandLineParser parser;
  parser.setApplicationDescription("Map editor for Cindral 1 and Cindral 2");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption gameOption("game", "The game's folder for this run.", "DIR");
  const QCommandLineOption dataOption("data", "The local data folder for this run.", "DIR");
  const QCommandLineOption demoOption(
      "demo", "Run on the demo game, written into the per-user data folder when missing, and open its town.");
  parser.addOption(gameOption);
  parser.addOption(dataOption);
  parser.addOption(demoOption);
  parser.addPositionalArgument("MAP", "A map file to open at start.", "[MAP]");
  parser.process(app);
  if (parser.positionalArguments().size() > 1) {
    std::fprintf(stderr, "zorvil: only one map can be opened\n");
    return 2;
  }
  const bool demo = parser.isSet(demoOption);
  if (demo && (parser.isSet(gameOption) || parser.isSet(dataOption))) {
    std::fprintf(stderr, "zorvil: --demo chooses the game itself; leave out --game and --data\n");
    return 2;
  }
  QString map = parser.positionalArguments().isEmpty() ? QString() : parser.positionalArguments().front();
  if (!map.isEmpty()) map = QDir::current().absoluteFilePath(map);  // before --demo changes the folder

  zorvil::mainwindow::QtUserMessages messages;
  zorvil::core::MdiServices services;
  services.messages = &messages;
  services.settingsFile = zorvil::gamedata::CUtilites::DefaultSettingsFile();
  services.exeDir = zorvil::gamedata::LogFolder(QCoreApplication::applicationDirPath().toStdString());
  services.logFallbackDir = zorvil::gamedata::StateFolder();
  services.recoveryDir = zorvil::editing::DefaultRecoveryFolder();
  if (parser.isSet(gameOption)) services.gameDir = parser.value(gameOption).toStdString();
  if (parser.isSet(dataOption)) services.dataDir = parser.value(dataOption).toStdString();
  if (demo) {
    const std::filesystem::path userData = zorvil::gamedata::UserDataFolder();
    if (userData.empty()) {
      std::fprintf(stderr, "zorvil: no per-user data folder for the demo game (set HOME or XDG_DATA_HOME)\n");
      return 1;
    }
    const std::filesystem::path folder = userData / "demo";
    if (const std::string error = EnsureDemoGame(folder); !error.empty()) {
      std::fprintf(stderr, "zorvil: cannot write the demo game into %s: %s\n", folder.c_str(), error.c_str());
      return 1;
    }
    services.gameDir = folder.string();
    services.dataDir = (folder / "data").string();
    QDir::setCurrent(QString::fromStdString(folder.string()));
    if (map.isEmpty()) map = QString::fromStdString((folder / "data" / "maps" / "demotown.map").string());
  }

  zorvil::core::TfrmMDI frmMDI(services);
  messages.SetParent(&frmMDI);
  frmMDI.FormCreate();
  if (!map.isEmpty()) {
    // Once the window is up, so that it is maximised when the resources take its size.
    QTimer::singleShot(0, &frmMDI, [&frmMDI, map] { frmMDI.OpenMap(map); });
  }
  return app.exec();
}
