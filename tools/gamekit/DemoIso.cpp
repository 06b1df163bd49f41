/*
 * Paints simple solids for the demo art. Prism and Box take ground positions and pass them through
 * Iso, while Lump and Cylinder work in canvas positions directly. Shaders choose the palette index
 * of each spot, and those made here hold copies of their settings, so they can outlive the call
 * that made them. Nothing here sorts by depth, so a caller draws the farther solids first.
 */
#include "gamekit/DemoIso.h"

#include <cmath>

namespace zorvil::gamekit::demo {

namespace {

// How far a ground direction points towards the viewer (down the screen).
double Towards(Vec2 g) { return 12 * g.x + 24 * g.y; }

void Side(Canvas& canvas, Vec2 start, Vec2 edge, double z0, double z1, const FaceShader& shader) {
  const Vec2 top = Iso(start.x, start.y, z1);
  const Vec2 end = Iso(start.x + edge.x, start.y + edge.y, z1);
  canvas.Parallelogram(top, end - top, {0, z1 - z0}, shader);
}

}  // namespace

FaceShader Flat(uint8_t index) {
  return [index](double, double) { return index; };
}

FaceShader Mottled(Ramp ramp, int shade, int spread, uint32_t seed, double scale) {
  return [=](double s, double t) {
    const double n = PeriodicNoise(s * scale, t * scale, 1024, seed) - 0.5;
    return Shade(ramp, shade + int(std::lround(n * 2.4 * spread)));
  };
}

// Takes the index apart as ramp times kShades plus shade, so it depends on that palette layout.
// Index 0 stays 0, which Cylinder too treats as no paint.
FaceShader Darker(FaceShader shader, int shades) {
  return [=](double s, double t) -> uint8_t {
    const uint8_t c = shader(s, t);
    if (c == 0) return 0;
    return Shade(Ramp(c / kShades), c % kShades - shades);
  };
}

// Of two parallel sides only the one nearer the viewer is painted, by the sign of Towards. With u
// {2, 0} and v {0, 1} both give 24, so the sides at origin + v and origin + u show.
void Prism(Canvas& canvas, Vec2 origin, Vec2 u, Vec2 v, double z0, double z1, const PrismFaces& faces) {
  if (Towards(v) > 0) Side(canvas, origin + v, u, z0, z1, faces.sideU);
  if (Towards(v) < 0) Side(canvas, origin, u, z0, z1, faces.sideU);
  if (Towards(u) > 0) Side(canvas, origin + u, v, z0, z1, faces.sideV);
  if (Towards(u) < 0) Side(canvas, origin, v, z0, z1, faces.sideV);
  const Vec2 top = Iso(origin.x, origin.y, z1);
  canvas.Parallelogram(top, Iso(origin.x + u.x, origin.y + u.y, z1) - top,
                       Iso(origin.x + v.x, origin.y + v.y, z1) - top, faces.top);
}

void Box(Canvas& canvas, double a0, double b0, double da, double db, double z0, double z1, const PrismFaces& faces) {
  Prism(canvas, {a0, b0}, {da, 0}, {0, db}, z0, z1, faces);
}

PrismFaces RampFaces(Ramp ramp, int topShade, uint32_t seed, int spread) {
  // Light comes from the left: the face seen from +a (sideV, lying along b) is
  // the brighter of the two sides.
  return {Mottled(ramp, topShade, spread, seed), Mottled(ramp, topShade - 6, spread, seed + 1),
          Mottled(ramp, topShade - 3, spread, seed + 2)};
}

void Lump(Canvas& canvas, Vec2 centre, double rx, double ry, Ramp ramp, int shade, uint32_t seed) {
  // Few corners with an uneven radius give a broken, angular stone.
  constexpr int kPoints = 13;
  constexpr double kTurn = 6.283185307179586;
  // The waves add at most 0.1, 0.05 and 0.034, so the radius stays above 0.8 and can be divided
  // by. Whole-number frequencies make angles a full turn apart agree, so atan2's negative angles
  // match the outline's.
  const auto radius = [seed](double angle) {
    double r = 1;
    for (uint32_t k = 1; k <= 3; ++k) r += 0.1 / k * std::sin(angle * (k + 1) + kTurn * Random01(seed, k, 41));
    return r;
  };
  std::vector<Vec2> outline;
  for (int i = 0; i < kPoints; ++i) {
    const double angle = kTurn * (i + 0.4 * Random01(seed, uint32_t(i), 45)) / kPoints;
    const double r = radius(angle) * (0.9 + 0.16 * Random01(seed, uint32_t(i), 46));
    outline.push_back(centre + Vec2{std::cos(angle) * rx * r, std::sin(angle) * ry * r});
  }
  // Facets: each pixel takes the tilt of the nearest of a few points.
  constexpr int kFacets = 7;
  Vec2 facets[kFacets];
  double tilt[kFacets];
  for (int f = 0; f < kFacets; ++f) {
    const double angle = kTurn * Random01(seed, uint32_t(f), 42);
    const double dist = 0.75 * std::sqrt(Random01(seed, uint32_t(f), 43));
    facets[f] = {std::cos(angle) * dist, std::sin(angle) * dist};
    tilt[f] = Random01(seed, uint32_t(f), 44) - 0.5;
  }
  canvas.Polygon(outline, [=](double x, double y) {
    const double nx = (x - centre.x) / rx, ny = (y - centre.y) / ry;
    const double r = radius(std::atan2(ny, nx));
    const double px = nx / r, py = ny / r;
    // Height of a dome over the spot. Corners can lie slightly outside the radius, where the root
    // would be of a negative number without the max.
    const double nz = std::sqrt(std::max(0.0, 1 - px * px - py * py));
    int nearest = 0;
    double best = 1e9;
    for (int f = 0; f < kFacets; ++f) {
      const double d = (px - facets[f].x) * (px - facets[f].x) + (py - facets[f].y) * (py - facets[f].y);
      if (d < best) best = d, nearest = f;
    }
    // Brightest towards the upper left, as y grows downwards. An untilted centre gets 0.55, and 5
    // * 0.55 = 2.75 rounds to 3 shades up.
    const double light = -0.55 * px - 0.6 * py + 0.55 * nz + 0.35 * tilt[nearest];
    const double grain = Random01(uint32_t(x * 7), uint32_t(y * 7), seed) < 0.08 ? -1 : 0;
    return Shade(ramp, int(std::lround(shade + 5 * light + grain)));
  });
}

void Cylinder(Canvas& canvas, Vec2 base, double rx, double ry, double height, const Canvas::Shader& body,
              const Canvas::Shader& top) {
  for (int x = int(std::floor(base.x - rx)); x <= int(std::ceil(base.x + rx)); ++x) {
    const double across = (x + 0.5 - base.x) / rx;
    if (across <= -1 || across >= 1) continue;
    // With ry 5 and across 0.6 the rim is 4, so a wall 20 high runs from base.y - 16 to base.y +
    // 4.
    const double rim = ry * std::sqrt(1 - across * across);
    const double bottom = base.y + rim;
    const double topY = base.y - height + rim;
    for (int y = int(std::floor(topY)); y < int(std::ceil(bottom)); ++y) {
      // Tests pixel centres against a half-open range, so a height of 0 paints no wall and never
      // reaches the division.
      if (y + 0.5 < topY || y + 0.5 >= bottom) continue;
      const uint8_t index = body(across, (y + 0.5 - topY) / height);
      if (index != 0) canvas.Set(x, y, index);
    }
  }
  canvas.Ellipse(base + Vec2{0, -height}, rx, ry, top);
}

}  // namespace zorvil::gamekit::demo
