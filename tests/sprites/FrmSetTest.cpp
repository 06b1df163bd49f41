// The sprite cache: critter animation files and slots, blocker kinds and
// markers, usage marks, map art loading and its log lines.
#include "sprites/FrmSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Pal.h"
#include "gamedata/Utilites.h"
#include "mapdoc/MapDocument.h"
#include "view/RenderGame.h"

namespace zorvil::sprites {
namespace {

using testing::RecordingMessages;
using testing::TempDir;
namespace render = testing::render;

// A critter art identifier from its parts.
constexpr uint32_t CritterFid(uint32_t listIndex, uint32_t weapon, uint32_t animation, uint32_t direction = 0) {
  return 0x01000000u | (direction << 28) | (animation << 16) | (weapon << 12) | listIndex;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FrmSetTest : public ::testing::Test {
 protected:
  FrmSetTest() {
    render::WriteRenderGame(dir.Path());
    utilites.StartDir = dir.Path().string();
    utilites.DataDir = (dir / "data").string();
    utilites.GameDir = (dir / "game").string();
  }

  // Makes the lists and the cache (after the test has written what it needs).
  CFrmSet& Frames(std::filesystem::path markerFolder = {}) {
    pal = std::make_unique<gamedata::CPal>(utilites);
    lists = std::make_unique<gamedata::CListFiles>(utilites);
    frames = std::make_unique<CFrmSet>(utilites, log, *lists, pal->Colors(), std::move(markerFolder));
    return *frames;
  }

  mapdoc::MapDocument& Load(const gamekit::MapBuilder& map) {
    documents.push_back(std::make_unique<mapdoc::MapDocument>(mapdoc::Prototypes{map.SubtypeLookup(), {}}));
    mapdoc::MapDocument& doc = *documents.back();
    EXPECT_FALSE(doc.LoadBytes(map.Bytes(), "test.map").has_value());
    return doc;
  }

  void LoadArt(mapdoc::MapDocument& doc) {
    frames->ResetUsage();
    frames->LoadMapArt(doc.Tiles(), doc.Objects());
  }

  std::vector<std::string> LogLines() const { return Lines(testing::ReadText(dir / "zorvil.log")); }
  size_t LogCount(const std::string& start) const {
    const std::vector<std::string> lines = LogLines();
    return size_t(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }

  void PutCritterList(const std::vector<std::string>& lines) {
    testing::WriteFile(render::Loose(dir.Path(), "art\\critters\\critters.lst"), gamekit::LstText(lines));
  }

  TempDir dir;
  RecordingMessages messages;
  gamedata::CUtilites utilites{messages, dir / "settings.ini"};
  gamedata::CLog log{dir / "zorvil.log"};
  std::unique_ptr<gamedata::CPal> pal;
  std::unique_ptr<gamedata::CListFiles> lists;
  std::unique_ptr<CFrmSet> frames;
  std::vector<std::unique_ptr<mapdoc::MapDocument>> documents;
};

TEST(CritterSuffixTest, LettersFollowWeaponAndAnimationCodes) {
  struct Case {
    uint32_t weapon, animation;
    const char* letters;  // "" for none
  };
  const Case cases[] = {
      {0, 0, "aa"},  {3, 1, "fb"},   {4, 18, "gm"}, {1, 18, "dm"}, {2, 18, "as"}, {0, 13, "an"}, {2, 13, "ee"},
      {0, 36, "ch"}, {5, 37, "cj"},  {0, 64, "na"}, {0, 48, "ra"}, {0, 50, "rc"}, {0, 20, "ba"}, {0, 35, "bp"},
      {1, 38, "dc"}, {10, 47, "ml"}, {0, 38, ""},   {11, 0, ""},   {3, 5, "af"},  {0, 19, "at"},
  };
  for (const Case& c : cases) {
    const auto letters = CFrmSet::CritterSuffixLetters(c.weapon, c.animation);
    const std::string got = letters ? std::string{(*letters)[0], (*letters)[1]} : "";
    EXPECT_EQ(got, c.letters) << "weapon " << c.weapon << " animation " << c.animation;
  }
}

TEST(BlockerKindTest, PrototypesDrawnAsMarkers) {
  struct Case {
    uint32_t type, number;
    int kind;
  };
  const Case cases[] = {{2, 49, 7},   {2, 344, 8},  {3, 621, 9}, {3, 622, 9}, {2, 67, 10},
                        {2, 128, 10}, {2, 141, 11}, {5, 5, 12},  {5, 12, 12}, {2, 50, 0},
                        {3, 49, 0},   {5, 621, 0},  {0, 49, 0},  {1, 5, 0},   {5, 16, 0}};
  for (const Case& c : cases) EXPECT_EQ(CFrmSet::BlockerKind(c.type, c.number), c.kind) << c.type << "/" << c.number;

  struct Marker {
    int kind;
    bool variant;
    std::optional<size_t> slot;
  };
  const Marker markers[] = {{7, false, 7},   {7, true, 7},   {8, true, 8},   {9, false, 9},   {9, true, 14},
                            {10, false, 10}, {10, true, 16}, {11, true, 11}, {12, true, 12},  {13, false, 13},
                            {13, true, 17},  {18, true, 18}, {0, false, {}}, {14, false, {}}, {19, false, {}}};
  for (const Marker& m : markers) EXPECT_EQ(CFrmSet::MarkerSprite(m.kind, m.variant), m.slot) << m.kind;
}

TEST_F(FrmSetTest, CritterPathsAndSlots) {
  // Entry 0 names entry 11 as its alias, entry 1 entry 12.
  std::vector<std::string> entries{"hmguard,11,1", "hfvillg,12,0"};
  for (int i = 2; i < 12; ++i) entries.push_back("filler" + std::to_string(i));
  entries.push_back("nmfarmr,11,1");
  PutCritterList(entries);
  CFrmSet& set = Frames();

  struct Case {
    uint32_t listIndex, weapon, animation, direction;
    const char* path;
    size_t suffixPosition;  // in the known suffixes; 0 for an unknown suffix
  };
  const Case cases[] = {
      {0, 0, 0, 0, "art\\critters\\hmguardaa.frm", 1},
      {0, 3, 1, 0, "art\\critters\\hmguardfb.frm", 138},
      {0, 4, 18, 0, "art\\critters\\hmguardgm.frm", 150},
      {0, 0, 20, 2, "art\\critters\\hmguardba.fr1", 16},   // direction code 2 is the digit 1
      {0, 0, 30, 1, "art\\critters\\filler11bk.fr0", 84},  // animation 30 takes the alias's art
      {1, 0, 0, 0, "art\\critters\\hfvillgaa.frm", 1},     // animation 0 keeps the entry's own
      {1, 0, 29, 0, "art\\critters\\nmfarmrbj.frm", 0},     // BJ.FRM is not a known suffix
      {2, 0, 29, 0, "art\\critters\\filler2bj.frm", 0},    // no alias: the identifier's own entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    messages.messages.clear();
    const uint32_t fid = CritterFid(c.listIndex, c.weapon, c.animation, c.direction);
    std::string path = utilites.ArtPath(1, entries[c.listIndex]);
    size_t slot = c.listIndex;
    EXPECT_TRUE(set.CritterArtPath(path, fid, slot));
    EXPECT_EQ(path, c.path);
    // Each (entry, suffix) pair has a slot of its own; an unknown suffix keeps to the entry's position 0.
    EXPECT_EQ(slot, c.listIndex * CFrmSet::kCritterSlotsPerEntry + c.suffixPosition);
    EXPECT_EQ(set.CritterSlot(fid), slot);
    if (c.suffixPosition == 0) {
      ASSERT_EQ(messages.messages.size(), 1u);
      EXPECT_EQ(messages.messages[0].caption, "Zorvil");
      EXPECT_EQ(messages.messages[0].text, "Bad suffix\nObject will be ignored");
    } else {
      EXPECT_TRUE(messages.messages.empty());
    }
  }
  // The quiet look-up never shows a message box.
  messages.messages.clear();
  EXPECT_TRUE(set.CritterSlot(CritterFid(2, 0, 29)).has_value());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(FrmSetTest, BadCritterEntriesAndCodesIgnoreTheObject) {
  PutCritterList({"hmguard,11,1", "broken,abc,1", "far,99,1", "plain"});
  CFrmSet& set = Frames();
  struct Case {
    uint32_t fid;
    const char* text;
  };
  const Case cases[] = {
      {CritterFid(1, 0, 0), "Bad string in critters.lst\nObject will be ignored"},   // alias not a number
      {CritterFid(2, 0, 29), "Bad string in critters.lst\nObject will be ignored"},  // alias beyond the list
      {CritterFid(0, 11, 0), "Bad FRM PID\nObject will be ignored"},                 // weapon code above 10
      {CritterFid(0, 0, 40), "Bad FRM PID\nObject will be ignored"},                 // aiming without a weapon
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fid);
    messages.messages.clear();
    const uint32_t index = c.fid & 0xFFF;
    std::string path = utilites.ArtPath(1, lists->ArtLists[1][index]);
    size_t slot = index;
    EXPECT_FALSE(set.CritterArtPath(path, c.fid, slot));
    EXPECT_EQ(path, "");
    EXPECT_EQ(slot, index);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Zorvil");
    EXPECT_EQ(messages.messages[0].text, c.text);
    EXPECT_EQ(set.CritterSlot(c.fid), std::nullopt);
  }
  // An alias beyond the list matters only to the animations that use it; an index beyond the list has no slot.
  EXPECT_EQ(set.CritterSlot(CritterFid(2, 0, 0)), 2 * CFrmSet::kCritterSlotsPerEntry + 1);
  EXPECT_EQ(set.CritterSlot(CritterFid(4, 0, 0)), std::nullopt);
  EXPECT_EQ(set.CritterSlot(CritterFid(0xFFF, 0, 0)), std::nullopt);
}

TEST_F(FrmSetTest, MapArtMarksUsageAndLoadsEachSpriteOnce) {
  std::filesystem::remove(render::Loose(dir.Path(), "art\\tiles\\grid001.frm"));
  CFrmSet& set = Frames();
  gamekit::MapBuilder first;
  first.Elevations(2).Floor(0, 10, 10, render::kFloorTile).Roof(1, 20, 20, render::kRoofTile);
  first.Add(0, render::Tree().At(100, 100)).Add(1, render::Critter().At(50, 50));
  mapdoc::MapDocument& a = Load(first);
  std::vector<int> progress;
  set.ResetUsage();
  set.LoadMapArt(a.Tiles(), a.Objects(), [&](int count) { progress.push_back(count); });

  // Tiles: grid001 (the empty number 1, which has no file), floor and roof; one critter animation; the tree.
  EXPECT_EQ(set.UsedCount(4), 3);
  EXPECT_TRUE(set.Frame(4, render::kFloorTile).Loaded());
  EXPECT_TRUE(set.Frame(4, render::kRoofTile).Loaded());
  EXPECT_TRUE(set.Frame(2, 0).Loaded());
  EXPECT_TRUE(set.Frame(1, 1).Loaded());  // entry 0, suffix AA.FRM
  EXPECT_EQ(set.Frame(1, 1).Name(), "hmguardaa.frm");
  EXPECT_EQ(set.UsedCount(1), 1);
  EXPECT_EQ(set.UsedCount(7), 13);
  for (const MarkerFile& m : kMarkerFiles) EXPECT_TRUE(set.Frame(7, size_t(m.slot)).Loaded()) << m.file;
  // Progress: 0, then one step per roof tile loaded (all 20000 are in the list) and per object.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 20000 + 2);
  EXPECT_EQ(LogCount("Load FRM file \"art\\tiles\\floor.frm\" directions: 1 frames: 1"), 1u);
  // Tile 1 has no file here: tried once for the whole map, not once per tile.
  EXPECT_EQ(LogCount("Cannot open file \"art\\tiles\\grid001.frm\""), 1u);

  // A second map: only the marks change, nothing is read again.
  const size_t loadsBefore = LogCount("Load FRM file");
  gamekit::MapBuilder second;
  second.Elevations(1).Add(0, render::Crate().At(10, 10));
  mapdoc::MapDocument& b = Load(second);
  LoadArt(b);
  EXPECT_EQ(LogCount("Load FRM file"), loadsBefore + 1);  // only the crate is new
  EXPECT_EQ(set.UsedCount(4), 1);                         // tile 1 only
  EXPECT_FALSE(set.InUse(4, render::kFloorTile));
  EXPECT_TRUE(set.Frame(4, render::kFloorTile).Loaded());
  EXPECT_EQ(set.UsedCount(2), 0);
  EXPECT_EQ(set.UsedCount(0), 1);
  EXPECT_EQ(set.UsedCount(7), 13);  // markers keep their marks
}

// A map's sprites are read on two threads where the machine has them: each
// file into its own slot, each read once, and the log in the order of the walk
// over the map (tiles by row, then objects), warnings in their places. The
// same when the tiles' part was started early (while the prototypes load),
// and when a start was stopped by another load before the map's art was
// finished: the next map's art reads what the stopped start left.
TEST_F(FrmSetTest, ManySpritesAreEachReadOnceAndLoggedInTheWalksOrder) {
  constexpr int kTiles = 60;
  std::vector<std::string> names;
  for (int n = 0; n < kTiles; ++n) names.push_back("t" + std::to_string(n) + ".frm");
  testing::WriteFile(render::Loose(dir.Path(), "art\\tiles\\tiles.lst"), gamekit::LstText(names));
  // Tile n is n + 1 pixels high; every seventh has no file and every eleventh is broken.
  for (int n = 0; n < kTiles; ++n) {
    const std::filesystem::path file = render::Loose(dir.Path(), "art\\tiles\\" + names[size_t(n)]);
    if (n % 7 == 3) continue;
    testing::WriteFile(file, n % 11 == 5 ? std::vector<uint8_t>(20, 1) : render::SolidFrm(8, n + 1, uint8_t(n + 1)));
  }
  // Row 0 holds the floors 59, 58, ..., 0 and a number beyond the list; every
  // other floor and every roof is tile 1; three objects follow: one beyond
  // its list, one drawn with tile 2's sprite (read once, for the tile).
  gamekit::MapBuilder map;
  map.Elevations(1);
  for (int n = 0; n < kTiles; ++n) map.Floor(0, n, 0, uint16_t(kTiles - 1 - n));
  map.Floor(0, kTiles, 0, 900);
  map.Add(0, render::Tree().At(10, 10)).Add(0, render::Tree().Frm(0x02000007).At(11, 10));
  map.Add(0, render::Tree().Frm(0x04000002).At(12, 10));
  mapdoc::MapDocument& doc = Load(map);

  std::vector<int> walk{kTiles - 1, 1};
  for (int n = kTiles - 2; n >= 0; --n) {
    if (n != 1) walk.push_back(n);
  }
  std::vector<std::string> expected;
  for (const int n : walk) {
    const std::string path = "art\\tiles\\" + names[size_t(n)];
    expected.push_back(n % 7 == 3    ? "Cannot open file \"" + path + "\""
                       : n % 11 == 5 ? "Failed to init FRM file \"" + path + "\""
                                     : "Load FRM file \"" + path + "\" directions: 1 frames: 1");
  }
  expected.push_back("WARNING: Floor tile ID 900 at x=60, y=0 exceeds number of tiles (60)");
  expected.push_back("Load FRM file \"art\\scenery\\tree.frm\" directions: 1 frames: 1");
  expected.push_back("WARNING: FRM ID 0x02000007 of object 2 at elevation 0 is not in the art lists");

  enum class Start { WithTheArt, Early, EarlyAndStopped };
  for (const Start start : {Start::WithTheArt, Start::Early, Start::EarlyAndStopped}) {
    SCOPED_TRACE(int(start));
    const size_t logBefore = LogLines().size();
    CFrmSet& set = Frames();
    std::vector<std::string> read;
    utilites.SetLookupRecorder([&](const std::string& path, bool) { read.push_back(path); });
    set.ResetUsage();
    if (start != Start::WithTheArt) set.StartMapArt(doc.Tiles());
    if (start == Start::EarlyAndStopped) set.LoadSprite("art\\items\\crate.frm", 0, 0, true);
    set.LoadMapArt(doc.Tiles(), doc.Objects());
    utilites.SetLookupRecorder({});

    for (const int n : walk) {
      const CFrame& frame = set.Frame(4, size_t(n));
      EXPECT_EQ(frame.Loaded(), n % 7 != 3 && n % 11 != 5) << n;
      if (frame.Loaded()) {
        EXPECT_EQ(frame.FrameHeight(0, 0), n + 1) << n;
      }
    }
    std::vector<std::string> logged;
    const std::vector<std::string> lines = LogLines();
    for (size_t i = logBefore; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line.find("art\\tiles\\") != std::string::npos || line.find("tree.frm") != std::string::npos ||
          line.starts_with("WARNING")) {
        logged.push_back(line);
      }
    }
    std::erase_if(read, [](const std::string& path) {
      return !path.starts_with("art\\tiles\\") && path != "art\\scenery\\tree.frm";
    });
    std::sort(read.begin(), read.end());
    if (start != Start::EarlyAndStopped) {
      EXPECT_EQ(logged, expected);
      EXPECT_EQ(std::adjacent_find(read.begin(), read.end()), read.end());
      EXPECT_EQ(read.size(), size_t(kTiles) + 1);
    } else {
      // The stop logged what it had read; the map's art read the rest and
      // tried the files that failed once more: every sprite is logged loaded once.
      for (const std::string& line : expected) {
        if (!line.starts_with("Load FRM")) continue;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), line), 1) << line;
        const std::string path = line.substr(15, line.find('"', 15) - 15);
        EXPECT_EQ(std::count(read.begin(), read.end(), path), 1) << path;
      }
    }
    EXPECT_EQ(set.UsedCount(4), kTiles);
    EXPECT_TRUE(messages.messages.empty());
  }
}

TEST_F(FrmSetTest, OutOfListNumbersAreLoggedAndNeverUsed) {
  CFrmSet& set = Frames();
  gamekit::MapBuilder map;
  map.Elevations(1).Roof(0, 3, 4, render::kTileEntries).Floor(0, 5, 6, 900);
  map.Add(0, render::Tree().Frm(0x02000007).At(10, 10));     // scenery art index 7 of a 1-line list
  map.Add(0, render::Tree().Frm(0x09000000).At(11, 10));     // no art type 9
  map.Add(0, render::Critter().Frm(0x01000005).At(12, 10));  // critter entry 5 of a 1-line list
  mapdoc::MapDocument& doc = Load(map);
  LoadArt(doc);
  EXPECT_EQ(LogCount("WARNING: Roof tile ID 4 at x=3, y=4 exceeds number of tiles (4)"), 1u);
  EXPECT_EQ(LogCount("WARNING: Floor tile ID 900 at x=5, y=6 exceeds number of tiles (4)"), 1u);
  EXPECT_EQ(LogCount("WARNING: FRM ID 0x02000007 of object 1 at elevation 0 is not in the art lists"), 1u);
  EXPECT_EQ(LogCount("WARNING: FRM ID 0x09000000 of object 2 at elevation 0 is not in the art lists"), 1u);
  EXPECT_EQ(LogCount("WARNING: FRM ID 0x01000005 of object 3 at elevation 0 is not in the art lists"), 1u);
  EXPECT_FALSE(set.InUse(4, render::kTileEntries));
  EXPECT_EQ(set.UsedCount(2), 0);
  EXPECT_EQ(set.UsedCount(1), 0);
  EXPECT_TRUE(messages.messages.empty());
  // Direct loads outside the arrays are ignored; reading them gives an empty sprite.
  set.LoadSprite("art\\tiles\\floor.frm", 4, set.SlotCount(4), true);
  set.LoadSprite("art\\tiles\\floor.frm", 8, 0, true);
  EXPECT_EQ(set.UsedCount(4), 1);  // tile 1 of the map
  EXPECT_FALSE(set.Frame(4, 100000).Loaded());
  EXPECT_FALSE(set.Frame(9, 0).Loaded());
  EXPECT_EQ(set.Frame(4, 100000).FrameWidth(0, 0), 0);
}

TEST_F(FrmSetTest, CritterDirectionCodesNameTheFileOfOneDirection) {
  PutCritterList({"mahound"});
  testing::WriteFile(render::Loose(dir.Path(), "art\\critters\\mahoundaa.frm"), render::SolidFrm(12, 20, 51));
  testing::WriteFile(render::Loose(dir.Path(), "art\\critters\\mahoundba.fr3"), render::SolidFrm(14, 9, 52));
  CFrmSet& set = Frames();
  const uint32_t falling = CritterFid(0, 0, 20, 4);  // 0x41140000: falling, the file of direction 3
  gamekit::MapBuilder map;
  map.Elevations(1);
  map.Add(0, render::Critter().Frm(falling).At(10, 10));
  map.Add(0, render::Critter().Frm(CritterFid(0, 0, 0)).At(11, 10));  // all directions in one file
  map.Add(0, render::Tree().Frm(0x12000000).At(12, 10));              // scenery with bit 28: not a critter
  map.Add(0, render::Tree().Frm(0x42000000).At(13, 10));
  mapdoc::MapDocument& doc = Load(map);
  LoadArt(doc);

  const std::optional<size_t> fallSlot = set.CritterSlot(falling);
  ASSERT_TRUE(fallSlot.has_value());
  EXPECT_EQ(*fallSlot, size_t(gamedata::CUtilites::FindCritterSuffix("ba.fr3")));
  EXPECT_EQ(set.Frame(1, *fallSlot).Name(), "mahoundba.fr3");
  EXPECT_EQ(set.Frame(1, *fallSlot).FrameWidth(0, 0), 14);
  EXPECT_EQ(set.Frame(1, 1).Name(), "mahoundaa.frm");
  EXPECT_EQ(set.UsedCount(1), 2);
  EXPECT_EQ(set.UsedCount(2), 0);
  EXPECT_EQ(LogCount("WARNING: FRM ID 0x41"), 0u);
  EXPECT_EQ(LogCount("WARNING: FRM ID 0x12000000 of object 3 at elevation 0 is not in the art lists"), 1u);
  EXPECT_EQ(LogCount("WARNING: FRM ID 0x42000000 of object 4 at elevation 0 is not in the art lists"), 1u);
  EXPECT_TRUE(messages.messages.empty());

  // An object placed later goes the same way.
  set.ResetUsage();
  EXPECT_TRUE(set.LoadObjectArt(falling));
  EXPECT_TRUE(set.InUse(1, *fallSlot));
  EXPECT_FALSE(set.LoadObjectArt(0x12000000));
  EXPECT_EQ(set.UsedCount(2), 0);
}

TEST_F(FrmSetTest, BrokenAndMissingFilesLeaveTheSlotEmpty) {
  testing::WriteFile(render::Loose(dir.Path(), "art\\items\\broken.frm"), std::vector<uint8_t>(30, 0));
  CFrmSet& set = Frames();
  set.LoadSprite("art\\items\\broken.frm", 0, 0, true);
  EXPECT_FALSE(set.Frame(0, 0).Loaded());
  EXPECT_EQ(LogCount("Failed to init FRM file \"art\\items\\broken.frm\""), 1u);
  EXPECT_EQ(set.UsedCount(0), 1);
  set.LoadSprite("art\\items\\nothing.frm", 0, 1, false);
  EXPECT_FALSE(set.Frame(0, 1).Loaded());
  EXPECT_FALSE(set.InUse(0, 1));  // uncounted loads do not mark
  EXPECT_EQ(LogCount("Cannot open file \"art\\items\\nothing.frm\""), 1u);
  // A later load of the same slot may still fill it (the palette puts "badimage.frm" there).
  set.LoadSprite("art\\items\\crate.frm", 0, 0, true);
  EXPECT_TRUE(set.Frame(0, 0).Loaded());
  EXPECT_EQ(set.UsedCount(0), 1);
}

TEST_F(FrmSetTest, MarkersComeFromTheLookupFirstAndTheMarkerFolderLast) {
  // The game's own copy of HEX.frm wins; the other markers exist only in the marker folder.
  TempDir markers;
  for (const MarkerFile& m : kMarkerFiles) {
    std::filesystem::remove(dir / m.file);
    testing::WriteFile(markers / m.file, render::SolidFrm(8, 8, 1));
  }
  testing::WriteFile(dir / "HEX.frm", render::SolidFrm(32, 16, render::kHexIndex));
  testing::WriteFile(markers / "badimage.frm", render::SolidFrm(5, 5, 1));
  CFrmSet& set = Frames(markers.Path());
  gamekit::MapBuilder map;
  mapdoc::MapDocument& doc = Load(map.Elevations(1));
  LoadArt(doc);
  for (const MarkerFile& m : kMarkerFiles) EXPECT_TRUE(set.Frame(7, size_t(m.slot)).Loaded()) << m.file;
  EXPECT_EQ(set.Frame(7, CFrmSet::kHexGridSlot).FrameWidth(0, 0), 32);
  EXPECT_EQ(set.Frame(7, 7).FrameWidth(0, 0), 8);
  // Only bare names are looked for there: game art never comes from the editor's folder.
  testing::WriteFile(markers / "crate.frm", render::SolidFrm(5, 5, 1));
  std::filesystem::remove(render::Loose(dir.Path(), render::kItemSprite.path));
  set.LoadSprite(render::kItemSprite.path, 0, 0, false);
  EXPECT_FALSE(set.Frame(0, 0).Loaded());
  set.LoadSprite("badimage.frm", 0, 0, false);
  EXPECT_TRUE(set.Frame(0, 0).Loaded());
}

// On a palette whose marker indexes hold other colours, the editor's own
// markers take the palette's entries nearest to the colours they stand for; a
// game's own marker file keeps its palette's colours.
TEST_F(FrmSetTest, MarkersFromTheMarkerFolderTakeTheNearestPaletteColours) {
  gamekit::PalEntries entries = gamekit::GreyPalette();
  entries[kMarkerGreen] = {30, 20, 5};  // brown where the exit grid's green would be
  entries[77] = {0, 50, 1};             // the palette's greenest entry
  testing::WriteFile(render::Loose(dir.Path(), "color.pal"), gamekit::PalBytes(entries));
  TempDir markers;
  std::filesystem::remove(dir / "exitgrid.frm");
  testing::WriteFile(markers / "exitgrid.frm", render::SolidFrm(4, 4, kMarkerGreen));
  testing::WriteFile(dir / "HEX.frm", render::SolidFrm(4, 4, kMarkerGreen));
  CFrmSet& set = Frames(markers.Path());
  set.LoadSprite("exitgrid.frm", 7, 7, false);
  set.LoadSprite("HEX.frm", 7, CFrmSet::kHexGridSlot, false);
  const auto pixel = [&](size_t slot) {
    const CFrame& frame = set.Frame(7, slot);
    EXPECT_TRUE(frame.Loaded());
    return frame.Loaded() ? frame.Surface()->Pixel(frame.AtlasX(0, 0), frame.AtlasY(0, 0)) : 0u;
  };
  EXPECT_EQ(pixel(7), pal->Colors()[77]);
  EXPECT_EQ(pixel(CFrmSet::kHexGridSlot), pal->Colors()[kMarkerGreen]);
}

TEST(MarkerColourTest, EachMarkerIndexTakesTheNearestNonBlackEntry) {
  std::array<uint32_t, 256> palette{};
  palette.fill(0x404040);
  palette[0] = 0;
  palette[3] = 0x000000;   // black: the colour key, never chosen
  palette[9] = 0xF00000;   // nearest to red
  palette[10] = 0x10F010;  // nearest to green
  const std::array<uint32_t, 256> table = MarkerColourTable(palette);
  EXPECT_EQ(table[kMarkerRed], 0xF00000u);
  EXPECT_EQ(table[kMarkerGreen], 0x10F010u);
  EXPECT_EQ(table[kMarkerDarkGrey], 0x404040u);
  EXPECT_EQ(table[0], 0u);
  EXPECT_EQ(table[9], 0xF00000u);  // other entries as the palette has them
}

TEST_F(FrmSetTest, TileEditsCacheTheirSpriteFirst) {
  CFrmSet& set = Frames();
  gamekit::MapBuilder map;
  mapdoc::MapDocument& doc = Load(map.Elevations(1));
  doc.SetTileSpriteLoader(set.TileSpriteLoader());
  LoadArt(doc);
  EXPECT_FALSE(set.Frame(4, render::kRoofTile).Loaded());
  doc.Tiles().SetRoof(10, 10, 0, render::kRoofTile);
  EXPECT_TRUE(set.Frame(4, render::kRoofTile).Loaded());
  EXPECT_TRUE(set.InUse(4, render::kRoofTile));
  EXPECT_EQ(set.UsedCount(4), 2);
  doc.Tiles().SetFloor(10, 10, 0, 5000);  // outside the list: nothing to cache
  EXPECT_EQ(set.UsedCount(4), 2);
}

}  // namespace
}  // namespace zorvil::sprites
