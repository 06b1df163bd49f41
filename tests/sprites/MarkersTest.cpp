/*
 * Checks that the marker sprites built by gamekit load as frames, keep to a hex-sized cell, and
 * line up when drawn on the hex grid. Each sprite is loaded through an identity palette, so a
 * pixel that reads 0 counts as transparent and any other value as drawn. The tiling tests paint
 * one sprite over a patch of hexes and count how often each screen point is hit, which exposes
 * both overlaps and gaps. The last test compares the marker folder on disk with the built bytes
 * and checks the order in which folders are looked up.
 */
#include "sprites/Markers.h"

#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>

#include "drawing/Geometry.h"
#include "gamekit/MarkerArt.h"
#include "sprites/Frame.h"
#include "support/TestSupport.h"

namespace zorvil::sprites {
namespace {

ColourTable Indexes() {
  ColourTable t{};
  for (uint32_t i = 0; i < 256; ++i) t[i] = i;  // the atlas pixel is the palette index
  return t;
}

// Keyed by name, so two built files with the same name would collapse into one entry and the size
// check in the first test would fail.
std::map<std::string, std::vector<uint8_t>> Files() {
  std::map<std::string, std::vector<uint8_t>> files;
  for (auto& [name, bytes] : gamekit::MarkerFiles()) files[name] = bytes;
  return files;
}

TEST(MarkersTest, EveryMarkerIsAHexSizedSpriteCentredOnItsHex) {
  const auto files = Files();
  // The one file beyond the marker table is the bad-image picture, which is checked apart because
  // it need not be hex-sized.
  ASSERT_EQ(files.size(), kMarkerFiles.size() + 1);
  ASSERT_TRUE(files.count(kBadImageFile));
  for (const MarkerFile& m : kMarkerFiles) {
    ASSERT_TRUE(files.count(m.file)) << m.file;
    CFrame frame;
    // Load gives a value that tests true on failure, so ASSERT_FALSE is the check for success.
    ASSERT_FALSE(frame.Load(files.at(m.file), Indexes())) << m.file;
    EXPECT_EQ(frame.Directions(), 1) << m.file;
    EXPECT_EQ(frame.FrameWidth(0, 0), 32) << m.file;
    EXPECT_EQ(frame.FrameHeight(0, 0), 16) << m.file;
    // Drawn by the bottom centre at the hex centre plus the shift: the same place as the grid cell (centre - (16, 8)).
    EXPECT_EQ(frame.ShiftX(0) - frame.FrameWidth(0, 0) / 2, -16) << m.file;
    // With the size fixed at 32 by 16 above, the two checks hold only for a shift of (0, 8): 0 -
    // 16 = -16 and 8 - 16 = -8.
    EXPECT_EQ(frame.ShiftY(0) - frame.FrameHeight(0, 0), -8) << m.file;
  }
  CFrame bad;
  ASSERT_FALSE(bad.Load(files.at(kBadImageFile), Indexes()));
  EXPECT_GT(bad.FrameWidth(0, 0), 0);
}

TEST(MarkersTest, BlockerKindsHaveTheirOwnColoursAndVariantsAreHalfSeeThrough) {
  const auto files = Files();
  std::set<uint8_t> fills;
  for (const char* name :
       {"exitgrid.frm", "saiblock.frm", "wallblock.frm", "objblock.frm", "light.frm", "scrblock.frm"}) {
    CFrame frame;
    ASSERT_FALSE(frame.Load(files.at(name), Indexes()));
    const uint8_t fill = frame.CentrePixel(0, 0);
    EXPECT_NE(fill, 0) << name;
    // The second member of insert's result is false when the colour is already in the set, so a
    // repeated fill fails here.
    EXPECT_TRUE(fills.insert(fill).second) << name << " shares its colour";
  }
  for (const auto& [base, variant] : {std::pair{"wallblock.frm", "wallblockF.frm"},
                                      {"objblock.frm", "objblockF.frm"},
                                      {"selfblock.frm", "selfblockF.frm"}}) {
    CFrame a, b;
    ASSERT_FALSE(a.Load(files.at(base), Indexes()));
    ASSERT_FALSE(b.Load(files.at(variant), Indexes()));
    int solid = 0, shown = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 32; ++x) {
        // Each comparison adds 1 for a drawn pixel and 0 for a transparent one.
        solid += a.PixelAt(x, y, 0, 0) != 0;
        shown += b.PixelAt(x, y, 0, 0) != 0;
      }
    }
    EXPECT_LT(shown, solid) << variant;
    // Together with the check above, the variant must draw fewer pixels than its base but more
    // than a third of them; with 300 solid pixels, 101 to 299 would pass.
    EXPECT_GT(shown, solid / 3) << variant;
  }
  // Blocker markers are hit anywhere inside the hex: the mouse tools test PixelAt.
  CFrame wall;
  ASSERT_FALSE(wall.Load(files.at("wallblock.frm"), Indexes()));
  EXPECT_NE(wall.PixelAt(16, 8, 0, 0), 0);
  EXPECT_NE(wall.PixelAt(3, 5, 0, 0), 0);
  EXPECT_EQ(wall.PixelAt(0, 0, 0, 0), 0) << "the corner outside the hexagon is transparent";
}

// Draws every pixel of a sprite at the grid positions of hexes (x0..x1, y0..y1), counting how often each lands.
std::map<std::pair<int, int>, int> DrawPatch(const CFrame& frame, int x0, int x1, int y0, int y1) {
  // Holds only points drawn at least once, so a missing key means that nothing landed there.
  std::map<std::pair<int, int>, int> hits;
  for (int hy = y0; hy <= y1; ++hy) {
    for (int hx = x0; hx <= x1; ++hx) {
      const drawing::Point c = drawing::HexToScreen(hx, hy);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
          // The sprite's top left corner lies at the hex centre minus (16, 8), so its pixel (16,
          // 8) falls on the centre itself.
          if (frame.PixelAt(x, y, 0, 0) != 0) ++hits[{c.x - 16 + x, c.y - 8 + y}];
        }
      }
    }
  }
  return hits;
}

TEST(MarkersTest, FilledHexagonsOfNeighbouringHexesTileWithoutOverlap) {
  gamekit::PixelCanvas canvas(32, 16);
  canvas.FillHexagon(0, 0, 32, 16, 1);
  gamekit::FrmSprite sprite;
  sprite.directions = {{canvas.ToFrame()}};
  CFrame frame;
  ASSERT_FALSE(frame.Load(gamekit::WriteFrm(sprite), Indexes()));
  // The patch reaches two hexes further on every side than the inner hexes 42 to 46 checked below,
  // so their neighbours are drawn too.
  const auto hits = DrawPatch(frame, 40, 48, 40, 48);
  for (const auto& [at, count] : hits) ASSERT_EQ(count, 1) << at.first << "," << at.second;
  // No gaps: every point of the pick rectangles of the inner hexes is covered.
  for (int hy = 42; hy <= 46; ++hy) {
    for (int hx = 42; hx <= 46; ++hx) {
      const drawing::Point c = drawing::HexToScreen(hx, hy);
      for (int y = c.y - 5; y <= c.y + 6; ++y) {
        for (int x = c.x - 16; x <= c.x + 15; ++x) ASSERT_TRUE(hits.count({x, y})) << x << "," << y;
      }
    }
  }
}

TEST(MarkersTest, GridCellsDrawSingleLinesThatCloseEveryHex) {
  CFrame cell;
  ASSERT_FALSE(cell.Load(Files().at("HEX.frm"), Indexes()));
  const auto hits = DrawPatch(cell, 40, 50, 40, 50);
  for (const auto& [at, count] : hits) ASSERT_EQ(count, 1) << "drawn twice at " << at.first << "," << at.second;
  // From the centre of an inner hex, the undrawn area reachable without crossing a line stays within that hex.
  const drawing::Point c = drawing::HexToScreen(45, 45);
  std::set<std::pair<int, int>> seen{{c.x, c.y}};
  std::queue<std::pair<int, int>> todo;
  todo.push({c.x, c.y});
  // Undrawn space outside the patch has no end, so the limit stops the fill if a line has a gap.
  while (!todo.empty() && seen.size() < 2000) {
    const auto [x, y] = todo.front();
    todo.pop();
    for (const auto& next : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
      // A point is marked as seen before it is queued, so it is queued only once. Steps go only
      // sideways and up or down, so line pixels that touch at their corners still form a barrier.
      if (!hits.count(next) && seen.insert(next).second) todo.push(next);
    }
  }
  // The fill must stay below the 512 points of one 32 by 16 cell, which a leak running to the
  // limit of 2000 would exceed. The lower bound catches a fill that is closed in too early.
  EXPECT_LT(seen.size(), 32u * 16u);
  EXPECT_GT(seen.size(), 200u);
  for (const auto& [x, y] : seen) {
    EXPECT_TRUE(x >= c.x - 16 && x <= c.x + 15 && y >= c.y - 8 && y <= c.y + 7) << x << "," << y;
  }
}

TEST(MarkersTest, MarkerFolderFindsTheBuiltMarkers) {
  const std::filesystem::path folder = MarkerFolder();
  ASSERT_FALSE(folder.empty());
  for (const auto& [name, bytes] : Files()) EXPECT_EQ(testing::ReadFile(folder / name), bytes) << name;

  // A "markers" folder beside the program comes first, then the installed
  // tree's (prefix/bin finds prefix/share/zorvil/markers).
  testing::TempDir prefix;
  // The folders are added from the lowest priority to the highest and none is removed, so each
  // check shows the newer one winning over those before it.
  const std::filesystem::path program = prefix / "bin";
  std::filesystem::create_directories(program);
  EXPECT_EQ(MarkerFolder(program), folder) << "no markers beside it: the build's";
  testing::WriteFile(prefix / "share" / "zorvil" / "markers" / "HEX.frm", Files().at("HEX.frm"));
  EXPECT_EQ(MarkerFolder(program), prefix / "share" / "zorvil" / "markers");
  testing::WriteFile(program / "markers" / "HEX.frm", Files().at("HEX.frm"));
  EXPECT_EQ(MarkerFolder(program), program / "markers");
}

}  // namespace
}  // namespace zorvil::sprites
