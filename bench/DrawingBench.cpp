// Speed of the drawing primitives the renderer stands on: decoding an FRM into
// its atlas, one keyed blit of a floor tile, and the memcpy of a full-HD frame
// (the floor no redraw can beat).
#include <benchmark/benchmark.h>

#include <cstring>

#include "drawing/Surface.h"
#include "gamekit/FrmWriter.h"
#include "sprites/Frame.h"

namespace {

using namespace zorvil;

sprites::ColourTable Greys() {
  sprites::ColourTable t{};
  for (uint32_t i = 0; i < 256; ++i) t[i] = i * 0x010101u;
  return t;
}

// A critter-sized sprite: 6 directions of 10 frames of about 60 x 90 pixels, a quarter of them transparent.
std::vector<uint8_t> CritterFrm() {
  gamekit::FrmSprite sprite;
  for (int d = 0; d < 6; ++d) {
    std::vector<gamekit::FrmFrame> frames;
    for (int f = 0; f < 10; ++f) {
      gamekit::PixelCanvas canvas(58 + f % 4, 88 + d % 3);
      canvas.FillDiamond(0, 0, canvas.Width(), canvas.Height(), static_cast<uint8_t>(20 + f + d));
      frames.push_back(canvas.ToFrame());
    }
    sprite.directions.push_back(frames);
  }
  return gamekit::WriteFrm(sprite);
}

void BM_DecodeSixDirectionFrm(benchmark::State& state) {
  const std::vector<uint8_t> bytes = CritterFrm();
  const sprites::ColourTable colours = Greys();
  for (auto _ : state) {
    sprites::CFrame frame;
    benchmark::DoNotOptimize(frame.Load(bytes, colours));
    benchmark::DoNotOptimize(frame.Surface());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSixDirectionFrm);

// The floor tile: an 80 x 36 diamond, transparent corners.
void BM_KeyedBlitOfATile(benchmark::State& state) {
  gamekit::PixelCanvas canvas(80, 36);
  canvas.FillDiamond(0, 0, 80, 36, 100);
  gamekit::FrmSprite sprite;
  sprite.directions = {{canvas.ToFrame()}};
  sprites::CFrame tile;
  if (tile.Load(gamekit::WriteFrm(sprite), Greys())) {
    state.SkipWithError("tile refused");
    return;
  }
  drawing::Surface target(1920, 1080);
  int x = 0;
  for (auto _ : state) {
    target.BltKeyed(100 + x, 200, *tile.Surface(), {0, 0, 80, 36});
    x = (x + 1) & 63;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyedBlitOfATile);

void BM_MemcpyOfAFullHdFrame(benchmark::State& state) {
  const drawing::Surface source(1920, 1080);
  drawing::Surface target(1920, 1080);
  const size_t bytes = source.Pixels().size() * sizeof(uint32_t);
  for (auto _ : state) {
    std::memcpy(target.Row(0), source.Row(0), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyOfAFullHdFrame);

// The same copy through the opaque blit, to show it stays at the memcpy floor.
void BM_OpaqueBlitOfAFullHdFrame(benchmark::State& state) {
  const drawing::Surface source(1920, 1080);
  drawing::Surface target(1920, 1080);
  for (auto _ : state) {
    target.Blt(0, 0, source, source.Bounds());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.Pixels().size() * sizeof(uint32_t)));
}
BENCHMARK(BM_OpaqueBlitOfAFullHdFrame);

}  // namespace
