// Scenery of the demo game: rocks, plants, furniture, doors, stairs, ladders,
// a lift and the pictures the object palette shows for blockers. Every piece
// is drawn around its hex centre at local (0, 0).

#include <cmath>

#include "gamekit/DemoArt.h"
#include "gamekit/DemoIso.h"

namespace zorvil::gamekit::demo {

namespace {

// Paints each piece from back to front on a canvas of its own, since later shapes cover earlier
// ones, and then crops the result into a sprite. Boxes and prisms are placed in fractions of a
// tile along the ground axes a and b, with heights in pixels; ellipses, lines and polygons work
// directly in screen pixels, where up is negative y. Surfaces are small functions that turn a
// position on the face into a palette index, and their roughness comes from fixed seeds. The
// scenery list is ordered, and its numbered entries depend on their position; the bookshelf and
// the exit grid blocker are returned separately.
constexpr double kPi = 3.14159265358979;

// Room for 80 pixels to either side of the hex centre, 170 above it and 30 below. A taller piece
// needs a larger area here first.
Canvas Area() { return Canvas(-80, -170, 160, 200); }

ArtFile One(const std::string& name, const Canvas& canvas) { return {name, SpriteFromPictures({{canvas.Crop()}})}; }

// Leaves: a clump lit from the upper left with a ragged, dithered surface.
void Foliage(Canvas& canvas, Vec2 centre, double rx, double ry, Ramp ramp, int shade, uint32_t seed) {
  canvas.Ellipse(centre, rx, ry, [=](double nx, double ny) -> uint8_t {
    const double edge = nx * nx + ny * ny;
    const double speck = Random01(uint32_t((centre.x + nx * rx) * 3), uint32_t((centre.y + ny * ry) * 3), seed);
    // Index 0 is transparent, so this bites holes into the outer tenth or so of the radius and
    // leaves the rest of the clump solid.
    if (edge > 0.8 && speck < 0.45) return 0;  // ragged outline
    // The max keeps the root defined if a point falls just outside the unit circle. With shade 9
    // and no speck, (-0.5, -0.5) gets light 0.88 and shade 13, while (0.5, 0.5) gets -0.32 and
    // shade 8.
    const double light = -0.5 * nx - 0.7 * ny + 0.4 * std::sqrt(std::max(0.0, 1 - edge));
    return Shade(ramp, int(std::lround(shade + 4 * light + (speck < 0.25 ? -2 : speck > 0.85 ? 2 : 0))));
  });
}

void Trunk(Canvas& canvas, double height, double radius) {
  Cylinder(
      canvas, {0, 0}, radius, radius / 2, height,
      [](double across, double t) {
        // across runs from -1 at the left edge to 1 at the right, so adding 20 keeps the value
        // positive before the cast to unsigned.
        const double bark = Random01(uint32_t(across * 9 + 20), uint32_t(t * 40), 7);
        return Shade(Ramp::Wood, int(5 - 3 * across + (bark < 0.3 ? -1 : 0)));
      },
      Flat(Shade(Ramp::Wood, 9)));
}

Canvas Boulder() {
  Canvas c = Area();
  Lump(c, {0, -14}, 22, 15, Ramp::Stone, 7, 101);
  return c;
}

Canvas RockPile() {
  Canvas c = Area();
  Lump(c, {-10, -10}, 13, 9, Ramp::Stone, 6, 102);
  // The topmost lump comes last and is the lightest, so it sits on the other two.
  Lump(c, {10, -8}, 12, 8, Ramp::Stone, 7, 103);
  Lump(c, {0, -18}, 12, 10, Ramp::Stone, 8, 104);
  return c;
}

Canvas Stones() {
  Canvas c = Area();
  const Vec2 at[] = {{-14, -2}, {-3, 3}, {9, -3}, {2, -7}, {15, 2}};
  // Sizes cycle with i, from 4 x 3 up to 6 x 4, and each stone has its own seed.
  for (int i = 0; i < 5; ++i) Lump(c, at[i], 4 + i % 3, 3 + i % 2, Ramp::Stone, 7, 110 + uint32_t(i));
  return c;
}

Canvas Oak() {
  Canvas c = Area();
  Trunk(c, 52, 6);
  // The branches are drawn before the leaves so that the clumps hide their upper ends.
  c.Line({-2, -40}, {-16, -58}, 4, Shade(Ramp::Wood, 4));
  c.Line({2, -44}, {14, -62}, 4, Shade(Ramp::Wood, 4));
  const struct {
    double x, y, rx, ry;
  } clumps[] = {{-22, -72, 22, 18}, {20, -74, 22, 18}, {0, -62, 26, 18},   {-12, -92, 22, 18},
                {12, -94, 22, 18},  {0, -108, 18, 14}, {-28, -88, 14, 12}, {28, -86, 14, 12}};
  // One seed per clump, 120 to 127; with a shared seed the clumps would draw their specks from the
  // same pattern.
  uint32_t seed = 120;
  for (const auto& k : clumps) Foliage(c, {k.x, k.y}, k.rx, k.ry, Ramp::Leaf, 9, seed++);
  return c;
}

Canvas Pine() {
  Canvas c = Area();
  Trunk(c, 30, 4);
  for (int i = 0; i < 4; ++i) {
    // Each tier starts 20 pixels above the last but is 34 tall, so it overlaps the tip of the tier
    // below. The first spans y -22 to -56 with half width 26, the fourth y -82 to -116 with half
    // width 11.
    const double base = -22 - 20.0 * i;
    const double half = 26 - 5.0 * i;
    c.Polygon({{-half, base}, {half, base}, {0, base - 34}}, [=](double x, double y) {
      // The added 200 and 300 keep both values positive before the cast to unsigned; the highest
      // tip, y = -116, gives 68.
      const double speck = Random01(uint32_t(x * 2 + 200), uint32_t(y * 2 + 300), 130);
      const double across = x / half;
      // The last term darkens the lowest 4 pixels of a tier, which sets it off from the one
      // beneath.
      return Shade(Ramp::Leaf, int(7 - 3 * across + (speck < 0.2 ? -2 : 0) + (y > base - 4 ? -2 : 0)));
    });
  }
  return c;
}

Canvas Bush() {
  Canvas c = Area();
  Foliage(c, {-10, -12}, 14, 11, Ramp::Grass, 6, 140);
  Foliage(c, {10, -11}, 14, 11, Ramp::Grass, 6, 141);
  Foliage(c, {0, -20}, 15, 12, Ramp::Grass, 8, 142);
  return c;
}

FaceShader Planks(int shade, uint32_t seed) {
  return [=](double s, double t) {
    // A darker frame runs round all four edges. Inside it, t is cut into three boards, and the
    // first tenth of each is the dark gap.
    if (s < 0.08 || s > 0.92 || t < 0.1 || t > 0.9) return Shade(Ramp::Wood, shade - 3);
    const double board = t * 3;
    if (board - std::floor(board) < 0.1) return Shade(Ramp::Wood, shade - 4);
    return Shade(Ramp::Wood, int(shade + 2 * PeriodicNoise(s * 20, t * 3, 1024, seed) - 1));
  };
}

Canvas Crate() {
  Canvas c = Area();
  // The faces are given in the order top, sideU, sideV. Their different base shades, 11, 6 and 9,
  // are what make the crate look solid.
  Box(c, -0.22, -0.22, 0.44, 0.44, 0, 24, {Planks(11, 150), Planks(6, 151), Planks(9, 152)});
  return c;
}

void Barrel(Canvas& c, Vec2 base) {
  Cylinder(
      c, base, 10, 5, 28,
      [](double across, double t) {
        const bool hoop = std::abs(t - 0.18) < 0.05 || std::abs(t - 0.82) < 0.05;
        // The bulge is light only, since the cylinder's outline stays straight: the term is 1 at
        // half height and 0 at both ends.
        const double bulge = 1 - 4 * (t - 0.5) * (t - 0.5);
        // Runs from 9 at the left edge at half height to 0 at the right edge at the ends, so
        // staves stay within shades 3 to 13. Hoops use half of it and vary less.
        const int light = int(std::lround(4 - 4 * across + bulge));
        if (hoop) return Shade(Ramp::Metal, 5 + light / 2);
        const bool stave = int(std::floor((across + 1) * 4)) % 2;
        return Shade(Ramp::Wood, 3 + light + (stave ? 1 : 0));
      },
      [](double nx, double ny) {
        const double r = nx * nx + ny * ny;
        return r > 0.7 ? Shade(Ramp::Metal, 7) : Shade(Ramp::Wood, 7 + int(-2 * nx));
      });
}

Canvas BarrelArt() {
  Canvas c = Area();
  Barrel(c, {0, 0});
  return c;
}

Canvas Well() {
  Canvas c = Area();
  // Posts behind the ring, the stone ring, then the front post and the roof.
  const auto post = [&c](Vec2 at) {
    c.Polygon({at + Vec2{-2, 0}, at + Vec2{2, 0}, at + Vec2{2, -58}, at + Vec2{-2, -58}},
              [=](double x, double) { return Shade(Ramp::Wood, x < at.x ? 9 : 5); });
  };
  // Stands behind the ring, so it must come before the cylinder, which then covers its foot.
  post({-19, -4});
  Cylinder(
      c, {0, 0}, 20, 10, 18,
      [](double across, double t) {
        const int row = int(t * 3);
        // Three courses of bricks, with every second course shifted by half a brick. The first
        // part of each course and of each brick is the dark joint.
        const double brick = (across + 1) * 5 + 0.5 * (row % 2);
        if (t * 3 - row < 0.15 || brick - std::floor(brick) < 0.1) return Shade(Ramp::Stone, 3);
        return Shade(Ramp::Stone, int(9 - 3 * across));
      },
      [](double nx, double ny) {
        const double r = nx * nx + ny * ny;
        return r > 0.55 ? Shade(Ramp::Stone, int(11 - 2 * nx)) : Shade(Ramp::Water, int(3 - 2 * ny));
      });
  post({19, 4});
  c.Line({-19, -50}, {19, -46}, 3, Shade(Ramp::Wood, 7));
  // The ring's mouth lies 18 pixels up, so the rope and the bucket, which ends at -19, hang just
  // above the water. They are drawn after the ring to stay in front of it.
  c.Line({0, -48}, {0, -26}, 1, Shade(Ramp::Straw, 8));
  c.Polygon({{-4, -26}, {4, -26}, {3, -19}, {-3, -19}},
            [](double x, double) { return Shade(Ramp::Wood, x < 0 ? 9 : 6); });
  c.Polygon({{-28, -54}, {28, -50}, {6, -76}}, [](double x, double y) {
    // y is at least -76 here, so the sum is positive and the cast rounds down; the shade
    // alternates every 4 pixels.
    const int shingle = int((y + 80) / 4);
    return Shade(Ramp::Straw, 9 - (shingle % 2) - (x > 10 ? 2 : 0));
  });
  return c;
}

Canvas Table() {
  Canvas c = Area();
  const PrismFaces leg = RampFaces(Ramp::Wood, 7, 160);
  for (double a : {-0.3, 0.22})
    for (double b : {-0.22, 0.16}) Box(c, a, b, 0.06, 0.06, 0, 16, leg);
  // The top begins at height 16, where the legs end, and its surface is at 20; hence the jug and
  // the plate are moved up by 20 pixels.
  Box(c, -0.34, -0.26, 0.68, 0.5, 16, 20, RampFaces(Ramp::Wood, 11, 161));
  // A jug and a plate.
  Cylinder(
      c, Iso(-0.05, -0.05) + Vec2{0, -20}, 3, 1.5, 7,
      [](double across, double) { return Shade(Ramp::Brick, int(9 - 3 * across)); }, Flat(Shade(Ramp::Brick, 4)));
  c.Ellipse(Iso(0.12, 0.08) + Vec2{0, -20}, 5, 2.5, [](double, double) { return Shade(Ramp::Grey, 13); });
  return c;
}

Canvas Bed() {
  Canvas c = Area();
  Box(c, -0.3, -0.55, 0.6, 1.1, 0, 10, RampFaces(Ramp::Wood, 8, 170));
  // The mattress is inset by 0.03 on every side, so the frame shows around it. Heights stack up:
  // frame to 10, mattress to 14, pillow to 18.
  Box(c, -0.27, -0.52, 0.54, 1.04, 10, 14,
      {[](double s, double t) {
         if (s > 0.7) return Shade(Ramp::Grey, 14);  // sheet at the head end
         return Shade(Ramp::Cloth, int(8 + 2 * ((int(s * 8) + int(t * 6)) % 2)));
       },
       Flat(Shade(Ramp::Cloth, 5)), Flat(Shade(Ramp::Cloth, 7))});
  Box(c, -0.2, 0.3, 0.4, 0.16, 14, 18, RampFaces(Ramp::Grey, 14, 171));
  // The headboard is at the end nearer the viewer, so it is drawn last, over the bed.
  Box(c, -0.3, 0.5, 0.6, 0.06, 0, 24, RampFaces(Ramp::Wood, 7, 172));  // headboard
  return c;
}

Canvas Sign() {
  Canvas c = Area();
  c.Polygon({{-2, 0}, {2, 0}, {2, -50}, {-2, -50}}, [](double x, double) { return Shade(Ramp::Wood, x < 0 ? 8 : 5); });
  Prism(c, {-0.36, -0.02}, {0.72, 0}, {0, 0.05}, 36, 52,
        {Flat(Shade(Ramp::Wood, 11)),
         [](double s, double t) {
           if (s < 0.05 || s > 0.95 || t < 0.1 || t > 0.9) return Shade(Ramp::Wood, 5);
           // Two rows of writing, the second ending at 0.7 of the width. The random test below
           // breaks the rows into dots, about two thirds of them dark.
           const bool letters = (t > 0.3 && t < 0.45) || (t > 0.6 && t < 0.72 && s < 0.7);
           return letters && Random01(uint32_t(s * 40), uint32_t(t * 20), 180) > 0.35 ? Shade(Ramp::Grey, 3)
                                                                                      : Shade(Ramp::Wood, 10);
         },
         Flat(Shade(Ramp::Wood, 7))});
  return c;
}

Canvas Lamp() {
  Canvas c = Area();
  c.Ellipse({0, 0}, 6, 3, [](double, double) { return Shade(Ramp::Metal, 4); });
  c.Polygon({{-1.5, 0}, {1.5, 0}, {1.5, -64}, {-1.5, -64}},
            [](double x, double) { return Shade(Ramp::Metal, x < 0 ? 8 : 4); });
  // Only the inner 60 percent of the disc gets colour, about 7 pixels, so the glow shows just past
  // the lantern, 6 pixels to each side, that is drawn over it.
  c.Ellipse({0, -72}, 12, 12, [](double nx, double ny) -> uint8_t {
    const double r = std::sqrt(nx * nx + ny * ny);
    return r < 0.35 ? Shade(Ramp::Fire, 15) : (r < 0.6 ? Shade(Ramp::Fire, 12) : 0);
  });
  c.Polygon({{-6, -66}, {6, -66}, {5, -78}, {-5, -78}}, [](double x, double y) {
    if (std::abs(x) > 4 || y > -67 || y < -77) return Shade(Ramp::Metal, 3);
    return Shade(Ramp::Fire, 13 + int(Random01(uint32_t(x + 9), uint32_t(-y), 190) * 3));
  });
  c.Polygon({{-8, -78}, {8, -78}, {0, -86}}, [](double x, double) { return Shade(Ramp::Metal, x < 0 ? 7 : 4); });
  return c;
}

// A door panel swung `angle` radians open about its hinge: boards, iron
// bands and a ring handle on the face that shows.
Picture DoorFrame(bool alongB, double angle) {
  Canvas c = Area();
  // Length and thickness are fractions of a tile, the height is in pixels.
  constexpr double kLength = 0.64, kThick = 0.06, kHeight = 70;
  Vec2 hinge, dir, perp;
  if (alongB) {
    hinge = {0, -0.32};
    // At angle 0 the panel lies along b; at a right angle it points along +a. The 0.8 here and the
    // 1.25 in the other branch are reciprocal corrections between the two axes: an open panel
    // reaches 0.512 along a here, and 0.8 along b there.
    dir = {std::sin(angle) * 0.8 * kLength, std::cos(angle) * kLength};
    perp = {std::cos(angle) * kThick, -std::sin(angle) * kThick};
  } else {
    hinge = kXWallShift + Vec2{-0.32, 0};
    dir = {std::cos(angle) * kLength, std::sin(angle) * 1.25 * kLength};
    perp = {-std::sin(angle) * kThick, std::cos(angle) * kThick};
  }
  // The face changes brightness as it turns. Along b it goes from 2 when closed to 0 at a right
  // angle; the other door goes the opposite way.
  const int light = alongB ? int(std::lround(2 * std::cos(angle))) : int(std::lround(2 * std::sin(angle)));
  const FaceShader face = [light](double s, double t) {
    // The order of the tests decides what lies on top: bands, then the handle, then the gaps
    // between the four boards.
    if (std::abs(t - 0.2) < 0.03 || std::abs(t - 0.8) < 0.03) return Shade(Ramp::Metal, 4 + light);
    if (std::abs(s - 0.82) < 0.04 && std::abs(t - 0.52) < 0.04) return Shade(Ramp::Metal, 10);
    const double board = s * 4;
    if (board - std::floor(board) < 0.08) return Shade(Ramp::Wood, 2 + light);
    return Shade(Ramp::Wood, int(6 + light + 2 * PeriodicNoise(s * 16, t * 3, 1024, 200)));
  };
  // Moving the start back by half the thickness centres the panel on the hinge line. The boards go
  // on the side that runs along dir.
  Prism(c, hinge - perp * 0.5, dir, perp, 0, kHeight, {Flat(Shade(Ramp::Wood, 10)), face, Flat(Shade(Ramp::Wood, 4))});
  return c.Crop();
}

Canvas Stairs() {
  Canvas c = Area();
  // Five steps rising away from the viewer along -a; the farthest first.
  for (int i = 4; i >= 0; --i) {
    // Step 4 starts at a = -0.5 and is 50 high, step 0 starts at 0.3 and is 10 high, so together
    // they fill the tile from -0.5 to 0.5. Each nearer step then covers the foot of the taller one
    // behind it.
    const double a0 = 0.5 - 0.2 * (i + 1);
    Box(c, a0, -0.4, 0.2, 0.8, 0, 10.0 * (i + 1), RampFaces(Ramp::Stone, 11, 210 + uint32_t(i)));
  }
  return c;
}

Canvas LadderDown() {
  Canvas c = Area();
  // The frame of the hatch, the dark shaft, and the ladder's top going down.
  c.Parallelogram(Iso(-0.32, -0.32), kTileA * 0.64, kTileB * 0.64, [](double s, double t) {
    if (s < 0.12 || s > 0.88 || t < 0.12 || t > 0.88) return Shade(Ramp::Wood, (s < 0.12 || t < 0.12) ? 5 : 8);
    // Stays between grey 1 and 4, so the shaft is dark but not transparent.
    return Shade(Ramp::Grey, int(1 + 3 * (1 - s) * t));
  });
  const Vec2 left = Iso(0.22, -0.14), right = Iso(0.22, 0.14);
  // The rungs lie at 4 above the ground and 2 and 8 below it, in shades 9, 7 and 5, so the ladder
  // fades as it goes down.
  for (int k = 0; k < 3; ++k)
    c.Line(left + Vec2{0, -4.0 + 6 * k}, right + Vec2{0, -4.0 + 6 * k}, 1.5, Shade(Ramp::Wood, 9 - 2 * k));
  c.Line(left + Vec2{0, -8}, left + Vec2{0, 12}, 2, Shade(Ramp::Wood, 8));
  c.Line(right + Vec2{0, -8}, right + Vec2{0, 12}, 2, Shade(Ramp::Wood, 8));
  // The open lid lying beside the hatch.
  c.Parallelogram(Iso(-0.32, -0.34) + Vec2{0, 0}, kTileA * 0.64, Vec2{0, -22}, [](double s, double t) {
    return std::abs(t - 0.5) < 0.06 ? Shade(Ramp::Metal, 6) : Shade(Ramp::Wood, int(7 + 2 * s));
  });
  return c;
}

Canvas LadderUp() {
  Canvas c = Area();
  const Vec2 footL = Iso(0.1, -0.16), footR = Iso(0.1, 0.16);
  // Both rails use the same lean, which keeps every rung parallel to the line between the feet.
  const Vec2 lean{6, -96};
  c.Line(footL, footL + lean, 3, Shade(Ramp::Wood, 9));
  c.Line(footR, footR + lean, 3, Shade(Ramp::Wood, 6));
  // Eight rungs at the ninths of the rail, none at its ends; the third is moved by a third of the
  // lean, (2, -32).
  for (int k = 1; k < 9; ++k) {
    const double f = k / 9.0;
    c.Line(footL + lean * f, footR + lean * f, 2, Shade(Ramp::Wood, 8));
  }
  return c;
}

Canvas Lift() {
  Canvas c = Area();
  const PrismFaces metal = RampFaces(Ramp::Metal, 10, 230);
  const PrismFaces post = RampFaces(Ramp::Metal, 8, 231);
  Box(c, -0.4, -0.4, 0.06, 0.06, 0, 96, post);
  Box(c, 0.34, -0.4, 0.06, 0.06, 0, 96, post);
  // The floor plate comes after the two far posts and before the two near ones, so it hides the
  // feet of the former and is overlapped by the latter.
  Box(c, -0.4, -0.4, 0.8, 0.8, 0, 6,
      {[](double s, double t) {
         const bool grid = int(s * 8) % 2 == int(t * 8) % 2;
         return Shade(Ramp::Metal, grid ? 10 : 8);
       },
       metal.sideU, metal.sideV});
  Box(c, -0.4, 0.34, 0.06, 0.06, 0, 96, post);
  Box(c, 0.34, 0.34, 0.06, 0.06, 0, 96, post);
  Box(c, -0.4, -0.4, 0.8, 0.06, 90, 96, post);
  Box(c, -0.4, 0.34, 0.8, 0.06, 90, 96, post);
  // Pulley and rope; a lever at the front post.
  c.Ellipse(Iso(0, 0, 100), 7, 7, [](double nx, double ny) {
    const double r = nx * nx + ny * ny;
    return r < 0.2 ? Shade(Ramp::Metal, 3) : Shade(Ramp::Metal, int(9 - 3 * nx - 2 * ny));
  });
  // The rope runs from just under the top of the beams at 96 down to the plate's surface at 6.
  c.Line(Iso(0, 0, 94), Iso(0, 0, 6), 1.5, Shade(Ramp::Straw, 9));
  c.Line(Iso(0.37, 0.2, 30), Iso(0.37, 0.3, 46), 2, Shade(Ramp::Metal, 12));
  c.Ellipse(Iso(0.37, 0.3, 47), 3, 3, [](double, double) { return Shade(Ramp::Cloth, 10); });
  return c;
}

Canvas Stalagmite() {
  Canvas c = Area();
  const auto cone = [&c](Vec2 base, double half, double height, uint32_t seed) {
    // The tip is cut at a slant rather than pointed. The largest cone, with base (6, 2), half
    // width 11 and height 50, ends between (7.1, -48) and (3.8, -45).
    c.Polygon({base + Vec2{-half, 0}, base + Vec2{half, 0}, base + Vec2{half * 0.1, -height},
               base + Vec2{-half * 0.2, -height + 3}},
              [=](double x, double y) {
                const double across = (x - base.x) / half;
                // The offsets keep both values positive before the cast to unsigned, even at the
                // tips, where y is most negative.
                const double speck = Random01(uint32_t(x * 3 + 99), uint32_t(y * 3 + 999), seed);
                return Shade(Ramp::Earth, int(8 - 4 * across + (speck < 0.2 ? -1 : 0)));
              });
  };
  cone({-9, -2}, 8, 30, 240);
  cone({6, 2}, 11, 50, 241);
  cone({16, -4}, 5, 18, 242);
  return c;
}

Canvas Crystals() {
  Canvas c = Area();
  const struct {
    double x, lean, height, half;
  } shards[] = {{-10, -8, 30, 5}, {8, 10, 26, 5}, {0, 0, 44, 7}, {-3, -14, 20, 4}, {13, 4, 18, 4}};
  uint32_t seed = 250;
  for (const auto& k : shards) {
    const Vec2 base{k.x, 0};
    const Vec2 tip = base + Vec2{k.lean, -k.height};
    c.Polygon({base + Vec2{-k.half, 0}, base + Vec2{k.half, 0}, tip + Vec2{k.half * 0.5, 6}, tip,
               tip + Vec2{-k.half * 0.5, 6}},
              [=](double x, double) {
                // Measured from halfway between the foot and the tip, so the ridge of a leaning
                // shard stays upright in the picture.
                const double across = (x - (base.x + tip.x) / 2) / k.half;
                // The jump at 0 makes the ridge: the left facet runs from 13 to 11, the right one
                // from 8 down to 5.
                return Shade(Ramp::Purple, int(across < 0 ? 13 - 2 * (across + 1) : 8 - 3 * across));
              });
    ++seed;
  }
  return c;
}

Canvas CaveRock() {
  Canvas c = Area();
  Lump(c, {-12, -24}, 24, 24, Ramp::Stone, 4, 260);
  Lump(c, {14, -18}, 20, 18, Ramp::Stone, 5, 261);
  Lump(c, {0, -40}, 18, 16, Ramp::Stone, 6, 262);
  return c;
}

// A flat hexagon on the ground, the plate under the blocker pictures.
void HexPlate(Canvas& c, Ramp ramp) {
  std::vector<Vec2> hex = {{-16, 0}, {-8, -6}, {8, -6}, {16, 0}, {8, 6}, {-8, 6}};
  // x + y is at least -16 on the plate, so adding 40 keeps the sum positive; otherwise the cast
  // would round towards zero and the stripe there would be wider.
  c.Polygon(hex, [ramp](double x, double y) { return (int(x + y + 40) / 3) % 2 ? Shade(ramp, 9) : Shade(ramp, 6); });
}

Canvas ObjectBlocker(Ramp ramp) {
  Canvas c = Area();
  HexPlate(c, ramp);
  // The ramp colours only the plate. The box and its red cross are the same for every object
  // blocker, so the plate tells them apart.
  Box(c, -0.2, -0.2, 0.4, 0.4, 0, 26,
      {Flat(Shade(Ramp::Grey, 12)), Flat(Shade(Ramp::Grey, 7)), Flat(Shade(Ramp::Grey, 9))});
  c.Line({-8, -28}, {8, -16}, 3, Shade(Ramp::Cloth, 10));
  c.Line({8, -28}, {-8, -16}, 3, Shade(Ramp::Cloth, 10));
  return c;
}

Canvas LightBlocker() {
  Canvas c = Area();
  HexPlate(c, Ramp::Sand);
  c.Ellipse({0, -26}, 11, 11,
            [](double nx, double ny) { return Shade(Ramp::Fire, int(15 - 4 * std::sqrt(nx * nx + ny * ny))); });
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4;
    // The rays run from 14 to 19 pixels from the centre, which leaves a gap of 3 around the disc
    // of radius 11.
    c.Line(Vec2{0, -26} + Vec2{std::cos(a) * 14, std::sin(a) * 14},
           Vec2{0, -26} + Vec2{std::cos(a) * 19, std::sin(a) * 19}, 2, Shade(Ramp::Fire, 12));
  }
  return c;
}

Canvas SaiBlocker() {
  Canvas c = Area();
  HexPlate(c, Ramp::Water);
  // A raised hand: the sign for "keep away" that stops critters here.
  c.Polygon({{-7, -12}, {7, -12}, {8, -30}, {-8, -30}},
            [](double x, double) { return Shade(Ramp::Skin, x < 0 ? 12 : 9); });
  for (int f = 0; f < 4; ++f) {
    const double x = -6 + 4 * f;
    // The two outer fingers end 3 pixels lower than the middle ones.
    c.Line({x, -30}, {x, f == 0 || f == 3 ? -37.0 : -40.0}, 3, Shade(Ramp::Skin, 11));
  }
  c.Line({-8, -22}, {-13, -30}, 3, Shade(Ramp::Skin, 12));
  return c;
}

Canvas Campfire(int frame) {
  Canvas c = Area();
  const Vec2 stones[] = {{-14, 0}, {-8, 6}, {2, 7}, {12, 3}, {13, -4}, {6, -7}, {-5, -7}, {-13, -5}};
  // The seed restarts with each call, so the stones are the same in all frames and only the flames
  // move.
  uint32_t seed = 270;
  for (const Vec2& s : stones) Lump(c, s, 4, 3, Ramp::Stone, 7, seed++);
  c.Line({-8, -1}, {8, 2}, 3, Shade(Ramp::Wood, 4));
  c.Line({-6, 3}, {7, -3}, 3, Shade(Ramp::Wood, 5));
  for (int k = 0; k < 5; ++k) {
    const double x = -7 + 3.5 * k;
    const double h = 10 + 10 * Random01(uint32_t(k), uint32_t(frame), 280);
    // A seed of its own keeps the sway independent of the height. The tip moves by at most 1.5
    // pixels either way, the height lies between 10 and 20.
    const double sway = 3 * (Random01(uint32_t(k), uint32_t(frame), 281) - 0.5);
    // y is 0 at the ground and -h at the tip, so the shade rises from 9 to 15 whatever the height
    // of the flame.
    c.Polygon({{x - 3, 0}, {x + 3, 0}, {x + sway, -h}},
              [=](double, double y) { return Shade(Ramp::Fire, int(9 + 6 * (-y / h))); });
  }
  return c;
}

Canvas Stump() {
  Canvas c = Area();
  Cylinder(
      c, {0, 0}, 9, 4.5, 12, [](double across, double) { return Shade(Ramp::Wood, int(5 - 3 * across)); },
      [](double nx, double ny) {
        const double r = std::sqrt(nx * nx + ny * ny);
        // Bark lies outside 0.8 of the radius; inside it the rings alternate between shades 10 and
        // 11 at each sixth.
        return r > 0.8 ? Shade(Ramp::Wood, 4) : Shade(Ramp::Wood, 10 + (int(r * 6) % 2));
      });
  return c;
}

Canvas Flowers() {
  Canvas c = Area();
  for (int k = 0; k < 14; ++k) {
    const double x = -16 + 32 * Random01(uint32_t(k), 290);
    const double y = -6 + 12 * Random01(uint32_t(k), 291);
    c.Line({x, y}, {x + 1, y - 6}, 1, Shade(Ramp::Grass, 6));
    // The petals cycle through three ramps, so the fourteen flowers are five red, five sand and
    // four purple.
    const Ramp petals = k % 3 == 0 ? Ramp::Cloth : (k % 3 == 1 ? Ramp::Sand : Ramp::Purple);
    c.Ellipse({x + 1, y - 7}, 2, 2, [petals](double, double) { return Shade(petals, 12); });
  }
  return c;
}

Canvas Grave() {
  Canvas c = Area();
  c.Parallelogram(Iso(-0.1, -0.45), kTileA * 0.22, kTileB * 0.7, [](double s, double t) {
    return Shade(Ramp::Earth, int(5 + 3 * s + (Random01(uint32_t(s * 20), uint32_t(t * 20), 300) < 0.2 ? 1 : 0)));
  });
  // The stone stands at the far end of the soil but rises from the ground, so it is drawn after
  // it.
  Prism(c, {-0.12, -0.5}, {0.24, 0}, {0, 0.08}, 0, 30,
        {Flat(Shade(Ramp::Stone, 12)),
         [](double s, double t) {
           if (std::abs(s - 0.5) < 0.06 && t > 0.2 && t < 0.7) return Shade(Ramp::Stone, 4);
           if (std::abs(t - 0.35) < 0.05 && s > 0.3 && s < 0.7) return Shade(Ramp::Stone, 4);
           return Shade(Ramp::Stone, 8);
         },
         Flat(Shade(Ramp::Stone, 10))});
  return c;
}

Canvas Haystack() {
  Canvas c = Area();
  c.Ellipse({0, -14}, 24, 16, [](double nx, double ny) {
    // The cells are 0.6 pixels wide and 2 high (24 / 40 and 16 / 8), which makes the specks
    // upright like straw. Adding 2 keeps the values positive.
    const double streak = Random01(uint32_t((nx + 2) * 40), uint32_t((ny + 2) * 8), 310);
    return Shade(Ramp::Straw, int(8 - 3 * nx - 3 * ny + (streak < 0.3 ? -2 : 0)));
  });
  return c;
}

Canvas Chair() {
  Canvas c = Area();
  const PrismFaces wood = RampFaces(Ramp::Wood, 8, 320);
  for (double a : {-0.14, 0.1})
    for (double b : {-0.14, 0.1}) Box(c, a, b, 0.04, 0.04, 0, 12, wood);
  Box(c, -0.16, -0.16, 0.32, 0.32, 12, 15, RampFaces(Ramp::Wood, 10, 321));
  // The back stands on the seat at its far edge, from height 15, where the seat ends, to 34.
  Box(c, -0.16, -0.16, 0.32, 0.05, 15, 34, wood);
  return c;
}

}  // namespace

// The order is part of the result: the trailing numbers are positions in this list, counted from
// 0, so a piece inserted before them would shift the blockers. New pieces belong at the end.
std::vector<ArtFile> SceneryArt() {
  std::vector<ArtFile> art;
  art.push_back(One("ROCK01.FRM", Boulder()));
  art.push_back(One("ROCK02.FRM", RockPile()));
  art.push_back(One("ROCK03.FRM", Stones()));
  art.push_back(One("TREE01.FRM", Oak()));
  art.push_back(One("TREE02.FRM", Pine()));
  art.push_back(One("BUSH01.FRM", Bush()));
  art.push_back(One("CRATE01.FRM", Crate()));
  art.push_back(One("BARREL01.FRM", BarrelArt()));
  art.push_back(One("WELL01.FRM", Well()));
  art.push_back(One("TABLE01.FRM", Table()));
  art.push_back(One("BED01.FRM", Bed()));
  art.push_back(One("SIGN01.FRM", Sign()));
  art.push_back(One("LAMP01.FRM", Lamp()));
  art.push_back(DoorArt(true));
  art.push_back(DoorArt(false));
  art.push_back(One("STAIRS01.FRM", Stairs()));
  art.push_back(One("LADDWN01.FRM", LadderDown()));
  art.push_back(One("LADUP01.FRM", LadderUp()));
  art.push_back(One("LIFT01.FRM", Lift()));
  art.push_back(One("STALAG01.FRM", Stalagmite()));
  art.push_back(One("CRYSTL01.FRM", Crystals()));
  art.push_back(One("CAVROK01.FRM", CaveRock()));
  art.push_back(One("SBLOCK.FRM", ObjectBlocker(Ramp::Cloth)));   // 22: scenery blocker 67
  art.push_back(One("SBLOCK2.FRM", ObjectBlocker(Ramp::Straw)));  // 23: scenery blocker 128
  art.push_back(One("LBLOCK.FRM", LightBlocker()));               // 24: light blocker 141
  art.push_back(One("SAIBLOCK.FRM", SaiBlocker()));               // 25: SAI blocker 344
  {
    std::vector<Picture> frames;
    // The frames are cropped one by one, since the flames differ in height, and then go into one
    // sprite as a single run of four.
    for (int f = 0; f < 4; ++f) frames.push_back(Campfire(f).Crop());
    art.push_back({"CAMPFIRE.FRM", SpriteFromPictures({frames})});
  }
  art.push_back(One("STUMP01.FRM", Stump()));
  art.push_back(One("FLOWERS.FRM", Flowers()));
  art.push_back(One("GRAVE01.FRM", Grave()));
  art.push_back(One("HAYSTACK.FRM", Haystack()));
  art.push_back(One("CHAIR01.FRM", Chair()));
  return art;
}

ArtFile DoorArt(bool alongY) {
  std::vector<Picture> frames;
  // Six frames in steps of 18 degrees, from closed at k = 0 to a right angle at k = 5.
  for (int k = 0; k < 6; ++k) frames.push_back(DoorFrame(alongY, k * kPi / 10));
  return {alongY ? "DOOR01.FRM" : "DOOR02.FRM", SpriteFromPictures({frames})};
}

ArtFile BookshelfArt() {
  Canvas c = Area();
  Box(c, -0.4, -0.08, 0.8, 0.16, 0, 64,
      {Flat(Shade(Ramp::Wood, 10)),
       [](double s, double t) -> uint8_t {
         const int shelf = int(t * 4);
         const double inShelf = t * 4 - shelf;
         if (s < 0.05 || s > 0.95 || inShelf < 0.1) return Shade(Ramp::Wood, 5);
         // A dark strip follows the board of each shelf, so the books do not fill the whole space.
         if (inShelf < 0.3) return Shade(Ramp::Wood, 2);
         const int book = int(s * 14);
         const Ramp ramps[] = {Ramp::Cloth, Ramp::Denim, Ramp::Leaf, Ramp::Straw, Ramp::Purple};
         // The ramp depends on both book and shelf, but the shade, 6 to 10, on the book alone, so
         // it repeats from shelf to shelf.
         return Shade(ramps[Hash(uint32_t(book), uint32_t(shelf), 330) % 5], 6 + int(Hash(uint32_t(book), 331) % 5));
       },
       Flat(Shade(Ramp::Wood, 7))});
  return {"bookshelf.frm", SpriteFromPictures({{c.Crop()}})};
}

ArtFile ExitGridBlockerArt() {
  Canvas c = Area();
  HexPlate(c, Ramp::Grass);
  // An upright arrow: a shaft 8 pixels wide up to -24, then a head 20 wide that ends at -34.
  c.Polygon({{-4, -10}, {4, -10}, {4, -24}, {10, -24}, {0, -34}, {-10, -24}, {-4, -24}},
            [](double x, double) { return Shade(Ramp::Grass, x < 0 ? 14 : 11); });
  return {"EGBLOCK.FRM", SpriteFromPictures({{c.Crop()}})};
}

}  // namespace zorvil::gamekit::demo
