#pragma once
// The view state of a map window: where the map panel looks, which elevation
// it shows, which layers are visible and the select-objects tool's rubber band.

#include <array>
#include <cstdint>
#include <optional>

#include "drawing/Geometry.h"
#include "drawing/Surface.h"

namespace zorvil::view {

// The seventeen visibility flags. 0 to 5 are the sprite types of objects and
// 7 to 12 the blocker kinds of their markers, so a type or kind indexes them directly.
enum Visibility : int {
  kShowItems = 0,
  kShowCritters = 1,
  kShowScenery = 2,
  kShowWalls = 3,
  kShowFloor = 4,  // with the map border and the floor selection outline
  kShowMisc = 5,
  kShowRoof = 6,  // with the roof selection outline
  kShowExitGrids = 7,
  kShowSaiBlockers = 8,
  kShowWallBlockers = 9,
  kShowSceneryBlockers = 10,
  kShowLights = 11,
  kShowScrollBlockers = 12,
  kShowSelfBlockZones = 13,  // a marker on every object that blocks its hex
  kUnusedFlag = 14,
  kShowHexGrid = 15,
  kBlockersOnTop = 16,  // markers drawn over the objects rather than under them
  // Placeholders for objects and tiles whose art is missing (the editor's own
  // flag, with a button of its own beside the layer buttons).
  kShowPlaceholders = 17,
};
inline constexpr int kVisibilityFlagCount = 18;
using VisibilityFlags = std::array<bool, kVisibilityFlagCount>;

// The flags a new map window starts with: the tool bar's initial buttons
// (floor, roof and the six object layers shown; markers and hex grid hidden),
// blockers on top and the placeholders for missing art shown.
inline constexpr VisibilityFlags InitialVisibility() {
  VisibilityFlags flags{};
  for (const int on :
       {kShowItems, kShowCritters, kShowScenery, kShowWalls, kShowFloor, kShowMisc, kShowRoof, kBlockersOnTop,
        kShowPlaceholders}) {
    flags[static_cast<size_t>(on)] = true;
  }
  return flags;
}

// Where a new map window looks: the world position of the panel's top-left pixel.
inline constexpr int32_t kInitialScrollX = 3640;
inline constexpr int32_t kInitialScrollY = 1560;

struct ViewState {
  // World position of the map panel's top-left pixel; never clamped.
  int32_t scrollX = kInitialScrollX;
  int32_t scrollY = kInitialScrollY;
  int elevation = 0;
  VisibilityFlags visible = InitialVisibility();
  // The select-objects tool's rubber band, in panel pixels.
  bool bandShown = false;
  drawing::Point bandDown;
  drawing::Point bandPointer;
  // A hex (column, row) marked for a moment on the shown elevation ("go to hex", a found object).
  std::optional<drawing::Point> markedHex;
  // How large the map is drawn: one of drawing::kZoomLevels. The scroll
  // position stays in world pixels whatever the zoom.
  drawing::Zoom zoom = drawing::kFullSize;

  bool Visible(int flag) const { return flag >= 0 && flag < kVisibilityFlagCount && visible[size_t(flag)]; }
  friend bool operator==(const ViewState&, const ViewState&) = default;

  // The one place where panel points and map (world) points meet: every tool,
  // preview and status text converts through these, so all of them follow the zoom.
  // The world pixel under panel point `at`.
  drawing::Point ToWorld(drawing::Point at) const { return drawing::ViewToWorld(at.x, at.y, scrollX, scrollY, zoom); }
  // The panel point on which world pixel `world` is drawn.
  drawing::Point ToView(drawing::Point world) const {
    return drawing::WorldToView(world.x, world.y, scrollX, scrollY, zoom);
  }
  // The hex and the tile under panel point `at` (possibly off the grid).
  drawing::Point HexAt(drawing::Point at) const { return drawing::ScreenToHex(at.x, at.y, scrollX, scrollY, zoom); }
  drawing::Point TileAt(drawing::Point at) const { return drawing::ScreenToTile(at.x, at.y, scrollX, scrollY, zoom); }
  // How many world pixels a length of panel pixels shows.
  int WorldSpan(int viewPixels) const { return drawing::ViewSpan(viewPixels, zoom); }
  // Scrolls so that world pixel `world` lies in the middle of a view of the given size.
  void CentreOn(drawing::Point world, int viewWidth, int viewHeight) {
    const drawing::Point offset = drawing::ViewToWorld(viewWidth / 2, viewHeight / 2, 0, 0, zoom);
    scrollX = world.x - offset.x;
    scrollY = world.y - offset.y;
  }
  // Changes the zoom keeping the world pixel under panel point `at` where it is.
  void ZoomAround(drawing::Point at, drawing::Zoom to) {
    const drawing::Point scroll = drawing::ScrollForZoom(at.x, at.y, scrollX, scrollY, zoom, to);
    scrollX = scroll.x;
    scrollY = scroll.y;
    zoom = to;
  }
};

}  // namespace zorvil::view
