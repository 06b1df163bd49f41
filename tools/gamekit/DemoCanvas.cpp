/*
 * Rasterises shapes into a flat, row-major array of palette indexes, and supplies the repeatable
 * noise that shaders can draw on for texture. The shape methods take local coordinates, test pixel
 * centres at +0.5, and send their writes through Set, which shifts by the canvas origin and clips.
 * Index 0 means transparent: shader results and pasted pixels of 0 are skipped, so later shapes
 * layer over earlier ones. Outline works on what has been drawn so far and so belongs after the
 * shapes, and Crop or Whole then copies the result out as a Picture.
 */
#include "gamekit/DemoCanvas.h"

#include <algorithm>
#include <cmath>

namespace zorvil::gamekit::demo {

// Each argument is folded into the running state in turn, so swapping two arguments generally
// changes the result. The arithmetic relies on uint32_t wrapping modulo 2^32.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // A small integer mix (one round per argument); stable across platforms.
  uint32_t h = 0x9E3779B9u;
  for (uint32_t v : {a, b, c, d}) {
    h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
  }
  return h;
}

// Keeps the top 24 bits and divides by 2^24, so the largest result is 16777215/16777216, just
// below 1.
double Random01(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return (Hash(a, b, c, d) >> 8) / 16777216.0; }

// Blends four random lattice corners around (x, y). The period must be positive, since it is used
// as a divisor.
double PeriodicNoise(double x, double y, int period, uint32_t seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const double tx = x - fx;
  const double ty = y - fy;
  const auto wrap = [period](double v) {
    // The C++ remainder keeps the sign of the dividend, hence the correction. With period 4, x =
    // -0.5 has the corners -1 and 0, which wrap to 3 and 0.
    const int i = static_cast<int>(v) % period;
    return static_cast<uint32_t>(i < 0 ? i + period : i);
  };
  const uint32_t x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
  // The smoothstep weight has zero slope at 0 and 1, so no crease shows along the cell borders.
  const double sx = tx * tx * (3 - 2 * tx);
  const double sy = ty * ty * (3 - 2 * ty);
  const double a = Random01(seed, x0, y0), b = Random01(seed, x1, y0);
  const double c = Random01(seed, x0, y1), d = Random01(seed, x1, y1);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// The sizes are widened before multiplying so that the product is not computed in int; neither may
// be negative.
Canvas::Canvas(int left, int top, int width, int height)
    : m_left(left), m_top(top), m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height), 0) {}

void Canvas::Set(int x, int y, uint8_t index) {
  const int cx = x - m_left;
  const int cy = y - m_top;
  if (cx < 0 || cy < 0 || cx >= m_width || cy >= m_height) return;
  m_pixels[size_t(cy) * size_t(m_width) + size_t(cx)] = index;
}

uint8_t Canvas::Get(int x, int y) const {
  const int cx = x - m_left;
  const int cy = y - m_top;
  if (cx < 0 || cy < 0 || cx >= m_width || cy >= m_height) return 0;
  return m_pixels[size_t(cy) * size_t(m_width) + size_t(cx)];
}

void Canvas::Parallelogram(Vec2 origin, Vec2 e1, Vec2 e2, const Shader& shader) {
  // The determinant is the signed area. Near zero the edges are parallel or empty, and the
  // divisions below would blow up.
  const double det = e1.x * e2.y - e1.y * e2.x;
  if (std::abs(det) < 1e-9) return;
  const Vec2 corners[4] = {origin, origin + e1, origin + e2, origin + e1 + e2};
  double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
    for (int x = int(std::floor(minX)); x <= int(std::ceil(maxX)); ++x) {
      const double dx = x + 0.5 - origin.x;
      const double dy = y + 0.5 - origin.y;
      // Solves origin + s * e1 + t * e2 = pixel centre by Cramer's rule. With origin (0, 0), e1 =
      // (4, 0) and e2 = (0, 2), pixel (1, 0) has centre (1.5, 0.5), giving s = 3/8 and t = 2/8. A
      // negative determinant works too, because the signs cancel.
      const double s = (dx * e2.y - dy * e2.x) / det;
      const double t = (e1.x * dy - e1.y * dx) / det;
      if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
      const uint8_t index = shader(s, t);
      if (index != 0) Set(x, y, index);
    }
  }
}

void Canvas::Polygon(const std::vector<Vec2>& points, const Shader& shader) {
  if (points.size() < 3) return;
  double minY = points[0].y, maxY = minY;
  for (const Vec2& p : points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  std::vector<double> crossings;
  for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
    const double cy = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec2 a = points[i];
      const Vec2 b = points[(i + 1) % points.size()];
      // An edge counts when exactly one end is at or above the scanline. A vertex lying on the
      // line is therefore not counted twice by a path passing through it, and horizontal edges
      // drop out before the division by b.y - a.y.
      if ((a.y <= cy) == (b.y <= cy)) continue;
      crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as entry and exit. For the pair 1.2 and 4.5 the loop fills x = 1 to
    // 3, as the centre of pixel 4 lies on the excluded right end.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pixels whose centre x + 0.5 lies in [left, right).
      for (int x = int(std::ceil(crossings[i] - 0.5)); x + 0.5 < crossings[i + 1]; ++x) {
        const uint8_t index = shader(x + 0.5, cy);
        if (index != 0) Set(x, y, index);
      }
    }
  }
}

void Canvas::Ellipse(Vec2 centre, double rx, double ry, const Shader& shader) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = int(std::floor(centre.y - ry)); y <= int(std::ceil(centre.y + ry)); ++y) {
    for (int x = int(std::floor(centre.x - rx)); x <= int(std::ceil(centre.x + rx)); ++x) {
      const double nx = (x + 0.5 - centre.x) / rx;
      const double ny = (y + 0.5 - centre.y) / ry;
      if (nx * nx + ny * ny >= 1) continue;
      const uint8_t index = shader(nx, ny);
      if (index != 0) Set(x, y, index);
    }
  }
}

namespace {

// Calls visit(x, y, across, along) for every pixel whose centre lies within
// `r` of the segment a-b: `across` is the signed distance over r (-1..1),
// `along` the position along the segment (0..1).
template <typename Visit>
void ForEachStrokePixel(Vec2 a, Vec2 b, double r, Visit visit) {
  const Vec2 d = b - a;
  const double length2 = d.x * d.x + d.y * d.y;
  const int x0 = int(std::floor(std::min(a.x, b.x) - r)), x1 = int(std::ceil(std::max(a.x, b.x) + r));
  const int y0 = int(std::floor(std::min(a.y, b.y) - r)), y1 = int(std::ceil(std::max(a.y, b.y) + r));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p{x + 0.5, y + 0.5};
      // A segment of zero length keeps t at 0, so the stroke becomes a dot around a. Clamping t
      // gives the round ends.
      double t = length2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const Vec2 q = a + d * t;
      const double ex = p.x - q.x, ey = p.y - q.y;
      if (ex * ex + ey * ey > r * r) continue;
      // Only the horizontal offset goes into across. It spans the width of a vertical stroke but
      // stays near 0 along a horizontal one, except in its round ends.
      visit(x, y, std::clamp(ex / r, -1.0, 1.0), t);
    }
  }
}

}  // namespace

void Canvas::Line(Vec2 a, Vec2 b, double width, uint8_t index) {
  // The radius is at least half a pixel, so very thin lines still catch pixel centres. Unlike the
  // shader shapes, an index of 0 is written here and erases.
  ForEachStrokePixel(a, b, std::max(width / 2, 0.5), [&](int x, int y, double, double) { Set(x, y, index); });
}

void Canvas::Stroke(Vec2 a, Vec2 b, double width, const Shader& shader) {
  ForEachStrokePixel(a, b, std::max(width / 2, 0.5), [&](int x, int y, double across, double along) {
    const uint8_t index = shader(across, along);
    if (index != 0) Set(x, y, index);
  });
}

// The position comes from x and y alone; the picture's own left and top are not used.
void Canvas::Paste(const Picture& picture, int x, int y) {
  for (int py = 0; py < picture.height; ++py)
    for (int px = 0; px < picture.width; ++px) {
      const uint8_t index = picture.pixels[size_t(py) * size_t(picture.width) + size_t(px)];
      if (index != 0) Set(x + px, y + py, index);
    }
}

void Canvas::Outline(uint8_t index) {
  // Neighbours are tested against a copy, otherwise fresh outline pixels would count as drawn and
  // the outline would spread right and down.
  const std::vector<uint8_t> before = m_pixels;
  const auto drawn = [&](int cx, int cy) {
    return cx >= 0 && cy >= 0 && cx < m_width && cy < m_height && before[size_t(cy) * size_t(m_width) + size_t(cx)];
  };
  for (int cy = 0; cy < m_height; ++cy)
    for (int cx = 0; cx < m_width; ++cx) {
      if (drawn(cx, cy)) continue;
      // Only the four direct neighbours count, so a pixel touching the drawing just at a corner
      // stays empty. Nothing is added beyond the canvas edge.
      if (drawn(cx - 1, cy) || drawn(cx + 1, cy) || drawn(cx, cy - 1) || drawn(cx, cy + 1))
        m_pixels[size_t(cy) * size_t(m_width) + size_t(cx)] = index;
    }
}

Picture Canvas::Crop() const {
  // The bounds start inverted, so the first drawn pixel sets all four, and maxX stays -1 when
  // there is none.
  int minX = m_width, minY = m_height, maxX = -1, maxY = -1;
  for (int cy = 0; cy < m_height; ++cy)
    for (int cx = 0; cx < m_width; ++cx)
      if (m_pixels[size_t(cy) * size_t(m_width) + size_t(cx)] != 0) {
        minX = std::min(minX, cx), maxX = std::max(maxX, cx);
        minY = std::min(minY, cy), maxY = std::max(maxY, cy);
      }
  Picture picture;
  if (maxX < 0) return picture;
  picture.width = maxX - minX + 1;
  picture.height = maxY - minY + 1;
  // Converts back to local coordinates so the anchor survives cropping: with m_left = -10 and the
  // first drawn column 3, left becomes -7.
  picture.left = m_left + minX;
  picture.top = m_top + minY;
  picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(m_pixels.begin() + long((minY + y) * m_width + minX), picture.width,
                picture.pixels.begin() + long(y * picture.width));
  return picture;
}

// The values follow the field order of Picture, and the pixels are copied.
Picture Canvas::Whole() const { return {m_width, m_height, m_left, m_top, m_pixels}; }

}  // namespace zorvil::gamekit::demo
