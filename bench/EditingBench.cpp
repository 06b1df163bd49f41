// The tools on a crowded map: picking the object under a point, a band
// selection, and Delete of 100 objects with its Undo, on an elevation of
// 5,000 objects with every sprite cached.
#include <benchmark/benchmark.h>

#include <memory>

#include "drawing/Geometry.h"
#include "editing/ToolController.h"
#include "gamedata/ProSet.h"
#include "view/RenderSession.h"

namespace {

using namespace zorvil;

class NullHost : public editing::ToolHost {
 public:
  void SetMapCursor(int) override {}
  void SetScreenCursor(int) override {}
  int ScreenCursor() const override { return 0; }
  void PressToolButton(editing::ToolMode) override {}
  void PressNone() override {}
  void ReleaseRandomButton() override {}
  void PressVisibilityButton(view::Visibility) override {}
  void Redraw(bool) override {}
  void Present() override {}
  void SetPanelText(int, const std::string&) override {}
  void SelectionChanged() override {}
  void RecordsChanged() override {}
  void CommandStatesChanged() override {}
  void ShowDirection(const std::string&) override {}
  void PaletteChanged() override {}
  void ShowTileInPalette() override {}
  void ShowProperties() override {}
  void ShowItemList(const std::string&) override {}
  void InventoryChanged() override {}
  void ShowToolPressed(editing::ToolMode) override {}
  void ToggleVisibilityButton(view::Visibility) override {}
  int ChosenPreset() const override { return -1; }
  int32_t PickFromPreset(int) override { return -1; }
  bool AllowBlockedPlacement() const override { return false; }
};

struct Crowd {
  testing::render::RenderSession session{1920, 1080};
  NullHost host;
  std::unique_ptr<editing::ToolController> tools;

  Crowd() {
    gamekit::MapBuilder map(20);
    map.Elevations(1);
    // 5,000 objects of every kind over the middle of the map, some sharing hexes.
    for (int i = 0; i < 5000; ++i) {
      const int column = 60 + (i * 7) % 80;
      const int row = 60 + (i * 13) % 80;
      switch (i % 4) {
        case 0:
          map.Add(0, testing::render::Tree().At(column, row));
          break;
        case 1:
          map.Add(0, testing::render::Crate().At(column, row));
          break;
        case 2:
          map.Add(0, testing::render::Wall().At(column, row));
          break;
        default:
          map.Add(0, testing::render::Misc().At(column, row));
          break;
      }
    }
    session.Open(map);
    tools = std::make_unique<editing::ToolController>(
        editing::ToolResources{*session.doc,
                               *session.renderer,
                               {*session.frames, *session.protos, *session.lists},
                               nullptr,
                               &session.log,
                               session.dir / "Undo" / "undo.dat"},
        host);
    const drawing::Point centre = drawing::HexToScreen(100, 100);
    session.View().scrollX = centre.x - 960;
    session.View().scrollY = centre.y - 540;
  }
};

Crowd& TheCrowd() {
  static Crowd crowd;
  return crowd;
}

void BM_PickAtPoint5000Objects(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  int step = 0;
  for (auto _ : state) {
    crowd.tools->PickAtPoint({700 + (step % 50) * 10, 400 + (step % 30) * 10});
    ++step;
  }
  state.counters["selected"] = crowd.session.doc->Objects().SelectedCount();
}
BENCHMARK(BM_PickAtPoint5000Objects)->Unit(benchmark::kMicrosecond);

void BM_BandSelect5000Objects(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  for (auto _ : state) crowd.tools->BandSelect(400, 200, 1500, 900);
  state.counters["selected"] = crowd.session.doc->Objects().SelectedCount();
}
BENCHMARK(BM_BandSelect5000Objects)->Unit(benchmark::kMicrosecond);

// Delete of 100 selected objects (the undo snapshot written first), then
// Undo reading the map back, on the map of 5,000 objects.
void BM_Delete100AndUndo5000Objects(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  for (auto _ : state) {
    state.PauseTiming();
    // Undo reads a new object set: it is looked up afresh each time.
    mapdoc::CObjSet& objects = crowd.session.doc->Objects();
    objects.DeselectAll();
    int n = 0;
    objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (n++ % 50 == 0) objects.Select(r.Pos());
    });
    state.ResumeTiming();
    crowd.tools->Delete();
    crowd.tools->Undo();
  }
  state.counters["objects"] = crowd.session.doc->Objects().Total();
}
BENCHMARK(BM_Delete100AndUndo5000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
