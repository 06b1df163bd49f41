// zorvil-tool map check, run as the real program over a folder of maps built
// by MapBuilder against a small loose game in the start folder.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "gamekit/FrmWriter.h"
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
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;

// A start folder with item 1 ("Healing powder"), critter 1 ("Guard") and
// wall 1 ("Wall"), their art, and a script list of one line; maps/good.map
// is clean, maps/bad.map has an error (a map script past the list) and a
// warning (the guard in the wall).
struct MapCheckCommandTest : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so a map added by one test does not turn up
  // when another checks the whole maps folder.
  TempDir dir;

  MapCheckCommandTest() {
    WriteFile(dir / "settings.ini", std::string("[HKEY_LOCAL_MACHINE]\n"));
    // The lists tie a prototype number to a file name, with prototype 1 on the first line. The
    // number passed to ProBuilder has to agree with that place.
    WriteFile(dir / "proto/items/items.lst", gamekit::LstText({"00000001.pro"}));
    WriteFile(dir / "proto/critters/critters.lst", gamekit::LstText({"00000001.pro"}));
    WriteFile(dir / "proto/walls/walls.lst", gamekit::LstText({"00000001.pro"}));
    // The first argument is the kind (0 item, 1 critter, 3 wall) and the second the number.
    // Subtype 2 has to match the Drug subtype that Good uses for item 1.
    WriteFile(dir / "proto/items/00000001.pro", gamekit::ProBuilder(0, 1).Subtype(2).NameMsg(100).Bytes());
    WriteFile(dir / "proto/critters/00000001.pro", gamekit::ProBuilder(1, 1).NameMsg(100).Bytes());
    WriteFile(dir / "proto/walls/00000001.pro", gamekit::ProBuilder(3, 1).NameMsg(100).Bytes());
    // All three prototypes use message number 100, and the kind decides which file it is looked up
    // in. The warning text in the tests depends on the names "Guard" and "Wall" written here.
    WriteFile(dir / "text/english/game/pro_item.msg", gamekit::MsgText({{100, "Healing powder", ""}}));
    WriteFile(dir / "text/english/game/pro_crit.msg", gamekit::MsgText({{100, "Guard", ""}}));
    WriteFile(dir / "text/english/game/pro_wall.msg", gamekit::MsgText({{100, "Wall", ""}}));
    gamekit::FrmSprite frm;
    frm.directions = {{gamekit::SolidFrame(4, 4, 1)}};
    const std::vector<uint8_t> sprite = gamekit::WriteFrm(frm);
    // The first line of each art list is a placeholder with no file behind it, so the real art
    // stands on the second line.
    WriteFile(dir / "art/items/items.lst", gamekit::LstText({"reserved.frm", "pill.frm"}));
    WriteFile(dir / "art/critters/critters.lst", gamekit::LstText({"reserved", "guard"}));
    WriteFile(dir / "art/walls/walls.lst", gamekit::LstText({"reserved.frm", "wall.frm"}));
    WriteFile(dir / "art/items/pill.frm", sprite);
    // The critter list holds the bare name "guard", while the file on disk carries the further
    // letters "aa" and the extension.
    WriteFile(dir / "art/critters/guardaa.frm", sprite);
    WriteFile(dir / "art/walls/wall.frm", sprite);
    // With one line in the list, script 1 is in range and script 5, used by Bad, is past the end.
    WriteFile(dir / "scripts/scripts.lst", gamekit::LstText({"town.int ; the town"}));
    WriteFile(dir / "maps/good.map", Good().Bytes());
    WriteFile(dir / "maps/bad.map", Bad().Bytes());
  }

  static MapBuilder Good() {
    MapBuilder map(20);
    // The word at 0x24 is the map's script line; 1 is the single line that scripts.lst has.
    map.Elevations(1).HeaderWord(0x14, 20100).HeaderWord(0x24, 1);
    // Column 3, row 4 is hex 4 * 200 + 3 = 803, the number the warning reports.
    map.Add(0, MapObject::Wall(1).At(3, 4));
    map.Add(0, MapObject::Critter(1).At(5, 5).Holding(2, MapObject::Item(ItemSubtype::Drug, 1)));
    return map;
  }
  // Starts from Good so that the two faults below are the whole difference. The second HeaderWord
  // call replaces the value 1 set there, and the added guard shares hex 803 with the wall.
  static MapBuilder Bad() {
    MapBuilder map = Good();
    map.HeaderWord(0x24, 5).Add(0, MapObject::Critter(1).At(3, 4));
    return map;
  }

  // Takes the words by value because it puts "map check" in front of them; callers give just the
  // options and paths. Relative paths such as "maps" are found in the fixture's folder.
  ToolResult Run(std::vector<std::string> words) const {
    words.insert(words.begin(), {"map", "check"});
    return RunTool(words, dir.Path(), dir.Path(), dir / "settings.ini");
  }
};

// The last line of a text without its time.
std::string SummaryWithoutTime(const std::string& out) {
  // The search starts one character before the final newline, otherwise it would find that newline
  // and the last line would come out empty.
  const size_t start = out.rfind('\n', out.size() - 2);
  // A text of a single line has no earlier newline, so it is taken from its beginning.
  const std::string last = out.substr(start == std::string::npos ? 0 : start + 1);
  // The time follows the last " in ", so cutting there also drops the newline. Without that mark,
  // rfind gives npos and the whole line is kept.
  return last.substr(0, last.rfind(" in "));
}

TEST_F(MapCheckCommandTest, CompilerStyleLinesSummaryAndExitCodes) {
  // Naming the folder checks both maps in it, but good.map adds nothing except to the count in the
  // summary.
  const ToolResult r = Run({"maps"});
  EXPECT_EQ(r.code, 1) << r.err;
  // The cut falls right before "in ", which is why the expected text ends in a space. The script
  // error concerns the whole map and has no place, while the warning carries elevation 0 and hex
  // 803.
  EXPECT_EQ(r.out.substr(0, r.out.rfind("in ")),
            "maps/bad.map: E08 error: The map script is line 5 of the script list, which has 1 lines.\n"
            "maps/bad.map:0:803: W03 warning: Guard (critter 1) stands on a hex that Wall (wall 1) holds.\n"
            "2 map(s) checked: 1 error(s), 1 warning(s), 0 note(s) ");

  // Errors only: the warning is left out, the error still fails the run.
  const ToolResult errors = Run({"--severity", "error", "maps/bad.map"});
  EXPECT_EQ(errors.code, 1);
  EXPECT_EQ(errors.out.find("W03"), std::string::npos);

  const ToolResult good = Run({"maps/good.map"});
  EXPECT_EQ(good.code, 0) << good.out << good.err;
  EXPECT_EQ(SummaryWithoutTime(good.out), "1 map(s) checked: 0 error(s), 0 warning(s), 0 note(s)");
}

TEST_F(MapCheckCommandTest, JsonForm) {
  // The results are expected in the order of the arguments, so bad.map is at index 0. The sizes
  // are asserted before entries are picked by index.
  const ToolResult r = Run({"--json", "maps/bad.map", "maps/good.map"});
  EXPECT_EQ(r.code, 1) << r.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  const QJsonArray maps = json.value("maps").toArray();
  ASSERT_EQ(maps.size(), 2);
  EXPECT_EQ(maps[0].toObject().value("file").toString(), "maps/bad.map");
  const QJsonArray problems = maps[0].toObject().value("problems").toArray();
  ASSERT_EQ(problems.size(), 2);
  const QJsonObject warning = problems[1].toObject();
  EXPECT_EQ(warning.value("code").toString(), "W03");
  EXPECT_EQ(warning.value("severity").toString(), "warning");
  EXPECT_EQ(warning.value("elevation").toInt(), 0);
  EXPECT_EQ(warning.value("hex").toInt(), 803);
  // The kind is in the top byte and the number in the low part: critter 1 is 0x01000001.
  EXPECT_EQ(warning.value("protoId").toInt(), 0x01000001);
  // The map script error has no hex, and the key is left out instead of holding a filler value.
  EXPECT_FALSE(problems[0].toObject().contains("hex"));
  EXPECT_TRUE(maps[1].toObject().value("problems").toArray().isEmpty());
  const QJsonObject summary = json.value("summary").toObject();
  EXPECT_EQ(summary.value("maps").toInt(), 2);
  EXPECT_EQ(summary.value("errors").toInt(), 1);
  EXPECT_EQ(summary.value("warnings").toInt(), 1);
  // The running time differs from run to run, so the test asks just for a number.
  EXPECT_TRUE(summary.value("seconds").isDouble());
}

TEST_F(MapCheckCommandTest, UnreadableMapIsAProblemAndTheOthersAreStillChecked) {
  // The first four bytes are the big-endian word 20, the version the other maps use; the file then
  // ends two bytes into the next word.
  WriteFile(dir / "maps/broken.map", std::vector<uint8_t>{0, 0, 0, 20, 1, 2});
  const ToolResult r = Run({"maps", "--jobs", "2"});
  // An unreadable map gives 2, even though bad.map in the same run has an ordinary error that
  // would give 1. Both count in the summary, hence 2 errors.
  EXPECT_EQ(r.code, 2) << r.err;
  // With two jobs the lines are looked up one by one, so this test does not depend on the order in
  // which the maps are reported.
  EXPECT_NE(r.out.find("maps/broken.map: E00 error: The map cannot be read: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("maps/bad.map:0:803: W03"), std::string::npos) << r.out;
  EXPECT_EQ(SummaryWithoutTime(r.out), "3 map(s) checked: 2 error(s), 1 warning(s), 0 note(s)");
}

TEST_F(MapCheckCommandTest, MissingInputAndBadArguments) {
  const ToolResult noGame = Run({"--game", (dir / "no-such-game").string(), "maps"});
  EXPECT_EQ(noGame.code, 2);
  EXPECT_NE(noGame.err.find("does not exist"), std::string::npos) << noGame.err;

  // This folder exists, so the run gets past the "does not exist" refusal above. Both options
  // point to it because the fixture's own folder, which Run passes on, does hold a game.
  std::filesystem::create_directories(dir / "empty-game");
  const ToolResult emptyGame =
      Run({"--game", (dir / "empty-game").string(), "--start", (dir / "empty-game").string(), "maps"});
  EXPECT_EQ(emptyGame.code, 2);
  EXPECT_NE(emptyGame.err.find("no game found"), std::string::npos) << emptyGame.err;

  // The missing map makes the exit code 2 but does not stop the run: good.map is still checked,
  // and the summary counts it alone.
  const ToolResult noMap = Run({"maps/none.map", "maps/good.map"});
  EXPECT_EQ(noMap.code, 2);
  EXPECT_NE(noMap.err.find("\"maps/none.map\" not found"), std::string::npos) << noMap.err;
  EXPECT_NE(noMap.out.find("1 map(s) checked"), std::string::npos) << noMap.out;

  // No path at all, an unknown severity, a job count that is not a number and an unknown option
  // are all refused with 2.
  EXPECT_EQ(Run({}).code, 2);
  EXPECT_EQ(Run({"--severity", "fatal", "maps"}).code, 2);
  EXPECT_EQ(Run({"--jobs", "x", "maps"}).code, 2);
  EXPECT_EQ(Run({"--colour", "maps"}).code, 2);
}

}  // namespace
}  // namespace zorvil
