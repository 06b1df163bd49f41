#include "gamedata/MapTypes.h"

#include <gtest/gtest.h>

#include <climits>

namespace zorvil::gamedata {
namespace {

TEST(MapTypesTest, HexNumbersAndBack) {
  struct Case {
    int32_t column, row, hex;
  } const cases[] = {
      {0, 0, 0},         {199, 0, 199}, {0, 1, 200}, {130, 57, 130 + 200 * 57},
      {199, 199, 39999}, {-1, -1, -1},  // not on the map
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexNumber(c.column, c.row), c.hex) << c.column << "," << c.row;
    if (c.hex >= 0) {
      EXPECT_EQ(HexColumn(c.hex), c.column);
      EXPECT_EQ(HexRow(c.hex), c.row);
    }
  }
  EXPECT_EQ(HexNumber(-1, 0), -1);  // only (-1, -1) is the off-map rule; this is column -1 of row 0
  EXPECT_EQ(HexNumber(5, -1), -195);
  // Positions far off the map wrap instead of overflowing.
  EXPECT_EQ(HexNumber(INT32_MAX, 1), INT32_MIN + 199);
  static_assert(HexNumber(3, 2) == 403);
}

TEST(MapTypesTest, GridTestsTakeExactlyTheHexesAndTilesOfAnElevation) {
  struct Case {
    int32_t column, row;
    bool hex, tile;
  } const cases[] = {
      {0, 0, true, true},      {99, 99, true, true},         {100, 0, true, false},  {0, 100, true, false},
      {199, 199, true, false}, {200, 0, false, false},       {0, 200, false, false}, {-1, 0, false, false},
      {0, -1, false, false},   {INT32_MIN, 5, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexOnGrid(c.column, c.row), c.hex) << c.column << "," << c.row;
    EXPECT_EQ(TileInLayer(c.column, c.row), c.tile) << c.column << "," << c.row;
  }
  for (const int32_t hex : {0, 39999}) EXPECT_TRUE(HexNumberOnGrid(hex)) << hex;
  for (const int32_t hex : {kNoHex, 40000, INT32_MIN, INT32_MAX}) EXPECT_FALSE(HexNumberOnGrid(hex)) << hex;
  // The exit grids among the misc prototypes.
  for (const uint32_t n : {16u, 23u}) EXPECT_TRUE(IsExitGridNumber(n)) << n;
  for (const uint32_t n : {0u, 15u, 24u}) EXPECT_FALSE(IsExitGridNumber(n)) << n;
}

// The file format's own numbers, which the names stand for.
TEST(MapTypesTest, NamedNumbersHaveTheFormatsValues) {
  struct Case {
    uint32_t named, value;
  } const cases[] = {
      {kItems, 0},
      {kCritters, 1},
      {kScenery, 2},
      {kWalls, 3},
      {kTiles, 4},
      {kMisc, 5},
      {kInven, 6},
      {kIntrface, 7},
      {kContainer, 1},
      {kWeapon, 3},
      {kKey, 6},
      {kPortal, 0},
      {kStairs, 1},
      {kLadderDown, 3},
      {kLadderUp, 4},
      {kGenericScenery, 5},
      {kMapVersion1, 19},
      {kMapVersion2, 20},
      {kItemSubtypeCount, 7},
      {kScenerySubtypeCount, 6},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].named, cases[i].value) << "case " << i;
}

TEST(MapTypesTest, ArtTypeKeepsCritterDirectionCodesOutOfTheType) {
  struct Case {
    uint32_t frmId, type;
  } const cases[] = {
      {0x01000005, kCritters},  // all directions in one file
      {0x41140000, kCritters},  // direction code 4: the file of direction 3
      {0xF1FF0FFF, kCritters},  // every high bit set
      {0x02000007, kScenery},   // other types as they stand
      {0x12000000, 0x12},       // bit 28 of scenery: no critter by accident
      {0x42000000, 0x42},       // bit 30 likewise
      {0x09000000, 9},          // no art type
      {0x00000000, kItems},     // items
  };
  for (const Case& c : cases) EXPECT_EQ(ArtType(c.frmId), c.type) << std::hex << c.frmId;
}

}  // namespace
}  // namespace zorvil::gamedata
