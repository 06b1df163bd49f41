// Crash recovery through the real windows: an edit keeps the map in its
// recovery file and every later step in the journal beside it, Save and
// Discard remove them, and an editor that ended without saving (or was killed)
// offers the kept map at the next opening with its steps to undo.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <thread>

#include "core/EditorFixture.h"
#include "editing/EditState.h"
#include "editing/Recovery.h"
#include "mapdoc/EditJournal.h"

namespace zorvil::core {
namespace {

using mainwindow::RestoreAnswer;
using mainwindow::SaveAnswer;

struct RecoveryFixture : EditorFixture {
  std::filesystem::path path;
  void SetUp() override {
    EditorFixture::SetUp();
    path = WriteMap("two.map", TwoElevationMap());
    Open(path);
    ASSERT_TRUE(mdi->frmEnv != nullptr && Env().HasMap());
  }
  std::filesystem::path RecoveryFile() const { return RecoveryDir() / editing::RecoveryFileName(path); }
  std::filesystem::path JournalFile() const {
    std::filesystem::path file = RecoveryFile();
    file += ".journal";
    return file;
  }
  // Draws a stone tile with the palette and a click on the map.
  void DrawTile(QPoint at = QPoint(330, 250)) {
    Env().tabc->setCurrentIndex(view::kTabTiles);
    QTest::mouseClick(Env().imgObj, Qt::LeftButton, {}, QPoint(45 + 85 * 3, 40));
    QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, at);
    ASSERT_TRUE(mdi->btnSave->isEnabled());
  }
  // The editor ends as in a crash: no question, no clean-up of its own; a new one starts.
  void Restart() {
    mdi.reset();
    MakeEditor();
  }
};

TEST_F(RecoveryFixture, AnEditKeepsTheMapAndSaveRemovesIt) {
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
  DrawTile();
  EXPECT_EQ(testing::ReadFile(RecoveryFile()), Env().Document().Snapshot());
  mdi->btnSave->click();
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));

  // A failed Save As changes no name: the window, the recovery file and the
  // next Save keep to the map's own file.
  DrawTile(QPoint(400, 300));
  ASSERT_TRUE(std::filesystem::exists(RecoveryFile()));
  const QString title = Env().windowTitle();
  const std::filesystem::path elsewhere = dir / "missing" / "copy.map";
  dialogs.answers.push_back(QString::fromStdString(elsewhere.string()));
  mdi->btnSaveAs->click();
  EXPECT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  EXPECT_EQ(Env().windowTitle(), title);
  EXPECT_EQ(testing::ReadFile(RecoveryFile()), Env().Document().Snapshot());
  EXPECT_FALSE(std::filesystem::exists(RecoveryDir() / editing::RecoveryFileName(elsewhere)));
  mdi->btnSave->click();
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
  EXPECT_EQ(testing::ReadFile(path), Env().Document().FileBytes());
}

TEST_F(RecoveryFixture, NothingIsWrittenWhileAButtonIsHeldOnTheMap) {
  // The scenery object on hex (102, 100), selected and dragged with the move tool.
  mdi->btnmoveClick();
  mapdoc::CObjSet& objects = Env().Document().Objects();
  uint32_t number = 0;
  uint32_t left = 0;
  objects.First(0, number);
  ASSERT_TRUE(objects.Next(number, left, 0));
  objects.Select();
  QTest::mousePress(Env().imgMap, Qt::LeftButton, {}, QPoint(300, 300));
  QTest::mouseMove(Env().imgMap, QPoint(380, 340));
  // The move's edit stays open, one step, until the release.
  ASSERT_TRUE(Env().Document().EditOpen());
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
  QTest::mouseRelease(Env().imgMap, Qt::LeftButton, {}, QPoint(380, 340));
  EXPECT_TRUE(Env().Document().Modified());
  EXPECT_EQ(testing::ReadFile(RecoveryFile()), Env().Document().Snapshot());
}

TEST_F(RecoveryFixture, AnEditorEndedWithoutSavingOffersTheKeptMapAtTheNextOpening) {
  DrawTile();
  const std::vector<uint8_t> edited = Env().Document().Snapshot();
  Restart();

  // Cancel opens nothing and keeps the file; the command line's map is asked about the same way.
  dialogs.restoreAnswers = {RestoreAnswer::Cancel, RestoreAnswer::Restore};
  mdi->OpenMap(QString::fromStdString(path.string()));
  EXPECT_EQ(mdi->frmEnv, nullptr);
  mdi->OpenMap(QString::fromStdString(path.string()));
  EXPECT_EQ(dialogs.restoreQuestions, (std::vector<QString>(2, QString::fromStdString(path.string()))));
  ASSERT_TRUE(mdi->frmEnv != nullptr && Env().HasMap());
  EXPECT_EQ(Env().Document().Snapshot(), edited);
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  EXPECT_EQ(testing::ReadFile(path), TwoElevationMap().Bytes());  // the map on disk is untouched
  EXPECT_TRUE(std::filesystem::exists(RecoveryFile()));

  // Restored and ended again without saving: still offered.
  Restart();
  dialogs.restoreAnswers = {RestoreAnswer::Discard};
  Open(path);
  EXPECT_EQ(dialogs.restoreQuestions.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
  EXPECT_EQ(Env().Document().Snapshot(), TwoElevationMap().Bytes());
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  Restart();
  Open(path);
  EXPECT_EQ(dialogs.restoreQuestions.size(), 3u);  // nothing left to offer
}

// Changes the user lets go take their recovery file with them; a cancelled question keeps it.
TEST_F(RecoveryFixture, DiscardedChangesLoseTheirRecoveryFile) {
  const std::filesystem::path other = WriteMap("other.map", TwoElevationMap());
  DrawTile();
  dialogs.saveAnswers = {SaveAnswer::Cancel, SaveAnswer::Discard};
  Open(other);
  EXPECT_TRUE(std::filesystem::exists(RecoveryFile()));
  Open(other);
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));

  // Closing the editor: Cancel keeps the editor and the file, Discard ends both.
  path = other;
  DrawTile();
  dialogs.saveAnswers = {SaveAnswer::Cancel, SaveAnswer::Discard};
  EXPECT_FALSE(mdi->close());
  EXPECT_TRUE(std::filesystem::exists(RecoveryFile()));
  EXPECT_TRUE(mdi->close());
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
}

// The points of the map where the crash tests draw their ten tiles: ten different tiles of elevation 0.
QPoint TilePoint(int i) { return QPoint(120 + 70 * (i % 5), 150 + 80 * (i / 5)); }

// The map as the next opening shows it, selection marks aside.
std::vector<uint8_t> Shown(TfrmEnv& env) {
  env.Document().Objects().DeselectAll();
  return env.Document().Snapshot();
}

TEST_F(RecoveryFixture, StepsAfterTheCopyComeBackAndUndoOneByOne) {
  std::vector<std::vector<uint8_t>> states{Shown(Env())};
  for (int i = 0; i < 4; ++i) {
    DrawTile(TilePoint(i));
    ASSERT_EQ(Env().Document().History().Position(), size_t(i + 1));
    states.push_back(Shown(Env()));
  }
  ASSERT_EQ(Env().Document().History().Position(), 4u);
  // The copy holds the first step; the journal the rest.
  EXPECT_EQ(testing::ReadFile(RecoveryFile()), states[1]);
  EXPECT_TRUE(std::filesystem::exists(JournalFile()));
  Restart();
  dialogs.restoreAnswers = {RestoreAnswer::Restore};
  Open(path);
  ASSERT_TRUE(mdi->frmEnv != nullptr && Env().HasMap());
  EXPECT_EQ(Shown(Env()), states[4]);
  for (int i = 3; i >= 0; --i) {
    QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(Env()), states[size_t(i)]) << "after undoing step " << i + 1;
    EXPECT_TRUE(mdi->btnSave->isEnabled());
  }
  QTest::keyClick(Env().KeyControl, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Shown(Env()), states[1]);

  // Saved, the map needs neither file.
  mdi->btnSave->click();
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
  EXPECT_FALSE(std::filesystem::exists(JournalFile()));
}

TEST_F(RecoveryFixture, UndoingBackToTheSavedMapRemovesCopyAndJournal) {
  DrawTile(TilePoint(0));
  DrawTile(TilePoint(1));
  ASSERT_TRUE(std::filesystem::exists(JournalFile()));
  QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(JournalFile()));
  QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
  EXPECT_FALSE(std::filesystem::exists(JournalFile()));
}

// A journal that does not belong to its copy is left out with a log line: the copy alone comes back.
TEST_F(RecoveryFixture, AJournalOfAnotherCopyLeavesTheCopyAlone) {
  DrawTile(TilePoint(0));
  const std::vector<uint8_t> copy = testing::ReadFile(RecoveryFile());
  DrawTile(TilePoint(1));
  Restart();
  std::vector<uint8_t> journal = testing::ReadFile(JournalFile());
  journal[15] ^= 0x01;  // the base copy's checksum
  testing::WriteFile(JournalFile(), journal);
  dialogs.restoreAnswers = {RestoreAnswer::Restore};
  Open(path);
  ASSERT_TRUE(mdi->frmEnv != nullptr && Env().HasMap());
  EXPECT_EQ(Env().Document().Snapshot(), copy);
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  EXPECT_FALSE(Env().Document().CanUndo());
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Recovery journal \"" + JournalFile().string() +
                          "\" ignored (the journal was not written for this copy): the kept copy alone is restored."),
            lines.end());
}

// The editor run as a child process by the crash test below: it opens the map
// in the folder it is given, draws ten tiles, writing the map after each one
// beside it, says it is done and waits to be killed.
TEST_F(RecoveryFixture, CrashChild) {
  const char* parent = std::getenv("ZORVIL_CRASH_CHILD");
  if (parent == nullptr) GTEST_SKIP() << "run by the crash test";
  const std::filesystem::path folder = parent;
  mdi.reset();
  MakeEditor(folder / "state" / "recovery");
  path = folder / "maps" / "two.map";
  Open(path);
  ASSERT_TRUE(mdi->frmEnv != nullptr && Env().HasMap());
  testing::WriteFile(folder / "state-0.map", Shown(Env()));
  for (int i = 0; i < 10; ++i) {
    DrawTile(TilePoint(i));
    ASSERT_EQ(Env().Document().History().Position(), size_t(i + 1));
    testing::WriteFile(folder / ("state-" + std::to_string(i + 1) + ".map"), Shown(Env()));
  }
  testing::WriteFile(folder / "ready", std::string("ready"));
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 120000) QTest::qWait(50);  // the parent kills it long before
}

TEST_F(RecoveryFixture, AnEditorKilledAfterItsEditsGivesThemAllBack) {
  char exe[4096];
  const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(length, 0);
  exe[length] = '\0';
  const std::string filter = "--gtest_filter=RecoveryFixture.CrashChild";
  const std::string child = "ZORVIL_CRASH_CHILD=" + dir.Path().string();
  char* argv[] = {exe, const_cast<char*>(filter.c_str()), nullptr};
  std::vector<char*> envp{const_cast<char*>(child.c_str()), const_cast<char*>("QT_QPA_PLATFORM=offscreen")};
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, exe, nullptr, nullptr, argv, envp.data()), 0);
  const std::filesystem::path ready = dir / "ready";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  bool ended = false;
  while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Killed as a crash would end it, within a moment of its last edit.
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(std::filesystem::exists(ready)) << "the child editor did not finish its edits";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  // A new editor: Restore gives every step back, and Ctrl+Z undoes them one by one.
  mdi.reset();
  MakeEditor();
  dialogs.restoreAnswers = {RestoreAnswer::Restore};
  Open(path);
  ASSERT_EQ(dialogs.restoreQuestions.size(), 1u);
  ASSERT_TRUE(mdi->frmEnv != nullptr && Env().HasMap());
  EXPECT_EQ(Shown(Env()), testing::ReadFile(dir / "state-10.map"));
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  for (int i = 9; i >= 0; --i) {
    QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(Env()), testing::ReadFile(dir / ("state-" + std::to_string(i) + ".map")))
        << "after undoing step " << i + 1;
  }
  EXPECT_EQ(testing::ReadFile(dir / "state-0.map"), TwoElevationMap().Bytes());
}

// Discard at the save question, then Cancel at the next map's recovery
// question: the open map stays modified and keeps its recovery file.
TEST_F(RecoveryFixture, ACancelledOpeningKeepsTheOpenMapsRecoveryFile) {
  const std::filesystem::path other = WriteMap("other.map", TwoElevationMap());
  testing::WriteFile(RecoveryDir() / editing::RecoveryFileName(other), TwoElevationMap().Bytes());
  DrawTile();
  dialogs.saveAnswers = {SaveAnswer::Discard};
  dialogs.restoreAnswers = {RestoreAnswer::Cancel};
  Open(other);
  ASSERT_EQ(dialogs.restoreQuestions.size(), 1u);
  EXPECT_EQ(Env().FileName(), QString::fromStdString(path.string()));
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  EXPECT_EQ(testing::ReadFile(RecoveryFile()), Env().Document().Snapshot());
}

}  // namespace
}  // namespace zorvil::core
