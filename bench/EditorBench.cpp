// The editor as a user meets it, on the demo game: opening its largest map
// from the Open command to the first picture presented on the map panel, and
// panning at the map area of a 1600 x 1000 main window (a redraw and its
// presenting per step), and a placement-preview step at that size. Runs the real windows on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchEditor.h"
#include "gamekit/DemoGame.h"

namespace {

using zorvil::core::TfrmEnv;

// The demo game in the editor's temporary folder, its largest map, and a main window on it.
struct Editor : zorvil::bench::BenchEditor {
  Editor() {
    gameDir = dir / "game";
    zorvil::gamekit::demo::WriteDemoGame(gameDir, {});
    uintmax_t size = 0;
    for (const auto& entry : std::filesystem::directory_iterator(gameDir / "data" / "maps")) {
      if (entry.file_size() > size) {
        size = entry.file_size();
        map = entry.path();
      }
    }
    MakeWindow();
  }
};

// The editor lives until main ends it, while Qt is still whole: windows
// destroyed by static destruction would outlive Qt's own thread data.
std::unique_ptr<Editor>& EditorSlot() {
  static std::unique_ptr<Editor> editor;
  return editor;
}

Editor& TheEditor() {
  if (!EditorSlot()) EditorSlot() = std::make_unique<Editor>();
  return *EditorSlot();
}

void BM_OpenLargestDemoMap(benchmark::State& state) {
  Editor& editor = TheEditor();
  editor.Open();  // the first opening also reads the game's lists and palette
  for (auto _ : state) editor.Open();
  state.SetLabel(editor.map.filename().string());
}
BENCHMARK(BM_OpenLargestDemoMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first opening after start: the palette, lists, prototypes and message
// files are read and the sprite cache made before the map itself.
void BM_FirstOpenLargestDemoMap(benchmark::State& state) {
  Editor& editor = TheEditor();
  for (auto _ : state) {
    state.PauseTiming();
    editor.mdi.reset();
    editor.MakeWindow();
    state.ResumeTiming();
    editor.Open();
  }
}
BENCHMARK(BM_FirstOpenLargestDemoMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_PanRedrawAndPresent(benchmark::State& state) {
  Editor& editor = TheEditor();
  if (editor.mdi->frmEnv == nullptr) editor.Open();
  TfrmEnv& env = *editor.mdi->frmEnv;
  int step = 0;
  for (auto _ : state) {
    // Back and forth along the map, as a hand-tool drag does.
    env.View().scrollX += (step++ / 50) % 2 == 0 ? 8 : -8;
    env.View().scrollY += 3;
    env.Redraw(false);
    env.imgMap->repaint();
  }
  state.counters["width"] = env.Area().width;
  state.counters["height"] = env.Area().height;
}
BENCHMARK(BM_PanRedrawAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of the placement preview: the pointer moves to the next hex in the
// draw-objects tool with a scenery object picked; the map is redrawn, the
// ghost drawn over it and presented. To be compared with a pan step.
void BM_PlacementPreviewStep(benchmark::State& state) {
  Editor& editor = TheEditor();
  if (editor.mdi->frmEnv == nullptr) editor.Open();
  TfrmEnv& env = *editor.mdi->frmEnv;
  env.Controller().Placement().PalettePicked(zorvil::view::kTabScenery, 1);
  int step = 0;
  for (auto _ : state) {
    // Across the panel, one hex (32 pixels) a step.
    const int x = 100 + (step++ % 30) * 32;
    env.imgMapMouseMove({Qt::NoButton, Qt::NoButton, Qt::NoModifier, x, 300});
    env.imgMap->repaint();
  }
  editor.mdi->PressTool(zorvil::editing::kToolHand);
}
BENCHMARK(BM_PlacementPreviewStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EditorSlot().reset();
  return 0;
}
