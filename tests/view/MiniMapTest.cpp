// The mini map picture of a writer-made map and the locator drawn on it by
// exclusive or.
#include "view/MiniMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "view/RenderSession.h"

namespace zorvil::view {
namespace {

using drawing::Point;
using drawing::Surface;
using gamekit::MapBuilder;
using testing::render::RenderSession;
namespace render = testing::render;

bool MaskAt(const LocatorMaskType& mask, int x, int y) { return mask[size_t(y * kLocatorSize + x)]; }

std::vector<uint32_t> PixelsOf(const Surface& s) { return {s.Pixels().begin(), s.Pixels().end()}; }

TEST(MiniMapTest, LocatorIsAHexagonOutline) {
  const LocatorMaskType mask = LocatorMask();
  for (const Point p : {Point{5, 0}, {15, 0}, {20, 10}, {15, 20}, {5, 20}, {0, 10}, {10, 0}, {10, 20}}) {
    EXPECT_TRUE(MaskAt(mask, p.x, p.y)) << p.x << "," << p.y;
  }
  for (const Point p : {Point{10, 10}, {0, 0}, {20, 0}, {0, 20}, {20, 20}, {4, 0}, {16, 0}, {1, 10}}) {
    EXPECT_FALSE(MaskAt(mask, p.x, p.y)) << p.x << "," << p.y;
  }
  // An outline: every row meets it at its left and its right side only, and both sides are one to two pixels thick.
  for (int y = 1; y < kLocatorSize - 1; ++y) {
    int runs = 0;
    for (int x = 0; x < kLocatorSize; ++x) runs += MaskAt(mask, x, y) && (x == 0 || !MaskAt(mask, x - 1, y));
    EXPECT_EQ(runs, 2) << "row " << y;
  }
}

TEST(MiniMapTest, LocatorInvertsUnderItsSetBitsAndTwiceGivesThePictureBack) {
  Surface s(kMiniMapWidth, kMiniMapHeight);
  s.FillRect(s.Bounds(), 0x123456);
  const std::vector<uint32_t> before = PixelsOf(s);
  const LocatorMaskType mask = LocatorMask();
  DrawLocator(s, mask, {30, 40});
  for (int y = 0; y < kLocatorSize; ++y) {
    for (int x = 0; x < kLocatorSize; ++x) {
      EXPECT_EQ(s.Pixel(30 + x, 40 + y), MaskAt(mask, x, y) ? 0x123456 ^ drawing::kRgbMask : 0x123456u);
    }
  }
  EXPECT_EQ(s.Pixel(29, 50), 0x123456u);
  DrawLocator(s, mask, {30, 40});
  EXPECT_EQ(PixelsOf(s), before);

  // Across the edges, the part inside is inverted alike each time; far away nothing happens.
  for (const Point at : {Point{-100, -100}, {-10, -10}, {90, 290}, {INT_MAX - 5, INT_MIN + 5}, {INT_MIN, INT_MAX}}) {
    DrawLocator(s, mask, at);
    if (at == Point{-10, -10}) {
      EXPECT_EQ(s.Pixel(5, 10), 0x123456 ^ drawing::kRgbMask);  // mask point (15, 20)
    }
    DrawLocator(s, mask, at);
    EXPECT_EQ(PixelsOf(s), before) << at.x << "," << at.y;
  }
  Surface empty;
  DrawLocator(empty, mask, {0, 0});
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
