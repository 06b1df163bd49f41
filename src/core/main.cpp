// Program start: the application titled "Zorvil", the main window with the
// value change and information windows, and the message loop. An exception
// escaping an event handler is shown and the editor goes on.
//
//   zorvil [--game DIR] [--data DIR] [MAP]
//
// --game and --data choose the game and data folders for this run without
// storing them; a MAP is opened at start as if chosen in the Open dialog.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "core/Mdi.h"
#include "editing/Recovery.h"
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

}  // namespace

int main(int argc, char** argv) {
  // High-DPI screens scale the whole window by a whole factor, so that every
  // pixel of the game's art stays a square block of screen pixels.
  QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  Application app(argc, argv);
  QApplication::setApplicationName("Zorvil");
  QApplication::setApplicationVersion(ZORVIL_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription("Map editor for Cindral 1 and Cindral 2");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption gameOption("game", "The game's folder for this run.", "DIR");
  const QCommandLineOption dataOption("data", "The local data folder for this run.", "DIR");
  parser.addOption(gameOption);
  parser.addOption(dataOption);
  parser.addPositionalArgument("MAP", "A map file to open at start.", "[MAP]");
  parser.process(app);
  if (parser.positionalArguments().size() > 1) {
    std::fprintf(stderr, "zorvil: only one map can be opened\n");
    return 2;
  }

  zorvil::mainwindow::QtUserMessages messages;
  zorvil::core::MdiServices services;
  services.messages = &messages;
  services.settingsFile = zorvil::gamedata::CUtilites::DefaultSettingsFile();
  services.exeDir = QCoreApplication::applicationDirPath().toStdString();
  services.logFallbackDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString();
  services.recoveryDir = zorvil::editing::DefaultRecoveryFolder();
  if (parser.isSet(gameOption)) services.gameDir = parser.value(gameOption).toStdString();
  if (parser.isSet(dataOption)) services.dataDir = parser.value(dataOption).toStdString();

  zorvil::core::TfrmMDI frmMDI(services);
  messages.SetParent(&frmMDI);
  frmMDI.FormCreate();
  if (!parser.positionalArguments().isEmpty()) {
    const QString map = parser.positionalArguments().front();
    // Once the window is up, so that it is maximised when the resources take its size.
    QTimer::singleShot(0, &frmMDI, [&frmMDI, map] { frmMDI.OpenMap(map); });
  }
  return app.exec();
}
