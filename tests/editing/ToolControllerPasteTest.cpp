// Copy, cut and paste through the tool controller: the clip following the
// pointer, the click that drops it, and what Esc, a right click and the
// placement rules leave of the map.
#include "editing/Commands.h"
#include "editing/ToolFixture.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {
namespace {

using drawing::Point;
using gamekit::MapBuilder;
using gamekit::MapObject;
using testing::render::Critter;
using testing::render::Tree;

MapBuilder PasteMap(int elevations = 2) {
  MapBuilder map(20);
  map.Name("PASTE.MAP").Elevations(elevations).Prototype(2, 1, 5).Prototype(0, 1, 5);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) map.Floor(0, x, y, testing::render::kFloorTile);
  }
  return map;
}

// Two trees (one with a script) and a critter holding a crate, copied together.
MapBuilder Grove(int elevations = 2) {
  MapBuilder map = PasteMap(elevations);
  map.Script(3, 4, 9)
      .Add(0, Tree().At(100, 100).Script(0x03000004, 9))
      .Add(0, Critter().At(101, 100).Facing(1).Holding(3, testing::render::Crate()))
      .Add(0, Tree().At(102, 101));
  return map;
}

struct PasteTest : ToolFixture {
  void SelectAt(std::vector<std::pair<int, int>> hexes, int elevation = 0) {
    std::vector<mapdoc::RecordPos> picked;
    Objects().ForEachObject(elevation, [&](const mapdoc::RecordView& r) {
      for (const auto& [c, row] : hexes) {
        if (r.RawHex() == Hex(c, row)) picked.push_back(r.Pos());
      }
    });
    for (const mapdoc::RecordPos pos : picked) Objects().Select(pos);
  }
  void PointAt(Point at) { tools->Move({Button::None, kModNone, at}); }
};

// The copy dropped on the same elevation and on another one: each drop is one
// change, keeps the offsets between the parts, and the copies become the selection.
TEST_F(PasteTest, ACopyFollowsThePointerAndDropsWhereClicked) {
  Open(Grove());
  box->Switch(kToolSelectObjects);
  SelectAt({{100, 100}, {101, 100}, {102, 101}});
  const std::optional<MapClip> clip = tools->Commands().Copy();
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(clip->anchor, (Point{101, 100}));
  ASSERT_FALSE(tools->Paste().StartPaste(*clip).has_value());
  EXPECT_TRUE(tools->Paste().Pasting());

  // The preview draws the trees where they would land, ten columns and five rows on.
  const Point treeTop{HexCentre(100, 100).x, HexCentre(100, 100).y - 15};
  const Point shifted{treeTop.x + HexCentre(110, 105).x - HexCentre(100, 100).x,
                      treeTop.y + HexCentre(110, 105).y - HexCentre(100, 100).y};
  const uint32_t tree = session.At(treeTop.x, treeTop.y);
  EXPECT_NE(session.At(shifted.x, shifted.y), tree);
  PointAt(HexCentre(111, 105));
  EXPECT_EQ(session.At(shifted.x, shifted.y), tree);
  const int presents = host.presents;
  PointAt({HexCentre(111, 105).x + 1, HexCentre(111, 105).y});  // the same hex: nothing drawn again
  EXPECT_EQ(host.presents, presents);
  // An odd column shift would bend the copy: the anchor keeps to even ones.
  PointAt(HexCentre(112, 105));
  EXPECT_EQ(session.At(shifted.x, shifted.y), tree);
  EXPECT_FALSE(session.doc->Modified());

  LeftClick(HexCentre(111, 105));
  EXPECT_FALSE(tools->Paste().Pasting());
  EXPECT_TRUE(session.doc->Modified());
  EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(110, 105), Hex(111, 105), Hex(112, 106)}));
  EXPECT_EQ(host.panels[kSelectedPanel], "Selected: 3");

  // The same clip on elevation 1, which holds nothing.
  session.View().elevation = 1;
  ASSERT_FALSE(tools->Paste().StartPaste(*clip).has_value());
  LeftClick(HexCentre(101, 100));

  MapBuilder expected = Grove();
  expected.Script(3, 5, 9).Script(3, 6, 9);
  expected.Add(0, Tree().At(110, 105).Script(0x03000005, 9))
      .Add(0, Critter().At(111, 105).Facing(1).Holding(3, testing::render::Crate()))
      .Add(0, Tree().At(112, 106));
  expected.Add(1, Tree().At(100, 100).Script(0x03000006, 9))
      .Add(1, Critter().At(101, 100).Facing(1).Holding(3, testing::render::Crate()))
      .Add(1, Tree().At(102, 101));
  const std::vector<uint8_t> saved = Saved();
  EXPECT_EQ(saved, expected.Bytes()) << FirstDifference(saved, expected.Bytes());
}

// Copied in one map and pasted in another, through the clipboard's bytes.
TEST_F(PasteTest, ACopyGoesIntoAnotherMap) {
  Open(Grove());
  SelectAt({{100, 100}, {101, 100}});
  const std::vector<uint8_t> bytes = EncodeClip(*tools->Commands().Copy());

  MapBuilder other = PasteMap(1);
  other.Script(3, 0, 2).Add(0, Tree().At(50, 50));
  Open(other);
  ASSERT_FALSE(tools->Paste().StartPaste(*DecodeClip(bytes)).has_value());
  LeftClick(HexCentre(60, 60));  // the anchor (100, 100) keeps its even column

  MapBuilder expected = PasteMap(1);
  expected.Script(3, 0, 2).Script(3, 1, 9);
  expected.Add(0, Tree().At(50, 50))
      .Add(0, Tree().At(60, 60).Script(0x03000001, 9))
      .Add(0, Critter().At(61, 60).Facing(1).Holding(3, testing::render::Crate()));
  const std::vector<uint8_t> saved = Saved();
  EXPECT_EQ(saved, expected.Bytes()) << FirstDifference(saved, expected.Bytes());
}

TEST_F(PasteTest, AnOccupiedHexRefusesTheWholeDropUnlessCtrlIsHeld) {
  Open(Grove());
  SelectAt({{100, 100}, {102, 101}});
  ASSERT_FALSE(tools->Paste().StartPaste(*tools->Commands().Copy()).has_value());
  const std::vector<uint8_t> before = session.doc->Snapshot();
  // Onto itself: the first tree's hex is taken, so neither tree is placed.
  LeftClick(HexCentre(101, 100));
  EXPECT_EQ(session.doc->Snapshot(), before);
  EXPECT_FALSE(session.doc->Modified());
  EXPECT_TRUE(tools->Paste().Pasting());  // the paste goes on
  EXPECT_EQ(host.panels[kNamePanel], "Paste refused: hex 20100 (100, 100) is taken by another object.");
  LeftClick(HexCentre(101, 100), kModCtrl);
  EXPECT_FALSE(tools->Paste().Pasting());
  EXPECT_EQ(AllHexes().size(), 5u);
}

TEST_F(PasteTest, EscAndARightClickCancelAndChangeNothing) {
  Open(Grove());
  tools->Placement().PalettePicked(view::kTabScenery, 1);  // the draw-objects tool, where a right press selects
  SelectAt({{100, 100}});
  const std::optional<MapClip> clip = tools->Commands().Copy();
  ASSERT_TRUE(clip.has_value());
  const std::vector<uint8_t> before = session.doc->Snapshot();

  ASSERT_FALSE(tools->Paste().StartPaste(*clip).has_value());
  PointAt(HexCentre(120, 120));
  box->KeyDown(kKeyEscape, kModNone);
  EXPECT_FALSE(tools->Paste().Pasting());
  LeftClick(HexCentre(120, 120));  // now the draw tool's own click places a tree
  EXPECT_EQ(AllHexes().size(), 4u);

  ASSERT_FALSE(tools->Paste().StartPaste(*clip).has_value());
  tools->Press({Button::Right, kModNone, HexCentre(130, 120)});
  tools->Release({Button::Right, kModNone, HexCentre(130, 120)});
  EXPECT_FALSE(tools->Paste().Pasting());
  EXPECT_EQ(box->Tool(), kToolDrawObjects);
  EXPECT_EQ(AllHexes().size(), 4u);

  // Esc between the press and the release: the click is still the paste's, so the draw tool places nothing.
  ASSERT_FALSE(tools->Paste().StartPaste(*clip).has_value());
  tools->Press({Button::Left, kModNone, HexCentre(140, 120)});
  box->KeyDown(kKeyEscape, kModNone);
  tools->Click(HexCentre(140, 120));
  tools->Release({Button::Left, kModNone, HexCentre(140, 120)});
  EXPECT_EQ(AllHexes().size(), 4u);
  EXPECT_NE(session.doc->Snapshot(), before);  // the placed tree alone
}

// A cut removes what it copied (not objects selected elsewhere), as Delete
// does: the undo snapshot brings them back.
TEST_F(PasteTest, CutRemovesWhatItCopiedAndUndoBringsItBack) {
  MapBuilder map = Grove();
  map.Add(1, Tree().At(10, 10));
  Open(map);
  SelectAt({{100, 100}, {101, 100}});
  SelectAt({{10, 10}}, 1);
  const std::vector<uint8_t> before = Saved();
  SelectAt({{100, 100}, {101, 100}});
  SelectAt({{10, 10}}, 1);
  const std::optional<MapClip> clip = tools->Commands().Cut();
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(clip->objects.size(), 2u);
  EXPECT_EQ(AllHexes(), (std::vector<int32_t>{Hex(102, 101)}));
  EXPECT_EQ(SelectedHexes(1), (std::vector<int32_t>{Hex(10, 10)}));
  EXPECT_TRUE(session.doc->Modified());
  EXPECT_TRUE(tools->Commands().CanRestoreDeleteSnapshot());

  tools->Commands().RestoreDeleteSnapshot();
  EXPECT_EQ(Saved(), before);

  // Pasted elsewhere, the cut objects come with their inventory.
  ASSERT_FALSE(tools->Paste().StartPaste(*clip).has_value());
  LeftClick(HexCentre(121, 110));
  EXPECT_EQ(AllHexes().size(), 5u);
  EXPECT_EQ(Objects().InventoryEntryCount(), 2u);
}

TEST_F(PasteTest, TheSelectTileToolsCopyTheirRectangle) {
  Open(Grove());
  SelectAt({{100, 100}});
  box->Switch(kToolSelectFloor);  // keeps nothing but a floor rectangle
  session.doc->Tiles().SelectArea(gamedata::TileLayer::Floor, 10, 10, 11, 12);
  std::optional<MapClip> clip = tools->Commands().Copy();
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(clip->kind, ClipKind::Floor);
  EXPECT_EQ(clip->tiles, std::vector<uint16_t>(6, testing::render::kFloorTile));

  session.View().elevation = 1;
  ASSERT_FALSE(tools->Paste().StartPaste(*clip).has_value());
  const view::ViewState& view = session.View();
  const Point world = drawing::TileToScreen(50, 40);
  const Point inside{world.x + 40 - view.scrollX, world.y + 17 - view.scrollY};  // the middle of its diamond
  ASSERT_EQ(drawing::ScreenToTile(inside.x, inside.y, view.scrollX, view.scrollY), (Point{50, 40}));
  LeftClick(inside);
  EXPECT_FALSE(tools->Paste().Pasting());
  // Two columns and three rows, the middle row on the tile clicked.
  const mapdoc::CTileSet& tiles = session.doc->Tiles();
  for (int y = 38; y <= 42; ++y) {
    for (int x = 49; x <= 52; ++x) {
      const bool pasted = x >= 50 && x <= 51 && y >= 39 && y <= 41;
      EXPECT_EQ(tiles.GetFloor(x, 100 + y), pasted ? testing::render::kFloorTile : mapdoc::CTileSet::kNoTile)
          << x << ", " << y;
    }
  }
}

TEST_F(PasteTest, AClipOfTheOtherGameOrForAMissingElevationDoesNotStart) {
  Open(Grove(1));
  SelectAt({{100, 100}});
  MapClip clip = *tools->Commands().Copy();
  session.View().elevation = 1;
  EXPECT_EQ(tools->Paste().StartPaste(clip), "This map has no elevation 1 to paste into.");
  session.View().elevation = 0;
  clip.mapVersion = 19;
  EXPECT_EQ(tools->Paste().StartPaste(clip),
            "The clipboard holds a copy from a Cindral 1 map; it cannot be pasted into a Cindral 2 map.");
  EXPECT_FALSE(tools->Paste().Pasting());
}

TEST_F(PasteTest, CopyAndPasteAreEnabledByWhatIsSelectedAndOnTheClipboard) {
  MapBuilder map = Grove();
  map.Add(0, Tree().AtHex(-1));  // a top-level object off the grid
  Open(map);
  const mapdoc::MapDocument* doc = session.doc.get();
  EXPECT_FALSE(CanCopy(doc, 0));
  Objects().ForEachObject(0, [this](const mapdoc::RecordView& r) {
    if (r.RawHex() == -1) Objects().Select(r.Pos());
  });
  EXPECT_FALSE(CanCopy(doc, 0));  // nothing that could be pasted back
  SelectAt({{100, 100}});
  EXPECT_TRUE(CanCopy(doc, 0));
  EXPECT_TRUE(CanCut(doc, 0));
  EXPECT_FALSE(CanCopy(doc, 1));  // the selection is not on the shown elevation
  Objects().DeselectAll();
  session.doc->Tiles().SelectArea(gamedata::TileLayer::Roof, 5, 5, 6, 6);
  EXPECT_TRUE(CanCopy(doc, 1));
  EXPECT_FALSE(CanCopy(nullptr, 0));
  EXPECT_TRUE(CanPaste(doc, true));
  EXPECT_FALSE(CanPaste(doc, false));
  EXPECT_FALSE(CanPaste(nullptr, true));
}

}  // namespace
}  // namespace zorvil::editing
