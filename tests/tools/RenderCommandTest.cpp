// zorvil-tool render, run as the real program on the render game.
#include <gtest/gtest.h>

#include <QImage>

#include "support/TestSupport.h"
#include "tools/ToolRun.h"
#include "view/RenderGame.h"

namespace zorvil {
namespace {

using gamekit::MapBuilder;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;
namespace render = testing::render;

// The colour the editor gives a palette index of the render game (intensities scaled by 5).
uint32_t Colour(uint8_t index) {
  const gamekit::PalEntry e = render::TestPalette()[index];
  return (uint32_t(e.red * 5) << 16) | (uint32_t(e.green * 5) << 8) | uint32_t(e.blue * 5);
}

struct RenderCommandTest : ::testing::Test {
  TempDir dir;

  RenderCommandTest() {
    WriteFile(dir / "settings.ini", std::string("[HKEY_LOCAL_MACHINE]\n"));
    render::WriteRenderGame(dir / "gamefiles");
  }

  // Renders `map` with the render game as data folder; the picture is in out.png.
  ToolResult Run(const MapBuilder& map, const std::vector<std::string>& options) const {
    WriteFile(dir / "test.map", map.Bytes());
    std::vector<std::string> words{"render", (dir / "test.map").string(), "-o", (dir / "out.png").string(),
                                   "--data", (dir / "gamefiles").string()};
    words.insert(words.end(), options.begin(), options.end());
    return RunTool(words, dir.Path(), dir.Path(), dir / "settings.ini");
  }

  QImage Picture() const { return QImage(QString::fromStdString((dir / "out.png").string())); }
  static uint32_t At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
};

MapBuilder Sample() {
  MapBuilder map;
  map.Elevations(2).Floor(0, 50, 50, render::kFloorTile).Floor(1, 50, 50, render::kRoofTile);
  map.Add(0, render::Tree().At(100, 100));
  return map;
}

TEST_F(RenderCommandTest, DrawsTheMapAsANewMapWindowShowsIt) {
  const ToolResult r = Run(Sample(), {});
  ASSERT_EQ(r.code, 0) << r.err;
  const QImage image = Picture();
  ASSERT_EQ(image.size(), QSize(1280, 1024));
  // Tile (50, 50) from the initial scroll position (3640, 1560): its image corner at (312, 240).
  EXPECT_EQ(At(image, 312, 240), Colour(render::kFloorIndex));
  EXPECT_EQ(At(image, 311, 240), 0u);
  // The tree on hex (100, 100), read through the game's PRO files: bottom centre at (376, 251) + shift (3, -2).
  EXPECT_EQ(At(image, 376 + 3, 251 - 2 - 1), Colour(render::kSceneryIndex));
  EXPECT_EQ(At(image, 376 - 40, 251 - 5), Colour(render::kFloorIndex));
}

TEST_F(RenderCommandTest, ChoosesElevationSizeScrollAndLayers) {
  // A tile centred in a 200 x 100 picture.
  ToolResult r = Run(Sample(), {"--size", "200x100", "--scroll", "tile:50,50"});
  ASSERT_EQ(r.code, 0) << r.err;
  QImage image = Picture();
  ASSERT_EQ(image.size(), QSize(200, 100));
  EXPECT_EQ(At(image, 100 - 40, 50 - 18), Colour(render::kFloorIndex));
  EXPECT_EQ(At(image, 100 + 39, 50 + 17), Colour(render::kFloorIndex));
  EXPECT_EQ(At(image, 100 + 40, 50 + 17), 0u);

  r = Run(Sample(), {"--size", "200x100", "--scroll", "3952,1800", "--elevation", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(At(Picture(), 0, 0), Colour(render::kRoofIndex));  // the roof-coloured floor of elevation 1

  r = Run(Sample(), {"--size", "200x100", "--scroll", "3952,1800", "--hide", "floor,scenery", "--show", "hex"});
  ASSERT_EQ(r.code, 0) << r.err;
  image = Picture();
  EXPECT_EQ(At(image, 0, 0), Colour(render::kHexIndex));
  EXPECT_EQ(At(image, 64, 11), Colour(render::MarkerIndex(18)));  // the tree's hex, its sprite hidden

  r = Run(Sample(), {"--size", "200x100", "--scroll", "3952,1800", "--hide", "all"});
  ASSERT_EQ(r.code, 0) << r.err;
  image = Picture();
  bool black = true;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) black = black && At(image, x, y) == 0;
  }
  EXPECT_TRUE(black);
}

// Elevations 0 and 2 without 1 (flags 0x04): elevation 2 is drawn from the
// second tile layer, elevation 1 is refused; a map without elevation 0 is
// drawn on its first elevation unless told otherwise.
TEST_F(RenderCommandTest, DrawsTheElevationsOfAMapThatLeavesOneOut) {
  MapBuilder gap;
  gap.Flags(0x04).Floor(0, 50, 50, render::kFloorTile).Floor(2, 50, 50, render::kRoofTile);
  ToolResult r = Run(gap, {"--size", "200x100", "--scroll", "tile:50,50", "--elevation", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(At(Picture(), 100, 50), Colour(render::kRoofIndex));
  r = Run(gap, {"--size", "200x100", "--scroll", "tile:50,50"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(At(Picture(), 100, 50), Colour(render::kFloorIndex));
  r = Run(gap, {"--elevation", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("render: elevation 1 is not in the map (it has elevations 0 and 2)"), std::string::npos)
      << r.err;

  MapBuilder upper;
  upper.Flags(0x06).Floor(2, 50, 50, render::kRoofTile);
  r = Run(upper, {"--size", "200x100", "--scroll", "tile:50,50"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(At(Picture(), 100, 50), Colour(render::kRoofIndex));
}

TEST_F(RenderCommandTest, RefusesBadArgumentsAndMaps) {
  struct Case {
    std::vector<std::string> options;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{"--elevation", "2"}, 1, "elevation 2 is not in the map"},
      {{"--elevation", "x"}, 2, "elevation must be 0, 1 or 2"},
      {{"--size", "0x10"}, 2, "size must be WxH"},
      {{"--scroll", "tile:100,3"}, 2, "tile must be tile:X,Y"},
      {{"--scroll", "12"}, 2, "scroll must be X,Y"},
      {{"--hide", "floor,trees"}, 2, "unknown layer \"trees\""},
      {{"extra.map"}, 2, "usage: zorvil-tool render MAP -o OUT.png"},
  };
  for (const Case& c : cases) {
    const ToolResult r = Run(Sample(), c.options);
    EXPECT_EQ(r.code, c.code) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  MapBuilder broken = Sample();
  broken.Total(99).ObjectCount(0, 99);  // more objects than the file holds
  const ToolResult r = Run(broken, {});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Cannot read map"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zorvil
