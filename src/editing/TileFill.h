#pragma once
// Flood fill of a tile layer: the connected area of one tile number around a
// tile, on one elevation, given another number.

#include <cstdint>

#include "gamedata/MapTypes.h"

namespace zorvil::mapdoc {
class CTileSet;
}

namespace zorvil::editing {

using gamedata::TileLayer;

// Gives tile number `n` to the tile at (x, y) of `layer` on `elevation` (its
// stored position: for roofs the shifted one) and to every tile reached from
// it through tiles of the same number, stepping to the four tiles that share
// an edge with one (x +- 1, y +- 1) and never past the elevation's 100 x 100.
// Returns how many tiles changed; 0 for a position off the layer, an elevation
// the map leaves out, or an area that already has `n`.
int FloodFillTiles(mapdoc::CTileSet& tiles, TileLayer layer, int elevation, int x, int y, uint16_t n);

}  // namespace zorvil::editing
