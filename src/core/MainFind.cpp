// Find and go to in the map window: showing a hex or a found object, and
// selecting the objects found.
#include <QTimer>

#include "core/Main.h"
#include "drawing/Geometry.h"

namespace zorvil::core {

// Brings a hex into view and marks it for a short time, or selects objects that a search found. A
// single hit is centred and marked before it is selected; a list of keys only switches the
// elevation, redrawing if it differs. One single-shot timer, made on first use, clears the mark.
void TfrmEnv::CentreOnHex(int elevation, drawing::Point hex) {
  if (!HasMap() || !m_doc.Map().HasElevation(elevation)) return;
  view::ViewState& view = View();
  const drawing::Point centre = drawing::HexToScreen(hex.x, hex.y);
  view.CentreOn(centre, imgMap->width(), imgMap->height());
  view.elevation = elevation;
  view.markedHex = hex;
  if (m_markTimer == nullptr) {
    m_markTimer = new QTimer(this);
    m_markTimer->setSingleShot(true);
    connect(m_markTimer, &QTimer::timeout, this, [this] {
      View().markedHex.reset();
      Redraw(true);
    });
  }
  // Starting a running timer restarts it, so a second jump gets its full marking time.
  m_markTimer->start(kHexMarkMilliseconds);
  Redraw(true);
}

void TfrmEnv::ShowFoundObject(const find::FindHit& hit) {
  if (!HasMap()) return;
  CentreOnHex(hit.elevation, {hit.Column(), hit.Row()});
  m_controller->Selection().SelectObjects({hit.key});
}

void TfrmEnv::SelectFoundObjects(int elevation, const std::vector<mapdoc::RecordKey>& keys) {
  if (!HasMap() || !m_doc.Map().HasElevation(elevation)) return;
  if (View().elevation != elevation) {
    View().elevation = elevation;
    Redraw(true);
  }
  m_controller->Selection().SelectObjects(keys);
}

}  // namespace zorvil::core
