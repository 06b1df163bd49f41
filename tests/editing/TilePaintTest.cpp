// Painting tiles: a held drag paints every tile it crosses as one step, a
// flood fill gives a connected area of one tile another (a table of shapes,
// the map's edge and elevations), and previews warn where a click would be
// refused.
#include <algorithm>

#include "editing/TileFill.h"
#include "editing/ToolFixture.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {
namespace {

using gamekit::MapBuilder;
using testing::render::kFloorTile;
using testing::render::kRoofTile;
using testing::render::Tree;

constexpr uint16_t kStone = kRoofTile;  // the walls of the shapes
constexpr uint16_t kPaint = 7;          // what is painted or filled in

// Two elevations of floor tile kFloorTile, with `walls` of kStone on elevation 0.
MapBuilder FloorMap(const std::vector<drawing::Point>& walls = {}) {
  MapBuilder map(20);
  map.Name("TILES.MAP").Elevations(2);
  map.Prototype(2, 1, 5);
  for (int e = 0; e < 2; ++e) {
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) map.Floor(e, x, y, kFloorTile);
    }
  }
  for (const drawing::Point& p : walls) map.Floor(0, p.x, p.y, kStone);
  return map;
}

struct TilePaintTest : ToolFixture {
  // The panel point in the middle of floor tile (x, y).
  drawing::Point TilePoint(int x, int y) {
    const drawing::Point at = drawing::TileToScreen(x, y);
    return {at.x + 40 - session.View().scrollX, at.y + 18 - session.View().scrollY};
  }
  uint16_t Floor(int x, int y, int elevation = 0) { return session.doc->Tiles().GetFloor(x, elevation * 100 + y); }
  int Count(uint16_t n, int elevation = 0) {
    int count = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) count += Floor(x, y, elevation) == n;
    }
    return count;
  }
  void PickTile(uint16_t n, ToolMode tool = kToolDrawFloor) {
    tools->Placement().PalettePicked(view::kTabTiles, n);
    box->Switch(tool);
  }
};

std::vector<drawing::Point> Line(drawing::Point from, drawing::Point step, int count) {
  std::vector<drawing::Point> points;
  for (int i = 0; i < count; ++i) points.push_back({from.x + step.x * i, from.y + step.y * i});
  return points;
}

TEST_F(TilePaintTest, ADragPaintsEveryTileItCrossesAsOneStep) {
  Open(FloorMap());
  PickTile(kPaint);
  tools->Press({Button::Left, kModNone, TilePoint(50, 50)});
  EXPECT_EQ(Floor(50, 50), kPaint);  // the press paints at once
  for (int x = 51; x <= 54; ++x) tools->Move({Button::None, kModNone, TilePoint(x, 50)});
  tools->Move({Button::None, kModNone, TilePoint(54, 51)});
  tools->Click(TilePoint(54, 51));
  tools->Release({Button::Left, kModNone, TilePoint(54, 51)});
  EXPECT_EQ(Count(kPaint), 6);
  EXPECT_EQ(Floor(54, 51), kPaint);
  EXPECT_EQ(session.doc->History().StepCount(), 1u);
  tools->Commands().Undo();
  EXPECT_EQ(Count(kPaint), 0);
  EXPECT_EQ(Saved(), FloorMap().Bytes());

  // Only moves with the button held paint; a drag over tiles that already have the pick is no step.
  tools->Move({Button::None, kModNone, TilePoint(60, 60)});
  EXPECT_EQ(Count(kPaint), 0);
  PickTile(kFloorTile);
  tools->Press({Button::Left, kModNone, TilePoint(60, 60)});
  tools->Move({Button::None, kModNone, TilePoint(61, 60)});
  tools->Release({Button::Left, kModNone, TilePoint(61, 60)});
  EXPECT_EQ(session.doc->History().StepCount(), 1u);
}

TEST_F(TilePaintTest, EscPutsBackWhatTheDragPaintedAndPointsOffThePanelPaintNothing) {
  Open(FloorMap());
  tools->SetPanelSize(640, 480);
  PickTile(kPaint);
  tools->Press({Button::Left, kModNone, TilePoint(50, 50)});
  tools->Move({Button::None, kModNone, TilePoint(51, 50)});
  // Beyond the panel's edge the pointer is out of sight: nothing is painted there.
  const drawing::Point outside{700, TilePoint(51, 50).y};
  tools->Move({Button::None, kModNone, outside});
  const drawing::Point tile =
      drawing::ScreenToTile(outside.x, outside.y, session.View().scrollX, session.View().scrollY);
  EXPECT_EQ(Floor(tile.x, tile.y), kFloorTile);
  EXPECT_EQ(Count(kPaint), 2);
  box->KeyDown(kKeyEscape, kModNone);
  tools->Move({Button::None, kModNone, TilePoint(52, 50)});
  tools->Release({Button::Left, kModNone, TilePoint(52, 50)});
  EXPECT_EQ(Count(kPaint), 0);
  EXPECT_EQ(session.doc->History().StepCount(), 0u);
  EXPECT_FALSE(session.doc->Modified());
}

TEST_F(TilePaintTest, ARoofDragPaintsTheRoofsOverTheTilesCrossed) {
  Open(FloorMap());
  PickTile(kPaint, kToolDrawRoof);
  LeftDrag(TilePoint(10, 10), TilePoint(11, 10));
  const mapdoc::CTileSet& tiles = session.doc->Tiles();
  EXPECT_EQ(tiles.GetRoof(12, 13), kPaint);
  EXPECT_EQ(tiles.GetRoof(13, 13), kPaint);
  EXPECT_EQ(Count(kPaint), 0);
  EXPECT_EQ(session.doc->History().StepCount(), 1u);
}

struct FillCase {
  const char* shape;
  std::vector<drawing::Point> walls;
  drawing::Point from;
  int filled;
};

TEST_F(TilePaintTest, AFloodFillStopsAtOtherTilesAndTheMapsEdge) {
  std::vector<drawing::Point> box = Line({40, 40}, {1, 0}, 6);  // a 4 x 4 room inside walls 40..45
  for (const auto& p : Line({40, 45}, {1, 0}, 6)) box.push_back(p);
  for (const auto& p : Line({40, 41}, {0, 1}, 4)) box.push_back(p);
  for (const auto& p : Line({45, 41}, {0, 1}, 4)) box.push_back(p);
  std::vector<drawing::Point> corner = Line({0, 3}, {1, 0}, 4);  // the map's corner behind walls at x 3, y 3
  for (const auto& p : Line({3, 0}, {0, 1}, 3)) corner.push_back(p);
  const FillCase cases[] = {
      {"the whole elevation", {}, {50, 50}, 10000},
      {"inside a room", box, {42, 42}, 16},
      {"outside the room", box, {10, 10}, 10000 - 36},
      {"a diagonal line separates: tiles touching only at corners are not connected",
       Line({0, 0}, {1, 1}, 100),
       {10, 0},
       4950},
      {"the map's corner", corner, {0, 0}, 9},
      {"from a wall tile: the walls joined to it", box, {40, 40}, 20},
  };
  for (const FillCase& c : cases) {
    Open(FloorMap(c.walls));
    const uint16_t from = Floor(c.from.x, c.from.y);
    EXPECT_EQ(FloodFillTiles(session.doc->Tiles(), TileLayer::Floor, 0, c.from.x, c.from.y, kPaint), c.filled)
        << c.shape;
    EXPECT_EQ(Count(kPaint), c.filled) << c.shape;
    EXPECT_EQ(Count(from == kStone ? kStone : kFloorTile),
              (from == kStone ? int(c.walls.size()) : 10000 - int(c.walls.size())) - c.filled)
        << c.shape;
    EXPECT_EQ(Count(kPaint, 1), 0) << c.shape << ": the other elevation is left alone";
  }
}

TEST_F(TilePaintTest, AFloodFillThatChangesNothingIsRefused) {
  Open(FloorMap());
  mapdoc::CTileSet& tiles = session.doc->Tiles();
  struct Case {
    const char* what;
    int elevation;
    drawing::Point at;
    uint16_t n;
  };
  const Case cases[] = {{"the same tile", 0, {5, 5}, kFloorTile},
                        {"off the layer", 0, {100, 5}, kPaint},
                        {"a negative position", 0, {5, -1}, kPaint},
                        {"an elevation the map leaves out", 2, {5, 5}, kPaint}};
  for (const Case& c : cases) {
    EXPECT_EQ(FloodFillTiles(tiles, TileLayer::Floor, c.elevation, c.at.x, c.at.y, c.n), 0) << c.what;
  }
  EXPECT_EQ(Saved(), FloorMap().Bytes());
}

TEST_F(TilePaintTest, ShiftClickFillsTheShownElevationAsOneStep) {
  Open(FloorMap({{0, 0}}));
  session.View().elevation = 1;
  PickTile(kPaint);
  LeftClick(TilePoint(20, 20), kModShift);
  EXPECT_EQ(Count(kPaint, 1), 10000);
  EXPECT_EQ(Count(kPaint, 0), 0);
  EXPECT_EQ(session.doc->History().StepCount(), 1u);
  // The same again changes nothing and makes no step.
  LeftClick(TilePoint(20, 20), kModShift);
  EXPECT_EQ(session.doc->History().StepCount(), 1u);
  tools->Commands().Undo();
  EXPECT_EQ(Saved(), FloorMap({{0, 0}}).Bytes());

  // Roofs: the fill starts at the roof over the tile clicked.
  PickTile(kPaint, kToolDrawRoof);
  session.View().elevation = 0;
  LeftClick(TilePoint(20, 20), kModShift);
  EXPECT_EQ(session.doc->Tiles().GetRoof(22, 23), kPaint);
  EXPECT_EQ(session.doc->Tiles().GetRoof(0, 0), kPaint);
  EXPECT_EQ(Count(kPaint, 0), 0);
}

// ---- Warning tints -----------------------------------------------------------------

// Whether the map surface shows `plain` (a sprite's colour) in the warning tint anywhere.
bool Tinted(const drawing::Surface& surface, uint32_t plain) {
  const uint32_t tinted = ((plain >> 1) & 0x7F7F7F) + ((view::kWarningTint >> 1) & 0x7F7F7F);
  return std::find(surface.Pixels().begin(), surface.Pixels().end(), tinted) != surface.Pixels().end();
}

struct WarningTest : TilePaintTest {
  uint32_t tree = 0;  // the tree sprite's colour as drawn
  void OpenWithTrees(std::initializer_list<drawing::Point> hexes) {
    MapBuilder map = FloorMap();
    for (const drawing::Point& hex : hexes) map.Add(0, Tree().At(hex.x, hex.y));
    Open(map);
    const drawing::Point first = HexCentre(hexes.begin()->x, hexes.begin()->y);
    tree = session.renderer->MapSurface().Pixel(first.x, first.y - 10);
    ASSERT_FALSE(WarningShown());
  }
  bool WarningShown() { return Tinted(session.renderer->MapSurface(), tree); }
  const std::string& NamePanel() { return host.panels[editing::kNamePanel]; }
};

TEST_F(WarningTest, AGhostOverAHexItCannotTakeShowsTheWarningAndTheReason) {
  OpenWithTrees({{100, 100}});
  tools->Placement().PalettePicked(view::kTabScenery, 1);
  ASSERT_EQ(box->Tool(), kToolDrawObjects);
  tools->Move({Button::None, kModNone, HexCentre(104, 100)});
  EXPECT_FALSE(WarningShown());
  EXPECT_EQ(NamePanel().find("taken"), std::string::npos);
  tools->Move({Button::None, kModNone, HexCentre(100, 100)});
  EXPECT_TRUE(WarningShown());
  EXPECT_EQ(NamePanel(),
            "Hex 20100 (100, 100) is taken by a blocking object: Ctrl+click places it there all the same.");
  // With Ctrl the click would place it: no warning.
  tools->Move({Button::None, kModCtrl, HexCentre(100, 100)});
  EXPECT_FALSE(WarningShown());
  EXPECT_EQ(NamePanel(), "");
  // A click without Ctrl is refused with the same reason.
  LeftClick(HexCentre(100, 100));
  EXPECT_EQ(AllHexes().size(), 1u);
  EXPECT_NE(NamePanel().find("is taken by a blocking object"), std::string::npos);
}

TEST_F(WarningTest, AMoveHeldWhereItCannotGoShowsTheWarningUntilItCanGo) {
  OpenWithTrees({{100, 100}, {196, 100}});
  Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) { Objects().Select(r.Pos()); });
  box->Switch(kToolMoveObjects);
  // Within reach of the panel: the tree at 196 is carried past column 199 by a move of 4 or more columns.
  tools->Press({Button::Left, kModNone, HexCentre(100, 100)});
  tools->Move({Button::None, kModNone, HexCentre(102, 100)});
  EXPECT_EQ(NamePanel(), "");
  tools->Move({Button::None, kModNone, HexCentre(106, 100)});
  EXPECT_EQ(NamePanel(), "The selection cannot go there: part of it would leave the map.");
  EXPECT_TRUE(WarningShown());
  EXPECT_EQ(AllHexes(), (std::vector<int32_t>{Hex(102, 100), Hex(198, 100)}));
  tools->Move({Button::None, kModNone, HexCentre(103, 100)});
  EXPECT_EQ(NamePanel(), "");
  EXPECT_FALSE(WarningShown());
  tools->Move({Button::None, kModNone, HexCentre(108, 100)});
  tools->Release({Button::Left, kModNone, HexCentre(108, 100)});
  // Let go over a place it cannot go: it stays at the last place it could, the warning goes.
  EXPECT_EQ(AllHexes(), (std::vector<int32_t>{Hex(103, 100), Hex(199, 100)}));
  EXPECT_EQ(NamePanel(), "");
  EXPECT_FALSE(WarningShown());
}

TEST_F(WarningTest, APastePreviewWarnsWhereTheDropWouldBeRefused) {
  OpenWithTrees({{100, 100}, {110, 100}});
  Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == Hex(100, 100)) Objects().Select(r.Pos());
  });
  box->Switch(kToolSelectObjects);
  std::optional<MapClip> clip = tools->Commands().Copy();
  ASSERT_TRUE(clip);
  ASSERT_EQ(tools->Paste().StartPaste(*clip), std::nullopt);
  tools->Move({Button::None, kModNone, HexCentre(104, 100)});
  EXPECT_FALSE(WarningShown());
  tools->Move({Button::None, kModNone, HexCentre(110, 100)});
  EXPECT_TRUE(WarningShown());
  EXPECT_EQ(NamePanel(), "Paste refused: hex 20110 (110, 100) is taken by another object.");
  tools->Move({Button::None, kModNone, HexCentre(106, 100)});
  EXPECT_EQ(NamePanel(), "");
  // Esc ends the paste and whatever it warned of.
  tools->Move({Button::None, kModNone, HexCentre(110, 100)});
  box->KeyDown(kKeyEscape, kModNone);
  EXPECT_EQ(NamePanel(), "");
  EXPECT_FALSE(WarningShown());
}

}  // namespace
}  // namespace zorvil::editing
