// The Find and Go to hex windows, opened over the map window.
#include <QLineEdit>
#include <memory>

#include "core/Main.h"
#include "core/Mdi.h"
#include "find/Find.h"
#include "mainwindow/FindDialog.h"
#include "mainwindow/GoToHexDialog.h"

namespace zorvil::core {

void TfrmMDI::ShowFind() {
  if (frmEnv == nullptr || !frmEnv->HasMap() || m_proSet == nullptr || m_msg == nullptr || m_lists == nullptr) return;
  if (frmFind == nullptr) {
    frmFind = new mainwindow::TfrmFind(this);
    frmFind->SetShownElevation([this] { return frmEnv != nullptr ? frmEnv->View().elevation : 0; });
    frmFind->SetGoToCallback([this](const find::FindHit& hit) {
      if (frmEnv != nullptr) frmEnv->ShowFoundObject(hit);
    });
    frmFind->SetSelectCallback([this](int elevation, const std::vector<mapdoc::RecordKey>& keys) {
      if (frmEnv != nullptr) frmEnv->SelectFoundObjects(elevation, keys);
    });
  }
  // The names come from the game texts of this opening (the shared objects are made anew for every map).
  if (frmFind->Document() != &frmEnv->Document())
    frmFind->SetDocument(&frmEnv->Document(), std::make_unique<find::FindNames>(*m_proSet, *m_msg, *m_lists));
  frmFind->show();
  frmFind->raise();
  frmFind->activateWindow();
  frmFind->edName->setFocus();
}

void TfrmMDI::ShowGoToHex() {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  if (frmGoToHex == nullptr) {
    frmGoToHex = new mainwindow::TfrmGoToHex(this);
    frmGoToHex->SetGoToCallback([this](const find::GoToTarget& target) {
      if (frmEnv != nullptr) frmEnv->CentreOnHex(target.elevation, {target.column, target.row});
    });
  }
  frmGoToHex->SetElevations(frmEnv->Document().Map().Elevations(), frmEnv->View().elevation);
  frmGoToHex->show();
  frmGoToHex->raise();
  frmGoToHex->activateWindow();
  frmGoToHex->edHex->setFocus();
  frmGoToHex->edHex->selectAll();
}

}  // namespace zorvil::core
