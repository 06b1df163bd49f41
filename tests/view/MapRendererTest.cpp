// Pictures of small writer-made maps: the map surface compared with the
// expected colours at chosen points. Every sprite of the render game is a
// solid rectangle of its own palette index, so a pixel tells which sprite
// (or marker, outline or overlay) was drawn last there.
#include "view/MapRenderer.h"

#include <gtest/gtest.h>

#include <utility>

#include "drawing/Geometry.h"
#include "view/RenderSession.h"

namespace zorvil::view {
namespace {

using drawing::Point;
using gamekit::MapBuilder;
using gamekit::MapObject;
using sprites::CFrmSet;
using testing::render::RenderSession;
namespace render = testing::render;

// Tile (50, 50)'s image corner lands at view point (300, 200); hex (100, 100)'s centre at (364, 211).
constexpr Point kScroll{3652, 1600};

Point TileInView(int x, int y) {
  const Point p = drawing::TileToScreen(x, y);
  return {p.x - kScroll.x, p.y - kScroll.y};
}
Point HexInView(int x, int y) {
  const Point p = drawing::HexToScreen(x, y);
  return {p.x - kScroll.x, p.y - kScroll.y};
}

// Whether any pixel of the 3 x 3 square around p has the colour (outlines are thin).
bool Near(const RenderSession& s, Point p, uint32_t colour) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (s.At(p.x + dx, p.y + dy) == colour) return true;
    }
  }
  return false;
}

// Selects top-level object `number` (1-based) of an elevation.
void SelectObject(mapdoc::CObjSet& objects, int elevation, uint32_t number) {
  std::optional<mapdoc::RecordPos> pos;
  uint32_t n = 0;
  objects.ForEachObject(elevation, [&](const mapdoc::RecordView& record) {
    if (++n == number) pos = record.Pos();
  });
  ASSERT_TRUE(pos) << "no object " << number;
  objects.Select(*pos);
}

class MapRendererTest : public ::testing::Test {
 protected:
  void Open(const MapBuilder& map) {
    ASSERT_TRUE(s.Open(map));
    s.View().scrollX = kScroll.x;
    s.View().scrollY = kScroll.y;
  }
  void Draw() { ASSERT_TRUE(s.renderer->FullRedraw()); }
  uint32_t Marker(int slot) const { return s.Colour(render::MarkerIndex(slot)); }
  // The placeholder's fill, drawn in the marker colours.
  uint32_t Placeholder() const { return sprites::MarkerColourTable(s.pal->Colors())[sprites::kMarkerMagenta]; }

  RenderSession s;
};

TEST_F(MapRendererTest, FloorTileRoofAndMapBorder) {
  MapBuilder map;
  map.Elevations(1).Floor(0, 50, 50, render::kFloorTile).Roof(0, 52, 56, render::kRoofTile);
  map.Floor(0, 50, 52, 1).Roof(0, 52, 55, 1);  // tile number 1 is never drawn, though its sprite exists
  Open(map);
  Draw();
  const Point floor = TileInView(50, 50);
  EXPECT_EQ(s.At(floor.x, floor.y), s.Colour(render::kFloorIndex));
  EXPECT_EQ(s.At(floor.x + 79, floor.y + 35), s.Colour(render::kFloorIndex));
  EXPECT_EQ(s.At(floor.x - 1, floor.y), drawing::kBlack);
  EXPECT_EQ(s.At(floor.x + 80, floor.y + 35), drawing::kBlack);
  // The roof stored at (x + 2, y + 3) is drawn 96 pixels up, exactly over floor tile (x, y).
  const Point underRoof = TileInView(50, 53);
  const Point roofStored = TileInView(52, 56);
  EXPECT_EQ(roofStored.y - 96, underRoof.y);
  EXPECT_EQ(s.At(underRoof.x, underRoof.y), s.Colour(render::kRoofIndex));
  EXPECT_EQ(s.At(underRoof.x + 79, underRoof.y + 35), s.Colour(render::kRoofIndex));
  EXPECT_EQ(s.At(roofStored.x + 40, roofStored.y + 18), drawing::kBlack);
  ASSERT_TRUE(s.frames->Frame(4, 1).Loaded());
  const Point one = TileInView(50, 52);
  EXPECT_EQ(s.At(one.x + 40, one.y + 18), drawing::kBlack);

  // The red border runs round the whole map: its top corner is tile (0, 0)'s (47, 0).
  s.View().scrollX = 4799 - 100;
  s.View().scrollY = -50;
  Draw();
  EXPECT_TRUE(Near(s, {100, 50}, view::kMapBorderColour));
  // Down the right edge towards tile (0, 99)'s right corner (7999, 2399).
  EXPECT_TRUE(Near(s, {100 + 400, 50 + 300}, view::kMapBorderColour));
  EXPECT_EQ(s.At(100, 100), drawing::kBlack);
  // Hiding the floor hides the border as well.
  s.View().visible[kShowFloor] = false;
  Draw();
  EXPECT_FALSE(Near(s, {100, 50}, view::kMapBorderColour));
}

TEST_F(MapRendererTest, RoofNumbersOutsideTheTileListAreNotDrawn) {
  MapBuilder map;
  map.Elevations(1).Roof(0, 52, 53, render::kTileEntries).Roof(0, 50, 53, render::kRoofTile);
  Open(map);
  // Even with a sprite in that slot, a roof number equal to the list's size is left out.
  s.frames->LoadSprite("art\\tiles\\roof.frm", 4, render::kTileEntries, false);
  Draw();
  const Point skipped = TileInView(52, 53);
  const Point drawn = TileInView(50, 53);
  EXPECT_EQ(s.At(skipped.x + 40, skipped.y - 96 + 18), drawing::kBlack);
  EXPECT_EQ(s.At(drawn.x + 40, drawn.y - 96 + 18), s.Colour(render::kRoofIndex));
}

TEST_F(MapRendererTest, ObjectsStandOnTheirHexWithShiftAndOffsets) {
  MapBuilder map;
  map.Elevations(1);
  map.Add(0, render::Tree().At(100, 100).Offset(20, -10).Flags(0));
  map.Add(0, render::Critter().At(110, 96).Flags(mapdoc::kNoBlockFlag));
  map.Add(0, render::Crate().At(90, 100).Flags(mapdoc::kNoBlockFlag));
  Open(map);
  s.View().visible[kShowSelfBlockZones] = true;
  Draw();

  // Bottom centre at the hex centre + the direction's shift (3, -2) + the offsets (20, -10).
  const Point hex = HexInView(100, 100);
  const int x = hex.x + 3 + 20 - 20 / 2;
  const int y = hex.y - 2 - 10 - 30;
  const uint32_t tree = s.Colour(render::kSceneryIndex);
  EXPECT_EQ(s.At(x, y), tree);
  EXPECT_EQ(s.At(x + 19, y + 29), tree);
  EXPECT_EQ(s.At(x - 1, y), drawing::kBlack);
  EXPECT_EQ(s.At(x + 20, y + 29), drawing::kBlack);
  EXPECT_EQ(s.At(x, y + 30), drawing::kBlack);
  // Its hex-blocker zone marker stays on the hex, whatever the offsets.
  EXPECT_EQ(s.At(hex.x, hex.y), Marker(13));
  EXPECT_EQ(s.At(hex.x - 16, hex.y - 8), Marker(13));
  EXPECT_EQ(s.At(hex.x + 16, hex.y), drawing::kBlack);

  const Point critter = HexInView(110, 96);
  EXPECT_EQ(s.At(critter.x - 6, critter.y - 20), s.Colour(render::kCritterIndex));
  EXPECT_EQ(s.At(critter.x + 5, critter.y - 1), s.Colour(render::kCritterIndex));
  EXPECT_EQ(s.At(critter.x, critter.y), drawing::kBlack);  // does not block: no zone marker

  // An object on a hidden sprite type is not drawn.
  const Point crate = HexInView(90, 100);
  EXPECT_EQ(s.At(crate.x, crate.y - 5), s.Colour(render::kItemIndex));
  s.View().visible[kShowItems] = false;
  Draw();
  EXPECT_EQ(s.At(crate.x, crate.y - 5), drawing::kBlack);
  EXPECT_EQ(s.At(x, y), tree);
}

TEST_F(MapRendererTest, CritterFromTheFileOfOneDirection) {
  // Falling (animation 20), direction code 4: "ba.fr3", the file of direction 3 alone.
  constexpr uint8_t kFallIndex = 55;
  std::string file = render::kCritterSprite.path;
  file.replace(file.size() - 6, 6, "ba.fr3");
  testing::WriteFile(render::Loose(s.dir.Path(), file), render::SolidFrm(14, 9, kFallIndex));
  constexpr uint32_t kFalling = render::kCritterFid | (4u << 28) | (20u << 16);
  MapBuilder map;
  map.Elevations(1);
  map.Add(0, render::Critter().Frm(kFalling).At(100, 100).Facing(3).Flags(mapdoc::kNoBlockFlag));
  map.Add(0, render::Tree().Frm(0x12000000).At(110, 96).Flags(mapdoc::kNoBlockFlag));  // scenery with bit 28: no art of its own
  Open(map);
  Draw();
  const Point hex = HexInView(100, 100);
  const uint32_t fall = s.Colour(kFallIndex);
  EXPECT_EQ(s.At(hex.x - 7, hex.y - 9), fall);
  EXPECT_EQ(s.At(hex.x + 6, hex.y - 1), fall);
  EXPECT_EQ(s.At(hex.x - 7, hex.y - 10), drawing::kBlack);
  EXPECT_EQ(s.At(hex.x + 7, hex.y - 1), drawing::kBlack);
  const Point tree = HexInView(110, 96);
  EXPECT_EQ(s.At(tree.x, tree.y - 8), Placeholder());
  // Hiding the critters hides it: its type is critters, not 0x41.
  s.View().visible[kShowCritters] = false;
  Draw();
  EXPECT_EQ(s.At(hex.x, hex.y - 5), drawing::kBlack);
}

TEST_F(MapRendererTest, BlockersOnTopFlagOrdersMarkersAndObjectsUnderTheRoof) {
  MapBuilder map;
  map.Elevations(1).Roof(0, 51, 53, render::kRoofTile);  // covers hex (100, 100) from above
  map.Add(0, render::Tree().At(100, 100));
  map.Add(0, render::Tree().At(100, 110));
  Open(map);
  s.View().visible[kShowSelfBlockZones] = true;
  // Where the tree's foot and the zone marker overlap.
  const Point hex = HexInView(100, 110);
  const Point overlap{hex.x, hex.y - 4};
  Draw();
  EXPECT_EQ(s.At(overlap.x, overlap.y), Marker(13));
  s.View().visible[kBlockersOnTop] = false;
  Draw();
  EXPECT_EQ(s.At(overlap.x, overlap.y), s.Colour(render::kSceneryIndex));
  // The roof covers both, in either order.
  const Point under = HexInView(100, 100);
  for (const bool onTop : {false, true}) {
    s.View().visible[kBlockersOnTop] = onTop;
    Draw();
    EXPECT_EQ(s.At(under.x, under.y - 4), s.Colour(render::kRoofIndex));
  }
}

TEST_F(MapRendererTest, HexGridCellsAreCulledByTheirCentres) {
  MapBuilder map;
  map.Elevations(1);
  Open(map);
  // An area narrower than the surface: cells whose centre lies right of the
  // area are not drawn, though their left halves would reach into it.
  s.renderer->SetMapArea(320, 480);
  s.View().visible[kShowHexGrid] = true;
  Draw();
  const uint32_t grid = s.Colour(render::kHexIndex);
  int rightmost = -1;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (s.At(x, y) == grid) rightmost = std::max(rightmost, x);
    }
  }
  EXPECT_GE(rightmost, 320 - drawing::kHexCellWidth / 2);
  EXPECT_LT(rightmost, 320 + drawing::kHexCellWidth / 2);
}

TEST_F(MapRendererTest, HexGridLiesOverTheFloorAndUnderObjects) {
  MapBuilder map;
  map.Elevations(1).Floor(0, 50, 50, render::kFloorTile);
  map.Add(0, render::Tree().At(100, 100));
  map.Add(0, render::Misc().At(100, 110).Flags(mapdoc::kNoBlockFlag));
  Open(map);
  s.View().visible[kShowHexGrid] = true;
  Draw();
  const uint32_t grid = s.Colour(render::kHexIndex);
  const Point floor = TileInView(50, 50);
  EXPECT_EQ(s.At(floor.x + 40, floor.y + 18), grid);
  EXPECT_EQ(s.At(20, 20), grid);
  const Point tree = HexInView(100, 100);
  EXPECT_EQ(s.At(tree.x, tree.y - 15), s.Colour(render::kSceneryIndex));
  // Every object's hex is marked while the zones are off.
  EXPECT_EQ(s.At(tree.x, tree.y), Marker(18));
  const Point misc = HexInView(100, 110);
  EXPECT_EQ(s.At(misc.x - 10, misc.y), Marker(18));
  // With the zones on, a blocking object carries the zone marker instead; a non-blocking one keeps its mark.
  s.View().visible[kShowSelfBlockZones] = true;
  Draw();
  EXPECT_EQ(s.At(tree.x, tree.y), Marker(13));
  EXPECT_EQ(s.At(misc.x - 10, misc.y), Marker(18));
}

TEST_F(MapRendererTest, BlockersFollowTheirOwnFlagsAndVariants) {
  struct Blocker {
    uint32_t type, number, flags;
    int kindFlag;
    int slot;
  };
  const Blocker blockers[] = {
      {2, 49, 0, 7, 7},
      {2, 344, 0, 8, 8},
      {3, 621, 0, 9, 9},
      {2, 67, 0, 10, 10},
      {2, 141, mapdoc::kShootThruFlag, 11, 11},  // the light marker has no variant
      {5, 12, 0, 12, 12},
      {3, 622, mapdoc::kShootThruFlag, 9, 14},
      {2, 128, mapdoc::kLightThruFlag, 10, 16},
  };
  MapBuilder map;
  map.Elevations(1);
  int row = 100;
  for (const Blocker& b : blockers) {
    map.Add(0, render::Blocker(b.type, b.number).At(100, row).Flags(b.flags | mapdoc::kNoBlockFlag));
    row += 2;
  }
  Open(map);
  // Blockers do not depend on their sprite type: all object layers hidden.
  for (const int layer : {kShowItems, kShowCritters, kShowScenery, kShowWalls, kShowMisc})
    s.View().visible[layer] = false;
  for (int flag = kShowExitGrids; flag <= kShowScrollBlockers; ++flag) s.View().visible[size_t(flag)] = true;
  Draw();
  row = 100;
  for (const Blocker& b : blockers) {
    const Point hex = HexInView(100, row);
    EXPECT_EQ(s.At(hex.x, hex.y), Marker(b.slot)) << b.type << "/" << b.number;
    row += 2;
  }
  // With the object layers shown, a blocker's own sprite is still never drawn; hiding a kind hides its markers.
  for (const int layer : {kShowItems, kShowCritters, kShowScenery, kShowWalls, kShowMisc})
    s.View().visible[layer] = true;
  s.View().visible[kShowWallBlockers] = false;
  Draw();
  row = 100;
  for (const Blocker& b : blockers) {
    const Point hex = HexInView(100, row);
    EXPECT_EQ(s.At(hex.x, hex.y), b.kindFlag == kShowWallBlockers ? drawing::kBlack : Marker(b.slot));
    EXPECT_EQ(s.At(hex.x, hex.y - 20), drawing::kBlack) << "sprite of " << b.number;
    row += 2;
  }
}

TEST_F(MapRendererTest, SelectionOverlays) {
  MapBuilder map;
  map.Elevations(1);
  map.Add(0, render::Tree().At(100, 100));                                      // 1
  map.Add(0, render::Blocker(2, 49).At(100, 106).Flags(mapdoc::kNoBlockFlag));  // 2: exit-grid blocker
  map.Add(0, render::Misc().At(100, 112).Flags(mapdoc::kNoBlockFlag));          // 3
  Open(map);
  for (const uint32_t n : {1u, 2u, 3u}) SelectObject(s.doc->Objects(), 0, n);
  s.View().visible[kShowExitGrids] = true;
  s.View().visible[kShowHexGrid] = true;
  Draw();
  const uint32_t aqua = drawing::kAqua;
  // The tree: an aqua frame round its own rectangle, its inside untouched.
  const Point tree = HexInView(100, 100);
  const int x = tree.x + 3 - 10, y = tree.y - 2 - 30;
  EXPECT_EQ(s.At(x, y), aqua);
  EXPECT_EQ(s.At(x + 19, y + 29), aqua);
  EXPECT_EQ(s.At(x + 10, y + 15), s.Colour(render::kSceneryIndex));
  // A selected blocker shows the overlay round its marker.
  const Point blocker = HexInView(100, 106);
  EXPECT_EQ(s.At(blocker.x - 16, blocker.y - 8), aqua);
  EXPECT_EQ(s.At(blocker.x, blocker.y), Marker(7));
  // The object-hex mark of a selected object gets none; the object's own sprite does.
  const Point misc = HexInView(100, 112);
  EXPECT_EQ(s.At(misc.x - 16, misc.y - 8), Marker(18));
  EXPECT_EQ(s.At(misc.x - 4, misc.y - 8), aqua);
}

TEST_F(MapRendererTest, EveryFlagClearLeavesOnlyTheRubberBand) {
  MapBuilder map;
  map.Elevations(1).FillTiles(render::kFloorTile, render::kRoofTile);
  map.Add(0, render::Tree().At(100, 100)).Add(0, render::Blocker(2, 49).At(100, 104));
  Open(map);
  s.View().visible.fill(false);
  s.View().bandShown = true;
  s.View().bandDown = {10, 20};
  s.View().bandPointer = {5, 40};
  Draw();
  // A one-pixel frame from (5, 20) to (10, 40), right and bottom edges exclusive.
  int lit = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) lit += s.At(x, y) != drawing::kBlack;
  }
  EXPECT_EQ(lit, 2 * 5 + 2 * 18);
  EXPECT_EQ(s.At(5, 20), drawing::kAqua);
  EXPECT_EQ(s.At(9, 39), drawing::kAqua);
  EXPECT_EQ(s.At(10, 20), drawing::kBlack);
  EXPECT_EQ(s.At(7, 30), drawing::kBlack);
}

TEST_F(MapRendererTest, ScrollOnlyRedrawSkipsAnUnmovedView) {
  MapBuilder map;
  map.Elevations(1).Floor(0, 50, 50, render::kFloorTile);
  Open(map);
  int presented = 0;
  s.renderer->SetRedrawnCallback([&] { ++presented; });
  EXPECT_TRUE(s.renderer->ScrollRedraw());  // nothing drawn yet: draws
  EXPECT_EQ(s.renderer->DrawnScroll(), kScroll);
  s.renderer->MapSurface().SetPixel(0, 0, drawing::kWhite);
  EXPECT_FALSE(s.renderer->ScrollRedraw());
  EXPECT_EQ(s.At(0, 0), drawing::kWhite);
  EXPECT_EQ(presented, 1);
  // Any redraw forced by a change of the map or the layers draws whatever the scroll position.
  EXPECT_TRUE(s.renderer->FullRedraw());
  EXPECT_EQ(s.At(0, 0), drawing::kBlack);
  s.View().scrollX += 48;
  s.View().scrollY -= 12;
  EXPECT_TRUE(s.renderer->ScrollRedraw());
  EXPECT_EQ(presented, 3);
  const Point floor = TileInView(50, 50);
  EXPECT_EQ(s.At(floor.x - 48, floor.y + 12), s.Colour(render::kFloorIndex));
}

TEST_F(MapRendererTest, SelectionOutlinesFollowTheirLayers) {
  MapBuilder map;
  map.Elevations(2);
  Open(map);
  mapdoc::CTileSet& tiles = s.doc->Tiles();
  // A floor selection made on elevation 0 is outlined on elevation 1 too.
  tiles.SelectArea(gamedata::TileLayer::Floor, 50, 50, 51, 52);
  s.View().elevation = 1;
  Draw();
  const Point top = TileInView(50, 50);
  EXPECT_TRUE(Near(s, {top.x + 47, top.y}, view::kFloorSelectionColour));
  const Point bottom = TileInView(51, 52);
  EXPECT_TRUE(Near(s, {bottom.x + 35, bottom.y + 35}, view::kFloorSelectionColour));
  s.View().visible[kShowFloor] = false;
  Draw();
  EXPECT_FALSE(Near(s, {top.x + 47, top.y}, view::kFloorSelectionColour));

  // A roof selection is outlined over the floor tiles under the selected roofs.
  tiles.SelectArea(gamedata::TileLayer::Roof, 50, 150, 50, 150);
  EXPECT_EQ(tiles.SelectionKind(), mapdoc::CTileSet::kRoofSelection);
  Draw();
  EXPECT_TRUE(Near(s, {top.x + 47, top.y}, view::kRoofSelectionColour));
  s.View().visible[kShowRoof] = false;
  Draw();
  EXPECT_FALSE(Near(s, {top.x + 47, top.y}, view::kRoofSelectionColour));
}

TEST_F(MapRendererTest, DrawsFromAConstObjectSetWithoutMovingItsCursor) {
  MapBuilder map;
  map.Elevations(1);
  map.Add(0, render::Critter().At(100, 100).Holding(1, render::Crate()));
  map.Add(0, render::Blocker(2, 49).At(100, 106).Flags(mapdoc::kNoBlockFlag));
  Open(map);
  const mapdoc::CObjSet& objects = std::as_const(*s.doc).Objects();
  s.renderer->SetDocument(&std::as_const(*s.doc).Tiles(), &objects);
  // The cursor parked on the inventory entry stays there through every pass.
  mapdoc::CObjSet& cursor = s.doc->Objects();
  uint32_t number = 0, left = 0;
  ASSERT_TRUE(cursor.First(0, number));
  const std::optional<mapdoc::RecordPos> entry = cursor.Next(number, left, 0);
  ASSERT_TRUE(entry && cursor.IsInventoryEntry());
  s.View().visible.fill(true);
  Draw();
  EXPECT_EQ(cursor.Current(), entry);
  EXPECT_TRUE(cursor.IsInventoryEntry());
  const Point blocker = HexInView(100, 106);
  EXPECT_EQ(s.At(blocker.x, blocker.y), Marker(7));

  // A marker drawn for a record stands on that record's hex.
  s.View().visible.fill(false);
  Draw();
  std::vector<mapdoc::RecordView> records;
  objects.ForEachObject(0, [&](const mapdoc::RecordView& record) { records.push_back(record); });
  ASSERT_EQ(records.size(), 2u);
  s.renderer->DrawMarker(CFrmSet::kSelfBlockZone, records[0]);
  const Point critter = HexInView(100, 100);
  EXPECT_EQ(s.At(critter.x, critter.y), Marker(13));
  EXPECT_EQ(s.At(blocker.x, blocker.y), drawing::kBlack);
  s.renderer->DrawMarker(CFrmSet::kExitGridBlocker, records[1]);
  EXPECT_EQ(s.At(blocker.x, blocker.y), Marker(7));
}

TEST_F(MapRendererTest, MissingAndBrokenArtDrawsThePlaceholderOnTheHex) {
  MapBuilder map;
  map.Elevations(1);
  map.Add(0, render::Tree().Frm(0x02000009).At(100, 100));                  // art index beyond the list
  map.Add(0, render::Critter().Frm(0x01000000 | (40 << 16)).At(100, 104));  // no animation letters
  map.Add(0, render::Tree().At(100, 108).Facing(5).Frame(70000));           // beyond the sprite's directions and frames
  map.Add(0, render::Tree().At(100, 112).Offset(INT32_MAX, INT32_MIN));
  map.Add(0, render::Tree().Frm(0x02000009).At(100, 116).Offset(300, -200));  // no art: on its hex all the same
  Open(map);
  s.messages.messages.clear();
  Draw();
  EXPECT_TRUE(s.messages.messages.empty());  // redraws never show message boxes
  const Point a = HexInView(100, 100), b = HexInView(100, 104), c = HexInView(100, 108), e = HexInView(100, 116);
  // The placeholder: a filled square centred on the hex, with a white frame and cross.
  const uint32_t white = sprites::MarkerColourTable(s.pal->Colors())[sprites::kMarkerWhite];
  for (const Point p : {a, b, e}) {
    EXPECT_EQ(s.At(p.x, p.y - 8), Placeholder());
    EXPECT_EQ(s.At(p.x, p.y), white);
    EXPECT_EQ(s.At(p.x - 12, p.y - 12), white);
    EXPECT_EQ(s.At(p.x + 11, p.y + 11), white);
    EXPECT_EQ(s.At(p.x - 13, p.y - 8), drawing::kBlack);
    EXPECT_EQ(s.At(p.x + 12, p.y - 8), drawing::kBlack);
  }
  EXPECT_EQ(s.At(c.x, c.y - 10), s.Colour(render::kSceneryIndex));  // direction 0, frame 0
  // Hidden placeholders, or a hidden layer, draw nothing for them.
  s.View().visible[kShowPlaceholders] = false;
  Draw();
  EXPECT_EQ(s.At(a.x, a.y - 8), drawing::kBlack);
  EXPECT_EQ(s.At(b.x, b.y - 8), drawing::kBlack);
  s.View().visible[kShowPlaceholders] = true;
  s.View().visible[kShowScenery] = false;
  Draw();
  EXPECT_EQ(s.At(a.x, a.y - 8), drawing::kBlack);
  EXPECT_EQ(s.At(b.x, b.y - 8), Placeholder());
  // Without a map the surface is only cleared.
  s.renderer->SetDocument(nullptr, nullptr);
  Draw();
  EXPECT_EQ(s.At(c.x, c.y - 10), drawing::kBlack);
}

TEST(MissingArtRenderTest, ObjectsAndTilesWithoutArtShowPlaceholdersUntilHidden) {
  RenderSession s(640, 480, render::WriteMissingArtGame);
  MapBuilder map;
  map.Elevations(1).Floor(0, 50, 50, render::kHoleTile).Floor(0, 51, 50, render::kFloorTile);
  map.Roof(0, 52, 56, render::kHoleTile).Roof(0, 53, 56, 9);  // 9: beyond the tile list
  map.Add(0, render::Ghost().At(100, 104));
  ASSERT_TRUE(s.Open(map));
  s.View().scrollX = kScroll.x;
  s.View().scrollY = kScroll.y;
  s.View().visible[kShowRoof] = false;
  ASSERT_TRUE(s.renderer->FullRedraw());
  const uint32_t fill = sprites::MarkerColourTable(s.pal->Colors())[sprites::kMarkerMagenta];
  const Point ghost = HexInView(100, 104);
  EXPECT_EQ(s.At(ghost.x, ghost.y - 8), fill);
  // The missing floor tile: its diamond outlined, its inside left empty; the tile beside it drawn.
  const Point hole = TileInView(50, 50);
  for (const Point corner : {drawing::kTileTopCorner, drawing::kTileRightCorner, drawing::kTileBottomCorner,
                             drawing::kTileLeftCorner}) {
    EXPECT_TRUE(Near(s, {hole.x + corner.x, hole.y + corner.y}, kTilePlaceholderColour))
        << corner.x << ", " << corner.y;
  }
  EXPECT_EQ(s.At(hole.x + 40, hole.y + 25), drawing::kBlack);
  // Its lower left edge stays whole where the tile beside it, drawn later, overlaps its image.
  EXPECT_TRUE(Near(s, {hole.x + 17, hole.y + 23}, kTilePlaceholderColour));
  const Point floor = TileInView(51, 50);
  EXPECT_EQ(s.At(floor.x + 40, floor.y + 18), s.Colour(render::kFloorIndex));
  // Roofs without art (no file, beyond the list) are outlined 96 pixels higher, over the floor they cover.
  s.View().visible[kShowRoof] = true;
  s.View().visible[kShowFloor] = false;
  ASSERT_TRUE(s.renderer->FullRedraw());
  for (const Point roof : {TileInView(52, 56), TileInView(53, 56)}) {
    EXPECT_TRUE(Near(s, {roof.x + drawing::kTileTopCorner.x, roof.y - drawing::kRoofRaise}, kTilePlaceholderColour));
    EXPECT_TRUE(Near(s, {roof.x + drawing::kTileBottomCorner.x, roof.y + 35 - drawing::kRoofRaise},
                     kTilePlaceholderColour));
  }
  // The button's flag hides every placeholder.
  s.View().visible[kShowPlaceholders] = false;
  s.View().visible[kShowFloor] = true;
  ASSERT_TRUE(s.renderer->FullRedraw());
  EXPECT_EQ(s.At(ghost.x, ghost.y - 8), drawing::kBlack);
  for (int x = 0; x < 80; ++x) {
    for (int y = 0; y < 36; ++y) ASSERT_NE(s.At(hole.x + x, hole.y + y), kTilePlaceholderColour) << x << ", " << y;
  }
}

TEST_F(MapRendererTest, BelowFullSizeMarkersStayReadableAndTheGridThin) {
  MapBuilder map;
  map.Elevations(1);
  map.Add(0, render::Tree().At(100, 100));
  Open(map);
  s.View().visible = {};
  s.View().visible[kShowSelfBlockZones] = true;
  // The zone marker (a solid 32 x 16 hexagon's box) never drawn below 1/4: 8 x 4 pixels at 1/8 too.
  struct Case {
    drawing::Zoom zoom;
    int pixels;
  };
  for (const Case& c :
       {Case{{2, 1}, 64 * 32}, Case{{1, 1}, 32 * 16}, Case{{1, 2}, 16 * 8}, Case{{1, 4}, 8 * 4}, Case{{1, 8}, 8 * 4}}) {
    s.View().zoom = drawing::kFullSize;
    s.View().scrollX = kScroll.x;
    s.View().scrollY = kScroll.y;
    s.View().ZoomAround(HexInView(100, 100), c.zoom);
    Draw();
    int count = 0;
    for (const uint32_t pixel : s.renderer->MapSurface().Pixels()) count += pixel == Marker(13);
    EXPECT_EQ(count, c.pixels) << c.zoom.numerator << "/" << c.zoom.denominator;
  }
  // The hex grid at 1/4 and 1/8: single dots, never two side by side or one over another.
  s.View().visible = {};
  s.View().visible[kShowHexGrid] = true;
  const uint32_t grid = s.Colour(render::kHexIndex);
  for (const drawing::Zoom zoom : {drawing::Zoom{1, 4}, drawing::Zoom{1, 8}}) {
    s.View().zoom = zoom;
    Draw();
    int dots = 0;
    for (int y = 0; y + 1 < 480; ++y) {
      for (int x = 0; x + 1 < 640; ++x) {
        if (s.At(x, y) != grid) continue;
        ++dots;
        EXPECT_NE(s.At(x + 1, y), grid) << x << ", " << y;
        EXPECT_NE(s.At(x, y + 1), grid) << x << ", " << y;
      }
    }
    EXPECT_GT(dots, 1000) << zoom.denominator;
  }
}

}  // namespace
}  // namespace zorvil::view
