// The edit history through the tools, the commands, inventory editing and the
// properties model: every edit a step, a drag one step, undone and redone by
// the keys, checked in the map bytes after each step.
#include <functional>

#include "editing/Commands.h"
#include "editing/PropertsModel.h"
#include "editing/ToolFixture.h"
#include "gamekit/FrmWriter.h"
#include "gamekit/MapBuilder.h"
#include "mapdoc/MapSettings.h"

namespace zorvil::editing {
namespace {

using gamekit::MapBuilder;
using testing::render::Crate;
using testing::render::Critter;
using testing::render::Tree;

// The panel is picked by a y in pixels: 5 lands on the first row, kRow + 5 on the second.
constexpr int kRow = view::kInventoryRowHeight;

// The edits find these objects by hex, so moving one here means changing the hexes in kEdits. The
// two crate entries hold different amounts, 3 and 7, so that a change to the wrong row shows in
// the bytes.
MapBuilder HistoryMap() {
  MapBuilder map(20);
  map.Name("HISTORY.MAP").Elevations(1);
  map.Add(0, Critter().At(96, 100).Holding(3, Crate()).Holding(7, Crate()));
  map.Add(0, Tree().At(100, 100));
  map.Add(0, Crate().At(104, 100));
  return map;
}

// The panel point over the middle of a floor tile.
drawing::Point TilePoint(const view::ViewState& view, int x, int y) {
  const drawing::Point at = drawing::TileToScreen(x, y);
  // TileToScreen is given no view, so the scroll is taken off here to get a point on the panel.
  return {at.x + 40 - view.scrollX, at.y + 18 - view.scrollY};
}

struct EditHistoryTest : ToolFixture {
  // Null until OpenHistoryMap makes it. It is handed a plain pointer to the session's document, so
  // a newly opened document has to be set again.
  std::unique_ptr<CPropertiesModel> properties;
  // Carries the cut object from the cut edit to the paste edit; the actions share nothing but the
  // fixture.
  std::optional<MapClip> clip;

  // The tree's art gets six directions of two frames, so that it turns and opens.
  void SetUp() override {
    gamekit::FrmSprite tree;
    for (int d = 0; d < 6; ++d) {
      tree.directions.push_back({gamekit::SolidFrame(20, 30, testing::render::kSceneryIndex, 1, -2),
                                 gamekit::SolidFrame(20, 30, testing::render::kSceneryIndex, 1, -2)});
    }
    testing::WriteFile(testing::render::Loose(session.dir.Path(), testing::render::kScenerySprite.path),
                       gamekit::WriteFrm(tree));
  }

  // The map is opened first because the model is then given the document it made.
  void OpenHistoryMap() {
    Open(HistoryMap());
    properties = std::make_unique<CPropertiesModel>(PropertiesSources{});
    properties->SetDocument(session.doc.get());
  }
  // Only the object on this hex selected, as a click selects it.
  void SelectOnly(int column, int row) {
    // A hex without an object leaves the selection empty and fails nothing here; the mistake shows
    // only in the edit that follows.
    Objects().DeselectAll();
    Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (r.RawHex() == Hex(column, row)) Objects().Select(r.Pos());
    });
    // The selection was changed in the object set, past the tools, so the tools and then the
    // properties model are told by hand.
    tools->Selection().RefreshAfterSelectionChange();
    properties->Refresh();
  }
  // A click on the object of a hex in the select tool.
  void ClickOn(int column, int row) {
    box->Switch(kToolSelectObjects);
    const drawing::Point c = HexCentre(column, row);
    LeftClick({c.x, c.y - 5});
    // A failed ASSERT leaves only this helper; the calling action still runs on.
    ASSERT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(column, row)});
    properties->Refresh();
  }
  // Counts the steps in force: an edit or a redo adds one, an undo takes one away.
  size_t Position() const { return session.doc->History().Position(); }
  void Key(int key, unsigned mods) { box->KeyDown(key, mods); }
};

using Action = std::function<void(EditHistoryTest&)>;
// One row of the table: the action must make exactly one history step, whose label is compared
// both as the undo and as the redo label.
struct Edit {
  const char* name;
  Action run;
  // What the history calls the step (the Edit menu's "Undo <step>").
  const char* label;
};

// The order matters, as each edit works on the map the ones before it left. The tree dragged from
// (100, 100) is turned and opened at (103, 101), the tree placed at (90, 100) gets the flags
// later, and the critter's inventory goes from 3, 7 to 1, 3, 7, then 1, 12, 7, then 12, 7.
const std::vector<Edit> kEdits{
    {"floor tile drawn",
     [](EditHistoryTest& t) {
       t.tools->Placement().PalettePicked(view::kTabTiles, testing::render::kRoofTile);
       t.LeftClick(TilePoint(t.session.View(), 50, 50));
     },
     "Draw floor"},
    {"roof tile drawn",
     [](EditHistoryTest& t) {
       // No new pick: the roof is drawn with the tile picked by the edit before.
       t.box->Switch(kToolDrawRoof);
       t.LeftClick(TilePoint(t.session.View(), 48, 47));
     },
     "Draw roof"},
    {"object placed",
     [](EditHistoryTest& t) {
       t.tools->Placement().PalettePicked(view::kTabScenery, testing::render::kTreeProto);
       t.LeftClick(t.HexCentre(90, 100));
     },
     "Place object"},
    {"object dragged over three hexes",
     [](EditHistoryTest& t) {
       t.box->Switch(kToolSelectObjects);
       t.SelectOnly(100, 100);
       t.box->KeyDown(kKeyShift, kModShift);
       // The events are sent one by one so that the drag passes over hexes between its ends. Moves
       // that each made a step would raise the position by more than one.
       t.tools->Press({Button::Left, kModShift, t.HexCentre(100, 100)});
       t.tools->Move({Button::None, kModShift, t.HexCentre(101, 100)});
       t.tools->Move({Button::None, kModShift, t.HexCentre(102, 101)});
       t.tools->Move({Button::None, kModShift, t.HexCentre(103, 101)});
       t.tools->Release({Button::Left, kModShift, t.HexCentre(103, 101)});
       // The tool box is shared by all the edits, so Shift must not stay down for the next one.
       t.box->KeyUp(kKeyShift, kModNone);
     },
     "Move 1 object"},
    {"object turned",
     [](EditHistoryTest& t) {
       t.ClickOn(103, 101);
       t.tools->Commands().Rotate(false);
     },
     "Turn right"},
    {"object opened",
     [](EditHistoryTest& t) {
       t.ClickOn(103, 101);
       t.tools->Commands().UseObject();
     },
     "Open object"},
    {"object deleted",
     [](EditHistoryTest& t) {
       t.SelectOnly(104, 100);
       // Deleting also takes the snapshot that the next edit restores, so no other edit may come
       // between the two.
       t.tools->Commands().Delete();
     },
     "Delete 1 object"},
    {"deletion undone by the snapshot", [](EditHistoryTest& t) { t.tools->Commands().RestoreDeleteSnapshot(); },
     "Restore deleted"},
    {"inventory entry added",
     [](EditHistoryTest& t) {
       t.tools->Placement().PalettePicked(view::kTabItems, testing::render::kCrateProto);
       // The click comes after the pick because an item pick changes the tool and drops the
       // selection, which has to be the owner.
       t.ClickOn(96, 100);
       ASSERT_TRUE(t.tools->Inventory().CanAddToInventory());
       t.tools->Inventory().AddToInventory();
     },
     "Add item to inventory"},
    {"inventory entry recounted",
     [](EditHistoryTest& t) {
       t.ClickOn(96, 100);
       // The added entry went in first, so the second row now holds the three crates; their amount
       // goes from 3 to 12.
       t.tools->Inventory().SelectInventoryRow(kRow + 5);
       t.tools->Inventory().ChangeAmount(12);
     },
     "Change amount"},
    {"inventory entry removed",
     [](EditHistoryTest& t) {
       t.ClickOn(96, 100);
       // The first row is the entry added two edits before, which leaves 12 and 7.
       t.tools->Inventory().SelectInventoryRow(5);
       t.tools->Inventory().RemoveInventoryEntry();
     },
     "Remove from inventory"},
    {"field applied in the properties window",
     [](EditHistoryTest& t) {
       t.SelectOnly(96, 100);
       ASSERT_TRUE(t.properties->Apply(6, "3").changed);  // the direction word
     },
     "Change Frame Number"},
    {"flags set in the properties window",
     [](EditHistoryTest& t) {
       t.SelectOnly(90, 100);
       ASSERT_TRUE(t.properties->SetFlags(0x20000010));
     },
     "Change Flags"},
    {"floor rectangle filled from the palette",
     [](EditHistoryTest& t) {
       t.box->Switch(kToolSelectFloor);
       t.LeftDrag(TilePoint(t.session.View(), 40, 40), TilePoint(t.session.View(), 42, 43));
       // With a floor rectangle selected the pick itself fills it, without a click; in the first
       // edit the same pick only readied the tile for drawing.
       t.tools->Placement().PalettePicked(view::kTabTiles, testing::render::kRoofTile);
     },
     "Fill floor"},
    {"objects cut",
     [](EditHistoryTest& t) {
       t.box->Switch(kToolSelectObjects);
       t.SelectOnly(96, 100);
       t.clip = t.tools->Commands().Cut();
       ASSERT_TRUE(t.clip.has_value());
     },
     "Cut 1 object"},
    {"cut objects pasted",
     [](EditHistoryTest& t) {
       // Both paste calls return something that tests false on success, as SetEntrance does below.
       ASSERT_FALSE(t.tools->Paste().StartPaste(*t.clip));
       ASSERT_FALSE(t.tools->Paste().DropPaste(t.HexCentre(80, 100)));
     },
     "Paste 1 object"},
    {"entrance set", [](EditHistoryTest& t) { ASSERT_FALSE(mapdoc::SetEntrance(*t.session.doc, Hex(90, 90), 0, 2)); },
     "Set entrance"},
};

TEST_F(EditHistoryTest, EveryEditIsAStepThatTheKeysUndoAndRedo) {
  OpenHistoryMap();
  // states[i] holds the bytes after i edits, with states[0] the map as opened, so there is one
  // state more than there are edits.
  std::vector<std::vector<uint8_t>> states{Saved()};
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.name);
    const size_t before = Position();
    edit.run(*this);
    EXPECT_EQ(Position(), before + 1);  // one step, the drag's included
    EXPECT_EQ(session.doc->UndoLabel(), edit.label);
    states.push_back(Saved());
    // An edit that changed no bytes would pass the undo and redo comparisons unnoticed.
    EXPECT_NE(states.back(), states[states.size() - 2]);
  }
  ASSERT_TRUE(tools->Commands().CanUndo());
  // Undoing edit i - 1 must give states[i - 1]: with 17 edits, the first Ctrl+Z takes back the
  // entrance and is compared with states[16].
  for (size_t i = kEdits.size(); i > 0; --i) {
    EXPECT_EQ(session.doc->UndoLabel(), kEdits[i - 1].label);
    Key(kKeyZ, kModCtrl);
    EXPECT_EQ(session.doc->RedoLabel(), kEdits[i - 1].label);
    const std::vector<uint8_t> now = Saved();
    EXPECT_EQ(now, states[i - 1]) << "undoing " << kEdits[i - 1].name << ": " << FirstDifference(now, states[i - 1]);
  }
  EXPECT_FALSE(tools->Commands().CanUndo());
  // Back at the opened map there is nothing to save, though the steps can still be redone.
  EXPECT_FALSE(CanSave(session.doc.get()));
  for (size_t i = 1; i <= kEdits.size(); ++i) {
    // Ctrl+Y and Ctrl+Shift+Z both redo.
    if (i % 2 == 0) {
      Key(kKeyY, kModCtrl);
    } else {
      Key(kKeyZ, kModCtrl | kModShift);
    }
    const std::vector<uint8_t> now = Saved();
    EXPECT_EQ(now, states[i]) << "redoing " << kEdits[i - 1].name << ": " << FirstDifference(now, states[i]);
  }
  EXPECT_FALSE(tools->Commands().CanRedo());
  EXPECT_TRUE(CanSave(session.doc.get()));
  // Z and Y without Ctrl are no history keys.
  Key(kKeyZ, kModNone);
  Key(kKeyY, kModShift);
  EXPECT_EQ(Position(), kEdits.size());
}

TEST_F(EditHistoryTest, UndoSelectsWhatItPutBackAndTheWindowsFollow) {
  OpenHistoryMap();
  box->Switch(kToolSelectObjects);
  SelectOnly(104, 100);
  tools->Commands().Delete();
  // Another object is selected before the undo, so the crate can be selected afterwards only
  // through the undo itself.
  SelectOnly(96, 100);
  // Counted after SelectOnly, so that only what the key press causes is measured.
  const int selectionChanges = host.selectionChanges;
  const int redraws = host.fullRedraws;
  Key(kKeyZ, kModCtrl);
  EXPECT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(104, 100)});
  EXPECT_EQ(host.panels[kSelectedPanel], "Selected: 1");
  EXPECT_GT(host.selectionChanges, selectionChanges);
  EXPECT_GT(host.fullRedraws, redraws);
  EXPECT_FALSE(State().lastSelected.has_value());
  // The snapshot went with the undo: an edit of its own gives it up.
  EXPECT_FALSE(tools->Commands().CanRestoreDeleteSnapshot());
  Key(kKeyY, kModCtrl);
  // The redo deletes the crate again, and with it the selection the undo had made.
  EXPECT_TRUE(SelectedHexes().empty());
  EXPECT_EQ(host.panels[kSelectedPanel], "Selected: 0");
}

TEST_F(EditHistoryTest, SaveStateAndANewChangeAfterUndo) {
  OpenHistoryMap();
  const std::vector<uint8_t> loaded = Saved();
  tools->Placement().PalettePicked(view::kTabScenery, testing::render::kTreeProto);
  LeftClick(HexCentre(90, 100));
  // One pick serves both clicks; each placement is its own step, so the file is saved at position
  // 2.
  LeftClick(HexCentre(92, 100));
  ASSERT_FALSE(session.doc->Save(session.dir / "history.map"));
  const std::vector<uint8_t> saved = Saved();
  EXPECT_FALSE(CanSave(session.doc.get()));
  Key(kKeyZ, kModCtrl);
  EXPECT_TRUE(CanSave(session.doc.get()));
  Key(kKeyY, kModCtrl);
  EXPECT_FALSE(CanSave(session.doc.get()));

  // Undo to the loaded bytes, then a new placement: nothing left to redo, and
  // the saved state is gone with the undone steps.
  Key(kKeyZ, kModCtrl);
  Key(kKeyZ, kModCtrl);
  EXPECT_EQ(Saved(), loaded);
  // Placed from position 0, this drops both undone steps and becomes the only one, so the Ctrl+Y
  // below has nothing to redo and the position stays 1.
  LeftClick(HexCentre(94, 100));
  EXPECT_FALSE(tools->Commands().CanRedo());
  Key(kKeyY, kModCtrl);
  EXPECT_EQ(Position(), 1u);
  Key(kKeyZ, kModCtrl);
  EXPECT_EQ(Saved(), loaded);
  // The bytes equal the loaded map again, but the file on disk holds the two placed trees, so
  // there is something to save.
  EXPECT_TRUE(CanSave(session.doc.get()));
  EXPECT_NE(Saved(), saved);
}

}  // namespace
}  // namespace zorvil::editing
