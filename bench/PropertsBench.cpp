// The properties window's refresh after a selection change: a critter
// selected among 2,000 objects (and all of them selected), its 32 rows, name, description and script read
// by the model, and (in builds with the GUI) the whole window refreshed on the
// offscreen platform.
#include <benchmark/benchmark.h>

#include "editing/PropertsFixture.h"
#ifdef ZORVIL_BENCH_WINDOW
#include <QApplication>

#include "properts/Properts.h"
#endif

namespace {

using namespace zorvil;
using namespace zorvil::editing::testing;

struct CrowdedMap : PropertsGame {
  CrowdedMap() {
    MapBuilder map(20);
    map.Elevations(1);
    for (int32_t hex = 1; hex <= 2000; ++hex) {
      map.Add(0, hex == 1000 ? render::Critter().AtHex(hex).Script(0x04000000, 1) : render::Wall().AtHex(hex));
    }
    map.Script(4, 0, 1);
    Open(map);
    Select(999);
  }
};

void BM_ModelRefreshCritter(benchmark::State& state) {
  CrowdedMap game;
  editing::CPropertiesModel model(game.Sources());
  model.SetDocument(game.doc.get());
  for (auto _ : state) {
    model.Refresh();
    size_t chars = 0;
    for (int row = 0; row < model.Rows(); ++row) chars += model.Label(row).size() + model.ValueText(row, false).size();
    chars += model.StatusCaption().size() + model.WindowCaption().size() + model.Heading().size() +
             model.Description().size() + model.ScriptDescription(model.ScriptItem()).size();
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_ModelRefreshCritter);

// All 2,000 objects selected: the words they share, the mixed flags and the
// state the window compares after every change of the map.
void BM_ModelRefreshAllSelected(benchmark::State& state) {
  CrowdedMap game;
  game.Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) { game.Objects().Select(r.Pos()); });
  editing::CPropertiesModel model(game.Sources());
  model.SetDocument(game.doc.get());
  for (auto _ : state) {
    model.Refresh();
    size_t chars = 0;
    for (int row = 0; row < model.Rows(); ++row) chars += model.ValueText(row, true).size();
    benchmark::DoNotOptimize(chars + model.Flags() + model.MixedFlags() + model.ShownState().size());
  }
}
BENCHMARK(BM_ModelRefreshAllSelected);

#ifdef ZORVIL_BENCH_WINDOW
void BM_WindowRefreshCritter(benchmark::State& state) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "PropertsBench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  CrowdedMap game;
  editing::TfrmProperties window(game.Sources(), game.messages);
  window.SetDocument(game.doc.get());
  for (auto _ : state) window.Refresh();
}
BENCHMARK(BM_WindowRefreshCritter);
#endif

}  // namespace
