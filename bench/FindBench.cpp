// Find over the real-size map (5,000 objects on three elevations, 400
// prototypes named in the message files): a search by name as the Find
// window runs it while the text is typed (names already looked up), the
// first search of a session (every name looked up in the message files), and
// a search that every object matches.
#include <benchmark/benchmark.h>

#include <memory>

#include "find/Find.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "gamekit/RealSizeGame.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/MapPrototypes.h"
#include "support/TestSupport.h"

namespace {

using namespace zorvil;

struct Session {
  testing::TempDir dir;
  testing::RecordingMessages messages;
  std::unique_ptr<gamedata::CUtilites> utilites;
  gamedata::CLog log{std::filesystem::path()};
  std::unique_ptr<gamedata::CListFiles> lists;
  std::unique_ptr<gamedata::CProSet> prototypes;
  std::unique_ptr<gamedata::CMsg> texts;
  std::unique_ptr<mapdoc::MapDocument> document;

  Session() {
    const gamekit::RealSizeGame game = gamekit::WriteRealSizeGame(dir / "game");
    utilites = std::make_unique<gamedata::CUtilites>(messages, dir / "settings.ini");
    utilites->KeepUndoFile = true;
    utilites->StartDir = dir.Path().string();
    utilites->GameDir = game.gameDir.string();
    utilites->DataDir = (game.gameDir / "data").string();
    lists = std::make_unique<gamedata::CListFiles>(*utilites);
    prototypes = std::make_unique<gamedata::CProSet>(*utilites, *lists, log);
    texts = std::make_unique<gamedata::CMsg>(*utilites);
    document = std::make_unique<mapdoc::MapDocument>(mapdoc::PrototypesOf(*prototypes));
    if (document->Load(game.map)) throw std::runtime_error("the real-size map cannot be read");
  }
};

Session& Game() {
  static Session session;
  return session;
}

find::FindQuery ByName(const char* text) {
  find::FindQuery query;
  query.name = text;
  return query;
}

void Search(benchmark::State& state, const char* text, bool freshNames) {
  Session& game = Game();
  auto names = std::make_unique<find::FindNames>(*game.prototypes, *game.texts, *game.lists);
  const find::FindQuery query = ByName(text);
  size_t hits = find::FindObjects(game.document->Objects(), query, *names).size();  // prototypes read once
  for (auto _ : state) {
    if (freshNames) names = std::make_unique<find::FindNames>(*game.prototypes, *game.texts, *game.lists);
    hits = find::FindObjects(game.document->Objects(), query, *names).size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = double(hits);
  state.counters["objects"] = double(game.document->Objects().Total());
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
