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

}  // namespace
}  // namespace zorvil::gamedata
