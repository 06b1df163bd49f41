#include "gamedata/Locations.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace zorvil::gamedata {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

TEST(LocationsTest, UserFoldersFollowTheBaseDirectoryVariables) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* state;
    const char* data;
  };
  const Case kCases[] = {
      {"/x", "/home/u", "/x/zorvil", "/x/zorvil"},
      {nullptr, "/home/u", "/home/u/.local/state/zorvil", "/home/u/.local/share/zorvil"},
      {"relative", "/home/u", "/home/u/.local/state/zorvil", "/home/u/.local/share/zorvil"},  // not absolute
      {"", "relative", "", ""},
      {nullptr, nullptr, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    ScopedEnv state("XDG_STATE_HOME", c.xdg);
    ScopedEnv data("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(StateFolder(), std::filesystem::path(c.state));
    EXPECT_EQ(UserDataFolder(), std::filesystem::path(c.data));
  }
}

// A program in PREFIX/bin with PREFIX/share/zorvil beside it is installed: its
// folder is the system's, so the log goes to the state folder; a program of a
// build folder keeps its log beside it.
TEST(LocationsTest, AnInstalledProgramLogsToTheStateFolder) {
  TempDir prefix;
  ScopedEnv state("XDG_STATE_HOME", (prefix / "state").c_str());
  const std::filesystem::path bin = prefix / "bin";
  std::filesystem::create_directories(bin);
  EXPECT_EQ(InstalledDataFolder(bin), std::filesystem::path{});
  EXPECT_EQ(LogFolder(bin), bin);

  std::filesystem::create_directories(prefix / "share" / "zorvil");
  EXPECT_EQ(InstalledDataFolder(bin), prefix / "share" / "zorvil");
  EXPECT_EQ(LogFolder(bin), prefix / "state" / "zorvil");
  EXPECT_EQ(LogFolder({}), prefix / "state" / "zorvil");
  EXPECT_EQ(InstalledDataFolder({}), std::filesystem::path{});
}

}  // namespace
}  // namespace zorvil::gamedata
