// The commands on the selection, the undo snapshot and the keys, without a window.
#include <sstream>

#include "editing/ToolFixture.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {
namespace {

using gamekit::MapBuilder;
using gamekit::MapObject;
using testing::render::Crate;
using testing::render::Loose;
using testing::render::Tree;

constexpr uint32_t kDoorProto = 3;
// Set both in the prototype file and on the placed door. Opening and closing must leave this bit
// alone: an open door has 0x8 | 0xA0000010 = 0xA0000018, a closed one 0x8 again.
constexpr uint32_t kDoorFlags = 0x00000008;

// Only elevation 0 gets a floor; further elevations start bare. Each test adds its own objects,
// and the expected maps start from the same call, so their bytes differ only by what the test
// changes.
MapBuilder CommandMap(int elevations = 1) {
  MapBuilder map(20);
  map.Name("CMDS.MAP").Elevations(elevations);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) map.Floor(0, x, y, testing::render::kFloorTile);
  }
  return map;
}

MapObject Door() { return MapObject::Scenery(gamekit::ScenerySubtype::Portal, kDoorProto).Frm(0x02000000); }

// Adds to ToolFixture the door's files and helpers that select, click and read back. gtest runs
// SetUp before each test body, so the files are in place before the test calls Open.
struct CommandsTest : ToolFixture {
  // The scenery art (the tree's file) becomes a door of six directions of six
  // frames, each frame moved by (1, -2); scenery 3 is a portal with flags 8.
  void SetUp() override {
    gamekit::FrmSprite door;
    for (int d = 0; d < 6; ++d) {
      std::vector<gamekit::FrmFrame> frames;
      // Frame shifts add up. The last frame, number 5, has had six of them, 6 * (1, -2) = (6,
      // -12), which is the offset the door test expects of an open door.
      for (int f = 0; f < 6; ++f) frames.push_back(gamekit::SolidFrame(20, 30, testing::render::kSceneryIndex, 1, -2));
      door.directions.push_back(frames);
    }
    // The tree's sprite is replaced as well, so trees here have six directions and can be turned,
    // while the crate keeps its single one.
    testing::WriteFile(Loose(session.dir.Path(), testing::render::kScenerySprite.path), gamekit::WriteFrm(door));
    testing::WriteFile(Loose(session.dir.Path(), testing::render::ProtoPath("scenery", kDoorProto)),
                       gamekit::ProBuilder(2, kDoorProto).Subtype(0).Flags(kDoorFlags).Bytes());
  }
  // Selects the objects on these hexes of the shown elevation, as a Ctrl-click would each.
  void SelectAt(std::initializer_list<int32_t> hexes) {
    // Works on the elevation the view shows, so a test that wants objects of another elevation
    // changes the view first. Nothing is deselected, so selections on several elevations add up.
    Objects().ForEachObject(session.View().elevation, [&](const mapdoc::RecordView& r) {
      for (int32_t hex : hexes) {
        if (r.RawHex() == hex) Objects().Select(r.Pos());
      }
    });
  }
  // A click on the object of a hex, whose sprite is drawn moved by (dx, dy).
  void ClickOn(int column, int row, int dx = 0, int dy = 0) {
    const drawing::Point c = HexCentre(column, row);
    // Aims 5 pixels above the hex centre, because a sprite stands upwards from its hex. The shift
    // is for sprites drawn away from it, such as an open door.
    const drawing::Point at{c.x + dx, c.y - 5 + dy};
    box->Switch(kToolSelectObjects);
    tools->Press({Button::Left, kModNone, at});
    tools->Click(at);
    tools->Release({Button::Left, kModNone, at});
  }
  // Directions of elevation 0 in the order ForEachObject walks them, so the expected lists depend
  // on that order and not on the selection.
  std::vector<uint32_t> Directions() {
    std::vector<uint32_t> d;
    Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) { d.push_back(r.GetDirection()); });
    return d;
  }
  // Returns the whole log, including lines written before the step under test, so the tests look
  // only at its end.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(testing::ReadText(session.dir / "zorvil.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(CommandsTest, RotationStepsThroughTheSpritesDirections) {
  MapBuilder map = CommandMap();
  map.Add(0, Tree().At(100, 100).Facing(5)).Add(0, Crate().At(104, 100)).Add(0, Tree().At(108, 100).Facing(9));
  Open(map);
  struct Case {
    std::initializer_list<int32_t> selected;
    bool left;
    std::vector<uint32_t> directions;
    const char* label;
  };
  // The cases run on one open map and each starts from the directions the one before it left, so
  // their order matters. For the stray 9: 9 mod 6 is 3, and one step on gives 4. The last case
  // turns 5 to 4 and 4 to 3; as the results differ, the label is "X".
  const Case cases[] = {
      {{Hex(100, 100)}, false, {0, 0, 9}, "0"},  // six directions: 5 -> 0
      {{Hex(100, 100)}, true, {5, 0, 9}, "5"},   // and 0 -> 5
      {{Hex(104, 100)}, false, {5, 0, 9}, "0"},  // a one-direction crate stays 0
      {{Hex(108, 100)}, false, {5, 0, 4}, "4"},  // 9 is first brought into range (3), then turned
      {{Hex(100, 100), Hex(108, 100)}, true, {4, 0, 3}, "X"},
  };
  for (const Case& c : cases) {
    Objects().DeselectAll();
    SelectAt(c.selected);
    tools->Commands().Rotate(c.left);
    EXPECT_EQ(Directions(), c.directions) << c.label;
    EXPECT_EQ(host.directionTexts.back(), c.label);
  }
  EXPECT_TRUE(session.doc->Modified());
  // Nothing selected and nothing picked: the drawing direction cycles 0..5.
  Objects().DeselectAll();
  // Starting from 4, three steps give 5, 0 and 1, so the wrap is covered. The direction is
  // reported to the host the same way as for a selection.
  tools->Placement().SetDrawingDirection(4);
  for (const char* expected : {"5", "0", "1"}) {
    tools->Commands().Rotate(false);
    EXPECT_EQ(host.directionTexts.back(), expected);
  }
}

TEST_F(CommandsTest, UseObjectOpensAndClosesADoor) {
  MapBuilder map = CommandMap();
  map.Add(0, Door().At(100, 100).Flags(kDoorFlags));
  // Tells the document that scenery 3 has subtype 0. This is lookup data and not part of the map's
  // bytes, so the expected maps below do without it.
  map.Prototype(2, kDoorProto, 0);
  Open(map);
  ClickOn(100, 100);
  // Makes sure that the click picked the door; otherwise the use that follows would have nothing
  // to act on.
  ASSERT_TRUE(tools->Commands().CanPickObjectToDraw());
  tools->Commands().UseObject();
  MapBuilder open = CommandMap();
  // An open door shows its last frame, 5 of 0 to 5, with the summed offset, three more flag bits
  // and a 1 in the word at 0x58.
  open.Add(0, Door().At(100, 100).Frame(5).Offset(6, -12).Flags(kDoorFlags | 0xA0000010).Word(0x58, 1));
  std::vector<uint8_t> saved = Saved();
  EXPECT_EQ(saved, open.Bytes()) << FirstDifference(saved, open.Bytes());
  ClickOn(100, 100, 6, -12);  // the open door is drawn moved by its offsets
  tools->Commands().UseObject();
  MapBuilder closed = CommandMap();
  // Closing has to undo all of it: frame, offset, the added flag bits and the word at 0x58.
  // Anything left over shows as a byte difference.
  closed.Add(0, Door().At(100, 100).Flags(kDoorFlags));
  saved = Saved();
  EXPECT_EQ(saved, closed.Bytes()) << FirstDifference(saved, closed.Bytes());
}

TEST_F(CommandsTest, DeleteWritesTheSnapshotAndUndoBringsTheMapBack) {
  MapBuilder map = CommandMap();
  map.Add(0, Tree().At(100, 100)).Add(0, Crate().At(102, 100)).Add(0, Tree().At(104, 100)).Add(0, Crate().At(106, 100));
  Open(map);
  const std::vector<uint8_t> before = Saved();
  // Three objects.
  SelectAt({Hex(100, 100), Hex(102, 100), Hex(106, 100)});
  tools->Commands().Delete();
  EXPECT_EQ(AllHexes(), std::vector<int32_t>{Hex(104, 100)});
  EXPECT_TRUE(session.doc->Modified());
  EXPECT_TRUE(tools->Commands().CanRestoreDeleteSnapshot());
  tools->Commands().RestoreDeleteSnapshot();
  EXPECT_EQ(Saved(), before);
  // The bytes come back but the selection does not: the three objects were selected when they were
  // deleted, and none is afterwards.
  EXPECT_EQ(Objects().SelectedCount(), 0);
  EXPECT_EQ(host.panels[kSelectedPanel], "Selected: 0");
  // The restored bytes equal the original ones, yet the document still counts as modified.
  EXPECT_TRUE(session.doc->Modified());
  // A snapshot serves once. After the restore there is nothing to go back to until the next
  // deletion.
  EXPECT_FALSE(tools->Commands().CanRestoreDeleteSnapshot());
  // A floor rectangle.
  box->Switch(kToolSelectFloor);
  tools->Selection().SelectTileRect(kToolSelectFloor, HexCentre(100, 100), HexCentre(110, 106));
  tools->Commands().Delete();
  EXPECT_NE(Saved(), before);
  EXPECT_EQ(AllHexes().size(), 4u);  // the objects stay
  tools->Commands().RestoreDeleteSnapshot();
  EXPECT_EQ(Saved(), before);
  tools->Commands().RestoreDeleteSnapshot();  // twice: nothing more
  EXPECT_EQ(Saved(), before);
}

TEST_F(CommandsTest, OnlyEditsGiveTheSnapshotUp) {
  MapBuilder map = CommandMap();
  map.Add(0, Tree().At(100, 100)).Add(0, Tree().At(104, 100));
  struct Case {
    const char* after;
    bool undone;
  };
  const Case cases[] = {{"place", false}, {"scroll and select", true}, {"save", false}};
  for (const Case& c : cases) {
    // Reopening gives each case the full two-tree map again, without the edits of the case before.
    Open(map);
    SelectAt({Hex(100, 100)});
    tools->Commands().Delete();
    if (std::string(c.after) == "place") {
      // Scenery 1 is placed on (90, 100), a free hex, so the click adds an object.
      tools->Placement().PalettePicked(view::kTabScenery, 1);
      LeftClick(HexCentre(90, 100));
    } else if (std::string(c.after) == "scroll and select") {
      box->KeyDown(kKeyLeft, kModNone);
      ClickOn(104, 100);
    } else {
      // Save returns an error if it fails, hence ASSERT_FALSE. It changes no object, but still
      // gives the snapshot up.
      ASSERT_FALSE(session.doc->Save(session.dir / "saved.map"));
    }
    tools->Commands().RestoreDeleteSnapshot();
    // Undone means both trees, 2. Otherwise one tree is left, and the placed object adds one more:
    // 1 + 1 = 2 for "place", 1 for "save".
    EXPECT_EQ(AllHexes().size(), c.undone ? 2u : 1u + (std::string(c.after) == "place")) << c.after;
  }
}

TEST_F(CommandsTest, TheUndoFolderIsMadeAndAnUnwritableOneLeavesNoStaleSnapshot) {
  MapBuilder map = CommandMap();
  map.Add(0, Tree().At(100, 100)).Add(0, Tree().At(104, 100));
  Open(map);
  ASSERT_FALSE(std::filesystem::exists(session.dir / "Undo"));
  SelectAt({Hex(100, 100)});
  tools->Commands().Delete();
  EXPECT_TRUE(std::filesystem::exists(session.dir / "Undo" / "undo.dat"));
  // A file where the folder should be: the snapshot cannot be written.
  std::filesystem::remove_all(session.dir / "Undo");
  // A plain file with the folder's name means no folder can be made there, whatever rights the
  // test runs with.
  testing::WriteFile(session.dir / "Undo", std::vector<uint8_t>{1});
  SelectAt({Hex(104, 100)});
  tools->Commands().Delete();
  EXPECT_TRUE(AllHexes().empty());  // deleted all the same
  // The first deletion did write a snapshot, so a restore here could bring back an old map if the
  // failed write did not cancel it.
  tools->Commands().RestoreDeleteSnapshot();
  EXPECT_TRUE(AllHexes().empty());
  EXPECT_EQ(LogLines().back(), "Cannot open undofile.");
}

TEST_F(CommandsTest, TheItemListAndTheSelectionReport) {
  MapBuilder map = CommandMap(3);
  map.Add(0, Crate().At(100, 100)).Add(0, Tree().At(101, 100)).Add(2, Crate().At(5, 7));
  Open(map);
  tools->Commands().ItemList();
  ASSERT_EQ(host.itemLists.size(), 1u);
  // Only items are listed: the crates appear as "Ground" and the tree on level 0 does not. A level
  // without items keeps its heading.
  EXPECT_EQ(host.itemLists[0],
            "------ Map Level: 0 ------\r\nGround\t\r\n\r\n------ Map Level: 1 ------\r\n\r\n"
            "------ Map Level: 2 ------\r\nGround\t\r\n\r\n");
  SelectAt({Hex(100, 100), Hex(101, 100)});
  // The first two objects stay selected when the view changes, so the report covers two
  // elevations.
  session.View().elevation = 2;
  SelectAt({Hex(5, 7)});
  box->KeyDown(kKeyF5, kModNone);
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 3u);
  // The size check above keeps lines.end() - 3 inside the vector. The brackets hold column and
  // row; type 0 is an item and 2 is scenery.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"Object type=0, ID=1[100, 100]", "Object type=2, ID=1[101, 100]",
                                      "Object type=0, ID=1[5, 7]"}));
}

TEST_F(CommandsTest, KeysSwitchToolsScrollAndToggleLayers) {
  MapBuilder map = CommandMap();
  map.Add(0, Tree().At(100, 100));
  Open(map);
  // Shift in the select-objects tool: nothing without a selection, the move tool with one.
  box->Switch(kToolSelectObjects);
  // With nothing selected there is nothing to move, so Shift leaves the tool alone. Releasing the
  // key later returns from the move tool to selecting.
  box->KeyDown(kKeyShift, kModShift);
  EXPECT_EQ(box->Tool(), kToolSelectObjects);
  box->KeyUp(kKeyShift, kModNone);
  SelectAt({Hex(100, 100)});
  box->KeyDown(kKeyShift, kModShift);
  EXPECT_EQ(box->Tool(), kToolMoveObjects);
  EXPECT_EQ(host.screenCursor, kCursorMove);
  box->KeyUp(kKeyShift, kModNone);
  EXPECT_EQ(box->Tool(), kToolSelectObjects);
  EXPECT_EQ(host.screenCursor, kCursorDefault);
  // Space from each select tool to its draw tool, and nothing from a draw tool.
  struct SpaceCase {
    ToolMode from;
    ToolMode to;
  };
  for (const SpaceCase& c : {SpaceCase{kToolSelectRoof, kToolDrawRoof}, SpaceCase{kToolSelectObjects, kToolDrawObjects},
                             SpaceCase{kToolSelectFloor, kToolDrawFloor}, SpaceCase{kToolDrawFloor, kToolDrawFloor}}) {
    box->Switch(c.from);
    box->KeyDown(kKeySpace, kModNone);
    EXPECT_EQ(box->Tool(), c.to) << c.from;
  }
  // Arrows: 32 and 12, 64 with Ctrl.
  struct ArrowCase {
    int key;
    unsigned mods;
    int dx, dy;
  };
  for (const ArrowCase& c : {ArrowCase{kKeyLeft, kModNone, -32, 0}, ArrowCase{kKeyLeft, kModCtrl, -64, 0},
                             ArrowCase{kKeyUp, kModNone, 0, -12}, ArrowCase{kKeyUp, kModCtrl, 0, -64},
                             ArrowCase{kKeyRight, kModNone, 32, 0}, ArrowCase{kKeyDown, kModCtrl, 0, 64}}) {
    // Scrolling adds up over the cases, so each is measured from the position just before its key.
    const int x = session.View().scrollX;
    const int y = session.View().scrollY;
    box->KeyDown(c.key, c.mods);
    EXPECT_EQ(session.View().scrollX - x, c.dx);
    EXPECT_EQ(session.View().scrollY - y, c.dy);
  }
  // H twice: the grid on, then off again.
  box->KeyDown(kKeyH, kModNone);
  EXPECT_TRUE(session.View().Visible(view::kShowHexGrid));
  box->KeyDown(kKeyH, kModNone);
  EXPECT_FALSE(session.View().Visible(view::kShowHexGrid));
  // Enter and Delete need a selection.
  Objects().DeselectAll();
  box->KeyDown(kKeyReturn, kModNone);
  box->KeyDown(kKeyDelete, kModNone);
  // Neither key did anything: no properties were shown, and the tree is still there.
  EXPECT_EQ(host.propertiesShown, 0);
  EXPECT_EQ(AllHexes().size(), 1u);
  SelectAt({Hex(100, 100)});
  box->KeyDown(kKeyReturn, kModNone);
  EXPECT_EQ(host.propertiesShown, 1);
  box->KeyDown(kKeyDelete, kModNone);
  EXPECT_TRUE(AllHexes().empty());
  // Del on a floor rectangle alone clears it, as the popup's Delete does.
  session.doc->Tiles().SetFloor(10, 20, 0, 7);
  // The rectangle covers four tiles, of which (10, 20) was just set to 7. No object is selected
  // here, so the tiles alone must make Delete available.
  session.doc->Tiles().SelectArea(gamedata::TileLayer::Floor, 10, 20, 11, 21);
  ASSERT_TRUE(tools->Commands().CanDelete());
  box->KeyDown(kKeyDelete, kModNone);
  EXPECT_EQ(session.doc->Tiles().GetFloor(10, 20), mapdoc::CTileSet::kNoTile);
  EXPECT_TRUE(session.doc->Modified());
}

TEST_F(CommandsTest, PopupPredicatesFollowTheSelection) {
  MapBuilder map = CommandMap();
  map.Add(0, Tree().At(100, 100)).Add(0, Tree().At(104, 100));
  Open(map);
  box->Switch(kToolSelectObjects);
  EXPECT_FALSE(tools->Commands().CanDelete());
  EXPECT_FALSE(tools->Commands().CanChangeMode());
  ClickOn(100, 100);
  EXPECT_TRUE(tools->Commands().CanPickObjectToDraw());
  EXPECT_TRUE(tools->Commands().CanShowProperties());
  EXPECT_TRUE(tools->Commands().CanChangeMode());
  EXPECT_TRUE(tools->Commands().CanDelete());
  // A band over one object: Properties yes, but no last picked object.
  const drawing::Point c = HexCentre(104, 100);
  // The band is 6 pixels wide and 18 high, just above the hex centre, so it catches this tree and
  // not the one four columns away.
  LeftDrag({c.x - 3, c.y - 20}, {c.x + 3, c.y - 2});
  EXPECT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(104, 100)});
  EXPECT_FALSE(tools->Commands().CanPickObjectToDraw());
  EXPECT_TRUE(tools->Commands().CanShowProperties());
  // Change mode, and pick the clicked object to draw.
  tools->Commands().ChangeMode();
  EXPECT_EQ(box->Tool(), kToolMoveObjects);
  EXPECT_EQ(host.shownTools.back(), kToolMoveObjects);
  // ChangeMode toggles: the first call went from selecting to moving, and this one goes back.
  tools->Commands().ChangeMode();
  EXPECT_EQ(box->Tool(), kToolSelectObjects);
  ClickOn(100, 100);
  tools->Commands().PickObjectToDraw();
  // The tree is scenery number 1, so the pick is the scenery tab with that number, and the tool
  // changes to drawing at once.
  EXPECT_EQ(State().pick, (PalettePick{view::kTabScenery, 1}));
  EXPECT_EQ(box->Tool(), kToolDrawObjects);
}

}  // namespace
}  // namespace zorvil::editing
