// The main window's file commands and the shared resources they need:
// InitResources before every map opening, Open, Save and Save As.
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QToolBar>
#include <QToolButton>

#include "config/Config.h"
#include "core/Main.h"
#include "core/Mdi.h"
#include "editing/Commands.h"
#include "editing/Recovery.h"
#include "editing/Undo.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Msg.h"
#include "gamedata/Pal.h"
#include "gamedata/ProSet.h"
#include "mainwindow/About.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/MapProperties.h"
#include "mapdoc/MapPrototypes.h"
#include "properts/Properts.h"
#include "sprites/FrmSet.h"

namespace zorvil::core {

namespace {

// One step of InitResources: makes the object when it is absent, then checks
// its failure flag; a failed object is deleted so that the next pass makes it again.
template <typename T, typename Make>
bool InitStep(std::unique_ptr<T>& object, Make make, const gamedata::CLog& log, const char* failure,
              const char* success) {
  if (!object) object = make();
  if (object->Failed()) {
    object.reset();
    log.Write(failure);
    return false;
  }
  log.Write(success);
  return true;
}

}  // namespace

std::unordered_map<std::string, std::vector<uint8_t>> TfrmMDI::TakeReadAhead() {
  return m_readAhead ? m_readAhead->Take(m_lists.get()) : std::unordered_map<std::string, std::vector<uint8_t>>{};
}

bool TfrmMDI::InitResources() {
  const gamedata::CLog& log = *m_log;
  gamedata::CUtilites& utilites = *m_utilites;
  if (!InitStep(
          m_pal, [&] { return std::make_unique<gamedata::CPal>(utilites); }, log, "Failed to init palette.",
          "Palette init ... OK.")) {
    return false;
  }
  if (!InitStep(
          m_lists,
          [&] {
            // Each art and prototype list read advances the progress count.
            ProgressCount = 0;
            return std::make_unique<gamedata::CListFiles>(utilites, [this] { ++ProgressCount; });
          },
          log, "Failed to load LST files", "Load LST files ... OK.")) {
    return false;
  }
  if (!InitStep(
          m_proSet, [&] { return std::make_unique<gamedata::CProSet>(utilites, *m_lists, log); }, log,
          "Failed to create PRO structure.", "Create PRO structure ... OK.")) {
    return false;
  }
  if (!InitStep(
          m_frmSet, [&] { return std::make_unique<sprites::CFrmSet>(utilites, log, *m_lists, m_pal->Colors()); }, log,
          "Failed to create FRM structure.", "Create FRM structure ... OK.")) {
    return false;
  }
  if (!InitStep(
          m_msg, [&] { return std::make_unique<gamedata::CMsg>(utilites); }, log, "Failed to load MSG files.",
          "Load MSG files ... OK.")) {
    return false;
  }
  // The drawing surfaces need no device: they are made once, and the log
  // keeps its two lines for them.
  if (!m_surfacesReady) {
    log.Write("DDraw create ... OK.");
    log.Write("Set DirectX cooperative level ... OK.");
    m_surfacesReady = true;
  }
  return true;
}

std::filesystem::path TfrmMDI::DeleteSnapshotFor(const QString& mapPath) {
  std::error_code ignored;
  if (!m_deleteSnapshot.empty()) std::filesystem::remove(m_deleteSnapshot, ignored);
  // Beside the recovery files; an editor that keeps none uses a folder of its user's own.
  std::filesystem::path folder = m_services.recoveryDir;
  if (folder.empty()) folder = std::filesystem::temp_directory_path(ignored) / ("zorvil-" + std::to_string(::getuid()));
  m_deleteSnapshot = editing::DeleteSnapshotFile(folder, mapPath.toStdString(), ::getpid());
  return m_deleteSnapshot;
}

void TfrmMDI::CloseMapWindow() {
  // The snapshot belongs to the map window that goes.
  if (!m_deleteSnapshot.empty()) {
    std::error_code ignored;
    std::filesystem::remove(m_deleteSnapshot, ignored);
    m_deleteSnapshot.clear();
  }
  if (frmEnv == nullptr) return;
  // The properties window shows the going map's objects: it goes with it.
  if (frmProperties != nullptr) frmProperties->hide();
  TfrmEnv* window = frmEnv;
  frmEnv = nullptr;
  mdiArea->removeSubWindow(window);
  delete window;
}

void TfrmMDI::btnOpenClick() {
  if (m_opening) return;
  mainwindow::FileDialogRequest request;
  request.title = kOpenTitle;
  request.filter = kMapFilter;
  request.startFile = OpenDialogFileName.isEmpty() ? m_openDialogFolder : OpenDialogFileName;
  const std::optional<QString> chosen = Dialogs().OpenFile(this, request);
  if (!chosen) return;
  OpenMap(*chosen);
}

bool TfrmMDI::ConfirmLosingChanges() {
  if (frmEnv == nullptr || !editing::CanSave(&frmEnv->Document())) return true;
  // Whatever the answer, the steps made so far are durable while the question waits.
  SyncJournal(true);
  switch (Dialogs().AskSaveChanges(this, OpenDialogFileName)) {
    case mainwindow::SaveAnswer::Save:
      btnSaveClick();
      return frmEnv == nullptr || !frmEnv->Document().Modified();
    case mainwindow::SaveAnswer::Discard:
      m_recovery->Discard();
      return true;
    case mainwindow::SaveAnswer::Cancel:
      break;
  }
  return false;
}

void TfrmMDI::closeEvent(QCloseEvent* event) {
  if (ConfirmLosingChanges()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TfrmMDI::OpenMap(const QString& path) {
  if (m_opening || !ConfirmLosingChanges()) return;
  const QString absolute = QFileInfo(path).absoluteFilePath();
  std::optional<MapContents> restored;
  if (!OfferRecovery(absolute, restored)) {
    // The open map stays: when its changes were discarded at the save
    // question, it is still modified and is kept again at once.
    if (frmEnv != nullptr && frmEnv->HasMap() && frmEnv->Document().Modified()) {
      m_recovery->SetMap(OpenDialogFileName.toStdString());
      NoteMapState();
    }
    return;
  }
  m_opening = true;
  OpenDialogFileName = absolute;
  CloseMapWindow();
  m_recovery->SetMap({});
  acSave->setEnabled(false);
  acSaveAs->setEnabled(false);
  // The game's folders are checked for new files once in this opening, not at every file looked up.
  gamedata::CUtilites::LookupBatch lookups(*m_utilites);
  // The prototype files of a map from disk are read on a helper thread while
  // the game's lists are read (the first time: the helper reads the prototype
  // lists itself) and the map's window is made.
  if (!restored) {
    if (!m_readAhead) m_readAhead = std::make_unique<mapdoc::PrototypeReadAhead>(*m_utilites);
    m_readAhead->Start(OpenDialogFileName.toStdString(), m_lists.get());
  }
  if (!InitResources()) {
    TakeReadAhead();
    m_opening = false;
    HideMapToolBars();
    m_services.messages->Show("Error", "Internal error.\nSee zorvil.log for details");
    return;
  }
  m_log->Write("Load map \"" + QDir::toNativeSeparators(OpenDialogFileName).toStdString() + "\".");
  // The window is the open one while it loads; its construction does the rest.
  m_recovery->SetMap(OpenDialogFileName.toStdString());
  auto* window = new TfrmEnv(*this, OpenDialogFileName, restored ? &*restored : nullptr);
  // A read-ahead the loading did not take (a map that could not be opened) goes with this opening.
  TakeReadAhead();
  m_opening = false;
  // The map tool bars stayed up for the new map; a map that did not load has none.
  if (!window->HasMap()) HideMapToolBars();
  // A Find window left open searches the new map.
  FindFollowsOpenMap();
  // A map that opened is the newest of the recent maps.
  if (window->HasMap()) RememberRecent(OpenDialogFileName);
  JournalSteps();
  // A restored map is kept again at once.
  NoteMapState();
}

void TfrmMDI::btnSaveClick() {
  if (m_opening || frmEnv == nullptr || !editing::CanSave(&frmEnv->Document())) return;
  // Saved, the map needs its recovery file no more.
  if (frmEnv->Save(OpenDialogFileName)) m_recovery->Discard();
}

void TfrmMDI::btnSaveAsClick() {
  if (m_opening || frmEnv == nullptr || !editing::CanSaveAs(&frmEnv->Document())) return;
  mainwindow::FileDialogRequest request;
  request.title = "Save As";
  request.filter = kMapFilter;
  request.startFile = OpenDialogFileName;
  request.defaultSuffix = "map";
  const std::optional<QString> chosen = Dialogs().SaveFile(this, request);
  if (!chosen) return;
  // Once written, the new name becomes the open dialog's: later Saves and the
  // next Open use it. A failed save changes no name.
  const QString path = QFileInfo(*chosen).absoluteFilePath();
  if (!frmEnv->Save(path)) return;
  OpenDialogFileName = path;
  frmEnv->setWindowTitle(OpenDialogFileName);
  RememberRecent(path);
  UpdateMenuStates();
  RecoveryMapRenamed(OpenDialogFileName);
  m_recovery->Discard();
}

void TfrmMDI::btnAboutClick() {
  mainwindow::TAboutBox about(QStringLiteral(ZORVIL_VERSION), this);
  about.exec();
}

void TfrmMDI::btnConfigClick() {
  // A changed game or data folder applies at the next start (the dialog says
  // so); the open dialog looks into the chosen data folder's maps at once.
  if (!frmConfig->ShowConfig()) return;
  m_openDialogFolder = QString::fromStdString(frmConfig->StoredDataDir() + "/maps");
  // A new text code page shows at once in every window that shows game texts.
  if (!frmConfig->CodePageChanged()) return;
  if (frmProperties != nullptr) frmProperties->TextsChanged();
  if (frmMapProperties != nullptr) frmMapProperties->Refresh();
  if (frmEnv != nullptr) frmEnv->TextsChanged();
}

}  // namespace zorvil::core
