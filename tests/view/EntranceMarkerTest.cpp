/*
 * Checks how a map's entrance is read from its header and painted as a marker. Header words become
 * file bytes, then a map, then an optional Entrance, which is drawn on a small surface and judged
 * mainly by counting pixels of the marker colour. The first drawing, with an arrow, sets the count
 * that the later cases are measured against, so it has to come first.
 */
#include "view/EntranceMarker.h"

#include <gtest/gtest.h>

#include "GuiApp.h"
#include "drawing/Geometry.h"
#include "gamekit/MapBuilder.h"
#include "mapdoc/Map.h"

namespace zorvil::view {
namespace {

int MarkerPixels(const drawing::Surface& surface) {
  int count = 0;
  for (uint32_t pixel : surface.Pixels()) count += (pixel & drawing::kRgbMask) == kEntranceColour;
  return count;
}

// Goes through the built bytes and the reader instead of setting fields, so the entrance comes
// from the header words at 0x14, 0x18 and 0x1C as it would for a stored map.
mapdoc::CMap MapWithEntrance(uint32_t hex, uint32_t elevation, uint32_t direction) {
  gamekit::MapBuilder built(20);
  built.Elevations(2).HeaderWord(0x14, hex).HeaderWord(0x18, elevation).HeaderWord(0x1C, direction);
  const std::vector<uint8_t> bytes = built.Bytes();
  gamedata::BeReader reader(bytes);
  mapdoc::CMap map;
  map.Read(reader);
  return map;
}

TEST(EntranceMarkerTest, DrawnOnItsElevationWhileShownWithAnArrowForADirection) {
  testing::EnsureGuiApplication("view_tests");
  // Hex 20100 is 100 * 200 + 100 on a grid 200 wide, the same hex as (100, 100) below.
  const std::optional<Entrance> entrance = EntranceOf(MapWithEntrance(20100, 1, 2));
  ASSERT_TRUE(entrance.has_value());
  EXPECT_EQ(*entrance, (Entrance{20100, 1, 2}));
  // The view put so that the hex's centre is at (200, 150).
  const drawing::Point centre = drawing::HexToScreen(100, 100);
  ViewState view;
  view.scrollX = centre.x - 200;
  view.scrollY = centre.y - 150;
  view.elevation = 1;
  view.visible[kShowEntrance] = true;
  drawing::Surface surface(400, 300);
  DrawEntranceMarker(surface, view, *entrance);
  const int withArrow = MarkerPixels(surface);
  EXPECT_GT(withArrow, 40);
  EXPECT_EQ(surface.Pixel(200 + 16, 150) & drawing::kRgbMask, kEntranceColour);  // the hexagon's right corner

  struct Case {
    const char* name;
    int elevation;
    bool shown;
    int direction;
    bool drawn;
  };
  // Each case differs from the first drawing in one thing. Direction 9 still draws the hexagon but
  // no arrow, so its count lies between 0 and `withArrow`.
  const Case cases[] = {{"hidden", 1, false, 2, false},
                        {"another elevation", 0, true, 2, false},
                        {"no direction", 1, true, 9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drawing::Surface s(400, 300);
    // Changes a copy, because the last check needs `view` still shown on elevation 1.
    ViewState v = view;
    v.elevation = c.elevation;
    v.visible[kShowEntrance] = c.shown;
    DrawEntranceMarker(s, v, Entrance{20100, 1, c.direction});
    if (!c.drawn) {
      EXPECT_EQ(MarkerPixels(s), 0);
    } else {
      EXPECT_GT(MarkerPixels(s), 0);
      EXPECT_LT(MarkerPixels(s), withArrow);
    }
  }
  // A hex off the map is no entrance; one far off the surface draws nothing.
  EXPECT_FALSE(EntranceOf(MapWithEntrance(40000, 0, 0)).has_value());
  // Hex numbers run from 0 to 39999 (200 * 200 - 1), so 40000 is the first one refused; 0xFFFFFFFF
  // would be -1 if taken as signed.
  EXPECT_FALSE(EntranceOf(MapWithEntrance(0xFFFFFFFF, 0, 0)).has_value());
  drawing::Surface far(400, 300);
  // Elevation and visibility both match here, so only the position of hex 0 keeps the surface
  // empty.
  DrawEntranceMarker(far, view, Entrance{0, 1, 0});
  EXPECT_EQ(MarkerPixels(far), 0);
}

}  // namespace
}  // namespace zorvil::view
