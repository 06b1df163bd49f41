#include "view/EntranceMarker.h"

#include <array>

#include "drawing/Geometry.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/Map.h"
#include "view/MapRenderer.h"

namespace zorvil::view {

namespace {

using drawing::Point;

// Screen steps toward the neighbour hex in each direction (0 north-east, then clockwise).
constexpr std::array<Point, 6> kDirectionSteps{{{16, -12}, {32, 0}, {16, 12}, {-16, 12}, {-32, 0}, {-16, -12}}};

}  // namespace

std::optional<Entrance> EntranceOf(const mapdoc::CMap& map) {
  const uint8_t* header = map.Header().data();
  using mapdoc::CMap;
  const int32_t hex = int32_t(gamedata::ReadBE32(header + CMap::kEntranceWord));
  if (!gamedata::HexNumberOnGrid(hex)) return std::nullopt;
  return Entrance{hex, int(int32_t(gamedata::ReadBE32(header + CMap::kEntranceElevationWord))),
                  int(int32_t(gamedata::ReadBE32(header + CMap::kEntranceDirectionWord)))};
}

void DrawEntranceMarker(drawing::Surface& surface, const ViewState& view, const Entrance& entrance) {
  if (!view.Visible(kShowEntrance) || entrance.elevation != view.elevation) return;
  if (!gamedata::HexNumberOnGrid(entrance.hex)) return;
  const Point centre = drawing::HexToScreen(gamedata::HexColumn(entrance.hex), gamedata::HexRow(entrance.hex));
  // The marker keeps its size at every zoom; its centre follows the hex.
  const int64_t cx = ToViewPixels(int64_t{centre.x} - view.scrollX, view.zoom);
  const int64_t cy = ToViewPixels(int64_t{centre.y} - view.scrollY, view.zoom);
  // Far off the surface: nothing to draw (and no coordinates to overflow).
  if (cx < -64 || cy < -64 || cx > int64_t{surface.Width()} + 64 || cy > int64_t{surface.Height()} + 64) return;
  const int x = int(cx);
  const int y = int(cy);
  const std::array<Point, 6> hexagon{
      {{x - 16, y}, {x - 8, y - 8}, {x + 8, y - 8}, {x + 16, y}, {x + 8, y + 8}, {x - 8, y + 8}}};
  surface.Polygon(hexagon, kEntranceColour, 2);
  if (entrance.direction < 0 || entrance.direction > 5) return;
  const Point step = kDirectionSteps[size_t(entrance.direction)];
  const Point tip{x + step.x, y + step.y};
  const std::array<Point, 2> shaft{{{x, y}, tip}};
  surface.Polygon(shaft, kEntranceColour, 2);
  // The head: the tip and two points back along the shaft, off to each side.
  const Point back{tip.x - step.x / 3, tip.y - step.y / 3};
  const Point side{-step.y / 3, step.x / 4};
  const std::array<Point, 3> head{{tip, {back.x + side.x, back.y + side.y}, {back.x - side.x, back.y - side.y}}};
  surface.Polygon(head, kEntranceColour, 2);
}

}  // namespace zorvil::view
