#include "drawing/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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

Point ShiftHex(Point hex, Point from, Point to) {
  // Hex centres lie on the lattice (4816, 11) + a (-32, 0) + b (16, 12) with
  // a = column and b = row + floor(column / 2): a move by the same (a, b) is
  // the same screen distance for every hex.
  const auto half = [](int64_t c) { return c >= 0 ? c / 2 : -((1 - c) / 2); };
  const int64_t da = int64_t{to.x} - from.x;
  const int64_t db = (int64_t{to.y} + half(to.x)) - (int64_t{from.y} + half(from.x));
  const int64_t column = hex.x + da;
  const int64_t row = hex.y + half(hex.x) + db - half(column);
  constexpr int64_t kFar = int64_t{1} << 28;
  return {int(std::clamp(column, -kFar, kFar)), int(std::clamp(row, -kFar, kFar))};
}

MiniMapTarget MiniMapToView(int px, int py) {
  const int elevation = py / 100;
  const Point corner = TileToScreen(99 - px, py % 100);
  return {corner.x - 320, corner.y - 240, elevation};
}

// ---- Zoom ------------------------------------------------------------------------------

namespace {

// Floor division of 64-bit values for a positive divisor, as an int (the
// results of the zoom conversions are world or view pixels, well inside int).
int FloorDiv64(int64_t a, int64_t b) { return int(a / b - ((a % b != 0) && (a < 0))); }

// Zoom compared by value: a/b < c/d.
bool Smaller(Zoom a, Zoom b) { return int64_t(a.numerator) * b.denominator < int64_t(b.numerator) * a.denominator; }

}  // namespace

Zoom StepZoom(Zoom zoom, int steps) {
  const int count = int(std::size(kZoomLevels));
  if (steps > 0) {
    int above = 0;  // the first level above the zoom
    while (above < count && !Smaller(zoom, kZoomLevels[above])) ++above;
    return kZoomLevels[std::min(count - 1, above + steps - 1)];
  }
  if (steps < 0) {
    int below = count - 1;  // the last level below the zoom
    while (below >= 0 && !Smaller(kZoomLevels[below], zoom)) --below;
    return kZoomLevels[std::max(0, below + steps + 1)];
  }
  return zoom;
}

Point ViewToWorld(int px, int py, int scrollX, int scrollY, Zoom zoom) {
  const int64_t num = 2 * int64_t(zoom.numerator);
  const int64_t den = zoom.denominator;
  return {scrollX + FloorDiv64((2 * int64_t(px) + 1) * den, num),
          scrollY + FloorDiv64((2 * int64_t(py) + 1) * den, num)};
}

Point WorldToView(int x, int y, int scrollX, int scrollY, Zoom zoom) {
  return {FloorDiv64((int64_t(x) - scrollX) * zoom.numerator, zoom.denominator),
          FloorDiv64((int64_t(y) - scrollY) * zoom.numerator, zoom.denominator)};
}

int ViewSpan(int viewPixels, Zoom zoom) { return -FloorDiv64(-int64_t(viewPixels) * zoom.denominator, zoom.numerator); }

Point ScreenToTile(int px, int py, int scrollX, int scrollY, Zoom zoom) {
  const Point world = ViewToWorld(px, py, scrollX, scrollY, zoom);
  return ScreenToTile(world.x, world.y, 0, 0);
}

Point ScreenToHex(int px, int py, int scrollX, int scrollY, Zoom zoom) {
  const Point world = ViewToWorld(px, py, scrollX, scrollY, zoom);
  return ScreenToHex(world.x, world.y, 0, 0);
}

Point TileToView(int x, int y, int scrollX, int scrollY, Zoom zoom) {
  const Point world = TileToScreen(x, y);
  return WorldToView(world.x, world.y, scrollX, scrollY, zoom);
}

Point HexToView(int x, int y, int scrollX, int scrollY, Zoom zoom) {
  const Point world = HexToScreen(x, y);
  return WorldToView(world.x, world.y, scrollX, scrollY, zoom);
}

Point ScrollForZoom(int px, int py, int scrollX, int scrollY, Zoom from, Zoom to) {
  const Point world = ViewToWorld(px, py, scrollX, scrollY, from);
  const Point offset = ViewToWorld(px, py, 0, 0, to);
  return {world.x - offset.x, world.y - offset.y};
}

}  // namespace zorvil::drawing
