// Crash recovery without a window: where the recovery files go and what they
// are called, when a write is due, what is offered at opening, and failed
// writes through the safe writer.
#include "editing/Recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mapdoc/EditJournal.h"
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
using testing::ScopedEnv;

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

  // Later edits go to the journal: no copy is pending while it is written.
  ASSERT_TRUE(recovery.Journaling());
  Edit(6);
  recovery.Changed();
  EXPECT_FALSE(recovery.Pending());
  // Without the journal (given up after a failed write) the copy goes on once a minute.
  recovery.Journal(doc, mapdoc::MapDocument::StepNotice::Restarted, t0 + 1s);
  EXPECT_FALSE(recovery.Journaling());
  EXPECT_FALSE(recovery.Due(t0 + 10s));
  EXPECT_EQ(recovery.TimeUntilDue(t0 + 10s), Clock::duration(50s));
  EXPECT_FALSE(recovery.WriteIfDue(doc, t0 + 59s));
  EXPECT_NE(testing::ReadFile(file), doc.Snapshot());
  ASSERT_FALSE(recovery.WriteIfDue(doc, t0 + 60s));
  EXPECT_EQ(testing::ReadFile(file), doc.Snapshot());
  EXPECT_TRUE(recovery.Journaling());

  // Saved or discarded: the file and its journal go, and the next edit is kept at once.
  recovery.Discard();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(recovery.JournalFor(map)));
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

// The system's file calls, with the journal's writes failing on demand (a full
// disk) or its creation refused (a read-only folder); the copy's calls succeed.
class JournalFailingOps : public mapdoc::SafeFileOps {
 public:
  int refuseCreate = 0;
  int failWrites = 0;
  std::vector<std::string> calls;  // the journal's own calls

  int CreateTemp(const std::filesystem::path& path, std::optional<std::filesystem::perms> mode, int& fd) override {
    const bool journal = path.extension() == ".journal";
    if (journal) calls.push_back("CreateTemp");
    if (journal && refuseCreate != 0) return refuseCreate;
    const int error = System().CreateTemp(path, mode, fd);
    if (journal && error == 0) m_journal = fd;
    return error;
  }
  int Write(int fd, std::span<const uint8_t> bytes, size_t& written) override {
    if (fd == m_journal) {
      calls.push_back("Write");
      if (failWrites != 0) {
        written = 0;
        return failWrites;
      }
    }
    return System().Write(fd, bytes, written);
  }
  int Sync(int fd) override {
    if (fd == m_journal) calls.push_back("Sync");
    return System().Sync(fd);
  }
  int Close(int fd) override {
    if (fd == m_journal) m_journal = -1;
    return System().Close(fd);
  }
  int Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return System().Link(from, to);
  }
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return System().Rename(from, to);
  }
  int OpenExisting(const std::filesystem::path& path, int& fd) override { return System().OpenExisting(path, fd); }
  int Truncate(int fd, uint64_t size) override { return System().Truncate(fd, size); }
  int SyncFolder(const std::filesystem::path& folder) override { return System().SyncFolder(folder); }
  int Remove(const std::filesystem::path& path) override { return System().Remove(path); }
  size_t Count(const std::string& call) const { return size_t(std::count(calls.begin(), calls.end(), call)); }

 private:
  static SafeFileOps& System() { return mapdoc::SystemFileOps(); }
  int m_journal = -1;
};

// The recovery of one map with the document's steps journaled at a clock the test moves.
struct JournalFixture : RecoveryFixture {
  JournalFailingOps ops;
  CRecovery recovery{dir / "state", ops};
  Clock::time_point now{};
  std::vector<std::string> logged;

  void SetUp() override {
    RecoveryFixture::SetUp();
    recovery.SetMap(map);
    doc.SetStepListener([this](mapdoc::MapDocument::StepNotice notice) {
      if (auto error = recovery.Journal(doc, notice, now)) logged.push_back(*error);
    });
  }
  // One step of the document, with the copy written when it is due, as the window does.
  void Step(uint16_t tile, int column = 1) {
    doc.Tiles().SetFloor(column, 1, 0, tile);
    ASSERT_TRUE(doc.CommitStep());
    recovery.Changed();
    std::optional<std::string> journalError;
    if (auto error = recovery.WriteIfDue(doc, now, &journalError)) logged.push_back(*error);
    if (journalError) logged.push_back(*journalError);
  }
  // The copy with its journal replayed, as Restore opens it.
  std::vector<uint8_t> Restored() {
    std::string error;
    const std::vector<uint8_t> copy = CRecovery::Read(recovery.FileFor(map), error).value_or(std::vector<uint8_t>{});
    const std::vector<uint8_t> journal = recovery.ReadJournal(map, error).value_or(std::vector<uint8_t>{});
    mapdoc::MapDocument restored{mapdoc::Prototypes{built.SubtypeLookup(), {}}};
    EXPECT_FALSE(restored.LoadBytes(copy, "copy"));
    mapdoc::EditJournal::Restore(restored, copy, journal);
    return restored.Snapshot();
  }
};

TEST_F(JournalFixture, EveryStepIsAppendedAndTheCopyRewrittenPastTheBound) {
  Step(5);  // the first edit: the copy, and a journal holding its header and the step the copy holds
  const std::filesystem::path file = recovery.FileFor(map);
  const std::vector<uint8_t> copy = testing::ReadFile(file);
  const size_t started = testing::ReadFile(recovery.JournalFor(map)).size();
  EXPECT_GT(started, mapdoc::EditJournal::kHeaderSize);
  EXPECT_EQ(ops.Count("Write"), 1u);

  // One write per step, undo and redo; the copy stays as it was.
  now += 10s;
  Step(6);
  Step(7, 2);
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Redo());
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(ops.Count("Write"), 6u);
  EXPECT_EQ(recovery.JournalSteps(), 5u);
  EXPECT_EQ(testing::ReadFile(file), copy);
  EXPECT_EQ(Restored(), doc.Snapshot());
  EXPECT_FALSE(recovery.Pending());

  // Past the bound of steps a new copy is due, a minute after the last at the earliest.
  now += 20s;
  for (size_t i = recovery.JournalSteps(); i < CRecovery::kJournalStepBound; ++i) Step(uint16_t(10 + i % 2), 3);
  EXPECT_TRUE(recovery.Pending());
  EXPECT_EQ(testing::ReadFile(file), copy);
  EXPECT_EQ(recovery.TimeUntilDue(now), Clock::duration(30s));
  Step(20, 4);  // still journaled meanwhile
  EXPECT_EQ(Restored(), doc.Snapshot());
  now += 30s;
  Step(21, 4);
  EXPECT_EQ(testing::ReadFile(file), doc.Snapshot());
  EXPECT_EQ(recovery.JournalSteps(), 0u);
  // The new journal starts with as much of the history as its budget holds.
  const size_t restarted = testing::ReadFile(recovery.JournalFor(map)).size();
  EXPECT_GT(restarted, started);
  EXPECT_LE(restarted, mapdoc::EditJournal::kHeaderSize + CRecovery::kJournalHistoryBytes);
  EXPECT_EQ(Restored(), doc.Snapshot());
  EXPECT_TRUE(logged.empty());

  // A history started afresh (another map's layers read in) calls for a new copy.
  now += 60s;
  recovery.Journal(doc, mapdoc::MapDocument::StepNotice::Restarted, now);
  EXPECT_FALSE(recovery.Journaling());
  EXPECT_TRUE(recovery.Due(now));
}

TEST_F(JournalFixture, TheJournalIsMadeDurableAtMostEverySecondOrAtOnceWhenAsked) {
  Step(5);
  EXPECT_EQ(ops.Count("Sync"), 0u);
  EXPECT_FALSE(recovery.TimeUntilSync(now));  // only the header, which the copy does not need

  now += 300ms;
  Step(6);
  EXPECT_EQ(ops.Count("Sync"), 0u);
  EXPECT_EQ(recovery.TimeUntilSync(now), Clock::duration(700ms));
  now += 400ms;
  Step(7);
  EXPECT_FALSE(recovery.SyncJournal(now, false));
  EXPECT_EQ(ops.Count("Sync"), 0u);
  now += 300ms;
  EXPECT_FALSE(recovery.SyncJournal(now, false));
  EXPECT_EQ(ops.Count("Sync"), 1u);  // both steps at once
  EXPECT_FALSE(recovery.TimeUntilSync(now));

  // A step a second after the last sync is made durable with its write.
  now += 1s;
  Step(8);
  EXPECT_EQ(ops.Count("Sync"), 2u);
  // The focus moving: at once, when something waits.
  now += 100ms;
  Step(9);
  EXPECT_FALSE(recovery.SyncJournal(now, true));
  EXPECT_FALSE(recovery.SyncJournal(now, true));
  EXPECT_EQ(ops.Count("Sync"), 3u);
}

TEST_F(JournalFixture, AJournalThatCannotBeWrittenIsToldOnceAndTheCopyGoesOn) {
  struct Case {
    const char* name;
    int JournalFailingOps::*failure;
    int error;
  };
  const Case kCases[] = {{"full disk", &JournalFailingOps::failWrites, ENOSPC},
                         {"read-only folder", &JournalFailingOps::refuseCreate, EACCES}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    recovery.Discard();
    logged.clear();
    now += 1h;
    Step(5);
    ASSERT_TRUE(recovery.Journaling());
    // The disk fills (or the folder turns read-only) now: the next write fails, or the next journal.
    ops.*c.failure = c.error;
    if (c.failure == &JournalFailingOps::refuseCreate)
      recovery.Journal(doc, mapdoc::MapDocument::StepNotice::Restarted, now);
    Step(6);
    Step(7);
    now += 60s;
    Step(8);  // the copy goes on a minute later
    now += 60s;
    Step(9);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0],
              "Cannot write recovery journal \"" + recovery.JournalFor(map).string() + "\": " + std::strerror(c.error));
    EXPECT_EQ(testing::ReadFile(recovery.FileFor(map)), doc.Snapshot());
    EXPECT_FALSE(recovery.Journaling());

    // Writable again: the next copy starts a journal that takes the steps.
    ops.*c.failure = 0;
    now += 60s;
    Step(10);
    EXPECT_TRUE(recovery.Journaling());
    Step(11);
    EXPECT_EQ(Restored(), doc.Snapshot());
    EXPECT_EQ(logged.size(), 1u);
  }
}

}  // namespace
}  // namespace zorvil::editing
