#include "drawing/Geometry.h"

namespace zorvil::drawing {

// C++ integer division truncates toward zero, which is what "trunc" means below.

Point TileToScreen(int x, int y) { return {4752 - 48 * x + 32 * y, 12 * x + 24 * y}; }

Point ScreenToTile(int px, int py, int scrollX, int scrollY) {
  const int X = px + scrollX - 4800;
  const int Y = py + scrollY;
  const int g = X - 4 * Y / 3;
  const int tileX = g >= 0 ? -(g / 64 + 1) : -(g / 64);
  const int s = Y + X / 4;
  const int tileY = s >= 0 ? s / 32 : s / 32 - 1;
  return {tileX, tileY};
}

Point HexToScreen(int x, int y) {
  // Floor halves: an arithmetic shift right by one.
  const int halfUp = (x + 1) >> 1;
  const int half = x >> 1;
  return {4816 - 32 * halfUp - 16 * half + 16 * y, 11 + 12 * half + 12 * y};
}

Point ScreenToHex(int px, int py, int scrollX, int scrollY) {
  const int X = px + scrollX;
  const int Y = py + scrollY;
  int cx = FloorDiv(X - 4800, 16);
  const int cy = FloorDiv(Y - 6, 12);
  // Same parity for the absolute values as for the values themselves.
  if (((cx ^ cy) & 1) != 0) --cx;
  const int hexX = (cy - cx) / 2;
  // Truncating half: exact for every column of the map; for negative columns
  // (points beyond the map's right end) the row it gives may be one off from
  // the pick rectangles, which only matters off the map.
  const int hexY = cy - hexX / 2;
  return {hexX, hexY};
}

MiniMapTarget MiniMapToView(int px, int py) {
  const int elevation = py / 100;
  const Point corner = TileToScreen(99 - px, py % 100);
  return {corner.x - 320, corner.y - 240, elevation};
}

Point LocatorPosition(int scrollX, int scrollY, int elevation) {
  const Point tile = ScreenToTile(0, 0, scrollX, scrollY);
  return {89 - tile.x, tile.y + 100 * elevation};
}

}  // namespace zorvil::drawing
