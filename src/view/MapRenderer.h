#pragma once
// CMapRenderer: draws the shown elevation of the open map onto the map
// surface: floor tiles, the hex grid, objects, the editor's blocker markers,
// roof tiles, the selection outlines and the rubber band, in a fixed order
// under the view's visibility flags. Every redraw repaints the whole surface
// from the map data. It holds the view state that the mouse tools, the keys,
// the tool bars and the mini map change.
//
// Layer order of a redraw: clear; floor (with the red map border and the green
// floor selection); hex grid; objects and blocker markers (markers on top
// while flag 16 is set, else under the objects); roof (96 pixels higher, with
// the yellow roof selection); the rubber band.
//
// The drawing area (MapAreaWidth x MapAreaHeight) is what is cleared and what
// sprites are culled against; the map surface may be smaller (the editor's
// panel is 10 pixels narrower and lower) and clips the rest.

#include <cstdint>
#include <functional>

#include "drawing/Surface.h"
#include "gamedata/MapTypes.h"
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

// Where frame (d, f) of a sprite standing on a hex lands on the map surface:
// its bottom centre at the hex centre plus the direction's shift plus the
// object's pixel offsets, minus the scroll position. Worked in 64 bits so that
// no offset read from a file can overflow.
struct SpritePlace {
  int64_t x = 0;
  int64_t y = 0;
  int w = 0;
  int h = 0;
};
SpritePlace PlaceOnHex(const sprites::CFrame& sprite, int d, int f, int32_t hexNumber, int64_t offsetX, int64_t offsetY,
                       int32_t scrollX, int32_t scrollY);

class CMapRenderer {
 public:
  // The smallest drawing area a map window uses, and what the panel lacks of it.
  static constexpr int kMinMapAreaWidth = 670;
  static constexpr int kMinMapAreaHeight = 610;
  static constexpr int kPanelMargin = 10;

  CMapRenderer(sprites::CFrmSet& frames, const gamedata::CListFiles& lists);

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
  drawing::Surface& MapSurface() { return m_surface; }
  const drawing::Surface& MapSurface() const { return m_surface; }

  ViewState& View() { return m_view; }
  const ViewState& View() const { return m_view; }

  // Called at the end of every redraw that drew: the editor presents the map
  // surface and moves the mini map's locator.
  void SetRedrawnCallback(std::function<void()> callback) { m_redrawn = std::move(callback); }

  // Redraws the whole map surface. Not forced (a scroll-only redraw), it does
  // nothing when the scroll position is the one last drawn. True when it drew.
  bool Redraw(bool forced);
  bool FullRedraw() { return Redraw(true); }
  bool ScrollRedraw() { return Redraw(false); }

  // ---- Drawing primitives, also used by the placement previews.

  // Frame (d, f) of the sprite at surface position (x, y), black left out.
  // A sprite without a surface draws nothing; numbers beyond the sprite's own
  // directions and frames draw direction 0, frame 0.
  void BlitSprite(const sprites::CFrame& sprite, int d, int f, int x, int y);
  // The sprite's w x h selection overlay at (x, y).
  void BlitHighlight(const sprites::CFrame& sprite, int w, int h, int x, int y);
  // The diamond outline of the tile rectangle (x1, y1)-(x2, y2). Rows may be
  // absolute rows (elevation x 100 + y): each number is taken modulo 100, so the
  // outline lands at the same place on whichever elevation is shown.
  void OutlineTileRect(int x1, int y1, int x2, int y2, uint32_t colour, int penWidth);
  // The marker of a blocker kind (CFrmSet::MarkerSprite) on a record's hex;
  // kind 18 is the object-hex mark.
  void DrawMarker(int kind, const mapdoc::RecordView& record);

 private:
  void FloorPass();
  void RoofPass();
  // Every tile of one half of the shown elevation's tile words, drawn `raise`
  // pixels above its floor position; numbers from `limit` on are left out.
  void TilePass(gamedata::TileLayer layer, int raise, size_t limit);
  void HexGridPass();
  void ObjectPass();
  void BlockerPass();
  // Draws the sprite at the place if any of it falls inside the drawing area; true when drawn.
  bool BlitPlaced(const sprites::CFrame& sprite, int d, int f, const SpritePlace& place, bool highlight);
  bool InArea(int64_t x, int64_t y, int w, int h) const;

  sprites::CFrmSet& m_frames;
  const gamedata::CListFiles& m_lists;
  const mapdoc::CTileSet* m_tiles = nullptr;
  const mapdoc::CObjSet* m_objects = nullptr;
  drawing::Surface m_surface;
  int m_areaWidth = kMinMapAreaWidth;
  int m_areaHeight = kMinMapAreaHeight;
  ViewState m_view;
  std::function<void()> m_redrawn;
};

}  // namespace zorvil::view
