// Crash recovery without a window: where the recovery files go and what they
// are called, when a write is due, what is offered at opening, and failed
// writes through the safe writer.
#include "editing/Recovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "mapdoc/FailingFileOps.h"
#include "mapdoc/MapFixtures.h"
#include "support/TestSupport.h"

namespace zorvil::editing {
namespace {

using namespace std::chrono_literals;
using mapdoc::testing::FailingFileOps;
using mapdoc::testing::FailureCase;
using mapdoc::testing::MapBuilder;
using mapdoc::testing::MapObject;
using Clock = CRecovery::Clock;

// Sets (or, with nullptr, unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_old) {
      ::setenv(m_name, m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST(RecoveryTest, TheFolderIsTheUsersStateFolder) {
  struct Case {
    const char* state;
    const char* home;
    const char* expected;
  };
  const Case kCases[] = {
      {"/st", "/home/u", "/st/zorvil/recovery"},
      {nullptr, "/home/u", "/home/u/.local/state/zorvil/recovery"},
      {"", "/home/u", "/home/u/.local/state/zorvil/recovery"},
      {"relative", "/home/u", "/home/u/.local/state/zorvil/recovery"},  // not absolute: ignored
      {nullptr, nullptr, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.state ? c.state : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    ScopedEnv state("XDG_STATE_HOME", c.state);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultRecoveryFolder(), std::filesystem::path(c.expected));
  }
}

TEST(RecoveryTest, FileNamesSpellTheWholePathAndStayInTheFolder) {
  struct Case {
    const char* map;
    const char* expected;
  };
  const Case kCases[] = {
      {"/maps/a.map", "%2Fmaps%2Fa.map.recovery"},
      {"/maps/../x/./Town_2-b.MAP", "%2Fx%2FTown_2-b.MAP.recovery"},
      {"/m/a b%\xC3\xBC.map", "%2Fm%2Fa%20b%25%C3%BC.map.recovery"},
      {"/..", "%2F.recovery"},
  };
  for (const Case& c : kCases) EXPECT_EQ(RecoveryFileName(c.map), c.expected) << c.map;

  // A relative path is the map's absolute one.
  EXPECT_EQ(RecoveryFileName("here.map"), RecoveryFileName(std::filesystem::current_path() / "here.map"));

  // Long paths: a name the file system takes, told apart by the hash, ending in the map's name.
  const std::string deep = "/" + std::string(300, 'd');
  const std::string a = RecoveryFileName(deep + "/a/town.map");
  const std::string b = RecoveryFileName(deep + "/b/town.map");
  EXPECT_LE(a.size(), 255u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.ends_with("%2Ftown.map.recovery")) << a;
  for (const std::string& name : {a, b}) EXPECT_EQ(name.find('/'), std::string::npos);
  CRecovery recovery("/state");
  EXPECT_EQ(recovery.FileFor("/x/../../etc/passwd").parent_path(), std::filesystem::path("/state"));
}

MapBuilder Town() {
  MapBuilder map(20);
  map.Name("TOWN.MAP").Elevations(1).Add(0, MapObject::Wall(1).At(1, 1));
  return map;
}

struct RecoveryFixture : ::testing::Test {
  MapBuilder built = Town();
  mapdoc::MapDocument doc{mapdoc::Prototypes{built.SubtypeLookup(), {}}};
  testing::TempDir dir;
  std::filesystem::path map;
  void SetUp() override {
    map = dir / "maps" / "town.map";
    testing::WriteFile(map, built.Bytes());
    mapdoc::testing::LoadBuilt(doc, built);
  }
  void Edit(uint16_t tile) { mapdoc::testing::EditFloor(doc, tile, 1); }
};

TEST_F(RecoveryFixture, TheFirstEditIsKeptAtOnceLaterOnesAtMostOnceAMinute) {
  CRecovery recovery(dir / "state");
  recovery.SetMap(map);
  const std::filesystem::path file = recovery.FileFor(map);
  const Clock::time_point t0{};
  EXPECT_FALSE(recovery.Due(t0));  // nothing changed yet
  EXPECT_FALSE(recovery.WriteIfDue(doc, t0));
  EXPECT_FALSE(std::filesystem::exists(file));

  Edit(5);
  recovery.Changed();
  EXPECT_EQ(recovery.TimeUntilDue(t0), Clock::duration::zero());
  ASSERT_FALSE(recovery.WriteIfDue(doc, t0));  // the folder is made
  EXPECT_EQ(testing::ReadFile(file), doc.Snapshot());
  EXPECT_TRUE(recovery.Written());
  EXPECT_FALSE(recovery.TimeUntilDue(t0 + 1s));  // nothing pending

  Edit(6);
  recovery.Changed();
  EXPECT_FALSE(recovery.Due(t0 + 10s));
  EXPECT_EQ(recovery.TimeUntilDue(t0 + 10s), Clock::duration(50s));
  EXPECT_FALSE(recovery.WriteIfDue(doc, t0 + 59s));
  EXPECT_NE(testing::ReadFile(file), doc.Snapshot());
  ASSERT_FALSE(recovery.WriteIfDue(doc, t0 + 60s));
  EXPECT_EQ(testing::ReadFile(file), doc.Snapshot());

  // Saved or discarded: the file goes, and the next edit is kept at once.
  recovery.Discard();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(recovery.Written());
  recovery.Changed();
  EXPECT_TRUE(recovery.Due(t0 + 61s));

  // Another map starts afresh; recovery without a folder keeps nothing.
  recovery.SetMap(dir / "maps" / "other.map");
  EXPECT_FALSE(recovery.Pending());
  CRecovery off({});
  off.SetMap(map);
  off.Changed();
  EXPECT_FALSE(off.Due(t0));
  EXPECT_FALSE(off.Offered(map));
}

TEST_F(RecoveryFixture, AFileNotOlderThanTheMapIsOffered) {
  CRecovery recovery(dir / "state");
  EXPECT_FALSE(recovery.Offered(map));
  recovery.SetMap(map);
  Edit(5);
  recovery.Changed();
  ASSERT_FALSE(recovery.WriteIfDue(doc, Clock::time_point{}));
  const std::filesystem::path file = recovery.FileFor(map);

  // Another CRecovery, as in the next session.
  CRecovery next(dir / "state");
  EXPECT_EQ(next.Offered(map), file);
  std::string error;
  EXPECT_EQ(CRecovery::Read(file, error), doc.Snapshot());

  // A map saved after the file was written (by another program) is not offered the older copy.
  std::filesystem::last_write_time(map, std::filesystem::last_write_time(file) + 1h);
  EXPECT_FALSE(next.Offered(map));
  // A map that is gone is: its changes are all that is left.
  std::filesystem::remove(map);
  EXPECT_EQ(next.Offered(map), file);

  next.Remove(map);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(next.Offered(map));
  EXPECT_FALSE(CRecovery::Read(file, error));
  EXPECT_EQ(error, "Cannot open recovery file \"" + file.string() + "\": No such file or directory");
}

TEST_F(RecoveryFixture, AFailedWriteKeepsTheOlderCopyAndTriesAgainAMinuteLater) {
  for (const FailureCase& c : mapdoc::testing::FailureCases()) {
    SCOPED_TRACE(c.name);
    FailingFileOps ops(c.step, c.error);
    CRecovery recovery(dir / "state", ops);
    recovery.SetMap(map);
    const std::filesystem::path file = recovery.FileFor(map);
    testing::WriteFile(file, std::string("kept before"));
    Edit(7);
    recovery.Changed();
    const Clock::time_point t0{};
    const std::optional<std::string> error = recovery.WriteIfDue(doc, t0);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "Cannot save map \"" + file.string() + "\": " + std::strerror(c.error));
    EXPECT_EQ(testing::ReadText(file), "kept before");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "state"), {}), 1);  // no temporary left
    EXPECT_TRUE(recovery.Pending());
    EXPECT_FALSE(recovery.Due(t0 + 59s));
    EXPECT_TRUE(recovery.Due(t0 + 60s));
  }
}

}  // namespace
}  // namespace zorvil::editing
