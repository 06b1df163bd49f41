/*
 * Builds the problems panel and its triggers, and decides when a map check really has to run.
 * Edits, openings and closings arrive through MapChanged, which queues one Refresh on the event
 * loop; Refresh compares a hash of the document's snapshot with the last one and runs the check
 * only if the map window or the hash differs. Nothing is checked until the button or the popup
 * entry has been used once. Results go to the panel together with the ignore marks, and the
 * panel's signals lead back here to change a mark or to move the map view to a problem.
 */
#include "core/ProblemsController.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <string_view>

#include "core/Main.h"
#include "core/Mdi.h"
#include "drawing/Geometry.h"
#include "editing/Recovery.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mainwindow/ProblemsPanel.h"
#include "mapcheck/MapCheck.h"

namespace zorvil::core {

// The main window's tool bar must exist before this runs, since the button is made as its child.
ProblemsController::ProblemsController(TfrmMDI& mdi, std::filesystem::path ignoreFolder)
    : QObject(&mdi), m_mdi(mdi), m_ignoreFolder(std::move(ignoreFolder)) {
  btnCheck = new QToolButton(mdi.tb);
  btnCheck->setObjectName(QStringLiteral("btnCheck"));
  btnCheck->setIcon(mdi.style()->standardIcon(QStyle::SP_MessageBoxWarning));
  btnCheck->setText(QStringLiteral("Check map"));
  btnCheck->setToolTip(QStringLiteral("Check map: list the map's problems"));
  btnCheck->setAutoRaise(true);
  mdi.tb->addWidget(btnCheck);
  connect(btnCheck, &QToolButton::clicked, this, &ProblemsController::btnCheckClick);
  // The map popup (the map's own menu) offers it too.
  m_checkAction = new QAction(QStringLiteral("Check map"), this);
  m_checkAction->setObjectName(QStringLiteral("piCheckMap"));
  connect(m_checkAction, &QAction::triggered, this, &ProblemsController::btnCheckClick);

  panel = new mainwindow::ProblemsPanel(&mdi);
  mdi.addDockWidget(Qt::BottomDockWidgetArea, panel);
  panel->hide();
  connect(panel, &mainwindow::ProblemsPanel::ProblemActivated, this, &ProblemsController::GoTo);
  connect(panel, &mainwindow::ProblemsPanel::IgnoreToggled, this, &ProblemsController::ToggleIgnore);
}

ProblemsController::~ProblemsController() = default;

void ProblemsController::btnCheckClick() {
  m_active = true;
  panel->show();
  panel->raise();
  // Forgetting the last check makes Refresh run in full even on an unchanged map, and read the
  // marks file again.
  m_fingerprint = 0;
  m_checked = nullptr;
  Refresh();
}

void ProblemsController::MapChanged() {
  if (m_mdi.frmEnv != nullptr) AddToPopup(*m_mdi.frmEnv);
  if (!m_active || m_pending) return;
  m_pending = true;
  // A zero timer fires once control is back in the event loop, so three calls during one event
  // give one check. With this object as context, the call is dropped if the controller is
  // destroyed first.
  QTimer::singleShot(0, this, [this] { Refresh(); });
}

// The loaded game data is cached under the address of the list object it was read from; a
// different list object causes a reload. Null means that the lists or messages are not there yet,
// and Refresh then clears the panel.
const mapcheck::CheckGame* ProblemsController::Game() {
  gamedata::CListFiles* lists = m_mdi.Lists();
  if (lists == nullptr || m_mdi.Msg() == nullptr) return nullptr;
  if (m_game == nullptr || m_gameLists != lists) {
    m_proSet = std::make_unique<gamedata::CProSet>(m_mdi.Utilites(), *lists, m_log);
    m_game = mapcheck::CheckGame::Load(m_mdi.Utilites(), *lists, *m_proSet, *m_mdi.Msg());
    m_gameLists = lists;
  }
  return m_game.get();
}

std::filesystem::path ProblemsController::MarksFile(const TfrmEnv& window) const {
  // An empty path tells the callers to neither load nor save marks.
  if (m_ignoreFolder.empty()) return {};
  return m_ignoreFolder / (editing::RecoveryFileName(window.FileName().toStdString()) + ".ignored");
}

void ProblemsController::Refresh() {
  // Cleared ahead of every early return; otherwise a refresh that stops during a drag would block
  // all later ones.
  m_pending = false;
  if (!m_active) return;
  TfrmEnv* window = m_mdi.frmEnv;
  const mapcheck::CheckGame* game = window != nullptr && window->HasMap() ? Game() : nullptr;
  if (game == nullptr) {
    panel->Clear();
    m_checked = nullptr;
    return;
  }
  // A drag is one step: the map is checked when it ends (its edit's commit announces it), not at every move.
  if (window->Controller().Dragging()) return;
  // The marks of this map, read when another map comes to be checked.
  if (m_checked.data() != static_cast<QObject*>(window)) {
    m_marksFile = MarksFile(*window);
    m_marks.Clear();
    if (!m_marksFile.empty()) m_marks.Load(m_marksFile);
    m_fingerprint = 0;
  }
  // Steps that change nothing the check reads (a scroll, a tool change) cost a hash, not a check.
  const std::vector<uint8_t> bytes = window->Document().Snapshot();
  // The lowest bit is forced on, so a hash of 6 is stored as 7 and no real fingerprint equals 0,
  // the value for "not checked".
  const size_t fingerprint =
      std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) | 1;
  if (m_checked.data() == static_cast<QObject*>(window) && fingerprint == m_fingerprint) return;
  m_checked = window;
  m_fingerprint = fingerprint;
  panel->SetProblems(mapcheck::CheckMap(mapcheck::PartsOf(window->Document()), *game), m_marks);

  // The label is a child of one window's status bar and dies with it, which empties the guarded
  // pointer. A different map window therefore gets a label of its own.
  if (m_status == nullptr || m_status->parent() != window->sbar) {
    m_status = new QLabel(window->sbar);
    m_status->setObjectName(QStringLiteral("lblProblems"));
    window->sbar->addPermanentWidget(m_status);
  }
  ShowCounts();
}

void ProblemsController::ShowCounts() {
  if (m_status == nullptr) return;
  m_status->setText(QStringLiteral("Errors: %1  Warnings: %2")
                        .arg(panel->Count(mapcheck::Severity::Error))
                        .arg(panel->Count(mapcheck::Severity::Warning)));
}

void ProblemsController::AddToPopup(TfrmEnv& window) {
  // MapChanged comes here on each call, so the entry is looked for before it is added.
  if (window.popupMap == nullptr || window.popupMap->actions().contains(m_checkAction)) return;
  window.popupMap->addSeparator();
  window.popupMap->addAction(m_checkAction);
}

void ProblemsController::ToggleIgnore(const mapcheck::Problem& problem, bool ignored) {
  // The mark is set in memory first and stays in force for this run even when saving fails.
  m_marks.Set(problem, ignored);
  if (!m_marksFile.empty() && !m_marks.Save(m_marksFile)) {
    m_mdi.Messages().Show("Zorvil", "Cannot write the ignore marks to \"" + m_marksFile.string() + "\".");
  }
  ShowCounts();
}

void ProblemsController::GoTo(const mapcheck::Problem& problem) {
  TfrmEnv* window = m_mdi.frmEnv;
  if (window == nullptr || !window->HasMap()) return;
  mapdoc::CObjSet& objects = window->Document().Objects();
  int elevation = problem.elevation;
  std::optional<mapdoc::RecordPos> target;
  if (const std::optional<mapdoc::RecordView> record = objects.Find(problem.key)) {
    // The record may have been moved since the check, so its present elevation replaces the one
    // noted in the problem.
    elevation = record->Elevation();
    if (!record->IsInventoryEntry()) {
      target = record->Pos();
    } else {
      // An inventory entry is selected through the object that holds it.
      objects.ForEachObject(elevation, [&](const mapdoc::RecordView& owner) {
        // The first holder found on the problem's hex wins. The search goes two levels down: for
        // an item in a bag carried by a critter, the critter is selected.
        if (target || owner.RawHex() != problem.hex) return;
        for (const mapdoc::RecordView& entry : objects.Entries(owner.Pos())) {
          bool holds = entry.Key() == problem.key;
          for (const mapdoc::RecordView& inner : objects.Entries(entry.Pos()))
            holds = holds || inner.Key() == problem.key;
          if (holds) target = owner.Pos();
        }
      });
    }
  }
  // Leaves the view untouched when the problem has no elevation or the map no longer has that one.
  if (elevation == mapcheck::kNoElevation || !window->Document().Map().HasElevation(elevation)) return;
  view::ViewState& view = window->View();
  view.elevation = elevation;
  if (problem.hex != mapcheck::kNoHexGiven) {
    const drawing::Point centre = drawing::HexToScreen(gamedata::HexColumn(problem.hex), gamedata::HexRow(problem.hex));
    view.CentreOn(centre, window->Renderer().MapAreaWidth(), window->Renderer().MapAreaHeight());
  }
  if (target) {
    objects.DeselectAll();
    objects.Select(*target);
    window->ResetInventoryPanel();
    // The map window hears of the selection as of any other: counts, properties, commands.
    window->Document().AnnounceSelection();
  }
  window->Redraw(true);
  window->MoveLocator();
  window->Present();
}

}  // namespace zorvil::core
