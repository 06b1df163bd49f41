// Crash recovery through the real windows: an edit keeps the map in its
// recovery file, Save and Discard remove it, and an editor that ended without
// saving offers the kept map at the next opening.
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "core/EditorFixture.h"
#include "editing/EditState.h"
#include "editing/Recovery.h"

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
  // Draws a stone tile with the palette and a click on the map.
  void DrawTile(QPoint at = QPoint(330, 250)) {
    Env().tabc->setCurrentIndex(editing::kPickTiles);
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

  // Save As: the copy under the old name goes, and a failed save keeps the map under its new name.
  DrawTile(QPoint(400, 300));
  ASSERT_TRUE(std::filesystem::exists(RecoveryFile()));
  const std::filesystem::path elsewhere = dir / "missing" / "copy.map";
  dialogs.answers.push_back(QString::fromStdString(elsewhere.string()));
  mdi->btnSaveAs->click();
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
  EXPECT_EQ(testing::ReadFile(RecoveryDir() / editing::RecoveryFileName(elsewhere)), Env().Document().Snapshot());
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

}  // namespace
}  // namespace zorvil::core
