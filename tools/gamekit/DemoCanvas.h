#pragma once
// Drawing helpers for the demo game's procedural sprites: an 8-bit canvas in
// local coordinates around an anchor, deterministic noise, and a few shapes
// (parallelograms, polygons, shaded ellipses, lines) filled by callbacks that
// choose the palette index of each pixel.

#include <cstdint>
#include <functional>
#include <vector>

namespace zorvil::gamekit::demo {

struct Vec2 {
  double x = 0;
  double y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }

// Deterministic noise: the same arguments give the same value on every run.
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// A value in [0, 1) from the hash.
double Random01(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// Smooth value noise in [0, 1) that repeats every `period` cells in x and y,
// so textures laid on tiles join without seams.
double PeriodicNoise(double x, double y, int period, uint32_t seed);

// One picture of a sprite: palette indexes row by row from the top, 0 is transparent.
struct Picture {
  int width = 0;
  int height = 0;
  // Local coordinates of the top-left pixel (the anchor is (0, 0)).
  int left = 0;
  int top = 0;
  std::vector<uint8_t> pixels;
  bool Empty() const { return width == 0 || height == 0; }
};

class Canvas {
 public:
  // A canvas covering local x in [left, left + width) and y in [top, top + height).
  Canvas(int left, int top, int width, int height);

  void Set(int x, int y, uint8_t index);  // outside the canvas: ignored
  uint8_t Get(int x, int y) const;        // outside the canvas: 0

  using Shader = std::function<uint8_t(double s, double t)>;
  // Every pixel whose centre lies in origin + s * e1 + t * e2 with s, t in [0, 1)
  // gets shader(s, t); a shader result of 0 leaves the pixel as it was.
  void Parallelogram(Vec2 origin, Vec2 e1, Vec2 e2, const Shader& shader);
  // Every pixel whose centre lies inside the polygon (even-odd rule) gets shader(x, y).
  void Polygon(const std::vector<Vec2>& points, const Shader& shader);
  // Every pixel whose centre lies in the ellipse gets shader(nx, ny), the
  // position scaled to [-1, 1] on each axis.
  void Ellipse(Vec2 centre, double rx, double ry, const Shader& shader);
  // A line of the given width with round ends.
  void Line(Vec2 a, Vec2 b, double width, uint8_t index);
  // A thick line with round ends whose pixels get shader(across, along):
  // across from -1 at its left edge to 1 at its right edge (in screen x, so
  // light from the left is easy), along from 0 at a to 1 at b.
  void Stroke(Vec2 a, Vec2 b, double width, const Shader& shader);
  // Pastes a picture with its top-left pixel at local (x, y); 0 pixels are skipped.
  void Paste(const Picture& picture, int x, int y);
  // Adds a one-pixel outline in `index` around the drawn pixels.
  void Outline(uint8_t index);

  // The tight box of the drawn pixels (empty when nothing is drawn).
  Picture Crop() const;
  // The whole canvas.
  Picture Whole() const;

 private:
  int m_left;
  int m_top;
  int m_width;
  int m_height;
  std::vector<uint8_t> m_pixels;
};

}  // namespace zorvil::gamekit::demo
