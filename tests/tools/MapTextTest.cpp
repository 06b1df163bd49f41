// The text form of a map (map dump, map build): every map the tests make
// dumps and builds back byte for byte, designers' hand edits build as
// expected, and malformed texts are refused with their line.
#include "maptext/MapText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "gamedata/Bytes.h"
#include "gamekit/DemoGame.h"
#include "gamekit/DemoMaps.h"
#include "gamekit/MapBuilder.h"
#include "gamekit/RealSizeGame.h"
#include "maptext/MapModel.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"
#include "tools/TownMaps.h"

namespace zorvil {
namespace {

using gamekit::ItemSubtype;
using gamekit::MapBuilder;
using gamekit::MapObject;
using gamekit::ScenerySubtype;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::TempDir;

using testing::Town;
using testing::TownEdit;

mapdoc::Prototypes Protos() { return testing::TownProtos(); }

// Returns an empty text when the map does not open, so no model is made from a document that
// failed to load.
std::string DumpOf(std::span<const uint8_t> bytes, const mapdoc::Prototypes& protos) {
  mapdoc::MapDocument document(protos);
  const std::optional<std::string> error = document.LoadBytes(bytes, "map");
  EXPECT_FALSE(error) << *error;
  return error ? std::string() : maptext::DumpText(maptext::ModelOf(bytes, document));
}

// Builds a text; the error as "LINE: message" when it is refused.
std::variant<std::vector<uint8_t>, std::string> Build(const std::string& text,
                                                      const mapdoc::Prototypes& protos = Protos(),
                                                      std::vector<maptext::TextError>* warnings = nullptr) {
  // Runs the two steps of a build: ParseText turns the text into a model and MapBytes turns the
  // model into bytes. Either step can refuse, and both errors carry a line, so the caller sees one
  // form, such as "3: expected ...". Warnings do not stop the build and are dropped when the
  // caller passes no list.
  maptext::MapModel model;
  std::vector<maptext::TextError> ignored;
  if (auto error = maptext::ParseText(text, model, warnings ? *warnings : ignored))
    return std::to_string(error->line) + ": " + error->message;
  std::vector<uint8_t> bytes;
  if (auto error = maptext::MapBytes(model, protos, bytes)) return std::to_string(error->line) + ": " + error->message;
  return bytes;
}

int LineOf(const std::string& text, const std::string& marker) {
  const size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  return 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
}

// Changes the first occurrence only. Since many records share the same lines, callers add a
// neighbouring line or the heading to reach the right one. A pattern that is not found fails the
// test instead of leaving the text unedited.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The lines of the record whose heading starts with `heading`, with its words and entries.
std::string Block(const std::string& text, const std::string& heading) {
  // The search includes the newline before the heading, so it matches at the start of a line only,
  // and the + 1 steps over that newline.
  const size_t start = text.find("\n" + heading) + 1;
  const size_t indent = heading.find_first_not_of(' ');
  // Takes the heading's line, then each following line indented deeper than it. For "object ..."
  // the indent is 0, so the record runs to the next line starting in the first column; for "
  // entry ..." it is 2, so the words at four spaces belong to it.
  size_t end = text.find('\n', start) + 1;
  while (end < text.size() && text.find_first_not_of(' ', end) - end > indent) end = text.find('\n', end) + 1;
  return text.substr(start, end - start);
}

// Dumps and builds with the same prototypes and compares all bytes. A failed ASSERT leaves only
// this function, so the caller goes on to its next map.
void ExpectRoundTrip(const std::vector<uint8_t>& bytes, const mapdoc::Prototypes& protos) {
  const std::string text = DumpOf(bytes, protos);
  const auto built = Build(text, protos);
  ASSERT_TRUE(std::holds_alternative<std::vector<uint8_t>>(built)) << std::get<std::string>(built);
  EXPECT_TRUE(std::get<std::vector<uint8_t>>(built) == bytes);
}

// ---- Round trips.

// A map whose scripts section is not the one a save writes: counts above the
// entries, an empty slot, foreign bytes, a 72-byte slot of kind 1 among the
// filler of kind 3, footers of other values.
std::vector<uint8_t> OddScripts() {
  MapBuilder map = Town();
  // Kind 4 will claim three scripts while one is listed.
  map.ScriptCount(4, 3);
  // Seventeen scripts do not fit one block of 16, so kind 2 gets a second block with a single
  // entry. Word 16 of each holds its own number.
  for (uint32_t n = 0; n < 17; ++n) map.Script(2, n, int32_t(n), {{16, n}});
  map.Script(0, 0, 1);
  std::vector<uint8_t> bytes = map.Bytes();
  // Kind 3 starts after the counts of kinds 0 and 1, kind 0's block and kind 2's two blocks.
  // Kind 0: one block; kind 1: its count alone; kind 2: a full block and one of 1 entry and 15 filler slots.
  const size_t kind3 = map.Layout().scripts + (4 + 16 * 64 + 8) + 4 + (4 + 16 * 68 + 8 + 68 + 15 * 64 + 8);
  // Checks the computed place: kind 3 of the town has two scripts. A wrong offset would show here
  // and not as a puzzling dump later.
  EXPECT_EQ(gamedata::ReadBE32(bytes.data() + kind3), 2u);
  // Steps over the count. Slots 0 and 1 are the two scripts, so the edits start at slot 2.
  const size_t slots = kind3 + 4;
  std::fill_n(bytes.begin() + long(slots + 2 * 64), 64, 0);  // an empty slot
  bytes[slots + 3 * 64] = 0x07;                              // foreign bytes
  bytes[slots + 4 * 64] = 0x01;                              // a slot of 72 bytes
  // Slot 4 now starts with the byte of kind 1, whose slots are 72 bytes long, so eight filler
  // bytes are added at its end. All that follows in the file moves by eight.
  bytes.insert(bytes.begin() + long(slots + 5 * 64), 8, 0xCC);
  // The footer now comes after 15 slots of 64 bytes and one of 72; the + 4 picks its second word.
  gamedata::WriteBE32(bytes.data() + slots + 15 * 64 + 72 + 4, 1);  // footer (2, 1)
  return bytes;
}

// In a map of the first game the 600th object of an elevation holds one entry
// more than its field 0x48 says when its prototype number is 146.
std::vector<uint8_t> SixHundredth() {
  // The 599 walls come first so that the container is the 600th object. It holds two entries while
  // its field says 1. The wall added after it would be misread if the second entry were not taken
  // as part of the container.
  MapBuilder map(19);
  map.Elevations(1);
  for (int i = 0; i < 599; ++i) map.Add(0, MapObject::Wall(1).AtHex(i));
  map.Add(0, MapObject::Item(ItemSubtype::Container, 146)
                 .AtHex(700)
                 .Holding(1, MapObject::Item(ItemSubtype::Drug, 1))
                 .Holding(1, MapObject::Item(ItemSubtype::Drug, 1))
                 .InventoryField(1));
  map.Add(0, MapObject::Wall(1).AtHex(800));
  return map.Bytes();
}

TEST(MapTextTest, EveryMapBuildsBackByteForByte) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Each case is written with a feature that a plain dump could lose; the names say which.
  std::vector<Case> cases;
  cases.push_back({"town", Town().Bytes()});
  cases.push_back({"odd scripts", OddScripts()});
  cases.push_back({"600th object", SixHundredth()});
  {
    MapBuilder map(19);
    // The name holds a quote, a backslash and two control characters, so it survives only if the
    // text escapes them and the parser undoes it. In the flags, 0x04 leaves elevation 1 out.
    map.Flags(0x05).HeaderWord(0x34, 0xABCD).Name("A\"B\\\x01\x7f");  // elevations 0 and 2
    map.Add(2, MapObject::Scenery(ScenerySubtype::LadderUp, 1).At(3, 3).Selected());
    map.Add(0, MapObject::Misc(20).At(1, 1)).Add(0, MapObject::Wall(3).AtHex(0)).Add(0, MapObject::Wall(3).AtHex(-1));
    cases.push_back({"elevation gap, selection mark, hex 0 and -1", map.Bytes()});
  }
  {
    MapBuilder map(20);
    // The total says 9 although one object is added, so the number has to be kept as written and
    // not counted anew.
    map.Flags(0x02).Total(9).AbsentElevationCounts(false).Trailing({0, 0, 0, 1, 0xAB, 0xCD, 0xCD, 0xCD, 0xCD});
    map.Add(1, MapObject::Critter(1).At(1, 1).InventoryField(0));
    cases.push_back({"elevation 0 missing, total off, no absent counts, trailing bytes", map.Bytes()});
  }
  {
    MapBuilder map(20);
    // 65535 is the largest tile number the text accepts.
    map.Elevations(1).FillTiles(7, 65535);
    // A container inside an inventory that is not its last entry carries its field
    // 0x48; a critter as the last entry holds its own inventory.
    map.Add(0, MapObject::Critter(1)
                   .At(2, 2)
                   .Holding(1, MapObject::Item(ItemSubtype::Container, 2).InventoryField(4))
                   .Holding(1, MapObject::Critter(1).Holding(5, MapObject::Item(ItemSubtype::Ammo, 3))));
    // Scenery holds no inventory entries, so the 6 in its count field has nothing to match and
    // must be carried as a plain value.
    map.Add(0, MapObject::Scenery(ScenerySubtype::Portal, 3).At(4, 4).InventoryField(6));
    cases.push_back({"nested inventories, carried counts", map.Bytes()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRoundTrip(c.bytes, Protos());
  }

  // The lookup below refers to this object, so it has to outlive demoProtos.
  const gamekit::demo::DemoProtos demo;
  // Turns the exception for an unknown prototype into an empty result, the form in which this
  // lookup reports that there is none.
  const mapdoc::Prototypes demoProtos{[&demo](uint32_t type, uint32_t number) -> std::optional<uint32_t> {
                                        try {
                                          return demo.Get(type, number).subtype;
                                        } catch (const std::out_of_range&) {
                                          return std::nullopt;
                                        }
                                      },
                                      {}};
  for (const int version : {1, 2}) {
    for (const gamekit::demo::DemoMap& map : gamekit::demo::DemoMaps(version, demo)) {
      SCOPED_TRACE(map.fileName + " of game " + std::to_string(version));
      ExpectRoundTrip(map.bytes, demoProtos);
    }
  }
}

// A round trip would also pass with a text nobody can read, so this test fixes the wording, the
// order and the indentation.
TEST(MapTextTest, TheTextReadsWellAndKeepsWhatIsOdd) {
  const std::string town = DumpOf(Town().Bytes(), Protos());
  // The flags 0x08 leave out elevation 2, and the next line spells that out as "elevations: 0 1".
  EXPECT_THAT(town, ::testing::StartsWith("zorvil map dump 2\nheader\n  version: 20\n  name: \"TOWN.MAP\"\n"
                                          "  local vars: 1\n  global vars: 2\n  flags: 0x00000008\n"
                                          "  elevations: 0 1\n  entrance: 0 (0,0)\n  entrance elevation: 0\n"
                                          "  entrance direction: 0\n  script: 0\n  light: 0\n  map number: 0\n"
                                          "  time: 0\nglobals\n  0: 7\n  1: -1\nlocals\n  0: 3\n"
                                          "floor elevation 0\n  0: 100x1\n"));
  // Tiles are written as runs, count x number, with single tiles as the bare number: 12 + 1 + 1 +
  // 86 = 100 tiles of row 4.
  EXPECT_THAT(town, HasSubstr("\n  4: 12x1 3 4 86x1\n"));
  EXPECT_THAT(town, HasSubstr("scripts kind 3\n  entry id 0x03000000 index 5 w15=2\n"
                              "  entry id 0x03000001 index -1\nscripts kind 4\n  entry id 0x04000000 index 6\n"
                              "objects total: 5\nobjects elevation 0: 2\n"
                              "object elevation 0 hex 1005 (5,5) proto 0x00000004 [Type: ITEMS; SubType: Weapon]\n"
                              "  [0x00] Unknown1: 0\n"));
  // The words of an entry stand at four spaces, and so does an entry it holds in turn. The drug
  // here lies in a container that is itself an inventory entry.
  EXPECT_THAT(town, HasSubstr("    [0x48] Sub Items Count: 1\n    [0x4C] Unknown10: 0\n    [0x50] Unknown11: 0\n"
                              "    [0x54] Unknown12: 0\n"
                              "    entry amount 2 proto 0x00000001 [Type: ITEMS; SubType: Drug]\n"));
  EXPECT_THAT(town, ::testing::EndsWith("absent elevation counts: 1\ntrailing bytes: 0\n"));

  const std::string odd = DumpOf(OddScripts(), Protos());
  // Shows the slots edited in OddScripts in order: two scripts, the empty slot, 1 + 63 = 64 bytes,
  // 1 + 71 = 72 bytes, then 16 - 5 = 11 filler slots and the footer. "fixed" marks a count that
  // does not agree with the entries listed.
  EXPECT_THAT(odd, HasSubstr("scripts kind 3\n  entry id 0x03000000 index 5 w15=2\n  entry id 0x03000001 index -1\n"
                             "  empty\n  slot 07 63xcc\n  slot 01 71xcc\n  filler 11\n  footer 2 1\n"
                             "scripts kind 4\n  count: 3 fixed\n  entry id 0x04000000 index 6\n"));
  // The first script of kind 2's second block: number 16, or 0x10, is the seventeenth.
  EXPECT_THAT(odd, HasSubstr("  entry id 0x02000010 index 16 w16=16\nscripts kind 3\n"));
  const std::string sixHundredth = DumpOf(SixHundredth(), Protos());
  EXPECT_THAT(sixHundredth, HasSubstr("  [0x48] Sub Items Count: 1\n"));
  // The container's count of 1 is what the rule for the 600th object gives for two entries, so it
  // is not marked as odd.
  EXPECT_THAT(sixHundredth, Not(HasSubstr("fixed")));
}

// ---- Hand edits.

TEST(MapTextTest, HandEditsBuildAsExpected) {
  const std::string town = DumpOf(Town().Bytes(), Protos());
  struct Case {
    const char* name;
    std::string text;
    TownEdit expected;
  };
  const std::string ladder = Block(town, "object elevation 1 hex 1008");
  const std::string barrel = Block(town, "object elevation 1 hex 4020");
  // Changes both the heading and the position word, so the two agree and no warning arises. Hex
  // 4030 is 20 * 200 + 30, ten columns to the right of 4020.
  const std::string moved =
      Replace(Replace(barrel, "hex 4020 (20,20)", "hex 4030 (30,20)"), "Position: 4020", "Position: 4030");
  // The tiles that the edited row sets to 8. The run 6x8 follows 12 + 1 + 1 = 14 tiles, so it
  // covers columns 14 to 19, and the last run shrinks from 86 to 80.
  std::map<std::pair<int, int>, uint16_t> run;
  for (int x = 14; x < 20; ++x) run[{x, 4}] = 8;
  // The edits touch only the record or row itself. Count lines such as "objects total: 5" stay as
  // they were, and the built map must still have the right counts: without "fixed" they follow
  // from what is listed. The first case includes the Map Level line because the same flags line
  // stands in other records too; the first record on level 1 is the ladder.
  const Case cases[] = {
      {"a field changed",
       Replace(town, "  [0x24] Object Flags: 0x00000000\n  [0x28] Map Level: 1\n",
               "  [0x24] Object Flags: 0x00000010\n  [0x28] Map Level: 1\n"),
       {.ladderFlags = 0x10}},
      {"an object deleted", Replace(town, ladder, ""), {.ladder = false}},
      {"an object copied to another hex",
       Replace(town, "absent elevation", moved + "absent elevation"),
       {.copiedBarrel = true}},
      {"a tile run changed", Replace(town, "  4: 12x1 3 4 86x1\n", "  4: 12x1 3 4 6x8 80x1\n"), {.floor = run}},
      {"an inventory entry deleted", Replace(town, Block(town, "  entry amount 3"), ""), {.ammo = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<maptext::TextError> warnings;
    const auto built = Build(c.text, Protos(), &warnings);
    ASSERT_TRUE(std::holds_alternative<std::vector<uint8_t>>(built)) << std::get<std::string>(built);
    // The expected bytes come from the builder, not from another dump, so a mistake shared by dump
    // and build would show.
    EXPECT_TRUE(std::get<std::vector<uint8_t>>(built) == Town(c.expected).Bytes());
    EXPECT_TRUE(warnings.empty());
  }

  // A heading edited without the record's words: the words are built, and the line is named.
  std::vector<maptext::TextError> warnings;
  const std::string headingOnly =
      Replace(town, "object elevation 1 hex 1008 (8,5)", "object elevation 1 hex 1010 (10,5)");
  ASSERT_TRUE(std::holds_alternative<std::vector<uint8_t>>(Build(headingOnly, Protos(), &warnings)));
  // Stops the test unless there is exactly one warning, as the lines below read the first.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line, LineOf(headingOnly, "object elevation 1 hex 1010"));
  EXPECT_THAT(warnings[0].message, HasSubstr("the heading says hex 1010, the record's words say 1008"));
}

// ---- Malformed texts.

TEST(MapTextTest, MalformedTextsAreRefusedWithTheirLine) {
  // Each case breaks one thing in a good text, so the message can come from that edit alone.
  const std::string town = DumpOf(Town().Bytes(), Protos());
  struct Case {
    std::string text;
    std::string lineMarker;  // the refused line is the first holding this (empty: the last line)
    std::string message;
    // Needed where a line is missing: without the word [0x04] the reader stops at the line after
    // [0x00], two below the record's heading.
    int below = 0;  // or the line so many lines below it
  };
  // With its newline, so that a replacement can reach the lines right under this heading and not
  // those of another record.
  const std::string weapon = "object elevation 0 hex 1005 (5,5) proto 0x00000004 [Type: ITEMS; SubType: Weapon]\n";
  // Errors in a single line name that line; errors about a whole record, such as 23 words instead
  // of 24 or an unknown prototype, name its heading. Numbers to follow: 12 + 1 + 1 + 85 = 99
  // tiles, a slot of 1 + 10 = 11 bytes, and a name of 19 bytes where 16 fit. A slot starting with
  // 03 is refused among scripts of kind 3 because reading it back would give a script.
  const Case cases[] = {
      {Replace(town, "zorvil map dump 2", "zorvil map dump 1"), "zorvil map dump 1", "expected 'zorvil map dump 2'"},
      {Replace(town, "  flags: ", "  flag: "), "  flag: ", "expected a header field"},
      {Replace(town, "  version: 20", "  version: twenty"), "  version: twenty", "expected a header word"},
      {Replace(town, "  entrance: 0 (0,0)", "  entrance: 1005 (4,5)"), "  entrance: 1005",
       "expected 'entrance: 1005 (5,5)'"},
      {Replace(town, "  light: ", "  light: bright"), "  light: bright", "expected a number"},
      {Replace(town, "  elevations: 0 1", "  elevations: 0 1 2"), "  elevations: 0 1 2",
       "the elevations follow from the flags"},
      {Replace(town, "  name: \"TOWN.MAP\"", "  name: \"THE TOWN BY THE SEA\""), "  name:", "at most 16 bytes"},
      {Replace(town, "  1: -1\n", "  2: -1\n"), "  2: -1", "expected variable 1 next"},
      {Replace(town, "  4: 12x1 3 4 86x1\n", "  4: 12x1 3 4 85x1\n"), "  4: 12x1 3 4 85x1", "this one holds 99"},
      {Replace(town, "  4: 12x1 3 4 86x1\n", "  4: 12x1 70000 4 86x1\n"), "  4: 12x1 70000", "at most 65535"},
      {Replace(town, "  4: 12x1 3 4 86x1\n", "  5: 12x1 3 4 86x1\n"), "  5: 12x1 3 4", "expected row 4 next"},
      {Replace(town, "  entry id 0x04000000 index 6", "  entry id 0x03000009 index 6"), "  entry id 0x03000009",
       "the identifier of a script of kind 4"},
      {Replace(town, "  entry id 0x04000000 index 6", "  entry id 0x04000000"), "  entry id 0x04000000",
       "needs its id and its index"},
      {Replace(town, weapon + "  [0x00] Unknown1: 0\n  [0x04] Object Hex Position: 1005\n",
               weapon + "  [0x00] Unknown1: 0\n"),
       weapon, "expected the word [0x04] next", 2},
      {Replace(town, "  [0x5C] Ammo proto ID: 0x00000000\n", ""), weapon, "is 96 bytes (24 words); this one has 23"},
      {Replace(town, "  [0x2C] Proto ID: 0x00000004", "  [0x2C] Proto ID: 0x00000009"), weapon,
       "prototype 0x00000009 cannot be found"},
      {Replace(town, "  [0x24] Object Flags: 0x00000000\n", "  [0x24] Object Flags: 0x00000000 fixed\n"),
       "  [0x24] Object Flags: 0x00000000 fixed", "'fixed' may follow the value of [0x48] only"},
      {Replace(town, "  [0x5C] Ammo proto ID: 0x00000000\n",
               "  [0x5C] Ammo proto ID: 0x00000000\n    entry amount 1 proto 0x00000001\n"),
       "    entry amount 1 proto 0x00000001", "an inventory entry is indented one level under the record"},
      {Replace(town, "objects elevation 1: 3\n", "objects elevation 2: 3\n"), "objects elevation 2",
       "elevation 2 is not in the map"},
      {Replace(town, "globals\n", "locals\n  0: 1\nglobals\n"), "globals", "is out of place"},
      {town.substr(0, town.find("absent elevation")), "", "the text ends early"},
      {Replace(town, "  [0x00] Unknown1: 0\n", "\t[0x00] Unknown1: 0\n"), "\t[0x00]", "a tab"},
      {Replace(town, "trailing bytes: 0\n", "trailing bytes: 0\n  zz\n"), "  zz", "expected bytes as two hex digits"},
      {Replace(town, "scripts kind 3\n", "scripts kind 3\n  slot 03 63x00\n"), "  slot 03",
       "would be read as a script of the kind"},
      {Replace(town, "scripts kind 3\n", "scripts kind 3\n  slot 07 10x00\n"), "  slot 07", "is 64 bytes long, not 11"},
      {Replace(town, "scripts kind 3\n", "scripts kind 3\n  count: 1 fixed\n"), "scripts kind 3",
       "has the count 1 but lists 2 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto built = Build(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(built));
    // The text ends with a newline, so the number of newlines is also the number of its last line.
    const int line = c.lineMarker.empty() ? int(std::count(c.text.begin(), c.text.end(), '\n'))
                                          : LineOf(c.text, c.lineMarker) + c.below;
    EXPECT_THAT(std::get<std::string>(built), ::testing::StartsWith(std::to_string(line) + ": "));
    EXPECT_THAT(std::get<std::string>(built), HasSubstr(c.message));
  }
}

// An entry under a record that holds none, and a critter inside an inventory
// before its last entry: the walk could not read them as listed.
TEST(MapTextTest, InventoriesTheWalkCannotReadAreRefused) {
  const std::string town = DumpOf(Town().Bytes(), Protos());
  const std::string ammo = Block(town, "  entry amount 3");
  // Puts the entry right before the next object's heading, which makes it the last part of the
  // weapon's record.
  const std::string underWeapon = Replace(town, "object elevation 0 hex 1007", ammo + "object elevation 0 hex 1007");
  auto built = Build(underWeapon);
  ASSERT_TRUE(std::holds_alternative<std::string>(built));
  // The error names the heading of the record that may not hold the entry, not the line of the
  // entry.
  EXPECT_EQ(std::get<std::string>(built),
            std::to_string(LineOf(underWeapon, "object elevation 0 hex 1005")) +
                ": only critters and containers hold inventory entries, and a container inside an inventory only as "
                "its last entry");

  MapBuilder map(20);
  // A single critter as the last entry is allowed, so this map dumps without trouble.
  map.Elevations(1).Add(0, MapObject::Critter(1).At(1, 1).Holding(1, MapObject::Critter(1)));
  const std::string critter = DumpOf(map.Bytes(), Protos());
  const std::string entry = Block(critter, "  entry amount 1");
  // Doubling the entry means the first critter is no longer the last one.
  const std::string twice = Replace(critter, entry, entry + entry);
  built = Build(twice);
  ASSERT_TRUE(std::holds_alternative<std::string>(built));
  EXPECT_THAT(std::get<std::string>(built), HasSubstr("a critter inside an inventory must be its last entry"));
}

// Lines dropped, doubled and cut at random: the reader refuses or builds a map
// that opens; it never crashes or reads outside the text.
TEST(MapTextTest, MangledTextsNeverCrash) {
  // Starts from the odd scripts so that fixed counts, slots, filler and footers are mangled as
  // well.
  const std::string town = DumpOf(OddScripts(), Protos());
  std::vector<std::string> lines;
  for (size_t at = 0; at < town.size();) {
    const size_t end = town.find('\n', at);
    // Keeps the newline with its line, so joining all the pieces gives the text back.
    lines.push_back(town.substr(at, end - at + 1));
    at = end + 1;
  }
  // The fixed seed gives the same 200 texts in each run, so a failure can be repeated. The numbers
  // are cut with % because the library's distributions may differ between implementations.
  std::mt19937 random(24);
  int built = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> mangled = lines;
    // One edit in even rounds, two in odd ones.
    for (int edits = 0; edits < 1 + round % 2; ++edits) {
      const size_t i = random() % mangled.size();
      switch (random() % 4) {
        case 0:
          mangled.erase(mangled.begin() + long(i));
          break;
        case 1:
          mangled.insert(mangled.begin() + long(i), mangled[i]);
          break;
        case 2:
          // Keeps between none and all of the line's characters. A cut also takes the newline,
          // which joins the rest to the following line.
          mangled[i] = mangled[i].substr(0, random() % (mangled[i].size() + 1));
          break;
        default:
          // An earlier cut can leave a line empty, and % 0 is undefined, hence the check. The new
          // character lies between 32 and 127 and may also replace the newline.
          if (!mangled[i].empty()) mangled[i][random() % mangled[i].size()] = char(random() % 96 + 32);
      }
    }
    std::string text;
    for (const std::string& line : mangled) text += line;
    const auto result = Build(text);
    if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&result)) {
      ++built;
      mapdoc::MapDocument document(Protos());
      // A text may be accepted after an edit, but what it builds must then open as a map.
      EXPECT_FALSE(document.LoadBytes(*bytes, "built"));
    }
  }
  // Without one accepted text the check inside the loop would never have run.
  EXPECT_GT(built, 0);
}

// ---- Through the tool.

struct MapBuildToolTest : ::testing::Test {
  TempDir dir;
  MapBuildToolTest() { testing::WriteTownGame(dir.Path()); }
  // Runs the tool with the test's folder as both folders, so the short file names below are found
  // there.
  testing::ToolResult Run(const std::vector<std::string>& words) const {
    return testing::RunTool(words, dir.Path(), dir.Path(), dir / "settings.ini");
  }
};

TEST_F(MapBuildToolTest, DumpThenBuildGivesTheMapBack) {
  testing::WriteFile(dir / "town.map", Town().Bytes());
  const testing::ToolResult dump = Run({"map", "dump", "town.map"});
  ASSERT_EQ(dump.code, 0) << dump.err;
  testing::WriteFile(dir / "town.txt", dump.out);
  const testing::ToolResult build = Run({"map", "build", "town.txt", "-o", "copy.map"});
  ASSERT_EQ(build.code, 0) << build.err;
  // An unedited dump must build without a single warning.
  EXPECT_EQ(build.err, "");
  EXPECT_TRUE(testing::ReadFile(dir / "copy.map") == Town().Bytes());

  // A refused text names its line; the map already there stays as it was.
  testing::WriteFile(dir / "bad.txt", Replace(dump.out, "  version: 20", "  version: ?"));
  const testing::ToolResult bad = Run({"map", "build", "bad.txt", "-o", "copy.map"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_EQ(bad.err, "bad.txt:3: expected a header word (a number such as 12, -1 or 0x0000000c), found '?'\n");
  EXPECT_TRUE(testing::ReadFile(dir / "copy.map") == Town().Bytes());
  // Without -o there is nowhere to write, which is a usage error (2) and not a refused text (1).
  EXPECT_EQ(Run({"map", "build", "town.txt"}).code, 2);
}

// The demo game's maps and the real-size game's map of 5,000 objects, read
// with the prototypes of their game folders: dump, build, the same bytes.
TEST_F(MapBuildToolTest, GameMapsBuildBackThroughTheTool) {
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> maps;  // game folder, map
  for (const int version : {1, 2}) {
    const std::filesystem::path game = dir / ("demo" + std::to_string(version));
    gamekit::demo::DemoOptions options;
    options.version = version;
    gamekit::demo::WriteDemoGame(game, options);
    // The order in which the folder lists its maps is not fixed, and nothing below depends on it.
    for (const auto& entry : std::filesystem::directory_iterator(game / "data/maps")) maps.emplace_back(game, entry);
  }
  const gamekit::RealSizeGame real = gamekit::WriteRealSizeGame(dir / "real");
  maps.emplace_back(real.gameDir, real.map);
  // Six maps of the two demo games and the one of the real-size game. Without this check an empty
  // maps folder would let the loop pass with nothing compared.
  ASSERT_EQ(maps.size(), 7u);
  for (const auto& [game, map] : maps) {
    SCOPED_TRACE(map.string());
    // The start folder is the game's: the town's prototypes in the test's folder stay out.
    const testing::ToolResult dump =
        Run({"map", "dump", map.string(), "--game", game.string(), "--start", game.string()});
    ASSERT_EQ(dump.code, 0) << dump.err;
    // The same two files are written again for each map, so each comparison has to come before the
    // next round.
    testing::WriteFile(dir / "map.txt", dump.out);
    const testing::ToolResult build =
        Run({"map", "build", "map.txt", "-o", "built.map", "--game", game.string(), "--start", game.string()});
    ASSERT_EQ(build.code, 0) << build.err;
    // Compares with the game's own file, which the tool has only read.
    EXPECT_TRUE(testing::ReadFile(dir / "built.map") == testing::ReadFile(map));
  }
}

}  // namespace
}  // namespace zorvil
