/*
 * Writes list files into a temporary start folder, builds a CListFiles from that folder's settings
 * and compares the lines it holds. The constructor does the reading, so a test has to put its
 * files in place first. Besides plain reading, the cases cover line ends, missing and broken files
 * and the one scenery line with a length rule. The last test needs no folder: it cuts single lines
 * into name and comment.
 */
#include "gamedata/ListFiles.h"

#include <gtest/gtest.h>

#include "GameFolder.h"
#include "gamekit/TextWriters.h"

namespace zorvil::gamedata {
namespace {

using gamekit::LstText;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

TEST(ListFilesTest, ReadsEveryListInOrderAndCountsLines) {
  GameFolder game;
  game.Put("art\\items\\items.lst", LstText({"ammo.frm", "  gun.frm ; spaced", ""}));
  game.Put("proto\\items\\items.lst", LstText({"00000001.pro", "00000002.pro"}));
  game.Put("art\\critters\\critters.lst", LstText({"hmguard,11,1"}));
  game.Put("art\\intrface\\intrface.lst", LstText({"blank.frm", "hex.frm"}));
  game.Put("proto\\misc\\misc.lst", LstText({"00000001.pro"}));
  game.Put("scripts\\scripts.lst", LstText({"door.int ; A door # local_vars=1"}));

  int steps = 0;
  // The callback runs once per art or prototype list even when the file is missing: only five of
  // those files exist here, yet 14 steps are counted. The scripts list adds no step.
  const CListFiles lists(game.utilites, [&] { ++steps; });

  EXPECT_FALSE(lists.Failed());
  EXPECT_EQ(steps, 14);  // eight art lists and six prototype lists
  EXPECT_EQ(lists.ArtLists[0], (Lines{"ammo.frm", "  gun.frm ; spaced", ""}));
  EXPECT_EQ(lists.ArtLists[1], (Lines{"hmguard,11,1"}));
  EXPECT_EQ(lists.ArtLists[7], (Lines{"blank.frm", "hex.frm"}));
  EXPECT_TRUE(lists.ArtLists[2].empty());  // missing files leave empty lists
  EXPECT_EQ(lists.ProtoLists[0], (Lines{"00000001.pro", "00000002.pro"}));
  EXPECT_EQ(lists.ProtoLists[5], (Lines{"00000001.pro"}));
  EXPECT_EQ(lists.ScriptsList, (Lines{"door.int ; A door # local_vars=1"}));
  // Empty lines count too: 3 item, 1 critter and 2 interface lines make 6. The scripts line is in
  // neither total.
  EXPECT_EQ(lists.ArtLineCount, 6u);
  EXPECT_EQ(lists.ProtoLineCount, 3u);
}

TEST(ListFilesTest, NoListFilesAtAllIsNotAFailure) {
  GameFolder game;
  const CListFiles lists(game.utilites);
  EXPECT_FALSE(lists.Failed());
  EXPECT_EQ(lists.ArtLineCount + lists.ProtoLineCount, 0u);
  EXPECT_TRUE(lists.ScriptsList.empty());
}

TEST(ListFilesTest, AnyLineEndGivesTheSameLines) {
  const Lines expected{"a.frm", " b.frm ", "", "c.frm"};
  struct Case {
    const char* name;
    std::string text;
  };
  // A final line end closes the last line and adds no empty one, so text with and without it gives
  // the same four lines. The blank third line and the spaces around b.frm must survive.
  const Case cases[] = {
      {"CR LF", LstText(expected)},
      {"LF only", LstText(expected, "\n")},
      {"CR only", LstText(expected, "\r")},
      {"no final line end", LstText(expected, "\r\n", false)},
      {"LF only, no final line end", LstText(expected, "\n", false)},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's file from being found by the next.
    GameFolder game;
    game.Put("art\\walls\\walls.lst", c.text);
    const CListFiles lists(game.utilites);
    EXPECT_EQ(lists.ArtLists[3], expected) << c.name;
  }
}

TEST(ListFilesTest, BrokenListFileIsReadUpToItsFirstZeroByte) {
  GameFolder game;
  std::string text = LstText({"tile1.frm", "tile2.frm"});
  // The s suffix keeps the embedded zero byte; as a plain C string this literal would end at once
  // and append nothing. The zero follows a complete line, so no third line appears.
  text += "\0\xff\xfe\r\n\x01garbage"s;
  game.Put("art\\tiles\\tiles.lst", text);
  game.Put("proto\\tiles\\tiles.lst", "\0\0\0\0"s);

  const CListFiles lists(game.utilites);
  EXPECT_FALSE(lists.Failed());
  EXPECT_EQ(lists.ArtLists[4], (Lines{"tile1.frm", "tile2.frm"}));
  EXPECT_TRUE(lists.ProtoLists[4].empty());
}

TEST(ListFilesTest, SceneryLine188IsCutOnlyWhenLongerThan42Characters) {
  struct Case {
    size_t lineCount;
    size_t length;  // of the last line
    size_t expected;
  };
  const Case cases[] = {
      {187, 50, 50},                                // too few lines: left alone
      {188, 50, 13}, {188, 43, 13}, {188, 42, 42},  // not longer than 42
      {200, 60, 60},                                // line 188 is short; only line 188 is ever cut
  };
  for (const Case& c : cases) {
    Lines lines(c.lineCount, "scenery.frm");
    lines.back() = std::string(c.length, 'x');
    GameFolder game;
    game.Put("art\\scenery\\scenery.lst", LstText(lines));
    const CListFiles lists(game.utilites);
    ASSERT_EQ(lists.ArtLists[2].size(), c.lineCount);
    EXPECT_EQ(lists.ArtLists[2].back().size(), c.expected) << c.lineCount << " lines, last " << c.length;
    EXPECT_EQ(lists.ArtLists[2][186], c.lineCount > 187 ? "scenery.frm" : lines.back());
  }
}

TEST(ListFilesTest, LstNameAndLstCommentCutTheLine) {
  struct Case {
    std::string line;
    std::string name;
    std::string comment;
  };
  // The name is what stands before the first ';', trimmed. The comment runs from after that ';',
  // or from the line's start without one, to the next '#'. In "a#b ; c # d" the '#' at index 1
  // lies before the ';', so it stays in the name and does not end the comment.
  const Case cases[] = {
      {"  door.int  ;  An old door  # local_vars=2", "door.int", "An old door"},
      {"door.int;A door", "door.int", "door.int;A door"},  // no '#': the whole line
      {" \tplain.int \r", "plain.int", "plain.int"},       // no ';' nor '#'
      {"note # rest", "note # rest", "note"},              // '#' without ';'
      {"a#b ; c # d", "a#b", "c"},                         // the first '#' after the ';'
      {";only comment#", "", "only comment"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LstName(c.line), c.name) << c.line;
    EXPECT_EQ(LstComment(c.line), c.comment) << c.line;
  }
}

}  // namespace
}  // namespace zorvil::gamedata
