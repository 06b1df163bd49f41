// The editor on a game of real size, through its real windows on Qt's
// offscreen platform: the first opening of a big map after start (palette,
// lists, prototypes, message files and every sprite included) beside a raw
// read of exactly the files it reads, opening the same map again, and a pan step at the map area of a maximised 1600 x 1000
// main window (1,470 x 760). Each reports the process's peak memory so far
// (max RSS) as the counter "peak_MB": for one game's own figure run its
// benchmarks alone (--benchmark_filter=installed). With
// --benchmark_repetitions=N the best run is given as "_min".
//
// The game is the gamekit's real-size game, written into a temporary folder
// at start. With ZORVIL_BENCH_GAME (a game folder) and ZORVIL_BENCH_MAP (a map
// file, or its name under the game's data/maps) set, the same benchmarks run on
// that game as well, named ".../installed".
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchEditor.h"
#include "drawing/Surface.h"
#include "gamekit/RealSizeGame.h"
#include "mapdoc/ObjSet.h"

namespace {

using zorvil::core::TfrmEnv;

double PeakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct GameToOpen {
  std::string label;
  std::filesystem::path gameDir;
  std::filesystem::path map;
};

// An editor on one game.
struct Editor : zorvil::bench::BenchEditor {
  GameToOpen game;

  explicit Editor(GameToOpen g) : game(std::move(g)) {
    gameDir = game.gameDir;
    map = game.map;
    MakeWindow();
  }
};

std::vector<GameToOpen>& Games() {
  static std::vector<GameToOpen> games;
  return games;
}

// One editor at a time; it ends before main returns, while Qt is still whole.
std::unique_ptr<Editor>& EditorSlot() {
  static std::unique_ptr<Editor> editor;
  return editor;
}

Editor& EditorFor(const GameToOpen& game) {
  std::unique_ptr<Editor>& slot = EditorSlot();
  if (!slot || slot->game.label != game.label) {
    slot.reset();
    slot = std::make_unique<Editor>(game);
  }
  return *slot;
}

// The log's lines, and how many of them say a file was missing or a number out of its list.
struct LogLines {
  int lines = 0;
  int missing = 0;
  std::string firstMissing;
};
LogLines CountLog(const std::filesystem::path& path) {
  LogLines count;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    ++count.lines;
    if (line.starts_with("Cannot open file") || line.starts_with("WARNING")) {
      if (count.missing++ == 0) count.firstMissing = line;
    }
  }
  return count;
}

void Report(benchmark::State& state, Editor& editor) {
  state.counters["peak_MB"] = PeakMegabytes();
  if (editor.Loaded()) state.counters["objects"] = double(editor.mdi->frmEnv->Document().Objects().Total());
  const LogLines log = CountLog(editor.mdi->Log().Path());
  state.counters["log_lines"] = log.lines;
  // The real-size game is complete: a missing file would make the numbers meaningless.
  if (editor.game.label == "realsize" && log.missing > 0) {
    state.SkipWithError(("the game is not complete: " + log.firstMissing).c_str());
  }
  if (!editor.messages.messages.empty())
    state.SkipWithError(("message box: " + editor.messages.messages.front().text).c_str());
}

// One question to the game-file lookup: the path and whether it was found.
struct Lookup {
  std::string path;
  bool found = false;
};

// Every lookup of the first opening after start, in order, recorded once per game.
const std::vector<Lookup>& FirstOpeningLookups(Editor& editor) {
  static std::map<std::string, std::vector<Lookup>> recorded;
  auto [it, added] = recorded.try_emplace(editor.game.label);
  if (!added) return it->second;
  editor.mdi.reset();
  editor.MakeWindow();
  std::vector<Lookup>& lookups = it->second;
  editor.mdi->Utilites().SetLookupRecorder(
      [&lookups](const std::string& path, bool found) { lookups.push_back({path, found}); });
  editor.Open();
  editor.mdi->Utilites().SetLookupRecorder({});
  return lookups;
}

// A lookup as a fresh main window has it: the editor's folders, nothing listed or opened yet.
std::unique_ptr<zorvil::gamedata::CUtilites> FreshLookup(Editor& editor) {
  const zorvil::gamedata::CUtilites& used = editor.mdi->Utilites();
  auto files = std::make_unique<zorvil::gamedata::CUtilites>(editor.messages, editor.dir / "settings.ini");
  files->StartDir = used.StartDir;
  files->GameDir = used.GameDir;
  files->DataDir = used.DataDir;
  return files;
}

// The raw read: the map file, then every lookup of the opening through `files`
// with all bytes of each file found read (an archive member unpacked), nothing
// parsed. Returns the bytes read.
size_t ReadRaw(zorvil::gamedata::CUtilites& files, const std::vector<Lookup>& lookups,
               const std::filesystem::path& map) {
  std::ifstream in(map, std::ios::binary);
  size_t bytes = std::vector<char>(std::istreambuf_iterator<char>(in), {}).size();
  for (const Lookup& lookup : lookups) {
    if (const std::optional<std::vector<uint8_t>> file = files.ReadWholeGameFile(lookup.path)) bytes += file->size();
  }
  return bytes;
}

void ReportLookups(benchmark::State& state, const std::vector<Lookup>& lookups) {
  state.counters["files"] =
      double(1 + std::count_if(lookups.begin(), lookups.end(), [](const Lookup& l) { return l.found; }));
  state.counters["lookups"] = double(lookups.size());
}

// Exactly what the first opening reads, raw, from a fresh lookup (made and
// dropped outside the timing, as the main window is for the first opening).
void RawRead(benchmark::State& state, const GameToOpen& game) {
  Editor& editor = EditorFor(game);
  const std::vector<Lookup>& lookups = FirstOpeningLookups(editor);
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<zorvil::gamedata::CUtilites> files = FreshLookup(editor);
    state.ResumeTiming();
    bytes = ReadRaw(*files, lookups, editor.game.map);
    state.PauseTiming();
    files.reset();
    state.ResumeTiming();
  }
  ReportLookups(state, lookups);
  state.counters["raw_MB"] = double(bytes) / (1024.0 * 1024.0);
}

// Paused: a fresh main window, as at start, and the raw read of the files the
// opening reads (wall time, as "raw_ms"). Timed: the opening from the Open
// command to the first picture. "per_raw" is the opening's wall time over the
// raw read's, the two taken in turn in each iteration.
void FirstOpen(benchmark::State& state, const GameToOpen& game) {
  using Clock = std::chrono::steady_clock;
  Editor& editor = EditorFor(game);
  const std::vector<Lookup>& lookups = FirstOpeningLookups(editor);
  Clock::duration opening{}, raw{};
  for (auto _ : state) {
    state.PauseTiming();
    editor.mdi.reset();
    editor.MakeWindow();
    {
      std::unique_ptr<zorvil::gamedata::CUtilites> files = FreshLookup(editor);
      const Clock::time_point start = Clock::now();
      benchmark::DoNotOptimize(ReadRaw(*files, lookups, editor.game.map));
      raw += Clock::now() - start;
    }
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    editor.Open();
    opening += Clock::now() - start;
  }
  if (!editor.Loaded()) state.SkipWithError("the map was not loaded");
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  state.counters["raw_ms"] = benchmark::Counter(ms(raw), benchmark::Counter::kAvgIterations);
  if (raw.count() > 0) state.counters["per_raw"] = ms(opening) / ms(raw);
  ReportLookups(state, lookups);
  Report(state, editor);
}

void OpenAgain(benchmark::State& state, const GameToOpen& game) {
  Editor& editor = EditorFor(game);
  editor.Open();
  for (auto _ : state) editor.Open();
  if (!editor.Loaded()) state.SkipWithError("the map was not loaded");
  Report(state, editor);
}

// The editor's map window with the map open, or nullptr (the benchmark skipped) when it cannot be loaded.
TfrmEnv* OpenedWindow(benchmark::State& state, Editor& editor) {
  if (!editor.Loaded()) editor.Open();
  if (!editor.Loaded()) {
    state.SkipWithError("the map was not loaded");
    return nullptr;
  }
  return editor.mdi->frmEnv;
}

// A redraw and its presenting, back and forth along the map as a hand-tool drag moves it.
void PanStep(benchmark::State& state, const GameToOpen& game) {
  Editor& editor = EditorFor(game);
  TfrmEnv* window = OpenedWindow(state, editor);
  if (window == nullptr) return;
  TfrmEnv& env = *window;
  int step = 0;
  int moved = 0;
  for (auto _ : state) {
    env.View().scrollX += (step++ / 50) % 2 == 0 ? 8 : -8;
    env.View().scrollY += (step / 100) % 2 == 0 ? 3 : -3;
    env.Redraw(false);
    moved += env.Renderer().LastRedrawMoved() ? 1 : 0;
    env.imgMap->repaint();
  }
  state.counters["width"] = env.Area().width;
  state.counters["height"] = env.Area().height;
  // The share of steps that moved the picture and drew only the uncovered strips.
  state.counters["moved"] = step > 0 ? double(moved) / step : 0.0;
  Report(state, editor);
}

double Best(const std::vector<double>& values);

// A copy of a picture of the pan step's panel size (1,470 x 760) from one
// surface to another: the yardstick of a pan step, run beside it.
void BM_CopyPanelPicture(benchmark::State& state) {
  zorvil::drawing::Surface from(1470, 760), to(1470, 760);
  from.FillRect(from.Bounds(), 0x123456);
  for (auto _ : state) {
    to.Blt(0, 0, from, from.Bounds());
    benchmark::DoNotOptimize(to.Row(0));
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = double(from.Width()) * from.Height();
}
BENCHMARK(BM_CopyPanelPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Best);

// The whole shown elevation in the middle of the map area at zoom 1/denominator.
void LookAtWholeElevation(TfrmEnv& env, int denominator) {
  env.View().zoom = {1, denominator};
  // The middle of the elevation's tiles: tile (50, 50)'s image corner.
  env.View().CentreOn({4752 - 48 * 50 + 32 * 50 + 40, 12 * 50 + 24 * 50 + 18}, env.imgMap->width(),
                      env.imgMap->height());
}

// A full redraw and its presenting at zoom 1/range(0), the view on the
// middle of the elevation: at 1/8 the whole elevation, at 1 the part of it the
// same window shows.
void ZoomRedraw(benchmark::State& state, const GameToOpen& game) {
  Editor& editor = EditorFor(game);
  TfrmEnv* window = OpenedWindow(state, editor);
  if (window == nullptr) return;
  TfrmEnv& env = *window;
  LookAtWholeElevation(env, int(state.range(0)));
  env.Redraw(true);  // the shrunk sprites of this level are made once, before timing
  for (auto _ : state) {
    env.Redraw(true);
    env.imgMap->repaint();
  }
  LookAtWholeElevation(env, 1);
  Report(state, editor);
}

// Zooming one step in and out around the middle of the map panel, each step
// a full redraw at the new level, between 1/range(0) and the next level up:
// the shrunk sprites already made (as after the first visit to a level).
void ZoomStep(benchmark::State& state, const GameToOpen& game) {
  Editor& editor = EditorFor(game);
  TfrmEnv* window = OpenedWindow(state, editor);
  if (window == nullptr) return;
  TfrmEnv& env = *window;
  LookAtWholeElevation(env, int(state.range(0)));
  env.Redraw(true);
  env.ZoomIn();
  int step = 0;
  for (auto _ : state) {
    if (step++ % 2 == 0) {
      env.ZoomOut();
    } else {
      env.ZoomIn();
    }
    env.imgMap->repaint();
  }
  LookAtWholeElevation(env, 1);
  Report(state, editor);
}

// The first step to a level after start: the sprites shrunk then (paused: a
// fresh main window and the opening, so that no shrunk sprite is kept).
void ZoomFirstStep(benchmark::State& state, const GameToOpen& game) {
  Editor& editor = EditorFor(game);
  for (auto _ : state) {
    state.PauseTiming();
    editor.mdi.reset();
    editor.MakeWindow();
    editor.Open();
    TfrmEnv& env = *editor.mdi->frmEnv;
    LookAtWholeElevation(env, 1);
    env.View().zoom = {2, 1};
    env.Redraw(true);
    state.ResumeTiming();
    env.SetZoom({1, int(state.range(0))}, {env.imgMap->width() / 2, env.imgMap->height() / 2});
    env.imgMap->repaint();
  }
  if (!editor.Loaded()) state.SkipWithError("the map was not loaded");
  Report(state, editor);
}

// The map named by ZORVIL_BENCH_MAP: a path, or a name under the game's data/maps.
std::filesystem::path InstalledMap(const std::filesystem::path& gameDir, const std::filesystem::path& name) {
  if (std::filesystem::exists(name)) return std::filesystem::absolute(name);
  return gameDir / "data" / "maps" / name;
}

// The best of the repetitions (--benchmark_repetitions=N): on a shared machine the others wait for the processor.
double Best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void Register(const GameToOpen& game) {
  const std::string suffix = "/" + game.label;
  benchmark::RegisterBenchmark(("BM_RawRead" + suffix).c_str(), RawRead, game)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", Best);
  benchmark::RegisterBenchmark(("BM_FirstOpen" + suffix).c_str(), FirstOpen, game)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(10)
      ->ComputeStatistics("min", Best);
  benchmark::RegisterBenchmark(("BM_OpenAgain" + suffix).c_str(), OpenAgain, game)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", Best);
  benchmark::RegisterBenchmark(("BM_PanStep" + suffix).c_str(), PanStep, game)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", Best);
  benchmark::RegisterBenchmark(("BM_ZoomRedraw" + suffix).c_str(), ZoomRedraw, game)
      ->ArgName("zoom_1_over")
      ->Args({1})
      ->Args({2})
      ->Args({4})
      ->Args({8})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", Best);
  benchmark::RegisterBenchmark(("BM_ZoomStep" + suffix).c_str(), ZoomStep, game)
      ->ArgName("zoom_1_over")
      ->Args({8})
      ->Args({2})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", Best);
  benchmark::RegisterBenchmark(("BM_ZoomFirstStep" + suffix).c_str(), ZoomFirstStep, game)
      ->ArgName("zoom_1_over")
      ->Args({8})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(5)
      ->ComputeStatistics("min", Best);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  zorvil::testing::TempDir fixture;
  const zorvil::gamekit::RealSizeGame written = zorvil::gamekit::WriteRealSizeGame(fixture / "game");
  Games().push_back({"realsize", written.gameDir, written.map});
  const char* installedGame = std::getenv("ZORVIL_BENCH_GAME");
  const char* installedMap = std::getenv("ZORVIL_BENCH_MAP");
  if (installedGame != nullptr && *installedGame != '\0' && installedMap != nullptr && *installedMap != '\0') {
    const std::filesystem::path gameDir = std::filesystem::absolute(installedGame);
    Games().push_back({"installed", gameDir, InstalledMap(gameDir, installedMap)});
  }
  for (const GameToOpen& game : Games()) Register(game);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EditorSlot().reset();
  return 0;
}
