/*
 * Checks message lookup in two layers: MsgField takes one brace group out of a line, and CMsg
 * finds the line with a given number and returns its third group as the text. The lookup tests
 * share a fixture that puts message files into a temporary game folder before a CMsg is built. A
 * missing file, number or group gives an empty text, not an error.
 */
#include "gamedata/Msg.h"

#include <gtest/gtest.h>

#include "GameFolder.h"
#include "gamekit/TextWriters.h"

namespace zorvil::gamedata {
namespace {

using gamekit::LstText;
using gamekit::MsgText;
using namespace std::string_literals;

TEST(MsgFieldTest, TakesTheNthBraceGroup) {
  struct Case {
    std::string line;
    int n;
    std::string expected;
  };
  // Groups count from 1, so 0, negative numbers and numbers past the last group give an empty
  // string. Text outside the braces is ignored, blanks inside them are kept.
  const Case cases[] = {
      {"{100}{snd}{A rock.}", 1, "100"},
      {"{100}{snd}{A rock.}", 2, "snd"},
      {"{100}{snd}{A rock.}", 3, "A rock."},
      {"{100}{snd}{A rock.}", 4, ""},
      {"{100}{snd}{A rock.}", 0, ""},
      {"{100}{snd}{A rock.}", -1, ""},
      {"# note {1} between {} and { spaced } after", 3, " spaced "},
      {"}{100}", 1, ""},     // a "}" before the first "{"
      {"{100}}{x}", 2, ""},  // the stray "}" comes before the next "{"
      {"{a{b}", 1, "a{b"},   // the first "}" closes the group
      {"{100", 1, ""},
      {"", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MsgField(c.line, c.n), c.expected) << c.line << " #" << c.n;
}

// The framework builds a new fixture for each test, so files put by one test are not seen by
// another.
struct MsgTest : ::testing::Test {
  GameFolder game;
  void Put(const char* file, const std::string& text) { game.Put(std::string("text\\english\\game\\") + file, text); }
};

TEST_F(MsgTest, GetMsgFindsTheFirstLineWhoseNumberMatchesExactly) {
  game.utilites.ConvertStrings = false;
  Put("pro_item.msg", LstText({
                          "# items",
                          "{100}{}{Rock}",
                          "{101}{}{A plain rock.}",
                          "{100}{}{Second rock}",  // the first line wins
                          "{200}{snd}",            // only two groups
                          "{ 300}{}{blank before digits}",
                          "{0400}{}{leading zero}",
                          "{500}{}{starts here",  // text runs over two lines
                          "and ends here}",
                          "{4294967295}{}{largest}",
                          "junk {600} between {x} groups {six hundred} after",
                      }));
  Put("pro_misc.msg", MsgText({{7, "Exit grid", ""}}, "\n"));
  const CMsg msg(game.utilites);
  ASSERT_FALSE(msg.Failed());

  struct Case {
    uint32_t type;
    uint32_t number;
    std::string expected;
  };
  // Number 10 must not match as the start of "100" or "101". The group has to equal the decimal
  // text exactly, so "{ 300}" and "{0400}" are not found. 0xFFFFFFFF is looked up as 4294967295,
  // not as -1. Type 0x105 keeps its low byte, 5, and so reads pro_misc.msg.
  const Case cases[] = {
      {0, 100, "Rock"},
      {0, 101, "A plain rock."},
      {0, 10, ""},
      {0, 200, ""},
      {0, 300, ""},
      {0, 400, ""},
      {0, 500, ""},
      {0, 0xFFFFFFFF, "largest"},
      {0, 600, "six hundred"},
      {5, 7, "Exit grid"},
      {0x105, 7, "Exit grid"},  // only the low 8 bits name the type
      {1, 100, ""},             // pro_crit.msg is missing
      {6, 100, ""},
      {7, 100, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(msg.GetMsg(c.type, c.number), c.expected) << c.type << " " << c.number;
}

TEST_F(MsgTest, ConvertStringsIsReadAtEveryLookup) {
  // "Käse" in CP437 (0x84 is a-umlaut); in CP1252 it is 0xE4.
  Put("pro_crit.msg", LstText({"{100}{}{K\x84se}"}));
  // One object serves both lookups below, so the flag takes effect without building CMsg again.
  const CMsg msg(game.utilites);

  game.utilites.ConvertStrings = false;
  EXPECT_EQ(msg.GetMsg(1, 100), "K\x84se");
  game.utilites.ConvertStrings = true;
  EXPECT_EQ(msg.GetMsg(1, 100), "K\xe4se");
}

TEST_F(MsgTest, BrokenFilesGiveEmptyTextsAndNoCrash) {
  game.utilites.ConvertStrings = true;
  // With no line end in it, this is a single line whose only group holds the 1989 bytes of 0xFF
  // between index 10 and 2000, which match no number.
  std::string binary(4096, '\xff');
  binary[10] = '{';
  binary[2000] = '}';
  Put("pro_scen.msg", binary);
  Put("pro_wall.msg", "{1}{}{one}\0{2}{}{two}\r\n"s);  // text ends at the zero byte
  // The first '}' closes the group opened by the first '{', so the number field is 99999 braces
  // long and cannot equal "1".
  Put("pro_tile.msg", std::string(100000, '{') + "}{}{x}");
  const CMsg msg(game.utilites);
  EXPECT_FALSE(msg.Failed());
  EXPECT_EQ(msg.GetMsg(2, 1), "");
  EXPECT_EQ(msg.GetMsg(3, 1), "one");
  EXPECT_EQ(msg.GetMsg(3, 2), "");
  EXPECT_EQ(msg.GetMsg(4, 1), "");
}

}  // namespace
}  // namespace zorvil::gamedata
