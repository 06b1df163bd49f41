/*
 * Repaints a connected area with a stack of its own: each position popped is written, then its
 * unseen neighbours still holding the start tile's number are pushed.
 */
#include "editing/TileFill.h"

#include <utility>
#include <vector>

#include "mapdoc/TileSet.h"

namespace zorvil::editing {

int FloodFillTiles(mapdoc::CTileSet& tiles, TileLayer layer, int elevation, int x, int y, uint16_t n) {
  constexpr int kColumns = gamedata::kTileColumns;
  constexpr int kRows = gamedata::kTileRowsPerElevation;
  if (x < 0 || x >= kColumns || y < 0 || y >= kRows || !tiles.HasElevation(elevation)) return 0;
  const bool roof = layer == TileLayer::Roof;
  // Reads count rows through all elevations, so row 5 of elevation 2 is 205; the setters take the
  // elevation apart.
  const int base = elevation * kRows;
  auto get = [&](int cx, int cy) { return roof ? tiles.GetRoof(cx, base + cy) : tiles.GetFloor(cx, base + cy); };
  const uint16_t from = get(x, y);
  // Otherwise tiles that keep their number would be counted as changed.
  if (from == n) return 0;
  // An explicit stack of positions (a whole elevation is 10,000 tiles: no recursion).
  std::vector<bool> seen(size_t(kColumns) * kRows, false);
  std::vector<std::pair<int, int>> todo{{x, y}};
  seen[size_t(y) * kColumns + size_t(x)] = true;
  int changed = 0;
  while (!todo.empty()) {
    const auto [cx, cy] = todo.back();
    todo.pop_back();
    // SetRoof takes the floor position under the roof: it adds the shift itself.
    if (roof) {
      tiles.SetRoof(cx - mapdoc::CTileSet::kRoofShiftX, cy - mapdoc::CTileSet::kRoofShiftY, elevation, n);
    } else {
      tiles.SetFloor(cx, cy, elevation, n);
    }
    ++changed;
    const std::pair<int, int> next[] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
    for (const auto& [nx, ny] : next) {
      // Must come before the index: (100, 0) would share index 100 with (0, 1).
      if (nx < 0 || nx >= kColumns || ny < 0 || ny >= kRows) continue;
      const size_t i = size_t(ny) * kColumns + size_t(nx);
      if (seen[i] || get(nx, ny) != from) continue;
      // Marked when pushed, not when popped, so a tile beside two waiting ones is counted once.
      seen[i] = true;
      todo.emplace_back(nx, ny);
    }
  }
  return changed;
}

}  // namespace zorvil::editing
