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
