#include "view/MapRenderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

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

constexpr int64_t FloorDiv64(int64_t a, int64_t b) { return a / b - ((a % b != 0) && (a < 0)); }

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

int ShrinkFactor(drawing::Zoom zoom) {
  if (zoom.numerator != 1) return 0;
  for (const int factor : CFrame::kShrinkFactors) {
    if (zoom.denominator == factor) return factor;
  }
  return 0;
}

drawing::Zoom MarkerZoom(drawing::Zoom zoom) {
  constexpr drawing::Zoom kSmallest{1, 4};
  return int64_t{zoom.numerator} * kSmallest.denominator < int64_t{kSmallest.numerator} * zoom.denominator ? kSmallest
                                                                                                           : zoom;
}

drawing::Zoom LookZoom(const ObjectLook& look, drawing::Zoom zoom) { return look.marker ? MarkerZoom(zoom) : zoom; }

int64_t ToViewPixels(int64_t worldFromScroll, drawing::Zoom zoom) {
  // Floor division; world distances stay far inside the range where this cannot overflow.
  const int64_t scaled = worldFromScroll * zoom.numerator;
  const int64_t d = zoom.denominator;
  return scaled / d - ((scaled % d != 0) && (scaled < 0));
}

namespace {

// A sprite side of `side` world pixels drawn at a zoom: a shrunk frame's side
// below full size, otherwise the scaled side (at least one pixel).
int SpriteSide(int side, drawing::Zoom zoom) {
  if (side <= 0) return 0;
  if (const int factor = ShrinkFactor(zoom)) return (side + factor - 1) / factor;
  return int(std::max<int64_t>(1, int64_t{side} * zoom.numerator / zoom.denominator));
}

}  // namespace

ViewBox ToViewBox(const SpritePlace& place, drawing::Zoom zoom, drawing::Zoom spriteZoom) {
  const int w = SpriteSide(place.w, spriteZoom);
  const int h = SpriteSide(place.h, spriteZoom);
  if (spriteZoom == zoom) return {ToViewPixels(place.x, zoom), ToViewPixels(place.y, zoom), w, h};
  // Drawn at another size: the bottom centre stays on the point the sprite stands on.
  const int64_t anchorX = ToViewPixels(place.x + place.w / 2, zoom);
  const int64_t anchorY = ToViewPixels(place.y + place.h, zoom);
  return {anchorX - w / 2, anchorY - h, w, h};
}

bool OpaqueAt(const CFrame& sprite, int d, int f, const ViewBox& box, Point at, drawing::Zoom spriteZoom) {
  const int64_t x = int64_t{at.x} - box.x;
  const int64_t y = int64_t{at.y} - box.y;
  if (x < 0 || y < 0 || x >= box.w || y >= box.h) return false;
  if (const int factor = ShrinkFactor(spriteZoom)) {
    const sprites::ShrunkAtlas* shrunk = sprite.Shrunk(factor);
    if (shrunk == nullptr) return false;
    const drawing::Rect frame = sprite.ShrunkFrame(*shrunk, d, f);
    return shrunk->surface.Pixel(frame.x + int(x), frame.y + int(y)) != drawing::kColourKey;
  }
  // At full size and above, the frame's own pixel under the point.
  const int64_t fx = x * sprite.FrameWidth(d, f) / box.w;
  const int64_t fy = y * sprite.FrameHeight(d, f) / box.h;
  return sprite.PixelAt(int(fx), int(fy), d, f) != 0;
}

CMapRenderer::CMapRenderer(CFrmSet& frames, const gamedata::CListFiles& lists, const ViewState& view)
    : m_frames(frames), m_lists(lists), m_view(view) {}

void CMapRenderer::SetDocument(const mapdoc::CTileSet* tiles, const mapdoc::CObjSet* objects) {
  m_tiles = tiles;
  m_objects = objects;
  m_drawn.reset();
  // Another map (or none) is other content, whatever its bytes.
  m_content.words.clear();
  m_content.image.clear();
  ++m_content.generation;
}

void CMapRenderer::SetMapArea(int width, int height) {
  m_areaWidth = std::max(width, 0);
  m_areaHeight = std::max(height, 0);
  m_drawn.reset();
}

void CMapRenderer::CreateSurface(int width, int height) {
  m_surface = drawing::Surface(width, height);
  m_drawn.reset();
}

uint64_t CMapRenderer::ContentGeneration() {
  if (m_tiles == nullptr || m_objects == nullptr) return m_content.generation;
  const auto same = [](const std::vector<uint8_t>& kept, std::span<const uint8_t> now) {
    return kept.size() == now.size() && (now.empty() || std::memcmp(kept.data(), now.data(), now.size()) == 0);
  };
  KeptContent& kept = m_content;
  if (kept.selectionKind == m_tiles->SelectionKind() && kept.floorSelection == m_tiles->FloorSelection() &&
      kept.roofSelection == m_tiles->RoofSelection() && same(kept.words, m_tiles->Words()) &&
      same(kept.image, m_objects->Image())) {
    return kept.generation;
  }
  kept.selectionKind = m_tiles->SelectionKind();
  kept.floorSelection = m_tiles->FloorSelection();
  kept.roofSelection = m_tiles->RoofSelection();
  kept.words.assign(m_tiles->Words().begin(), m_tiles->Words().end());
  kept.image.assign(m_objects->Image().begin(), m_objects->Image().end());
  return ++kept.generation;
}

namespace {

// How far the picture moves (panel pixels) when the scroll goes from `from`
// to `to` at the zoom: whole pixels only, since below full size an odd world
// step rounds one sprite one way and the next the other.
std::optional<int64_t> WholePixelMove(int64_t from, int64_t to, drawing::Zoom zoom) {
  const int64_t scaled = (from - to) * zoom.numerator;
  if (scaled % zoom.denominator != 0) return std::nullopt;
  return scaled / zoom.denominator;
}

}  // namespace

std::optional<Point> CMapRenderer::PictureShift(uint64_t content) const {
  if (!m_drawn || m_drawn->content != content || m_surface.IsEmpty()) return std::nullopt;
  // Art loaded since may change what an object looks like (a placeholder becomes its sprite).
  if (m_drawn->art != m_frames.ArtGeneration()) return std::nullopt;
  // Beyond the drawing area nothing is cleared or drawn: the surface must lie within it.
  if (m_surface.Width() > m_areaWidth || m_surface.Height() > m_areaHeight) return std::nullopt;
  // The band is drawn in panel pixels: it does not move with the map.
  if (m_view.bandShown) return std::nullopt;
  ViewState now = m_view;
  now.scrollX = m_drawn->view.scrollX;
  now.scrollY = m_drawn->view.scrollY;
  if (!(now == m_drawn->view)) return std::nullopt;
  // The picture moves against the scroll, by whole panel pixels less than the surface's size.
  const auto moved = [&](int32_t from, int32_t to, int size) -> std::optional<int> {
    const std::optional<int64_t> pixels = WholePixelMove(from, to, m_view.zoom);
    if (!pixels || *pixels <= -size || *pixels >= size) return std::nullopt;
    return int(*pixels);
  };
  const std::optional<int> dx = moved(m_drawn->view.scrollX, m_view.scrollX, m_surface.Width());
  const std::optional<int> dy = moved(m_drawn->view.scrollY, m_view.scrollY, m_surface.Height());
  if (!dx || !dy) return std::nullopt;
  // Hex grid cells larger than the grid's own may be culled on the left or top as well.
  if (const CFrame* cell = GridCells();
      cell != nullptr && (cell->FrameWidth(0, 0) > drawing::kHexCellWidth * 3 / 2 ||
                          cell->FrameHeight(0, 0) > drawing::kHexCellHeight * 3 / 2)) {
    return std::nullopt;
  }
  return Point{*dx, *dy};
}

const CFrame* CMapRenderer::GridCells() const {
  if (m_tiles == nullptr || m_objects == nullptr || !m_view.Visible(kShowHexGrid)) return nullptr;
  const drawing::Zoom zoom = m_view.zoom;
  if (int64_t{zoom.numerator} * 4 <= zoom.denominator) return nullptr;  // dots instead
  const CFrame& cell = m_frames.Frame(CFrmSet::kIntrface, CFrmSet::kHexGridSlot);
  return cell.Surface() != nullptr ? &cell : nullptr;
}

bool CMapRenderer::Redraw(bool forced) {
  const Point scroll{m_view.scrollX, m_view.scrollY};
  if (!forced && m_drawnScroll == scroll && !m_overlay) return false;
  // A picture with a tool's overlay is never moved, nor one drawn with it.
  if (m_overlay) forced = true;

  m_drawing = true;
  const uint64_t content = ContentGeneration();
  const std::optional<Point> shift = forced ? std::nullopt : PictureShift(content);
  m_lastMoved = shift.has_value();
  if (shift) {
    // The picture moves; the strips it uncovered are drawn: first the rows
    // above or below it across the whole width, then the columns beside it.
    const int w = m_surface.Width(), h = m_surface.Height();
    const int dx = shift->x, dy = shift->y;
    m_surface.Scroll(dx, dy);
    const int keptTop = std::max(dy, 0), keptBottom = std::min(h + dy, h);
    std::array<drawing::Rect, 4> strips{
        drawing::Rect{0, dy > 0 ? 0 : keptBottom, w, std::abs(dy)},
        drawing::Rect{dx > 0 ? 0 : w + dx, keptTop, std::abs(dx), keptBottom - keptTop}};
    // The hex grid culls its cells by their centres, so near the area's right
    // and bottom edges a cell may reach into the surface and still be left
    // out: there the moved picture and the new one may differ, and the edges
    // are drawn afresh, as far as they reach in either picture.
    if (GridCells() != nullptr) {
      constexpr int kHalfW = drawing::kHexCellWidth / 2;
      constexpr int kHalfH = drawing::kHexCellHeight / 2;
      const int64_t right = ToViewPixels(m_view.WorldSpan(m_areaWidth) - kHalfW, m_view.zoom) + std::min(dx, 0) - 1;
      const int64_t bottom = ToViewPixels(m_view.WorldSpan(m_areaHeight) - kHalfH, m_view.zoom) + std::min(dy, 0) - 1;
      const int left = int(std::clamp<int64_t>(right, 0, w));
      const int top = int(std::clamp<int64_t>(bottom, 0, h));
      strips[2] = {left, 0, w - left, h};
      strips[3] = {0, top, w, h - top};
    }
    m_surface.SetClip(strips);
  }
  // A whole redraw lists the object layers afresh; a strip redraw visits the
  // kept sprites that may meet its strips, when they were listed from the
  // picture it moves (else it lists nothing and looks at every object).
  const uint64_t art = m_frames.ArtGeneration();
  const bool kept =
      shift && m_kept.valid && m_kept.content == content && m_kept.art == art && m_kept.zoom == m_view.zoom;
  m_listing = !shift;
  if (m_listing) {
    m_kept = KeptLayers{};
    m_kept.content = content;
    m_kept.art = art;
    m_kept.scroll = scroll;
    m_kept.zoom = m_view.zoom;
  }
  m_picked.reset();
  if (kept) PickForClip();
  // A whole redraw puts the picture back in order, so that the surface reads
  // as an image again (a copy only after pan steps).
  if (!shift) m_surface.Straighten();
  if (shift && !kept) m_kept.valid = false;
  DrawScene();
  m_surface.ClearClip();
  if (m_listing) {
    IndexLayers();
    m_listing = false;
  }
  m_picked.reset();
  if (m_redrawn) m_redrawn();
  m_drawnScroll = scroll;
  m_drawn = Drawn{m_view, content, art};
  if (m_overlay) {
    DrawOverlay(*m_overlay);
    m_overlay.reset();
    m_drawn.reset();
  }
  m_drawing = false;
  return true;
}

void CMapRenderer::DrawScene() {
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
  if (m_view.markedHex) MarkHex(*m_view.markedHex);
  if (m_view.bandShown) {
    const int left = std::min(m_view.bandDown.x, m_view.bandPointer.x);
    const int top = std::min(m_view.bandDown.y, m_view.bandPointer.y);
    const int right = std::max(m_view.bandDown.x, m_view.bandPointer.x);
    const int bottom = std::max(m_view.bandDown.y, m_view.bandPointer.y);
    m_surface.FrameRect({left, top, right - left, bottom - top}, kBandColour);
  }
}

void CMapRenderer::DrawOverlay(const Overlay& overlay) {
  for (const Overlay::Sprite& s : overlay.sprites) {
    if (s.sprite == nullptr) continue;
    if (s.warning) {
      BlitPlacedWarning(*s.sprite, s.d, s.f, s.place, s.zoom);
    } else {
      BlitPlaced(*s.sprite, s.d, s.f, s.place, false, s.zoom);
    }
  }
  for (const Overlay::Outline& o : overlay.outlines) OutlineTileRect(o.x1, o.y1, o.x2, o.y2, o.colour, 1);
}

bool CMapRenderer::InArea(int64_t x, int64_t y, int w, int h) const {
  if (!(x + w > 0 && x < m_areaWidth && y + h > 0 && y < m_areaHeight)) return false;
  // Inside the area, so both fit an int; a strip redraw also culls against its strips.
  return !m_surface.Clipped() || m_surface.MeetsClip({int(x), int(y), w, h});
}

Point CMapRenderer::TileExtent() const {
  // Worked out again only when art came in since.
  if (m_tileExtent && m_tileExtent->first == m_frames.ArtGeneration()) return m_tileExtent->second;
  // A tile without art is outlined in the standard tile image.
  Point extent{drawing::kTileImageWidth, drawing::kTileImageHeight};
  const size_t count = m_frames.SlotCount(gamedata::kTiles);
  for (size_t n = 0; n < count; ++n) {
    const CFrame& sprite = m_frames.Frame(gamedata::kTiles, n);
    if (!sprite.Loaded()) continue;
    extent.x = std::max(extent.x, sprite.FrameWidth(0, 0));
    extent.y = std::max(extent.y, sprite.FrameHeight(0, 0));
  }
  m_tileExtent = {m_frames.ArtGeneration(), extent};
  return extent;
}

void CMapRenderer::TilePass(gamedata::TileLayer layer, int raise, size_t limit) {
  if (!m_surface.Clipped()) {
    TilesIn(layer, raise, limit, nullptr, {});
    return;
  }
  // A strip redraw: each strip on its own (the tiles overlap, and each strip
  // must see them in the layer's order), over the tiles that may reach it.
  const std::span<const drawing::Rect> clip = m_surface.ClipRects();
  const std::vector<drawing::Rect> strips(clip.begin(), clip.end());
  const Point extent = TileExtent();
  for (const drawing::Rect& strip : strips) {
    m_surface.SetClip(std::span(&strip, 1));
    TilesIn(layer, raise, limit, &strip, extent);
  }
  m_surface.SetClip(strips);
}

void CMapRenderer::TilesIn(gamedata::TileLayer layer, int raise, size_t limit, const drawing::Rect* strip,
                           Point extent) {
  const int base = m_view.elevation * gamedata::kTileRowsPerElevation;
  const bool placeholders = m_view.Visible(kShowPlaceholders);
  // The strip in world pixels from the scroll position, widened by a tile's
  // largest picture and a panel pixel's worth of world pixels on every side:
  // a tile whose image corner lies outside cannot reach into the strip.
  const drawing::Zoom zoom = m_view.zoom;
  const auto world = [&](int v) { return int64_t{v} * zoom.denominator / zoom.numerator; };
  const int64_t margin = zoom.denominator / zoom.numerator + 2;
  const int64_t x0 = strip ? world(strip->x) - extent.x - margin : 0;
  const int64_t x1 = strip ? world(strip->x + strip->w) + margin : 0;
  const int64_t y0 = strip ? world(strip->y) - extent.y - margin : 0;
  const int64_t y1 = strip ? world(strip->y + strip->h) + margin : 0;
  // Image corners of the tiles whose art is missing (world pixels from the
  // scroll position), outlined once every tile is drawn, so that no neighbour
  // drawn later covers an outline.
  std::vector<std::pair<int64_t, int64_t>> missing;
  for (int y = 0; y < gamedata::kTileRowsPerElevation; ++y) {
    int first = 0, last = drawing::kMapTiles - 1;
    if (strip != nullptr) {
      // Tile (x, y)'s image corner is (4752 - 48x + 32y, 12x + 24y) less the
      // scroll position (and the raise): the columns whose corner lies within
      // the widened strip, a column more on each side.
      const int64_t cornerX = int64_t{drawing::TileToScreen(0, y).x} - m_view.scrollX;
      const int64_t cornerY = int64_t{drawing::TileToScreen(0, y).y} - raise - m_view.scrollY;
      const int64_t fromY = FloorDiv64(y0 - cornerY, 12), toY = FloorDiv64(y1 - cornerY, 12) + 1;
      const int64_t fromX = FloorDiv64(cornerX - x1, 48), toX = FloorDiv64(cornerX - x0, 48) + 1;
      first = int(std::clamp<int64_t>(std::max(fromY, fromX) - 1, 0, drawing::kMapTiles));
      last = int(std::clamp<int64_t>(std::min(toY, toX) + 1, -1, drawing::kMapTiles - 1));
    }
    for (int x = first; x <= last; ++x) {
      const uint16_t n = layer == gamedata::TileLayer::Floor ? m_tiles->GetFloor(x, base + y) : m_tiles->GetRoof(x, base + y);
      if (n == mapdoc::CTileSet::kNoTile) continue;
      const CFrame* sprite = n < limit ? &m_frames.Frame(gamedata::kTiles, n) : nullptr;
      const Point at = drawing::TileToScreen(x, y);
      SpritePlace place{int64_t{at.x} - m_view.scrollX, int64_t{at.y} - raise - m_view.scrollY,
                        drawing::kTileImageWidth, drawing::kTileImageHeight};
      if (sprite != nullptr && sprite->Loaded()) {
        place.w = sprite->FrameWidth(0, 0);
        place.h = sprite->FrameHeight(0, 0);
        BlitPlaced(*sprite, 0, 0, place);
      } else if (placeholders) {
        const ViewBox box = ToViewBox(place, m_view.zoom);
        if (InArea(box.x, box.y, box.w, box.h)) missing.emplace_back(place.x, place.y);
      }
    }
  }
  // Each in the tile's own diamond, so that the layer keeps its shape where art is missing.
  for (const auto& [left, top] : missing) {
    const auto at = [&](Point inTile) {
      const auto view = [&](int64_t v) {
        return int(std::clamp<int64_t>(ToViewPixels(v, m_view.zoom), -kFarAway, kFarAway));
      };
      return Point{view(left + inTile.x), view(top + inTile.y)};
    };
    const std::array<Point, 4> diamond{at(drawing::kTileTopCorner), at(drawing::kTileRightCorner),
                                       at(drawing::kTileBottomCorner), at(drawing::kTileLeftCorner)};
    m_surface.Polygon(diamond, kTilePlaceholderColour, 1);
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
    const drawing::Zoom zoom = m_view.zoom;
    const int64_t areaW = m_view.WorldSpan(m_areaWidth);
    const int64_t areaH = m_view.WorldSpan(m_areaHeight);
    // Below 1/2 the cells would run together into a texture over the whole
    // map: each hex is a dot of the cell's colour at its centre instead (every
    // second hex of every second row from 1/8 on), so the map stays readable.
    if (int64_t{zoom.numerator} * 4 <= zoom.denominator) {
      HexDots(cell, zoom.denominator >= 8 * zoom.numerator ? 2 : 1);
    } else {
      for (int y = 0; y < drawing::kMapHexes; ++y) {
        for (int x = 0; x < drawing::kMapHexes; ++x) {
          // Culled by the hex centre: a cell is drawn while its centre lies
          // within a cell's size left of or above the area and inside it.
          const Point centre = drawing::HexToScreen(x, y);
          const int64_t cx = int64_t{centre.x} - m_view.scrollX;
          const int64_t cy = int64_t{centre.y} - m_view.scrollY;
          if (cx + drawing::kHexCellWidth > 0 && cx < areaW && cy + drawing::kHexCellHeight > 0 && cy < areaH) {
            if (zoom == drawing::kFullSize) {
              BlitSprite(cell, 0, 0, int(cx - kHalfW), int(cy - kHalfH));
            } else {
              BlitBox(cell, 0, 0,
                      ToViewBox({cx - kHalfW, cy - kHalfH, cell.FrameWidth(0, 0), cell.FrameHeight(0, 0)}, zoom), zoom);
            }
          }
        }
      }
    }
  }
  // Every object's hex, except that blocking objects carry the hex-blocker zone marker while that layer is on.
  const bool zones = m_view.Visible(kShowSelfBlockZones);
  DrawLayer(ObjectLayer::HexMarks, [&](std::vector<PlacedSprite>& out) {
    m_objects->ForEachObject(m_view.elevation, [&](const mapdoc::RecordView& record) {
      if (zones && (record.GetFlags() & mapdoc::kNoBlockFlag) == 0) return;
      if (const std::optional<PlacedSprite> mark = MarkerOn(CFrmSet::kObjectHex, record)) out.push_back(*mark);
    });
  });
}

void CMapRenderer::HexDots(const CFrame& cell, int stride) {
  // The cell's colour: its first drawn pixel.
  uint32_t colour = drawing::kWhite;
  const drawing::Surface& atlas = *cell.Surface();
  for (int y = 0; y < cell.FrameHeight(0, 0) && colour == drawing::kWhite; ++y) {
    for (int x = 0; x < cell.FrameWidth(0, 0); ++x) {
      const uint32_t pixel = atlas.Pixel(cell.AtlasX(0, 0) + x, cell.AtlasY(0, 0) + y);
      if (pixel != drawing::kColourKey) {
        colour = pixel;
        break;
      }
    }
  }
  const drawing::Rect area = Intersect({0, 0, m_areaWidth, m_areaHeight}, m_surface.Bounds());
  for (int y = 0; y < drawing::kMapHexes; y += stride) {
    for (int x = 0; x < drawing::kMapHexes; x += stride) {
      const Point centre = drawing::HexToScreen(x, y);
      const int64_t vx = ToViewPixels(int64_t{centre.x} - m_view.scrollX, m_view.zoom);
      const int64_t vy = ToViewPixels(int64_t{centre.y} - m_view.scrollY, m_view.zoom);
      if (vx >= area.x && vx < area.x + area.w && vy >= area.y && vy < area.y + area.h)
        m_surface.SetPixel(int(vx), int(vy), colour);
    }
  }
}

void CMapRenderer::ObjectPass() {
  const bool placeholders = m_view.Visible(kShowPlaceholders);
  DrawLayer(ObjectLayer::Objects, [&](std::vector<PlacedSprite>& out) {
    m_objects->ForEachObject(m_view.elevation, [&](const mapdoc::RecordView& record) {
      const ObjectFields object = ObjectFields::Of(record);
      // Blockers are only ever drawn as markers, in the blocker pass.
      if (object.BlockerKind() != CFrmSet::kNotBlocker || !ObjectShown(object, m_view)) return;
      if (const std::optional<ObjectLook> look = LookOf(m_frames, object, placeholders)) {
        out.push_back({*look, record.IsSelected()});
      }
    });
  });
}

void CMapRenderer::BlockerPass() {
  bool anyMarkers = false;
  for (int flag = kShowExitGrids; flag <= kShowSelfBlockZones; ++flag) anyMarkers = anyMarkers || m_view.Visible(flag);
  if (!anyMarkers) return;
  const bool zones = m_view.Visible(kShowSelfBlockZones);
  const bool placeholders = m_view.Visible(kShowPlaceholders);
  DrawLayer(ObjectLayer::Blockers, [&](std::vector<PlacedSprite>& out) {
    m_objects->ForEachObject(m_view.elevation, [&](const mapdoc::RecordView& record) {
      if (zones && (record.GetFlags() & mapdoc::kNoBlockFlag) == 0) {
        if (const std::optional<PlacedSprite> zone = MarkerOn(CFrmSet::kSelfBlockZone, record)) out.push_back(*zone);
      }
      const ObjectFields object = ObjectFields::Of(record);
      const int kind = object.BlockerKind();
      if (kind == CFrmSet::kNotBlocker || !m_view.Visible(kind)) return;
      // The blocker's marker, or the placeholder when the marker's file is missing.
      if (const std::optional<ObjectLook> look = LookOf(m_frames, object, placeholders)) {
        out.push_back({*look, record.IsSelected()});
      }
    });
  });
}

std::optional<CMapRenderer::PlacedSprite> CMapRenderer::MarkerOn(int kind, const mapdoc::RecordView& record) const {
  const uint32_t flags = record.GetFlags();
  const bool variant =
      (kind != CFrmSet::kObjectHex && (flags & mapdoc::kShootThruFlag) != 0) || (flags & mapdoc::kLightThruFlag) != 0;
  const std::optional<size_t> slot = CFrmSet::MarkerSprite(kind, variant);
  if (!slot) return std::nullopt;
  const CFrame& sprite = m_frames.Frame(CFrmSet::kIntrface, *slot);
  if (sprite.Surface() == nullptr) return std::nullopt;
  // Markers stand on the hex itself: the record's own pixel offsets do not move them.
  const SpritePlace place = PlaceOnHex(sprite, 0, 0, record.RawHex(), 0, 0, 0, 0);
  const ObjectLook look{&sprite, 0, 0, place.x, place.y, place.w, place.h, true};
  return PlacedSprite{look, kind != CFrmSet::kObjectHex && record.IsSelected()};
}

void CMapRenderer::DrawMarker(int kind, const mapdoc::RecordView& record) {
  if (const std::optional<PlacedSprite> marker = MarkerOn(kind, record)) DrawPlaced(*marker);
}

void CMapRenderer::DrawPlaced(const PlacedSprite& placed) {
  const ObjectLook& look = placed.look;
  BlitPlaced(*look.sprite, look.direction, look.frame, look.At(m_view.scrollX, m_view.scrollY), placed.highlight,
             LookZoom(look, m_view.zoom));
}

void CMapRenderer::DrawLayer(ObjectLayer layer, const std::function<void(std::vector<PlacedSprite>&)>& list) {
  std::pair<uint32_t, uint32_t>& range = m_kept.range[size_t(layer)];
  if (m_listing) {
    const auto from = uint32_t(m_kept.sprites.size());
    list(m_kept.sprites);
    range = {from, uint32_t(m_kept.sprites.size())};
    for (uint32_t i = range.first; i < range.second; ++i) DrawPlaced(m_kept.sprites[i]);
  } else if (m_kept.valid) {
    if (!m_picked) {
      for (uint32_t i = range.first; i < range.second; ++i) DrawPlaced(m_kept.sprites[i]);
      return;
    }
    const std::vector<uint32_t>& picked = *m_picked;
    for (auto at = std::lower_bound(picked.begin(), picked.end(), range.first);
         at != picked.end() && *at < range.second; ++at) {
      DrawPlaced(m_kept.sprites[*at]);
    }
  } else {
    std::vector<PlacedSprite> sprites;
    list(sprites);
    for (const PlacedSprite& placed : sprites) DrawPlaced(placed);
  }
}

namespace {

// Picture pixels beyond this distance from the listing's scroll position are
// filed with the grid's edge cells (the map's whole picture lies well within).
constexpr int64_t kGridReach = int64_t{1} << 17;
constexpr int kGridCells = 256;  // at most this many cells across and down

int64_t GridClamp(int64_t v) { return std::clamp<int64_t>(v, -kGridReach, kGridReach); }

}  // namespace

void CMapRenderer::IndexLayers() {
  KeptLayers& kept = m_kept;
  // Each sprite's drawn box in the picture as listed, as BlitPlaced works it
  // out, as the first and last picture pixel it covers (one at least).
  struct Box {
    int64_t x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  boxes.reserve(kept.sprites.size());
  int64_t minX = kGridReach, minY = kGridReach, maxX = -kGridReach, maxY = -kGridReach;
  for (const PlacedSprite& placed : kept.sprites) {
    const ViewBox box =
        ToViewBox(placed.look.At(kept.scroll.x, kept.scroll.y), kept.zoom, LookZoom(placed.look, kept.zoom));
    const Box b{GridClamp(box.x), GridClamp(box.y), GridClamp(box.x + std::max(box.w, 1) - 1),
                GridClamp(box.y + std::max(box.h, 1) - 1)};
    minX = std::min(minX, b.x0);
    minY = std::min(minY, b.y0);
    maxX = std::max(maxX, b.x1);
    maxY = std::max(maxY, b.y1);
    boxes.push_back(b);
  }
  if (boxes.empty()) {
    minX = minY = maxX = maxY = 0;
  }
  kept.origin = {int(minX), int(minY)};
  kept.cell = 64;
  while ((maxX - minX) / kept.cell >= kGridCells || (maxY - minY) / kept.cell >= kGridCells) kept.cell *= 2;
  kept.columns = int((maxX - minX) / kept.cell) + 1;
  kept.rows = int((maxY - minY) / kept.cell) + 1;
  // Filed cell by cell in drawing order, so that each cell's list ascends.
  kept.cellStart.assign(size_t(kept.columns) * size_t(kept.rows) + 1, 0);
  const auto forCells = [&](const Box& b, const auto& visit) {
    const int64_t c0 = (b.x0 - minX) / kept.cell, c1 = (b.x1 - minX) / kept.cell;
    const int64_t r0 = (b.y0 - minY) / kept.cell, r1 = (b.y1 - minY) / kept.cell;
    for (int64_t r = r0; r <= r1; ++r) {
      for (int64_t c = c0; c <= c1; ++c) visit(size_t(r * kept.columns + c));
    }
  };
  for (const Box& b : boxes) forCells(b, [&](size_t cell) { ++kept.cellStart[cell + 1]; });
  for (size_t i = 1; i < kept.cellStart.size(); ++i) kept.cellStart[i] += kept.cellStart[i - 1];
  kept.cellSprites.assign(kept.cellStart.back(), 0);
  std::vector<uint32_t> next(kept.cellStart.begin(), kept.cellStart.end() - 1);
  for (uint32_t i = 0; i < boxes.size(); ++i)
    forCells(boxes[i], [&](size_t cell) { kept.cellSprites[next[cell]++] = i; });
  kept.valid = true;
}

void CMapRenderer::PickForClip() {
  const KeptLayers& kept = m_kept;
  // How far the picture moved since the layers were listed, in panel pixels:
  // whole, since each move that brought it here was by whole pixels.
  const std::optional<int64_t> kx = WholePixelMove(kept.scroll.x, m_view.scrollX, m_view.zoom);
  const std::optional<int64_t> ky = WholePixelMove(kept.scroll.y, m_view.scrollY, m_view.zoom);
  if (!kx || !ky) return;  // every kept sprite is visited
  const auto cellOf = [&](int64_t v, int64_t origin, int count) {
    return std::clamp<int64_t>(FloorDiv64(GridClamp(v) - origin, kept.cell), 0, count - 1);
  };
  std::vector<uint32_t> picked;
  for (const drawing::Rect& strip : m_surface.ClipRects()) {
    // The strip in the picture as listed.
    const int64_t x0 = strip.x - *kx, y0 = strip.y - *ky;
    const int64_t c0 = cellOf(x0, kept.origin.x, kept.columns),
                  c1 = cellOf(x0 + strip.w - 1, kept.origin.x, kept.columns);
    const int64_t r0 = cellOf(y0, kept.origin.y, kept.rows), r1 = cellOf(y0 + strip.h - 1, kept.origin.y, kept.rows);
    for (int64_t r = r0; r <= r1; ++r) {
      for (int64_t c = c0; c <= c1; ++c) {
        const size_t cell = size_t(r * kept.columns + c);
        picked.insert(picked.end(), kept.cellSprites.begin() + kept.cellStart[cell],
                      kept.cellSprites.begin() + kept.cellStart[cell + 1]);
      }
    }
  }
  std::sort(picked.begin(), picked.end());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  m_picked = std::move(picked);
}

bool CMapRenderer::BlitPlaced(const CFrame& sprite, int d, int f, const SpritePlace& place, bool highlight) {
  return BlitPlaced(sprite, d, f, place, highlight, m_view.zoom);
}

bool CMapRenderer::BlitPlaced(const CFrame& sprite, int d, int f, const SpritePlace& place, bool highlight,
                              drawing::Zoom spriteZoom) {
  return BlitPlacedTinted(sprite, d, f, place, highlight, spriteZoom, std::nullopt);
}

bool CMapRenderer::BlitPlacedWarning(const CFrame& sprite, int d, int f, const SpritePlace& place,
                                     drawing::Zoom spriteZoom) {
  return BlitPlacedTinted(sprite, d, f, place, false, spriteZoom, kWarningTint);
}

bool CMapRenderer::BlitPlacedTinted(const CFrame& sprite, int d, int f, const SpritePlace& place, bool highlight,
                                    drawing::Zoom spriteZoom, std::optional<uint32_t> tint) {
  Touched();
  const ViewBox box = ToViewBox(place, m_view.zoom, spriteZoom);
  if (!InArea(box.x, box.y, box.w, box.h)) return false;
  // Inside the area, so both fit an int: x > -w and x < the area's width.
  BlitBox(sprite, d, f, box, spriteZoom, tint);
  if (highlight) BlitHighlight(sprite, box.w, box.h, int(box.x), int(box.y));
  return true;
}

void CMapRenderer::BlitBox(const CFrame& sprite, int d, int f, const ViewBox& box, drawing::Zoom spriteZoom,
                           std::optional<uint32_t> tint) {
  const drawing::Surface* atlas = sprite.Surface();
  if (atlas == nullptr) return;
  const int x = int(std::clamp<int64_t>(box.x, -kFarAway, kFarAway));
  const int y = int(std::clamp<int64_t>(box.y, -kFarAway, kFarAway));
  const auto keyed = [&](const drawing::Surface& from, const drawing::Rect& rect) {
    if (tint) {
      m_surface.BltKeyedTinted(x, y, from, rect, *tint);
    } else {
      m_surface.BltKeyed(x, y, from, rect);
    }
  };
  const drawing::Rect frame{sprite.AtlasX(d, f), sprite.AtlasY(d, f), sprite.FrameWidth(d, f), sprite.FrameHeight(d, f)};
  if (spriteZoom == drawing::kFullSize) {
    keyed(*atlas, frame);
  } else if (const int factor = ShrinkFactor(spriteZoom)) {
    // Below full size: the sprite shrunk once and kept, never scaled per frame.
    if (const sprites::ShrunkAtlas* shrunk = sprite.Shrunk(factor)) keyed(shrunk->surface, sprite.ShrunkFrame(*shrunk, d, f));
  } else {
    m_surface.BltKeyedScaled({x, y, box.w, box.h}, *atlas, frame, tint);
  }
}

void CMapRenderer::BlitSprite(const CFrame& sprite, int d, int f, int x, int y) {
  Touched();
  const drawing::Surface* atlas = sprite.Surface();
  if (atlas == nullptr) return;
  m_surface.BltKeyed(x, y, *atlas,
                     {sprite.AtlasX(d, f), sprite.AtlasY(d, f), sprite.FrameWidth(d, f), sprite.FrameHeight(d, f)});
}

void CMapRenderer::MarkHex(Point hex) {
  Touched();
  // Two rings around the hex cell, dark inside light, readable over any floor.
  const Point centre = drawing::HexToScreen(hex.x, hex.y);
  const auto place = [](int64_t v) { return int(std::clamp<int64_t>(v, -kFarAway, kFarAway)); };
  const int x = place(ToViewPixels(int64_t{centre.x} - m_view.scrollX, m_view.zoom));
  const int y = place(ToViewPixels(int64_t{centre.y} - m_view.scrollY, m_view.zoom));
  if (!InArea(x - drawing::kHexCellWidth, y - drawing::kHexCellWidth, 2 * drawing::kHexCellWidth,
              2 * drawing::kHexCellWidth)) {
    return;
  }
  for (const auto& [grow, colour] : {std::pair{6, kMarkedHexColour}, std::pair{3, drawing::kBlack}}) {
    const int w = drawing::kHexCellWidth / 2 + grow;
    const int h = drawing::kHexCellHeight / 2 + grow;
    const std::array<Point, 6> ring{Point{x - w, y}, Point{x - w / 2, y - h}, Point{x + w / 2, y - h},
                                    Point{x + w, y}, Point{x + w / 2, y + h}, Point{x - w / 2, y + h}};
    m_surface.Polygon(ring, colour, 2);
  }
}

void CMapRenderer::BlitHighlight(const CFrame& sprite, int w, int h, int x, int y) {
  Touched();
  const drawing::Surface* overlay = sprite.SelectionOverlay(w, h);
  if (overlay == nullptr) return;
  m_surface.BltKeyed(x, y, *overlay, overlay->Bounds());
}

void CMapRenderer::OutlineTileRect(int x1, int y1, int x2, int y2, uint32_t colour, int penWidth) {
  Touched();
  // Rows may be absolute (elevation x 100 + y); a negative number keeps its sign.
  x1 %= drawing::kMapTiles;
  y1 %= drawing::kMapTiles;
  x2 %= drawing::kMapTiles;
  y2 %= drawing::kMapTiles;
  // Far scroll positions are held to a range where the outline's arithmetic cannot overflow.
  const auto corner = [&](int x, int y, Point inTile) {
    const Point at = drawing::TileToScreen(x, y);
    const auto place = [&](int64_t v) {
      return int(std::clamp<int64_t>(ToViewPixels(v, m_view.zoom), -kFarAway, kFarAway));
    };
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
