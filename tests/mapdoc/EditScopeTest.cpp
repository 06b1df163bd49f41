#include "mapdoc/EditScope.h"

#include <gtest/gtest.h>

#include <vector>

#include "MapFixtures.h"
#include "support/TestSupport.h"

namespace zorvil::mapdoc::testing {
namespace {

struct ScopeTest : ::testing::Test {
  MapBuilder built{20};
  MapDocument doc{Prototypes{built.SubtypeLookup(), {}}};
  std::vector<unsigned> notices;
  void SetUp() override {
    built.Elevations(1).Add(0, MapObject::Wall(1).At(1, 1)).Add(0, MapObject::Wall(2).At(2, 1));
    LoadBuilt(doc, built);
    doc.Subscribe([this](unsigned changes) { notices.push_back(changes); });
  }
};

TEST_F(ScopeTest, ACommitIsOneStepOneNoticeAndTheModifiedState) {
  {
    EditScope edit(doc, kChangeTiles);
    doc.Tiles().SetFloor(1, 1, 0, 40);
    EXPECT_TRUE(doc.EditOpen());
    EXPECT_FALSE(doc.CanUndo());  // no undo in the middle of an edit
    EXPECT_TRUE(notices.empty());
    edit.Commit();
    edit.Commit();  // a second commit does nothing
  }
  EXPECT_FALSE(doc.EditOpen());
  EXPECT_EQ(notices, (std::vector<unsigned>{kChangeTiles | kChangeModified}));
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.History().StepCount(), 1u);
  ASSERT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(notices.back(), kChangeAll);
}

TEST_F(ScopeTest, NestedScopesMakeOneStepAtTheOutermostCommit) {
  {
    EditScope drag(doc, kChangeRecords);
    for (int step = 0; step < 3; ++step) {
      EditScope edit(doc, kChangeTiles);
      doc.Tiles().SetFloor(step, 2, 0, uint16_t(50 + step));
      edit.Commit();
    }
    {
      EditScope refused(doc);  // dropped inside the drag: the drag's edits stay
    }
    EXPECT_TRUE(notices.empty());
    drag.Commit();
  }
  EXPECT_EQ(notices, (std::vector<unsigned>{kChangeTiles | kChangeRecords | kChangeModified}));
  EXPECT_EQ(doc.History().StepCount(), 1u);
  EXPECT_EQ(doc.Tiles().GetFloor(2, 2), 52);
}

TEST_F(ScopeTest, ADroppedScopePutsTheBytesBackAndKeepsTheHistory) {
  EditFloor(doc, 9, 1);
  EditFloor(doc, 10, 1);
  ASSERT_TRUE(doc.Undo());  // a step to redo, which the dropped scope keeps
  const std::vector<uint8_t> before = doc.Snapshot();
  notices.clear();
  {
    EditScope edit(doc);
    doc.Tiles().SetFloor(4, 4, 0, 77);
    doc.Objects().SetHex(doc.Objects().Find(RecordKey{1})->Pos(), 30, 30);
  }
  // The object put back is selected, as after an undo; nothing says the map changed state.
  EXPECT_EQ(doc.Objects().SelectedCount(), 1);
  doc.Objects().DeselectAll();
  EXPECT_EQ(doc.Snapshot(), before);
  EXPECT_EQ(doc.History().StepCount(), 2u);
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_TRUE(doc.CanRedo());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0] & kChangeModified, 0u);
  // A scope that changed nothing and is dropped leaves everything as it was.
  notices.clear();
  { EditScope nothing(doc); }
  EXPECT_TRUE(notices.empty());
}

TEST_F(ScopeTest, OnlyADeletionKeepsTheDeleteSnapshot) {
  EditFloor(doc, 5, 1, true);
  EXPECT_TRUE(doc.DeleteSnapshotKept());
  {
    EditScope turnNothing(doc);  // an edit that changes no byte gives it up all the same
    turnNothing.Commit();
  }
  EXPECT_FALSE(doc.DeleteSnapshotKept());
  EXPECT_TRUE(doc.Modified());
}

TEST_F(ScopeTest, MarkUnsavedHoldsUntilASave) {
  doc.MarkUnsaved();
  EXPECT_TRUE(doc.Modified());
  EditFloor(doc, 6);
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Modified());  // back where it was loaded, which still differs from the file
  zorvil::testing::TempDir dir;
  ASSERT_FALSE(doc.Save(dir / "saved.map"));
  EXPECT_FALSE(doc.Modified());
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
