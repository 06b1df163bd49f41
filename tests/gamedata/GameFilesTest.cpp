// File lookup on CUtilites: loose files, the archive order, routing and text lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/DatFile.h"
#include "gamedata/Utilites.h"
#include "gamekit/DatWriter.h"
#include "support/TestSupport.h"

namespace zorvil::gamedata {
namespace {

using gamekit::Compress;
using gamekit::DatWriter1;
using gamekit::DatWriter2;
using testing::RecordingMessages;
using testing::TempDir;
using testing::WriteFile;

// A start folder, a data folder and a game folder of their own for each test.
struct LookupFixture : ::testing::Test {
  // The order of these members matters: u is built from the two above it, and being declared last
  // it is destroyed first, while both still exist.
  TempDir dir;
  RecordingMessages messages;
  CUtilites u{messages, dir / "settings.ini"};

  // The three folders exist but start empty, so a test that writes no archive sees loose files
  // only.
  LookupFixture() {
    u.StartDir = (dir / "start").string();
    u.DataDir = (dir / "data").string();
    u.GameDir = (dir / "game").string();
    std::filesystem::create_directories(dir / "start");
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "game");
  }

  // The marker text keeps a missing file apart from an empty one, which gives an empty string.
  std::string Read(const std::string& path) {
    const std::optional<std::vector<uint8_t>> bytes = u.ReadWholeGameFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<not found>");
  }
};

TEST_F(LookupFixture, LooseFilesAreFoundInAnyCaseAndStartBeatsData) {
  WriteFile(dir / "data" / "PROTO" / "SCENERY" / "scenery.lst", "data copy");
  WriteFile(dir / "data" / "proto" / "items" / "ITEMS.LST", "items");
  // On a case-sensitive file system PROTO and proto are two folders. The exact match, proto, holds
  // no scenery, so the lookup has to go on to the other spelling instead of stopping at the first
  // folder that fits.
  EXPECT_EQ(Read("proto\\scenery\\SCENERY.LST"), "data copy");
  EXPECT_EQ(Read("Proto\\Items\\items.lst"), "items");
  EXPECT_EQ(Read("proto/items/items.lst  "), "items");  // slashes and trailing blanks
  // Written after the same path was already answered from data, so the earlier result must not be
  // kept as the answer.
  WriteFile(dir / "start" / "proto" / "scenery" / "scenery.lst", "start copy");
  EXPECT_EQ(Read("PROTO\\SCENERY\\SCENERY.LST"), "start copy");
}

TEST_F(LookupFixture, ExactSpellingIsPreferredOverOtherCases) {
  // Both files can exist only on a case-sensitive file system; elsewhere the second write would
  // replace the first.
  WriteFile(dir / "data" / "color.pal", "lower");
  WriteFile(dir / "data" / "COLOR.PAL", "upper");
  EXPECT_EQ(Read("color.pal"), "lower");
  EXPECT_EQ(Read("COLOR.PAL"), "upper");
  // Neither spelling is exact, and 'C' (0x43) sorts before 'c' (0x63), so COLOR.PAL comes first.
  EXPECT_EQ(Read("Color.Pal"), "upper");  // first spelling in byte order
}

TEST_F(LookupFixture, AbsoluteAndParentPathsAreRefused) {
  // This file really exists one level above start and data, so following "..\\secret.txt" would
  // reach it; without it the refusal could not be told from a plain miss.
  WriteFile(dir / "secret.txt", "outside");
  WriteFile(dir / "data" / "inside.txt", "inside");
  for (const std::string& path :
       {std::string("..\\secret.txt"), std::string("art\\..\\..\\secret.txt"), (dir / "secret.txt").string(),
        std::string("\\secret.txt"), std::string("C:\\secret.txt"), std::string(""), std::string("  ")}) {
    EXPECT_EQ(u.OpenGameFile(path), kInvalidGameFile) << path;
  }
  // A single dot stays inside the folder, so it is accepted, unlike the double dot.
  EXPECT_EQ(Read(".\\inside.txt"), "inside");
}

TEST_F(LookupFixture, FilesAddedLaterAreFound) {
  WriteFile(dir / "data" / "art" / "a.frm", "a");
  EXPECT_EQ(Read("ART\\B.FRM"), "<not found>");  // lists the folder
  WriteFile(dir / "data" / "art" / "b.frm", "b");
  // Outside a batch a miss must not stick: the folder is checked again before the file is reported
  // absent.
  EXPECT_EQ(Read("ART\\B.FRM"), "b");
}

// In a batch (a map's opening) a folder is checked for new files once; a file
// removed meanwhile is still never taken from the listing.
TEST_F(LookupFixture, ABatchChecksEachFolderOnceAndSeesNewFilesAfterIt) {
  WriteFile(dir / "data" / "art" / "a.frm", "a");
  WriteFile(dir / "data" / "art" / "gone.frm", "gone");
  {
    // The batch lasts until the closing brace; its end is what lets the later lookup of b.frm see
    // the new file.
    CUtilites::LookupBatch batch(u);
    EXPECT_EQ(Read("ART\\B.FRM"), "<not found>");
    WriteFile(dir / "data" / "art" / "b.frm", "b");
    // The file exists by now, but the folder was already checked in this batch, so the outdated
    // miss is the expected answer.
    EXPECT_EQ(Read("ART\\B.FRM"), "<not found>");
    std::filesystem::remove(dir / "data" / "art" / "gone.frm");
    // Hits are treated differently from misses: a listed name still has to exist on disk when it
    // is asked for.
    EXPECT_EQ(Read("art\\gone.frm"), "<not found>");
    EXPECT_EQ(Read("art\\a.frm"), "a");
  }
  EXPECT_EQ(Read("ART\\B.FRM"), "b");
  // The next batch checks again.
  WriteFile(dir / "data" / "art" / "c.frm", "c");
  // c.frm was written after the last lookup, so this batch must make its own first check and not
  // rely on the listing left by earlier ones.
  CUtilites::LookupBatch next(u);
  EXPECT_EQ(Read("art\\c.frm"), "c");
}

// Folder listings are kept between lookups: a file that went away since must
// not be answered from them.
TEST_F(LookupFixture, FilesRemovedOrRespeltLaterAreNotTakenFromOldListings) {
  WriteFile(dir / "start" / "art" / "tiles" / "grass.frm", "start");
  WriteFile(dir / "data" / "art" / "tiles" / "grass.frm", "data");
  EXPECT_EQ(Read("ART\\TILES\\GRASS.FRM"), "start");
  // With the start copy gone, the search must carry on to the data folder rather than fail on the
  // outdated entry.
  std::filesystem::remove(dir / "start" / "art" / "tiles" / "grass.frm");
  EXPECT_EQ(Read("ART\\TILES\\GRASS.FRM"), "data");
  // Both the folder and the file change spelling, so the kept listings are wrong at two levels of
  // the path.
  std::filesystem::rename(dir / "data" / "art" / "tiles", dir / "data" / "art" / "Tiles");
  std::filesystem::rename(dir / "data" / "art" / "Tiles" / "grass.frm", dir / "data" / "art" / "Tiles" / "Grass.FRM");
  EXPECT_EQ(Read("ART\\TILES\\GRASS.FRM"), "data");
  std::filesystem::remove_all(dir / "data" / "art");
  EXPECT_EQ(Read("ART\\TILES\\GRASS.FRM"), "<not found>");
}

TEST_F(LookupFixture, FoldersAreNotFiles) {
  std::filesystem::create_directories(dir / "data" / "art" / "tiles");
  EXPECT_EQ(u.OpenGameFile("art\\tiles"), kInvalidGameFile);
}

// A folder listing does not say what a link leads to: links to files and
// folders are followed, a link to nothing is not a file.
TEST_F(LookupFixture, LinksAreFollowedInAnyCase) {
  WriteFile(dir / "elsewhere" / "tiles" / "grass.frm", "grass");
  std::filesystem::create_directories(dir / "data" / "art");
  // The link names differ in case from the requested paths, so each link must be matched by name
  // first and followed afterwards.
  std::filesystem::create_directory_symlink(dir / "elsewhere" / "tiles", dir / "data" / "art" / "Tiles");
  std::filesystem::create_symlink(dir / "elsewhere" / "tiles" / "grass.frm", dir / "data" / "art" / "Rock.FRM");
  std::filesystem::create_symlink(dir / "nothing.frm", dir / "data" / "art" / "dirt.frm");
  EXPECT_EQ(Read("ART\\TILES\\GRASS.FRM"), "grass");
  EXPECT_EQ(Read("art\\rock.frm"), "grass");
  EXPECT_EQ(Read("art\\tiles"), "<not found>");
  EXPECT_EQ(Read("art\\dirt.frm"), "<not found>");
}

TEST_F(LookupFixture, LooseFileSeekReadSizeAndClose) {
  WriteFile(dir / "data" / "x.bin", "0123456789");
  const GameFileHandle h = u.OpenGameFile("X.BIN");
  ASSERT_NE(h, kInvalidGameFile);
  // Preset to a non-zero value so that the check below proves the call writes the high half.
  uint32_t high = 7;
  EXPECT_EQ(u.GetGameFileSize(h, &high), 10u);
  EXPECT_EQ(high, 0u);
  // Origin 2 counts from the end: 10 - 4 puts the position at 6, so the request for 8 bytes is cut
  // to the 4 that remain.
  u.SeekGameFile(h, -4, 2);
  char buffer[8] = {};
  uint32_t got = 0;
  u.ReadGameFile(h, buffer, 8, got);
  EXPECT_EQ(std::string(buffer, got), "6789");
  EXPECT_TRUE(u.CloseGameFile(h));
  EXPECT_FALSE(u.CloseGameFile(h));
  // got still holds 4 from the read before, so the zero below shows that a failed read resets the
  // count.
  u.ReadGameFile(h, buffer, 8, got);  // a closed handle reads nothing
  EXPECT_EQ(got, 0u);
}

TEST_F(LookupFixture, MissingFileIsNotFoundEvenWithoutGameFolder) {
  // An empty game folder leaves no place for archives; the lookup must still end in an ordinary
  // miss.
  u.GameDir.clear();
  EXPECT_EQ(u.OpenGameFile("nothing.txt"), kInvalidGameFile);
  EXPECT_FALSE(u.ReadWholeGameFile("nothing.txt").has_value());
}

TEST_F(LookupFixture, LooseFilesBeatPatchWhichBeatsMasterWhichBeatsCritter) {
  // Archive file names are matched ignoring case too.
  WriteFile(dir / "game" / "Patch000.DAT",
            DatWriter2{}.Add("proto\\a.pro", "patch a").Add("PROTO\\B.PRO", "patch b", Compress::Zlib).Bytes());
  // Each shared name settles one pair: A.PRO and B.PRO patch against master, C.PRO master against
  // critter, color.pal loose against master.
  WriteFile(dir / "game" / "MASTER.DAT", DatWriter2{}
                                             .Add("PROTO\\A.PRO", "master a")
                                             .Add("PROTO\\B.PRO", "master b")
                                             .Add("PROTO\\C.PRO", "master c")
                                             .Add("color.pal", "master pal")
                                             .Bytes());
  // This archive has the version 1 layout and the others version 2, so the search order must hold
  // across both; X.FRM is only here, which shows the search reaches the last archive.
  WriteFile(dir / "game" / "critter.dat",
            DatWriter1{}.Add("PROTO\\C.PRO", "critter c").Add("ART\\CRITTERS\\X.FRM", "x", Compress::Lzss).Bytes());
  WriteFile(dir / "data" / "color.pal", "loose pal");
  EXPECT_EQ(Read("color.pal"), "loose pal");
  EXPECT_EQ(Read("proto\\A.pro"), "patch a");
  EXPECT_EQ(Read("proto\\b.pro"), "patch b");
  EXPECT_EQ(Read("proto\\c.pro"), "master c");
  EXPECT_EQ(Read("art\\critters\\x.frm"), "x");
  EXPECT_EQ(Read("proto\\d.pro"), "<not found>");
  EXPECT_EQ(Read("..\\game\\master.dat"), "<not found>");
}

TEST_F(LookupFixture, ArchiveMembersRouteThroughTheArchiveHandle) {
  const std::string text(5000, 't');
  WriteFile(dir / "game" / "master.dat", DatWriter2{}.Add("a.txt", text, Compress::Zlib).Add("b.txt", "bbbb").Bytes());
  const GameFileHandle h = u.OpenGameFile("A.TXT");
  ASSERT_NE(h, kInvalidGameFile);
  ASSERT_TRUE(u.MasterDat);
  // The handle is the archive's own, so size, seek and read act on the member that archive has
  // open. Even a failed lookup in the archive ends that member.
  EXPECT_EQ(h, u.MasterDat->Handle());
  uint32_t high = 9;
  EXPECT_EQ(u.GetGameFileSize(h, &high), text.size());  // the unpacked size
  EXPECT_EQ(high, 0u);
  // Positions count unpacked bytes: 5000 - 4 gives 4996, whatever the packed size is.
  u.SeekGameFile(h, -4, 2);
  char buffer[8] = {};
  uint32_t got = 0;
  u.ReadGameFile(h, buffer, 8, got);
  EXPECT_EQ(std::string(buffer, got), "tttt");
  EXPECT_TRUE(u.CloseGameFile(h));
  // Closing a member leaves the archive usable.
  EXPECT_EQ(Read("b.txt"), "bbbb");
  EXPECT_EQ(Read("a.txt"), text);
}

// A side lookup reads on another thread beside the lookup it was made from:
// the same folders and archives, none of its state shared, and the same recorder told.
TEST_F(LookupFixture, ASideLookupReadsTheSameFilesOnItsOwnAndTellsTheSameRecorder) {
  const std::string text(3000, 'm');
  WriteFile(dir / "game" / "master.dat", DatWriter2{}.Add("a.txt", text, Compress::Zlib).Add("b.txt", "bbbb").Bytes());
  WriteFile(dir / "data" / "Art" / "Loose.FRM", "loose");
  std::vector<std::string> told;
  // The recorder holds told by reference, and u outlives it, so no lookup may report through it
  // after the test body ends.
  u.SetLookupRecorder([&](const std::string& path, bool found) { told.push_back(path + (found ? "" : " (missing)")); });
  const std::unique_ptr<CUtilites> side = u.SideLookup();
  EXPECT_TRUE(side->SameFolders(u));

  // A member half read by the first lookup stays where it was while the side reads its archive.
  const GameFileHandle h = u.OpenGameFile("a.txt");
  char first[10] = {};
  uint32_t got = 0;
  // Leaves the member open at position 10; a side lookup sharing this archive object would lose
  // that place when it opens B.TXT.
  u.ReadGameFile(h, first, sizeof first, got);
  ASSERT_EQ(got, sizeof first);
  const auto sideRead = [&](const std::string& path) {
    const std::optional<std::vector<uint8_t>> bytes = side->ReadWholeGameFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<not found>");
  };
  EXPECT_EQ(sideRead("B.TXT"), "bbbb");
  EXPECT_EQ(sideRead("a.txt"), text);
  EXPECT_EQ(sideRead("art\\loose.frm"), "loose");
  EXPECT_EQ(sideRead("art\\none.frm"), "<not found>");
  std::string rest(text.size(), '\0');
  u.ReadGameFile(h, rest.data(), uint32_t(rest.size()), got);
  // The buffer asks for 3000 bytes, but only 3000 - 10 = 2990 are left if the position was kept.
  EXPECT_EQ(got, text.size() - sizeof first);
  EXPECT_TRUE(u.CloseGameFile(h));
  // Paths are told as they were asked for, in case and slashes, and misses are told too. The calls
  // run on one thread here, which fixes the order.
  EXPECT_EQ(told, (std::vector<std::string>{"a.txt", "B.TXT", "a.txt", "art\\loose.frm", "art\\none.frm (missing)"}));

  // The recorder is the first lookup's: unset there, the side tells nobody.
  u.SetLookupRecorder({});
  EXPECT_EQ(sideRead("b.txt"), "bbbb");
  EXPECT_EQ(told.size(), 5u);
  // The comparison follows the current settings, so changing a folder afterwards makes an existing
  // side lookup count as different.
  u.GameDir = (dir / "other").string();
  EXPECT_FALSE(side->SameFolders(u));
}

TEST_F(LookupFixture, ArchivesStayBoundToTheFirstGameFolder) {
  WriteFile(dir / "game" / "master.dat", DatWriter2{}.Add("a.txt", "first").Bytes());
  WriteFile(dir / "other" / "master.dat", DatWriter2{}.Add("a.txt", "second").Bytes());
  // This first lookup is what binds the archives; changing GameDir before it would select the
  // other folder.
  EXPECT_EQ(Read("a.txt"), "first");
  u.GameDir = (dir / "other").string();
  EXPECT_EQ(Read("a.txt"), "first");
}

TEST_F(LookupFixture, TextListsSplitAtEveryLineEnd) {
  // The size is given apart from the text because one row contains a zero byte, where a length
  // taken from the string would stop.
  struct Case {
    const char* text;
    size_t size;
    std::vector<std::string> lines;
  };
  // A CR LF pair is one line end, and a line end at the close of the text adds no empty line, so
  // "\n" gives one empty line, not two. Blanks are kept, and a zero byte ends the list:
  // "a\nb\0c\nd" gives only a and b.
  const Case cases[] = {
      {"a\r\nb \r\n", 7, {"a", "b "}},
      {"a\nb \n", 5, {"a", "b "}},
      {"a\rb ", 4, {"a", "b "}},
      {"a\r\n\r\nb", 7, {"a", "", "b"}},
      {"\n", 1, {""}},
      {"", 0, {}},
      {"a\nb\0c\nd", 7, {"a", "b"}},
      {"  x  \n\tz", 8, {"  x  ", "\tz"}},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "data" / "list.lst", std::vector<uint8_t>(c.text, c.text + c.size));
    // The old entry shows that a list that loads replaces the contents, even when the file is
    // empty; a missing file leaves them alone.
    std::vector<std::string> lines{"old"};
    u.LoadTextList("list.lst", lines);
    EXPECT_EQ(lines, c.lines) << c.text;
  }
  std::vector<std::string> kept{"kept"};
  u.LoadTextList("missing.lst", kept);
  EXPECT_EQ(kept, std::vector<std::string>{"kept"});
}

TEST_F(LookupFixture, ArtPathJoinsTypeFolder) {
  EXPECT_EQ(u.ArtPath(2, "door.frm"), "art\\scenery\\door.frm");
  // Only the low part, 0x04, selects the folder; the 0x0100 bit must not change the result.
  EXPECT_EQ(u.ArtPath(0x0104, "grass.frm"), "art\\tiles\\grass.frm");
}

TEST(OemToAnsi, ConvertsFromOemToAnsiCodePage) {
  TempDir dir;
  RecordingMessages messages;
  CUtilites u(messages, dir / "settings.ini");
  // A hex escape takes in as many hex digits as follow it, so the blanks and the exclamation mark
  // also keep these bytes apart.
  std::string text = "caf\x82 \x9a \xe1!";  // e acute, U umlaut, sharp s in code page 437
  u.OemToAnsiInPlace(text);
  EXPECT_EQ(text, "caf\xe9 \xdc \xdf!");
  // An unknown code page name must leave the text as it was, neither emptied nor partly converted.
  u.OemCodePage = "NO-SUCH-PAGE";
  std::string kept = "\x82";
  u.OemToAnsiInPlace(kept);
  EXPECT_EQ(kept, "\x82");
}

}  // namespace
}  // namespace zorvil::gamedata
