// Loading 2,000 PRO files through the game-file lookup, as the first opening of
// a big map does: a fresh prototype set reads every prototype of a 2,000-line
// items list once, marking each as used. The files are loose in the start
// folder or packed in master.dat; with and without the log's three lines per file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "gamekit/DatWriter.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"
#include "support/TestSupport.h"

namespace {

using namespace zorvil;

constexpr uint32_t kProCount = 2000;

std::string ProName(uint32_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "%08u.pro", index);
  return name;
}

// The items list and its 2,000 weapon prototypes, as loose files in the start
// folder or as zlib members of the game folder's master.dat.
void WriteGame(const std::filesystem::path& start, const std::filesystem::path& gameDir, bool archived) {
  std::vector<std::string> lines;
  gamekit::DatWriter2 master;
  for (uint32_t i = 1; i <= kProCount; ++i) {
    lines.push_back(ProName(i));
    const std::vector<uint8_t> pro = gamekit::ProBuilder(0, i).NameMsg(100 * i).Subtype(3).Bytes();
    if (archived) {
      master.Add("PROTO\\ITEMS\\" + lines.back(), pro, gamekit::Compress::Zlib);
    } else {
      testing::WriteFile(start / "proto" / "items" / lines.back(), pro);
    }
  }
  testing::WriteFile(start / "proto" / "items" / "items.lst", gamekit::LstText(lines));
  if (archived) testing::WriteFile(gameDir / "master.dat", master.Bytes());
}

void LoadAll(benchmark::State& state, bool archived, bool withLog) {
  testing::TempDir dir;
  WriteGame(dir.Path(), dir / "game", archived);
  testing::RecordingMessages messages;
  gamedata::CUtilites utilites(messages, dir / "settings.ini");
  utilites.StartDir = dir.Path().string();
  utilites.DataDir = (dir / "data").string();
  utilites.GameDir = (dir / "game").string();
  const gamedata::CListFiles lists(utilites);
  // A log in a folder that does not exist is off: Write does nothing.
  const std::filesystem::path logPath = withLog ? dir / "zorvil.log" : dir / "none" / "zorvil.log";

  for (auto _ : state) {
    const gamedata::CLog log(logPath);  // empties the file, as every run of the editor does
    gamedata::CProSet protos(utilites, lists, log);
    for (uint32_t i = 1; i <= kProCount; ++i) protos.LoadPro(0, i, true);
    benchmark::DoNotOptimize(protos.UsedCount);
    if (!protos.Element(0, 1)->Loaded() || !protos.Element(0, kProCount)->Loaded()) {
      state.SkipWithError("prototypes were not found");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kProCount);
}

void BM_LoadPro2000Loose(benchmark::State& state) { LoadAll(state, false, true); }
void BM_LoadPro2000LooseWithoutLog(benchmark::State& state) { LoadAll(state, false, false); }
void BM_LoadPro2000FromArchive(benchmark::State& state) { LoadAll(state, true, true); }
void BM_LoadPro2000FromArchiveWithoutLog(benchmark::State& state) { LoadAll(state, true, false); }

BENCHMARK(BM_LoadPro2000Loose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPro2000LooseWithoutLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPro2000FromArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPro2000FromArchiveWithoutLog)->Unit(benchmark::kMillisecond);

}  // namespace
