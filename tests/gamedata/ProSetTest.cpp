/*
 * Exercises the prototype tables, which are sized from the .lst files and filled from .pro files
 * on demand. The fixture writes lists and prototypes into a game folder; a test may add or replace
 * files, then calls Make() and drives the set through LoadPro or the subtype getters. Being loaded
 * and being marked as used are separate states: a file that was read stays in memory, while the
 * marks and the per-type UsedCount can be cleared for the next map. The log records each read, so
 * the tests compare it to prove that a file was or was not read again.
 */
#include "gamedata/ProSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "GameFolder.h"
#include "gamedata/Bytes.h"
#include "gamedata/ListFiles.h"
#include "gamekit/DatWriter.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"

namespace zorvil::gamedata {
namespace {

using gamekit::LstText;
using gamekit::ProBuilder;
using Lines = std::vector<std::string>;

// Three item prototypes, one critter and two scenery prototypes, the second of
// which has no file.
struct ProSetTest : ::testing::Test {
  // Members are destroyed in reverse order, so the prototype set goes before the log, the lists
  // and the game folder it was built from. Keep protos last.
  GameFolder game;
  std::unique_ptr<CListFiles> lists;
  std::unique_ptr<CLog> log;
  std::unique_ptr<CProSet> protos;

  void SetUp() override {
    game.Put("proto\\items\\items.lst", LstText({"00000001.pro", "00000002.pro", "00000003.pro"}));
    game.Put("proto\\critters\\critters.lst", LstText({"00000001.pro"}));
    game.Put("proto\\scenery\\scenery.lst", LstText({"00000001.pro", "00000002.pro"}));
    Put(ProBuilder(0, 1).NameMsg(100).Subtype(0));
    Put(ProBuilder(0, 2).NameMsg(200).Fid(0x00000031).Flags(0x00000010).Subtype(3).InvenFid(0x07000123));
    Put(ProBuilder(0, 3).NameMsg(300).Subtype(6));
    Put(ProBuilder(1, 1).NameMsg(100).Fid(0x01000042).AiPacket(5).Team(2).HitPoints(30, 7));
    Put(ProBuilder(2, 1).NameMsg(100).Subtype(1));
  }

  // Finds the place of the file from its own bytes: byte 0 is the type and bytes 2 and 3 are the
  // big-endian index, so ProBuilder(1, 1) lands in the critters folder as 00000001.pro. At least
  // four bytes are needed; shorter contents have to go through PutFile.
  void Put(const ProBuilder& pro) {
    const std::vector<uint8_t> bytes = pro.Bytes();
    PutFile(bytes[0], ReadBE16(bytes.data() + 2), bytes);  // type and index from the identifier
  }
  // Takes type and index separately, so that contents without an identifier, such as an empty
  // file, can be stored too. Even a ten-digit index needs only 15 characters with the ending and
  // the terminator, so the buffer never cuts the name.
  void PutFile(uint32_t type, uint32_t index, const std::vector<uint8_t>& bytes) {
    char name[16];
    std::snprintf(name, sizeof name, "%08u.pro", index);
    game.Put(std::string("proto\\") + kListTypeNames[type] + "\\" + name, bytes);
  }

  // Not part of SetUp, so that a test can still change lists and prototypes before the tables are
  // built. The set is made last because it takes the lists and the log. Until this has run protos
  // is null and Pro() must not be called.
  void Make() {
    lists = std::make_unique<CListFiles>(game.utilites);
    log = std::make_unique<CLog>(game.dir / "zorvil.log");
    protos = std::make_unique<CProSet>(game.utilites, *lists, *log);
  }

  std::string LogText() const { return testing::ReadText(game.dir / "zorvil.log"); }
  int LogCount(const std::string& prefix) const {
    std::istringstream in(LogText());
    int count = 0;
    // rfind with position 0 can match only at the start of the line, so the prefix is not counted
    // when it appears further inside.
    for (std::string line; std::getline(in, line);) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }
  // Throws for a missing element, so a wrong index ends the running test with a failure instead of
  // dereferencing null.
  const CPro& Pro(uint32_t type, uint32_t index) const {
    const CPro* pro = protos->Element(type, index);
    if (pro == nullptr) throw std::out_of_range("no element");
    return *pro;
  }
};

TEST_F(ProSetTest, TablesFollowTheListsAndNothingIsReadAtConstruction) {
  Make();
  EXPECT_FALSE(protos->Failed());
  EXPECT_EQ(protos->ListCount(0), 3u);
  EXPECT_EQ(protos->ListCount(1), 1u);
  EXPECT_EQ(protos->ListCount(2), 2u);
  EXPECT_EQ(protos->ListCount(3), 0u);
  EXPECT_EQ(protos->ListCount(6), 0u);
  // List lines count from 1, so three lines give the elements 0 to 3. Element 0 exists but belongs
  // to no line, and LoadPro ignores it.
  EXPECT_NE(protos->Element(0, 0), nullptr);
  EXPECT_NE(protos->Element(0, 3), nullptr);
  EXPECT_EQ(protos->Element(0, 4), nullptr);
  EXPECT_EQ(protos->Element(3, 1), nullptr);
  EXPECT_EQ(protos->Element(6, 0), nullptr);
  EXPECT_FALSE(Pro(0, 1).Loaded());
  EXPECT_EQ(protos->UsedCount, (std::array<int, 6>{}));
  EXPECT_EQ(LogText(), "");
}

TEST_F(ProSetTest, LoadingTwiceWithMarkingReadsAndCountsOnce) {
  Make();
  protos->LoadPro(0, 2, true);
  protos->LoadPro(0, 2, true);
  EXPECT_EQ(protos->UsedCount[0], 1);
  EXPECT_TRUE(Pro(0, 2).Used);
  EXPECT_TRUE(Pro(0, 2).Loaded());
  // The whole log is compared, so a second read would show up as a repeated pair of lines.
  EXPECT_EQ(LogText(),
            "Need PRO file for ObjType = 0, ObjID = \"2\"\n"
            "Loaded PRO file \"proto\\items\\00000002.pro\" load 122 of 122 bytes.\n\n");
}

TEST_F(ProSetTest, UnmarkedLoadIsMarkedLaterWithoutReadingAgain) {
  Make();
  protos->LoadPro(1, 1, false);
  EXPECT_TRUE(Pro(1, 1).Loaded());
  EXPECT_FALSE(Pro(1, 1).Used);
  EXPECT_EQ(protos->UsedCount[1], 0);

  protos->LoadPro(1, 1, true);
  protos->LoadPro(1, 1, false);  // a later unmarked call keeps the mark
  EXPECT_TRUE(Pro(1, 1).Used);
  EXPECT_EQ(protos->UsedCount[1], 1);
  EXPECT_EQ(LogCount("Need PRO file"), 1);
}

TEST_F(ProSetTest, ResetProUsageClearsMarksButKeepsTheFiles) {
  Make();
  protos->LoadPro(0, 1, true);
  protos->LoadPro(0, 2, true);
  protos->LoadPro(1, 1, true);
  EXPECT_EQ(protos->UsedCount, (std::array<int, 6>{2, 1, 0, 0, 0, 0}));

  protos->ResetProUsage();
  EXPECT_EQ(protos->UsedCount, (std::array<int, 6>{}));
  EXPECT_FALSE(Pro(0, 1).Used);
  EXPECT_FALSE(Pro(1, 1).Used);
  EXPECT_TRUE(Pro(0, 1).Loaded());

  // The next map uses them again: marked and counted, nothing read.
  const std::string before = LogText();
  protos->LoadPro(0, 2, true);
  protos->LoadPro(1, 1, true);
  EXPECT_EQ(protos->UsedCount, (std::array<int, 6>{1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(LogText(), before);
}

TEST_F(ProSetTest, IndexesOutsideTheListDoNothing) {
  Make();
  protos->LoadPro(0, 3, true);  // the list's line count: its last line
  EXPECT_EQ(Pro(0, 3).NameMsg(), 300u);
  EXPECT_EQ(LogCount("Loaded PRO file \"proto\\items\\00000003.pro\""), 1);

  const std::string before = LogText();
  protos->LoadPro(0, 4, true);
  protos->LoadPro(0, 0, true);
  protos->LoadPro(6, 1, true);
  protos->LoadPro(3, 1, true);  // walls have no list here
  // For an element that cannot be had, FindProSubtype gives nullopt, while GetProSubtype gives 0,
  // which a caller cannot tell from a real subtype 0.
  EXPECT_EQ(protos->FindProSubtype(0, 0), std::nullopt);
  EXPECT_EQ(protos->GetProSubtype(0, 4), 0u);
  EXPECT_EQ(protos->UsedCount, (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(Pro(0, 0).Used);
  EXPECT_EQ(LogText(), before);

  // Only the low 8 bits of the type and the low 16 bits of the index count.
  protos->LoadPro(0x100, 0x10001, true);
  // 0x100 keeps 0x00 in its low 8 bits and 0x10001 keeps 0x0001 in its low 16 bits, so the call
  // above loaded item 1.
  EXPECT_TRUE(Pro(0, 1).Used);
  EXPECT_EQ(protos->Element(0x100, 0x10001), protos->Element(0, 1));
}

TEST_F(ProSetTest, FieldsAreReadBigEndianAtTheirOffsets) {
  Make();
  // The subtype getters load the prototype themselves, so the item needs no LoadPro before its
  // fields are checked below.
  EXPECT_EQ(protos->GetProSubtype(0, 2), 3u);
  EXPECT_EQ(protos->FindProSubtype(2, 1), 1u);
  EXPECT_EQ(protos->UsedCount, (std::array<int, 6>{1, 0, 1, 0, 0, 0}));  // asking for a subtype marks
  protos->LoadPro(1, 1, false);

  const CPro& item = Pro(0, 2);
  EXPECT_EQ(item.NameMsg(), 200u);
  EXPECT_EQ(item.Fid(), 0x00000031u);
  EXPECT_EQ(item.FidLow(), 0x0031);
  EXPECT_EQ(item.Flags(), 0x00000010u);
  EXPECT_EQ(item.Subtype(), 3u);
  // The low 16 bits of the inventory identifier 0x07000123.
  EXPECT_EQ(item.InvenFidLow(), 0x0123);

  const CPro& critter = Pro(1, 1);
  EXPECT_EQ(critter.Fid(), 0x01000042u);
  EXPECT_EQ(critter.AiPacket(), 5u);
  EXPECT_EQ(critter.Team(), 2u);
  // The maximum is the sum of both values given to the builder, 30 base points and 7 bonus points.
  EXPECT_EQ(critter.MaxHitPoints(), 37u);
  EXPECT_EQ(critter.ProData.size(), 416u);
}

TEST_F(ProSetTest, MissingFileIsLoggedAndTriedAgain) {
  Make();
  protos->LoadPro(2, 2, true);
  EXPECT_EQ(LogText(),
            "Need PRO file for ObjType = 2, ObjID = \"2\"\n"
            "Cannot open file \"proto\\scenery\\00000002.pro\"\n");
  // A failed read leaves the prototype unloaded, so each of these two calls tries the file again.
  // Together with the LoadPro above that makes three requests in the log, yet the prototype is
  // marked and counted once.
  EXPECT_EQ(protos->FindProSubtype(2, 2), std::nullopt);
  EXPECT_EQ(protos->GetProSubtype(2, 2), 0u);
  EXPECT_EQ(LogCount("Need PRO file for ObjType = 2, ObjID = \"2\""), 3);
  EXPECT_EQ(protos->UsedCount[2], 1);

  const CPro& missing = Pro(2, 2);
  EXPECT_FALSE(missing.Loaded());
  EXPECT_EQ(missing.NameMsg() + missing.Fid() + missing.Flags() + missing.MaxHitPoints(), 0u);

  // Once the file is there, the next call reads it.
  Put(ProBuilder(2, 2).NameMsg(201).Subtype(5));
  EXPECT_EQ(protos->FindProSubtype(2, 2), 5u);
}

TEST_F(ProSetTest, TruncatedFilesReadZeroForFieldsPastTheirEnd) {
  Put(ProBuilder(0, 1).NameMsg(100).Subtype(4).Length(0x22));       // ends inside the subtype
  Put(ProBuilder(1, 1).AiPacket(1).HitPoints(30, 7).Length(0xDA));  // ends inside the bonus hit points
  PutFile(0, 3, {});                                                // empty file
  Make();

  // The item counts as loaded although it was cut short. FindProSubtype still reports the lost
  // field as nullopt, while the plain accessor Subtype() gives 0.
  EXPECT_EQ(protos->FindProSubtype(0, 1), std::nullopt);
  EXPECT_EQ(protos->GetProSubtype(0, 1), 0u);
  const CPro& item = Pro(0, 1);
  EXPECT_TRUE(item.Loaded());
  EXPECT_EQ(item.ProData.size(), 0x22u);
  EXPECT_EQ(item.NameMsg(), 100u);
  EXPECT_EQ(item.Subtype(), 0u);
  EXPECT_EQ(item.InvenFidLow(), 0);
  // The highest possible offset: in 32 bits, 0xFFFFFFFF + 4 wraps round to 3, so a bounds check
  // that adds the field size first would wrongly accept it.
  EXPECT_EQ(item.Field32(0xFFFFFFFF), 0u);

  protos->LoadPro(1, 1, false);
  EXPECT_EQ(Pro(1, 1).AiPacket(), 1u);
  // The base value 30 lies before the cut and the bonus counts as 0, so 30 + 0 remains.
  EXPECT_EQ(Pro(1, 1).MaxHitPoints(), 30u);

  protos->LoadPro(0, 3, true);
  // An empty file counts as loaded, unlike a missing one, so the second call reads nothing. Empty
  // ProData is therefore no sign that a prototype still has to be read.
  protos->LoadPro(0, 3, true);
  EXPECT_TRUE(Pro(0, 3).Loaded());
  EXPECT_EQ(Pro(0, 3).NameMsg(), 0u);
  EXPECT_EQ(LogCount("Need PRO file for ObjType = 0, ObjID = \"3\""), 1);
  EXPECT_EQ(LogCount("Loaded PRO file \"proto\\items\\00000003.pro\" load 0 of 0 bytes."), 1);
}

TEST_F(ProSetTest, ListLineIsTakenUnchangedAsTheFileName) {
  game.Put("proto\\walls\\walls.lst", LstText({"00000001.pro ; a wall", ""}));
  Make();
  protos->LoadPro(3, 1, true);
  protos->LoadPro(3, 2, true);  // an empty line names the folder itself, which is no file
  // The text after the semicolon is not stripped as a comment but stays part of the name that is
  // opened.
  EXPECT_EQ(LogCount("Cannot open file \"proto\\walls\\00000001.pro ; a wall\""), 1);
  EXPECT_EQ(LogCount("Cannot open file \"proto\\walls\\\""), 1);
  EXPECT_FALSE(Pro(3, 2).Loaded());
}

TEST_F(ProSetTest, PrototypesAreFoundInTheArchives) {
  using gamekit::Compress;
  const std::vector<uint8_t> pro = ProBuilder(5, 1).NameMsg(700).Bytes();
  // The list and the prototype sit in different archives of different formats, with upper-case
  // names, while the set asks for them in lower case. The lookup has to search both archives and
  // ignore case.
  testing::WriteFile(
      game.dir / "game" / "master.dat",
      gamekit::DatWriter2{}.Add("PROTO\\MISC\\MISC.LST", LstText({"00000001.pro"}), Compress::Zlib).Bytes());
  testing::WriteFile(game.dir / "game" / "critter.dat",
                     gamekit::DatWriter1{}.Add("PROTO\\MISC\\00000001.PRO", pro, Compress::Lzss).Bytes());
  Make();
  protos->LoadPro(5, 1, true);
  EXPECT_EQ(Pro(5, 1).ProData, pro);
  EXPECT_EQ(Pro(5, 1).NameMsg(), 700u);
  // The counts in the log are those of the unpacked prototype, not of its compressed form in the
  // archive.
  EXPECT_EQ(LogCount("Loaded PRO file \"proto\\misc\\00000001.pro\" load 28 of 28 bytes."), 1);
}

}  // namespace
}  // namespace zorvil::gamedata
