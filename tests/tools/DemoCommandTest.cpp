// zorvil-tool demo-game, run as the real program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/TestSupport.h"

namespace zorvil {
namespace {

using testing::ReadFile;
using testing::ReadText;
using testing::TempDir;

struct Result {
  int code;
  std::string out;
  std::string err;
};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct DemoCommandTest : ::testing::Test {
  TempDir dir;

  Result Run(const std::vector<std::string>& words) const {
    std::filesystem::create_directories(dir / "runtime");
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    std::string command = "cd " + Quoted(dir.Path().string()) +
                          " && XDG_RUNTIME_DIR=" + Quoted((dir / "runtime").string()) + " " + Quoted(ZORVIL_TOOL) +
                          " demo-game";
    for (const std::string& w : words) command += " " + Quoted(w);
    command += " >" + Quoted((dir / "out.txt").string()) + " 2>" + Quoted((dir / "err.txt").string()) + " </dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "out.txt"), ReadText(dir / "err.txt")};
  }
};

TEST_F(DemoCommandTest, WritesTheGameTwiceWithTheSameBytes) {
  for (const char* version : {"1", "2"}) {
    SCOPED_TRACE(version);
    const std::string a = (dir / ("a" + std::string(version))).string();
    const std::string b = (dir / ("b" + std::string(version))).string();
    const Result first = Run({a, "--version", version, "--start", (dir / "start").string()});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("demo game (version " + std::string(version) + "): 8 files"), std::string::npos)
        << first.out;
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
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{}, {"x", "--version", "3"}, {"x", "y"}, {"--version", "1"}}) {
    const Result r = Run(words);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage: zorvil-tool demo-game DIR"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST_F(DemoCommandTest, ReportsAFolderThatCannotBeWritten) {
  testing::WriteFile(dir / "file", std::string("not a folder"));
  const Result r = Run({(dir / "file" / "game").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("zorvil-tool: demo-game: cannot"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zorvil
