#include "view/MiniMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "gamedata/Pal.h"
#include "mapdoc/TileSet.h"
#include "sprites/FrmSet.h"

namespace zorvil::view {

namespace {

// The mini map position of world pixel (x, y) on elevation `elevation`'s
// band: the inverse of TileToScreen, shifted by the offset of a tile's
// diamond in its image, so that the pixel a point falls in is that of the
// tile under it (tile x grows leftwards on the mini map).
MiniMapPoint MiniMapOf(double x, double y, int elevation) {
  return {(4800 + 3 * x - 4 * y) / 192, (x + 4 * y - 4800) / 128 + double(elevation) * gamedata::kTileRowsPerElevation};
}

// The part of a convex polygon on the inner side of one edge of a box:
// Sutherland-Hodgman for one boundary, `inside` and `cut` telling which side
// a point lies on and where a segment meets the boundary.
template <typename Inside, typename Cut>
std::vector<MiniMapPoint> ClipEdge(const std::vector<MiniMapPoint>& polygon, Inside inside, Cut cut) {
  std::vector<MiniMapPoint> out;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const MiniMapPoint& a = polygon[i];
    const MiniMapPoint& b = polygon[(i + 1) % polygon.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(cut(a, b));
  }
  return out;
}

// Clips a convex polygon to the box [left, right] x [top, bottom].
std::vector<MiniMapPoint> ClipToBox(std::vector<MiniMapPoint> polygon, double left, double top, double right,
                                    double bottom) {
  const auto atX = [](double x) {
    return [x](const MiniMapPoint& a, const MiniMapPoint& b) {
      return MiniMapPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  const auto atY = [](double y) {
    return [y](const MiniMapPoint& a, const MiniMapPoint& b) {
      return MiniMapPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  polygon = ClipEdge(polygon, [&](const MiniMapPoint& p) { return p.x >= left; }, atX(left));
  polygon = ClipEdge(polygon, [&](const MiniMapPoint& p) { return p.x <= right; }, atX(right));
  polygon = ClipEdge(polygon, [&](const MiniMapPoint& p) { return p.y >= top; }, atY(top));
  polygon = ClipEdge(polygon, [&](const MiniMapPoint& p) { return p.y <= bottom; }, atY(bottom));
  return polygon;
}

// Adds the pixels along the line from a to b.
void AddLine(std::vector<drawing::Point>& pixels, drawing::Point a, drawing::Point b) {
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  for (int i = 0; i <= steps; ++i) {
    const int x = steps == 0 ? a.x : a.x + (b.x - a.x) * i / steps;
    const int y = steps == 0 ? a.y : a.y + (b.y - a.y) * i / steps;
    pixels.push_back({x, y});
  }
}

}  // namespace

void DrawMiniMap(drawing::Surface& surface, const mapdoc::CTileSet& tiles, int rows, const sprites::CFrmSet* frames,
                 const gamedata::CPal* pal) {
  surface.Clear();
  rows = std::min({rows, tiles.RowCount(), surface.Height()});
  const int width = std::min(kMiniMapWidth, surface.Width());
  constexpr int64_t kUnknown = -1;
  std::vector<int64_t> colours;  // by tile number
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
      // A map uses few tile numbers many thousand times: each one's colour is looked up once.
      if (n >= colours.size()) colours.resize(size_t(n) + 1, kUnknown);
      if (colours[n] == kUnknown) {
        // The colour at the centre of the tile's picture; a tile without one shows colour 0.
        const uint8_t index = frames != nullptr ? frames->Frame(sprites::CFrmSet::kTiles, n).CentrePixel(0, 0) : 0;
        colours[n] = pal != nullptr ? pal->GetColor(index) : 0;
      }
      surface.SetPixel(kMiniMapWidth - 1 - x, r, uint32_t(colours[n]));
    }
  }
}

void DrawMiniMap(drawing::Surface& surface, const mapdoc::CTileSet& tiles, const sprites::CFrmSet* frames,
                 const gamedata::CPal* pal) {
  DrawMiniMap(surface, tiles, tiles.RowCount(), frames, pal);
}

std::vector<MiniMapPoint> LocatorArea(const ViewState& view, int panelWidth, int panelHeight) {
  if (panelWidth <= 0 || panelHeight <= 0) return {};
  // The world rectangle the panel shows: its size in world pixels at the zoom.
  const double scale = double(view.zoom.denominator) / view.zoom.numerator;
  const double left = view.scrollX;
  const double top = view.scrollY;
  const double right = left + panelWidth * scale;
  const double bottom = top + panelHeight * scale;
  std::vector<MiniMapPoint> corners{MiniMapOf(left, top, view.elevation), MiniMapOf(right, top, view.elevation),
                                    MiniMapOf(right, bottom, view.elevation), MiniMapOf(left, bottom, view.elevation)};
  // Too small to read as a frame (zoom 2 in a small panel): grown around its middle.
  double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const MiniMapPoint& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  const double grow = std::max({1.0, kLeastLocatorSize / std::max(maxX - minX, 1e-9),
                                kLeastLocatorSize / std::max(maxY - minY, 1e-9)});
  if (grow > 1) {
    const MiniMapPoint middle{(minX + maxX) / 2, (minY + maxY) / 2};
    for (MiniMapPoint& c : corners) c = {middle.x + (c.x - middle.x) * grow, middle.y + (c.y - middle.y) * grow};
  }
  return corners;
}

std::vector<drawing::Point> LocatorPixels(const ViewState& view, int panelWidth, int panelHeight) {
  // The band of the shown elevation, as the last pixel each way it holds.
  const double top = double(view.elevation) * gamedata::kTileRowsPerElevation;
  const std::vector<MiniMapPoint> outline =
      ClipToBox(LocatorArea(view, panelWidth, panelHeight), 0, top, kMiniMapWidth - 1, top + gamedata::kTileRowsPerElevation - 1);
  std::vector<drawing::Point> pixels;
  for (size_t i = 0; i < outline.size(); ++i) {
    const MiniMapPoint& a = outline[i];
    const MiniMapPoint& b = outline[(i + 1) % outline.size()];
    AddLine(pixels, {int(std::floor(a.x)), int(std::floor(a.y))}, {int(std::floor(b.x)), int(std::floor(b.y))});
  }
  // Each pixel once: inverted twice, a pixel would not show.
  std::sort(pixels.begin(), pixels.end(),
            [](drawing::Point a, drawing::Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  return pixels;
}

void DrawLocator(drawing::Surface& surface, std::span<const drawing::Point> pixels) {
  for (const drawing::Point p : pixels) {
    if (p.x < 0 || p.y < 0 || p.x >= surface.Width() || p.y >= surface.Height()) continue;
    surface.Row(p.y)[p.x] ^= drawing::kRgbMask;
  }
}

}  // namespace zorvil::view
