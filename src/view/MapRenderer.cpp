#include "view/MapRenderer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "drawing/Geometry.h"
#include "gamedata/ListFiles.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/ObjSet.h"
#include "mapdoc/TileSet.h"
#include "sprites/FrmSet.h"

namespace zorvil::view {

using drawing::Point;
using sprites::CFrame;
using sprites::CFrmSet;

// The screen grid that the hex grid pass draws covers the hexes that records are numbered on.
static_assert(drawing::kMapHexes == gamedata::kMapHexes && drawing::kMapTiles == gamedata::kTileColumns);

namespace {

constexpr int64_t kFarAway = int64_t{1} << 28;

// Whether any point of the segment a-b lies inside the rectangle [x0, x1] x [y0, y1] (Liang-Barsky clipping).
bool SegmentMeetsRect(Point a, Point b, double x0, double y0, double x1, double y1) {
  double t0 = 0, t1 = 1;
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

SpritePlace PlaceOnHex(const CFrame& sprite, int d, int f, int32_t hexNumber, int64_t offsetX, int64_t offsetY,
                       int32_t scrollX, int32_t scrollY) {
  const Point centre = drawing::HexToScreen(gamedata::HexColumn(hexNumber), gamedata::HexRow(hexNumber));
  SpritePlace place;
  place.w = sprite.FrameWidth(d, f);
  place.h = sprite.FrameHeight(d, f);
  place.x = int64_t{centre.x} + sprite.ShiftX(d) + offsetX - scrollX - place.w / 2;
  place.y = int64_t{centre.y} + sprite.ShiftY(d) + offsetY - scrollY - place.h;
  return place;
}

CMapRenderer::CMapRenderer(CFrmSet& frames, const gamedata::CListFiles& lists) : m_frames(frames), m_lists(lists) {}

void CMapRenderer::SetDocument(const mapdoc::CTileSet* tiles, const mapdoc::CObjSet* objects) {
  m_tiles = tiles;
  m_objects = objects;
}

void CMapRenderer::SetMapArea(int width, int height) {
  m_areaWidth = std::max(width, 0);
  m_areaHeight = std::max(height, 0);
}

void CMapRenderer::CreateSurface(int width, int height) { m_surface = drawing::Surface(width, height); }

bool CMapRenderer::Redraw(bool forced) {
  const Point scroll{m_view.scrollX, m_view.scrollY};
  if (!forced && m_view.drawnScroll == scroll) return false;

  m_surface.FillBlack({0, 0, m_areaWidth, m_areaHeight});
  if (m_tiles != nullptr && m_objects != nullptr) {
    if (m_view.Visible(kShowFloor)) FloorPass();
    if (m_view.Visible(kShowHexGrid)) HexGridPass();
    if (m_view.Visible(kBlockersOnTop)) {
      ObjectPass();
      BlockerPass();
    } else {
      BlockerPass();
      ObjectPass();
    }
    if (m_view.Visible(kShowRoof)) RoofPass();
  }
  if (m_view.bandShown) {
    const int left = std::min(m_view.bandDown.x, m_view.bandPointer.x);
    const int top = std::min(m_view.bandDown.y, m_view.bandPointer.y);
    const int right = std::max(m_view.bandDown.x, m_view.bandPointer.x);
    const int bottom = std::max(m_view.bandDown.y, m_view.bandPointer.y);
    m_surface.FrameRect({left, top, right - left, bottom - top}, kBandColour);
  }
  if (m_redrawn) m_redrawn();
  m_view.drawnScroll = scroll;
  return true;
}

bool CMapRenderer::InArea(int64_t x, int64_t y, int w, int h) const {
  return x + w > 0 && x < m_areaWidth && y + h > 0 && y < m_areaHeight;
}

void CMapRenderer::TilePass(gamedata::TileLayer layer, int raise, size_t limit) {
  const int base = m_view.elevation * gamedata::kTileRowsPerElevation;
  for (int y = 0; y < gamedata::kTileRowsPerElevation; ++y) {
    for (int x = 0; x < drawing::kMapTiles; ++x) {
      const uint16_t n =
          layer == gamedata::TileLayer::Floor ? m_tiles->GetFloor(x, base + y) : m_tiles->GetRoof(x, base + y);
      if (n == mapdoc::CTileSet::kNoTile || n >= limit) continue;
      const CFrame& sprite = m_frames.Frame(gamedata::kTiles, n);
      const Point at = drawing::TileToScreen(x, y);
      const int64_t left = int64_t{at.x} - m_view.scrollX;
      const int64_t top = int64_t{at.y} - raise - m_view.scrollY;
      const int w = sprite.FrameWidth(0, 0);
      const int h = sprite.FrameHeight(0, 0);
      if (InArea(left, top, w, h)) BlitSprite(sprite, 0, 0, int(left), int(top));
    }
  }
}

void CMapRenderer::FloorPass() {
  TilePass(gamedata::TileLayer::Floor, 0, SIZE_MAX);
  if (m_tiles->SelectionKind() == mapdoc::CTileSet::kFloorSelection) {
    const mapdoc::TileRect& r = m_tiles->FloorSelection();
    OutlineTileRect(r.x1, r.r1, r.x2, r.r2, kFloorSelectionColour, 1);
  }
  OutlineTileRect(0, 0, drawing::kMapTiles - 1, drawing::kMapTiles - 1, kMapBorderColour, 2);
}

void CMapRenderer::RoofPass() {
  // Roof numbers must also name an entry of the tile list.
  TilePass(gamedata::TileLayer::Roof, drawing::kRoofRaise, m_lists.ArtLists[gamedata::kTiles].size());
  if (m_tiles->SelectionKind() == mapdoc::CTileSet::kRoofSelection) {
    // The roof rectangle is stored shifted by (+2, +3); outlined back over the floor tiles under those roofs.
    const mapdoc::TileRect& r = m_tiles->RoofSelection();
    OutlineTileRect(r.x1 - mapdoc::CTileSet::kRoofShiftX, r.r1 - mapdoc::CTileSet::kRoofShiftY,
                    r.x2 - mapdoc::CTileSet::kRoofShiftX, r.r2 - mapdoc::CTileSet::kRoofShiftY, kRoofSelectionColour,
                    1);
  }
}

void CMapRenderer::HexGridPass() {
  const CFrame& cell = m_frames.Frame(CFrmSet::kIntrface, CFrmSet::kHexGridSlot);
  if (cell.Surface() != nullptr) {
    constexpr int kHalfW = drawing::kHexCellWidth / 2;
    constexpr int kHalfH = drawing::kHexCellHeight / 2;
    for (int y = 0; y < drawing::kMapHexes; ++y) {
      for (int x = 0; x < drawing::kMapHexes; ++x) {
        // Culled by the hex centre: a cell is drawn while its centre lies
        // within a cell's size left of or above the area and inside it.
        const Point centre = drawing::HexToScreen(x, y);
        const int64_t cx = int64_t{centre.x} - m_view.scrollX;
        const int64_t cy = int64_t{centre.y} - m_view.scrollY;
        if (cx + drawing::kHexCellWidth > 0 && cx < m_areaWidth && cy + drawing::kHexCellHeight > 0 &&
            cy < m_areaHeight) {
          BlitSprite(cell, 0, 0, int(cx - kHalfW), int(cy - kHalfH));
        }
      }
    }
  }
  // Every object's hex, except that blocking objects carry the hex-blocker zone marker while that layer is on.
  const bool zones = m_view.Visible(kShowSelfBlockZones);
  m_objects->ForEachObject(m_view.elevation, [&](const mapdoc::RecordView& record) {
    if (!zones || (record.GetFlags() & mapdoc::kNoBlockFlag) != 0) DrawMarker(CFrmSet::kObjectHex, record);
  });
}

void CMapRenderer::ObjectPass() {
  m_objects->ForEachObject(m_view.elevation, [&](const mapdoc::RecordView& record) {
    const uint32_t frmId = record.RawFrmId();
    const uint32_t type = gamedata::ArtType(frmId);
    // Sprite types index the visibility flags directly; other art types have no objects to draw.
    if (type >= CFrmSet::kIntrface || !m_view.Visible(int(type))) return;
    const mapdoc::TypedId proto = record.GetProtoId();
    if (CFrmSet::BlockerKind(proto.type, proto.index) != CFrmSet::kNotBlocker) return;  // drawn as markers only
    size_t slot = frmId & 0xFFFF;
    if (type == CFrmSet::kCritters) {
      const std::optional<size_t> critterSlot = m_frames.CritterSlot(frmId);
      if (!critterSlot) return;
      slot = *critterSlot;
    }
    const CFrame& sprite = m_frames.Frame(type, slot);
    if (sprite.Surface() == nullptr) return;
    const int d = int(std::min<uint32_t>(record.GetDirection(), INT32_MAX));
    const int f = int(std::min<uint32_t>(record.GetFrameNumber(), INT32_MAX));
    const SpritePlace place = PlaceOnHex(sprite, d, f, record.RawHex(), record.GetOffsetX(), record.GetOffsetY(),
                                         m_view.scrollX, m_view.scrollY);
    BlitPlaced(sprite, d, f, place, record.IsSelected());
  });
}

void CMapRenderer::BlockerPass() {
  bool anyMarkers = false;
  for (int flag = kShowExitGrids; flag <= kShowSelfBlockZones; ++flag) anyMarkers = anyMarkers || m_view.Visible(flag);
  if (!anyMarkers) return;
  const bool zones = m_view.Visible(kShowSelfBlockZones);
  m_objects->ForEachObject(m_view.elevation, [&](const mapdoc::RecordView& record) {
    if (zones && (record.GetFlags() & mapdoc::kNoBlockFlag) == 0) DrawMarker(CFrmSet::kSelfBlockZone, record);
    const mapdoc::TypedId proto = record.GetProtoId();
    const int kind = CFrmSet::BlockerKind(proto.type, proto.index);
    if (kind != CFrmSet::kNotBlocker && m_view.Visible(kind)) DrawMarker(kind, record);
  });
}

void CMapRenderer::DrawMarker(int kind, const mapdoc::RecordView& record) {
  const uint32_t flags = record.GetFlags();
  const bool variant =
      (kind != CFrmSet::kObjectHex && (flags & mapdoc::kShootThruFlag) != 0) || (flags & mapdoc::kLightThruFlag) != 0;
  const std::optional<size_t> slot = CFrmSet::MarkerSprite(kind, variant);
  if (!slot) return;
  const CFrame& sprite = m_frames.Frame(CFrmSet::kIntrface, *slot);
  if (sprite.Surface() == nullptr) return;
  // Markers stand on the hex itself: the record's own pixel offsets do not move them.
  const SpritePlace place = PlaceOnHex(sprite, 0, 0, record.RawHex(), 0, 0, m_view.scrollX, m_view.scrollY);
  BlitPlaced(sprite, 0, 0, place, kind != CFrmSet::kObjectHex && record.IsSelected());
}

bool CMapRenderer::BlitPlaced(const CFrame& sprite, int d, int f, const SpritePlace& place, bool highlight) {
  if (!InArea(place.x, place.y, place.w, place.h)) return false;
  // Inside the area, so both fit an int: x > -w and x < the area's width.
  BlitSprite(sprite, d, f, int(place.x), int(place.y));
  if (highlight) BlitHighlight(sprite, place.w, place.h, int(place.x), int(place.y));
  return true;
}

void CMapRenderer::BlitSprite(const CFrame& sprite, int d, int f, int x, int y) {
  const drawing::Surface* atlas = sprite.Surface();
  if (atlas == nullptr) return;
  m_surface.BltKeyed(x, y, *atlas,
                     {sprite.AtlasX(d, f), sprite.AtlasY(d, f), sprite.FrameWidth(d, f), sprite.FrameHeight(d, f)});
}

void CMapRenderer::BlitHighlight(const CFrame& sprite, int w, int h, int x, int y) {
  const drawing::Surface* overlay = sprite.SelectionOverlay(w, h);
  if (overlay == nullptr) return;
  m_surface.BltKeyed(x, y, *overlay, overlay->Bounds());
}

void CMapRenderer::OutlineTileRect(int x1, int y1, int x2, int y2, uint32_t colour, int penWidth) {
  // Rows may be absolute (elevation x 100 + y); a negative number keeps its sign.
  x1 %= drawing::kMapTiles;
  y1 %= drawing::kMapTiles;
  x2 %= drawing::kMapTiles;
  y2 %= drawing::kMapTiles;
  // Far scroll positions are held to a range where the outline's arithmetic cannot overflow.
  const auto corner = [&](int x, int y, Point inTile) {
    const Point at = drawing::TileToScreen(x, y);
    const auto place = [](int64_t v) { return int(std::clamp<int64_t>(v, -kFarAway, kFarAway)); };
    return Point{place(int64_t{at.x} + inTile.x - m_view.scrollX), place(int64_t{at.y} + inTile.y - m_view.scrollY)};
  };
  const std::array<Point, 4> points{corner(x1, y1, drawing::kTileTopCorner), corner(x1, y2, drawing::kTileRightCorner),
                                    corner(x2, y2, drawing::kTileBottomCorner),
                                    corner(x2, y1, drawing::kTileLeftCorner)};
  // An outline whose edges all pass outside the surface draws nothing: the map border, seen
  // from inside the map, is skipped rather than painted and clipped away on every redraw.
  const double margin = std::max(penWidth, 1) + 2;
  bool visible = false;
  for (size_t i = 0; i < points.size() && !visible; ++i) {
    visible = SegmentMeetsRect(points[i], points[(i + 1) % points.size()], -margin, -margin,
                               m_surface.Width() - 1 + margin, m_surface.Height() - 1 + margin);
  }
  if (visible) m_surface.Polygon(points, colour, penWidth);
}

}  // namespace zorvil::view
