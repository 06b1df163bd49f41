// The map tools without a window: plain input sequences in, selections,
// tiles, hexes, tools and saved bytes out.
#include "editing/ToolController.h"

#include <algorithm>

#include "editing/BlockerTools.h"
#include "editing/ToolFixture.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {
namespace {

using gamekit::MapBuilder;
using gamekit::MapObject;
using testing::render::Crate;
using testing::render::Critter;
using testing::render::Loose;
using testing::render::Tree;

constexpr uint32_t kNoBlock = 0x10;

// The map every test starts from: one elevation of floor tiles, named as the
// document will save it.
MapBuilder BaseMap(int elevations = 1) {
  MapBuilder map(20);
  map.Name("TOOLS.MAP").Elevations(elevations);
  // The subtypes of the prototypes the tests place (their record lengths depend on them).
  for (const uint32_t number : {1u, 2u, 67u, 128u, 344u}) map.Prototype(2, number, 5);
  map.Prototype(0, 1, 5);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) map.Floor(0, x, y, testing::render::kFloorTile);
  }
  return map;
}

struct ToolControllerTest : ToolFixture {
  explicit ToolControllerTest(const std::function<void(const std::filesystem::path&)>& writeGame =
                                  testing::render::WriteRenderGame)
      : ToolFixture(writeGame) {}
  // The types (top byte of the art identifier) of the selected objects, in walk order.
  std::vector<uint32_t> SelectedTypes() {
    std::vector<uint32_t> types;
    Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (r.IsSelected()) types.push_back(r.RawFrmId() >> 24);
    });
    return types;
  }
  void Use(ToolMode tool) { box->Switch(tool); }
};

TEST_F(ToolControllerTest, PickingTakesTheLastOpaqueObjectUnderThePoint) {
  WriteHalfCrate(session.dir.Path());
  MapBuilder map = BaseMap();
  map.Add(0, Tree().At(100, 100)).Add(0, Crate().At(100, 100));
  Open(map);
  Use(kToolSelectObjects);
  const drawing::Point c = HexCentre(100, 100);
  struct Case {
    drawing::Point at;
    std::vector<uint32_t> selected;
    const char* name;
  };
  const Case cases[] = {
      {{c.x + 2, c.y - 5}, {0}, "the crate, walked after the tree, wins"},
      {{c.x - 3, c.y - 5}, {2}, "through the crate's transparent half to the tree"},
      {{c.x + 12, c.y - 25}, {2}, "the tree alone"},
      {{c.x + 60, c.y + 60}, {}, "empty ground deselects everything"},
  };
  for (const Case& k : cases) {
    LeftClick(k.at);
    EXPECT_EQ(SelectedTypes(), k.selected) << k.name;
    EXPECT_EQ(host.panels[kSelectedPanel], "Selected: " + std::to_string(k.selected.size())) << k.name;
  }
}

TEST_F(ToolControllerTest, CtrlAddsOrTakesAwayAltRemovesAndNeitherTouchesEmptyGround) {
  MapBuilder map = BaseMap();
  map.Add(0, Tree().At(100, 100)).Add(0, Tree().At(104, 100));
  Open(map);
  Use(kToolSelectObjects);
  const drawing::Point a{HexCentre(100, 100).x, HexCentre(100, 100).y - 10};
  const drawing::Point b{HexCentre(104, 100).x, HexCentre(104, 100).y - 10};
  const drawing::Point ground{a.x - 80, a.y + 80};
  struct Step {
    drawing::Point at;
    unsigned mods;
    std::vector<int32_t> selected;
  };
  const Step steps[] = {
      {a, kModNone, {Hex(100, 100)}},
      {b, kModCtrl, {Hex(100, 100), Hex(104, 100)}},
      {ground, kModCtrl, {Hex(100, 100), Hex(104, 100)}},
      // Ctrl on a selected object takes it away (Alt is often the desktop's), and again adds it.
      {a, kModCtrl, {Hex(104, 100)}},
      {a, kModCtrl, {Hex(100, 100), Hex(104, 100)}},
      {a, kModAlt, {Hex(104, 100)}},
      {ground, kModAlt, {Hex(104, 100)}},
      {ground, kModNone, {}},
  };
  for (const Step& s : steps) {
    LeftClick(s.at, s.mods);
    EXPECT_EQ(SelectedHexes(), s.selected);
  }
}

TEST_F(ToolControllerTest, BandsSelectWhatTheyTouchByTheKeysHeldAndNeverHiddenLayers) {
  MapBuilder map = BaseMap();
  map.Add(0, Tree().At(96, 100)).Add(0, Tree().At(100, 100)).Add(0, Crate().At(104, 100));
  Open(map);
  Use(kToolSelectObjects);
  const auto around = [&](int column) {
    const drawing::Point c = HexCentre(column, 100);
    return std::pair{drawing::Point{c.x - 4, c.y - 40}, drawing::Point{c.x + 4, c.y + 4}};
  };
  const auto band = [&](int fromColumn, int toColumn, unsigned mods) {
    LeftDrag(around(fromColumn).first, around(toColumn).second, mods);
  };
  band(96, 100, kModNone);
  EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(96, 100), Hex(100, 100)}));
  EXPECT_FALSE(session.View().bandShown);
  band(104, 104, kModCtrl);
  EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(96, 100), Hex(100, 100), Hex(104, 100)}));
  band(96, 96, kModAlt);
  EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(100, 100), Hex(104, 100)}));
  band(104, 104, kModNone);
  EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(104, 100)}));
  // Items hidden: a band over everything leaves the crate alone.
  session.View().visible[view::kShowItems] = false;
  band(96, 104, kModAlt);
  EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(104, 100)}));
  EXPECT_EQ(State().lastSelectedType, kNoObjectType);
}

TEST_F(ToolControllerTest, ABandNeedsBothCoordinatesToChange) {
  MapBuilder map = BaseMap();
  map.Add(0, Tree().At(100, 100));
  Open(map);
  Use(kToolSelectObjects);
  const drawing::Point c = HexCentre(100, 100);
  tools->Press({Button::Left, kModNone, {c.x - 60, c.y - 10}});
  tools->Move({Button::None, kModNone, {c.x + 60, c.y - 10}});
  EXPECT_FALSE(session.View().bandShown);
  EXPECT_TRUE(SelectedHexes().empty());
  tools->Move({Button::None, kModNone, {c.x + 60, c.y + 5}});
  EXPECT_TRUE(session.View().bandShown);
  EXPECT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(100, 100)});
  // A release that shares one coordinate with the press still ends the band.
  tools->Release({Button::Left, kModNone, {c.x - 60, c.y + 20}});
  EXPECT_FALSE(session.View().bandShown);
  EXPECT_FALSE(tools->Dragging());
}

// The panel point over the middle of a floor tile of the shown elevation.
drawing::Point TilePoint(const view::ViewState& view, int x, int y) {
  const drawing::Point at = drawing::TileToScreen(x, y);
  return {at.x + 40 - view.scrollX, at.y + 18 - view.scrollY};
}

TEST_F(ToolControllerTest, RoofsAreDrawnTwoColumnsAndThreeRowsOnAndFloorsUnderThePointer) {
  Open(BaseMap());
  const drawing::Point p = TilePoint(session.View(), 50, 50);
  ASSERT_EQ(drawing::ScreenToTile(p.x, p.y, session.View().scrollX, session.View().scrollY), (drawing::Point{50, 50}));
  tools->Placement().PalettePicked(view::kTabTiles, testing::render::kRoofTile);
  EXPECT_EQ(box->Tool(), kToolDrawFloor);  // no tile selection: the tile tool comes with the pick
  EXPECT_FALSE(session.doc->Modified());
  Use(kToolDrawRoof);
  LeftClick(p);
  Use(kToolDrawFloor);
  LeftClick(TilePoint(session.View(), 10, 20));
  EXPECT_TRUE(session.doc->Modified());
  MapBuilder expected = BaseMap();
  expected.Roof(0, 52, 53, testing::render::kRoofTile).Floor(0, 10, 20, testing::render::kRoofTile);
  EXPECT_EQ(Saved(), expected.Bytes());
}

TEST_F(ToolControllerTest, TilesOutsideTheLayerAreNeverWritten) {
  Open(BaseMap());
  tools->Placement().PalettePicked(view::kTabTiles, testing::render::kRoofTile);
  // Floors off the layer, and roofs that the +2 columns, +3 rows would carry off it.
  struct Case {
    ToolMode tool;
    drawing::Point tile;
  };
  const Case cases[] = {{kToolDrawFloor, {-1, 5}}, {kToolDrawFloor, {20, 100}}, {kToolDrawRoof, {98, 10}},
                        {kToolDrawRoof, {-3, 10}}, {kToolDrawRoof, {20, 97}},   {kToolDrawRoof, {20, -4}}};
  for (const Case& c : cases) {
    Use(c.tool);
    const drawing::Point p = TilePoint(session.View(), c.tile.x, c.tile.y);
    ASSERT_EQ(drawing::ScreenToTile(p.x, p.y, session.View().scrollX, session.View().scrollY), c.tile);
    LeftClick(p);
    EXPECT_FALSE(session.doc->Modified()) << c.tile.x << ", " << c.tile.y;
  }
  EXPECT_FALSE(session.doc->Modified());
  EXPECT_EQ(Saved(), BaseMap().Bytes());
}

TEST_F(ToolControllerTest, PickingATileFillsTheSelectedRectangle) {
  Open(BaseMap());
  Use(kToolSelectFloor);
  LeftDrag(TilePoint(session.View(), 10, 10), TilePoint(session.View(), 12, 11));
  ASSERT_EQ(session.doc->Tiles().SelectionKind(), mapdoc::CTileSet::kFloorSelection);
  tools->Placement().PalettePicked(view::kTabTiles, testing::render::kRoofTile);
  EXPECT_TRUE(session.doc->Modified());
  EXPECT_EQ(box->Tool(), kToolSelectFloor);  // a tile selection keeps its tool
  MapBuilder expected = BaseMap();
  for (int y = 10; y <= 11; ++y) {
    for (int x = 10; x <= 12; ++x) expected.Floor(0, x, y, testing::render::kRoofTile);
  }
  EXPECT_EQ(Saved(), expected.Bytes());
}

TEST_F(ToolControllerTest, RightPressInTheBlockerToolReleasesItAndSelectsObjects) {
  Open(BaseMap());
  box->SelectBlockerTool(0);
  EXPECT_EQ(host.pressedVisibility, std::vector<view::Visibility>{view::kShowSceneryBlockers});
  EXPECT_EQ(box->Tool(), kToolDrawObjects);
  EXPECT_EQ(State().pick, (PalettePick{view::kTabScenery, 128}));
  EXPECT_TRUE((box->State().blocker >= 0));
  tools->Press({Button::Right, kModNone, {100, 100}});
  tools->Release({Button::Right, kModNone, {100, 100}});
  EXPECT_EQ(box->Tool(), kToolSelectObjects);
  EXPECT_EQ(host.noneCount, 1);
  EXPECT_FALSE((box->State().blocker >= 0));
  EXPECT_EQ(State().pick.number, -1);
}

TEST_F(ToolControllerTest, MiddleButtonPansInAnyToolAndGivesItBack) {
  Open(BaseMap());
  Use(kToolDrawFloor);
  const int32_t x = session.View().scrollX;
  const int32_t y = session.View().scrollY;
  tools->Press({Button::Middle, kModNone, {200, 200}});
  EXPECT_TRUE(box->Panning());
  EXPECT_EQ(box->Tool(), kToolHand);
  tools->Move({Button::None, kModNone, {230, 190}});
  EXPECT_EQ(session.View().scrollX, x - 30);
  EXPECT_EQ(session.View().scrollY, y + 10);
  tools->Press({Button::Left, kModNone, {10, 10}});  // ignored while panning
  EXPECT_FALSE(tools->Dragging());
  tools->Release({Button::Middle, kModNone, {230, 190}});
  EXPECT_FALSE(box->Panning());
  EXPECT_EQ(box->Tool(), kToolDrawFloor);
}

TEST_F(ToolControllerTest, ShiftMovesTheSelectionOfTheShownElevationByWholeHexes) {
  MapBuilder map = BaseMap(2);
  map.Add(0, Tree().At(100, 100)).Add(0, Tree().At(90, 100)).Add(1, Tree().At(100, 100));
  Open(map);
  // Both trees at (100, 100) selected, one on each elevation.
  Objects().ForEachRecord([&](const mapdoc::RecordView& r) {
    if (r.RawHex() == Hex(100, 100)) Objects().Select(r.Pos());
  });
  Use(kToolSelectObjects);
  box->KeyDown(kKeyShift, kModShift);
  EXPECT_EQ(box->Tool(), kToolMoveObjects);
  tools->Press({Button::Left, kModShift, HexCentre(100, 100)});
  tools->Move({Button::None, kModShift, HexCentre(101, 100)});
  tools->Move({Button::None, kModShift, HexCentre(102, 101)});
  tools->Release({Button::Left, kModShift, HexCentre(102, 101)});
  box->KeyUp(kKeyShift, kModNone);
  EXPECT_EQ(box->Tool(), kToolSelectObjects);
  MapBuilder expected = BaseMap(2);
  expected.Add(0, Tree().At(102, 101)).Add(0, Tree().At(90, 100)).Add(1, Tree().At(100, 100));
  EXPECT_EQ(Saved(), expected.Bytes());
}

TEST_F(ToolControllerTest, AMoveThatWouldLeaveTheGridIsNotTaken) {
  MapBuilder map = BaseMap();
  map.Add(0, Tree().At(199, 100)).Add(0, Tree().At(150, 100));
  Open(map);
  Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) { Objects().Select(r.Pos()); });
  EXPECT_FALSE(tools->Selection().MoveSelected(1, 0));
  EXPECT_FALSE(session.doc->Modified());
  EXPECT_TRUE(tools->Selection().MoveSelected(-1, 0));
  // One column: the tree in the odd column goes a row up, so both move the same way on the screen.
  EXPECT_EQ(AllHexes(), (std::vector<int32_t>{Hex(198, 99), Hex(149, 100)}));
}

// A house of walls and a tree in neighbouring columns, even and odd: moved by
// an odd or even number of columns with the move tool, every pair of its
// objects keeps its offset on the screen.
TEST_F(ToolControllerTest, AMovedHouseKeepsItsShapeWhateverTheColumnsMoved) {
  const drawing::Point house[] = {{100, 100}, {101, 100}, {102, 100}, {103, 101}, {100, 101}, {101, 102}};
  const auto screen = [](int32_t hex) { return drawing::HexToScreen(hex % 200, hex / 200); };
  for (const int columns : {1, 3, -1, 2}) {
    MapBuilder map = BaseMap();
    for (const drawing::Point& p : house) map.Add(0, MapObject::Wall(1).Frm(testing::render::kWallFid).At(p.x, p.y));
    Open(map);
    Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) { Objects().Select(r.Pos()); });
    Use(kToolSelectObjects);
    box->KeyDown(kKeyShift, kModShift);
    // Grabbed by the wall in column 101 (odd), dragged `columns` columns on.
    tools->Press({Button::Left, kModShift, HexCentre(101, 100)});
    tools->Move({Button::None, kModShift, HexCentre(101 + columns, 100)});
    tools->Release({Button::Left, kModShift, HexCentre(101 + columns, 100)});
    box->KeyUp(kKeyShift, kModNone);
    const std::vector<int32_t> moved = AllHexes();
    ASSERT_EQ(moved.size(), std::size(house));
    EXPECT_EQ(moved[1], Hex(101 + columns, 100)) << "the grabbed wall follows the pointer's hex";
    const drawing::Point shift{screen(moved[0]).x - drawing::HexToScreen(100, 100).x,
                               screen(moved[0]).y - drawing::HexToScreen(100, 100).y};
    for (size_t i = 0; i < moved.size(); ++i) {
      const drawing::Point was = drawing::HexToScreen(house[i].x, house[i].y);
      EXPECT_EQ(screen(moved[i]), (drawing::Point{was.x + shift.x, was.y + shift.y}))
          << "object " << i << " moved by " << columns << " columns";
    }
  }
}

// ---- Placing ---------------------------------------------------------------------

struct PlacementTest : ToolControllerTest {
  void SetUp() override {
    // Scenery 2 does not block its hex; critter 1 has an AI packet, a team and hit points.
    const std::filesystem::path dir = session.dir.Path();
    testing::WriteFile(Loose(dir, testing::render::ProtoPath("scenery", 2)),
                       gamekit::ProBuilder(2, 2).Subtype(5).Flags(kNoBlock).Bytes());
    testing::WriteFile(Loose(dir, testing::render::ProtoPath("critters", 1)),
                       gamekit::ProBuilder(1, 1).AiPacket(41).Team(7).HitPoints(30, 5).Bytes());
    testing::WriteFile(Loose(dir, "proto\\critters\\critters.lst"), gamekit::LstText(testing::render::ProtoList(1)));
  }
  size_t PlaceAt(int column, int row, unsigned mods = kModNone) {
    const size_t before = AllHexes().size();
    LeftClick(HexCentre(column, row), mods);
    return AllHexes().size() - before;
  }
};

TEST_F(PlacementTest, AnOccupiedHexTakesNoBlockingObjectUnlessAllowed) {
  struct Case {
    uint32_t proto;  // 1 blocks, 2 has "No Block"
    bool occupantNoBlock;
    bool ctrl;
    bool option;
    size_t placed;
  };
  const Case cases[] = {
      {1, false, false, false, 0}, {2, false, false, false, 1}, {1, true, false, false, 1},
      {1, false, true, false, 1},  {1, false, false, true, 1},
  };
  for (const Case& c : cases) {
    MapBuilder map = BaseMap();
    map.Add(0, Tree().At(100, 100).Flags(c.occupantNoBlock ? kNoBlock : 0));
    Open(map);
    host.allowBlocked = c.option;
    tools->Placement().PalettePicked(view::kTabScenery, int32_t(c.proto));
    ASSERT_EQ(box->Tool(), kToolDrawObjects);
    EXPECT_EQ(PlaceAt(100, 100, c.ctrl ? kModCtrl : kModNone), c.placed)
        << "proto " << c.proto << " occupant no-block " << c.occupantNoBlock << " ctrl " << c.ctrl << " option "
        << c.option;
    EXPECT_EQ(session.doc->Modified(), c.placed == 1);
    // An empty hex always takes it.
    EXPECT_EQ(PlaceAt(101, 100), 1u);
  }
}

TEST_F(PlacementTest, NewRecordsTakeTheirFieldsFromThePrototype) {
  Open(BaseMap());
  tools->Placement().PalettePicked(view::kTabCritters, 1);
  tools->Placement().SetDrawingDirection(3);
  ASSERT_EQ(PlaceAt(100, 100), 1u);
  tools->Placement().PalettePicked(view::kTabScenery, 1);
  ASSERT_EQ(PlaceAt(101, 100), 1u);
  const gamedata::CPro& critter = *protos->Element(1, 1);
  const gamedata::CPro& tree = *protos->Element(2, 1);
  MapBuilder expected = BaseMap();
  expected.Add(0, MapObject::Critter(1)
                      .At(100, 100)
                      .Facing(3)
                      .Frm(0x01000000 | critter.FidLow())
                      .Flags(critter.Flags())
                      .Word(0x48, 0)
                      .Word(0x68, 41)
                      .Word(0x6C, 7)
                      .Word(0x70, 0xFFFFFFFF)
                      .Word(0x74, 35));
  // Picked after a critter, the scenery keeps the drawing direction.
  expected.Add(0, MapObject::Scenery(gamekit::ScenerySubtype::Generic, 1)
                      .At(101, 100)
                      .Facing(3)
                      .Frm(0x02000000 | tree.FidLow())
                      .Flags(tree.Flags()));
  const std::vector<uint8_t> saved = Saved();
  EXPECT_EQ(saved, expected.Bytes()) << FirstDifference(saved, expected.Bytes());
}

TEST_F(PlacementTest, ObjectsAreNeverPlacedOffTheGrid) {
  Open(BaseMap());
  tools->Placement().PalettePicked(view::kTabScenery, 1);
  session.View().scrollX = -2000;  // the panel looks at the left of the map's edge
  LeftClick({5, 5});
  EXPECT_TRUE(AllHexes().empty());
  EXPECT_FALSE(session.doc->Modified());
}

TEST_F(PlacementTest, TheBlockerToolsPlaceTheirPrototypeUntilReleased) {
  Open(BaseMap());
  box->SelectBlockerTool(2);  // SAI move block
  EXPECT_EQ(host.pressedVisibility, std::vector<view::Visibility>{view::kShowSaiBlockers});
  EXPECT_EQ(State().drawingDirection, 0);
  EXPECT_EQ(box->Tool(), kToolDrawObjects);
  ASSERT_EQ(PlaceAt(100, 100), 1u);
  Objects().ForEachObject(0, [](const mapdoc::RecordView& r) { EXPECT_EQ(r.Word(0x2C), 0x02000158u); });
  box->BlockerToolOff();
  EXPECT_EQ(box->Tool(), kToolDrawObjects);
  EXPECT_EQ(PlaceAt(102, 100), 0u);
}

TEST_F(PlacementTest, RandomDrawingPlacesPresetObjectsAndGivesThePalettePickBack) {
  Open(BaseMap());
  tools->Placement().PalettePicked(view::kTabItems, 1);
  tools->Placement().SetDrawingDirection(4);
  host.chosenPreset = 1;
  host.presetNumbers = {2, 1};
  box->SetRandomDrawing(true);
  EXPECT_EQ(State().presetIndex, 1);
  EXPECT_EQ(State().drawingDirection, 0);
  EXPECT_EQ(State().pick, (PalettePick{view::kTabScenery, 2}));
  EXPECT_EQ(box->Tool(), kToolDrawObjects);
  ASSERT_EQ(PlaceAt(100, 100), 1u);
  EXPECT_EQ(State().pick, (PalettePick{view::kTabScenery, 1}));  // the next one, drawn after the placement
  ASSERT_EQ(PlaceAt(101, 100), 1u);
  EXPECT_EQ(State().pick.number, -1);  // the preset gave nothing more
  EXPECT_EQ(PlaceAt(102, 100), 0u);
  // A tab change keeps the random pick.
  host.presetNumbers = {1};
  box->PresetChanged(1);
  tools->Placement().PaletteTabChanged(view::kTabWalls);
  EXPECT_EQ(State().pick, (PalettePick{view::kTabScenery, 1}));
  box->SetRandomDrawing(false);
  EXPECT_EQ(State().presetIndex, -1);
  EXPECT_EQ(State().pick, (PalettePick{view::kTabWalls, -1}));
  // Off after a palette pick: that pick comes back.
  tools->Placement().PalettePicked(view::kTabItems, 1);
  host.presetNumbers = {2};
  box->SetRandomDrawing(true);
  box->SetRandomDrawing(false);
  EXPECT_EQ(State().pick, (PalettePick{view::kTabItems, 1}));
}

// A preset number that cannot be placed (0, past the list, negative) is
// skipped with a status text and one log line each, and the next number
// drawn; a preset with no placeable number says so.
TEST_F(PlacementTest, RandomDrawingSkipsNumbersThatCannotBePlaced) {
  Open(BaseMap());
  host.chosenPreset = 1;
  host.presetNumbers = {0, 9999, -5, 2, 0, 1};
  box->SetRandomDrawing(true);
  EXPECT_EQ(State().pick, (PalettePick{view::kTabScenery, 2}));
  EXPECT_EQ(host.panels[kNamePanel], "Preset 2: -5 is no scenery prototype that can be placed");
  ASSERT_EQ(PlaceAt(100, 100), 1u);
  EXPECT_EQ(State().pick, (PalettePick{view::kTabScenery, 1}));  // 0 skipped again, logged once
  ASSERT_EQ(PlaceAt(101, 100), 1u);
  const std::string log = testing::ReadText(session.dir / "zorvil.log");
  for (const char* n : {"0", "9999", "-5"}) {
    const std::string line = std::string("Preset 2: ") + n + " is no scenery prototype that can be placed";
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << n;
  }
  // Nothing more to draw: the preset says so and nothing is placed.
  EXPECT_EQ(State().pick.number, -1);
  EXPECT_EQ(host.panels[kNamePanel], "Preset 2 has no number that can be placed");
  EXPECT_EQ(PlaceAt(102, 100), 0u);
}

TEST_F(PlacementTest, ThePreviewFollowsThePointerHexByHex) {
  Open(BaseMap());
  Use(kToolSelectObjects);
  // No grid: no hex cursor.
  const int presents = host.presents;
  tools->Move({Button::None, kModNone, HexCentre(100, 100)});
  EXPECT_EQ(host.presents, presents);
  session.View().visible[view::kShowHexGrid] = true;
  tools->Move({Button::None, kModNone, HexCentre(100, 100)});
  EXPECT_EQ(host.presents, presents + 1);
  const std::optional<drawing::Point> first = State().previewPosition;
  tools->Move({Button::None, kModNone, {HexCentre(100, 100).x + 1, HexCentre(100, 100).y}});
  EXPECT_EQ(host.presents, presents + 1);  // the same hex: nothing drawn
  tools->Move({Button::None, kModNone, HexCentre(101, 100)});
  EXPECT_EQ(host.presents, presents + 2);
  EXPECT_NE(State().previewPosition, first);
}

}  // namespace
}  // namespace zorvil::editing

namespace zorvil::editing {
namespace {

// ---- Drags: each ends as it began, Esc and undo cancel it ---------------------------

TEST_F(ToolControllerTest, ABandStartedWhereTheLastReleaseWasEndsAsABand) {
  MapBuilder map = BaseMap();
  map.Add(0, Tree().At(96, 100)).Add(0, Tree().At(100, 100));
  Open(map);
  Use(kToolSelectObjects);
  const drawing::Point from{HexCentre(96, 100).x - 4, HexCentre(96, 100).y - 40};
  const drawing::Point to{HexCentre(100, 100).x + 4, HexCentre(100, 100).y + 4};
  // A click on empty ground at the band's start point, then the band from that very pixel.
  LeftClick(from);
  tools->Press({Button::Left, kModNone, from});
  tools->Move({Button::None, kModNone, to});
  tools->Click(to);  // the platform's click comes before the release
  tools->Release({Button::Left, kModNone, to});
  EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(96, 100), Hex(100, 100)}));
}

TEST_F(ToolControllerTest, ABandStartsOnItsFirstMoveWhereverTheLastBandEnded) {
  MapBuilder map = BaseMap();
  map.Add(0, Tree().At(96, 100)).Add(0, Tree().At(100, 100));
  Open(map);
  Use(kToolSelectObjects);
  const drawing::Point a = HexCentre(96, 100);
  const drawing::Point b = HexCentre(100, 100);
  const drawing::Point from{std::min(a.x, b.x) - 40, std::min(a.y, b.y) - 60};
  const drawing::Point end{std::max(a.x, b.x) + 40, std::max(a.y, b.y) + 20};
  LeftDrag(from, end);
  tools->Selection().SelectNone();
  ASSERT_TRUE(SelectedHexes().empty());
  // The next band's first move shares a column with where the last one ended.
  tools->Press({Button::Left, kModNone, {from.x + 2, from.y + 2}});
  tools->Move({Button::None, kModNone, {end.x, end.y - 5}});
  EXPECT_TRUE(session.View().bandShown);
  tools->Release({Button::Left, kModNone, {end.x, end.y - 5}});
  EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(96, 100), Hex(100, 100)}));
}

TEST_F(PlacementTest, ADoubleClickPlacesOnce) {
  struct Case {
    const char* name;
    uint32_t proto;  // 2 has "No Block"
    unsigned mods;
    bool option;
  };
  const Case cases[] = {{"no-block prototype", 2, kModNone, false},
                        {"Ctrl held", 1, kModCtrl, false},
                        {"placement option", 1, kModNone, true}};
  for (const Case& c : cases) {
    Open(BaseMap());
    host.allowBlocked = c.option;
    tools->Placement().PalettePicked(view::kTabScenery, int32_t(c.proto));
    const drawing::Point at = HexCentre(100, 100);
    LeftClick(at, c.mods);
    tools->Press({Button::Left, c.mods, at, true});
    tools->Click(at);
    tools->Release({Button::Left, c.mods, at});
    EXPECT_EQ(AllHexes(), std::vector<int32_t>{Hex(100, 100)}) << c.name;
    // The next single click places again.
    LeftClick(HexCentre(102, 100), c.mods);
    EXPECT_EQ(AllHexes().size(), 2u) << c.name;
  }
}

struct DragTest : ToolControllerTest {
  // Two trees, the one at (100, 100) selected, the select tool.
  void OpenWithSelectedTree() {
    MapBuilder map = BaseMap();
    map.Add(0, Tree().At(100, 100)).Add(0, Tree().At(90, 100));
    Open(map);
    Use(kToolSelectObjects);
    Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (r.RawHex() == Hex(100, 100)) Objects().Select(r.Pos());
    });
  }
  // A Shift move from (100, row) to (103, row), the button still held.
  void StartShiftMove(int row = 100) {
    box->KeyDown(kKeyShift, kModShift);
    tools->Press({Button::Left, kModShift, HexCentre(100, row)});
    tools->Move({Button::None, kModShift, HexCentre(102, row)});
    tools->Move({Button::None, kModShift, HexCentre(103, row)});
  }
  std::vector<int32_t> SortedHexes() {
    std::vector<int32_t> hexes = AllHexes();
    std::sort(hexes.begin(), hexes.end());
    return hexes;
  }
};

TEST_F(DragTest, AMoveThatHasStartedEndsAsAMoveWhenShiftGoesFirst) {
  OpenWithSelectedTree();
  StartShiftMove();
  box->KeyUp(kKeyShift, kModNone);
  EXPECT_EQ(box->Tool(), kToolMoveObjects);
  tools->Move({Button::None, kModNone, HexCentre(105, 101)});
  tools->Release({Button::Left, kModNone, HexCentre(105, 101)});
  EXPECT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(105, 101)});
  EXPECT_EQ(box->Tool(), kToolSelectObjects);
  EXPECT_EQ(session.doc->History().StepCount(), 1u);
}

TEST_F(DragTest, EscOrAnUndoCancelsTheDragSoItIsOneStepOrNone) {
  struct Case {
    const char* name;
    int key;
    unsigned mods;
    size_t stepsDone;  // history position after the release
    int32_t tree;      // where the moved tree stands then
  };
  // Before the drag: the tree moved down a row (step 1) and back (step 2, undone).
  const Case cases[] = {{"Esc", kKeyEscape, kModNone, 1, Hex(100, 101)},
                        {"Ctrl+Z", kKeyZ, kModCtrl, 0, Hex(100, 100)},
                        {"Ctrl+Y", kKeyY, kModCtrl, 2, Hex(100, 100)}};
  for (const Case& c : cases) {
    OpenWithSelectedTree();
    ASSERT_TRUE(tools->Selection().MoveSelected(0, 1));
    ASSERT_TRUE(tools->Selection().MoveSelected(0, -1));
    ASSERT_TRUE(session.doc->Undo());
    StartShiftMove(101);
    ASSERT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(103, 101)});
    box->KeyDown(c.key, c.mods);
    EXPECT_FALSE(tools->Dragging()) << c.name;
    // Later moves and the release change nothing more.
    tools->Move({Button::None, kModShift, HexCentre(108, 101)});
    tools->Release({Button::Left, kModShift, HexCentre(108, 101)});
    box->KeyUp(kKeyShift, kModNone);
    EXPECT_EQ(session.doc->History().Position(), c.stepsDone) << c.name;
    EXPECT_EQ(SortedHexes(), (std::vector<int32_t>{Hex(90, 100), c.tree})) << c.name;
    EXPECT_EQ(SelectedHexes(), std::vector<int32_t>{c.tree}) << c.name;
  }
}

TEST_F(DragTest, AMoveHeldPastThePanelsEdgeScrollsAndStaysInSight) {
  OpenWithSelectedTree();
  tools->SetPanelSize(640, 480);
  const int32_t scrollX = session.View().scrollX;
  const drawing::Point pressAt = HexCentre(100, 100);
  box->KeyDown(kKeyShift, kModShift);
  tools->Press({Button::Left, kModShift, pressAt});
  // Dragged out over whatever lies right of the panel, held there for two events.
  for (int i = 0; i < 2; ++i) {
    tools->Move({Button::None, kModShift, {900, 240}});
    EXPECT_TRUE(tools->AtPanelEdge());
  }
  EXPECT_EQ(session.View().scrollX, scrollX + 2 * ToolController::kEdgeScrollX);
  tools->Release({Button::Left, kModShift, {900, 240}});
  box->KeyUp(kKeyShift, kModNone);
  // The tree went as far as the hex under the last point inside the panel, at its right edge.
  const drawing::Point press = drawing::ScreenToHex(pressAt.x, pressAt.y, scrollX, session.View().scrollY);
  const drawing::Point edge = drawing::ScreenToHex(639, 240, session.View().scrollX, session.View().scrollY);
  EXPECT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(100 + edge.x - press.x, 100 + edge.y - press.y)});
  EXPECT_FALSE(tools->AtPanelEdge() && tools->Dragging());
}

TEST_F(DragTest, EscEndsABandPutsTheSelectionBackAndItsReleasePicksNothing) {
  OpenWithSelectedTree();
  // The tree outside the band is selected too: the band, which selects as it
  // goes, takes it away while it is dragged.
  Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == Hex(90, 100)) Objects().Select(r.Pos());
  });
  const std::vector<int32_t> before = SelectedHexes();
  ASSERT_EQ(before.size(), 2u);
  const drawing::Point c = HexCentre(100, 100);
  tools->Press({Button::Left, kModNone, {c.x - 60, c.y - 40}});
  tools->Move({Button::None, kModNone, {c.x + 60, c.y + 5}});
  ASSERT_TRUE(session.View().bandShown);
  ASSERT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(100, 100)});
  box->KeyDown(kKeyEscape, kModNone);
  EXPECT_FALSE(session.View().bandShown);
  EXPECT_FALSE(tools->Dragging());
  EXPECT_EQ(SelectedHexes(), before);
  tools->Click({c.x - 60, c.y - 40});
  tools->Release({Button::Left, kModNone, {c.x - 60, c.y - 40}});
  EXPECT_EQ(SelectedHexes(), before);
}

TEST_F(ToolControllerTest, APanEndsAtTheMiddleReleaseWhereverItHappens) {
  Open(BaseMap());
  Use(kToolSelectObjects);
  tools->Press({Button::Middle, kModNone, {200, 200}});
  // The pointer leaves the panel and comes back (the panel keeps the mouse while a button is down).
  tools->Move({Button::None, kModNone, {-40, 200}});
  tools->Leave();
  EXPECT_TRUE(box->Panning());
  tools->Release({Button::Middle, kModNone, {-80, 900}});
  EXPECT_FALSE(box->Panning());
  EXPECT_EQ(box->Tool(), kToolSelectObjects);
}

TEST_F(PlacementTest, TheBlockerStateFollowsWhatTookThePickOver) {
  struct Case {
    const char* name;
    bool random;  // random drawing takes over, else "Pick object to draw"
  };
  for (const Case c : {Case{"random drawing", true}, Case{"pick object to draw", false}}) {
    MapBuilder map = BaseMap();
    map.Add(0, Tree().At(100, 100));
    Open(map);
    host.noneCount = 0;
    box->SelectBlockerTool(0);
    if (c.random) {
      host.chosenPreset = 1;
      host.presetNumbers = {2, 2, 2};
      box->SetRandomDrawing(true);
      EXPECT_FALSE((box->State().blocker >= 0)) << c.name;
      EXPECT_EQ(host.noneCount, 0) << c.name;  // the group raised the blocker button itself
      // A palette pick now leaves the random button down and random drawing on.
      tools->Placement().PalettePicked(view::kTabScenery, 1);
      EXPECT_EQ(host.noneCount, 0) << c.name;
      EXPECT_EQ(State().presetIndex, 1) << c.name;
    } else {
      Use(kToolSelectObjects);
      LeftClick({HexCentre(100, 100).x, HexCentre(100, 100).y - 5});
      ASSERT_TRUE(tools->Commands().CanPickObjectToDraw());
      tools->Commands().PickObjectToDraw();
      EXPECT_EQ(host.noneCount, 1) << c.name;  // the blocker button goes up
      EXPECT_FALSE((box->State().blocker >= 0)) << c.name;
    }
    // A right click switches the tool and keeps the pick that took over.
    const PalettePick pick = State().pick;
    tools->Press({Button::Right, kModNone, {100, 100}});
    tools->Release({Button::Right, kModNone, {100, 100}});
    EXPECT_EQ(box->Tool(), kToolSelectObjects) << c.name;
    EXPECT_EQ(State().pick, pick) << c.name;
  }
}

// ---- What is picked is what is drawn ---------------------------------------------

// A door of two frames: closed a tall narrow leaf (frame 0), open a low wide one (frame 1).
void WriteDoor(const std::filesystem::path& dir) {
  gamekit::FrmSprite sprite;
  sprite.directions = {{gamekit::SolidFrame(10, 40, testing::render::kSceneryIndex),
                        gamekit::SolidFrame(40, 10, testing::render::kSceneryIndex)}};
  testing::WriteFile(Loose(dir, testing::render::kScenerySprite.path), gamekit::WriteFrm(sprite));
}

TEST_F(ToolControllerTest, AnOpenDoorIsPickedByTheFrameDrawn) {
  WriteDoor(session.dir.Path());
  MapBuilder map = BaseMap();
  map.Add(0, Tree().At(100, 100).Frame(1));
  Open(map);
  Use(kToolSelectObjects);
  const drawing::Point c = HexCentre(100, 100);
  // The open leaf covers x - 20 .. x + 19, y - 10 .. y - 1; the closed one x - 5 .. x + 4, y - 40 .. y - 1.
  struct Case {
    drawing::Point at;
    size_t selected;
    const char* name;
  };
  const Case cases[] = {
      {{c.x - 18, c.y - 5}, 1, "a pixel only the open frame has"},
      {{c.x + 17, c.y - 2}, 1, "the open frame's other end"},
      {{c.x, c.y - 30}, 0, "a pixel only the closed frame has"},
      {{c.x, c.y - 5}, 1, "a pixel both frames have"},
  };
  for (const Case& k : cases) {
    LeftClick(k.at);
    EXPECT_EQ(SelectedHexes().size(), k.selected) << k.name;
    EXPECT_EQ(session.At(k.at.x, k.at.y) == session.Colour(testing::render::kSceneryIndex), k.selected == 1)
        << k.name << ": drawn there";
  }
  // The band meets the open frame's box, not the closed one's.
  LeftDrag({c.x - 3, c.y - 38}, {c.x + 3, c.y - 20});
  EXPECT_TRUE(SelectedHexes().empty());
  LeftDrag({c.x + 10, c.y - 20}, {c.x + 30, c.y - 5});
  EXPECT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(100, 100)});
}

struct MissingArtTest : ToolControllerTest {
  MissingArtTest() : ToolControllerTest(testing::render::WriteMissingArtGame) {}
};

// Objects whose sprite is missing are drawn as the placeholder on their hex
// and are picked, band-selected and deleted like any other, while shown.
TEST_F(MissingArtTest, ThePlaceholderIsPickedBandSelectedAndDeleted) {
  MapBuilder map = BaseMap();
  map.Prototype(2, testing::render::kGhostProto, 5);
  map.Add(0, testing::render::Ghost().At(100, 100).Offset(200, 150));  // its offsets do not move the placeholder
  map.Add(0, Tree().At(110, 100));
  Open(map);
  Use(kToolSelectObjects);
  const drawing::Point ghost{HexCentre(100, 100).x, HexCentre(100, 100).y - 8};
  const uint32_t floor = session.Colour(testing::render::kFloorIndex);
  ASSERT_NE(session.At(ghost.x, ghost.y), floor) << "the placeholder is drawn";
  LeftClick(ghost);
  EXPECT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(100, 100)});
  LeftClick({ghost.x + 80, ghost.y + 80});
  EXPECT_TRUE(SelectedHexes().empty());
  LeftDrag({ghost.x - 20, ghost.y - 20}, {ghost.x - 5, ghost.y + 2});
  EXPECT_EQ(SelectedHexes(), std::vector<int32_t>{Hex(100, 100)});
  box->KeyDown(kKeyDelete, kModNone);
  EXPECT_EQ(AllHexes(), std::vector<int32_t>{Hex(110, 100)});
  EXPECT_EQ(session.At(ghost.x, ghost.y), floor);
  tools->Commands().Undo();
  ASSERT_EQ(AllHexes().size(), 2u);
  // Hidden placeholders are neither drawn nor picked.
  session.View().visible[view::kShowPlaceholders] = false;
  session.renderer->Redraw(true);
  EXPECT_EQ(session.At(ghost.x, ghost.y), floor);
  LeftClick(ghost);
  EXPECT_TRUE(SelectedHexes().empty());
  LeftDrag({ghost.x - 20, ghost.y - 20}, {ghost.x - 5, ghost.y + 2});
  EXPECT_TRUE(SelectedHexes().empty());
}

}  // namespace
}  // namespace zorvil::editing
