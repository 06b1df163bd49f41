// zorvil-tool demo-game, run as the real program.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "tools/ToolRun.h"

namespace zorvil {
namespace {

using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;

struct DemoCommandTest : ::testing::Test {
  TempDir dir;

  // Takes the words by value because the command name is put in front of them. The tool runs
  // inside the temporary folder, so relative names such as "x" end up there.
  ToolResult Run(std::vector<std::string> words) const {
    words.insert(words.begin(), "demo-game");
    return RunTool(words, dir.Path(), dir.Path());
  }
};

TEST_F(DemoCommandTest, WritesTheGameTwiceWithTheSameBytes) {
  for (const char* version : {"1", "2"}) {
    SCOPED_TRACE(version);
    const std::string a = (dir / ("a" + std::string(version))).string();
    // Both versions write to the same start folder, so the second pass has to replace the
    // DrawObject.ini left by the first.
    const std::string b = (dir / ("b" + std::string(version))).string();
    const ToolResult first = Run({a, "--version", version, "--start", (dir / "start").string()});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("demo game (version " + std::string(version) + "): 8 files"), std::string::npos)
        << first.out;
    // Run without --start, so this copy keeps its DrawObject.ini beside the game.
    ASSERT_EQ(Run({b, "--version", version}).code, 0);
    for (const char* file : {"master.dat", "critter.dat", "patch000.dat", "data/maps/demotown.map",
                             "data/maps/outpost.map", "data/maps/empty.map"})
      EXPECT_EQ(ReadFile(std::filesystem::path(a) / file), ReadFile(std::filesystem::path(b) / file)) << file;
    // DrawObject.ini goes to the start folder when one is given, else beside the game.
    EXPECT_TRUE(std::filesystem::exists(dir / "start" / "DrawObject.ini"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(a) / "DrawObject.ini"));
    EXPECT_EQ(ReadFile(dir / "start" / "DrawObject.ini"), ReadFile(std::filesystem::path(b) / "DrawObject.ini"));
  }
}

TEST_F(DemoCommandTest, RefusesBadArguments) {
  // In turn: no words at all, an unknown version, a second folder name, and an option without a
  // folder.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{}, {"x", "--version", "3"}, {"x", "y"}, {"--version", "1"}}) {
    const ToolResult r = Run(words);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage: zorvil-tool demo-game DIR"), std::string::npos) << r.err;
  }
  // The refused words named "x" as the target, so this shows that they were rejected before
  // anything was created.
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST_F(DemoCommandTest, ReportsAFolderThatCannotBeWritten) {
  testing::WriteFile(dir / "file", std::string("not a folder"));
  // The parent of the target is a regular file, so the folder cannot be created whatever rights
  // the user running the test has.
  const ToolResult r = Run({(dir / "file" / "game").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("zorvil-tool: demo-game: cannot"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zorvil
