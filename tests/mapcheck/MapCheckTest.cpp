// The map check's table of checks: for each check a map with exactly that
// problem and a clean twin that differs only where the problem is.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "CheckGameFixture.h"
#include "drawing/Geometry.h"

namespace zorvil::mapcheck::testing {
namespace {

using gamedata::HexNumber;

// One row of the table. Both edits are applied to a fresh CleanMap, and elevation and hex say
// where the broken twin's problem must be reported. Problems of the whole map use kNoElevation or
// kNoHexGiven for the part of the place they lack.
struct Case {
  const char* code;
  std::function<void(MapBuilder&)> clean;   // the twin without the problem
  std::function<void(MapBuilder&)> broken;  // the same map with the problem
  int elevation;                            // where the problem is reported
  int32_t hex;
};

MapObject Wall() { return MapObject::Wall(1); }

const std::vector<Case>& Cases() {
  // Many twins stand on the two sides of a limit. Hexes run from 0 to 39999 (200 by 200), so 40000
  // is the first bad one. With five scripts listed, an object's script number counts from 0 (4 is
  // good, 5 is not), while the header word at 0x24 counts from 1 (5 is good, 6 is not). A code may
  // have several rows, one for each way to reach it.
  static const std::vector<Case> cases{
      // A critter whose prototype number is past the list (its art is fine).
      {"E01", [](MapBuilder& m) { m.Add(0, MapObject::Critter(2).At(1, 1)); },
       [](MapBuilder& m) { m.Add(0, MapObject::Critter(7).Frm(0x01000002).At(1, 1)); }, 0, HexNumber(1, 1)},
      // Art past the wall list, and art whose file is missing.
      {"E02", [](MapBuilder& m) { m.Add(1, Wall().At(3, 4)); },
       [](MapBuilder& m) { m.Add(1, Wall().Frm(0x03000009).At(3, 4)); }, 1, HexNumber(3, 4)},
      {"E02", [](MapBuilder& m) { m.Add(1, Wall().At(3, 4)); },
       [](MapBuilder& m) { m.Add(1, Wall().Frm(0x03000002).At(3, 4)); }, 1, HexNumber(3, 4)},
      // Bytes after the last block, and a total that disagrees with the counts.
      {"E03", [](MapBuilder&) {},
       [](MapBuilder& m) {
         // Four bytes that belong to no object, so the problem has neither elevation nor hex.
         m.Trailing({0, 0, 0, 7});
       },
       kNoElevation, kNoHexGiven},
      {"E03", [](MapBuilder&) {}, [](MapBuilder& m) { m.Total(9); }, kNoElevation, kNoHexGiven},
      {"E03", [](MapBuilder&) {}, [](MapBuilder& m) { m.Total(0xFFFFFFFF); }, kNoElevation, kNoHexGiven},
      {"E04", [](MapBuilder& m) { m.Add(0, Wall().At(5, 5)); },
       [](MapBuilder& m) { m.Add(0, Wall().At(5, 5).Word(0x28, 2)); }, 0, HexNumber(5, 5)},
      {"E05", [](MapBuilder& m) { m.Add(0, Wall().AtHex(39999)); },
       [](MapBuilder& m) { m.Add(0, Wall().AtHex(40000)); }, 0, 40000},
      {"E06",
       [](MapBuilder& m) {
         m.Add(2, MapObject::Critter(2).At(9, 9).Holding(1, MapObject::Item(ItemSubtype::Armor, 1)));
       },
       [](MapBuilder& m) {
         // The held armor has a hex of its own, 500, which a held item must not have. The problem
         // is reported at the holder's hex (9, 9), the one that can be found on the map, and not
         // at 500.
         m.Add(2, MapObject::Critter(2).At(9, 9).Holding(1, MapObject::Item(ItemSubtype::Armor, 1).AtHex(500)));
       },
       2, HexNumber(9, 9)},
      {"E07", [](MapBuilder& m) { m.Add(0, Wall().At(6, 6).Script(0x03000001, 4)); },
       [](MapBuilder& m) { m.Add(0, Wall().At(6, 6).Script(0x03000001, 5)); }, 0, HexNumber(6, 6)},
      {"E08", [](MapBuilder& m) { m.HeaderWord(0x24, 5); }, [](MapBuilder& m) { m.HeaderWord(0x24, 6); }, kNoElevation,
       kNoHexGiven},
      {"E09",
       [](MapBuilder& m) {
         m.Add(0, MapObject::Critter(2).At(8, 8).Holding(1, MapObject::Item(ItemSubtype::Armor, 1)));
       },
       [](MapBuilder& m) {
         // An amount of 0 is the first bad value below the range; the twin's 1 is the lowest good
         // one.
         m.Add(0, MapObject::Critter(2).At(8, 8).Holding(0, MapObject::Item(ItemSubtype::Armor, 1)));
       },
       0, HexNumber(8, 8)},
      {"E09",
       [](MapBuilder& m) {
         m.Add(0, MapObject::Critter(2).At(8, 8).Holding(1000000, MapObject::Item(ItemSubtype::Armor, 1)));
       },
       [](MapBuilder& m) {
         // The upper end of the same range: 1000000 is still accepted, one more is not.
         m.Add(0, MapObject::Critter(2).At(8, 8).Holding(1000001, MapObject::Item(ItemSubtype::Armor, 1)));
       },
       0, HexNumber(8, 8)},
      // A wall carries no inventory: its count word is not followed.
      {"E10", [](MapBuilder& m) { m.Add(0, Wall().At(7, 7)); },
       [](MapBuilder& m) { m.Add(0, Wall().At(7, 7).InventoryField(2)); }, 0, HexNumber(7, 7)},
      // Two rocks (not blocking) on one hex: the same frame is a double, another frame is not.
      {"W01",
       [](MapBuilder& m) {
         // kNoBlock keeps the two rocks from also counting as two blocking objects on one hex,
         // which would be a second problem beside W01.
         m.Add(0, MapObject::Item(ItemSubtype::Misc, 3).At(20, 20).Flags(kNoBlock));
         m.Add(0, MapObject::Item(ItemSubtype::Misc, 3).At(20, 20).Flags(kNoBlock).Frame(1));
       },
       [](MapBuilder& m) {
         m.Add(0, MapObject::Item(ItemSubtype::Misc, 3).At(20, 20).Flags(kNoBlock));
         m.Add(0, MapObject::Item(ItemSubtype::Misc, 3).At(20, 20).Flags(kNoBlock));
       },
       0, HexNumber(20, 20)},
      {"W02",
       [](MapBuilder& m) {
         m.Add(0, Wall().At(21, 21));
         m.Add(0, MapObject::Scenery(ScenerySubtype::Generic, 2).At(21, 21).Flags(kNoBlock));
       },
       [](MapBuilder& m) {
         // Only the missing kNoBlock flag differs from the twin: now wall and tree both block hex
         // (21, 21).
         m.Add(0, Wall().At(21, 21));
         m.Add(0, MapObject::Scenery(ScenerySubtype::Generic, 2).At(21, 21));
       },
       0, HexNumber(21, 21)},
      {"W03",
       [](MapBuilder& m) {
         m.Add(1, Wall().At(22, 22));
         m.Add(1, MapObject::Critter(2).At(23, 22));
       },
       [](MapBuilder& m) {
         // The twin's critter stands one column further on, at (23, 22), next to the wall instead
         // of on its hex.
         m.Add(1, Wall().At(22, 22));
         m.Add(1, MapObject::Critter(2).At(22, 22));
       },
       1, HexNumber(22, 22)},
      {"W04", [](MapBuilder& m) { m.Add(0, Wall().AtHex(kEntranceHex + 1)); },
       [](MapBuilder& m) { m.Add(0, Wall().AtHex(kEntranceHex)); }, 0, kEntranceHex},
      {"W05", [](MapBuilder& m) { m.HeaderWord(0x14, 39999); }, [](MapBuilder& m) { m.HeaderWord(0x14, 40000); }, 0,
       kNoHexGiven},
      {"W05", [](MapBuilder& m) { m.HeaderWord(0x18, 2); }, [](MapBuilder& m) { m.HeaderWord(0x18, 3); }, kNoElevation,
       kEntranceHex},
      {"W06", [](MapBuilder& m) { m.HeaderWord(0x1C, 5); }, [](MapBuilder& m) { m.HeaderWord(0x1C, 6); }, 0,
       kEntranceHex},
      {"W07",
       [](MapBuilder& m) { m.Add(0, MapObject::ExitGrid(16).Frm(0x02000002).At(30, 30).Word(0x58, 3).Word(0x60, 2)); },
       [](MapBuilder& m) { m.Add(0, MapObject::ExitGrid(16).Frm(0x02000002).At(30, 30).Word(0x58, 3).Word(0x60, 3)); },
       0, HexNumber(30, 30)},
      {"W07",
       [](MapBuilder& m) {
         // Both twins carry 99999 at 0x5C, which is past the last hex. It is not judged while the
         // word at 0x58 is 0xFFFFFFFF, but it is once that word is 1.
         m.Add(0, MapObject::ExitGrid(17).Frm(0x02000002).At(30, 30).Word(0x58, 0xFFFFFFFF).Word(0x5C, 99999));
       },
       [](MapBuilder& m) {
         m.Add(0, MapObject::ExitGrid(17).Frm(0x02000002).At(30, 30).Word(0x58, 1).Word(0x5C, 99999));
       },
       0, HexNumber(30, 30)},
      // Floor tile 3 is listed but has no file; tile 2 is fine. Hex (21, 41) lies under tile (10, 20).
      {"W08", [](MapBuilder& m) { m.Floor(0, 10, 20, 2).Floor(0, 11, 20, 2); },
       [](MapBuilder& m) { m.Floor(0, 10, 20, 3).Floor(0, 11, 20, 3); }, 0, HexNumber(21, 41)},
      {"W09",
       [](MapBuilder& m) { m.Add(0, MapObject::Scenery(ScenerySubtype::Portal, 1).At(40, 40).Frame(kDoorFrames - 1)); },
       [](MapBuilder& m) { m.Add(0, MapObject::Scenery(ScenerySubtype::Portal, 1).At(40, 40).Frame(kDoorFrames)); }, 0,
       HexNumber(40, 40)},
      // The game has no misc art list: a misc object using it is a note.
      {"N01", [](MapBuilder& m) { m.Add(0, MapObject::Misc(2).Frm(0x02000002).At(41, 41)); },
       [](MapBuilder& m) { m.Add(0, MapObject::Misc(2).At(41, 41)); }, 0, HexNumber(41, 41)},
      {"N02",
       [](MapBuilder& m) {
         m.Script(3, 5, 1);
         m.Add(0, Wall().At(42, 42).Script(0x03000005, 1));
       },
       [](MapBuilder& m) {
         // The map's script has the id 0x03000005, type 3 in the top byte and number 5 below it.
         // The twin's wall refers to that id; here no object does, and so the problem has no place
         // on the map.
         m.Script(3, 5, 1);
         m.Add(0, Wall().At(42, 42));
       },
       kNoElevation, kNoHexGiven},
  };
  return cases;
}

// Gives one line for each problem, with code, elevation:hex and sentence, to go into failure
// messages. No problems give an empty text.
std::string Describe(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& p : problems)
    text += "\n  " + p.code + " " + std::to_string(p.elevation) + ":" + std::to_string(p.hex) + " " + p.text;
  return text;
}

// The other tests add to CleanMap and count what is found, so their numbers hold only while the
// plain map yields nothing.
TEST(MapCheckTest, CleanMapHasNoProblems) {
  const CheckGame game = SmallGame();
  const std::vector<Problem> problems = Check(CleanMap(), game);
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(MapCheckTest, EachCheckFindsExactlyItsProblemAndNotInTheTwin) {
  const CheckGame game = SmallGame();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.code);
    // The builder is changed by the edit, so each twin starts from a new CleanMap. The clean one
    // goes first: it shows that what the twins have in common raises nothing by itself.
    MapBuilder clean = CleanMap();
    c.clean(clean);
    const std::vector<Problem> none = Check(clean, game);
    EXPECT_TRUE(none.empty()) << Describe(none);

    MapBuilder broken = CleanMap();
    c.broken(broken);
    const std::vector<Problem> found = Check(broken, game);
    // Must be an ASSERT, since the lines below read found[0]. It ends the whole test, so the rows
    // after a failing one are not run.
    ASSERT_EQ(found.size(), 1u) << Describe(found);
    EXPECT_EQ(found[0].code, c.code);
    EXPECT_EQ(found[0].elevation, c.elevation);
    EXPECT_EQ(found[0].hex, c.hex);
    // The expected severity is taken from the check's own table row, so a case does not repeat it.
    EXPECT_EQ(found[0].severity, FindCheck(c.code)->severity);
    EXPECT_FALSE(found[0].text.empty());
    EXPECT_EQ(found[0].text.back(), '.') << found[0].text;
    // A brace left in the sentence would be a placeholder that was not filled in.
    EXPECT_EQ(found[0].text.find('{'), std::string::npos) << found[0].text;
  }
}

// Guards the table above: a check that is added to CheckTable without a row in Cases fails here by
// its code.
TEST(MapCheckTest, EveryCheckOfTheTableHasACase) {
  std::set<std::string> tested;
  for (const Case& c : Cases()) tested.insert(c.code);
  for (const CheckRow& row : CheckTable()) EXPECT_TRUE(tested.count(row.code)) << row.code;
}

TEST(MapCheckTest, SentencesNameTheObjectByNameAndPrototype) {
  const CheckGame game = SmallGame();
  MapBuilder map = CleanMap();
  // The wall is added first, yet the sentence and protoId are about the critter, since it is the
  // one standing where it should not. 0x01000001 is type 1 in the top byte and number 1 below.
  map.Add(1, MapObject::Wall(1).At(22, 22));
  map.Add(1, MapObject::Critter(1).At(22, 22));
  const std::vector<Problem> found = Check(map, game);
  ASSERT_EQ(found.size(), 1u) << Describe(found);
  EXPECT_EQ(found[0].text, "Guard (critter 1) stands on a hex that Wall (wall 1) holds.");
  EXPECT_EQ(found[0].protoId, 0x01000001u);
  EXPECT_TRUE(found[0].key.Valid());
}

TEST(MapCheckTest, DoorsInDoorwaysAndBlockerMarkersAreNoDoubleBlocks) {
  CheckGame game = SmallGame();
  // The small game knows wall 1 only, so the blocker's prototype is added here. The object borrows
  // wall art 1, because the art list ends long before 621 and the map would otherwise have an art
  // problem as well.
  game.SetProto(gamedata::kWalls, 621, {true, {}, 0, "Wall Blocker"});
  MapBuilder map = CleanMap();
  // Two pairs share a hex: a wall with a door at (44, 44), and a blocker marker with a tree at
  // (45, 45). The scenery has no kNoBlock flag, so it is the exception for doors and markers that
  // keeps them from being reported.
  map.Add(0, MapObject::Wall(1).At(44, 44));
  map.Add(0, MapObject::Scenery(ScenerySubtype::Portal, 1).At(44, 44));
  map.Add(0, MapObject::Wall(621).Frm(0x03000001).At(45, 45));
  map.Add(0, MapObject::Scenery(ScenerySubtype::Generic, 2).At(45, 45));
  const std::vector<Problem> found = Check(map, game);
  EXPECT_TRUE(found.empty()) << Describe(found);
}

// The first game's rule: the 600th object of an elevation, a critter of
// prototype 146, holds one entry more than its count word says.
TEST(MapCheckTest, FirstGameExtraEntryIsNoCountProblem) {
  CheckGame game = SmallGame();
  game.SetProto(gamedata::kCritters, 146, {true, {}, 0, "Trader"});
  MapBuilder map(19);
  map.Elevations(1).HeaderWord(0x14, kEntranceHex);
  // The 599 walls take hexes 0 to 598, one each so that none doubles another, and make the critter
  // below the 600th object. Its hex 1000 is clear of them.
  for (int i = 0; i < 599; ++i) map.Add(0, MapObject::Wall(1).AtHex(i));
  // Two entries are held, then InventoryField sets the count word back to 1. Prototype 146 has no
  // art of its own in the small game, so the critter uses art 1.
  map.Add(0, MapObject::Critter(146)
                 .Frm(0x01000001)
                 .AtHex(1000)
                 .Holding(1, MapObject::Item(ItemSubtype::Armor, 1))
                 .Holding(1, MapObject::Item(ItemSubtype::Misc, 3))
                 .InventoryField(1));
  mapdoc::MapDocument document(game.MapPrototypes());
  ASSERT_FALSE(document.LoadBytes(map.Bytes(), "first.map").has_value());
  // The reader must have taken both entries. Had it followed the count word alone, the second
  // entry would be left over as bytes that belong to nothing.
  EXPECT_EQ(document.Objects().InventoryEntryCount(), 2u);
  const std::vector<Problem> found = CheckMap(PartsOf(document), game);
  EXPECT_TRUE(found.empty()) << Describe(found);
}

TEST(MapCheckTest, TileProblemsAreCountedOncePerTileNumber) {
  const CheckGame game = SmallGame();
  MapBuilder map = CleanMap();
  // Five roof tiles with the same number make one problem that counts 5. The floor tile is placed
  // after them but is reported first.
  for (int x = 0; x < 5; ++x) map.Roof(1, x, 3, 3);
  map.Floor(1, 0, 0, 77);
  const std::vector<Problem> found = Check(map, game);
  ASSERT_EQ(found.size(), 2u) << Describe(found);
  EXPECT_EQ(found[0].text,
            "Floor tile 77 has no art in the game (past the list's 4 entries); 1 tile(s) of this elevation use it.");
  EXPECT_EQ(found[1].text,
            "Roof tile 3 has no art in the game (the file art3.frm is missing); 5 tile(s) of this elevation use it.");
  // Each stands at a hex that lies on its first tile, so going to it shows the tile.
  const auto tileOf = [](int32_t hex) {
    const drawing::Point centre = drawing::HexToScreen(gamedata::HexColumn(hex), gamedata::HexRow(hex));
    return drawing::ScreenToTile(centre.x, centre.y, 0, 0);
  };
  EXPECT_EQ(tileOf(found[0].hex), (drawing::Point{0, 0}));
  // The roof tiles run from (0, 3) to (4, 3), so the first is (0, 3).
  EXPECT_EQ(tileOf(found[1].hex), (drawing::Point{0, 3}));
}

// A map that does not open never reaches CheckMap, so its problem is made from the load error: a
// fixed beginning, the error, and a full stop.
TEST(MapCheckTest, UnreadableMapIsAProblem) {
  const Problem p = UnreadableMapProblem("\"x.map\" ends inside the tile layers");
  EXPECT_EQ(p.code, kUnreadableCode);
  EXPECT_EQ(p.severity, Severity::Error);
  EXPECT_EQ(p.text, "The map cannot be read: \"x.map\" ends inside the tile layers.");
}

}  // namespace
}  // namespace zorvil::mapcheck::testing
