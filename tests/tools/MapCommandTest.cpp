// zorvil-tool map info | resave | items, run as the real program on maps made
// by MapBuilder, with loose prototype and message files in the start folder.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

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
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;

// A start folder with items 1 (drug "Healing powder"), 2 (container "Chest"),
// 3 (ammo "Bolts"), critter 1 and scenery 1 (a ladder).
struct MapCommandTest : ::testing::Test {
  TempDir dir;

  MapCommandTest() {
    WriteFile(dir / "settings.ini", std::string("[HKEY_LOCAL_MACHINE]\n"));
    // Line n of a list names the file of prototype n, so the order here must follow the numbers
    // given to ProBuilder below.
    WriteFile(dir / "proto/items/items.lst", gamekit::LstText({"00000001.pro", "00000002.pro", "00000003.pro"}));
    WriteFile(dir / "proto/critters/critters.lst", gamekit::LstText({"00000001.pro"}));
    WriteFile(dir / "proto/scenery/scenery.lst", gamekit::LstText({"00000001.pro"}));
    // The subtypes must agree with those the maps are built with: 2 is Drug, 1 Container, 4 Ammo,
    // and 3 for the scenery is LadderDown.
    WriteFile(dir / "proto/items/00000001.pro", gamekit::ProBuilder(0, 1).Subtype(2).NameMsg(100).Bytes());
    WriteFile(dir / "proto/items/00000002.pro", gamekit::ProBuilder(0, 2).Subtype(1).NameMsg(200).Bytes());
    WriteFile(dir / "proto/items/00000003.pro", gamekit::ProBuilder(0, 3).Subtype(4).NameMsg(300).Bytes());
    WriteFile(dir / "proto/critters/00000001.pro", gamekit::ProBuilder(1, 1).Bytes());
    WriteFile(dir / "proto/scenery/00000001.pro", gamekit::ProBuilder(2, 1).Subtype(3).Bytes());
    // Just the items get names, since the items command is the one that prints them; the critter
    // and the ladder need their prototypes alone.
    WriteFile(dir / "text/english/game/pro_item.msg",
              gamekit::MsgText({{100, "Healing powder", ""}, {200, "Chest", ""}, {300, "Bolts", ""}}));
  }

  ToolResult Run(const std::vector<std::string>& words) const {
    return RunTool(words, dir.Path(), dir.Path(), dir / "settings.ini");
  }

  // Turns the builder into bytes, stores them and returns the full path, ready to be a word for
  // Run.
  std::string Map(const std::string& name, const MapBuilder& map) const {
    WriteFile(dir / name, map.Bytes());
    return (dir / name).string();
  }
};

// Shared by the info, resave and items tests. Their expected counts, text and bytes follow from
// what is placed here, so a change has to be carried into all three.
MapBuilder Village() {
  MapBuilder map(19);
  map.Name("VILLAGE.MAP").Elevations(2).GlobalVars({1, 2}).LocalVars({3});
  // The arguments are kind, number and index. Two entries of kind 3 and one of kind 4 give the
  // script counts [0,0,0,2,1]; the entry with index -1 is counted too.
  map.Script(3, 0, 5).Script(3, 1, -1).Script(4, 0, 6);
  map.Add(0, MapObject::Item(ItemSubtype::Drug, 1).At(5, 5));
  // The chest holds three bolts. It counts as one object on the map, and its content as one
  // inventory entry whatever the amount.
  map.Add(0, MapObject::Item(ItemSubtype::Container, 2).At(6, 5).Holding(3, MapObject::Item(ItemSubtype::Ammo, 3)));
  // The bolts are carried with amount 0 on purpose: the items listing shows such an entry as
  // "Ground", not as "x0".
  map.Add(1, MapObject::Critter(1)
                 .At(7, 5)
                 .Holding(1, MapObject::Item(ItemSubtype::Drug, 1))
                 .Holding(0, MapObject::Item(ItemSubtype::Ammo, 3)));
  map.Add(1, MapObject::Scenery(ScenerySubtype::LadderDown, 1).At(8, 5));
  // Two bytes after the end of the map data. Info reports how many there are, and resave has to
  // carry them over.
  map.Trailing({0xAB, 0xCD});
  return map;
}

TEST_F(MapCommandTest, InfoDescribesTheMapAsJson) {
  // Four objects lie on the map itself, two per elevation, and the three carried entries are
  // counted apart. Flag 8 marks elevation 2 as missing, and its zero count is the one absent count
  // word.
  const ToolResult r = Run({"map", "info", Map("village.map", Village())});
  EXPECT_EQ(r.code, 0) << r.err;
  // Compact JSON with the keys in alphabetical order, as QJsonDocument writes them.
  EXPECT_EQ(r.out,
            "{\"absentCountWords\":1,\"elevationFlags\":8,\"elevations\":2,\"globalVars\":2,\"localVars\":1,"
            "\"name\":\"VILLAGE.MAP\",\"objects\":{\"inventoryEntries\":3,\"perElevation\":[2,2,0],\"total\":4},"
            "\"presentElevations\":[0,1],\"scripts\":[0,0,0,2,1],\"trailingBytes\":2,\"version\":19}\n");
}

// Elevations 0 and 2 without 1: the missing elevation is left out of the list
// and its count is 0.
TEST_F(MapCommandTest, InfoListsThePresentElevations) {
  MapBuilder map(20);
  // Flag 4 marks elevation 1 as missing. The last wall is given no position and is still counted,
  // which makes two on elevation 2.
  map.Flags(0x04).Add(0, MapObject::Wall(1).At(1, 1)).Add(2, MapObject::Wall(1).At(2, 2)).Add(2, MapObject::Wall(1));
  const ToolResult r = Run({"map", "info", Map("gap.map", map)});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject info = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(info.value("presentElevations").toArray(), (QJsonArray{0, 2}));
  EXPECT_EQ(info.value("elevations").toInt(), 2);
  EXPECT_EQ(info.value("elevationFlags").toInt(), 4);
  EXPECT_EQ(info.value("objects").toObject().value("perElevation").toArray(), (QJsonArray{1, 0, 2}));
  // The gap at elevation 1 adds no count word here, unlike the missing last elevation of the
  // village, which gives 1.
  EXPECT_EQ(info.value("absentCountWords").toInt(), 0);
}

// A name with quotes, a backslash, a control byte and bytes above 0x7F still
// gives valid JSON; the bytes read back as Latin-1 characters.
TEST_F(MapCommandTest, InfoEscapesTheMapName) {
  MapBuilder map(19);
  map.Name("A\"B\\C\x01\xE9\xFF").Elevations(1);
  const ToolResult r = Run({"map", "info", Map("odd.map", map)});
  ASSERT_EQ(r.code, 0) << r.err;
  // Raw bytes 0xE9 and 0xFF would not be valid UTF-8, so a parse without error shows that they
  // were converted and not copied through.
  QJsonParseError error{};
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
  EXPECT_EQ(json.object().value("name").toString(), QString::fromLatin1("A\"B\\C\x01\xE9\xFF"));
  EXPECT_TRUE(json.object().value("version").isDouble());
}

TEST_F(MapCommandTest, ResaveWritesTheMapUnderItsNewName) {
  // The new map name comes from this file name, in capitals and cut to 16 characters:
  // "COPY-OF-VILLAGE." keeps the dot and loses "map".
  const std::string out = (dir / "copy-of-village.map").string();
  const ToolResult r = Run({"map", "resave", Map("village.map", Village()), out});
  EXPECT_EQ(r.code, 0) << r.err;
  // The expected map is built from the start with the same content as Village and the new name, so
  // the comparison at the end covers the whole file byte for byte.
  MapBuilder expected(19);
  expected.Name("COPY-OF-VILLAGE.").Elevations(2).GlobalVars({1, 2}).LocalVars({3});
  expected.Script(3, 0, 5).Script(3, 1, -1).Script(4, 0, 6);  // the scripts section as read, detached entry too
  expected.Add(0, MapObject::Item(ItemSubtype::Drug, 1).At(5, 5));
  expected.Add(0,
               MapObject::Item(ItemSubtype::Container, 2).At(6, 5).Holding(3, MapObject::Item(ItemSubtype::Ammo, 3)));
  expected.Add(1, MapObject::Critter(1)
                      .At(7, 5)
                      .Holding(1, MapObject::Item(ItemSubtype::Drug, 1))
                      .Holding(0, MapObject::Item(ItemSubtype::Ammo, 3)));
  expected.Add(1, MapObject::Scenery(ScenerySubtype::LadderDown, 1).At(8, 5));
  expected.Trailing({0xAB, 0xCD});
  EXPECT_EQ(ReadFile(out), expected.Bytes());
}

TEST_F(MapCommandTest, ItemsListsEveryItemButContainersPerElevation) {
  // The chest gets no line of its own, but its bolts appear as "x3". The critter and the ladder
  // are not items, so of elevation 1 just the carried things are listed. Lines end in CR LF.
  const ToolResult r = Run({"map", "items", Map("village.map", Village())});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "------ Map Level: 0 ------\r\nGround\tHealing powder\r\nx3\tBolts\r\n\r\n"
            "------ Map Level: 1 ------\r\nx1\tHealing powder\r\nGround\tBolts\r\n\r\n");
}

TEST_F(MapCommandTest, RefusedMapsAndBadArguments) {
  MapBuilder unknown(20);
  // Item 9 is not in items.lst. The builder can write the object, but the program has to look the
  // prototype up to read it.
  unknown.Elevations(1).Add(0, MapObject::Item(ItemSubtype::Armor, 9).At(1, 1));
  const std::string path = Map("unknown.map", unknown);
  for (const char* command : {"info", "items"}) {
    const ToolResult r = Run({"map", command, path});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // The message counts objects from 1 and elevations from 0, so the first object on the lowest
    // level is "object 1 of elevation 0".
    EXPECT_EQ(r.err, "Cannot read map \"" + path +
                         "\": object 1 of elevation 0 has prototype 0x00000009, which cannot be found\n");
  }
  const std::string out = (dir / "never.map").string();
  EXPECT_EQ(Run({"map", "resave", path, out}).code, 1);
  // A refused map must not leave an output file, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(Run({"map", "info"}).code, 2);
  EXPECT_EQ(Run({"map", "resave", path}).code, 2);
  const ToolResult missing = Run({"map", "info", (dir / "absent.map").string()});
  // A file that is absent is reported as "Cannot open", apart from the "Cannot read" of a map that
  // opens but is refused; both exit with 1.
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("Cannot open map"), std::string::npos);
}

}  // namespace
}  // namespace zorvil
