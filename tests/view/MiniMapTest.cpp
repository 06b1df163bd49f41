// The mini map picture of a writer-made map, and the locator: the outline of
// what the map panel shows, drawn on it by exclusive or.
#include "view/MiniMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "drawing/Geometry.h"

#include "view/RenderSession.h"

namespace zorvil::view {
namespace {

using drawing::Point;
using drawing::Surface;
using gamekit::MapBuilder;
using testing::render::RenderSession;
namespace render = testing::render;

std::vector<uint32_t> PixelsOf(const Surface& s) { return {s.Pixels().begin(), s.Pixels().end()}; }

// A view whose panel of the given size has the image corner of tile (50, 50)
// of `elevation` in its middle at `zoom` (in a 640 x 480 panel, the point a
// press on mini map pixel (49, 50) puts there).
ViewState ViewAt(drawing::Zoom zoom, int elevation = 0, int width = 640, int height = 480) {
  ViewState view;
  view.zoom = zoom;
  view.elevation = elevation;
  view.CentreOn(drawing::TileToScreen(50, 50), width, height);
  return view;
}

struct Box {
  int left, top, right, bottom;
  friend bool operator==(const Box&, const Box&) = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.left << "," << b.top << " - " << b.right << "," << b.bottom << "]";
}
Box BoxOf(const std::vector<Point>& pixels) {
  if (pixels.empty()) return {0, 0, -1, -1};
  Box box{pixels[0].x, pixels[0].y, pixels[0].x, pixels[0].y};
  for (const Point p : pixels) box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                                      std::max(box.bottom, p.y)};
  return box;
}
bool Contains(const std::vector<Point>& pixels, Point p) {
  return std::find(pixels.begin(), pixels.end(), p) != pixels.end();
}

// The area a 640 x 480 panel shows is a diamond on the mini map whose corners
// lie 10 pixels up, 10 right and 5 up, 10 down, 10 left and 5 down from the
// tile at the panel's point (320, 240) (at 49.25, 49.625), times the world
// pixels a panel pixel shows; a panel twice as wide shows twice as far along
// its top edge.
TEST(MiniMapTest, LocatorAreaIsWhatThePanelShowsAtEveryZoom) {
  struct Case {
    drawing::Zoom zoom;
    int width, height;
    std::array<Point, 4> corners;  // top left, top right, bottom right, bottom left, rounded down
  };
  const Case cases[] = {
      {{1, 1}, 640, 480, {Point{49, 39}, {59, 44}, {49, 59}, {39, 54}}},
      {{1, 2}, 640, 480, {Point{49, 29}, {69, 39}, {49, 69}, {29, 59}}},
      {{1, 4}, 640, 480, {Point{49, 9}, {89, 29}, {49, 89}, {9, 69}}},
      {{1, 8}, 640, 480, {Point{49, -31}, {129, 9}, {49, 129}, {-31, 89}}},
      {{2, 1}, 640, 480, {Point{49, 44}, {54, 47}, {49, 54}, {44, 52}}},
      {{1, 1}, 1280, 480, {Point{49, 39}, {69, 49}, {59, 64}, {39, 54}}},
  };
  for (const Case& c : cases) {
    const std::vector<MiniMapPoint> area = LocatorArea(ViewAt(c.zoom), c.width, c.height);
    ASSERT_EQ(area.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ((Point{int(std::floor(area[i].x)), int(std::floor(area[i].y))}), c.corners[i])
          << c.zoom.numerator << "/" << c.zoom.denominator << " " << c.width << " corner " << i;
    }
  }
  // On elevation 2 the same area lies 200 rows lower; a panel without pixels shows nothing.
  EXPECT_EQ(std::floor(LocatorArea(ViewAt({1, 1}, 2), 640, 480)[0].y), 239);
  EXPECT_TRUE(LocatorArea(ViewAt({1, 1}), 0, 480).empty());
  EXPECT_TRUE(LocatorArea(ViewAt({1, 1}), 640, -1).empty());
}

TEST(MiniMapTest, LocatorOutlineIsClippedToTheShownElevationAndNeverTooSmall) {
  struct Case {
    const char* what;
    ViewState view;
    int width, height;
    Box box;
  };
  ViewState farAway = ViewAt({1, 1});
  farAway.scrollX = -20000;
  ViewState leftEdge = ViewAt({1, 1}, 1);
  leftEdge.CentreOn(drawing::TileToScreen(99, 50), 640, 480);  // mini map column 0
  ViewState huge = ViewAt({1, 8});
  huge.scrollX = INT32_MIN;
  huge.scrollY = INT32_MAX;
  const Case cases[] = {
      {"the diamond whole", ViewAt({1, 1}), 640, 480, {39, 39, 59, 59}},
      {"zoom 1/8 shows the whole elevation: the band's border", ViewAt({1, 8}, 1, 1470, 760), 1470, 760,
       {0, 100, 99, 199}},
      {"cut at the mini map's left edge", leftEdge, 640, 480, {0, 139, 10, 159}},
      {"zoom 2 in a small panel: grown to the least size", ViewAt({2, 1}, 0, 200, 120), 200, 120, {44, 45, 54, 54}},
      {"nothing of the map in view", farAway, 640, 480, {0, 0, -1, -1}},
      {"far beyond the map", huge, 1470, 760, {0, 0, -1, -1}},
  };
  for (const Case& c : cases) {
    const std::vector<Point> pixels = LocatorPixels(c.view, c.width, c.height);
    EXPECT_EQ(BoxOf(pixels), c.box) << c.what;
    // Every pixel once, on the shown elevation's band.
    EXPECT_TRUE(std::adjacent_find(pixels.begin(), pixels.end()) == pixels.end()) << c.what;
    for (const Point p : pixels) {
      EXPECT_TRUE(p.x >= 0 && p.x < kMiniMapWidth && p.y / 100 == c.view.elevation) << c.what << " " << p.x << "," << p.y;
    }
  }
  // An outline, not a filled area: the middle of the diamond is left as it is.
  const std::vector<Point> diamond = LocatorPixels(ViewAt({1, 1}), 640, 480);
  EXPECT_TRUE(Contains(diamond, {49, 39}) && Contains(diamond, {59, 44}) && Contains(diamond, {54, 41}));
  EXPECT_FALSE(Contains(diamond, {49, 49}));
  // The band's border: its corners and the middle of its sides, nothing inside.
  const std::vector<Point> border = LocatorPixels(ViewAt({1, 8}, 1, 1470, 760), 1470, 760);
  for (const Point p : {Point{0, 100}, {99, 100}, {0, 199}, {99, 199}, {50, 100}, {0, 150}, {99, 150}, {50, 199}})
    EXPECT_TRUE(Contains(border, p)) << p.x << "," << p.y;
  EXPECT_FALSE(Contains(border, {50, 150}));
}

TEST(MiniMapTest, LocatorInvertsItsPixelsAndTwiceGivesThePictureBack) {
  Surface s(kMiniMapWidth, kMiniMapHeight);
  s.FillRect(s.Bounds(), 0x123456);
  const std::vector<uint32_t> before = PixelsOf(s);
  const std::vector<Point> pixels = LocatorPixels(ViewAt({1, 2}), 640, 480);
  DrawLocator(s, pixels);
  for (int y = 0; y < kMiniMapHeight; ++y) {
    for (int x = 0; x < kMiniMapWidth; ++x)
      EXPECT_EQ(s.Pixel(x, y), Contains(pixels, {x, y}) ? 0x123456 ^ drawing::kRgbMask : 0x123456u) << x << "," << y;
  }
  DrawLocator(s, pixels);
  EXPECT_EQ(PixelsOf(s), before);
  // Pixels outside the surface are left out.
  const std::vector<Point> outside{{-1, 0}, {0, -1}, {kMiniMapWidth, 5}, {5, kMiniMapHeight}, {INT_MIN, INT_MAX}};
  DrawLocator(s, outside);
  EXPECT_EQ(PixelsOf(s), before);
  Surface empty;
  DrawLocator(empty, pixels);
}

TEST(MiniMapTest, PictureShowsTheFloorOfThePresentElevations) {
  RenderSession s;
  MapBuilder map;
  map.Elevations(2).Floor(0, 0, 5, render::kFloorTile).Floor(0, 50, 90, render::kRoofTile);
  map.Floor(1, 49, 50, render::kFloorTile).Roof(1, 60, 60, render::kRoofTile);
  ASSERT_TRUE(s.Open(map));
  const int rows = s.doc->Map().TileRows();
  ASSERT_EQ(rows, 200);

  Surface picture(kMiniMapWidth, kMiniMapHeight);
  picture.FillRect(picture.Bounds(), drawing::kWhite);  // whatever was there is cleared
  DrawMiniMap(picture, s.doc->Tiles(), rows, s.frames.get(), s.pal.get());
  // Tile (x, y) of elevation e at pixel (99 - x, 100 e + y).
  EXPECT_EQ(picture.Pixel(99, 5), s.Colour(render::kFloorIndex));
  EXPECT_EQ(picture.Pixel(49, 90), s.Colour(render::kRoofIndex));
  EXPECT_EQ(picture.Pixel(50, 150), s.Colour(render::kFloorIndex));
  EXPECT_EQ(picture.Pixel(39, 160), drawing::kBlack) << "roof tiles are not shown";
  EXPECT_EQ(picture.Pixel(0, 0), drawing::kBlack) << "tile 1 is never drawn";
  EXPECT_EQ(picture.Pixel(50, 250), drawing::kBlack) << "no third elevation";

  // Fewer rows than the map has; no sprite cache (colour 0); no palette (black); a small surface clips.
  DrawMiniMap(picture, s.doc->Tiles(), 100, nullptr, s.pal.get());
  EXPECT_EQ(picture.Pixel(99, 5), s.Colour(0));
  EXPECT_EQ(picture.Pixel(50, 150), drawing::kBlack);
  DrawMiniMap(picture, s.doc->Tiles(), INT_MAX, s.frames.get(), nullptr);
  EXPECT_EQ(picture.Pixel(99, 5), drawing::kBlack);
  Surface small(20, 10);
  DrawMiniMap(small, s.doc->Tiles(), rows, s.frames.get(), s.pal.get());
  EXPECT_EQ(small.Pixel(19, 5), drawing::kBlack);
  Surface empty;
  DrawMiniMap(empty, s.doc->Tiles(), rows, s.frames.get(), s.pal.get());
}

TEST(MiniMapTest, AMissingElevationIsAHatchedBand) {
  RenderSession s;
  MapBuilder map;
  map.Flags(0x04).Floor(0, 0, 5, render::kFloorTile).Floor(2, 0, 5, render::kRoofTile);
  ASSERT_TRUE(s.Open(map));
  Surface picture(kMiniMapWidth, kMiniMapHeight);
  DrawMiniMap(picture, s.doc->Tiles(), s.frames.get(), s.pal.get());
  EXPECT_EQ(picture.Pixel(99, 5), s.Colour(render::kFloorIndex));
  EXPECT_EQ(picture.Pixel(99, 205), s.Colour(render::kRoofIndex)) << "elevation 2 in its own band";
  int hatched = 0;
  for (int y = 100; y < 200; ++y) {
    for (int x = 0; x < kMiniMapWidth; ++x) {
      const uint32_t pixel = picture.Pixel(x, y);
      EXPECT_TRUE(pixel == kMissingElevationColour || pixel == drawing::kBlack) << x << "," << y;
      hatched += pixel == kMissingElevationColour ? 1 : 0;
    }
  }
  EXPECT_GT(hatched, 1000);
  EXPECT_EQ(picture.Pixel(0, 50), drawing::kBlack) << "no hatching over a present elevation";
}

}  // namespace
}  // namespace zorvil::view
