// Wall pieces of the demo game. A piece stands on one hex and spans one tile
// edge: pieces running along tile x (X) go on every second hex column of a
// hex row, pieces running along tile y (Y) on every second hex row, so a run
// of them makes a closed wall. Textures repeat once per piece, so runs join without seams.

#include <cmath>

#include "gamekit/DemoArt.h"
#include "gamekit/DemoIso.h"

namespace zorvil::gamekit::demo {

namespace {

constexpr double kThickness = 0.16;  // tile units
constexpr double kWallHeight = 96;   // pixels: as high as the roof layer lies above the floor

enum class Axis { X, Y };

// What a piece has in its middle.
enum class Opening { None, Window, Door };

struct Material {
  Ramp ramp;
  int shade;
  // The face texture: s across the piece, t down from the top of the wall.
  FaceShader face;
};

FaceShader StoneBlocks(Ramp ramp, int shade, uint32_t seed) {
  return [=](double s, double t) {
    constexpr int kRows = 8;
    const int row = int(t * kRows);
    const double across = t * kRows - row;
    // Three blocks per row with jittered joints, the same on every piece.
    const double j1 = (1 + 0.5 * Random01(seed, uint32_t(row), 1)) / 3;
    const double j2 = (2 + 0.5 * Random01(seed, uint32_t(row), 2)) / 3;
    const double joint = std::min({std::abs(s - j1), std::abs(s - j2), s, 1 - s});
    if (across < 0.12 || joint < 0.025) return Shade(ramp, shade - 5);
    const int block = s < j1 ? 0 : (s < j2 ? 1 : 2);
    const int tone = int(Hash(seed, uint32_t(row), uint32_t(block)) % 3) - 1;
    const double n = PeriodicNoise(s * 12, t * 20, 1024, seed + 7);
    return Shade(ramp, int(shade + tone + 2 * n - (across > 0.85 ? 1 : 0)));
  };
}

FaceShader Bricks(Ramp ramp, int shade, uint32_t seed) {
  return [=](double s, double t) {
    constexpr int kRows = 12;
    const int row = int(t * kRows);
    const double across = t * kRows - row;
    const double along = s * 4 + 0.5 * (row % 2);
    const double cell = along - std::floor(along);
    if (across < 0.18 || cell < 0.06) return Shade(Ramp::Sand, 6);
    const int brick = int(std::floor(along));
    const int tone = int(Hash(seed, uint32_t(row), uint32_t(brick & 3)) % 3) - 1;
    return Shade(ramp, shade + tone);
  };
}

FaceShader Boards(int shade, uint32_t seed) {
  return [=](double s, double t) {
    if (t < 0.06 || t > 0.94) return Shade(Ramp::Wood, shade - 3);  // top and bottom beams
    const double board = s * 5;
    const double cell = board - std::floor(board);
    if (cell < 0.08) return Shade(Ramp::Wood, shade - 5);
    const double grain = PeriodicNoise(s * 40, t * 4, 1024, seed + uint32_t(board));
    return Shade(Ramp::Wood, int(shade + 2.5 * grain - 1));
  };
}

// Cuts a window or a doorway into a face texture; the window shows dark glass
// in a wooden frame, the doorway is left empty (the door stands in it).
FaceShader WithOpening(FaceShader face, Opening opening) {
  if (opening == Opening::None) return face;
  return [=](double s, double t) -> uint8_t {
    if (opening == Opening::Door) {
      if (s > 0.18 && s < 0.82 && t > 0.2) return 0;
      if (s > 0.15 && s < 0.85 && t > 0.16) return Shade(Ramp::Wood, 4);
      return face(s, t);
    }
    if (s > 0.3 && s < 0.7 && t > 0.25 && t < 0.55) {
      if (std::abs(s - 0.5) < 0.02 || std::abs(t - 0.4) < 0.02) return Shade(Ramp::Wood, 5);
      return Shade(Ramp::Water, int(3 + 4 * (0.55 - t) / 0.3 + (s < 0.4 ? 2 : 0)));
    }
    if (s > 0.27 && s < 0.73 && t > 0.22 && t < 0.58) return Shade(Ramp::Wood, 6);
    return face(s, t);
  };
}

Picture Piece(const Material& m, Axis axis, Opening opening) {
  Canvas canvas(-50, -140, 100, 170);
  const FaceShader face = WithOpening(m.face, opening);
  const FaceShader end = Mottled(m.ramp, m.shade - 1, 1, 4);
  if (axis == Axis::X) {
    // Light comes from the left: the face seen from +b is the darker one.
    Prism(canvas, kXWallShift + Vec2{-0.5, -kThickness / 2}, {1, 0}, {0, kThickness}, 0, kWallHeight,
          {Mottled(m.ramp, m.shade + 4, 1, 3), Darker(face, 2), end});
  } else {
    Prism(canvas, {-kThickness / 2, -0.5}, {kThickness, 0}, {0, 1}, 0, kWallHeight,
          {Mottled(m.ramp, m.shade + 4, 1, 3), Darker(end, 2), face});
  }
  return canvas.Crop();
}

Picture Corner(const Material& m) {
  Canvas canvas(-40, -140, 80, 170);
  const double half = kThickness * 0.8;
  const PrismFaces faces{Mottled(m.ramp, m.shade + 4, 1, 5), Mottled(m.ramp, m.shade - 2, 1, 6),
                         Mottled(m.ramp, m.shade, 1, 7)};
  Box(canvas, -half, -half, 2 * half, 2 * half, 0, kWallHeight + 4, faces);
  return canvas.Crop();
}

// Natural rock along the piece's line: overlapping lumps of stone of uneven
// size, the tallest at the back.
Picture RockWall(Axis axis) {
  Canvas canvas(-60, -140, 120, 170);
  const uint32_t seed = uint32_t(axis) * 10;
  for (int i = 0; i < 7; ++i) {
    const double along = -0.55 + 1.1 * (i + Random01(seed, uint32_t(i), 5)) / 7;
    const double back = -0.1 * Random01(seed, uint32_t(i), 6);
    const Vec2 base = axis == Axis::X ? Iso(kXWallShift.x + along, kXWallShift.y + back) : Iso(back, along);
    const double r = 13 + 9 * Random01(seed, uint32_t(i), 3);
    const double h = 22 + 40 * Random01(seed, uint32_t(i), 4);
    Lump(canvas, base + Vec2{0, -h / 2}, r, h / 2 + 3, Ramp::Stone, 2 + int(Random01(seed, uint32_t(i), 7) * 3),
         seed + uint32_t(i));
  }
  return canvas.Crop();
}

// Posts with two rails (fence) or pointed logs side by side (palisade).
Picture Fence(Axis axis, bool palisade) {
  Canvas canvas(-60, -140, 120, 170);
  const Vec2 u = axis == Axis::X ? Vec2{1, 0} : Vec2{0, 1};
  const Vec2 shift = axis == Axis::X ? kXWallShift : Vec2{};
  const auto at = [&](double along, double z) { return Iso(shift.x + u.x * along, shift.y + u.y * along, z); };
  if (palisade) {
    for (int i = 0; i < 6; ++i) {
      const double along = -0.5 + (i + 0.5) / 6;
      const Vec2 bottom = at(along, 0);
      const double h = 66 + 6 * Random01(uint32_t(i), 21);
      canvas.Polygon({bottom + Vec2{-4, 0}, bottom + Vec2{4, 0}, bottom + Vec2{4, -h}, bottom + Vec2{0, -h - 7},
                      bottom + Vec2{-4, -h}},
                     [=](double x, double) {
                       const double across = (x - bottom.x + 4) / 8;
                       return Shade(Ramp::Wood, int(4 + 6 * (1 - across) + (i % 2)));
                     });
    }
    return canvas.Crop();
  }
  for (double z : {12.0, 24.0}) {
    const Vec2 a = at(-0.5, z), b = at(0.5, z);
    canvas.Line(a, b, 3, Shade(Ramp::Wood, 8));
    canvas.Line(a + Vec2{0, 1.5}, b + Vec2{0, 1.5}, 1, Shade(Ramp::Wood, 4));
  }
  for (double along : {-0.5, 0.0}) {
    const Vec2 bottom = at(along, 0);
    canvas.Polygon({bottom + Vec2{-2.5, 0}, bottom + Vec2{2.5, 0}, bottom + Vec2{2.5, -32}, bottom + Vec2{-2.5, -32}},
                   [=](double x, double) { return Shade(Ramp::Wood, x < bottom.x ? 9 : 6); });
  }
  return canvas.Crop();
}

// The picture of a wall blocker: a low red and white striped barrier.
Picture BlockerWall(Axis axis) {
  Canvas canvas(-40, -60, 80, 80);
  const FaceShader stripes = [](double s, double) {
    return int(std::floor(s * 6)) % 2 ? Shade(Ramp::Grey, 14) : Shade(Ramp::Cloth, 9);
  };
  const PrismFaces faces{Flat(Shade(Ramp::Cloth, 11)), stripes, stripes};
  if (axis == Axis::X)
    Prism(canvas, kXWallShift + Vec2{-0.5, -0.05}, {1, 0}, {0, 0.1}, 0, 24, faces);
  else
    Prism(canvas, {-0.05, -0.5}, {0.1, 0}, {0, 1}, 0, 24, faces);
  return canvas.Crop();
}

// A stone wall broken down to uneven heights.
Picture Ruin() {
  Canvas canvas(-50, -140, 100, 170);
  const FaceShader face = StoneBlocks(Ramp::Stone, 8, 31);
  for (int i = 0; i < 4; ++i) {
    const double h = 20 + 36 * Random01(uint32_t(i), 33);
    const PrismFaces faces{Mottled(Ramp::Stone, 12, 1, 34),
                           [=](double s, double t) { return face((i + s) / 4, t * h / kWallHeight); }, face};
    Prism(canvas, kXWallShift + Vec2{-0.5 + 0.25 * i, -kThickness / 2}, {0.25, 0}, {0, kThickness}, 0, h, faces);
  }
  return canvas.Crop();
}

ArtFile One(const std::string& name, const Picture& picture) { return {name, SpriteFromPictures({{picture}})}; }

}  // namespace

std::vector<ArtFile> WallArt() {
  const Material stone{Ramp::Stone, 8, StoneBlocks(Ramp::Stone, 8, 11)};
  const Material wood{Ramp::Wood, 8, Boards(8, 12)};
  const Material brick{Ramp::Brick, 8, Bricks(Ramp::Brick, 8, 13)};
  std::vector<ArtFile> art;
  const std::pair<const char*, const Material*> materials[] = {{"STN", &stone}, {"WOD", &wood}, {"BRK", &brick}};
  for (const auto& [prefix, m] : materials) {
    const std::string p = prefix;
    art.push_back(One(p + "WALX.FRM", Piece(*m, Axis::X, Opening::None)));
    art.push_back(One(p + "WALY.FRM", Piece(*m, Axis::Y, Opening::None)));
    art.push_back(One(p + "CORN.FRM", Corner(*m)));
    art.push_back(One(p + "WINX.FRM", Piece(*m, Axis::X, Opening::Window)));
    art.push_back(One(p + "WINY.FRM", Piece(*m, Axis::Y, Opening::Window)));
    art.push_back(One(p + "DORX.FRM", Piece(*m, Axis::X, Opening::Door)));
    art.push_back(One(p + "DORY.FRM", Piece(*m, Axis::Y, Opening::Door)));
  }
  art.push_back(One("CAVWALX.FRM", RockWall(Axis::X)));     // 21
  art.push_back(One("WBLOCK.FRM", BlockerWall(Axis::X)));   // 22: wall blocker 621
  art.push_back(One("WBLOCK2.FRM", BlockerWall(Axis::Y)));  // 23: wall blocker 622
  art.push_back(One("CAVWALY.FRM", RockWall(Axis::Y)));
  art.push_back(One("FENCEX.FRM", Fence(Axis::X, false)));
  art.push_back(One("FENCEY.FRM", Fence(Axis::Y, false)));
  art.push_back(One("PALISX.FRM", Fence(Axis::X, true)));
  art.push_back(One("PALISY.FRM", Fence(Axis::Y, true)));
  art.push_back(One("RUINX.FRM", Ruin()));
  return art;
}

}  // namespace zorvil::gamekit::demo
