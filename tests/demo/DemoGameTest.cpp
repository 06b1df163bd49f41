// The demo game, read back by the editor's own readers: every file through the
// lookup order (archives of both versions, the patch and the loose override),
// the palette, lists, prototypes and messages, every sprite, every map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "gamedata/DatFile.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Msg.h"
#include "gamedata/Pal.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "gamekit/DemoContent.h"
#include "gamekit/DemoGame.h"
#include "gamekit/DemoMaps.h"
#include "gamekit/DemoPalette.h"
#include "gamekit/MarkerArt.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/MapPrototypes.h"
#include "mapdoc/MapSettings.h"
#include "sprites/Frame.h"
#include "sprites/FrmSet.h"
#include "support/TestSupport.h"

namespace zorvil {
namespace {

using namespace gamekit::demo;
using testing::ReadFile;
using testing::ReadText;
using testing::TempDir;

// A demo game written once per version, and the editor's readers over it.
struct DemoFolder {
  // Members are destroyed in reverse order, so the log and the reader, both made over paths in
  // this directory, go before dir does. Keep dir first.
  TempDir dir;
  testing::RecordingMessages messages;
  std::unique_ptr<gamedata::CUtilites> utilites;
  std::unique_ptr<gamedata::CLog> log;

  explicit DemoFolder(int version) {
    WriteDemoGame(dir / "game", {version, dir / "start"});
    // The marker sprites are the editor's own; they come from their folder.
    for (const auto& [name, bytes] : gamekit::MarkerFiles()) testing::WriteFile(dir / "markers" / name, bytes);
    // The three folders are assigned after construction and must be in place before the first game
    // path is looked up. DataDir is the loose data folder.
    utilites = std::make_unique<gamedata::CUtilites>(messages, dir / "settings.ini");
    utilites->StartDir = (dir / "start").string();
    utilites->GameDir = (dir / "game").string();
    utilites->DataDir = (dir / "game" / "data").string();
    log = std::make_unique<gamedata::CLog>(dir / "zorvil.log");
  }
};

// Writing a game is done once per version: folders[version] inserts a null pointer on the first
// call, which is then filled, and later calls return the same folder. Tests therefore share its
// files, log and reader settings, so a test that changes one of them must put it back or allow for
// it.
const DemoFolder& Demo(int version) {
  static std::map<int, std::unique_ptr<DemoFolder>> folders;
  auto& folder = folders[version];
  if (!folder) folder = std::make_unique<DemoFolder>(version);
  return *folder;
}

// Game paths compare ignoring case and the kind of slash.
std::string Key(std::string path) {
  // "art/Tiles/A.FRM" becomes "art\tiles\a.frm". The cast matters because std::tolower is
  // undefined for a negative char, which bytes above 0x7F can be.
  for (char& c : path) c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

class DemoGameTest : public ::testing::TestWithParam<int> {
 protected:
  const DemoFolder& demo = Demo(GetParam());
  // Initialised from demo, so it must stay declared after it. The reader can be changed although
  // demo is const, because a const unique_ptr still gives a non-const object.
  gamedata::CUtilites& files = *demo.utilites;
};

TEST_P(DemoGameTest, WritesTheSameBytesEveryTimeAndStaysSmall) {
  TempDir again;
  const DemoWritten written = WriteDemoGame(again / "game", {GetParam(), again / "start"});
  ASSERT_EQ(written.files.size(), 8u);  // three archives, three maps, the loose prototype, DrawObject.ini
  uintmax_t total = 0;
  for (const auto& path : written.files) {
    const auto relative = std::filesystem::relative(path, again.Path());
    EXPECT_EQ(ReadFile(path), ReadFile(demo.dir / relative)) << relative;
    total += std::filesystem::file_size(path);
  }
  EXPECT_EQ(total, written.bytes);
  EXPECT_LT(total, 4u << 20);
  EXPECT_TRUE(std::filesystem::exists(demo.dir / "start" / "DrawObject.ini"));
  EXPECT_FALSE(std::filesystem::exists(demo.dir / "game" / "DrawObject.ini"));
}

TEST_P(DemoGameTest, WritesArchivesOfTheGameVersionWithCompressedAndStoredMembers) {
  for (const char* name : {"master.dat", "critter.dat", "patch000.dat"}) {
    SCOPED_TRACE(name);
    gamedata::TDatFile dat(demo.dir / "game" / name);
    ASSERT_TRUE(dat.IsUsable());
    EXPECT_EQ(dat.IsDat1(), GetParam() == 1);
    size_t stored = 0, packed = 0;
    uint64_t packedBytes = 0, realBytes = 0;
    for (size_t i = 0; i < dat.EntryCount(); ++i) {
      const gamedata::DatEntry entry = dat.Entry(i);
      // Type 0 counts as stored, any other value as packed. Sizes are added up for the packed
      // members only, so the comparison below is of totals and one member may be no smaller than
      // its original.
      if (entry.type == 0) {
        ++stored;
      } else {
        ++packed;
        packedBytes += entry.packedSize;
        realBytes += entry.realSize;
      }
    }
    EXPECT_GT(packed, 0u);
    EXPECT_LT(packedBytes, realBytes);
    if (std::string(name) == "master.dat") {
      EXPECT_GT(stored, 0u);
    }
  }
}

TEST_P(DemoGameTest, FindsEveryFileThroughTheLookupOrder) {
  // What the lookup must give for each game path: the loose data folder first,
  // then patch000.dat, master.dat, critter.dat.
  const std::vector<DemoFile> all = DemoGameFiles(GetParam());
  const Place order[] = {Place::Loose, Place::Patch, Place::Master, Place::Critter};
  std::map<std::string, const DemoFile*> winner;
  // emplace leaves an existing key alone, so the first place to offer a path wins. The loose hound
  // prototype goes in before the one from master.dat, whose emplace then does nothing. The
  // pointers refer to elements of all, which must not change while winner is in use.
  for (Place place : order)
    for (const DemoFile& f : all)
      if (f.place == place) winner.emplace(Key(f.path), &f);
  int overridden = 0;
  for (const DemoFile& f : all) {
    if (f.place == Place::Start) continue;
    const DemoFile& expected = *winner.at(Key(f.path));
    // Addresses are compared, not contents: a different address means that f lost to a copy with
    // higher priority. Their bytes have to differ, or the read below could not show which of the
    // two was served.
    if (&expected != &f) {
      ++overridden;
      EXPECT_NE(expected.bytes, f.bytes) << f.path << " is overridden by the same bytes";
    }
    const auto found = files.ReadWholeGameFile(f.path);
    ASSERT_TRUE(found.has_value()) << f.path;
    EXPECT_EQ(*found, expected.bytes) << f.path;
  }
  EXPECT_EQ(overridden, 2);  // master.dat's pro_item.msg and hound prototype
}

TEST_P(DemoGameTest, ReadsPaletteListsPrototypesAndMessages) {
  gamedata::CPal pal(files);
  ASSERT_FALSE(pal.Failed());
  const gamekit::PalEntries raw = DemoPalette();
  EXPECT_EQ(pal.GetColor(0), 0u);
  for (int i = 1; i < 256; ++i) {
    const gamekit::PalEntry e = raw[size_t(i)];
    // Channels go up to 51 because they are scaled by 5 and 51 * 5 = 255 still fits one byte. An
    // entry of 51, 10, 2 becomes 0xFF320A. Entry 0 is checked apart, as black whatever the raw
    // table holds.
    ASSERT_LE(std::max({e.red, e.green, e.blue}), 51) << i;
    EXPECT_EQ(pal.GetColor(uint8_t(i)), (uint32_t(e.red * 5) << 16) | (uint32_t(e.green * 5) << 8) | (e.blue * 5u))
        << i;
  }

  gamedata::CListFiles lists(files);
  ASSERT_FALSE(lists.Failed());
  const size_t artSizes[] = {17, 3, kSceneryArtLines, 30, tile::Count, 14, 17};
  for (size_t type = 0; type < 7; ++type) EXPECT_EQ(lists.ArtLists[type].size(), artSizes[type]) << type;
  EXPECT_GE(lists.ArtLists[7].size(), 20u);
  EXPECT_EQ(lists.ArtLists[1][0], "HMGUARD,0,1");
  EXPECT_EQ(lists.ArtLists[2][kBookshelfArtLine], "bookshelf.frm");  // the long line 188, cut
  EXPECT_EQ(lists.ScriptsList.size(), size_t(script::Count));
  EXPECT_EQ(gamedata::LstName(lists.ScriptsList[script::Door]), "door.int");
  EXPECT_EQ(gamedata::LstComment(lists.ScriptsList[script::Door]), "House door: opens with the iron key");

  const DemoProtos protos;
  gamedata::CProSet proSet(files, lists, *demo.log);
  gamedata::CMsg msg(files);
  // With conversion off, messages come back in the bytes of the design and can be compared
  // directly. The flag belongs to the shared reader, so it is set here instead of relying on what
  // an earlier test left.
  files.ConvertStrings = false;
  for (uint32_t type = 0; type < 6; ++type) {
    ASSERT_EQ(proSet.ListCount(type), protos.OfType(type).size()) << type;
    for (const ProtoDesign& design : protos.OfType(type)) {
      // The lookup finds the loose hound prototype before the one in master.dat, so that one
      // critter is compared with the loose design.
      const ProtoDesign d = type == kCritters && design.number == critter::Hound ? LooseHound(protos) : design;
      proSet.LoadPro(type, d.number, false);
      const gamedata::CPro* pro = proSet.Element(type, d.number);
      ASSERT_TRUE(pro != nullptr && pro->Loaded()) << type << "/" << d.number;
      // Message numbers follow from the prototype number: prototype 7 has its name at 700 and its
      // description at 701.
      EXPECT_EQ(pro->NameMsg(), 100 * d.number);
      EXPECT_EQ(pro->Fid(), d.Fid()) << type << "/" << d.number;
      EXPECT_EQ(pro->Flags(), d.flags);
      if (type == kItems || type == kScenery) {
        EXPECT_EQ(pro->Subtype(), d.subtype);
      }
      if (type == kItems) {
        EXPECT_EQ(pro->InvenFidLow(), d.invenIndex);
      }
      if (type == kCritters) {
        EXPECT_EQ(pro->AiPacket(), d.aiPacket);
        EXPECT_EQ(pro->Team(), d.team);
        EXPECT_EQ(pro->MaxHitPoints(), d.hitPoints + d.bonusHitPoints);
      }
      EXPECT_EQ(msg.GetMsg(type, pro->NameMsg()), d.name);
      EXPECT_EQ(msg.GetMsg(type, pro->NameMsg() + 1), d.description);
    }
  }
  // The patch's correction and the loose prototype win over master.dat.
  EXPECT_EQ(msg.GetMsg(kItems, 100 * item::GoldCoins), "Gold Coins");
  // Works without another LoadPro because the loop above has already loaded this prototype; the
  // blocker check below leans on that as well.
  EXPECT_EQ(proSet.Element(kCritters, critter::Hound)->Team(), LooseHound(protos).team);
  // Every blocker kind has its prototype.
  const std::pair<uint32_t, uint32_t> blockers[] = {{kScenery, 49},  {kScenery, 67},  {kScenery, 128},
                                                    {kScenery, 141}, {kScenery, 344}, {kWalls, 621},
                                                    {kWalls, 622},   {kMisc, 5},      {kMisc, 12}};
  for (const auto& [type, number] : blockers) {
    EXPECT_NE(sprites::CFrmSet::BlockerKind(type, number), 0) << type << "/" << number;
    EXPECT_TRUE(proSet.Element(type, number)->Loaded()) << type << "/" << number;
  }
  for (uint32_t n = misc::ExitGrid; n <= misc::ExitGridDown; ++n) EXPECT_EQ(protos.Get(kMisc, n).name, "Exit Grid");
  // The OEM-coded text comes out in the ANSI code page when conversion is on.
  const std::string villager = msg.GetMsg(kCritters, 100 * critter::Villager + 1);
  EXPECT_NE(villager.find("\x94"), std::string::npos);
  // msg was made while the flag was off, yet the same lookup must now give converted text: byte
  // 0x94 comes out as 0xF6. The check is an EXPECT, so a mismatch still reaches the line that
  // switches the flag back for later tests.
  files.ConvertStrings = true;
  EXPECT_EQ(msg.GetMsg(kCritters, 100 * critter::Villager + 1),
            "J\xF6rg, the miller from Gr\xFCnwald. He sells flour.");
  files.ConvertStrings = false;
}

TEST_P(DemoGameTest, DecodesEverySprite) {
  gamedata::CPal pal(files);
  int sprites = 0;
  for (const DemoFile& f : DemoGameFiles(GetParam())) {
    const std::string key = Key(f.path);
    // Three characters are compared from the fourth last on, so both .frm and the one-direction
    // endings .fr0 to .fr5 pass. The length test comes first because key.size() - 4 would wrap
    // round for a shorter path.
    if (key.size() < 4 || key.compare(key.size() - 4, 3, ".fr") != 0) continue;
    const auto bytes = files.ReadWholeGameFile(f.path);
    ASSERT_TRUE(bytes.has_value()) << f.path;
    sprites::CFrame frame;
    EXPECT_EQ(frame.Load(*bytes, pal.Colors()), std::nullopt) << f.path;
    EXPECT_GE(frame.FramesPerDirection(), 1);
    ++sprites;
  }
  EXPECT_GT(sprites, 150);

  // Every art list line names a sprite there is (critters: their standing animation).
  gamedata::CListFiles lists(files);
  for (uint32_t type = 0; type < 8; ++type) {
    for (const std::string& line : lists.ArtLists[type]) {
      // A critter line carries more than a name: "HMGUARD,0,1" is cut at the comma and gives
      // "HMGUARDaa.frm". Without a comma find returns npos and substr keeps the whole line.
      const std::string name = type == kCritters ? line.substr(0, line.find(',')) + "aa.frm" : line;
      const std::string path = type == 7 ? "art\\intrface\\" + name : files.ArtPath(type, name);
      EXPECT_TRUE(files.ReadWholeGameFile(path).has_value()) << path;
    }
  }
}

TEST_P(DemoGameTest, TheEmptyMapIsANewMapWithGrassDrawn) {
  const std::vector<uint8_t> empty = ReadFile(demo.dir / "game" / "data" / "maps" / "empty.map");
  const std::vector<uint8_t> fresh =
      mapdoc::NewMapBytes({MapVersionOf(GetParam()), gamedata::ElevationSet::FirstOf(1), "empty.map"});
  ASSERT_EQ(empty.size(), fresh.size());
  // Only floor halves of tile words differ: the grass.
  const size_t tiles = mapdoc::CMap::kHeaderSize;
  // Offsets count from the end of the header. The 40,000 bytes are 10,000 words of four bytes, and
  // a difference is accepted only in the last two bytes of a word: offset 6 passes with 6 % 4 = 2,
  // offset 5 fails with 1.
  for (size_t i = 0; i < empty.size(); ++i) {
    if (empty[i] == fresh[i]) continue;
    ASSERT_GE(i, tiles) << "byte " << i;
    ASSERT_LT(i, tiles + 40000) << "byte " << i;
    ASSERT_GE((i - tiles) % 4, 2u) << "byte " << i;
  }
  // The loop skips equal bytes, so two identical maps would pass it; this makes sure something was
  // drawn.
  EXPECT_NE(empty, fresh);
}

TEST_P(DemoGameTest, MapScriptsAreOneBasedLinesOfTheScriptList) {
  gamedata::CListFiles lists(files);
  for (const auto& [name, script] : {std::pair{"demotown.map", "DemoTown.int"}, {"outpost.map", "Outpost.int"}}) {
    SCOPED_TRACE(name);
    gamedata::CProSet proSet(files, lists, *demo.log);
    mapdoc::MapDocument document(mapdoc::PrototypesOf(proSet));
    ASSERT_EQ(document.Load(demo.dir / "game" / "data" / "maps" / name), std::nullopt);
    const int64_t line = mapdoc::HeaderFieldValue(document.Map(), mapdoc::HeaderField::Script);
    // The range is asserted before use because the field is one-based: 1 means ScriptsList[0],
    // while 0 would turn line - 1 into a huge index.
    ASSERT_GE(line, 1);
    ASSERT_LE(line, int64_t(lists.ScriptsList.size()));
    EXPECT_EQ(gamedata::LstName(lists.ScriptsList[size_t(line - 1)]), script);
    EXPECT_EQ(mapdoc::HeaderFieldValue(document.Map(), mapdoc::HeaderField::Light), 1);
  }
}

TEST_P(DemoGameTest, LoadsEveryMapAndResavesItUnchanged) {
  gamedata::CListFiles lists(files);
  gamedata::CProSet proSet(files, lists, *demo.log);
  gamedata::CPal pal(files);
  sprites::CFrmSet frames(files, *demo.log, lists, pal.Colors(), demo.dir / "markers");
  const uint32_t version = MapVersionOf(GetParam());
  const std::map<std::string, int> elevations = {{"demotown.map", 3}, {"outpost.map", 1}, {"empty.map", 1}};
  for (const auto& [name, elevationCount] : elevations) {
    SCOPED_TRACE(name);
    const auto path = demo.dir / "game" / "data" / "maps" / name;
    const std::vector<uint8_t> bytes = ReadFile(path);
    mapdoc::MapDocument document(mapdoc::PrototypesOf(proSet));
    ASSERT_EQ(document.Load(path), std::nullopt);
    EXPECT_EQ(document.Map().Version(), version);
    EXPECT_EQ(document.Map().ElevationCount(), elevationCount);
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    EXPECT_EQ(document.Map().Name(), upper);
    EXPECT_EQ(document.Snapshot(), bytes);

    // Every object's prototype is in the game; every sprite loads.
    std::map<int, int> kinds;
    std::vector<uint32_t> oneDirectionCritters;  // art identifiers with a direction code
    mapdoc::CObjSet& objects = document.Objects();
    for (int e = 0; e < elevationCount; ++e) {
      // number and left carry the position of the walk from First to each Next, and the getters in
      // the body read the object the walk stands on.
      uint32_t number = 0, left = 0;
      for (auto at = objects.First(e, number); at; at = objects.Next(number, left, e)) {
        const mapdoc::TypedId proto = objects.GetProtoId();
        ASSERT_LE(proto.type, 5u);
        ASSERT_GE(proto.index, 1u);
        ASSERT_LE(proto.index, proSet.ListCount(proto.type));
        if (!objects.IsInventoryEntry()) ++kinds[sprites::CFrmSet::BlockerKind(proto.type, proto.index)];
        const uint32_t fid = objects.RawFrmId();
        // The top four bits of the identifier hold the direction code: 0x20000000 >> 28 is 2, and
        // 0 means there is none.
        if (objects.GetFrmId().type == kCritters && (fid >> 28) != 0) oneDirectionCritters.push_back(fid);
      }
    }
    // The log is shared and keeps growing through the tests, so its text so far is remembered and
    // only what LoadMapArt adds is searched for complaints.
    const std::string before = ReadText(demo.log->Path());
    frames.LoadMapArt(document.Tiles(), objects);
    const std::string loaded = ReadText(demo.log->Path()).substr(before.size());
    EXPECT_EQ(loaded.find("Cannot open file"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("Failed to init"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("WARNING"), std::string::npos) << loaded;
    if (name == "demotown.map") {
      for (int kind = 7; kind <= 12; ++kind) EXPECT_GT(kinds[kind], 0) << "blocker kind " << kind;
      for (int k = 0; k < 5; ++k) EXPECT_GT(objects.Scripts().EntryCount(k), 0) << "script kind " << k;
      // A critter drawn from the file of one direction.
      ASSERT_FALSE(oneDirectionCritters.empty());
      for (const uint32_t fid : oneDirectionCritters) {
        // CritterSlot takes the raw identifier with its direction bits, and the name of the loaded
        // file must end in a digit, which shows that the one-direction file was used and not the
        // .frm.
        const std::optional<size_t> slot = frames.CritterSlot(fid);
        ASSERT_TRUE(slot.has_value()) << std::hex << fid;
        EXPECT_TRUE(frames.Frame(kCritters, *slot).Loaded()) << std::hex << fid;
        const std::string& file = frames.Frame(kCritters, *slot).Name();
        EXPECT_TRUE(!file.empty() && std::isdigit(static_cast<unsigned char>(file.back())))
            << file;  // ".fr0" to ".fr5"
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, DemoGameTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Game" + std::to_string(info.param); });

}  // namespace
}  // namespace zorvil
