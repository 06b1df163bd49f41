// Floor and roof tiles of the demo game. A tile is the diamond spanned by one
// step along a tile column and one along a tile row; a pixel belongs to it when
// its centre lies in the half-open diamond, so neighbouring tiles meet without
// gaps or overlaps. Textures are laid out in the diamond's own coordinates
// (u, v) and repeat with period 1, so equal tiles join without seams.

#include <cmath>
#include <functional>

#include "gamekit/DemoArt.h"
#include "gamekit/DemoIso.h"

namespace zorvil::gamekit::demo {

namespace {

constexpr int kTileWidth = 80;
constexpr int kTileHeight = 36;
// The diamond's top corner in the tile picture.
constexpr int kTopX = 48;

using TileShader = std::function<uint8_t(double u, double v, int x, int y)>;

Picture DrawTile(const TileShader& shader) {
  Canvas canvas(0, 0, kTileWidth, kTileHeight);
  for (int y = 0; y < kTileHeight; ++y) {
    for (int x = 0; x < kTileWidth; ++x) {
      // Doubled pixel centre relative to the top corner, then the diamond
      // coordinates times 3072, all in exact integers.
      const int dx = 2 * x + 1 - 2 * kTopX;
      const int dy = 2 * y + 1;
      const int un = 32 * dy - 24 * dx;
      const int vn = 12 * dx + 48 * dy;
      if (un < 0 || un >= 3072 || vn < 0 || vn >= 3072) continue;
      canvas.Set(x, y, shader(un / 3072.0, vn / 3072.0, x, y));
    }
  }
  return canvas.Whole();
}

// Distance in screen pixels between two points given in diamond coordinates.
double ScreenDistance(double du, double dv) {
  const Vec2 d = kTileA * du + kTileB * dv;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Periodic cells: the distance to the nearest and second nearest cell centre
// of a grid of `cells` x `cells` jittered points, and the nearest cell's id.
struct CellHit {
  double nearest;
  double second;
  uint32_t id;
};
CellHit Cells(double u, double v, int cells, uint32_t seed) {
  CellHit hit{1e9, 1e9, 0};
  const int cu = int(std::floor(u * cells));
  const int cv = int(std::floor(v * cells));
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const int gu = cu + i, gv = cv + j;
      const uint32_t wu = uint32_t((gu % cells + cells) % cells), wv = uint32_t((gv % cells + cells) % cells);
      const double pu = (gu + 0.2 + 0.6 * Random01(seed, wu, wv, 1)) / cells;
      const double pv = (gv + 0.2 + 0.6 * Random01(seed, wu, wv, 2)) / cells;
      const double d = ScreenDistance(u - pu, v - pv);
      if (d < hit.nearest) {
        hit.second = hit.nearest;
        hit.nearest = d;
        hit.id = Hash(seed, wu, wv);
      } else if (d < hit.second) {
        hit.second = d;
      }
    }
  return hit;
}

double Noise(double u, double v, int period, uint32_t seed) {
  return PeriodicNoise(u * period, v * period, period, seed);
}

Picture Grass(uint32_t variant) {
  return DrawTile([variant](double u, double v, int x, int y) {
    // Fine grain and single blades only: larger patches would repeat from
    // tile to tile and show the grid.
    const double fine = Noise(u, v, 16, 21 + variant);
    const double grain = Random01(uint32_t(x), uint32_t(y), 13 + variant);
    double shade = 2.8 + 2.6 * fine + 2.2 * grain;
    if (Random01(uint32_t(x), uint32_t(y / 2), 16 + variant) < 0.06) shade += 2.5;  // a lit blade
    if (variant == 2 && Random01(uint32_t(x / 2), uint32_t(y / 2), 14) > 0.985) return Shade(Ramp::Sand, 14);
    if (variant == 3 && Random01(uint32_t(x / 2), uint32_t(y), 15) > 0.99) return Shade(Ramp::Stone, 9);
    return Shade(Ramp::Grass, int(shade));
  });
}

Picture Dirt(uint32_t variant) {
  return DrawTile([variant](double u, double v, int x, int y) {
    double shade = 5 + 4.0 * Noise(u, v, 3, 21) + 2.5 * Noise(u, v, 10, 22 + variant);
    const double speck = Random01(uint32_t(x), uint32_t(y), 23 + variant);
    if (speck < 0.08) shade -= 2;
    if (variant == 1 && Noise(u, v, 6, 24) > 0.8) return Shade(Ramp::Earth, int(shade + 3));
    if (variant == 2 && std::abs(std::sin((u * 2 + v * 3) * 6.2831853)) < 0.06) shade -= 2;  // cart tracks
    return Shade(Ramp::Earth, int(shade));
  });
}

Picture Cobble(uint32_t variant) {
  return DrawTile([variant](double u, double v, int x, int y) {
    const CellHit hit = Cells(u, v, 3, 31 + variant);
    if (hit.second - hit.nearest < 2.2) return Shade(Ramp::Earth, 3);
    const double round = std::min(1.0, (hit.second - hit.nearest) / 9.0);
    const int base = 6 + int(hit.id % 4);
    const double speck = Random01(uint32_t(x), uint32_t(y), 33) < 0.1 ? -1 : 0;
    return Shade(Ramp::Stone, int(base + 3 * round + speck));
  });
}

Picture Planks(uint32_t variant) {
  return DrawTile([variant](double u, double v, int, int) {
    constexpr int kPlanks = 4;
    const int plank = int(v * kPlanks);
    const double across = v * kPlanks - plank;
    // Plank ends are staggered along u.
    const double along = u + 0.37 * plank;
    const double end = along - std::floor(along);
    if (across < 0.1 || end < 0.03) return Shade(Ramp::Wood, 2);
    const double grain = PeriodicNoise(u * 2, v * 24, 24, 41 + variant + uint32_t(plank));
    const int base = 7 + int(Hash(uint32_t(plank), variant, 42) % 3);
    return Shade(Ramp::Wood, int(base + 3 * grain - (across > 0.85 ? 1 : 0)));
  });
}

Picture Flagstone(uint32_t variant) {
  return DrawTile([variant](double u, double v, int x, int y) {
    const int iu = int(u * 2), iv = int(v * 2);
    const double fu = u * 2 - iu, fv = v * 2 - iv;
    if (fu < 0.05 || fv < 0.06) return Shade(Ramp::Stone, 3);
    const int base = 8 + int(Hash(uint32_t(iu), uint32_t(iv), 51 + variant) % 3);
    const double n = Noise(u, v, 8, 52 + variant);
    const double speck = Random01(uint32_t(x), uint32_t(y), 53) < 0.06 ? -2 : 0;
    return Shade(Ramp::Stone, int(base + 2.5 * n + speck - (fu > 0.92 || fv > 0.92 ? 1 : 0)));
  });
}

Picture Cave(uint32_t variant) {
  return DrawTile([variant](double u, double v, int x, int y) {
    double shade = 2 + 3.5 * Noise(u, v, 3, 61) + 2.5 * Noise(u, v, 9, 62 + variant);
    const CellHit hit = Cells(u, v, 2, 63 + variant);
    if (hit.second - hit.nearest < 1.2) shade -= 2;  // cracks
    if (Random01(uint32_t(x), uint32_t(y), 64) < 0.05) shade += 2;
    return Shade(Ramp::Stone, int(shade));
  });
}

Picture Water() {
  return DrawTile([](double u, double v, int, int) {
    const double ripple = std::sin((u * 3 + Noise(u, v, 4, 71) * 0.8) * 6.2831853) *
                          std::sin((v * 2 + Noise(u, v, 4, 72) * 0.8) * 6.2831853);
    return Shade(Ramp::Water, int(7 + 3 * ripple + 2 * Noise(u, v, 8, 73)));
  });
}

Picture Sand(uint32_t variant) {
  return DrawTile([variant](double u, double v, int x, int y) {
    double shade = 8 + 3 * Noise(u, v, 3, 81) + 1.5 * std::sin((u * 4 + v * 2 + Noise(u, v, 3, 82)) * 6.2831853);
    if (Random01(uint32_t(x), uint32_t(y), 83 + variant) < 0.08) shade -= 2;
    return Shade(Ramp::Sand, int(shade));
  });
}

// Rows of shingles running along a tile column; each shingle darkens towards
// its lower edge.
Picture Shingles(Ramp ramp, int base, uint32_t variant) {
  return DrawTile([=](double u, double v, int x, int y) {
    constexpr int kRows = 5;
    const int row = int(v * kRows);
    const double across = v * kRows - row;
    const double along = u * 4 + 0.5 * (row % 2);
    const double cell = along - std::floor(along);
    if (cell < 0.06) return Shade(ramp, base - 5);
    double shade = base + 3 * (1 - across) - 2 * across + 1.5 * Noise(u, v, 8, 91 + variant);
    if (Random01(uint32_t(x), uint32_t(y), 92 + variant) < 0.05) shade -= 1;
    return Shade(ramp, int(shade));
  });
}

Picture Thatch(uint32_t variant) {
  return DrawTile([variant](double u, double v, int x, int) {
    const double streak = PeriodicNoise(u * 30, v * 3, 30, 101 + variant);
    const double band = std::sin(v * 4 * 6.2831853);
    return Shade(Ramp::Straw, int(7 + 4 * streak + 1.5 * band - (Random01(uint32_t(x), 102) < 0.05 ? 2 : 0)));
  });
}

// The picture of "no tile" and of the grid: the diamond's outline.
Picture Grid(int shade) {
  return DrawTile([shade](double u, double v, int, int) {
    const bool edge = u < 0.03 || v < 0.04 || u > 0.97 || v > 0.96;
    return edge ? Shade(Ramp::Grey, shade) : uint8_t{0};
  });
}

}  // namespace

std::vector<ArtFile> TileArt() {
  std::vector<ArtFile> art;
  const auto add = [&art](const std::string& name, const Picture& picture) {
    art.push_back({name, PlainSprite(picture)});
  };
  add("GRID000.FRM", Grid(9));
  add("GRID001.FRM", Grid(5));
  for (uint32_t i = 0; i < 4; ++i) add("GRASS0" + std::to_string(i + 1) + ".FRM", Grass(i));
  for (uint32_t i = 0; i < 3; ++i) add("DIRT0" + std::to_string(i + 1) + ".FRM", Dirt(i));
  for (uint32_t i = 0; i < 2; ++i) add("cobble0" + std::to_string(i + 1) + ".frm", Cobble(i));
  for (uint32_t i = 0; i < 2; ++i) add("Planks0" + std::to_string(i + 1) + ".frm", Planks(i));
  for (uint32_t i = 0; i < 2; ++i) add("FLAGST0" + std::to_string(i + 1) + ".FRM", Flagstone(i));
  for (uint32_t i = 0; i < 3; ++i) add("CAVE0" + std::to_string(i + 1) + ".FRM", Cave(i));
  add("WATER01.FRM", Water());
  for (uint32_t i = 0; i < 2; ++i) add("SAND0" + std::to_string(i + 1) + ".FRM", Sand(i));
  for (uint32_t i = 0; i < 3; ++i) add("ROOF0" + std::to_string(i + 1) + ".FRM", Shingles(Ramp::Brick, 9, i));
  for (uint32_t i = 0; i < 2; ++i) add("THATCH0" + std::to_string(i + 1) + ".FRM", Thatch(i));
  for (uint32_t i = 0; i < 2; ++i) add("SLATE0" + std::to_string(i + 1) + ".FRM", Shingles(Ramp::Metal, 7, 10 + i));
  return art;
}

}  // namespace zorvil::gamekit::demo
