#pragma once
// The mini map: one pixel per floor tile of every present elevation, the
// elevations stacked vertically (tile (x, y) of elevation e at pixel
// (99 - x, 100 e + y)), a missing elevation as a hatched band, and the locator, a hexagon outline drawn by exclusive
// or where the map view looks. Roof tiles and objects are not shown.

#include <array>

#include "drawing/Surface.h"
#include "gamedata/MapTypes.h"

namespace zorvil::gamedata {
class CPal;
}
namespace zorvil::mapdoc {
class CTileSet;
}
namespace zorvil::sprites {
class CFrmSet;
}

namespace zorvil::view {

// One pixel per tile: the columns of a layer across, the rows of three elevations down.
inline constexpr int kMiniMapWidth = gamedata::kTileColumns;
inline constexpr int kMiniMapHeight = gamedata::ElevationSet::kMaxElevations * gamedata::kTileRowsPerElevation;
inline constexpr int kLocatorSize = 21;

// Set pixels of the locator, row by row.
using LocatorMaskType = std::array<bool, kLocatorSize * kLocatorSize>;

// Clears the surface to black and draws absolute tile rows 0 to rows - 1 (no
// more than the tile layers and the surface hold): each floor tile other than
// tile 1 in the palette colour of its sprite's centre pixel. A sprite that is
// not loaded, or no sprite cache, gives colour index 0; no palette gives black.
// The band of an elevation the map leaves out is hatched in dark grey.
void DrawMiniMap(drawing::Surface& surface, const mapdoc::CTileSet& tiles, int rows, const sprites::CFrmSet* frames,
                 const gamedata::CPal* pal);
// Every row of the present elevations and of the missing ones between them.
void DrawMiniMap(drawing::Surface& surface, const mapdoc::CTileSet& tiles, const sprites::CFrmSet* frames,
                 const gamedata::CPal* pal);

// The colour of the hatching over a missing elevation's band.
inline constexpr uint32_t kMissingElevationColour = 0x303030;

// The locator: the outline of a hexagon in a 21 x 21 mask.
LocatorMaskType LocatorMask();

// Inverts the surface's pixels under the mask's set bits with the mask's
// top-left corner at `at`; what lies outside the surface is left out. Drawing
// it twice at one place gives the picture back.
void DrawLocator(drawing::Surface& surface, const LocatorMaskType& mask, drawing::Point at);

}  // namespace zorvil::view
