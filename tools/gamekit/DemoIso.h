#pragma once
// The map's isometric projection for drawing the demo game's objects: ground
// positions in tile units (a along the tile columns, b along the tile rows)
// and heights in pixels, projected the way the map's tiles lie on the screen.

#include <functional>

#include "gamekit/DemoCanvas.h"
#include "gamekit/DemoPalette.h"

namespace zorvil::gamekit::demo {

// Screen pixels of one step along a tile column (a) and a tile row (b).
inline constexpr Vec2 kTileA{-48, 12};
inline constexpr Vec2 kTileB{32, 24};

// Wall pieces running along tile x stand on the hex centre nearest the middle
// of a tile edge, which lies 8 pixels left and 5 up of it: this ground offset
// moves such pieces (and doors in them) onto the tile edge itself.
inline constexpr Vec2 kXWallShift{1.0 / 48, -7.0 / 32};

// Screen position of ground point (a, b) lifted by z pixels.
inline Vec2 Iso(double a, double b, double z = 0) { return {-48 * a + 32 * b, 12 * a + 24 * b - z}; }

// A face shader: (s, t) across the face, s along its first edge, t down from its top edge.
using FaceShader = Canvas::Shader;

// A shader of one colour.
FaceShader Flat(uint8_t index);
// A shader of a ramp with a little deterministic noise around a shade.
FaceShader Mottled(Ramp ramp, int shade, int spread, uint32_t seed, double scale = 6);

// The same shader some shades darker (within each pixel's ramp).
FaceShader Darker(FaceShader shader, int shades);

// The faces of an upright prism over a ground parallelogram.
struct PrismFaces {
  FaceShader top;
  FaceShader sideU;  // the faces along edge u (seen from +v or -v)
  FaceShader sideV;  // the faces along edge v
};

// Draws an upright prism whose base is the ground parallelogram origin + i * u
// + j * v (i, j in [0, 1]), from height z0 to z1, with the faces that face the
// viewer: the sides first, the top last.
void Prism(Canvas& canvas, Vec2 origin, Vec2 u, Vec2 v, double z0, double z1, const PrismFaces& faces);

// An axis-aligned box: ground corner (a0, b0), sizes da and db in tile units.
void Box(Canvas& canvas, double a0, double b0, double da, double db, double z0, double z1, const PrismFaces& faces);

// A box whose three visible faces come from one ramp: top light, the face
// seen from +a middle, the face seen from +b dark.
PrismFaces RampFaces(Ramp ramp, int topShade, uint32_t seed, int spread = 1);

// A rough stone: an outline whose radius wanders with the angle, facets, and
// dome shading lit from the upper left, around `shade` of the ramp.
void Lump(Canvas& canvas, Vec2 centre, double rx, double ry, Ramp ramp, int shade, uint32_t seed);

// An upright cylinder standing on the ground ellipse around `base` (screen
// position of its centre, radii rx and ry): the body gets body(across, t) with
// across in [-1, 1] from left to right and t down from the top rim; the top
// ellipse gets top(nx, ny).
void Cylinder(Canvas& canvas, Vec2 base, double rx, double ry, double height, const Canvas::Shader& body,
              const Canvas::Shader& top);

}  // namespace zorvil::gamekit::demo
