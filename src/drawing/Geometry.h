#pragma once
// Screen geometry of the isometric map: the one world pixel space in which
// floor tiles, roofs, hexes and objects are drawn, and the conversions between
// tiles, hexes, map-panel points and mini-map pixels. The constants are fixed:
// the game's sprites only line up with these exact offsets.
//
// World pixels: x grows to the right, y downwards. The 100 x 100 tiles of an
// elevation cover roughly x 0..8000, y 0..3600; all elevations share the space.
// A view point is a pixel of the map panel; the scroll position is the world
// position of the panel's top-left pixel, so world = view point + scroll.
//
// Results are not clamped: points beyond the map give tile or hex numbers
// outside 0..99 / 0..199 (negative ones left of or above it). Callers that need
// a position on the map check the range themselves.

#include "drawing/Surface.h"

namespace zorvil::drawing {

inline constexpr int kTileImageWidth = 80;  // a floor or roof tile's image
inline constexpr int kTileImageHeight = 36;
inline constexpr int kRoofRaise = 96;     // the roof layer is drawn this much higher than the floor
inline constexpr int kMapTiles = 100;     // tiles per side of an elevation
inline constexpr int kMapHexes = 200;     // hexes per side of an elevation (the screen grid)
inline constexpr int kHexCellWidth = 32;  // the hex grid sprite, drawn at centre - (16, 8)
inline constexpr int kHexCellHeight = 16;

// Corners of a tile's diamond inside its 80 x 36 image.
inline constexpr Point kTileTopCorner{47, 0};
inline constexpr Point kTileRightCorner{79, 23};
inline constexpr Point kTileBottomCorner{35, 35};
inline constexpr Point kTileLeftCorner{0, 11};

// World position of the top-left corner of tile (x, y)'s image.
Point TileToScreen(int x, int y);
// The tile (x, y) under view point (px, py) with the given scroll position.
Point ScreenToTile(int px, int py, int scrollX, int scrollY);
// World position of the centre of hex (x, y).
Point HexToScreen(int x, int y);
// The hex (x, y) under view point (px, py): the hex whose 32 x 12 pick
// rectangle (centre x - 16 .. x + 15, centre y - 5 .. y + 6) holds the point.
Point ScreenToHex(int px, int py, int scrollX, int scrollY);
// Where hex `hex` goes when the whole picture moves so that hex `from` lands
// on hex `to`: every hex moves by the same screen distance, so a group of
// objects keeps its shape. The grid's columns alternate in height, so with an
// odd column shift a hex in an odd column changes its row by one less than a
// hex in an even column does. Numbers far off the grid are held where they
// cannot overflow (they stay off the grid).
Point ShiftHex(Point hex, Point from, Point to);

struct MiniMapTarget {
  int scrollX = 0;
  int scrollY = 0;
  int elevation = 0;
  friend bool operator==(const MiniMapTarget&, const MiniMapTarget&) = default;
};
// The scroll position and elevation that put the tile of mini-map pixel
// (px, py) (tile (99 - px, py mod 100) of elevation py div 100) at view
// point (320, 240), the middle of a 640 x 480 view.
MiniMapTarget MiniMapToView(int px, int py);

// Floor division (toward minus infinity) for a positive divisor.
inline constexpr int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && (a < 0)); }

// ---- Zoom. At a zoom of numerator / denominator one world pixel is drawn as
// that many view pixels (1/8: a block of 8 x 8 world pixels per view pixel; 2:
// 2 x 2 view pixels per world pixel). The scroll position stays in world
// pixels: it is the world position at the panel's top-left corner. Both
// parts of a zoom are positive.

struct Zoom {
  int numerator = 1;
  int denominator = 1;
  friend bool operator==(const Zoom&, const Zoom&) = default;
};

// The map view's zoom levels, smallest first.
inline constexpr Zoom kZoomLevels[] = {{1, 8}, {1, 4}, {1, 2}, {1, 1}, {2, 1}};
inline constexpr Zoom kFullSize{1, 1};

// The zoom level `steps` levels above (positive) or below (negative) `zoom`,
// held at the smallest and the largest level. A zoom between two levels steps
// to the next level in that direction first.
Zoom StepZoom(Zoom zoom, int steps);

// The world pixel under the centre of view pixel (px, py): at zooms below 1,
// the middle of the block of world pixels the view pixel shows, so that a
// point picked on a small picture is the point a user sees there.
Point ViewToWorld(int px, int py, int scrollX, int scrollY, Zoom zoom);
// The view pixel on which world pixel (x, y) is drawn (the top-left one of
// its block at zooms above 1).
Point WorldToView(int x, int y, int scrollX, int scrollY, Zoom zoom);
// How many world pixels `viewPixels` view pixels show (rounded up).
int ViewSpan(int viewPixels, Zoom zoom);

// The tile and the hex under view point (px, py) at a zoom: ScreenToTile and
// ScreenToHex of the world pixel ViewToWorld gives.
Point ScreenToTile(int px, int py, int scrollX, int scrollY, Zoom zoom);
Point ScreenToHex(int px, int py, int scrollX, int scrollY, Zoom zoom);
// The view pixels of tile (x, y)'s image corner and of hex (x, y)'s centre.
Point TileToView(int x, int y, int scrollX, int scrollY, Zoom zoom);
Point HexToView(int x, int y, int scrollX, int scrollY, Zoom zoom);

// The scroll position that keeps the world pixel under view point (px, py)
// there when the zoom changes from `from` to `to`: Ctrl+wheel zooms around
// the pointer, the zoom keys around the view's centre.
Point ScrollForZoom(int px, int py, int scrollX, int scrollY, Zoom from, Zoom to);

}  // namespace zorvil::drawing
