// The tools on a zoomed map: every pixel picks what is drawn there, bands and
// tile rectangles meet what they cover on the picture, objects land on the hex
// under the pointer, and the hand drags the picture with the pointer.
#include <algorithm>

#include "editing/ToolFixture.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {
namespace {

using drawing::Point;
using drawing::Zoom;
using gamekit::MapBuilder;
using testing::render::Crate;
using testing::render::Tree;

constexpr Zoom kZooms[] = {{1, 8}, {1, 4}, {1, 2}, {2, 1}};

std::string ZoomName(Zoom zoom) { return std::to_string(zoom.numerator) + "/" + std::to_string(zoom.denominator); }

MapBuilder FloorMap() {
  MapBuilder map(20);
  map.Name("ZOOM.MAP").Elevations(1);
  map.Prototype(2, 1, 5);
  map.Prototype(0, 1, 5);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) map.Floor(0, x, y, testing::render::kFloorTile);
  }
  return map;
}

struct ToolZoomTest : ToolFixture {
  // The view at a zoom, hex (100, 100) staying where it is on the panel.
  void ZoomTo(Zoom zoom) {
    view::ViewState& view = session.View();
    view.ZoomAround(view.ToView(drawing::HexToScreen(100, 100)), zoom);
    session.renderer->Redraw(true);
  }
  // The panel point on which a world point `offset` away from a hex centre is drawn.
  Point OnHex(int column, int row, Point offset = {}) {
    const Point c = drawing::HexToScreen(column, row);
    return session.View().ToView({c.x + offset.x, c.y + offset.y});
  }
  Point OnTile(int x, int y) {
    const Point corner = drawing::TileToScreen(x, y);
    return session.View().ToView({corner.x + 40, corner.y + 18});
  }
  // The map surface drawn with only the given layers shown.
  drawing::Surface DrawnWith(std::initializer_list<view::Visibility> layers) {
    view::VisibilityFlags& visible = session.View().visible;
    visible = {};
    for (const view::Visibility layer : layers) visible[size_t(layer)] = true;
    session.renderer->Redraw(true);
    return session.renderer->MapSurface();
  }
  std::vector<uint32_t> SelectedTypes() {
    std::vector<uint32_t> types;
    Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (r.IsSelected()) types.push_back(r.RawFrmId() >> 24);
    });
    return types;
  }
};

TEST_F(ToolZoomTest, EveryPixelPicksWhatIsDrawnThere) {
  WriteHalfCrate(session.dir.Path());
  MapBuilder map = FloorMap();
  map.Add(0, Tree().At(100, 100)).Add(0, Crate().At(100, 100));
  for (const Zoom zoom : kZooms) {
    Open(map);
    ZoomTo(zoom);
    box->Switch(kToolSelectObjects);
    // What each layer alone puts on the picture; the crate covers the tree.
    const drawing::Surface crate = DrawnWith({view::kShowItems});
    const drawing::Surface tree = DrawnWith({view::kShowScenery});
    DrawnWith({view::kShowItems, view::kShowScenery});
    const Point from = OnHex(100, 100, {-24, -44});
    const Point to = OnHex(100, 100, {24, 8});
    int crateHits = 0, treeHits = 0;
    for (int y = from.y; y <= to.y; ++y) {
      for (int x = from.x; x <= to.x; ++x) {
        const std::vector<uint32_t> expected = crate.Pixel(x, y) != 0  ? std::vector<uint32_t>{0}
                                               : tree.Pixel(x, y) != 0 ? std::vector<uint32_t>{2}
                                                                       : std::vector<uint32_t>{};
        LeftClick({x, y});
        ASSERT_EQ(SelectedTypes(), expected) << ZoomName(zoom) << " at " << x << ", " << y;
        crateHits += expected == std::vector<uint32_t>{0};
        treeHits += expected == std::vector<uint32_t>{2};
      }
    }
    EXPECT_GT(crateHits, 0) << ZoomName(zoom);
    EXPECT_GT(treeHits, 0) << ZoomName(zoom);
  }
}

TEST_F(ToolZoomTest, BandsSelectWhatTheyTouchOnThePicture) {
  MapBuilder map = FloorMap();
  map.Add(0, Tree().At(96, 100)).Add(0, Tree().At(100, 100)).Add(0, Crate().At(104, 100));
  for (const Zoom zoom : {Zoom{1, 4}, Zoom{2, 1}}) {
    Open(map);
    ZoomTo(zoom);
    box->Switch(kToolSelectObjects);
    // From above and right of one object's hex to below and left of another's
    // (columns grow to the left), half a hex beyond each.
    const auto band = [&](int fromColumn, int toColumn, unsigned mods) {
      LeftDrag(OnHex(fromColumn, 100, {16, -40}), OnHex(toColumn, 100, {-16, 8}), mods);
    };
    band(96, 100, kModNone);
    EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(96, 100), Hex(100, 100)})) << ZoomName(zoom);
    band(104, 104, kModCtrl);
    EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(96, 100), Hex(100, 100), Hex(104, 100)})) << ZoomName(zoom);
    band(96, 96, kModAlt);
    EXPECT_EQ(SelectedHexes(), (std::vector<int32_t>{Hex(100, 100), Hex(104, 100)})) << ZoomName(zoom);
    // A band over empty ground well away from them selects nothing.
    LeftDrag(OnHex(100, 110, {-8, -8}), OnHex(104, 112), kModNone);
    EXPECT_TRUE(SelectedHexes().empty()) << ZoomName(zoom);
  }
}

TEST_F(ToolZoomTest, TileRectanglesDrawingPlacingAndThePointerTextsFollowThePointer) {
  for (const Zoom zoom : kZooms) {
    Open(FloorMap());
    ZoomTo(zoom);
    tools->Placement().PalettePicked(view::kTabTiles, testing::render::kRoofTile);
    ASSERT_EQ(box->Tool(), kToolDrawFloor);
    LeftClick(OnTile(47, 52));
    EXPECT_EQ(session.doc->Tiles().GetFloor(47, 52), testing::render::kRoofTile) << ZoomName(zoom);

    box->Switch(kToolSelectFloor);
    LeftDrag(OnTile(48, 50), OnTile(51, 53));
    const mapdoc::TileRect& r = session.doc->Tiles().FloorSelection();
    EXPECT_EQ((std::array{r.x1, r.r1, r.x2, r.r2}), (std::array{48, 50, 51, 53})) << ZoomName(zoom);

    tools->Placement().PalettePicked(view::kTabScenery, 1);
    ASSERT_EQ(box->Tool(), kToolDrawObjects);
    tools->Move({Button::None, kModNone, OnHex(103, 98)});
    EXPECT_EQ(host.panels[editing::kHexPanel], "HEX: 19703 (103, 98)") << ZoomName(zoom);
    const Point tile = session.View().TileAt(OnHex(103, 98));
    EXPECT_EQ(host.panels[editing::kTilePanel],
              "TILE: (" + std::to_string(tile.x) + ", " + std::to_string(tile.y) + ")");
    LeftClick(OnHex(103, 98));
    EXPECT_EQ(AllHexes(), (std::vector<int32_t>{Hex(103, 98)})) << ZoomName(zoom);
  }
}

TEST_F(ToolZoomTest, TheHandDragsThePictureWithThePointerAtEveryZoom) {
  for (const Zoom zoom : kZooms) {
    Open(FloorMap());
    ZoomTo(zoom);
    box->Switch(kToolHand);
    const Point start = OnHex(100, 100);
    const Point world = session.View().ToWorld(start);
    // Small steps, each less than a world pixel at zoom 2: none is lost.
    Point at = start;
    tools->Press({Button::Left, kModNone, at});
    for (int step = 0; step < 9; ++step) {
      at = {at.x + 1, at.y + (step % 2)};
      tools->Move({Button::None, kModNone, at});
    }
    tools->Release({Button::Left, kModNone, at});
    const Point now = session.View().ToWorld(at);
    // The map point pressed is under the pointer again (to a world pixel at
    // zoom 2, where half a world pixel of the drag waits for the next move).
    EXPECT_LE(std::abs(now.x - world.x), 1) << ZoomName(zoom);
    EXPECT_LE(std::abs(now.y - world.y), 1) << ZoomName(zoom);
  }
}

}  // namespace
}  // namespace zorvil::editing
