// Map redraw speed on a dense map of the render game: every floor and roof
// tile set and 3,000 objects on the shown elevation (scenery, items, critters,
// walls, misc and blockers, spread over the whole map). Redraw times are also
// given as a multiple of copying one 1920 x 1080 picture with memcpy, the
// floor any full repaint of such a surface has to pay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "mapdoc/RecordView.h"
#include "view/RenderSession.h"

namespace {

using zorvil::gamekit::MapBuilder;
using zorvil::gamekit::MapObject;
using zorvil::testing::render::RenderSession;
namespace render = zorvil::testing::render;
namespace view = zorvil::view;

constexpr int kObjects = 3000;

MapBuilder DenseMap() {
  MapBuilder map;
  map.Elevations(1).FillTiles(render::kFloorTile, render::kRoofTile);
  // A fixed scatter over the 200 x 200 hexes (a linear congruential walk).
  uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < kObjects; ++i) {
    const int hex = int(next() % 40000u);
    MapObject object = render::Tree();
    switch (i % 8) {
      case 0:
        object = render::Crate();
        break;
      case 1:
        object = render::Critter();
        break;
      case 2:
        object = render::Wall();
        break;
      case 3:
        object = render::Misc();
        break;
      case 4:
        object = render::Blocker(2, 67);
        break;
      default:
        break;
    }
    map.Add(0, object.AtHex(hex).Flags(i % 3 == 0 ? zorvil::mapdoc::kNoBlockFlag : 0));
  }
  return map;
}

double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU seconds for one memcpy of a 1920 x 1080 32-bit picture, averaged over
// many copies and measured as the benchmarks measure (thread CPU time), so
// the multiples stay meaningful on a busy machine.
double MemcpySeconds() {
  static const double seconds = [] {
    std::vector<uint32_t> from(1920 * 1080, 0x123456), to(1920 * 1080);
    constexpr int kRuns = 300;
    std::memcpy(to.data(), from.data(), from.size() * 4);  // first touch of the pages
    const double start = CpuNow();
    for (int run = 0; run < kRuns; ++run) {
      std::memcpy(to.data(), from.data(), from.size() * 4);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    return (CpuNow() - start) / kRuns;
  }();
  return seconds;
}

// One session per picture size, loaded once for all benchmarks.
RenderSession& Session(int width, int height) {
  static std::vector<std::unique_ptr<RenderSession>> sessions;
  for (const auto& s : sessions) {
    if (s->renderer->MapAreaWidth() == width && s->renderer->MapAreaHeight() == height) return *s;
  }
  sessions.push_back(std::make_unique<RenderSession>(width, height));
  sessions.back()->Open(DenseMap());
  return *sessions.back();
}

void BM_Memcpy1920x1080(benchmark::State& state) {
  std::vector<uint32_t> from(1920 * 1080, 0x123456), to(1920 * 1080);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy1920x1080);

// Args: width, height, hex grid shown.
void BM_FullRedraw(benchmark::State& state) {
  RenderSession& s = Session(int(state.range(0)), int(state.range(1)));
  s.View().visible[view::kShowHexGrid] = state.range(2) != 0;
  const double start = CpuNow();
  for (auto _ : state) {
    s.renderer->FullRedraw();
    benchmark::ClobberMemory();
  }
  const double perRedraw = (CpuNow() - start) / double(state.iterations());
  s.View().visible[view::kShowHexGrid] = false;
  // CPU time of one redraw as a multiple of one memcpy of 1920 x 1080.
  state.counters["memcpys"] = perRedraw / MemcpySeconds();
}
BENCHMARK(BM_FullRedraw)
    ->ArgNames({"w", "h", "hex"})
    ->Args({1280, 1024, 0})
    ->Args({1280, 1024, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ScrollRedrawUnmoved(benchmark::State& state) {
  RenderSession& s = Session(1920, 1080);
  s.renderer->FullRedraw();
  for (auto _ : state) benchmark::DoNotOptimize(s.renderer->ScrollRedraw());
}
BENCHMARK(BM_ScrollRedrawUnmoved);

void BM_LoadMapArtCached(benchmark::State& state) {
  RenderSession& s = Session(1280, 1024);
  for (auto _ : state) {
    s.frames->ResetUsage();
    s.frames->LoadMapArt(s.doc->Tiles(), s.doc->Objects());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * (20000 + kObjects));
  state.SetLabel("10,000 floor + 10,000 roof tiles + 3,000 objects");
}
BENCHMARK(BM_LoadMapArtCached)->Unit(benchmark::kMillisecond);

}  // namespace
