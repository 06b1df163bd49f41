#include "view/MiniMap.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "gamedata/Pal.h"
#include "mapdoc/TileSet.h"
#include "sprites/FrmSet.h"

namespace zorvil::view {

namespace {

// Sets the mask bits along the line from a to b.
void MaskLine(LocatorMaskType& mask, drawing::Point a, drawing::Point b) {
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  for (int i = 0; i <= steps; ++i) {
    const int x = steps == 0 ? a.x : a.x + (b.x - a.x) * i / steps;
    const int y = steps == 0 ? a.y : a.y + (b.y - a.y) * i / steps;
    mask[size_t(y * kLocatorSize + x)] = true;
  }
}

}  // namespace

void DrawMiniMap(drawing::Surface& surface, const mapdoc::CTileSet& tiles, int rows, const sprites::CFrmSet* frames,
                 const gamedata::CPal* pal) {
  surface.Clear();
  rows = std::min({rows, tiles.RowCount(), surface.Height()});
  const int width = std::min(kMiniMapWidth, surface.Width());
  for (int r = 0; r < rows; ++r) {
    if (!tiles.HasElevation(r / gamedata::kTileRowsPerElevation)) {
      // Diagonal hatching: nothing of this elevation can be shown or reached.
      for (int x = 0; x < width; ++x) {
        if ((x + r) % 6 == 0) surface.SetPixel(x, r, kMissingElevationColour);
      }
      continue;
    }
    for (int x = 0; x < gamedata::kTileColumns; ++x) {
      const uint16_t n = tiles.GetFloor(x, r);
      if (n == mapdoc::CTileSet::kNoTile) continue;
      // The colour at the centre of the tile's picture; a tile without one shows colour 0.
      const uint8_t index = frames != nullptr ? frames->Frame(sprites::CFrmSet::kTiles, n).CentrePixel(0, 0) : 0;
      surface.SetPixel(kMiniMapWidth - 1 - x, r, pal != nullptr ? pal->GetColor(index) : 0);
    }
  }
}

void DrawMiniMap(drawing::Surface& surface, const mapdoc::CTileSet& tiles, const sprites::CFrmSet* frames,
                 const gamedata::CPal* pal) {
  DrawMiniMap(surface, tiles, tiles.RowCount(), frames, pal);
}

LocatorMaskType LocatorMask() {
  LocatorMaskType mask{};
  const drawing::Point corners[] = {{5, 0}, {15, 0}, {20, 10}, {15, 20}, {5, 20}, {0, 10}};
  for (size_t i = 0; i < std::size(corners); ++i) MaskLine(mask, corners[i], corners[(i + 1) % std::size(corners)]);
  return mask;
}

void DrawLocator(drawing::Surface& surface, const LocatorMaskType& mask, drawing::Point at) {
  for (int j = 0; j < kLocatorSize; ++j) {
    const int64_t y = int64_t{at.y} + j;
    if (y < 0 || y >= surface.Height()) continue;
    uint32_t* row = surface.Row(int(y));
    for (int i = 0; i < kLocatorSize; ++i) {
      const int64_t x = int64_t{at.x} + i;
      if (x < 0 || x >= surface.Width() || !mask[size_t(j * kLocatorSize + i)]) continue;
      row[x] ^= drawing::kRgbMask;
    }
  }
}

}  // namespace zorvil::view
