#pragma once
// The entrance marker: the editor's own sign of where the player enters the
// map (header entrance hex, elevation and direction), drawn over the map on
// the entrance's elevation while its visibility flag is set.

#include <cstdint>
#include <optional>

#include "drawing/Surface.h"
#include "view/ViewState.h"

namespace zorvil::mapdoc {
class CMap;
}

namespace zorvil::view {

// The visibility flag of the entrance marker: the one flag the layer buttons
// leave free.
inline constexpr Visibility kShowEntrance = kUnusedFlag;
inline constexpr uint32_t kEntranceColour = 0xFF00FF;

struct Entrance {
  int32_t hex = 0;
  int elevation = 0;
  int direction = 0;
  friend bool operator==(const Entrance&, const Entrance&) = default;
};

// The entrance the map's header names; none when its hex is off the map.
std::optional<Entrance> EntranceOf(const mapdoc::CMap& map);

// The marker's outline on the surface: a hexagon round the entrance hex and
// an arrow pointing the entrance direction (a direction beyond 5 draws no
// arrow). Nothing when the flag is off or another elevation is shown.
void DrawEntranceMarker(drawing::Surface& surface, const ViewState& view, const Entrance& entrance);

}  // namespace zorvil::view
