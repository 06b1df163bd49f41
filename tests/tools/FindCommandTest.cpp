// zorvil-tool map find, run as the real program on a map made by MapBuilder,
// with loose prototype, message and script list files in the start folder.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "gamekit/MapBuilder.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

namespace zorvil {
namespace {

using gamekit::ItemSubtype;
using gamekit::MapBuilder;
using gamekit::MapObject;
using gamekit::ScenerySubtype;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;

// Items 1 (a drug named in the OEM code page, as game texts are:
// "Kr\x84uterbeutel", shown from the ANSI code page as "Kr\xE4uterbeutel") and 2 (a
// container "Chest"), scenery 1 (a door); scripts 0 "test.int", 1 "door.int".
// On elevation 0 the herbs at 10,5 and a chest with script 0 at 6,5; on
// elevation 1 a door with script 1 at 8,5 and a second chest at 9,9.
struct FindCommandTest : ::testing::Test {
  TempDir dir;
  std::string map;

  FindCommandTest() {
    WriteFile(dir / "settings.ini", std::string("[HKEY_LOCAL_MACHINE]\n"));
    // Prototype numbers count the lines of these lists from 1, whereas script numbers count the
    // lines of scripts.lst from 0.
    WriteFile(dir / "proto/items/items.lst", gamekit::LstText({"00000001.pro", "00000002.pro"}));
    WriteFile(dir / "proto/scenery/scenery.lst", gamekit::LstText({"00000001.pro"}));
    // The first number is the object type, 0 for items and 2 for scenery, and the second is the
    // number within that type. The herbs and the door both use message 100, but each type has its
    // own message file, so the names differ.
    WriteFile(dir / "proto/items/00000001.pro", gamekit::ProBuilder(0, 1).Subtype(2).NameMsg(100).Bytes());
    WriteFile(dir / "proto/items/00000002.pro", gamekit::ProBuilder(0, 2).Subtype(1).NameMsg(200).Bytes());
    WriteFile(dir / "proto/scenery/00000001.pro", gamekit::ProBuilder(2, 1).Subtype(0).NameMsg(100).Bytes());
    WriteFile(dir / "text/english/game/pro_item.msg",
              gamekit::MsgText({{100, "Kr\x84uterbeutel", ""}, {200, "Chest", ""}}));
    WriteFile(dir / "text/english/game/pro_scen.msg", gamekit::MsgText({{100, "Door", ""}}));
    // The text after the semicolon and the spaces before it are not part of the script name; the
    // tool prints only "test.int" and "door.int".
    WriteFile(dir / "scripts/scripts.lst", gamekit::LstText({"test.int    ; a test", "door.int ; opens"}));
    MapBuilder village(20);
    village.Name("VILLAGE.MAP").Elevations(2);
    // The objects below refer to these two scripts as 0x03000000 and 0x03000001, with the script
    // type 3 in the top byte.
    village.Script(3, 0, 0).Script(3, 1, 1);
    // The herbs are added before the chest although their hex number is higher, so the expected
    // output, with the chest first, shows that the results follow hex order and not the order of
    // adding.
    village.Add(0, MapObject::Item(ItemSubtype::Drug, 1).At(10, 5));
    village.Add(0, MapObject::Item(ItemSubtype::Container, 2).At(6, 5).Script(0x03000000, 0));
    village.Add(1, MapObject::Scenery(ScenerySubtype::Portal, 1).At(8, 5).Script(0x03000001, 1));
    village.Add(1, MapObject::Item(ItemSubtype::Container, 2).At(9, 9));
    map = (dir / "village.map").string();
    WriteFile(map, village.Bytes());
  }

  // Puts the command and this fixture's map in front of the given words, so a test passes only the
  // query.
  ToolResult Find(std::vector<std::string> words) const {
    words.insert(words.begin(), {"map", "find", map});
    return RunTool(words, dir.Path(), dir.Path(), dir / "settings.ini");
  }
};

TEST_F(FindCommandTest, PrintsOneLinePerObjectFound) {
  struct Case {
    std::vector<std::string> words;
    std::string out;
  };
  // Each line starts with the elevation and the hex number, which is the row times 200 plus the
  // column: (10,5) gives 5 * 200 + 10 = 1010 and (9,9) gives 1809.
  const std::string herbs = "0 1010 (10,5) 0x00000001 Kr\xC3\xA4uterbeutel\n";  // the name in UTF-8
  const std::string chest0 = "0 1006 (6,5) 0x00000002 Chest script 0 test.int\n";
  // The prototype id holds the type in its top byte, so scenery 1 is 0x02000001.
  const std::string door = "1 1008 (8,5) 0x02000001 Door script 1 door.int\n";
  const std::string chest1 = "1 1809 (9,9) 0x00000002 Chest\n";
  // A bare number such as 1 matches that prototype in every type, so it finds both the herbs and
  // the door, while the full id finds the door alone. A script can be given by number or by part
  // of its name. The hex range is a rectangle on both elevations and includes its last corner:
  // columns 5 to 9 keep the chest at (9,9) and leave out the herbs in column 10.
  const Case cases[] = {
      {{"--name", "chest"}, chest0 + chest1},
      {{"--name", "KR\xC3\x84UTER"}, herbs},  // typed in UTF-8, compared ignoring case
      {{"--proto", "1"}, herbs + door},
      {{"--proto", "0x02000001"}, door},
      {{"--type", "items"}, chest0 + herbs + chest1},
      {{"--type", "items:container", "--elevation", "1"}, chest1},
      {{"--script", "0"}, chest0},
      {{"--script", "DOOR"}, door},
      {{"--hexes", "5,5-9,9"}, chest0 + door + chest1},
      {{"--name", "dragon"}, ""},
  };
  for (const Case& c : cases) {
    const ToolResult r = Find(c.words);
    // Finding nothing is not an error: the "dragon" query also exits with 0, with empty output.
    EXPECT_EQ(r.code, 0) << c.words[1] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.words[1];
  }
}

TEST_F(FindCommandTest, JsonListsTheSameObjects) {
  const ToolResult r = Find({"--type", "1", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The map has no object of type 1, and the output is still a complete JSON object that a script
  // can parse.
  EXPECT_EQ(r.out, std::string("{\"count\":0,\"objects\":[]}\n"));

  const ToolResult found = Find({"--json", "--type", "items"});
  ASSERT_EQ(found.code, 0) << found.err;
  // Parsed rather than compared as text, so the order of the keys and the spacing do not matter.
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(found.out)).object();
  EXPECT_EQ(json.value("count").toInt(), 3);
  const QJsonArray objects = json.value("objects").toArray();
  ASSERT_EQ(objects.size(), 3);
  // The type and number fields are the two parts of the prototype id: 0x00000002 is type 0, number
  // 2.
  EXPECT_EQ(objects[0].toObject(), (QJsonObject{{"elevation", 0},
                                                {"hex", 1006},
                                                {"column", 6},
                                                {"row", 5},
                                                {"proto", "0x00000002"},
                                                {"type", 0},
                                                {"number", 2},
                                                {"name", "Chest"},
                                                {"script", 0},
                                                {"scriptName", "test.int"}}));
  EXPECT_EQ(objects[1].toObject().value("name").toString(), QString::fromUtf8("Kr\xC3\xA4uterbeutel"));
  EXPECT_FALSE(objects[1].toObject().contains("script"));  // no script: no script keys
}

// Usage errors exit with 2, a map that cannot be read with 1; the reason on stderr.
TEST_F(FindCommandTest, RefusesBadQueriesAndMaps) {
  struct Case {
    std::vector<std::string> words;
    int code;
    std::string err;
  };
  // An elevation only narrows a search, so on its own it is not a query. An empty name gets its
  // own message, while a missing one brings up the usage text. The map has two elevations,
  // numbered 0 and 1, so 2 is the first one refused.
  const Case cases[] = {
      {{}, 2, "Nothing to find: give --proto, --name, --script, --type or --hexes.\n"},
      {{"--elevation", "1"}, 2, "Nothing to find"},
      {{"--name", ""}, 2, "Type a part of a name.\n"},
      {{"--proto", "oak"}, 2, "'oak' is not a prototype number.\n"},
      {{"--type", "dragons"}, 2, "'dragons' is not an object type"},
      {{"--hexes", "40000"}, 2, "Hex 40000 is not on the map: hex numbers run from 0 to 39999.\n"},
      {{"--name", "chest", "--elevation", "2"}, 2, "Elevation 2 is not in this map.\n"},
      {{"--name", "chest", "extra"}, 2, "usage: zorvil-tool map find MAP"},
      {{"--name"}, 2, "usage: zorvil-tool map find MAP"},
  };
  for (const Case& c : cases) {
    const ToolResult r = Find(c.words);
    EXPECT_EQ(r.code, c.code) << r.err;
    // Only the start of the message is compared, so a case may give just its first words. A
    // shorter message fails the comparison.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(r.out, "");
  }
  WriteFile(dir / "broken.map", std::vector<uint8_t>{0, 0, 0, 20, 1, 2});
  // Calls RunTool directly because Find would put in the fixture's good map. The query itself is
  // valid, so exit code 1 comes from the map.
  const ToolResult broken = RunTool({"map", "find", (dir / "broken.map").string(), "--name", "chest"}, dir.Path(),
                                    dir.Path(), dir / "settings.ini");
  EXPECT_EQ(broken.code, 1);
  EXPECT_FALSE(broken.err.empty());
  const ToolResult missing = RunTool({"map", "find", (dir / "none.map").string(), "--name", "chest"}, dir.Path(),
                                     dir.Path(), dir / "settings.ini");
  EXPECT_EQ(missing.code, 1);
  EXPECT_FALSE(missing.err.empty());
}

}  // namespace
}  // namespace zorvil
