// The map window and the map's own settings: the entrance marker over the
// map, "Set entrance here", and following changes of the settings.
#include <QLabel>

#include "core/Main.h"
#include "core/Mdi.h"
#include "drawing/Geometry.h"
#include "mapdoc/MapSettings.h"
#include "view/EntranceMarker.h"

namespace zorvil::core {

void TfrmEnv::MapSettingsChanged() {
  if (!HasMap()) return;
  const gamedata::ElevationSet elevations = m_doc.Map().Elevations();
  if (!(elevations == m_shownElevations)) {
    m_shownElevations = elevations;
    if (!elevations.Has(View().elevation)) View().elevation = elevations.First();
    // The objects were read afresh with the new layout: what the tools
    // remembered of them goes, as after an undo.
    Edit().lastSelected.reset();
    Edit().lastSelectedType = editing::kNoObjectType;
    BuildMiniMap();
  }
  ShowMapInfo();
  Redraw(true);
}

void TfrmEnv::SetEntranceHere() {
  if (!HasMap()) return;
  const drawing::Point hex = View().HexAt(m_popupPoint);
  if (!gamedata::HexOnGrid(hex.x, hex.y)) {
    m_mdi.Messages().Show("Zorvil", "The entrance must lie on the map; the place clicked is off it.");
    return;
  }
  const std::optional<std::string> refusal =
      mapdoc::SetEntrance(m_doc, gamedata::HexNumber(hex.x, hex.y), View().elevation, Edit().drawingDirection);
  if (refusal) {
    m_mdi.Messages().Show("Zorvil", *refusal);
    return;
  }
  MapSettingsChanged();
  CommandStatesChanged();
}

void TfrmEnv::DrawEntrance() {
  if (!HasMap()) return;
  if (const std::optional<view::Entrance> entrance = view::EntranceOf(m_doc.Map()))
    view::DrawEntranceMarker(m_renderer->MapSurface(), View(), *entrance);
}

}  // namespace zorvil::core
