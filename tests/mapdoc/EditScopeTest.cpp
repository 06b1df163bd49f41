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

// A step is named by its outermost scope, or else by the first inner scope
// committed in it (a drag's moves); the history answers the names Undo and
// Redo would take, the list of steps and the saved position.
TEST_F(ScopeTest, StepsAreNamedWhereTheyAreMade) {
  {
    EditScope named(doc, "Draw floor", kChangeTiles);
    doc.Tiles().SetFloor(1, 1, 0, 40);
    named.Commit();
  }
  {
    EditScope drag(doc, 0u);
    for (int step = 0; step < 2; ++step) {
      EditScope move(doc, CountedLabel("Move", size_t(step + 1)));
      doc.Tiles().SetFloor(step, 3, 0, 41);
      move.Commit();
    }
    drag.Commit();
  }
  {
    EditScope outer(doc, kChangeTiles);
    outer.SetLabel("Paste 20 objects");
    EditScope inner(doc, "Draw floor", kChangeTiles);
    doc.Tiles().SetFloor(5, 5, 0, 42);
    inner.Commit();
    outer.Commit();
  }
  doc.Tiles().SetFloor(6, 6, 0, 43);
  ASSERT_TRUE(doc.CommitStep());
  EXPECT_EQ(doc.StepLabels(), (std::vector<std::string>{"Draw floor", "Move 1 object", "Paste 20 objects", "Edit"}));
  EXPECT_EQ(doc.UndoLabel(), "Edit");
  EXPECT_EQ(doc.RedoLabel(), "");
  EXPECT_EQ(doc.SavedPosition(), std::optional<size_t>(0));
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.UndoLabel(), "Paste 20 objects");
  EXPECT_EQ(doc.RedoLabel(), "Edit");
  // A scope dropped forgets the name of what it would have been.
  {
    EditScope drag(doc, 0u);
    EditScope move(doc, "Move 3 objects");
    doc.Tiles().SetFloor(7, 7, 0, 44);
    move.Commit();
  }
  EXPECT_EQ(doc.StepLabels().size(), 4u);
  EXPECT_EQ(doc.UndoLabel(), "Paste 20 objects");
}

// A jump through the history lands on the bytes of that position, undoing or
// redoing every step between; the step listener hears of each, the windows once.
TEST_F(ScopeTest, GoToStepWalksToAnyPosition) {
  std::vector<std::vector<uint8_t>> states{doc.FileBytes()};
  for (int i = 0; i < 4; ++i) {
    EditScope edit(doc, "Draw floor", kChangeTiles);
    doc.Tiles().SetFloor(i, 1, 0, uint16_t(40 + i));
    edit.Commit();
    states.push_back(doc.FileBytes());
  }
  std::vector<MapDocument::StepNotice> steps;
  doc.SetStepListener([&steps](MapDocument::StepNotice notice) { steps.push_back(notice); });
  notices.clear();
  for (const size_t to : {size_t{1}, size_t{3}, size_t{0}, size_t{4}, size_t{2}}) {
    SCOPED_TRACE(to);
    const size_t from = doc.History().Position();
    steps.clear();
    notices.clear();
    ASSERT_TRUE(doc.GoToStep(to));
    EXPECT_EQ(doc.History().Position(), to);
    EXPECT_EQ(doc.FileBytes(), states[to]);
    EXPECT_EQ(steps.size(), from > to ? from - to : to - from);
    EXPECT_EQ(notices, std::vector<unsigned>{kChangeAll});
    EXPECT_EQ(doc.Modified(), to != 0);
  }
  EXPECT_FALSE(doc.GoToStep(2));  // already there
  EXPECT_FALSE(doc.GoToStep(5));  // no such position
  {
    EditScope drag(doc, 0u);
    EXPECT_FALSE(doc.GoToStep(0));  // not in the middle of an edit
  }
  EXPECT_EQ(doc.FileBytes(), states[2]);
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
