// Find and go to over the demo town: queries as a user types them, the hits
// they give (elevation, hex, prototype, in a stable order), and the texts
// that are refused with their reasons.
#include "find/Find.h"

#include <gtest/gtest.h>

#include <memory>

#include "drawing/Geometry.h"
#include "find/FindSession.h"
#include "gamekit/DemoGame.h"

namespace zorvil::find {
namespace {

using testing::TempDir;

// The demo game written once, and its town read as the editor reads it.
struct DemoTown {
  // Must stay declared before session: members are built in order and destroyed in reverse, so the
  // folder exists before the session reads from it and outlives it.
  TempDir dir;
  testing::FindSession session;
  // The arguments are evaluated before FindSession's constructor body runs, so Written has put the
  // game on disk by the time the map is loaded. A map that cannot be read throws from here.
  DemoTown() : session(Written(dir), dir / "start", dir / "game" / "data" / "maps" / "demotown.map") {}
  // Returns the game folder so that the writing can take place inside the initializer list, as the
  // session's first argument.
  static std::filesystem::path Written(const TempDir& dir) {
    gamekit::demo::WriteDemoGame(dir / "game", {2, dir / "start"});
    return dir / "game";
  }
};

// Built on the first call, inside whichever test runs first, and then shared by the rest. What one
// test changes in the session is seen by later ones, so compare counters before and after rather
// than with fixed values.
testing::FindSession& Town() {
  static DemoTown town;
  return town.session;
}

// The part of a FindHit that the query table compares. The defaulted equality lets EXPECT_EQ
// compare whole vectors, so the order of hits counts as well as their content.
struct Hit {
  int elevation;
  int32_t hex;
  uint32_t pid;
  friend bool operator==(const Hit&, const Hit&) = default;
};
// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Hit. The pid is written in hexadecimal because its top byte is the object type:
// 0x0200000e is type 2, number 14.
void PrintTo(const Hit& h, std::ostream* os) {
  *os << "{" << h.elevation << ", " << h.hex << ", 0x" << std::hex << h.pid << "}";
}

// A query as typed into the Find window's fields; null fields are left empty.
struct Typed {
  // The rows below use designated initializers, which must follow the order of these fields. Null
  // means the field is skipped; an empty string would be parsed, and refused.
  const char* proto = nullptr;
  const char* name = nullptr;
  const char* type = nullptr;
  const char* script = nullptr;
  const char* hexes = nullptr;
  // Not null like the others, because QueryOf parses the elevation every time.
  const char* elevation = "all";
};

// Sends each filled field through its own parser, so a row tests parsing and searching together. A
// text refused by one of the Parse functions makes value() throw, which fails the test at once
// instead of searching with a criterion left out.
FindQuery QueryOf(const Typed& typed) {
  FindQuery query;
  // The elevations the town really has; an elevation typed in a row is accepted only if it is
  // among them.
  const gamedata::ElevationSet present = Town().document->Map().Elevations();
  if (typed.proto) {
    // SetProtoText writes into the query and returns the reason for a refusal, so nullopt means
    // the number was taken.
    EXPECT_EQ(SetProtoText(query, typed.proto), std::nullopt);
  }
  if (typed.name) query.name = ParseNameText(typed.name).value.value();
  if (typed.type) query.type = ParseTypeText(typed.type).value.value();
  if (typed.script) query.script = ParseScriptText(typed.script).value.value();
  if (typed.hexes) query.hexes = ParseHexRangeText(typed.hexes).value.value();
  // Two optionals are nested here: the outer one tells whether the text was accepted, the inner
  // one which elevation was meant. For "all" the inner one is empty, and value() passes that on as
  // no limit.
  query.elevation = ParseElevationText(typed.elevation, present).value.value();
  return query;
}

// Keeps the order FindObjects gives and drops the name, script and key, which
// HitsCarryNamesAndScripts checks.
std::vector<Hit> Search(const FindQuery& query) {
  FindNames names = Town().Names();
  std::vector<Hit> hits;
  for (const FindHit& h : FindObjects(Town().Objects(), query, names)) hits.push_back({h.elevation, h.hex, h.protoId});
  return hits;
}

// The text in what only labels a failure.
struct QueryCase {
  const char* what;
  Typed typed;
  std::vector<Hit> expected;
};

// Expected hits are listed by rising elevation, then by rising hex. A hex number is column + 200 *
// row, so "93, 92" is 93 + 18400 = 18493, the same hex as the row above it. "95,95-90,90" covers
// columns and rows 90 to 95, which takes in 18890 (column 90, row 94). Number 14 without a type
// finds both scenery 0x0200000e and item 0x0000000e; adding a type leaves one of them.
const QueryCase kQueries[] = {
    {"name, any case, every elevation", {.name = "cHeSt"}, {{0, 18493, 0x4}, {2, 19906, 0x4}}},
    {"name part in two names",
     {.name = "GUARD"},
     {{0, 19289, 0x01000002}, {0, 19300, 0x01000001}, {0, 20078, 0x01000001}, {1, 19099, 0x01000001}}},
    {"name on one elevation", {.name = "guard", .elevation = "1"}, {{1, 19099, 0x01000001}}},
    {"name nobody has", {.name = "dragon"}, {}},
    {"prototype number of any type",
     {.proto = "14"},
     {{0, 18898, 0x0200000e}, {0, 22908, 0x0200000e}, {1, 19292, 0x0000000e}}},
    {"prototype number of one type", {.proto = " 14 ", .type = "items"}, {{1, 19292, 0x0000000e}}},
    {"whole prototype identifier", {.proto = "0x02000001"}, {{0, 16492, 0x02000001}}},
    {"type on one elevation",
     {.type = "Critters", .elevation = "2"},
     {{2, 20700, 0x01000005}, {2, 21103, 0x01000005}, {2, 21701, 0x01000003}}},
    {"item subtype by name", {.type = "items:container"}, {{0, 18493, 0x4}, {1, 18093, 0x10}, {2, 19906, 0x4}}},
    {"scenery subtype by number and spelled with '-'",
     {.type = "2/ladder-up"},
     {{0, 19085, 0x02000012}, {2, 20101, 0x0200001e}}},
    {"scenery subtype portal", {.type = "scenery:portal"}, {{0, 18898, 0x0200000e}, {0, 22908, 0x0200000e}}},
    {"script list index", {.script = "3"}, {{0, 19289, 0x01000002}, {0, 19300, 0x01000001}, {1, 19099, 0x01000001}}},
    {"script name part, any case", {.script = "DOOR"}, {{0, 18898, 0x0200000e}, {0, 20301, 0x02000011}}},
    {"script index nobody has", {.script = "99"}, {}},
    {"one hex by number", {.hexes = "18493"}, {{0, 18493, 0x4}}},
    {"one hex by column,row", {.hexes = "93, 92"}, {{0, 18493, 0x4}}},
    {"hex rectangle, corners in any order",
     {.hexes = "95,95-90,90", .elevation = "0"},
     {{0, 18493, 0x4}, {0, 18890, 0x0200000a}, {0, 18892, 0x0200001c}}},
    // The light blocker lies flat and is stored before the lamp post standing on the same hex.
    {"objects on one hex keep their file order", {.hexes = "101,91"}, {{0, 18301, 0x0200008d}, {0, 18301, 0x0200000d}}},
    {"criteria together", {.type = "items", .script = "2"}, {{0, 18493, 0x4}, {1, 18093, 0x10}, {2, 19906, 0x4}}},
};

TEST(FindTest, QueriesOnTheDemoTownGiveTheirHitsInOrder) {
  // EXPECT rather than ASSERT, so one failing query does not hide the results of the others.
  for (const QueryCase& c : kQueries) EXPECT_EQ(Search(QueryOf(c.typed)), c.expected) << c.what;
}

TEST(FindTest, HitsCarryNamesAndScripts) {
  testing::FindSession& town = Town();
  FindNames names = town.Names();
  FindQuery query;
  // Index 1 with an empty name: the empty name sets no further condition, and the door is found by
  // its index alone.
  query.script = ScriptFilter{1, ""};
  const std::vector<FindHit> hits = FindObjects(town.Objects(), query, names);
  // Stops the test here if the count is wrong, since the lines below read hits[0].
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].name, "Wooden Door");
  EXPECT_EQ(hits[0].scriptIndex, 1);
  EXPECT_EQ(hits[0].scriptName, "door.int");
  // Hex 18898 is 98 + 200 * 94, hence column 98 and row 94.
  EXPECT_EQ(hits[0].Column(), 98);
  EXPECT_EQ(hits[0].Row(), 94);
  // The key selects the very record in the editor.
  const std::optional<mapdoc::RecordView> record = town.Objects().Find(hits[0].key);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->RawHex(), 18898);
  // A search reads prototypes without marking them as used by the map.
  const int usedBefore = town.prototypes->UsedCount[gamedata::kScenery];
  // Starts from a fresh query so that the script filter above does not narrow the name search.
  query = FindQuery{};
  query.name = "a";
  // The search must find something, or the unchanged count below would prove nothing.
  EXPECT_FALSE(FindObjects(town.Objects(), query, names).empty());
  EXPECT_EQ(town.prototypes->UsedCount[gamedata::kScenery], usedBefore);
}

TEST(FindTest, AScriptFilterWithoutIndexOrNameFindsEveryScriptedObject) {
  FindQuery query;
  // A filter that is present but holds neither index nor name asks for any script at all, which
  // differs from leaving query.script unset. The guard at hex 20078, found by name in the table
  // above, is therefore missing from the hits.
  query.script = ScriptFilter{};
  query.type = TypeFilter{gamedata::kCritters, std::nullopt};
  query.elevation = 0;
  // The town's critters but the guard by the pond, who has no script.
  EXPECT_EQ(Search(query),
            (std::vector<Hit>{
                {0, 19289, 0x01000002}, {0, 19300, 0x01000001}, {0, 19507, 0x01000003}, {0, 19702, 0x01000004}}));
}

TEST(FindTest, AnEmptyQueryFindsNothing) {
  FindQuery query;
  query.elevation = 0;  // an elevation alone is no criterion
  EXPECT_TRUE(query.IsEmpty());
  // The result is no hits, not every object on elevation 0.
  EXPECT_TRUE(Search(query).empty());
}

TEST(FindTest, TypedTextIsParsed) {
  EXPECT_EQ(ParseTypeText(" misc ").value, (TypeFilter{5, std::nullopt}));
  // Case and spaces do not matter, even inside the subtype's name; subtype 3 is ladderdown.
  EXPECT_EQ(ParseTypeText("scenery / Ladder Down").value, (TypeFilter{2, 3}));
  EXPECT_EQ(ParseTypeText("0:6").value, (TypeFilter{0, 6}));
  // 20100 is column 100, row 100 and 26130 is column 130, row 130. The two are corners of a
  // rectangle, not the ends of a run of hex numbers.
  EXPECT_EQ(ParseHexRangeText("20100..26130").value, (HexRange{100, 130, 100, 130}));
  // The whole map equals a default HexRange.
  EXPECT_EQ(ParseHexRangeText("0,0-199,199").value, HexRange{});
  EXPECT_EQ(ParseScriptText("0x10").value->index, 16u);
  EXPECT_EQ(ParseScriptText("guard.int").value->name, "guard.int");
  const gamedata::ElevationSet two = gamedata::ElevationSet::FirstOf(2);
  // The outer optional is filled and the inner one empty: accepted, and meaning every elevation.
  EXPECT_EQ(ParseElevationText("ALL", two).value, std::optional<std::optional<int>>(std::optional<int>()));
  EXPECT_EQ(ParseElevationText("1", two).value, std::optional<std::optional<int>>(1));
}

// Texts refused, each with its reason.
TEST(FindTest, BadTextIsRefusedWithItsReason) {
  struct Case {
    // Picks the parser in the loop below; a name not matched there is treated as an elevation.
    const char* field;
    const char* text;
    const char* reason;
  };
  const gamedata::ElevationSet two = gamedata::ElevationSet::FirstOf(2);
  // Several rows sit just past a limit: 40000 is 200 * 200, one more than the last hex, and row
  // 200 follows the last row, 199. Elevation 2 is refused as absent from a map with elevations 0
  // and 1, while -1 is refused as no elevation at all, so the reasons differ.
  const Case cases[] = {
      {"proto", "", "Type a prototype number."},
      {"proto", "oak", "'oak' is not a prototype number."},
      {"proto", "-4", "'-4' is not a prototype number."},
      {"proto", "0", "Prototype numbers start at 1."},
      {"proto", "0x09000004",
       "'0x09000004' is not a prototype identifier: type 0 to 5 in the top byte, number 1 to 65535 in the low 16 "
       "bits."},
      {"proto", "99999999999", "'99999999999' is not a prototype number."},
      {"name", "   ", "Type a part of a name."},
      {"type", "", "Type an object type: items, critters, scenery, walls, tiles or misc."},
      {"type", "dragons", "'dragons' is not an object type: items, critters, scenery, walls, tiles or misc (0 to 5)."},
      {"type", "6", "'6' is not an object type: items, critters, scenery, walls, tiles or misc (0 to 5)."},
      {"type", "walls:door", "Only items and scenery have subtypes."},
      {"type", "items:sword",
       "'sword' is not a subtype of items: armor, container, drug, weapon, ammo, misc, key (0 to 6)."},
      {"type", "scenery:6",
       "'6' is not a subtype of scenery: portal, stairs, elevator, ladderdown, ladderup, generic (0 to 5)."},
      {"script", " ", "Type a script number or a part of its name."},
      {"script", "12x", "'12x' is not a script number."},
      {"hexes", "", "Type a hex, or two hexes joined by '-' for the area between them."},
      {"hexes", "40000", "Hex 40000 is not on the map: hex numbers run from 0 to 39999."},
      {"hexes", "10,200", "Hex 10,200 is not on the map: columns and rows run from 0 to 199."},
      {"hexes", "10-", "Type a hex number or column,row."},
      {"hexes", "a,b", "'a,b' is not a hex: type a hex number (0 to 39999) or column,row (0 to 199)."},
      {"elevation", "2", "Elevation 2 is not in this map."},
      {"elevation", "-1", "'-1' is not an elevation: type 0, 1, 2 or all."},
      {"elevation", "", "'' is not an elevation: type 0, 1, 2 or all."},
  };
  for (const Case& c : cases) {
    const std::string field = c.field;
    std::string reason;
    if (field == "proto") {
      FindQuery query;
      reason = SetProtoText(query, c.text).value_or("(accepted)");
      // A refused number must leave the query without any criterion.
      EXPECT_TRUE(query.IsEmpty()) << c.text;
    } else if (field == "name") {
      reason = ParseNameText(c.text).error;
    } else if (field == "type") {
      reason = ParseTypeText(c.text).error;
    } else if (field == "script") {
      reason = ParseScriptText(c.text).error;
    } else if (field == "hexes") {
      reason = ParseHexRangeText(c.text).error;
    } else {
      reason = ParseElevationText(c.text, two).error;
    }
    EXPECT_EQ(reason, c.reason) << c.field << " '" << c.text << "'";
  }
}

TEST(FindTest, GoToHexGivesTheHexAndItsScreenPoint) {
  const gamedata::ElevationSet all = gamedata::ElevationSet::FirstOf(3);
  struct Case {
    const char* text;
    int elevation;
    GoToTarget expected;
  };
  // The first and last hex have their screen points written out as numbers, which pins the
  // geometry without relying on HexToScreen. 0x5A5B is 23131, that is 131 + 200 * 115.
  const Case cases[] = {
      {"23111", 2, {23111, 111, 115, 2, drawing::HexToScreen(111, 115)}},
      {" 111 , 115 ", 0, {23111, 111, 115, 0, drawing::HexToScreen(111, 115)}},
      {"0", 1, {0, 0, 0, 1, {4816, 11}}},
      {"199,199", 0, {39999, 199, 199, 0, {3216, 3587}}},
      {"0x5A5B", 0, {23131, 131, 115, 0, drawing::HexToScreen(131, 115)}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseGoToHex(c.text, c.elevation, all).value, c.expected) << c.text;

  struct Bad {
    const char* text;
    int elevation;
    const char* reason;
  };
  // Only elevation 0 is present, so the valid hex 23111 is refused on elevation 1 and on 7, both
  // with the same wording.
  const gamedata::ElevationSet one = gamedata::ElevationSet::FirstOf(1);
  const Bad bad[] = {
      {"", 0, "Type a hex number or column,row."},
      {"40000", 0, "Hex 40000 is not on the map: hex numbers run from 0 to 39999."},
      {"-1", 0, "'-1' is not a hex: type a hex number (0 to 39999) or column,row (0 to 199)."},
      {"200,0", 0, "Hex 200,0 is not on the map: columns and rows run from 0 to 199."},
      {"12,", 0, "'12,' is not a hex: type a hex number (0 to 39999) or column,row (0 to 199)."},
      {"1,2,3", 0, "'1,2,3' is not a hex: type a hex number (0 to 39999) or column,row (0 to 199)."},
      {"oak tree", 0, "'oak tree' is not a hex: type a hex number (0 to 39999) or column,row (0 to 199)."},
      {"23111", 1, "Elevation 1 is not in this map."},
      {"23111", 7, "Elevation 7 is not in this map."},
  };
  for (const Bad& b : bad) {
    const Parsed<GoToTarget> parsed = ParseGoToHex(b.text, b.elevation, one);
    // A refused text must also make the result convert to false, not just carry a reason.
    EXPECT_FALSE(parsed) << b.text;
    EXPECT_EQ(parsed.error, b.reason) << b.text;
  }
}

}  // namespace
}  // namespace zorvil::find
