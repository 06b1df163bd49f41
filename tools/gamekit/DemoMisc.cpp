// Misc objects of the demo game (exit grids, markers, ground marks, the
// scroll blocker picture) and the interface pictures.

#include <cmath>

#include "gamekit/DemoArt.h"
#include "gamekit/DemoIso.h"

namespace zorvil::gamekit::demo {

namespace {

// Paints small pictures as palette indices and wraps each one as a named sprite with a single
// frame. Ground pictures are drawn around (0, 0), with y growing downwards, so anything standing
// up has negative y; interface plates have (0, 0) in their top left corner instead. The two
// builders at the end return their sprites in a fixed order that carries meaning: the misc list is
// numbered by position, and an interface picture takes its size, ramp and symbol from its
// position.
constexpr double kPi = 3.14159265358979;

// The outline of one hex on the ground around (0, 0), 32 x 12 pixels.
std::vector<Vec2> HexOutline(double scale = 1) {
  return {Vec2{-16, 0} * scale, Vec2{-8, -6} * scale, Vec2{8, -6} * scale,
          Vec2{16, 0} * scale,  Vec2{8, 6} * scale,   Vec2{-8, 6} * scale};
}

// The screen direction of hex direction d (0 north-east, clockwise).
Vec2 HexDirection(int d) {
  static const Vec2 kDirections[] = {{16, -12}, {32, 0}, {16, 12}, {-16, 12}, {-32, 0}, {-16, -12}};
  // d wraps at 6, so 6 is north-east again, but it must not be negative. The result has length 1:
  // (16, -12) is 20 long and becomes (0.8, -0.6).
  const Vec2 v = kDirections[d % 6];
  const double len = std::sqrt(v.x * v.x + v.y * v.y);
  return v * (1 / len);
}

// A glowing hex on the ground with an arrow pointing the way out.
Picture ExitGrid(Ramp ramp, int direction) {
  Canvas c(-30, -30, 60, 50);
  c.Polygon(HexOutline(), [ramp](double x, double y) {
    // The slanted edges lie where |x| + 1.33 |y| is 16, so the limit 13.5 leaves a rim about 2.5
    // pixels wide at the side corners; the first test adds the flat top and bottom edges.
    const bool rim = std::abs(y) > 4.5 || std::abs(x) + std::abs(y) * 1.3 > 13.5;
    if (rim) return Shade(ramp, 13);
    // A checkerboard in which index 0 is the transparent colour. An odd negative sum gives -1,
    // which still counts as true.
    return (int(std::floor(x)) + int(std::floor(y))) % 2 ? Shade(ramp, 7) : uint8_t{0};
  });
  const Vec2 d = HexDirection(direction);
  const Vec2 flat{d.x * 9, d.y * 6};
  // A quarter turn of the direction, flattened like the arrow itself. East, (1, 0), gives the tip
  // (9, 0), the tail (-5.4, 0) and the wings (-1.8, 2.5) and (-1.8, -2.5).
  const Vec2 side{-d.y * 4, d.x * 2.5};
  c.Polygon({flat, side - flat * 0.2, flat * -0.6, side * -1 - flat * 0.2},
            [ramp](double, double) { return Shade(ramp, 15); });
  return c.Crop();
}

Picture Flag() {
  Canvas c(-30, -60, 60, 70);
  c.Line({0, 0}, {0, -34}, 2, Shade(Ramp::Wood, 6));
  c.Polygon({{1, -34}, {16, -29}, {1, -24}}, [](double x, double) { return Shade(Ramp::Denim, int(11 - x / 6)); });
  return c.Crop();
}

Picture Ring(Ramp ramp) {
  Canvas c(-30, -30, 60, 50);
  for (int k = 0; k < 12; ++k) {
    const double a = k * kPi / 6;
    c.Ellipse({std::cos(a) * 14, std::sin(a) * 6}, 2, 1.5, [ramp](double, double) { return Shade(ramp, 12); });
  }
  return c.Crop();
}

Picture Star() {
  Canvas c(-30, -50, 60, 60);
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4;
    // Even rays lie on the axes and are long, odd ones are the short diagonals.
    const double r = k % 2 ? 6 : 11;
    c.Line({0, -14}, Vec2{0, -14} + Vec2{std::cos(a) * r, std::sin(a) * r}, 2, Shade(Ramp::Fire, 14));
  }
  c.Ellipse({0, -14}, 3, 3, [](double, double) { return Shade(Ramp::Fire, 15); });
  return c.Crop();
}

Picture Pool(Ramp ramp, int shade, uint32_t seed) {
  Canvas c(-30, -20, 60, 40);
  for (int k = 0; k < 4; ++k) {
    // The third argument tells the draws of one blob apart, so that its position and its two radii
    // vary separately.
    const Vec2 at{-8 + 16 * Random01(seed, uint32_t(k)), -3 + 6 * Random01(seed, uint32_t(k), 1)};
    c.Ellipse(at, 6 + 4 * Random01(seed, uint32_t(k), 2), 3 + 1.5 * Random01(seed, uint32_t(k), 3),
              [=](double nx, double ny) { return Shade(ramp, int(shade + (nx * nx + ny * ny < 0.3 ? 1 : 0))); });
  }
  return c.Crop();
}

Picture Footprints() {
  Canvas c(-30, -20, 60, 40);
  for (int k = 0; k < 5; ++k) {
    // Odd steps are pushed down and even ones up, which makes a left and a right foot: the first
    // three land at (-20, 7), (-10, 7) and (0, -1).
    const Vec2 at = Vec2{-20, 8} + Vec2{10, -4} * k + Vec2{0, k % 2 ? 3.0 : -1.0};
    c.Ellipse(at, 2.5, 1.2, [](double, double) { return Shade(Ramp::Earth, 3); });
  }
  return c.Crop();
}

// The scroll blocker's picture: a striped post with a "no entry" disc.
Picture ScrollBlocker() {
  Canvas c(-30, -70, 60, 80);
  c.Polygon(HexOutline(), [](double x, double y) {
    return (int(std::floor((x + y) / 3)) % 2) ? Shade(Ramp::Water, 11) : Shade(Ramp::Water, 6);
  });
  c.Line({0, 0}, {0, -26}, 3, Shade(Ramp::Metal, 9));
  c.Ellipse({0, -34}, 9, 9, [](double nx, double ny) {
    if (std::abs(ny) < 0.22 && std::abs(nx) < 0.7) return Shade(Ramp::Grey, 15);
    return Shade(Ramp::Cloth, 10);
  });
  return c.Crop();
}

// An interface picture: a bevelled plate with a small symbol.
Picture Plate(int width, int height, Ramp ramp, int symbol) {
  Canvas c(0, 0, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool light = x < 2 || y < 2;
      const bool dark = x >= width - 2 || y >= height - 2;
      // Light is tested before dark, so the top right and bottom left corners belong to the light
      // edge.
      c.Set(x, y, light ? Shade(ramp, 13) : dark ? Shade(ramp, 3) : Shade(ramp, 8));
    }
  const Vec2 m{width / 2.0, height / 2.0};
  const double r = std::min(width, height) / 3.0;
  const uint8_t ink = Shade(Ramp::Grey, 14);
  // The symbol repeats every six pictures and follows the number passed in, not the file name.
  switch (symbol % 6) {
    case 0:  // arrow up
      c.Polygon({m + Vec2{0, -r}, m + Vec2{r, r * 0.6}, m + Vec2{-r, r * 0.6}}, [ink](double, double) { return ink; });
      break;
    case 1:  // arrow down
      c.Polygon({m + Vec2{0, r}, m + Vec2{r, -r * 0.6}, m + Vec2{-r, -r * 0.6}}, [ink](double, double) { return ink; });
      break;
    case 2:  // check
      c.Line(m + Vec2{-r, 0}, m + Vec2{-r * 0.2, r * 0.8}, 2, ink);
      c.Line(m + Vec2{-r * 0.2, r * 0.8}, m + Vec2{r, -r}, 2, ink);
      break;
    case 3:  // cross
      c.Line(m + Vec2{-r, -r}, m + Vec2{r, r}, 2, ink);
      c.Line(m + Vec2{r, -r}, m + Vec2{-r, r}, 2, ink);
      break;
    case 4:  // ring
      c.Ellipse(m, r, r, [ink](double nx, double ny) { return nx * nx + ny * ny > 0.45 ? ink : uint8_t{0}; });
      break;
    default:  // bar
      c.Line(m + Vec2{-r, 0}, m + Vec2{r, 0}, 3, ink);
      break;
  }
  return c.Whole();
}

ArtFile One(const std::string& name, const Picture& picture) { return {name, SpriteFromPictures({{picture}})}; }

}  // namespace

std::vector<ArtFile> MiscArt() {
  std::vector<ArtFile> art;
  // File numbers start at 1 and directions at 0: EXITGRD1 points north-east, EXITGRD6 north-west.
  for (int d = 0; d < 6; ++d) art.push_back(One("EXITGRD" + std::to_string(d + 1) + ".FRM", ExitGrid(Ramp::Grass, d)));
  art.push_back(One("MARKER.FRM", Flag()));                      // 6
  art.push_back(One("SPATIAL.FRM", Ring(Ramp::Purple)));         // 7
  art.push_back(One("LIGHTSRC.FRM", Star()));                    // 8
  art.push_back(One("BLOODPL.FRM", Pool(Ramp::Cloth, 4, 501)));  // 9
  art.push_back(One("SCORCH.FRM", Pool(Ramp::Grey, 3, 502)));    // 10
  art.push_back(One("FOOTPRT.FRM", Footprints()));               // 11
  art.push_back(One("SCRBLOCK.FRM", ScrollBlocker()));           // 12: scroll blocker
  art.push_back(One("EXITBLUE.FRM", ExitGrid(Ramp::Water, 1)));  // 13
  return art;
}

std::vector<ArtFile> InterfaceArt() {
  static const char* const kNames[] = {"PANEL.FRM",   "BTNUP.FRM",    "BTNDOWN.FRM", "ARROWUP.FRM", "ARROWDN.FRM",
                                       "CHECKON.FRM", "CHECKOFF.FRM", "SLIDER.FRM",  "KNOB.FRM",    "SCRLUP.FRM",
                                       "SCRLDN.FRM",  "SCRLLT.FRM",   "SCRLRT.FRM",  "INVBOX.FRM",  "MAPBTN.FRM",
                                       "OPTBTN.FRM",  "DONEBTN.FRM",  "CANCBTN.FRM", "HEALTH.FRM",  "COMPASS.FRM",
                                       "TARGET.FRM",  "WAIT.FRM",     "HAND.FRM",    "TITLE.FRM"};
  std::vector<ArtFile> art;
  int k = 0;
  for (const char* name : kNames) {
    // 23 is the position of the last name, so adding or moving names means adjusting it. The
    // others cycle through small sizes; k = 5 gives 24 x 20.
    const int width = k == 0 ? 160 : (k == 23 ? 120 : 20 + 4 * (k % 4));
    const int height = k == 0 ? 40 : (k == 23 ? 24 : 16 + 2 * (k % 3));
    art.push_back(One(name, Plate(width, height, k % 2 ? Ramp::Metal : Ramp::Stone, k)));
    ++k;
  }
  return art;
}

}  // namespace zorvil::gamekit::demo
