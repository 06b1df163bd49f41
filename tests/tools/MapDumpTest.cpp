// zorvil-tool map dump | diff, run as the real program on maps made by
// MapBuilder, with loose prototype files in the start folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gamekit/MapBuilder.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"
#include "tools/TownMaps.h"

namespace zorvil {
namespace {

using gamekit::ItemSubtype;
using gamekit::MapBuilder;
using gamekit::MapObject;
using gamekit::ScenerySubtype;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunTool;
using ::testing::StartsWith;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;

// What the diff cases change in the town.
struct Tweaks {
  // The defaults describe the unchanged town, so a case names just the fields it alters. This one
  // ends up in the object's word at 0x24.
  uint32_t weaponFlags = 0;
  // The weapon stands in row 5, so column 5 is hex 5 * 200 + 5 = 1005 and column 6 is 1006.
  int weaponColumn = 5;
  uint32_t ammo = 3;
  // Held by the chest that the critter carries, two levels down, so a change here tests the nested
  // path in the diff.
  uint32_t drugs = 2;
  uint32_t secondBarrelFlags = 0;
  // Adds a sixth object, on elevation 1, so it has no effect once upperFloor is off.
  bool extraDrug = false;
  // One floor tile on elevation 0 and a block of roof tiles on elevation 1. Like extraDrug, it is
  // ignored without the upper floor.
  bool tiles = false;
  // Variables are printed as signed numbers, so this default shows as -1.
  uint32_t global1 = 0xFFFFFFFF;
  int32_t scriptIndex = 5;
  bool upperFloor = true;  // elevation 1 and its objects
};

// Two elevations: a weapon and a critter carrying ammo and a chest of drugs on
// elevation 0; a ladder and two equal barrels on one hex on elevation 1.
MapBuilder Town(const Tweaks& t = {}) {
  MapBuilder map(20);
  map.Name(t.upperFloor ? "TOWN.MAP" : "HAMLET.MAP")
      .Elevations(t.upperFloor ? 2 : 1)
      .GlobalVars({7, t.global1})
      .LocalVars({3});
  // Two single tiles in row 4 break it into runs: 12 of tile 1, then 3, then 4, then 86 of tile 1,
  // which add up to the 100 columns.
  map.Floor(0, 12, 4, 3).Floor(0, 13, 4, 4);
  // The pair {15, 2} sets word 15 of the entry to 2, a word the dump mentions because it is not
  // zero. Kind 3, number 0 forms the id 0x03000000.
  map.Script(3, 0, t.scriptIndex, {{15, 2}}).Script(3, 1, -1).Script(4, 0, 6);
  map.Add(0, MapObject::Item(ItemSubtype::Weapon, 4).At(t.weaponColumn, 5).Flags(t.weaponFlags).Word(0x58, 12));
  map.Add(
      0,
      MapObject::Critter(1)
          .At(7, 5)
          .Script(0x04000000, 6)
          .Word(0x74, 25)
          .Holding(t.ammo, MapObject::Item(ItemSubtype::Ammo, 3))
          .Holding(1,
                   MapObject::Item(ItemSubtype::Container, 2).Holding(t.drugs, MapObject::Item(ItemSubtype::Drug, 1))));
  // Leaves before anything is put on elevation 1, so two objects remain and the settings for the
  // extra drug, the tiles and the second barrel do nothing.
  if (!t.upperFloor) return map;
  map.Add(1, MapObject::Scenery(ScenerySubtype::LadderDown, 1).At(8, 5));
  map.Add(1, MapObject::Scenery(ScenerySubtype::Generic, 2).At(20, 20));
  // By default this barrel equals the one before it in every word. The flags let a diff case alter
  // the second one alone.
  map.Add(1, MapObject::Scenery(ScenerySubtype::Generic, 2).At(20, 20).Flags(t.secondBarrelFlags));
  if (t.extraDrug) map.Add(1, MapObject::Item(ItemSubtype::Drug, 1).At(9, 9));
  if (t.tiles) {
    map.Floor(0, 50, 60, 9);
    // Columns 10 to 12 in rows 20 and 21 make six tiles, a full rectangle that the diff can give
    // as one line.
    for (int x = 10; x <= 12; ++x) map.Roof(1, x, 20, 7).Roof(1, x, 21, 7);
  }
  return map;
}

struct MapDumpTest : ::testing::Test {
  TempDir dir;

  // The folder member is built before this body runs, so the game files have a place to go.
  MapDumpTest() { testing::WriteTownGame(dir.Path()); }

  ToolResult Run(const std::vector<std::string>& words) const {
    return RunTool(words, dir.Path(), dir.Path(), dir / "settings.ini");
  }

  // Takes bytes and not a builder, so that a test can also store a map it has cut short.
  std::string Map(const std::string& name, const std::vector<uint8_t>& bytes) const {
    WriteFile(dir / name, bytes);
    return (dir / name).string();
  }
};

TEST_F(MapDumpTest, DumpIsStableAndNamesEveryPart) {
  const std::string path = Map("town.map", Town().Bytes());
  const ToolResult r = Run({"map", "dump", path});
  ASSERT_EQ(r.code, 0) << r.err;
  // A second run on the same file has to print the same text, as dumps are meant to be compared.
  EXPECT_EQ(Run({"map", "dump", path}).out, r.out);

  EXPECT_THAT(r.out, StartsWith("zorvil map dump 2\n"
                                "header\n"
                                "  version: 20\n"
                                "  name: \"TOWN.MAP\"\n"
                                "  local vars: 1\n"
                                "  global vars: 2\n"
                                "  flags: 0x00000008\n"
                                "  elevations: 0 1\n"
                                "  entrance: 0 (0,0)\n"
                                "  entrance elevation: 0\n"
                                "  entrance direction: 0\n"
                                "  script: 0\n"
                                "  light: 0\n"
                                "  map number: 0\n"
                                "  time: 0\n"
                                "globals\n"
                                "  0: 7\n"
                                "  1: -1\n"
                                "locals\n"
                                "  0: 3\n"
                                "floor elevation 0\n"
                                "  0: 100x1\n"));
  // Runs of equal tiles in a row; only the present elevations.
  EXPECT_THAT(r.out, HasSubstr("\n  4: 12x1 3 4 86x1\n"));
  // A row of equal tiles is one run: "100x1" is a hundred times tile 1.
  EXPECT_THAT(r.out, HasSubstr("\nroof elevation 1\n  0: 100x1\n"));
  // The missing elevation is not named anywhere; it shows just as the count of 1 near the end of
  // the dump.
  EXPECT_THAT(r.out, Not(HasSubstr("elevation 2")));
  // Script entries with the words that are not zero.
  EXPECT_THAT(r.out, HasSubstr("scripts kind 2\n"
                               "scripts kind 3\n"
                               "  entry id 0x03000000 index 5 w15=2\n"
                               "  entry id 0x03000001 index -1\n"
                               "scripts kind 4\n"
                               "  entry id 0x04000000 index 6\n"
                               "objects total: 5\n"
                               "objects elevation 0: 2\n"
                               "object elevation 0 hex 1005 (5,5) proto 0x00000004 [Type: ITEMS; SubType: Weapon]\n"
                               "  [0x00] Unknown1: 0\n"
                               "  [0x04] Object Hex Position: 1005\n"));
  // The properties window's names, the kind's own words included; inventories nested.
  EXPECT_THAT(r.out,
              HasSubstr("  [0x58] Ammo count: 12\n  [0x5C] Ammo proto ID: 0x00000000\nobject elevation 0 hex 1007 "
                        "(7,5) proto 0x01000001 [Type: CRITTERS]\n"));
  // These two words come from the critter's Script call; the id is that of the kind 4 entry in the
  // scripts section.
  EXPECT_THAT(r.out, HasSubstr("  [0x40] PID of Map Scripts: 0x04000000\n  [0x44] Script ID: 6\n"));
  EXPECT_THAT(r.out, HasSubstr("  [0x74] Current Hit points: 25\n"));
  // A carried object has no place on the map, so its position is -1. Its words are indented two
  // spaces more than those of its holder.
  EXPECT_THAT(r.out, HasSubstr("  entry amount 3 proto 0x00000003 [Type: ITEMS; SubType: Ammo]\n"
                               "    [0x00] Unknown1: 0\n"
                               "    [0x04] Object Hex Position: -1\n"));
  // The chest is itself carried, so what it holds follows its own words one level deeper still.
  EXPECT_THAT(r.out, HasSubstr("    [0x48] Sub Items Count: 1\n"
                               "    [0x4C] Unknown10: 0\n"
                               "    [0x50] Unknown11: 0\n"
                               "    [0x54] Unknown12: 0\n"
                               "    entry amount 2 proto 0x00000001 [Type: ITEMS; SubType: Drug]\n"));
  // The total of 5 counts objects on the map: two below and three here. Hex 1008 is 5 * 200 + 8,
  // and the top byte 2 of the id is scenery.
  EXPECT_THAT(r.out, HasSubstr("objects elevation 1: 3\n"
                               "object elevation 1 hex 1008 (8,5) proto 0x02000001 [Type: SCENERY; SubType: Ladder "
                               "Down]\n"));
  EXPECT_THAT(r.out, EndsWith("  [0x54] Unknown12: 0\nabsent elevation counts: 1\ntrailing bytes: 0\n"));
}

TEST_F(MapDumpTest, DumpShowsCarriedHeaderWordsAndTrailingBytes) {
  MapBuilder map(19);
  // The name holds a quote, a backslash and a control byte, which the dump must escape to stay on
  // one line. Word 0x34 is the map number, printed in decimal (0xABCD is 43981); 0x3C has no name
  // and appears by its offset in hex.
  map.Name("A\"B\\\x01").Elevations(1).HeaderWord(0x34, 0xABCD).HeaderWord(0x3C, 7).Trailing({0xAB, 0x01});
  const ToolResult r = Run({"map", "dump", Map("odd.map", map.Bytes())});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("  name: \"A\\\"B\\\\\\x01\"\n"));
  // The map's settings by name, always; other words when they are not zero.
  EXPECT_THAT(r.out, HasSubstr("  elevations: 0\n  entrance: 0 (0,0)\n  entrance elevation: 0\n"
                               "  entrance direction: 0\n  script: 0\n  light: 0\n  map number: 43981\n  time: 0\n"
                               "  [0x3C]: 0x00000007\nglobals\n"));
  // After the block: the missing elevations' zero counts, then the bytes carried.
  EXPECT_THAT(r.out, EndsWith("objects elevation 0: 0\nabsent elevation counts: 2\ntrailing bytes: 2\n  ab 01\n"));
}

struct DiffCase {
  // Shown by SCOPED_TRACE when a case fails, as the loop runs them all in one test.
  const char* name;
  // The second map of the diff; the first is the town with its defaults.
  Tweaks after;
  // The whole output, not a part of it. An empty string means no difference and also decides the
  // expected exit code.
  const char* expected;
};

// Fields not named keep their defaults, so one case differs from the town in one respect. The
// cases also fix how objects are paired: a weapon moved by a hex is one changed object, not a
// removal and an addition, and a changed second barrel is not mistaken for the first.
const DiffCase kDiffCases[] = {
    {"identical", {}, ""},
    {"one field",
     {.weaponFlags = 0x10},
     "changed object elevation 0 hex 1005 (5,5) proto 0x00000004 [Type: ITEMS; SubType: Weapon]\n"
     "  [0x24] Object Flags: 0x00000000 -> 0x00000010\n"},
    {"moved object",
     {.weaponColumn = 6},
     "changed object elevation 0 hex 1005 (5,5) proto 0x00000004 [Type: ITEMS; SubType: Weapon]\n"
     "  [0x04] Object Hex Position: 1005 -> 1006\n"},
    {"inventory amounts, nested too",
     {.ammo = 4, .drugs = 5},
     "changed object elevation 0 hex 1007 (7,5) proto 0x01000001 [Type: CRITTERS]\n"
     "  entry 1 (proto 0x00000003): amount: 3 -> 4\n"
     "  entry 2 (proto 0x00000002): entry 1 (proto 0x00000001): amount: 2 -> 5\n"},
    {"the second of two equal objects",
     {.secondBarrelFlags = 0x20},
     "changed object elevation 1 hex 4020 (20,20) proto 0x02000002 [Type: SCENERY; SubType: Generic]\n"
     "  [0x24] Object Flags: 0x00000000 -> 0x00000020\n"},
    {"added object",
     {.extraDrug = true},
     "objects total: 5 -> 6\n"
     "added object elevation 1 hex 1809 (9,9) proto 0x00000001 [Type: ITEMS; SubType: Drug]\n"},
    {"tiles",
     {.tiles = true},
     "floor elevation 0 (50,60): 1 -> 9\n"
     "roof elevation 1 (10,20)-(12,21): 6 tiles, 1 -> 7\n"},
    {"variable and script",
     {.global1 = 4, .scriptIndex = 8},
     "global 1: -1 -> 4\n"
     "changed script 0x03000000: index 5 -> 8\n"},
};

TEST_F(MapDumpTest, DiffListsWhatChanged) {
  // The unchanged town is written once, while after.map is written afresh for each case.
  const std::string before = Map("before.map", Town().Bytes());
  for (const DiffCase& c : kDiffCases) {
    SCOPED_TRACE(c.name);
    const ToolResult r = Run({"map", "diff", before, Map("after.map", Town(c.after).Bytes())});
    EXPECT_EQ(r.out, c.expected);
    // Looks at the first character: the terminator of an empty string gives 0 for equal maps,
    // anything else gives 1 for maps that differ.
    EXPECT_EQ(r.code, *c.expected ? 1 : 0) << r.err;
  }
}

// An elevation taken away: its objects are removed, its tiles not compared, and
// the map carries one more zero count of a missing elevation.
TEST_F(MapDumpTest, DiffOfARemovedElevation) {
  // The first map has the extra drug so that all four objects of the upper floor must be listed as
  // removed, taking the total from 6 to 2. The flags go from 8 to 0xC, as elevation 1 adds its own
  // bit, 4.
  const ToolResult r = Run({"map", "diff", Map("a.map", Town({.extraDrug = true}).Bytes()),
                            Map("b.map", Town({.upperFloor = false}).Bytes())});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(r.out,
            "header name: \"TOWN.MAP\" -> \"HAMLET.MAP\"\n"
            "header flags: 0x00000008 -> 0x0000000c\n"
            "header elevations: 0 1 -> 0\n"
            "objects total: 6 -> 2\n"
            "removed object elevation 1 hex 1008 (8,5) proto 0x02000001 [Type: SCENERY; SubType: Ladder Down]\n"
            "removed object elevation 1 hex 4020 (20,20) proto 0x02000002 [Type: SCENERY; SubType: Generic]\n"
            "removed object elevation 1 hex 4020 (20,20) proto 0x02000002 [Type: SCENERY; SubType: Generic]\n"
            "removed object elevation 1 hex 1809 (9,9) proto 0x00000001 [Type: ITEMS; SubType: Drug]\n"
            "absent elevation counts: 1 -> 2\n");
}

TEST_F(MapDumpTest, RefusedMapsAndBadArguments) {
  std::vector<uint8_t> truncated = Town().Bytes();
  // The town has no trailing bytes, so the ten cut off belong to the map data itself.
  truncated.resize(truncated.size() - 10);
  const std::string bad = Map("truncated.map", truncated);
  const std::string good = Map("town.map", Town().Bytes());

  const ToolResult dump = Run({"map", "dump", bad});
  EXPECT_EQ(dump.code, 1);
  EXPECT_EQ(dump.out, "");
  EXPECT_THAT(dump.err, StartsWith("Cannot read map \"" + bad + "\""));
  // The unreadable map is tried on either side, and the message must name it both times. Diff
  // exits with 2 here because 1 already means that the maps differ; dump has no such result and
  // uses 1.
  for (const auto& pair : {std::pair(bad, good), std::pair(good, bad)}) {
    const ToolResult diff = Run({"map", "diff", pair.first, pair.second});
    EXPECT_EQ(diff.code, 2);
    EXPECT_EQ(diff.out, "");
    EXPECT_THAT(diff.err, StartsWith("Cannot read map \"" + bad + "\""));
  }
  // Without the game's prototypes the record lengths are unknown: refused, not guessed.
  TempDir elsewhere;
  // The map is the good one and the settings file is the same; just the two folder arguments now
  // point to an empty folder, so the refusal comes from the prototypes.
  const ToolResult noGame = RunTool({"map", "dump", good}, elsewhere.Path(), elsewhere.Path(), dir / "settings.ini");
  EXPECT_EQ(noGame.code, 1);
  EXPECT_THAT(noGame.err, HasSubstr("which cannot be found"));

  EXPECT_EQ(Run({"map", "dump"}).code, 2);
  // One map is not enough for a diff, which is an error in the arguments and exits with 2, as does
  // a dump without a path.
  EXPECT_EQ(Run({"map", "diff", good}).code, 2);
}

}  // namespace
}  // namespace zorvil
