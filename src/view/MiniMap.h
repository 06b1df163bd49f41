#pragma once
// The mini map: one pixel per floor tile of every present elevation, the
// elevations stacked vertically (tile (x, y) of elevation e at pixel
// (99 - x, 100 e + y)), a missing elevation as a hatched band, and the
// locator, the outline of the part of the shown elevation the map panel
// shows, drawn by exclusive or. Roof tiles and objects are not shown.

#include <array>
#include <span>
#include <vector>

#include "drawing/Surface.h"
#include "gamedata/MapTypes.h"
#include "view/ViewState.h"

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

// ---- The locator. The map panel's rectangle lies slanted over the tile
// grid, so the part of an elevation it shows is a parallelogram on the mini
// map (at full size in a 640 x 480 panel a diamond about 21 pixels across);
// it grows as the zoom gets smaller and follows every scroll.

// A point of the mini map in pixels, not rounded: pixel (x, y) covers [x, x + 1) x [y, y + 1).
struct MiniMapPoint {
  double x = 0;
  double y = 0;
};

// The least width and height of the locator in mini map pixels: at zoom 2 in
// a small panel the outline still reads as a frame and not as a dot.
inline constexpr int kLeastLocatorSize = 9;

// The corners of the area a map panel of the given size shows (top left, top
// right, bottom right, bottom left of the panel), on the shown elevation's
// band of the mini map, grown around its middle to kLeastLocatorSize where it
// is smaller. Empty for a panel without pixels.
std::vector<MiniMapPoint> LocatorArea(const ViewState& view, int panelWidth, int panelHeight);

// The pixels of the locator's outline: the area's edges clipped to the shown
// elevation's band (where the panel shows more than the elevation, the band's
// border), each pixel once, sorted by row and column. Empty when the panel
// shows nothing of the elevation.
std::vector<drawing::Point> LocatorPixels(const ViewState& view, int panelWidth, int panelHeight);

// Inverts the surface's pixels at `pixels`; those outside the surface are
// left out. Drawing the same pixels twice gives the picture back.
void DrawLocator(drawing::Surface& surface, std::span<const drawing::Point> pixels);

}  // namespace zorvil::view
