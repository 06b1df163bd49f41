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

TEST(GeometryTest, LocatorCentreMarksTheTileInTheMiddleOfTheView) {
  for (const Point px : {Point{49, 50}, Point{10, 20}, Point{80, 190}}) {
    const MiniMapTarget t = MiniMapToView(px.x, px.y);
    const Point corner = LocatorPosition(t.scrollX, t.scrollY, t.elevation);
    // The locator's centre is (corner + 10); one tile of slack where the divisions differ.
    EXPECT_LE(std::abs(corner.x + 10 - px.x), 1) << px.x << "," << px.y;
    EXPECT_LE(std::abs(corner.y + 10 - px.y), 1) << px.x << "," << px.y;
  }
}

}  // namespace
}  // namespace zorvil::drawing
