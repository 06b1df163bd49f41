#pragma once
// CMapRenderer: draws the shown elevation of the open map onto the map
// surface: floor tiles, the hex grid, objects, the editor's blocker markers,
// roof tiles, the selection outlines and the rubber band, in a fixed order
// under the view's visibility flags. A redraw repaints the whole surface from
// the map data, except a scroll-only one that finds the picture on the
// surface still true to the map and the view: it moves that picture by the
// scroll and draws only the strips the move uncovered. It holds the view
// state that the mouse tools, the keys, the tool bars and the mini map change.
//
// Layer order of a redraw: clear; floor (with the red map border and the green
// floor selection); hex grid; objects and blocker markers (markers on top
// while flag 16 is set, else under the objects); roof (96 pixels higher, with
// the yellow roof selection); the rubber band.
//
// The drawing area (MapAreaWidth x MapAreaHeight) is what is cleared and what
// sprites are culled against; the map surface may be smaller (the editor's
// panel is 10 pixels narrower and lower) and clips the rest.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "drawing/Surface.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/TileSet.h"
#include "view/ObjectLook.h"
#include "view/ViewState.h"

namespace zorvil::gamedata {
class CListFiles;
}
namespace zorvil::mapdoc {
class CTileSet;
class CObjSet;
class RecordView;
}  // namespace zorvil::mapdoc
namespace zorvil::sprites {
class CFrame;
class CFrmSet;
}  // namespace zorvil::sprites

namespace zorvil::view {

// Colours of the outlines and the rubber band (0x00RRGGBB).
inline constexpr uint32_t kFloorSelectionColour = drawing::kGreen;
inline constexpr uint32_t kMapBorderColour = drawing::kRed;
inline constexpr uint32_t kRoofSelectionColour = drawing::kYellow;
inline constexpr uint32_t kBandColour = drawing::kAqua;
// The outline drawn in the shape of a tile whose art is missing.
inline constexpr uint32_t kTilePlaceholderColour = 0xFF80FF;  // light magenta
// The ring around a hex marked for a moment (ViewState::markedHex).
inline constexpr uint32_t kMarkedHexColour = drawing::kYellow;
// What a preview is mixed with where a click would be refused (a place taken, off the map).
inline constexpr uint32_t kWarningTint = 0xFF2020;


// ---- Zoom. Positions are worked out in world pixels from the scroll
// position (SpritePlace) and turned into map-surface pixels here, for the
// renderer, the previews and picking alike.

// The shrunk atlas factor a zoom is drawn from (2, 4 or 8 for 1/2, 1/4 and
// 1/8), or 0 for a zoom drawn from the atlas itself (scaled while drawing).
int ShrinkFactor(drawing::Zoom zoom);
// The zoom the editor's markers are drawn at: the map's, but never below 1/4,
// so that a marker stays a few pixels large on a small picture.
drawing::Zoom MarkerZoom(drawing::Zoom zoom);
// The zoom an object's look is drawn at: a marker's or a placeholder's
// readable size, any other sprite the map's.
drawing::Zoom LookZoom(const ObjectLook& look, drawing::Zoom zoom);
// The map-surface pixel of a world distance from the scroll position.
int64_t ToViewPixels(int64_t worldFromScroll, drawing::Zoom zoom);

// Where a sprite is drawn on the map surface: its top-left pixel and drawn size.
struct ViewBox {
  int64_t x = 0;
  int64_t y = 0;
  int w = 0;
  int h = 0;
};
// The box of a placed sprite on a map drawn at `zoom`, the sprite drawn at
// `spriteZoom` (the map's, or MarkerZoom for markers: then the sprite keeps
// its bottom centre on the point it stands on). Below full size the size is
// the shrunk frame's.
ViewBox ToViewBox(const SpritePlace& place, drawing::Zoom zoom, drawing::Zoom spriteZoom);
inline ViewBox ToViewBox(const SpritePlace& place, drawing::Zoom zoom) { return ToViewBox(place, zoom, zoom); }
// Whether map-surface point `at` falls on a drawn pixel of frame (d, f) drawn
// in `box` at `spriteZoom`: picking tests the picture as drawn, so below full
// size it tests the shrunk frame.
bool OpaqueAt(const sprites::CFrame& sprite, int d, int f, const ViewBox& box, drawing::Point at,
              drawing::Zoom spriteZoom);

// What a tool shows over the map with one redraw: sprites placed in world
// pixels (an object's ghost, the hex cursor, the picked tile, a paste
// preview, a held move's ghosts), in the warning tint where a click would be
// refused, and tile outlines.
struct Overlay {
  struct Sprite {
    const sprites::CFrame* sprite = nullptr;
    int d = 0;
    int f = 0;
    SpritePlace place;
    drawing::Zoom zoom;  // the size the sprite is drawn at (a marker's readable size for the hex cursor)
    bool warning = false;
  };
  struct Outline {
    int x1, y1, x2, y2;
    uint32_t colour;
  };
  std::vector<Sprite> sprites;
  std::vector<Outline> outlines;
};

class CMapRenderer {
 public:
  // The smallest drawing area a map window uses, and what the panel lacks of it.
  static constexpr int kMinMapAreaWidth = 670;
  static constexpr int kMinMapAreaHeight = 610;
  static constexpr int kPanelMargin = 10;

  // `view`: what to draw (the position, elevation, zoom, layers and band),
  // owned by the map window; the renderer only reads it.
  CMapRenderer(sprites::CFrmSet& frames, const gamedata::CListFiles& lists, const ViewState& view);

  // The map drawn; without one (either part null) a redraw clears to black.
  // The renderer reads the objects through record views: it never moves the
  // object set's cursor.
  void SetDocument(const mapdoc::CTileSet* tiles, const mapdoc::CObjSet* objects);

  // The drawing area: cleared and culled against.
  void SetMapArea(int width, int height);
  int MapAreaWidth() const { return m_areaWidth; }
  int MapAreaHeight() const { return m_areaHeight; }
  // Makes a new black map surface of the given size (the panel's size in the editor).
  void CreateSurface(int width, int height);
  // The map surface. Whatever may draw on it outside a redraw (a preview)
  // makes the next redraw a whole one.
  drawing::Surface& MapSurface() {
    Touched();
    return m_surface;
  }
  const drawing::Surface& MapSurface() const { return m_surface; }

  const ViewState& View() const { return m_view; }
  // The scroll position of the last completed redraw; none before the first.
  std::optional<drawing::Point> DrawnScroll() const { return m_drawnScroll; }

  // Called at the end of every redraw that drew: the editor draws over the
  // map what moves with it (the entrance marker), presents the map surface
  // and moves the mini map's locator.
  void SetRedrawnCallback(std::function<void()> callback) { m_redrawn = std::move(callback); }

  // Redraws the map surface; true when it drew. Forced, it draws the whole
  // surface. Not forced (a scroll-only redraw), it does nothing when the
  // scroll position is the one last drawn; otherwise, when nothing but the
  // scroll changed since the last redraw (the map's tiles, objects and
  // selections, the view's elevation, layers, zoom, band and marks, the sizes)
  // and nothing else drew on the surface since, and the picture moves by whole
  // pixels less than the surface's size, it moves the picture and draws the
  // strips it uncovered, the same pixels a whole redraw gives; else it draws
  // the whole surface.
  bool Redraw(bool forced);
  bool FullRedraw() { return Redraw(true); }
  bool ScrollRedraw() { return Redraw(false); }
  // Whether the last redraw that drew moved the picture and drew only the uncovered strips.
  bool LastRedrawMoved() const { return m_lastMoved; }
  // The next redraw draws `overlay` over the map in the same pass, and is a
  // whole one; the redraw after it shows the map alone again.
  void SetOverlay(Overlay overlay) { m_overlay = std::move(overlay); }

  // ---- Drawing primitives, also used by the placement previews.

  // Frame (d, f) of the sprite at surface position (x, y) at full size, black
  // left out. A sprite without a surface draws nothing; numbers beyond the
  // sprite's own directions and frames draw direction 0, frame 0.
  void BlitSprite(const sprites::CFrame& sprite, int d, int f, int x, int y);
  // Frame (d, f) placed in world pixels from the scroll position, drawn at
  // the view's zoom (at `spriteZoom` for markers) when any of it falls inside
  // the drawing area, with the selection overlay when `highlight`; true when drawn.
  bool BlitPlaced(const sprites::CFrame& sprite, int d, int f, const SpritePlace& place, bool highlight = false);
  bool BlitPlaced(const sprites::CFrame& sprite, int d, int f, const SpritePlace& place, bool highlight,
                  drawing::Zoom spriteZoom);
  // The same in the warning tint: a preview standing where a click would be refused.
  bool BlitPlacedWarning(const sprites::CFrame& sprite, int d, int f, const SpritePlace& place,
                         drawing::Zoom spriteZoom);
  // The sprite's w x h selection overlay at (x, y).
  void BlitHighlight(const sprites::CFrame& sprite, int w, int h, int x, int y);
  // The diamond outline of the tile rectangle (x1, y1)-(x2, y2). Rows may be
  // absolute rows (elevation x 100 + y): each number is taken modulo 100, so the
  // outline lands at the same place on whichever elevation is shown.
  void OutlineTileRect(int x1, int y1, int x2, int y2, uint32_t colour, int penWidth);
  // The marker of a blocker kind (CFrmSet::MarkerSprite) on a record's hex;
  // kind 18 is the object-hex mark.
  void DrawMarker(int kind, const mapdoc::RecordView& record);
  // Rings around hex (column, row) of the shown elevation.
  void MarkHex(drawing::Point hex);

 private:
  // Everything a redraw draws, within the surface's clip.
  void DrawScene();
  // A tool's overlay, over the map drawn.
  void DrawOverlay(const Overlay& overlay);
  // How far the picture drawn last moves (panel pixels) for a scroll-only
  // redraw at the view as it is, when moving it gives the picture a whole
  // redraw would; none when the surface must be drawn whole.
  std::optional<drawing::Point> PictureShift(uint64_t content) const;
  // The hex grid's cell sprite while the grid is drawn in cells; null otherwise.
  const sprites::CFrame* GridCells() const;
  // A number for the map's drawn content (tile words, object records with
  // their selection marks, the tile selections): compared byte for byte with
  // a copy kept from the last look, it changes whenever any of it differs,
  // and with every SetDocument.
  uint64_t ContentGeneration();
  // Something drew on the surface outside a redraw: the next one draws it whole.
  void Touched() {
    if (!m_drawing) m_drawn.reset();
  }
  void FloorPass();
  void RoofPass();
  // Every tile of one half of the shown elevation's tile words, drawn `raise`
  // pixels above its floor position. A tile whose sprite is missing (not
  // loaded, or a number from `limit` on) is outlined in its diamond's shape
  // while placeholders are shown.
  void TilePass(gamedata::TileLayer layer, int raise, size_t limit);
  // TilePass over the tiles that may reach `strip` (all of them without one);
  // `extent` is the largest tile picture.
  void TilesIn(gamedata::TileLayer layer, int raise, size_t limit, const drawing::Rect* strip, drawing::Point extent);
  // The largest tile picture loaded, at least the standard tile image.
  drawing::Point TileExtent() const;
  void HexGridPass();
  // The object layers drawn from sprites placed on the map: the object-hex
  // marks on the hex grid, the blocker pass's markers and the objects.
  enum class ObjectLayer { HexMarks, Blockers, Objects };
  // One sprite of an object layer: how it looks, in world pixels, and whether with the selection overlay.
  struct PlacedSprite {
    ObjectLook look;
    bool highlight = false;
  };
  // The marker of a blocker kind on a record's hex, as DrawMarker draws it; none without its sprite.
  std::optional<PlacedSprite> MarkerOn(int kind, const mapdoc::RecordView& record) const;
  // A whole redraw lists the layer's sprites from the objects (in drawing
  // order, kept for the strip redraws that follow); a strip redraw takes the
  // list kept. Then draws those that meet the surface's clip.
  void DrawLayer(ObjectLayer layer, const std::function<void(std::vector<PlacedSprite>&)>& list);
  void DrawPlaced(const PlacedSprite& placed);
  // Files every kept sprite under the cells of the picture its box meets.
  void IndexLayers();
  // The kept sprites whose boxes may meet the surface's clip, in drawing order.
  void PickForClip();
  // The hex grid below 1/2: a dot at every `stride`-th hex centre of every `stride`-th row.
  void HexDots(const sprites::CFrame& cell, int stride);
  void ObjectPass();
  void BlockerPass();
  bool InArea(int64_t x, int64_t y, int w, int h) const;
  // BlitPlaced and BlitPlacedWarning: the box at the view's zoom, culled, drawn
  // (mixed with `tint` when given) and highlighted when asked.
  bool BlitPlacedTinted(const sprites::CFrame& sprite, int d, int f, const SpritePlace& place, bool highlight,
                        drawing::Zoom spriteZoom, std::optional<uint32_t> tint);
  // Draws frame (d, f) into the box at the sprite zoom, mixed with `tint` when given.
  void BlitBox(const sprites::CFrame& sprite, int d, int f, const ViewBox& box, drawing::Zoom spriteZoom,
               std::optional<uint32_t> tint = std::nullopt);

  sprites::CFrmSet& m_frames;
  const gamedata::CListFiles& m_lists;
  const mapdoc::CTileSet* m_tiles = nullptr;
  const mapdoc::CObjSet* m_objects = nullptr;
  drawing::Surface m_surface;
  int m_areaWidth = kMinMapAreaWidth;
  int m_areaHeight = kMinMapAreaHeight;
  const ViewState& m_view;
  std::optional<drawing::Point> m_drawnScroll;
  std::optional<Overlay> m_overlay;
  std::function<void()> m_redrawn;
  // What the picture on the surface shows: the view and the content it was
  // drawn from, while nothing else has drawn on it since.
  struct Drawn {
    ViewState view;
    uint64_t content = 0;
    uint64_t art = 0;  // the sprite cache's ArtGeneration
  };
  std::optional<Drawn> m_drawn;
  // The content ContentGeneration last saw, and its number.
  struct KeptContent {
    std::vector<uint8_t> words;
    std::vector<uint8_t> image;
    int selectionKind = 0;
    mapdoc::TileRect floorSelection;
    mapdoc::TileRect roofSelection;
    uint64_t generation = 0;
  };
  KeptContent m_content;
  // The object layers' sprites as the last whole redraw listed them: the
  // content and art they were listed from, the scroll position and zoom of
  // that redraw, and a grid of picture cells (`cell` pixels square, from
  // `origin`) naming the sprites whose drawn box meets each cell, so that a
  // strip redraw visits only those. Listed afresh by every whole redraw.
  struct KeptLayers {
    bool valid = false;
    uint64_t content = 0;
    uint64_t art = 0;
    drawing::Point scroll;
    drawing::Zoom zoom;
    std::vector<PlacedSprite> sprites;                     // the layers one after the other
    std::array<std::pair<uint32_t, uint32_t>, 3> range{};  // each layer's part of `sprites`
    drawing::Point origin;
    int cell = 64;
    int columns = 0;
    int rows = 0;
    std::vector<uint32_t> cellStart;  // columns x rows + 1 offsets into cellSprites
    std::vector<uint32_t> cellSprites;
  };
  KeptLayers m_kept;
  // TileExtent and the art generation it was worked out at.
  mutable std::optional<std::pair<uint64_t, drawing::Point>> m_tileExtent;
  bool m_listing = false;  // this redraw lists the object layers
  // In a strip redraw, the kept sprites to visit (ascending); none: all.
  std::optional<std::vector<uint32_t>> m_picked;
  bool m_drawing = false;  // inside a redraw (its passes and the redrawn callback)
  bool m_lastMoved = false;
};

}  // namespace zorvil::view
