#pragma once
// ProblemsController: the map check in the editor. "Check map" (a button on
// the main tool bar, and the last entry of the map popup) shows the Problems panel and checks the open map; from
// then on the map is checked again after every step, the map window's status
// bar shows the counts of errors and warnings, a double click on a problem
// goes to it (elevation, scroll, selection), and ignore marks are kept per map
// in a side file in the per-user state folder.

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <filesystem>
#include <memory>

#include "gamedata/Log.h"
#include "mapcheck/CheckGame.h"
#include "mapcheck/IgnoreMarks.h"

class QAction;
class QToolButton;

namespace zorvil::gamedata {
class CListFiles;
class CProSet;
}  // namespace zorvil::gamedata
namespace zorvil::mainwindow {
class ProblemsPanel;
}

namespace zorvil::core {

class TfrmMDI;
class TfrmEnv;

class ProblemsController : public QObject {
  Q_OBJECT

 public:
  // Puts the Check map button on the main tool bar and makes the (hidden)
  // panel. Ignore marks go under `ignoreFolder`; empty: kept for this run only.
  ProblemsController(TfrmMDI& mdi, std::filesystem::path ignoreFolder);
  ~ProblemsController() override;

  // Shows the panel and checks the open map now.
  void btnCheckClick();
  // After a step, an opened or closed map: once checking is on, the map is
  // checked again (once, when the events of the moment are handled).
  void MapChanged();
  // Checks the open map now (when checking is on), unless it is unchanged since the last check.
  void Refresh();
  // Goes to a problem in the open map: its elevation shown, its hex in the
  // middle of the view, its object (for an inventory entry, the owner) selected.
  void GoTo(const mapcheck::Problem& problem);

  QToolButton* btnCheck = nullptr;
  mainwindow::ProblemsPanel* panel = nullptr;
  // "Errors: 2  Warnings: 1" in the open map window's status bar.
  QLabel* StatusLabel() const { return m_status; }

 private:
  void ToggleIgnore(const mapcheck::Problem& problem, bool ignored);
  // "Errors: N  Warnings: M" of the problems not ignored.
  void ShowCounts();
  // Puts Check map at the end of the map window's popup menu (once).
  void AddToPopup(TfrmEnv& window);
  // The game as the check sees it, read on first use and again when the game's lists change.
  const mapcheck::CheckGame* Game();
  std::filesystem::path MarksFile(const TfrmEnv& window) const;

  TfrmMDI& m_mdi;
  std::filesystem::path m_ignoreFolder;
  bool m_active = false;
  bool m_pending = false;
  gamedata::CLog m_log{std::filesystem::path()};  // the check's own prototype reads are not logged
  std::unique_ptr<gamedata::CProSet> m_proSet;
  std::unique_ptr<mapcheck::CheckGame> m_game;
  const gamedata::CListFiles* m_gameLists = nullptr;
  mapcheck::IgnoreMarks m_marks;
  std::filesystem::path m_marksFile;
  QPointer<QObject> m_checked;  // the map window last checked
  size_t m_fingerprint = 0;
  QPointer<QLabel> m_status;
  QAction* m_checkAction = nullptr;
};

}  // namespace zorvil::core
