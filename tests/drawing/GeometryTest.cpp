#include "drawing/Geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zorvil::drawing {
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
void PrintTo(const MiniMapTarget& t, std::ostream* os) {
  *os << "scroll (" << t.scrollX << ", " << t.scrollY << ") elevation " << t.elevation;
}
}  // namespace zorvil::drawing

namespace zorvil::drawing {
namespace {

struct Case {
  int x, y;
  Point expected;
};

TEST(GeometryTest, TileToScreenCorners) {
  const Case cases[] = {
      {0, 0, {4752, 0}},      {99, 0, {0, 1188}}, {0, 99, {7920, 2376}},
      {99, 99, {3168, 3564}}, {1, 0, {4704, 12}}, {0, 1, {4784, 24}},
  };
  for (const Case& c : cases) EXPECT_EQ(TileToScreen(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(GeometryTest, RoofStoredTwoColumnsThreeRowsOnCoversTheFloorTile) {
  for (const Point t : {Point{0, 0}, Point{40, 17}, Point{97, 96}}) {
    const Point floor = TileToScreen(t.x, t.y);
    EXPECT_EQ(TileToScreen(t.x + 2, t.y + 3), (Point{floor.x, floor.y + kRoofRaise}));
  }
}

TEST(GeometryTest, HexToScreenTable) {
  const Case cases[] = {
      {0, 0, {4816, 11}},   {1, 0, {4784, 11}},     {2, 0, {4768, 23}},       {0, 1, {4832, 23}},
      {199, 0, {32, 1199}}, {0, 199, {8000, 2399}}, {199, 199, {3216, 3587}}, {3, 0, {4736, 23}},
  };
  for (const Case& c : cases) EXPECT_EQ(HexToScreen(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(GeometryTest, ScreenToTileFindsEveryTileFromInsideItsDiamond) {
  // The point 40 right and 18 below the image corner lies inside the diamond;
  // the same point seen through different scroll positions gives the same tile.
  for (int y = 0; y < kMapTiles; ++y) {
    for (int x = 0; x < kMapTiles; ++x) {
      const Point corner = TileToScreen(x, y);
      ASSERT_EQ(ScreenToTile(corner.x + 40, corner.y + 18, 0, 0), (Point{x, y}));
      ASSERT_EQ(ScreenToTile(40, 18, corner.x, corner.y), (Point{x, y}));
    }
  }
}

TEST(GeometryTest, ScreenToTileAtTheInitialScrollPosition) {
  EXPECT_EQ(ScreenToTile(0, 0, 3640, 1560), (Point{50, 39}));
  EXPECT_EQ(ScreenToTile(320, 240, 3640, 1560), (Point{50, 49}));
}

TEST(GeometryTest, ScreenToTileBeyondTheMapGivesNumbersOutsideTheRange) {
  // Left of tile 0's image corner on row 0 is tile column -1 (columns grow to the left).
  const Point corner = TileToScreen(0, 0);
  EXPECT_EQ(ScreenToTile(corner.x + 40 + 48, corner.y + 18 - 12, 0, 0), (Point{-1, 0}));
  // Above the top of the map: negative rows use the floor, not truncation.
  EXPECT_EQ(ScreenToTile(corner.x + 40 - 32, corner.y + 18 - 24, 0, 0), (Point{0, -1}));
  EXPECT_LT(ScreenToTile(8000, 0, 0, 0).x, 0) << "right of the map: columns below 0";
}

TEST(GeometryTest, ScreenToHexInvertsHexToScreenForEveryHex) {
  for (int y = 0; y < kMapHexes; ++y) {
    for (int x = 0; x < kMapHexes; ++x) {
      const Point centre = HexToScreen(x, y);
      ASSERT_EQ(ScreenToHex(centre.x, centre.y, 0, 0), (Point{x, y}));
      ASSERT_EQ(ScreenToHex(0, 0, centre.x, centre.y), (Point{x, y}));
    }
  }
}

TEST(GeometryTest, ShiftHexMovesEveryHexByTheSameScreenDistance) {
  const auto minus = [](Point a, Point b) { return Point{a.x - b.x, a.y - b.y}; };
  // Moves of one, two and three columns (odd and even, both ways), from hexes in even and odd columns.
  const Point moves[][2] = {{{100, 100}, {101, 100}}, {{101, 100}, {102, 100}}, {{100, 100}, {103, 98}},
                            {{51, 60}, {48, 61}},     {{10, 10}, {10, 12}},     {{7, 3}, {6, 3}}};
  for (const auto& move : moves) {
    const Point distance = minus(HexToScreen(move[1].x, move[1].y), HexToScreen(move[0].x, move[0].y));
    EXPECT_EQ(ShiftHex(move[0], move[0], move[1]), move[1]);
    for (int x = 20; x < 24; ++x) {
      for (int y = 40; y < 42; ++y) {
        const Point to = ShiftHex({x, y}, move[0], move[1]);
        EXPECT_EQ(minus(HexToScreen(to.x, to.y), HexToScreen(x, y)), distance)
            << x << "," << y << " moved as " << move[0].x << "," << move[0].y << " -> " << move[1].x << ","
            << move[1].y;
      }
    }
  }
  // One column on: a hex in an even column keeps its row, one in an odd column goes a row up.
  EXPECT_EQ(ShiftHex({20, 40}, {0, 0}, {1, 0}), (Point{21, 40}));
  EXPECT_EQ(ShiftHex({21, 40}, {0, 0}, {1, 0}), (Point{22, 39}));
  // Numbers from far off the grid stay far off it, without overflowing.
  const Point far = ShiftHex({INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN});
  EXPECT_TRUE(far.x > kMapHexes || far.x < 0);
}

TEST(GeometryTest, EveryPointOfAHexPickRectanglePicksThatHex) {
  for (const Point h : {Point{0, 0}, Point{1, 0}, Point{2, 5}, Point{57, 130}, Point{199, 199}, Point{198, 0}}) {
    const Point c = HexToScreen(h.x, h.y);
    for (int dy = -5; dy <= 6; ++dy) {
      for (int dx = -16; dx <= 15; ++dx) ASSERT_EQ(ScreenToHex(c.x + dx, c.y + dy, 0, 0), h) << dx << "," << dy;
    }
    // Just outside the rectangle the neighbours take over.
    EXPECT_NE(ScreenToHex(c.x - 17, c.y, 0, 0), h);
    EXPECT_NE(ScreenToHex(c.x + 16, c.y, 0, 0), h);
    EXPECT_NE(ScreenToHex(c.x, c.y - 6, 0, 0), h);
    EXPECT_NE(ScreenToHex(c.x, c.y + 7, 0, 0), h);
  }
}

TEST(GeometryTest, PointsLeftOfTheMapUseFloorDivision) {
  // X - 4800 = -1 gives cx = -1, not 0: the point is one column further on.
  EXPECT_EQ(ScreenToHex(4799, 11, 0, 0), ScreenToHex(4799 - 15, 11, 0, 0));
  EXPECT_NE(ScreenToHex(4799, 11, 0, 0), ScreenToHex(4800, 11, 0, 0));
  // Hexes off the map round-trip as well (non-negative columns).
  for (const Point h : {Point{10, -1}, Point{0, -3}, Point{4, 200}, Point{201, 5}}) {
    const Point c = HexToScreen(h.x, h.y);
    EXPECT_EQ(ScreenToHex(c.x, c.y, 0, 0), h);
  }
  EXPECT_EQ(FloorDiv(-1, 16), -1);
  EXPECT_EQ(FloorDiv(-16, 16), -1);
  EXPECT_EQ(FloorDiv(-17, 16), -2);
  EXPECT_EQ(FloorDiv(15, 16), 0);
}

TEST(GeometryTest, HexCentreLiesInTheTileOfHalfItsCoordinates) {
  for (int y = 0; y < kMapHexes; y += 3) {
    for (int x = 0; x < kMapHexes; x += 7) {
      const Point c = HexToScreen(x, y);
      EXPECT_EQ(ScreenToTile(c.x, c.y, 0, 0), (Point{FloorDiv(x - 1, 2), FloorDiv(y, 2)})) << x << "," << y;
    }
  }
  EXPECT_EQ(ScreenToTile(4816, 11, 0, 0), (Point{-1, 0})) << "hex (0, 0) lies just outside the map";
}

TEST(GeometryTest, MiniMapToView) {
  EXPECT_EQ(MiniMapToView(49, 50), (MiniMapTarget{3632, 1560, 0}));
  const MiniMapTarget far = MiniMapToView(0, 250);
  EXPECT_EQ(far.elevation, 2);
  const Point corner = TileToScreen(99, 50);
  EXPECT_EQ((Point{far.scrollX + 320, far.scrollY + 240}), corner);
  EXPECT_EQ(ScreenToTile(320 + 40, 240 + 18, far.scrollX, far.scrollY), (Point{99, 50}));
}

}  // namespace
}  // namespace zorvil::drawing

namespace zorvil::drawing {
void PrintTo(const Zoom& z, std::ostream* os) { *os << z.numerator << "/" << z.denominator; }
namespace {

// ---- Zoom ----

TEST(GeometryZoomTest, ViewAndWorldPixelsAtEachLevel) {
  struct ZoomCase {
    Zoom zoom;
    Point view;
    Point world;    // ViewToWorld(view) with scroll (3640, 1560)
    Point drawnAt;  // WorldToView(world)
  };
  const ZoomCase cases[] = {
      // At 1/8 a view pixel shows 8 x 8 world pixels; it stands for the middle one.
      {{1, 8}, {0, 0}, {3644, 1564}, {0, 0}},
      {{1, 8}, {10, 3}, {3724, 1588}, {10, 3}},
      {{1, 8}, {-1, -1}, {3636, 1556}, {-1, -1}},
      {{1, 4}, {10, 3}, {3682, 1574}, {10, 3}},
      {{1, 2}, {10, 3}, {3661, 1567}, {10, 3}},
      {{1, 1}, {10, 3}, {3650, 1563}, {10, 3}},
      // At 2 view pixels 20 and 21 both show world pixel 3650, drawn from 20.
      {{2, 1}, {21, 7}, {3650, 1563}, {20, 6}},
      {{2, 1}, {-1, -2}, {3639, 1559}, {-2, -2}},
  };
  for (const ZoomCase& c : cases) {
    EXPECT_EQ(ViewToWorld(c.view.x, c.view.y, 3640, 1560, c.zoom), c.world)
        << c.zoom.numerator << "/" << c.zoom.denominator;
    EXPECT_EQ(WorldToView(c.world.x, c.world.y, 3640, 1560, c.zoom), c.drawnAt);
  }
  // A 1,470 x 760 view shows this much of the world.
  EXPECT_EQ(ViewSpan(1470, {1, 8}), 11760);
  EXPECT_EQ(ViewSpan(760, {1, 8}), 6080);
  EXPECT_EQ(ViewSpan(1470, {2, 1}), 735);
  EXPECT_EQ(ViewSpan(1471, {2, 1}), 736);
  EXPECT_EQ(ViewSpan(1470, {1, 1}), 1470);
}

// Every hex and tile, drawn at a zoom and picked again at the view pixel it
// is drawn on, is found again; at zoom 1 the conversions are the unzoomed ones.
TEST(GeometryZoomTest, HexesAndTilesRoundTripAtEveryLevel) {
  const Point scrolls[] = {{0, 0}, {3640, 1560}, {-123, -77}, {4801, 7}};
  for (const Zoom zoom : kZoomLevels) {
    for (const Point s : scrolls) {
      int failures = 0;
      for (int x = 0; x < kMapHexes && failures < 3; ++x) {
        for (int y = 0; y < kMapHexes && failures < 3; ++y) {
          const Point view = HexToView(x, y, s.x, s.y, zoom);
          if (ScreenToHex(view.x, view.y, s.x, s.y, zoom) != Point{x, y}) {
            ++failures;
            ADD_FAILURE() << "hex " << x << "," << y << " at " << zoom.numerator << "/" << zoom.denominator;
          }
        }
      }
      for (int x = 0; x < kMapTiles; ++x) {
        for (int y = 0; y < kMapTiles; ++y) {
          // The middle of the tile's diamond, 40 right and 18 below its image corner.
          const Point corner = TileToScreen(x, y);
          const Point view = WorldToView(corner.x + 40, corner.y + 18, s.x, s.y, zoom);
          ASSERT_EQ(ScreenToTile(view.x, view.y, s.x, s.y, zoom), (Point{x, y}))
              << "tile at " << zoom.numerator << "/" << zoom.denominator;
        }
      }
    }
  }
  for (const Point p : {Point{0, 0}, Point{320, 240}, Point{-5, 1000}}) {
    EXPECT_EQ(ScreenToHex(p.x, p.y, 3640, 1560, kFullSize), ScreenToHex(p.x, p.y, 3640, 1560));
    EXPECT_EQ(ScreenToTile(p.x, p.y, 3640, 1560, kFullSize), ScreenToTile(p.x, p.y, 3640, 1560));
  }
  EXPECT_EQ(HexToView(0, 0, 4800, 0, {1, 8}), (Point{2, 1}));
  EXPECT_EQ(TileToView(99, 99, 0, 0, {2, 1}), (Point{6336, 7128}));
}

// Pixels round trip where no two share one: view -> world -> view at zoom 1
// and below, world -> view -> world at zoom 1 and above.
TEST(GeometryZoomTest, PixelsRoundTrip) {
  for (const Zoom zoom : kZoomLevels) {
    for (int v = -20; v <= 20; ++v) {
      const Point world = ViewToWorld(v, 3 * v, 100, -50, zoom);
      const Point view = WorldToView(v, 3 * v, 100, -50, zoom);
      if (zoom.numerator <= zoom.denominator) {
        EXPECT_EQ(WorldToView(world.x, world.y, 100, -50, zoom), (Point{v, 3 * v}));
      }
      if (zoom.numerator >= zoom.denominator) {
        EXPECT_EQ(ViewToWorld(view.x, view.y, 100, -50, zoom), (Point{v, 3 * v}));
      }
    }
  }
}

// Zooming around a point keeps the world pixel under it.
TEST(GeometryZoomTest, ZoomAroundAPointKeepsItInPlace) {
  const Point anchors[] = {{0, 0}, {735, 380}, {1469, 759}, {37, 512}};
  for (const Zoom from : kZoomLevels) {
    for (const Zoom to : kZoomLevels) {
      for (const Point a : anchors) {
        const Point before = ViewToWorld(a.x, a.y, 3640, 1560, from);
        const Point scroll = ScrollForZoom(a.x, a.y, 3640, 1560, from, to);
        EXPECT_EQ(ViewToWorld(a.x, a.y, scroll.x, scroll.y, to), before);
      }
    }
  }
  // Out to 1/8 around the middle of a 1,470 x 760 view on the town.
  EXPECT_EQ(ScrollForZoom(735, 380, 3640, 1560, kFullSize, {1, 8}), (Point{3640 + 735 - 5884, 1560 + 380 - 3044}));
}

TEST(GeometryZoomTest, StepsBetweenLevels) {
  struct StepCase {
    Zoom zoom;
    int steps;
    Zoom expected;
  };
  const StepCase cases[] = {
      {{1, 1}, 1, {2, 1}},  {{1, 1}, -1, {1, 2}}, {{1, 1}, -3, {1, 8}}, {{1, 1}, -9, {1, 8}}, {{2, 1}, 1, {2, 1}},
      {{1, 8}, -1, {1, 8}}, {{1, 8}, 4, {2, 1}},  {{2, 2}, 1, {2, 1}},  {{3, 4}, 1, {1, 1}},  {{3, 4}, -1, {1, 2}},
      {{1, 16}, 1, {1, 8}}, {{4, 1}, -1, {2, 1}}, {{1, 1}, 0, {1, 1}},  {{3, 4}, 0, {3, 4}},
  };
  for (const StepCase& c : cases) EXPECT_EQ(StepZoom(c.zoom, c.steps), c.expected) << c.steps;
}

}  // namespace
}  // namespace zorvil::drawing
