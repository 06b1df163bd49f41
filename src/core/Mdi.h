#pragma once
// TfrmMDI: the main window. It owns every object that map windows share and
// creates them in a fixed order: settings, log, the open dialog's folder,
// cursors and draw presets at construction; the game resources later, before
// each map opening.

#include <QCursor>
#include <QMainWindow>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "gamedata/Log.h"
#include "gamedata/UserMessages.h"
#include "gamedata/Utilites.h"
#include "mainwindow/Rndobj.h"

class QComboBox;
class QMdiArea;
namespace zorvil::mainwindow {
class TfmChange;
class TfrmInfo;
}  // namespace zorvil::mainwindow
class QToolBar;
class QToolButton;

namespace zorvil::core {

// Cursor numbers the map view selects its cursors by.
enum CursorNumber { kCursorHand = 1, kCursorHandTake = 2, kCursorCross = 3, kCursorPen = 4, kCursorMove = 8 };

// What the main window needs from outside: message boxes, where the settings
// store is, and the folders for the log.
struct MdiServices {
  gamedata::UserMessages* messages = nullptr;
  std::filesystem::path settingsFile;
  std::filesystem::path exeDir;          // the log goes beside the program ...
  std::filesystem::path logFallbackDir;  // ... or here when that folder is not writable
};

class TfrmMDI : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMDI(const MdiServices& services, QWidget* parent = nullptr);
  ~TfrmMDI() override;

  // Shows the window maximised and forgets any remembered size.
  void FormCreate();

  gamedata::CUtilites& Utilites() { return *m_utilites; }
  const gamedata::CLog& Log() const { return *m_log; }
  const QCursor& Cursor(int number) const;
  const std::vector<mainwindow::CRandomObj>& Presets() const { return m_presets; }
  std::mt19937& Random() { return m_random; }
  QString OpenDialogFolder() const { return m_openDialogFolder; }

  int RememberedWidth = 0;
  int RememberedHeight = 0;
  int ProgressCount = 0;

  // Components, named as the rest of the editor refers to them.
  QMdiArea* mdiArea = nullptr;
  QToolBar* tb = nullptr;
  QToolBar* tbcurs = nullptr;
  QToolBar* tbPaint = nullptr;
  QToolBar* tbVis = nullptr;
  QToolButton* btnOpen = nullptr;
  QToolButton* btnSave = nullptr;
  QToolButton* btnSaveAs = nullptr;
  QToolButton* btnConfig = nullptr;
  QToolButton* btnAbout = nullptr;
  QComboBox* PresetObj = nullptr;

  // The small windows made at start-up and reused: the value change dialog
  // and the information window (both hidden until asked for).
  mainwindow::TfmChange* fmChange = nullptr;
  mainwindow::TfrmInfo* frmInfo = nullptr;

  // The About button: the about box, shown modally and freed afterwards.
  void btnAboutClick();

 private:
  void CreateToolBars();
  void CreateCursors();
  void LoadPresets();
  void FormDestroy();

  MdiServices m_services;
  std::unique_ptr<gamedata::CUtilites> m_utilites;
  std::unique_ptr<gamedata::CLog> m_log;
  std::map<int, QCursor> m_cursors;
  std::vector<mainwindow::CRandomObj> m_presets;
  std::mt19937 m_random;
  QString m_openDialogFolder;
};

// The window's caption: program, version and maker.
QString MainCaption();

}  // namespace zorvil::core
