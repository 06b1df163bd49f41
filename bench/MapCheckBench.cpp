// The map check on the gamekit's real-size game: one check of its 5,000-object
// map (the game and the map loaded once, outside the timing), as the editor
// runs it after every step; and a folder of 150 such maps read and checked,
// on 1 and 2 threads, as `zorvil-tool map check` does (the game read once,
// outside the timing). The reading of the game is timed on its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "gamekit/RealSizeGame.h"
#include "mapcheck/FolderCheck.h"
#include "mapdoc/MapDocument.h"
#include "support/TestSupport.h"

namespace {

using namespace zorvil;

constexpr int kFolderMaps = 150;

struct Game {
  testing::TempDir dir;
  testing::RecordingMessages messages;
  gamekit::RealSizeGame game;
  std::unique_ptr<gamedata::CUtilites> utilites;
  std::vector<std::filesystem::path> folder;

  Game() {
    game = gamekit::WriteRealSizeGame(dir / "game");
    utilites = std::make_unique<gamedata::CUtilites>(messages, dir / "settings.ini");
    utilites->StartDir = (dir / "start").string();
    utilites->GameDir = game.gameDir.string();
    utilites->DataDir = (game.gameDir / "data").string();
    std::filesystem::create_directories(dir / "folder");
    for (int i = 0; i < kFolderMaps; ++i) {
      const std::filesystem::path copy = dir / "folder" / ("map" + std::to_string(i) + ".map");
      std::filesystem::copy_file(game.map, copy);
      folder.push_back(copy);
    }
  }

  std::unique_ptr<mapcheck::CheckGame> Read() {
    const gamedata::CLog log{std::filesystem::path()};
    const gamedata::CListFiles lists(*utilites);
    gamedata::CProSet prototypes(*utilites, lists, log);
    const gamedata::CMsg names(*utilites);
    return mapcheck::CheckGame::Load(*utilites, lists, prototypes, names);
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

void BM_ReadGame(benchmark::State& state) {
  Game& g = TheGame();
  for (auto _ : state) benchmark::DoNotOptimize(g.Read());
}
BENCHMARK(BM_ReadGame)->Unit(benchmark::kMillisecond);

void BM_CheckOneMap(benchmark::State& state) {
  Game& g = TheGame();
  const std::unique_ptr<mapcheck::CheckGame> game = g.Read();
  mapdoc::MapDocument document(game->MapPrototypes());
  if (document.Load(g.game.map)) {
    state.SkipWithError("the real-size map does not open");
    return;
  }
  size_t problems = 0;
  for (auto _ : state) problems = mapcheck::CheckMap(mapcheck::PartsOf(document), *game).size();
  state.counters["objects"] = double(document.Objects().Total());
  state.counters["problems"] = double(problems);
}
BENCHMARK(BM_CheckOneMap)->Unit(benchmark::kMillisecond);

void BM_CheckFolder(benchmark::State& state) {
  Game& g = TheGame();
  const std::unique_ptr<mapcheck::CheckGame> game = g.Read();
  for (auto _ : state) {
    benchmark::DoNotOptimize(mapcheck::CheckFiles(g.folder, *game, unsigned(state.range(0))));
  }
  state.counters["maps"] = kFolderMaps;
}
BENCHMARK(BM_CheckFolder)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
