// The Find and Go to hex windows, opened over the map window.
#include <QLineEdit>
#include <QScreen>
#include <memory>

#include "core/Main.h"
#include "core/Mdi.h"
#include "find/Find.h"
#include "mainwindow/FindDialog.h"
#include "mainwindow/GoToHexDialog.h"
#include "mainwindow/PlaceAside.h"

namespace zorvil::core {

void TfrmMDI::ShowFind() {
  if (frmEnv == nullptr || !frmEnv->HasMap() || m_proSet == nullptr || m_msg == nullptr || m_lists == nullptr) return;
  const bool made = frmFind == nullptr;
  if (made) {
    frmFind = new mainwindow::TfrmFind(this);
    frmFind->SetShownElevation([this] { return frmEnv != nullptr ? frmEnv->View().elevation : 0; });
    frmFind->SetGoToCallback([this](const find::FindHit& hit) {
      if (frmEnv == nullptr) return;
      frmEnv->ShowFoundObject(hit);
      // The object is centred in the map panel: the window makes way for it.
      KeepFindAside();
    });
    frmFind->SetSelectCallback([this](int elevation, const std::vector<mapdoc::RecordKey>& keys) {
      if (frmEnv != nullptr) frmEnv->SelectFoundObjects(elevation, keys);
    });
    frmFind->adjustSize();
  }
  FindFollowsOpenMap();
  // Placed before it shows, so that it does not open over the middle of the map.
  if (!frmFind->isVisible()) KeepFindAside(made);
  frmFind->show();
  frmFind->raise();
  frmFind->activateWindow();
  frmFind->edName->setFocus();
}

void TfrmMDI::FindFollowsOpenMap() {
  mapdoc::MapDocument* open = frmEnv != nullptr && frmEnv->HasMap() ? &frmEnv->Document() : nullptr;
  if (frmFind == nullptr || frmFind->Document() == open) return;
  // The names come from the game texts of this opening (the shared objects are made anew for every map).
  std::unique_ptr<find::FindNames> names;
  if (open != nullptr && m_proSet != nullptr && m_msg != nullptr && m_lists != nullptr)
    names = std::make_unique<find::FindNames>(*m_proSet, *m_msg, *m_lists);
  frmFind->SetDocument(open, std::move(names));
}

void TfrmMDI::KeepFindAside(bool firstShow) {
  if (frmFind == nullptr || frmEnv == nullptr) return;
  const QWidget* panel = frmEnv->imgMap;
  const QPoint middle = panel->mapToGlobal(QPoint(panel->width() / 2, panel->height() / 2));
  const QRect keepClear(middle - QPoint(kFoundObjectRoom, kFoundObjectRoom),
                        QSize(2 * kFoundObjectRoom, 2 * kFoundObjectRoom));
  // A corner of the map panel first, else of the main window.
  const QRect areas[] = {QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()), frameGeometry()};
  // On the screen, or where the main window itself lies beyond it.
  const QScreen* screen = panel->screen();
  const QRect onScreen = screen != nullptr ? screen->availableGeometry().united(frameGeometry()) : QRect();
  QRect window = frmFind->frameGeometry();
  // Shown for the first time it has no place of its own yet (the platform
  // puts it at the screen's corner, over the menus and tool bars): it goes to
  // a corner of the map panel like a window standing over the middle.
  if (firstShow) window.moveCenter(middle);
  frmFind->move(mainwindow::PlaceAside(window, keepClear, areas, onScreen));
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
