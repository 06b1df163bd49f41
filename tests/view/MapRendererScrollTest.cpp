// Scroll-only redraws that move the picture and draw only the strips it
// uncovered: after every step the surface must hold exactly what a whole
// redraw of the same view gives, and anything the renderer did not draw
// itself (a preview), or a change of the map or the view, makes the step a
// whole redraw.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Geometry.h"
#include "view/EntranceMarker.h"
#include "view/MapRenderer.h"
#include "view/RenderSession.h"

namespace zorvil::view {
namespace {

using drawing::Point;
using gamekit::MapBuilder;
using testing::render::RenderSession;
namespace render = testing::render;

constexpr Point kScroll{3652, 1600};

// A busy corner of a map: floor and roof tiles (one floor tile without art,
// outlined while placeholders show), a floor selection, overlapping objects of
// every kind, blockers, selected objects and the map's top corner with its border.
MapBuilder BusyMap() {
  MapBuilder map;
  map.Elevations(1);
  for (int y = 44; y < 60; ++y) {
    for (int x = 44; x < 60; ++x) map.Floor(0, x, y, render::kFloorTile);
  }
  map.Floor(0, 50, 51, 7);  // no sprite for tile 7
  for (int y = 52; y < 58; ++y) {
    for (int x = 50; x < 56; ++x) map.Roof(0, x, y, render::kRoofTile);
  }
  for (int i = 0; i < 40; ++i) {
    const int hex = 100 + (i % 8) * 2, row = 92 + (i / 8) * 3;
    switch (i % 6) {
      case 0:
        map.Add(0, render::Tree().At(hex, row));
        break;
      case 1:
        map.Add(0, render::Crate().At(hex, row).Flags(mapdoc::kNoBlockFlag));
        break;
      case 2:
        map.Add(0, render::Critter().At(hex, row + 1));
        break;
      case 3:
        map.Add(0, render::Wall().At(hex + 1, row));
        break;
      case 4:
        map.Add(0, render::Misc().At(hex, row).Flags(mapdoc::kNoBlockFlag));
        break;
      default:
        map.Add(0, render::Blocker(2, 49).At(hex + 1, row + 1));
        break;
    }
  }
  map.Add(0, render::Tree().At(4, 6));  // near the map's top corner
  return map;
}

// The first pixel where two surfaces differ, as text; empty when they are the same.
std::string FirstDifference(const drawing::Surface& a, const drawing::Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): 0x%06X, a whole redraw 0x%06X", x, y, a.Pixel(x, y), b.Pixel(x, y));
        return text;
      }
    }
  }
  return {};
}

class MapRendererScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open(BusyMap()));
    SelectSome();
    // The same map drawn whole by a second renderer, for comparison.
    whole = std::make_unique<CMapRenderer>(*s.frames, *s.lists, wholeView);
    whole->SetDocument(&s.doc->Tiles(), &s.doc->Objects());
    for (CMapRenderer* r : {s.renderer.get(), whole.get()}) {
      // The entrance marker is drawn over every redraw, as the editor does.
      r->SetRedrawnCallback([r] { DrawEntranceMarker(r->MapSurface(), std::as_const(*r).View(), {20100, 0, 2}); });
    }
    ViewState& view = s.View();
    view.scrollX = kScroll.x;
    view.scrollY = kScroll.y;
    view.visible.fill(true);
    view.markedHex = Point{104, 98};
    s.doc->Tiles().SelectArea(gamedata::TileLayer::Floor, 46, 46, 48, 49);
  }

  // Selects every `every`-th object.
  void SelectSome(int every = 5) {
    int n = 0;
    std::vector<mapdoc::RecordPos> picked;
    s.doc->Objects().ForEachObject(0, [&](const mapdoc::RecordView& record) {
      if (n++ % every == 0) picked.push_back(record.Pos());
    });
    for (const mapdoc::RecordPos pos : picked) s.doc->Objects().Select(pos);
  }

  // Sizes as in the editor: the surface 10 pixels smaller than the area, or the same.
  void Size(int width, int height, int margin) {
    for (CMapRenderer* r : {s.renderer.get(), whole.get()}) {
      r->SetMapArea(width + margin, height + margin);
      r->CreateSurface(width, height);
    }
  }

  // What a whole redraw of the view gives.
  std::string DifferenceFromWhole() {
    wholeView = s.View();
    whole->SetMapArea(s.renderer->MapAreaWidth(), s.renderer->MapAreaHeight());
    whole->FullRedraw();
    return FirstDifference(std::as_const(*s.renderer).MapSurface(), std::as_const(*whole).MapSurface());
  }

  // The first object of the shown elevation.
  mapdoc::RecordPos FirstObject() {
    std::optional<mapdoc::RecordPos> first;
    s.doc->Objects().ForEachObject(0, [&](const mapdoc::RecordView& record) {
      if (!first) first = record.Pos();
    });
    return *first;
  }

  RenderSession s;
  ViewState wholeView;  // what the second renderer draws: a copy of the first one's view
  std::unique_ptr<CMapRenderer> whole;
};

TEST_F(MapRendererScrollTest, EveryStepGivesThePictureOfAWholeRedraw) {
  // Steps in panel pixels (the world step is this at the zoom), taken one
  // after another, and whether the picture moves (less than the surface's size).
  struct Step {
    int dx, dy;
    bool moves;
  };
  constexpr Step kSteps[] = {
      {8, 3, true},     {-8, -3, true},  {0, 24, true},    {40, 0, true},      {-200, 150, true},
      {250, -100, true}, {399, 0, true}, {0, -299, true},  {-399, 299, true},  {400, 0, false},
      {0, -300, false},  {5000, -4000, false}, {17, -11, true}, {-2, 2, true},
  };
  constexpr drawing::Zoom kZooms[] = {{1, 1}, {1, 2}, {1, 8}, {2, 1}, {1, 4}};
  for (const int margin : {10, 0}) {
    for (const bool grid : {true, false}) {
      for (const drawing::Zoom zoom : kZooms) {
        Size(400, 300, margin);
        ViewState& view = s.View();
        view.zoom = zoom;
        view.visible[kShowHexGrid] = grid;
        view.scrollX = kScroll.x;
        view.scrollY = kScroll.y;
        ASSERT_TRUE(s.renderer->FullRedraw());
        for (const Step& step : kSteps) {
          SCOPED_TRACE(::testing::Message() << "zoom " << zoom.numerator << "/" << zoom.denominator << " margin "
                                            << margin << " grid " << grid << " step " << step.dx << ", " << step.dy);
          view.scrollX += step.dx * zoom.denominator / zoom.numerator;
          view.scrollY += step.dy * zoom.denominator / zoom.numerator;
          ASSERT_TRUE(s.renderer->ScrollRedraw());
          EXPECT_EQ(s.renderer->LastRedrawMoved(), step.moves);
          ASSERT_EQ(DifferenceFromWhole(), "");
        }
        // Below full size a world step that is no whole panel pixel rounds
        // sprites differently: drawn whole.
        if (zoom.denominator > 1) {
          view.scrollX += 1;
          ASSERT_TRUE(s.renderer->ScrollRedraw());
          EXPECT_FALSE(s.renderer->LastRedrawMoved());
          ASSERT_EQ(DifferenceFromWhole(), "");
        }
      }
    }
  }
}

TEST_F(MapRendererScrollTest, AnythingButTheScrollChangedDrawsWhole) {
  Size(400, 300, 10);
  ViewState& view = s.View();
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const sprites::CFrame& tree = s.frames->Frame(render::kTreeFid >> 24, 0);
  const std::vector<Change> changes = {
      // A preview drawn over the picture must not move with it.
      {"a placement preview",
       [&] {
         s.renderer->BlitPlaced(tree, 0, 0, {200, 150, 20, 30});
       }},
      {"a warning preview",
       [&] {
         s.renderer->BlitPlacedWarning(tree, 0, 0, {200, 150, 20, 30}, view.zoom);
       }},
      {"a tile outline", [&] { s.renderer->OutlineTileRect(48, 48, 50, 50, drawing::kWhite, 1); }},
      {"the surface written",
       [&] {
         s.renderer->MapSurface().FillRect({0, 0, 50, 50}, drawing::kWhite);
       }},
      // The map changed without a redraw of its own.
      {"a selection", [&] { SelectSome(3); }},
      {"the selection cleared", [&] { s.doc->Objects().DeselectAll(); }},
      {"a tile selection", [&] { s.doc->Tiles().SelectArea(gamedata::TileLayer::Floor, 50, 50, 51, 51); }},
      {"a tile", [&] { s.doc->Tiles().SetFloor(47, 47, 0, render::kRoofTile); }},
      // The objects kept for strip redraws are stale: each must be drawn where it stands now.
      {"an object moved", [&] { s.doc->Objects().SetHex(FirstObject(), 106, 97); }},
      {"an object's frame", [&] { s.doc->Objects().SetDirection(FirstObject(), 1); }},
      {"objects deleted",
       [&] {
         SelectSome(4);
         ASSERT_TRUE(s.doc->Objects().DeleteSelected());
       }},
      // Art came in: an object drawn as the placeholder may now have its sprite.
      {"a sprite loaded", [&] { s.frames->LoadSprite("notthere.frm", 0, 1, false); }},
      // The view changed.
      {"a layer", [&] { view.visible[kShowScenery] = !view.visible[kShowScenery]; }},
      {"the mark",
       [&] {
         view.markedHex = Point{100, 100};
       }},
      {"the band",
       [&] {
         view.bandShown = true, view.bandDown = {10, 10}, view.bandPointer = {60, 50};
       }},
      {"the area", [&] { s.renderer->SetMapArea(420, 310); }},
      {"the zoom",
       [&] {
         view.zoom = {1, 2};
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    view.bandShown = false;
    s.renderer->SetMapArea(410, 310);
    ASSERT_TRUE(s.renderer->FullRedraw());
    view.scrollX += 32;
    ASSERT_TRUE(s.renderer->ScrollRedraw());
    ASSERT_TRUE(s.renderer->LastRedrawMoved());
    change.make();
    view.scrollX += 32;
    view.scrollY -= 12;
    ASSERT_TRUE(s.renderer->ScrollRedraw());
    EXPECT_FALSE(s.renderer->LastRedrawMoved());
    EXPECT_EQ(DifferenceFromWhole(), "");
  }
  // A forced redraw is whole; a surface larger than the area is always drawn whole.
  view.scrollX += 32;
  ASSERT_TRUE(s.renderer->FullRedraw());
  EXPECT_FALSE(s.renderer->LastRedrawMoved());
  s.renderer->SetMapArea(390, 310);
  ASSERT_TRUE(s.renderer->FullRedraw());
  view.scrollX += 32;
  ASSERT_TRUE(s.renderer->ScrollRedraw());
  EXPECT_FALSE(s.renderer->LastRedrawMoved());
}

TEST_F(MapRendererScrollTest, RedrawsReadNoFile) {
  // The map's art is loaded with the map: drawing it at any zoom, whole or
  // by strips, with every layer on, asks the game files for nothing.
  int reads = 0;
  s.utilites.SetLookupRecorder([&](const std::string&, bool) { ++reads; });
  Size(400, 300, 10);
  ViewState& view = s.View();
  for (const drawing::Zoom zoom : {drawing::Zoom{1, 1}, drawing::Zoom{1, 4}, drawing::Zoom{2, 1}}) {
    view.zoom = zoom;
    ASSERT_TRUE(s.renderer->FullRedraw());
    view.scrollX += 64;
    view.scrollY -= 24;
    ASSERT_TRUE(s.renderer->ScrollRedraw());
  }
  EXPECT_EQ(reads, 0);
  s.utilites.SetLookupRecorder({});
}

}  // namespace
}  // namespace zorvil::view
