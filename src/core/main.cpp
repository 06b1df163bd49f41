// Program start: the application titled "Zorvil", the main window, and the
// message loop. An exception escaping an event handler is shown and the editor
// goes on.
#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>

#include "core/Mdi.h"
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
  Application app(argc, argv);
  QApplication::setApplicationName("Zorvil");
  QApplication::setApplicationVersion(ZORVIL_VERSION);

  zorvil::mainwindow::QtUserMessages messages;
  zorvil::core::MdiServices services;
  services.messages = &messages;
  services.settingsFile = zorvil::gamedata::CUtilites::DefaultSettingsFile();
  services.exeDir = QCoreApplication::applicationDirPath().toStdString();
  services.logFallbackDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString();

  zorvil::core::TfrmMDI frmMDI(services);
  messages.SetParent(&frmMDI);
  frmMDI.FormCreate();
  return app.exec();
}
