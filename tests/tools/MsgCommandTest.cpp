// zorvil-tool msg get, run as the real program against a game made in a temporary folder.
#include <gtest/gtest.h>

#include "gamekit/TextWriters.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

namespace zorvil {
namespace {

using gamekit::MsgText;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;

// Gives each test its own temporary folder: `start` is the folder the tool runs in, and `game` is
// named to it only through --game or --data. Both paths are built from `dir`, so `dir` must stay
// declared before them.
struct MsgCommandTest : ::testing::Test {
  TempDir dir;
  std::filesystem::path start = dir / "start";
  std::filesystem::path game = dir / "game";

  void SetUp() override {
    std::filesystem::create_directories(start);
    std::filesystem::create_directories(game);
    Settings("0");
  }
  // Writes the whole store anew, so a second call replaces the first value. The next Run picks it
  // up because the tool is started as a new process each time.
  void Settings(const std::string& convertStrings) {
    WriteFile(dir / "settings.ini",
              "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Vesk\\zorvil\\ConvertStrings=" + convertStrings + "\n");
  }

  // Runs zorvil-tool with the words given, the settings store of this test and `cwd` as the current folder.
  ToolResult Run(const std::vector<std::string>& words, const std::filesystem::path& cwd) const {
    // The captured output goes to fixed file names in `dir`, so a later Run overwrites it; the
    // returned ToolResult keeps its own strings.
    return RunTool(words, dir.Path(), cwd, dir / "settings.ini");
  }
};

TEST_F(MsgCommandTest, PrintsTheMessageFoundThroughTheLookup) {
  // Number 100 is there twice with different texts, and the first case below expects "Rock", so
  // the earlier entry must win.
  WriteFile(start / "text" / "english" / "game" / "pro_item.msg",
            MsgText({{100, "Rock", ""}, {101, "A plain rock.", ""}, {100, "Second rock", ""}}));
  // The file lies under game/data, so --game takes the folder above `data` and --data takes `data`
  // itself.
  WriteFile(game / "data" / "text" / "english" / "game" / "pro_misc.msg", MsgText({{7, "Exit grid", "snd"}}, "\n"));

  struct Case {
    std::vector<std::string> words;
    std::string out;
  };
  // A type can be given as a word or a number: items and 0 read pro_item.msg, misc and 5 read
  // pro_misc.msg. A lookup that finds nothing prints an empty line and still exits with 0.
  const Case cases[] = {
      {{"msg", "get", "items", "100"}, "Rock\n"},
      {{"msg", "get", "0", "101"}, "A plain rock.\n"},
      {{"msg", "get", "0", "102"}, "\n"},  // no such message
      {{"msg", "get", "misc", "7", "--game", game.string()}, "Exit grid\n"},
      {{"msg", "get", "5", "7", "--data", (game / "data").string()}, "Exit grid\n"},
      {{"msg", "get", "inven", "7"}, "\n"},  // inven has no MSG file
  };
  for (const Case& c : cases) {
    const ToolResult r = Run(c.words, start);
    EXPECT_EQ(r.code, 0) << c.words[2] << " " << c.words[3] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.words[2] << " " << c.words[3];
  }
}

TEST_F(MsgCommandTest, StartFolderOptionAndTextConversion) {
  // "K\x84se" in CP437 is "K\xe4se" in CP1252.
  WriteFile(dir / "other" / "text" / "english" / "game" / "pro_crit.msg", MsgText({{200, "K\x84se", ""}}));
  // The current folder `start` holds no message files in this test, so the text can only come
  // through --start.
  EXPECT_EQ(Run({"msg", "get", "critters", "200", "--start", (dir / "other").string()}, start).out, "K\x84se\n");
  Settings("1");
  EXPECT_EQ(Run({"msg", "get", "critters", "200", "--start", (dir / "other").string()}, start).out, "K\xe4se\n");
}

TEST_F(MsgCommandTest, BadArgumentsAreUsageErrors) {
  // The number must fit 32 unsigned bits: 4294967296 is 2^32, one past the largest value.
  const std::vector<std::string> bad[] = {
      {"msg", "get"},
      {"msg", "get", "items"},
      {"msg", "get", "weapons", "100"},
      {"msg", "get", "8", "100"},
      {"msg", "get", "items", "-1"},
      {"msg", "get", "items", "4294967296"},
      {"msg", "get", "items", "100", "extra"},
  };
  for (const std::vector<std::string>& words : bad) {
    const ToolResult r = Run(words, start);
    EXPECT_EQ(r.code, 2) << words.size();
    EXPECT_NE(r.err.find("usage: zorvil-tool msg get TYPE NUMBER"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace zorvil
