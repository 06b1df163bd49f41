// The tools on a crowded map: picking the object under a point, a band
// selection, Delete of 100 objects with its Undo, and the edit history's undo
// and redo, on an elevation of 5,000 objects with every sprite cached.
#include <benchmark/benchmark.h>

#include <memory>

#include "drawing/Geometry.h"
#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "gamedata/ProSet.h"
#include "view/RenderSession.h"

namespace {

using namespace zorvil;

class NullHost : public editing::ToolHost, public editing::DrawSettings {
 public:
  void SetScreenCursor(int) override {}
  void Redraw(bool) override {}
  void Present() override {}
  void SetPanelText(int, const std::string&) override {}
  void ShowDirection(const std::string&) override {}
  void PaletteChanged(editing::PaletteChange) override {}
  void InventoryChanged() override {}
  void SetVisibility(view::Visibility, bool) override {}
  void ShowProperties() override {}
  void ShowItemList(const std::string&) override {}
  int ChosenPreset() const override { return -1; }
  int32_t PickFromPreset(int) override { return -1; }
  bool AllowBlockedPlacement() const override { return false; }
};

struct Crowd {
  testing::render::RenderSession session{1920, 1080};
  NullHost host;
  std::unique_ptr<editing::ToolBox> box;
  editing::ToolController* tools = nullptr;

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
    box = std::make_unique<editing::ToolBox>(editing::ToolResources{*session.doc,
                                                                    *session.renderer,
                                                                    session.view,
                                                                    {*session.frames, *session.protos, *session.lists},
                                                                    nullptr,
                                                                    &session.log,
                                                                    session.dir / "Undo" / "undo.dat"},
                                             host, host);
    tools = &box->Tools();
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
    crowd.tools->Selection().SelectAtPoint({700 + (step % 50) * 10, 400 + (step % 30) * 10});
    ++step;
  }
  state.counters["selected"] = crowd.session.doc->Objects().SelectedCount();
}
BENCHMARK(BM_PickAtPoint5000Objects)->Unit(benchmark::kMicrosecond);

void BM_BandSelect5000Objects(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  for (auto _ : state) crowd.tools->Selection().BandSelect(400, 200, 1500, 900);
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
    crowd.tools->Commands().Delete();
    crowd.tools->Commands().RestoreDeleteSnapshot();
  }
  state.counters["objects"] = crowd.session.doc->Objects().Total();
}
BENCHMARK(BM_Delete100AndUndo5000Objects)->Unit(benchmark::kMillisecond);

// One object moved by a hex (a step), then that step undone and redone, each
// pair timed: what Ctrl+Z and Ctrl+Y cost on the map of 5,000 objects.
void BM_UndoRedoMove5000Objects(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  mapdoc::CObjSet& objects = crowd.session.doc->Objects();
  objects.DeselectAll();
  int n = 0;
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (n++ == 2500) objects.Select(r.Pos());
  });
  crowd.tools->Selection().MoveSelected(1, 0);
  for (auto _ : state) {
    crowd.tools->Commands().Undo();
    crowd.tools->Commands().Redo();
  }
  state.counters["objects"] = objects.Total();
}
BENCHMARK(BM_UndoRedoMove5000Objects)->Unit(benchmark::kMillisecond);

// The same for a step that deleted 100 objects spread over the section.
void BM_UndoRedoDelete100Of5000Objects(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  mapdoc::CObjSet& objects = crowd.session.doc->Objects();
  objects.DeselectAll();
  int n = 0;
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (n++ % 50 == 0) objects.Select(r.Pos());
  });
  crowd.tools->Commands().Delete();
  for (auto _ : state) {
    crowd.tools->Commands().Undo();
    crowd.tools->Commands().Redo();
  }
  crowd.tools->Commands().Undo();
  state.counters["objects"] = objects.Total();
}
BENCHMARK(BM_UndoRedoDelete100Of5000Objects)->Unit(benchmark::kMillisecond);

// An edit with the end of its step: one object moved by a hex, which compares
// the map with the state of the last step.
void BM_MoveStep5000Objects(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  mapdoc::CObjSet& objects = crowd.session.doc->Objects();
  objects.DeselectAll();
  int n = 0;
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (n++ == 1000) objects.Select(r.Pos());
  });
  int dx = 1;
  for (auto _ : state) {
    crowd.tools->Selection().MoveSelected(dx, 0);
    dx = -dx;
  }
}
BENCHMARK(BM_MoveStep5000Objects)->Unit(benchmark::kMicrosecond);

// The memory of 1,000 steps on the map of 5,000 objects, in turn an object
// moved, a floor tile drawn, an object placed and an object turned, after a
// deletion of 100 objects: the counters give the steps' bytes.
void BM_HistoryOf1000Steps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto crowd = std::make_unique<Crowd>();
    mapdoc::MapDocument& doc = *crowd->session.doc;
    state.ResumeTiming();
    mapdoc::CObjSet& objects = doc.Objects();
    int n = 0;
    objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (n++ % 50 == 0) objects.Select(r.Pos());
    });
    crowd->tools->Commands().Delete();
    // Edits that change nothing (turning nothing) make no step: on until there are 1,000.
    for (int i = 1; doc.History().StepCount() < 1000 && i < 4000; ++i) {
      switch (i % 4) {
        case 0: {
          objects.DeselectAll();
          int k = 0;
          objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
            if (k++ == (i * 37) % 4000) objects.Select(r.Pos());
          });
          crowd->tools->Selection().MoveSelected(1, 0);
          break;
        }
        case 1:
          doc.Tiles().SetFloor(i % 100, (i / 100) % 100, 0, 3);
          doc.CommitStep();
          break;
        case 2:
          objects.AddObject(60 + i % 80, 150, 0, 2, testing::render::kTreeProto, 0);
          doc.CommitStep();
          break;
        default:
          objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
            if (r.IsSelected()) objects.SetDirection(r.Pos(), uint32_t(i % 6));
          });
          doc.CommitStep();
          break;
      }
    }
    state.counters["steps"] = double(doc.History().StepCount());
    state.counters["history_bytes"] = double(doc.History().StepBytes());
    state.counters["bytes_per_step"] = double(doc.History().StepBytes()) / double(doc.History().StepCount());
    state.counters["map_bytes"] = double(doc.Snapshot().size());
    state.PauseTiming();
    crowd.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HistoryOf1000Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
