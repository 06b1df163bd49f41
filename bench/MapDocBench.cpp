// The map document on a heavy map: three elevations, 3,500 top-level objects
// holding 1,500 inventory entries, 60 scripts. Prototypes are a table lookup,
// as they are once the prototype set has them cached.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "HeavyMap.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/MapSettings.h"

namespace {

using namespace zorvil::mapdoc;
using zorvil::bench::CachedPrototypes;
using zorvil::bench::Heavy;
using zorvil::bench::HeavyBytes;
using zorvil::bench::kEntries;
using zorvil::bench::kTopLevel;

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    MapDocument doc(CachedPrototypes(Heavy()));
    if (doc.LoadBytes(HeavyBytes(), "heavy.map")) state.SkipWithError("refused");
    benchmark::DoNotOptimize(doc.Objects().Total());
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_WalkAllElevations(benchmark::State& state) {
  MapDocument doc(CachedPrototypes(Heavy()));
  doc.LoadBytes(HeavyBytes(), "heavy.map");
  CObjSet& objects = doc.Objects();
  for (auto _ : state) {
    size_t visited = 0;
    for (int e = 0; e < 3; ++e) {
      uint32_t number = 0;
      uint32_t left = 0;
      for (auto pos = objects.First(e, number); pos; pos = objects.Next(number, left, e)) {
        visited += objects.GetHex().column != -7;
      }
    }
    if (visited != kTopLevel + kEntries) state.SkipWithError("walk lost step");
    benchmark::DoNotOptimize(visited);
  }
}
BENCHMARK(BM_WalkAllElevations)->Unit(benchmark::kMicrosecond);

// Rebuilds are timed alone (manual time): each runs on a freshly loaded map.
template <typename Operation>
void TimeOnFreshMap(benchmark::State& state, Operation operation) {
  for (auto _ : state) {
    MapDocument doc(CachedPrototypes(Heavy()));
    doc.LoadBytes(HeavyBytes(), "heavy.map");
    const auto start = std::chrono::steady_clock::now();
    const bool done = operation(doc.Objects());
    const auto end = std::chrono::steady_clock::now();
    if (!done) state.SkipWithError("operation refused");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_AddObjectMiddleOfElevation0(benchmark::State& state) {
  // Hex 6050 lies in the middle of elevation 0's hexes.
  TimeOnFreshMap(state, [](CObjSet& objects) { return objects.AddObject(50, 30, 0, 3, 1, 2); });
}
BENCHMARK(BM_AddObjectMiddleOfElevation0)->UseManualTime()->Unit(benchmark::kMillisecond);

// Steady state: one document edited again and again reuses its buffers. The
// map grows by one object per iteration (200 iterations: 3,500 to 3,700).
void BM_AddObjectRepeated(benchmark::State& state) {
  MapDocument doc(CachedPrototypes(Heavy()));
  doc.LoadBytes(HeavyBytes(), "heavy.map");
  for (auto _ : state) {
    if (!doc.Objects().AddObject(50, 30, 0, 3, 1, 2)) state.SkipWithError("not added");
  }
}
BENCHMARK(BM_AddObjectRepeated)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_DeleteSelected100(benchmark::State& state) {
  for (auto _ : state) {
    MapDocument doc(CachedPrototypes(Heavy()));
    doc.LoadBytes(HeavyBytes(), "heavy.map");
    CObjSet& objects = doc.Objects();
    // Every 35th top-level object: 100 of 3,500, spread over the three elevations.
    int seen = 0;
    for (int e = 0; e < 3; ++e) {
      uint32_t number = 0;
      uint32_t left = 0;
      for (auto pos = objects.First(e, number); pos; pos = objects.Next(number, left, e)) {
        if (!objects.IsInventoryEntry() && ++seen % 35 == 0) objects.Select();
      }
    }
    const auto start = std::chrono::steady_clock::now();
    const bool done = objects.SelectedCount() == 100 && objects.DeleteSelected();
    const auto end = std::chrono::steady_clock::now();
    if (!done) state.SkipWithError("not deleted");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_DeleteSelected100)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Snapshot(benchmark::State& state) {
  MapDocument doc(CachedPrototypes(Heavy()));
  doc.LoadBytes(HeavyBytes(), "heavy.map");
  for (auto _ : state) benchmark::DoNotOptimize(doc.Snapshot());
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

void BM_SaveToFile(benchmark::State& state) {
  MapDocument doc(CachedPrototypes(Heavy()));
  doc.LoadBytes(HeavyBytes(), "heavy.map");
  const auto path = std::filesystem::temp_directory_path() / ("mapdocbench-" + std::to_string(::getpid()) + ".map");
  for (auto _ : state) {
    if (doc.Save(path)) state.SkipWithError("not saved");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

// The map's settings: a header field as one step of the edit history, and
// elevation 2 (a third of the objects) removed and added back, each a step
// that the history keeps as two whole files; then both steps undone.
void BM_SetHeaderFieldStep(benchmark::State& state) {
  MapDocument doc(CachedPrototypes(Heavy()));
  doc.LoadBytes(HeavyBytes(), "heavy.map");
  int64_t direction = 0;
  for (auto _ : state) {
    direction = (direction + 1) % 6;
    if (SetHeaderField(doc, HeaderField::EntranceDirection, direction)) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_SetHeaderFieldStep)->Unit(benchmark::kMicrosecond);

void BM_RemoveAndAddElevationWithUndo(benchmark::State& state) {
  MapDocument doc(CachedPrototypes(Heavy()));
  doc.LoadBytes(HeavyBytes(), "heavy.map");
  const auto all = zorvil::gamedata::ElevationSet::FirstOf(3);
  const auto two = zorvil::gamedata::ElevationSet::FirstOf(2);
  for (auto _ : state) {
    if (SetElevations(doc, two) || SetElevations(doc, all)) state.SkipWithError("refused");
    if (!doc.Undo() || !doc.Undo()) state.SkipWithError("no undo");
  }
}
BENCHMARK(BM_RemoveAndAddElevationWithUndo)->Unit(benchmark::kMillisecond);

}  // namespace
