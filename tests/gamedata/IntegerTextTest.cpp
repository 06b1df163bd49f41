/*
 * Pins down how integer text becomes a 32-bit value: the unsigned and signed readers give the same
 * bits, and text that is no integer gives nullopt rather than a partial value.
 */
#include "gamedata/IntegerText.h"

#include <gtest/gtest.h>

namespace zorvil::gamedata {
namespace {

TEST(IntegerTextTest, DecimalAndTheHexadecimalPrefixes) {
  struct Case {
    const char* text;
    std::optional<uint32_t> value;
  };
  // Decimal text must fit a signed 32-bit value, while hexadecimal may fill all 32 bits:
  // 2147483648 is refused, $FFFFFFFF passes. A minus sign wraps modulo 2^32, so -$10 gives
  // 0x100000000 - 0x10 = 0xFFFFFFF0. Leading blanks are skipped, but a trailing one is refused.
  const Case cases[] = {
      {"$10", 16},
      {"0x10", 16},
      {"0X1f", 31},
      {"x10", 16},
      {"X10", 16},
      {"  42", 42},
      {"-1", 0xFFFFFFFF},
      {"-3", 0xFFFFFFFD},
      {"1a", std::nullopt},
      {"+7", 7},
      {"-$10", 0xFFFFFFF0},
      {"2147483647", 0x7FFFFFFF},
      {"-2147483648", 0x80000000},
      {"$FFFFFFFF", 0xFFFFFFFF},
      {"007", 7},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12 ", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"1.5", std::nullopt},
      {"0x1G", std::nullopt},
      {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},
      {"- 1", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntegerTextTest, SignedReadingKeepsTheBits) {
  EXPECT_EQ(ParseSignedInteger("-2147483648"), INT32_MIN);
  EXPECT_EQ(ParseSignedInteger("$FFFFFFFF"), -1);
  EXPECT_EQ(ParseSignedInteger("12"), 12);
  EXPECT_EQ(ParseSignedInteger("1a"), std::nullopt);
}

TEST(IntegerTextTest, TheErrorTextNamesTheText) {
  EXPECT_EQ(NotAnInteger("abc"), "'abc' is not a valid integer value");
}

}  // namespace
}  // namespace zorvil::gamedata
