// zorvil-tool map new | set, run as the real program, and the settings as
// map dump and map diff name them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gamedata/Bytes.h"
#include "gamekit/MapBuilder.h"
#include "gamekit/TextWriters.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

namespace zorvil {
namespace {

using gamekit::MapBuilder;
using gamekit::MapObject;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;

// A start folder whose script list has three lines.
struct MapSettingsCommandTest : ::testing::Test {
  TempDir dir;

  MapSettingsCommandTest() {
    WriteFile(dir / "settings.ini", std::string("[HKEY_LOCAL_MACHINE]\n"));
    // Script numbers are checked against this list: script=3 is accepted below and script=4
    // refused.
    WriteFile(dir / "scripts/scripts.lst", gamekit::LstText({"town.int ; The town", "cave.int ; A cave", "x.int"}));
  }

  ToolResult Run(const std::vector<std::string>& words) const {
    return RunTool(words, dir.Path(), dir.Path(), dir / "settings.ini");
  }
  // Writes the map into the test's folder, replacing one of that name, and returns the full path
  // for the command line.
  std::string Map(const std::string& name, const MapBuilder& map) const {
    WriteFile(dir / name, map.Bytes());
    return (dir / name).string();
  }
};

// The header words are set to values other than zero, so a command that clears a neighbouring
// field is noticed. 20100 is hex (100,100), 100 * 200 + 100; the words at 0x24, 0x2C and 0x34 are
// the script, the light and the map number. A wall on each elevation shows which objects stay when
// elevations change.
MapBuilder Cave() {
  MapBuilder map(20);
  map.Name("CAVE.MAP").Elevations(2).GlobalVars({5}).LocalVars({6, 7});
  map.HeaderWord(0x14, 20100).HeaderWord(0x24, 2).HeaderWord(0x2C, 1).HeaderWord(0x34, 3);
  map.Floor(1, 4, 4, 9);
  map.Add(0, MapObject::Wall(1).At(3, 3));
  map.Add(1, MapObject::Wall(2).At(4, 4));
  return map;
}

TEST_F(MapSettingsCommandTest, NewMapsAreEmptyMapsOfTheirSettings) {
  struct Case {
    std::vector<std::string> options;
    uint32_t version;
    uint32_t flags;
  };
  // The flags mark missing elevations: 0x02 for 0, 0x04 for 1, 0x08 for 2. So "0" alone gives 0x04
  // + 0x08 = 0x0C, "2,1" gives 0x02 whatever the order, and no option at all keeps all three.
  const Case cases[] = {
      {{}, 20, 0x00},
      {{"--version", "19", "--elevations", "0"}, 19, 0x0C},
      {{"--elevations", "0,2"}, 20, 0x04},
      {{"--version", "19", "--elevations", "2,1"}, 19, 0x02},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The counter moves on here, so the name expected inside the map further down uses n - 1.
    const std::string name = "new" + std::to_string(n++) + ".map";
    std::vector<std::string> words{"map", "new", (dir / name).string()};
    words.insert(words.end(), c.options.begin(), c.options.end());
    const ToolResult r = Run(words);
    ASSERT_EQ(r.code, 0) << r.err;
    // The lowest elevation present, where the entrance must be. For 0x0C that is 0; for 0x02 it is
    // 1.
    const int first = (c.flags & 0x02) == 0 ? 0 : (c.flags & 0x04) == 0 ? 1 : 2;
    MapBuilder expected(c.version);
    expected.Name("NEW" + std::to_string(n - 1) + ".MAP").Flags(c.flags);
    // A new map's entrance is hex (100,100), its light is 1 and its map number, in the next line,
    // is -1.
    expected.HeaderWord(0x14, 20100).HeaderWord(0x18, uint32_t(first)).HeaderWord(0x2C, 1);
    expected.HeaderWord(0x34, 0xFFFFFFFF);
    EXPECT_EQ(ReadFile(dir / name), expected.Bytes()) << name;
    // The new map reads as any other.
    const ToolResult info = Run({"map", "info", (dir / name).string()});
    EXPECT_EQ(info.code, 0) << info.err;
  }
  // An existing map is kept unless --force; bad options are usage errors.
  const std::vector<uint8_t> kept = ReadFile(dir / "new0.map");
  const ToolResult again = Run({"map", "new", (dir / "new0.map").string(), "--elevations", "0"});
  // A refusal to overwrite exits with 1, unlike the usage errors below, which exit with 2.
  EXPECT_EQ(again.code, 1);
  EXPECT_THAT(again.err, HasSubstr("--force"));
  EXPECT_EQ(ReadFile(dir / "new0.map"), kept);
  EXPECT_EQ(Run({"map", "new", (dir / "new0.map").string(), "--elevations", "0", "--force"}).code, 0);
  EXPECT_NE(ReadFile(dir / "new0.map"), kept);
  // A version other than 19 or 20, an empty list, an elevation named twice and one above 2. The
  // first element spells out its type because the loop deduces the list's type from it.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--version", "21"}, {"--elevations", ""}, {"--elevations", "0,0"},
        {"--elevations", "3"}}) {
    std::vector<std::string> words{"map", "new", (dir / "bad.map").string()};
    words.insert(words.end(), bad.begin(), bad.end());
    EXPECT_EQ(Run(words).code, 2) << bad[1];
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.map"));
  }
}

TEST_F(MapSettingsCommandTest, SetChangesTheFieldAloneOrNothing) {
  struct Case {
    const char* assignment;
    size_t offset;
    uint32_t word;
  };
  // An entrance is a hex number or a column and a row: 10,20 is 20 * 200 + 10 = 4010. 39999 is the
  // last hex, 199 * 200 + 199. Numbers may be written in hexadecimal, and -1 is stored as
  // 0xFFFFFFFF.
  const Case changes[] = {
      {"entrance=39999", 0x14, 39999},      {"entrance=10,20", 0x14, 4010},  {"entrance-elevation=1", 0x18, 1},
      {"entrance-direction=5", 0x1C, 5},    {"script=3", 0x24, 3},           {"script=0", 0x24, 0},
      {"light=0", 0x2C, 0},                 {"map-number=-1", 0x34, 0xFFFFFFFF},
      {"time=0x10", 0x38, 16},
  };
  const std::vector<uint8_t> original = Cave().Bytes();
  for (const Case& c : changes) {
    // Each case starts from a fresh file, so changes do not add up from one to the next.
    const std::string path = Map("cave.map", Cave());
    const ToolResult r = Run({"map", "set", path, c.assignment});
    ASSERT_EQ(r.code, 0) << c.assignment << ": " << r.err;
    const std::vector<uint8_t> bytes = ReadFile(path);
    // Stops here if the size changed; the loop below indexes both vectors with the same i.
    ASSERT_EQ(bytes.size(), original.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Skips the four bytes of the field itself, which are checked after the loop as one
      // big-endian word.
      if (i < c.offset || i >= c.offset + 4) {
        ASSERT_EQ(bytes[i], original[i]) << c.assignment << " byte " << i;
      }
    }
    EXPECT_EQ(gamedata::ReadBE32(bytes.data() + c.offset), c.word) << c.assignment;
  }
  // Mostly values just past a limit: hex 40000, direction 6, script 4 of a list of three,
  // elevation 2 in a map that has 0 and 1. 200,0 is refused for its column, although 200 alone is
  // a valid hex number. The last two are a value that is no number and an unknown setting.
  const char* refused[] = {"entrance=40000", "entrance=200,0",   "entrance-elevation=2", "entrance-direction=6",
                           "script=4",       "local-vars=70000", "map-number=-2",        "light=x",
                           "nothing=1"};
  for (const char* assignment : refused) {
    const std::string path = Map("cave.map", Cave());
    // A good change before the refused one is not written either.
    const ToolResult r = Run({"map", "set", path, "light=5", assignment});
    EXPECT_NE(r.code, 0) << assignment;
    EXPECT_FALSE(r.err.empty()) << assignment;
    EXPECT_EQ(ReadFile(path), original) << assignment;
  }
}

TEST_F(MapSettingsCommandTest, SetResizesVariablesAndElevationsAndDumpAndDiffNameTheFields) {
  const std::string before = Map("before.map", Cave());
  const std::string path = Map("cave.map", Cave());
  // Global variables grow from one to three, filled up with zeros; local variables shrink from two
  // to one, losing the 7. The entrance 5,5 becomes 5 * 200 + 5 = 1005.
  const ToolResult r = Run({"map", "set", path, "global-vars=3", "local-vars=1", "elevations=1,2", "entrance=5,5"});
  ASSERT_EQ(r.code, 0) << r.err;
  // As if built so: elevation 0 with its wall gone, elevation 2 added empty,
  // the entrance moved with it to elevation 1.
  MapBuilder expected(20);
  expected.Name("CAVE.MAP").Flags(0x02).GlobalVars({5, 0, 0}).LocalVars({6});
  expected.HeaderWord(0x14, 1005).HeaderWord(0x18, 1).HeaderWord(0x24, 2).HeaderWord(0x2C, 1).HeaderWord(0x34, 3);
  expected.Floor(1, 4, 4, 9);
  // Elevation 1 keeps its wall and its floor tile.
  expected.Add(1, MapObject::Wall(2).At(4, 4));
  EXPECT_EQ(ReadFile(path), expected.Bytes());

  const ToolResult dump = Run({"map", "dump", path});
  ASSERT_EQ(dump.code, 0) << dump.err;
  // The dump names the header words that the builder above sets by offset, which ties each name to
  // its place.
  EXPECT_THAT(dump.out, HasSubstr("  entrance: 1005 (5,5)\n  entrance elevation: 1\n  entrance direction: 0\n"
                                  "  script: 2\n  light: 1\n  map number: 3\n  time: 0\n"));
  const ToolResult diff = Run({"map", "diff", before, path});
  EXPECT_THAT(diff.out, HasSubstr("header entrance: 20100 (100,100) -> 1005 (5,5)\n"));
  EXPECT_THAT(diff.out, HasSubstr("header entrance elevation: 0 -> 1\n"));
  // The diff lists the elevations themselves, not the flags that encode them.
  EXPECT_THAT(diff.out, HasSubstr("header elevations: 0 1 -> 1 2\n"));
}

}  // namespace
}  // namespace zorvil
