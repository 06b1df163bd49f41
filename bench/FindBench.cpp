// Find over the real-size map (5,000 objects on three elevations, 400
// prototypes named in the message files): a search by name as the Find
// window runs it while the text is typed (names already looked up), the
// first search of a session (every name looked up in the message files), and
// a search that every object matches.
#include <benchmark/benchmark.h>

#include <memory>

#include "find/FindSession.h"
#include "gamekit/RealSizeGame.h"

namespace {

using namespace zorvil;

// The real-size game written once, and its map read as the editor reads it.
struct RealSize {
  testing::TempDir dir;
  gamekit::RealSizeGame game = gamekit::WriteRealSizeGame(dir / "game");
  testing::FindSession session{game.gameDir, dir.Path(), game.map};
};

testing::FindSession& Game() {
  static RealSize realSize;
  return realSize.session;
}

find::FindQuery ByName(const char* text) {
  find::FindQuery query;
  query.name = text;
  return query;
}

void Search(benchmark::State& state, const char* text, bool freshNames) {
  testing::FindSession& game = Game();
  auto names = std::make_unique<find::FindNames>(game.Names());
  const find::FindQuery query = ByName(text);
  size_t hits = find::FindObjects(game.Objects(), query, *names).size();  // prototypes read once
  for (auto _ : state) {
    if (freshNames) names = std::make_unique<find::FindNames>(game.Names());
    hits = find::FindObjects(game.Objects(), query, *names).size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = double(hits);
  state.counters["objects"] = double(game.Objects().Total());
}

// A part of a name that a few dozen objects carry ("scn0120 name" .. "scn0129 name").
void BM_FindByName(benchmark::State& state) { Search(state, "SCN012", false); }
void BM_FindByNameFirstSearch(benchmark::State& state) { Search(state, "SCN012", true); }
// Every object matches: the cost of copying 5,000 hits and sorting them.
void BM_FindByNameEveryObject(benchmark::State& state) { Search(state, "name", false); }

BENCHMARK(BM_FindByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByNameFirstSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByNameEveryObject)->Unit(benchmark::kMillisecond);

}  // namespace
