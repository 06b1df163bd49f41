#include "gamedata/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/TestSupport.h"

namespace zorvil::gamedata {
namespace {

using testing::ReadText;
using testing::TempDir;

TEST(LogTest, WritesLinesUnchangedAndStartsEmptyEachRun) {
  TempDir dir;
  {
    CLog first(dir / "zorvil.log");
    first.Write("from the first run");
  }
  CLog log(dir / "zorvil.log");
  log.Write("100% done in C:\\games\\%s\\n");
  log.Write("");
  log.Write("Loaded PRO file \"x\".\n");
  EXPECT_EQ(ReadText(dir / "zorvil.log"), "100% done in C:\\games\\%s\\n\n\nLoaded PRO file \"x\".\n\n");
}

// The log stays open for the run: each line must be in the file as soon as
// Write returns, whichever copy of the log wrote it.
TEST(LogTest, EveryLineIsInTheFileWhenWriteReturnsFromAnyCopy) {
  TempDir dir;
  CLog log(dir / "zorvil.log");
  log.Write("first");
  EXPECT_EQ(ReadText(dir / "zorvil.log"), "first\n");
  const std::string longLine(300, 'x');  // longer than most: written from a buffer of its own
  log.Write(longLine);
  const std::string start = "first\n" + longLine + "\n";
  EXPECT_EQ(ReadText(dir / "zorvil.log"), start);

  CLog copy = log;
  copy.Write("from the copy");
  log.Write("second");
  EXPECT_EQ(ReadText(dir / "zorvil.log"), start + "from the copy\nsecond\n");

  CLog moved = std::move(log);
  EXPECT_FALSE(log.IsOpen());  // NOLINT(bugprone-use-after-move): a moved-from log is off
  log.Write("nowhere");
  moved.Write("third");
  copy = CLog(dir / "other.log");
  copy.Write("elsewhere");
  moved.Write("fourth");
  EXPECT_EQ(ReadText(dir / "zorvil.log"), start + "from the copy\nsecond\nthird\nfourth\n");
  EXPECT_EQ(ReadText(dir / "other.log"), "elsewhere\n");
}

// A batch changes when lines reach the file, never what or in which order:
// nested batches, a flush before a message box, lines longer than a batch and
// a batch filled past its size all give the bytes unbatched writes give.
TEST(LogTest, BatchWritesTheSameLinesInOrderWhenItEnds) {
  TempDir dir;
  CLog log(dir / "zorvil.log");
  log.Write("before");
  std::string expected = "before\n";
  {
    const CLog::Batch batch(log);
    log.Write("gathered");
    {
      const CLog::Batch inner(log);
      log.Write("");
    }
    EXPECT_EQ(ReadText(dir / "zorvil.log"), expected);  // the inner batch wrote nothing yet
    log.Flush();
    expected += "gathered\n\n";
    EXPECT_EQ(ReadText(dir / "zorvil.log"), expected);
    const std::string huge(CLog::kBatchBytes + 10, 'h');
    log.Write("short");
    log.Write(huge);
    expected += "short\n" + huge + "\n";
    EXPECT_EQ(ReadText(dir / "zorvil.log"), expected);
    for (int i = 0; i < 5000; ++i) {
      const std::string line = "CHECK: Object Num:" + std::to_string(i) + " Child Count:0";
      log.Write(line);
      expected += line + "\n";
    }
    log.Write("last");
    expected += "last\n";
  }
  EXPECT_EQ(ReadText(dir / "zorvil.log"), expected);
  log.Write("after");
  EXPECT_EQ(ReadText(dir / "zorvil.log"), expected + "after\n");

  // A log that is off gathers nothing.
  CLog off{std::filesystem::path()};
  const CLog::Batch batch(off);
  off.Write("nowhere");
  off.Flush();
  EXPECT_FALSE(off.IsOpen());
}

// An editor that stops abruptly in the middle of a batch still leaves the lines gathered so far in its log.
TEST(LogDeathTest, FatalSignalWritesTheGatheredLines) {
  TempDir dir;
  EXPECT_DEATH(
      {
        CLog log(dir / "zorvil.log");
        const CLog::Batch batch(log);
        log.Write("Need PRO file for ObjType = 2, ObjID = \"7\"");
        std::abort();
      },
      "");
  EXPECT_EQ(ReadText(dir / "zorvil.log"), "Need PRO file for ObjType = 2, ObjID = \"7\"\n");
}

TEST(LogTest, UnwritableFolderFallsBackOrGoesOnWithoutALog) {
  TempDir dir;
  // A "folder" that is a plain file cannot hold the log, whoever runs the test.
  testing::WriteFile(dir / "bin", std::string("not a folder"));

  CLog fallback = CLog::CreateBeside(dir / "bin", dir / "data");
  EXPECT_EQ(fallback.Path(), dir / "data" / "zorvil.log");
  fallback.Write("line");
  EXPECT_EQ(ReadText(dir / "data" / "zorvil.log"), "line\n");

  // No program folder: the fallback, never "zorvil.log" in the current folder.
  testing::ScopedCurrentDir cwd(dir.Path());
  CLog installed = CLog::CreateBeside({}, dir / "state");
  EXPECT_EQ(installed.Path(), dir / "state" / "zorvil.log");
  EXPECT_FALSE(std::filesystem::exists(dir / "zorvil.log"));

  CLog none = CLog::CreateBeside(dir / "bin", {});
  EXPECT_FALSE(none.IsOpen());
  none.Write("goes nowhere");  // must not throw or crash
}

TEST(LogTest, MissingFolderGivesNoLogAndWritesAreIgnored) {
  TempDir dir;
  CLog log(dir / "no" / "such" / "folder" / "zorvil.log");
  EXPECT_FALSE(log.IsOpen());
  log.Write("nothing");
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

}  // namespace
}  // namespace zorvil::gamedata
