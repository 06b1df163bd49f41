#include "mapdoc/MapPrototypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "MapFixtures.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Utilites.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"
#include "support/TestSupport.h"

namespace zorvil::mapdoc::testing {
namespace {

namespace support = zorvil::testing;

// A start folder with loose prototype files: items 1 (drug) and 2 (container),
// critter 1 (AI packet 4, team 3, 20 + 5 hit points); the prototype set over it.
struct PrototypeGame {
  support::TempDir dir;
  support::ScopedCurrentDir cwd{dir.Path()};
  support::RecordingMessages messages;
  gamedata::CUtilites utilites{messages, dir / "settings.ini"};
  std::unique_ptr<gamedata::CListFiles> lists;
  std::unique_ptr<gamedata::CLog> log;
  std::unique_ptr<gamedata::CProSet> protos;

  PrototypeGame() {
    std::filesystem::create_directories(dir / "data");
    utilites.DataDir = (dir / "data").string();
    utilites.GameDir = (dir / "game").string();
    support::WriteFile(dir / "proto/items/items.lst", gamekit::LstText({"00000001.pro", "00000002.pro"}));
    support::WriteFile(dir / "proto/critters/critters.lst", gamekit::LstText({"00000001.pro"}));
    support::WriteFile(dir / "proto/items/00000001.pro", gamekit::ProBuilder(0, 1).Subtype(2).Fid(0x00000123).Bytes());
    support::WriteFile(dir / "proto/items/00000002.pro", gamekit::ProBuilder(0, 2).Subtype(1).Flags(0x8).Bytes());
    support::WriteFile(
        dir / "proto/critters/00000001.pro",
        gamekit::ProBuilder(1, 1).Fid(0x01000042).Flags(0x10).AiPacket(4).Team(3).HitPoints(20, 5).Bytes());
    lists = std::make_unique<gamedata::CListFiles>(utilites);
    log = std::make_unique<gamedata::CLog>(dir / "zorvil.log");
    protos = std::make_unique<gamedata::CProSet>(utilites, *lists, *log);
  }

  std::vector<std::string> LogLines() const {
    std::istringstream in(support::ReadText(dir / "zorvil.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST(MapPrototypesTest, LoadsAndMarksEveryObjectsPrototypeAndLogsEachRecord) {
  PrototypeGame game;
  MapBuilder built(20);
  built.Elevations(2)
      .Add(0, MapObject::Critter(1).At(1, 1).Holding(2, MapObject::Item(ItemSubtype::Drug, 1)))
      .Add(1, MapObject::Misc(0).At(2, 2))
      .Add(1, MapObject::Item(ItemSubtype::Container, 2).At(3, 3));
  MapDocument doc(PrototypesOf(*game.protos));
  LoadBuilt(doc, built);
  game.protos->ResetProUsage();
  int progress = 0;
  LoadMapPrototypes(doc, *game.protos, *game.log, [&] { ++progress; });
  EXPECT_EQ(progress, 4);
  EXPECT_EQ(game.protos->UsedCount[0], 2);
  EXPECT_EQ(game.protos->UsedCount[1], 1);

  std::vector<std::string> checks;
  for (const std::string& line : game.LogLines()) {
    if (line.rfind("CHECK:", 0) == 0 || line.rfind("[Error]", 0) == 0) checks.push_back(line);
  }
  EXPECT_EQ(checks, (std::vector<std::string>{
                        "CHECK: Object Num:1 Child Count:0",
                        "CHECK: Object Num:1 Child Count:1",
                        "CHECK: Object Num:1 Child Count:0",
                        "[Error] Incorrect object ID for loaded PRO file of object num:1, ObjID:0",
                        "CHECK: Object Num:2 Child Count:0",
                    }));
  const std::vector<std::string> lines = game.LogLines();
  const auto error =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("[Error]", 0) == 0; });
  ASSERT_NE(error + 1, lines.end());
  EXPECT_EQ(*(error + 1), "");  // the error line ends with an empty line
}

TEST(MapPrototypesTest, NewRecordsTakeTheirFieldsFromThePrototypeSet) {
  PrototypeGame game;
  MapBuilder built(20);
  built.Elevations(1);
  MapDocument doc(PrototypesOf(*game.protos));
  LoadBuilt(doc, built);
  ASSERT_TRUE(doc.Objects().AddObject(4, 5, 0, 1, 1, 3));
  ASSERT_TRUE(doc.Objects().AddObject(6, 5, 0, 0, 2, 0));
  EXPECT_FALSE(doc.Objects().AddObject(7, 5, 0, 0, 3, 0));  // no such prototype
  MapBuilder expected(20);
  expected.Elevations(1)
      .Add(0, MapObject::Critter(1)
                  .At(4, 5)
                  .Facing(3)
                  .Frm(0x01000042)
                  .Flags(0x10)
                  .Word(0x68, 4)
                  .Word(0x6C, 3)
                  .Word(0x70, 0xFFFFFFFF)
                  .Word(0x74, 25))
      .Add(0, MapObject::Item(ItemSubtype::Container, 2).At(6, 5).Frm(0x00000000).Flags(0x8));
  EXPECT_TRUE(SameBytes(doc.Snapshot(), expected.Bytes()));
}

// The prototype files read ahead on a helper thread stand in for the lookup:
// the loading logs exactly what it logs without them and reads none of them
// again; a file the read-ahead did not find is looked up by the loading
// itself; a prototype handed over once is not read ahead again.
TEST(MapPrototypesTest, FilesReadAheadAreTakenWithTheSameLogAndNotReadAgain) {
  const auto build = [](PrototypeGame& game) {
    // Critter 2 is in the list but has no file.
    support::WriteFile(game.dir / "proto/critters/critters.lst", gamekit::LstText({"00000001.pro", "00000002.pro"}));
    game.lists = std::make_unique<gamedata::CListFiles>(game.utilites);
    game.protos = std::make_unique<gamedata::CProSet>(game.utilites, *game.lists, *game.log);
    MapBuilder built(20);
    built.Elevations(2)
        .Add(0, MapObject::Critter(1).At(1, 1).Holding(2, MapObject::Item(ItemSubtype::Drug, 1)))
        .Add(1, MapObject::Critter(2).At(2, 2))
        .Add(1, MapObject::Item(ItemSubtype::Container, 2).At(3, 3));
    const std::filesystem::path map = game.dir / "data" / "test.map";
    support::WriteFile(map, built.Bytes());
    return map;
  };
  const auto load = [](PrototypeGame& game, const std::filesystem::path& map) {
    MapDocument doc(PrototypesOf(*game.protos));
    EXPECT_FALSE(doc.Load(map).has_value());
    game.protos->ResetProUsage();
    LoadMapPrototypes(doc, *game.protos, *game.log, {});
    game.protos->UsePrefetched({});
  };

  PrototypeGame alone;
  const std::filesystem::path aloneMap = build(alone);
  load(alone, aloneMap);

  PrototypeGame ahead;
  const std::filesystem::path map = build(ahead);
  std::vector<std::string> looked;
  ahead.utilites.SetLookupRecorder([&](const std::string& path, bool) { looked.push_back(path); });
  PrototypeReadAhead readAhead(ahead.utilites);
  readAhead.Start(map, ahead.lists.get());
  std::unordered_map<std::string, std::vector<uint8_t>> files = readAhead.Take(ahead.lists.get());
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files) paths.push_back(path);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"proto\\critters\\00000001.pro", "proto\\items\\00000001.pro",
                                             "proto\\items\\00000002.pro"}));
  const size_t lookedAhead = looked.size();
  ahead.protos->UsePrefetched(std::move(files));
  load(ahead, map);

  EXPECT_EQ(ahead.LogLines(), alone.LogLines());
  EXPECT_EQ(ahead.protos->UsedCount, alone.protos->UsedCount);
  for (const uint32_t type : {0u, 1u}) {
    for (const uint32_t index : {1u, 2u}) {
      const gamedata::CPro* a = ahead.protos->Element(type, index);
      const gamedata::CPro* b = alone.protos->Element(type, index);
      ASSERT_TRUE(a != nullptr && b != nullptr);
      EXPECT_EQ(a->Loaded(), b->Loaded()) << type << " " << index;
      EXPECT_EQ(a->ProData, b->ProData) << type << " " << index;
    }
  }
  // The loading looked up only the file the read-ahead did not find.
  EXPECT_EQ(std::vector<std::string>(looked.begin() + std::ptrdiff_t(lookedAhead), looked.end()),
            std::vector<std::string>{"proto\\critters\\00000002.pro"});

  // The next opening finds them in the prototype set: nothing is read ahead again.
  readAhead.Start(map, ahead.lists.get());
  EXPECT_TRUE(readAhead.Take(ahead.lists.get()).empty());
  ahead.utilites.SetLookupRecorder({});
}

// Started before the game's lists are read (the first opening), the helper
// reads the prototype lists itself. Its files are handed over only when the
// lists read afterwards are the same and the game's folders did not change
// meanwhile; what is dropped is read ahead again next time.
TEST(MapPrototypesTest, AReadAheadBeforeTheListsReadsThemItselfAndIsDroppedWhereTheyDiffer) {
  PrototypeGame game;
  MapBuilder built(20);
  built.Elevations(1)
      .Add(0, MapObject::Critter(1).At(1, 1))
      .Add(0, MapObject::Item(ItemSubtype::Container, 2).At(3, 3));
  const std::filesystem::path map = game.dir / "data" / "test.map";
  support::WriteFile(map, built.Bytes());
  const auto paths = [](const std::unordered_map<std::string, std::vector<uint8_t>>& files) {
    std::vector<std::string> sorted;
    for (const auto& [path, bytes] : files) sorted.push_back(path);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  };
  const std::vector<std::string> both{"proto\\critters\\00000001.pro", "proto\\items\\00000002.pro"};
  // Lists as they would read with the critter list changed.
  const std::filesystem::path critters = game.dir / "proto/critters/critters.lst";
  const std::string original = support::ReadText(critters);
  support::WriteFile(critters, gamekit::LstText({"00000002.pro", "00000001.pro"}));
  const gamedata::CListFiles changed(game.utilites);
  support::WriteFile(critters, original);

  PrototypeReadAhead readAhead(game.utilites);
  const std::string dataDir = game.utilites.DataDir;
  struct Case {
    const char* what;
    const gamedata::CListFiles* listsRead;  // the lists the main lookup read meanwhile
    std::string dataDirThen;                // the data folder when the files are taken
  };
  for (const Case& c : {Case{"other lists", &changed, dataDir}, Case{"no lists", nullptr, dataDir},
                        Case{"folders changed", game.lists.get(), (game.dir / "elsewhere").string()}}) {
    SCOPED_TRACE(c.what);
    readAhead.Start(map, nullptr);
    game.utilites.DataDir = c.dataDirThen;
    EXPECT_TRUE(readAhead.Take(c.listsRead).empty());
    game.utilites.DataDir = dataDir;
  }
  // The same lists: the files the lists name, as with the lists given.
  readAhead.Start(map, nullptr);
  EXPECT_EQ(paths(readAhead.Take(game.lists.get())), both);
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
