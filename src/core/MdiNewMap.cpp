// The main window's commands for the map's own settings: New map, the Map
// properties window and the entrance marker's visibility button.
#include <QDir>
#include <QFileInfo>
#include <QToolButton>

#include "core/Main.h"
#include "core/Mdi.h"
#include "gamedata/DatFile.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/MapProperties.h"
#include "mainwindow/NewMapDialog.h"
#include "mapdoc/MapSettings.h"
#include "mapdoc/SafeFile.h"
#include "view/EntranceMarker.h"

namespace zorvil::core {

// Settings commands act on the map in frmEnv, while making a map goes through the disk: the
// choices become bytes, the bytes a file, and OpenMap loads that file like any other. Dialog
// windows are made at first use and kept, so what depends on the current map is handed over on
// each call.
void TfrmMDI::btnNewMapClick() {
  // OpenMap refuses to run while m_opening is set, so going on would write a file that never gets
  // opened.
  if (m_opening) return;
  // The game's resources are needed to open the new map; reading them also
  // tells which game is configured.
  if (!InitResources()) {
    m_services.messages->Show("Error", "Internal error.\nSee zorvil.log for details");
    return;
  }
  uint32_t version = gamedata::kMapVersion2;
  if (frmEnv != nullptr && frmEnv->HasMap()) {
    // An open map outranks the game's data: with a version 1 map open the dialog is offered
    // version 1, even if master.dat is not in the Dat1 format.
    version = frmEnv->Document().Map().Version() == gamedata::kMapVersion1 ? gamedata::kMapVersion1 : version;
  } else if (m_utilites->MasterDat && m_utilites->MasterDat->IsUsable() && m_utilites->MasterDat->IsDat1()) {
    version = gamedata::kMapVersion1;
  }
  if (frmNewMap == nullptr) frmNewMap = new mainwindow::TfrmNewMap(this);
  const std::optional<mainwindow::NewMapChoice> choice = frmNewMap->Ask(version);
  if (!choice) return;

  mainwindow::FileDialogRequest request;
  request.title = "New map";
  request.filter = kMapFilter;
  request.startFile = OpenDialogFileName.isEmpty() ? m_openDialogFolder : QFileInfo(OpenDialogFileName).absolutePath();
  request.defaultSuffix = "map";
  const std::optional<QString> chosen = Dialogs().SaveFile(this, request);
  if (!chosen) return;
  // The open map's changes are dealt with before anything is written.
  if (!ConfirmLosingChanges()) return;
  const QString path = QFileInfo(*chosen).absoluteFilePath();
  const std::vector<uint8_t> bytes =
      mapdoc::NewMapBytes({choice->version, choice->elevations, QFileInfo(path).fileName().toStdString()});
  // A failed write returns before CloseMapWindow, so the open map keeps its window.
  if (const std::optional<std::string> error = mapdoc::WriteFileReplacing(path.toStdString(), bytes)) {
    m_log->Write(*error);
    m_services.messages->Show("Error", *error);
    return;
  }
  m_log->Write("New map \"" + QDir::toNativeSeparators(path).toStdString() + "\".");
  // OpenMap asks about unsaved changes again, and a discarded map still counts as modified. With
  // frmEnv already null, that second question is skipped.
  CloseMapWindow();
  OpenMap(path);
}

void TfrmMDI::ShowMapProperties() {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  if (frmMapProperties == nullptr) {
    frmMapProperties = new mainwindow::TfrmMapProperties(this);
    // Set once for the window's lifetime, so it looks up frmEnv at each call instead of capturing
    // a map window that CloseMapWindow may delete.
    frmMapProperties->SetChangedCallback([this] {
      if (frmEnv != nullptr) frmEnv->MapSettingsChanged();
      UpdateCommandStates();
    });
  }
  frmMapProperties->SetDocument(&frmEnv->Document(), m_lists.get());
  frmMapProperties->show();
  frmMapProperties->raise();
  frmMapProperties->activateWindow();
}

void TfrmMDI::btnEntranceClick() {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  frmEnv->View().visible[view::kShowEntrance] = btnEntrance->isChecked();
  frmEnv->Redraw(true);
}

}  // namespace zorvil::core
