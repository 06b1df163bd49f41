/*
 * Checks how CMap reads the start of a map file, the 236-byte header and the variables behind it,
 * and how bad files are turned down. Good cases send MapBuilder's bytes through ReadMap and query
 * the result; refusal cases use Refusal, which yields the message text. Tiles follow the variables
 * directly, so the reader's final offset shows whether both counts were applied.
 */
#include "mapdoc/Map.h"

#include <gtest/gtest.h>

#include "MapFixtures.h"

namespace zorvil::mapdoc::testing {
namespace {

// Stops where the tiles begin and stores that offset in end if given. Some callers pass temporary
// bytes and query the map later, so CMap must not point into them.
CMap ReadMap(const std::vector<uint8_t>& bytes, size_t* end = nullptr) {
  gamedata::BeReader reader(bytes);
  CMap map;
  map.Read(reader);
  if (end) *end = reader.Offset();
  return map;
}

TEST(MapTest, ElevationFlagsDecideTheLayers) {
  // Bit 0x02 leaves out elevation 0, 0x04 elevation 1, 0x08 elevation 2; no other bit counts.
  struct Case {
    uint32_t flags;
    uint32_t masked;
    std::vector<int> present;
  } const cases[] = {
      {0x00, 0x00, {0, 1, 2}}, {0x08, 0x08, {0, 1}}, {0x0C, 0x0C, {0}},    {0x02, 0x02, {1, 2}},
      {0x04, 0x04, {0, 2}},    {0x06, 0x06, {2}},    {0x0A, 0x0A, {1}},    {0x09, 0x08, {0, 1}},
      {0xF1, 0x00, {0, 1, 2}}, {0x1D, 0x0C, {0}},    {0x05, 0x04, {0, 2}}, {0x07, 0x06, {2}},
  };
  for (const Case& c : cases) {
    const CMap map = ReadMap(MapBuilder(20).Flags(c.flags).Bytes());
    std::vector<int> present;
    // -1 and 3 lie outside the three possible elevations and must be answered with false.
    for (int e = -1; e <= 3; ++e) {
      if (map.HasElevation(e)) present.push_back(e);
    }
    EXPECT_EQ(present, c.present) << c.flags;
    EXPECT_EQ(map.ElevationCount(), int(c.present.size())) << c.flags;
    EXPECT_EQ(map.ElevationFlags(), c.masked) << c.flags;
    EXPECT_EQ(map.TileColumns(), 100);
    // Rows count the layers present: elevations 0 and 2 give 200, not 300.
    EXPECT_EQ(map.TileRows(), 100 * int(c.present.size()));
  }
}

TEST(MapTest, VariablesAreReadGlobalsFirstAndWrittenBackUnchanged) {
  MapBuilder built(20);
  built.Name("CAVE.MAP").GlobalVars({0x11111111, 0x22222222}).LocalVars({0xAABBCCDD}).HeaderWord(0x14, 0xDEADBEEF);
  // This word and the one at 0x14 must come back from WriteTo as they were read.
  built.HeaderWord(0x80, 0x01020304);
  const std::vector<uint8_t> bytes = built.Bytes();
  size_t end = 0;
  const CMap map = ReadMap(bytes, &end);
  EXPECT_EQ(map.GlobalCount(), 2u);
  EXPECT_EQ(map.LocalCount(), 1u);
  EXPECT_EQ(Word(map.GlobalVariables(), 4), 0x22222222u);
  EXPECT_EQ(Word(map.LocalVariables(), 0), 0xAABBCCDDu);
  // Two globals and one local put the tiles at 236 + 8 + 4 = 248.
  EXPECT_EQ(end, built.Layout().tiles);
  std::vector<uint8_t> out;
  map.WriteTo(out);
  EXPECT_EQ(out, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(end)));
}

TEST(MapTest, NoVariablesMeansTheTilesStartAfterTheHeader) {
  size_t end = 0;
  ReadMap(MapBuilder(20).Bytes(), &end);
  EXPECT_EQ(end, 236u);
}

TEST(MapTest, InfoLineNamesTheGameTheNameAndTheCounts) {
  struct Case {
    uint32_t version;
    const char* expected;
  } const cases[] = {{19, "[CINDRAL 1] ARROYO.MAP :: 1 local var(s) :: 2 global var(s)"},
                     {20, "[CINDRAL 2] ARROYO.MAP :: 1 local var(s) :: 2 global var(s)"},
                     {0, "[CINDRAL 2] ARROYO.MAP :: 1 local var(s) :: 2 global var(s)"}};
  // Of the versions tried, 19 gives game 1, while 20 and 0 give 2.
  for (const Case& c : cases) {
    const CMap map = ReadMap(MapBuilder(c.version).Name("ARROYO.MAP").GlobalVars({1, 2}).LocalVars({3}).Bytes());
    EXPECT_EQ(map.InfoLine(), c.expected);
  }
  // A name of 16 characters has no terminating zero byte.
  EXPECT_EQ(ReadMap(MapBuilder(20).Name("ABCDEFGHIJKLMNOP").Bytes()).Name(), "ABCDEFGHIJKLMNOP");
}

TEST(MapTest, NameFieldTakesTheUpperCasedFileName) {
  struct Case {
    const char* path;
    std::string field;  // all 16 bytes
  } const cases[] = {
      {"d:\\work\\village.map", std::string("VILLAGE.MAP\0\0\0\0\0", 16)},
      {"/home/me/maps.v2/arroyo.map", std::string("ARROYO.MAP\0\0\0\0\0\0", 16)},
      {"/maps/a_very_long_name_01.map", "A_VERY_LONG_NAME"},
      {"plain.map", std::string("PLAIN.MAP\0\0\0\0\0\0\0", 16)},
  };
  for (const Case& c : cases) {
    // The old name fills the 16 bytes, so leftovers would show behind a shorter new one. The
    // expected strings state their length because a literal alone would end at its first zero
    // byte.
    CMap map = ReadMap(MapBuilder(20).Name("OLD NAME LONGER!").Bytes());
    map.SetNameFromPath(c.path);
    EXPECT_EQ(std::string(map.Header().begin() + 4, map.Header().begin() + 20), c.field) << c.path;
  }
}

TEST(MapTest, FlagsLeavingOutEveryElevationAreRefused) {
  // Masked with 0x0E the three values are equal, so one message fits them.
  for (const uint32_t flags : {0x0Eu, 0x0Fu, 0xFEu}) {
    EXPECT_EQ(Refusal(MapBuilder(20).Flags(flags)),
              "Cannot read map \"bad.map\": elevation flags 0x0E (header offset 0x28 masked with 0x0E) leave out "
              "every elevation, so the map has none")
        << flags;
  }
}

TEST(MapTest, TruncatedHeaderVariablesOrTilesAreRefused) {
  MapBuilder built(20);
  built.Elevations(1).GlobalVars({1, 2, 3}).LocalVars({4, 5});
  const std::vector<uint8_t> bytes = built.Bytes();
  const MapLayout layout = built.Layout();
  struct Case {
    // Bytes kept from the front of the file. The sections start at 236, 248 and 256, and the
    // messages name the start of the section that does not fit, not the cut. The last case is one
    // byte short of an elevation's 40000.
    size_t cut;
    const char* reason;
  } const cases[] = {
      {0, "file ends inside the map header at offset 0"},
      {100, "file ends inside the map header at offset 0"},
      {layout.globals + 5, "count too large for the global variables at offset 236"},
      {layout.locals + 4, "count too large for the local variables at offset 248"},
      {layout.tiles + 39999, "count too large for the tile layers at offset 256"},
  };
  for (const Case& c : cases) {
    const std::string refusal = Refusal(built, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(c.cut)));
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.cut << ": " << refusal;
  }
}

TEST(MapTest, VariableCountsLargerThanTheFileAreRefusedBeforeAllocating) {
  // 0xFFFFFFF0 variables of 4 bytes come to 17179869120 bytes, which does not fit in 32 bits, so
  // the size must be computed in a wider type or the count compared with the words left.
  for (size_t offset : {size_t{0x30}, size_t{0x20}}) {
    const std::string refusal = Refusal(MapBuilder(20).HeaderWord(offset, 0xFFFFFFF0));
    EXPECT_NE(refusal.find("count too large for the"), std::string::npos) << refusal;
  }
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
