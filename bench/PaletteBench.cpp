// Object palette redraw speed on a 1,600-pixel panel (18 cells) with every
// sprite it shows already in the cache: the cost of each scroll step or pick.
// Pictures of several sizes are scaled into their boxes and every cell's label
// is written through Qt's fonts.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "view/PaletteSession.h"

namespace {

using zorvil::testing::render::PaletteSession;
namespace render = zorvil::testing::render;
namespace view = zorvil::view;

constexpr int kPanelWidth = 1600;
constexpr int kPanelHeight = 88;

// The labels need a running application for their fonts.
void EnsureApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "PaletteBench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

PaletteSession& Session() {
  static PaletteSession session;
  return session;
}

// All entries of the scenery tab from prototype 9 on: the tree, wide, tall, small and six-direction pictures in turn.
void BM_PaletteRedrawScenery(benchmark::State& state) {
  EnsureApplication();
  PaletteSession& s = Session();
  view::CObjectPalette palette;
  palette.SetCells(view::PaletteCellsFor(kPanelWidth));
  palette.Setup(view::kTabScenery, s.Sources());
  palette.SetScrollPosition(9);
  zorvil::drawing::Surface surface(kPanelWidth, kPanelHeight);
  palette.Draw(surface, s.Sources(), 12, 14);  // fills the cache
  for (auto _ : state) {
    palette.Draw(surface, s.Sources(), 12, 14);
    benchmark::ClobberMemory();
  }
  int cells = 0;
  for (const int32_t entry : palette.CellSlots()) cells += entry >= 0;
  state.counters["cells"] = cells;
}
BENCHMARK(BM_PaletteRedrawScenery)->Unit(benchmark::kMicrosecond);

// Map entries of the tiles tab scrolled to its end: the in-use count is walked over the 3,000-entry list.
void BM_PaletteRedrawTilesInUse(benchmark::State& state) {
  EnsureApplication();
  PaletteSession& s = Session();
  for (uint16_t n = 10; n < render::kPaletteTileEntries; n += 10) s.frames->LoadTileSprite(n);
  view::CObjectPalette palette;
  palette.SetCells(view::PaletteCellsFor(kPanelWidth));
  palette.SetWorldMode(false);
  palette.Setup(view::kTabTiles, s.Sources());
  palette.SetScrollPosition(palette.ScrollMaximum());
  zorvil::drawing::Surface surface(kPanelWidth, kPanelHeight);
  palette.Draw(surface, s.Sources(), -1, -1);
  for (auto _ : state) {
    palette.Draw(surface, s.Sources(), -1, -1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaletteRedrawTilesInUse)->Unit(benchmark::kMicrosecond);

}  // namespace
