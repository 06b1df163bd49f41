#include "drawing/Surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorvil::drawing {

namespace {

// A copy of w x h pixels from (sx, sy) of the source to (dx, dy) of the destination, inside both.
struct CopySpan {
  int dx, dy, sx, sy, w, h;
};

// Clips the source rectangle placed at (dx, dy) to the source surface and to
// the destination's clip rectangle `to` (inside the destination). Works in 64
// bits so that no coordinate overflows.
bool ClipCopy(int dx, int dy, const Rect& srcRect, const Surface& src, const Rect& to, CopySpan& out) {
  if (srcRect.Empty() || src.IsEmpty() || to.Empty()) return false;
  int64_t sx = srcRect.x, sy = srcRect.y, w = srcRect.w, h = srcRect.h, x = dx, y = dy;
  if (sx < 0) {
    x -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    h += sy;
    sy = 0;
  }
  if (x < to.x) {
    sx += to.x - x;
    w -= to.x - x;
    x = to.x;
  }
  if (y < to.y) {
    sy += to.y - y;
    h -= to.y - y;
    y = to.y;
  }
  w = std::min({w, int64_t{src.Width()} - sx, int64_t{to.x} + to.w - x});
  h = std::min({h, int64_t{src.Height()} - sy, int64_t{to.y} + to.h - y});
  if (w <= 0 || h <= 0) return false;
  out = {static_cast<int>(x),  static_cast<int>(y), static_cast<int>(sx),
         static_cast<int>(sy), static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// d[i] = s[i] wherever s[i] is not the colour key.
inline void KeyedRow(uint32_t* d, const uint32_t* s, int w) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= w; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i keep = _mm_cmpeq_epi32(sv, zero);  // all ones where the source is transparent
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(sv, _mm_and_si128(dv, keep)));
  }
#endif
  for (; i < w; ++i) {
    const uint32_t v = s[i];
    if (v != kColourKey) d[i] = v;
  }
}

// The rectangle from (x0, y0) to (x1, y1) exclusive, its edges held to a
// range in which its width and height cannot overflow.
Rect EdgesRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const auto held = [](int64_t v) { return std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2); };
  x0 = held(x0), y0 = held(y0), x1 = held(x1), y1 = held(y1);
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

QColor ToQColor(uint32_t colour) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (colour & kRgbMask))); }

}  // namespace

Rect Intersect(const Rect& r, const Rect& bounds) {
  if (r.Empty() || bounds.Empty()) return {};
  const int64_t x0 = std::max<int64_t>(r.x, bounds.x);
  const int64_t y0 = std::max<int64_t>(r.y, bounds.y);
  const int64_t x1 = std::min<int64_t>(int64_t{r.x} + r.w, int64_t{bounds.x} + bounds.w);
  const int64_t y1 = std::min<int64_t>(int64_t{r.y} + r.h, int64_t{bounds.y} + bounds.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

Surface::Surface(int width, int height) {
  if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels) return;
  m_width = width;
  m_height = height;
  m_bounds = {0, 0, width, height};
  m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kBlack);
}

uint32_t Surface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return Row(y)[x];
}

void Surface::SetPixel(int x, int y, uint32_t colour) {
  for (const Rect& clip : ClipRects()) {
    if (x >= clip.x && y >= clip.y && x - clip.x < clip.w && y - clip.y < clip.h) {
      Row(y)[x] = colour & kRgbMask;
      return;
    }
  }
}

void Surface::SetClip(std::span<const Rect> rects) {
  m_clipCount = 0;
  for (const Rect& r : rects.first(std::min(rects.size(), m_clip.size()))) {
    const Rect c = Intersect(r, Bounds());
    if (!c.Empty()) m_clip[size_t(m_clipCount++)] = c;
  }
}

std::span<const Rect> Surface::ClipRects() const {
  if (m_clipCount < 0) return IsEmpty() ? std::span<const Rect>() : std::span<const Rect>(&m_bounds, 1);
  return std::span<const Rect>(m_clip.data(), size_t(m_clipCount));
}

bool Surface::MeetsClip(const Rect& r) const {
  for (const Rect& clip : ClipRects()) {
    if (!Intersect(r, clip).Empty()) return true;
  }
  return false;
}

void Surface::Scroll(int dx, int dy) {
  if (IsEmpty() || (dx == 0 && dy == 0)) return;
  if (int64_t{dx} <= -m_width || dx >= m_width || int64_t{dy} <= -m_height || dy >= m_height) return;
  const int w = m_width - std::abs(dx);
  const int h = m_height - std::abs(dy);
  const int fromX = std::max(-dx, 0), toX = std::max(dx, 0);
  const int fromY = std::max(-dy, 0), toY = std::max(dy, 0);
  if (dx == 0) {
    // Whole rows: the kept rows are one block of memory.
    std::memmove(Row(toY), Row(fromY), static_cast<size_t>(h) * static_cast<size_t>(m_width) * 4);
    return;
  }
  // Row by row, in the order that reads every row before it is written over.
  for (int j = 0; j < h; ++j) {
    const int row = dy > 0 ? h - 1 - j : j;
    std::memmove(Row(toY + row) + toX, Row(fromY + row) + fromX, static_cast<size_t>(w) * 4);
  }
}

void Surface::FillRect(const Rect& r, uint32_t colour) {
  colour &= kRgbMask;
  for (const Rect& clip : ClipRects()) {
    const Rect c = Intersect(r, clip);
    for (int y = c.y; y < c.y + c.h; ++y) std::fill_n(Row(y) + c.x, c.w, colour);
  }
}

void Surface::Blt(int dx, int dy, const Surface& src, const Rect& srcRect) {
  if (&src == this) {
    // Copying within one surface reads what it may already have written when
    // there is more than one clip rectangle; go through a copy then.
    if (ClipRects().size() > 1) {
      const Surface copy = src;
      Blt(dx, dy, copy, srcRect);
      return;
    }
  }
  for (const Rect& clip : ClipRects()) {
    CopySpan s;
    if (!ClipCopy(dx, dy, srcRect, src, clip, s)) continue;
    if (&src == this) {
      // Copying within one surface: memmove, rows in the order that keeps overlapping rows intact.
      for (int j = 0; j < s.h; ++j) {
        const int row = s.dy > s.sy ? s.h - 1 - j : j;
        std::memmove(Row(s.dy + row) + s.dx, Row(s.sy + row) + s.sx, static_cast<size_t>(s.w) * 4);
      }
      continue;
    }
    for (int j = 0; j < s.h; ++j)
      std::memcpy(Row(s.dy + j) + s.dx, src.Row(s.sy + j) + s.sx, static_cast<size_t>(s.w) * 4);
  }
}

void Surface::BltKeyed(int dx, int dy, const Surface& src, const Rect& srcRect) {
  if (&src == this) {
    // A keyed copy within one surface reads what it may already have written; go through a copy.
    const Surface copy = src;
    BltKeyed(dx, dy, copy, srcRect);
    return;
  }
  for (const Rect& clip : ClipRects()) {
    CopySpan s;
    if (!ClipCopy(dx, dy, srcRect, src, clip, s)) continue;
    for (int j = 0; j < s.h; ++j) KeyedRow(Row(s.dy + j) + s.dx, src.Row(s.sy + j) + s.sx, s.w);
  }
}

namespace {

// A pixel mixed half and half with a tint given as its halved channels, per
// channel (a + b) / 2 computed on the three bytes at once without carries
// between them; never the colour key, so a tinted pixel is drawn.
uint32_t MixHalf(uint32_t pixel, uint32_t halfTint) {
  const uint32_t mixed = ((pixel >> 1) & 0x7F7F7F) + halfTint;
  return mixed == kColourKey ? 0x010101 : mixed;
}

}  // namespace

void Surface::BltKeyedTinted(int dx, int dy, const Surface& src, const Rect& srcRect, uint32_t tint) {
  if (&src == this) {
    const Surface copy = src;
    BltKeyedTinted(dx, dy, copy, srcRect, tint);
    return;
  }
  // Per channel (a + b) / 2, computed on the three bytes at once without carries between them.
  const uint32_t half = (tint >> 1) & 0x7F7F7F;
  for (const Rect& clip : ClipRects()) {
    CopySpan s;
    if (!ClipCopy(dx, dy, srcRect, src, clip, s)) continue;
    for (int j = 0; j < s.h; ++j) {
      uint32_t* to = Row(s.dy + j) + s.dx;
      const uint32_t* from = src.Row(s.sy + j) + s.sx;
      for (int i = 0; i < s.w; ++i) {
        if (from[i] == kColourKey) continue;
        to[i] = MixHalf(from[i], half);
      }
    }
  }
}

void Surface::BltKeyedScaled(const Rect& dst, const Surface& src, const Rect& srcRect, std::optional<uint32_t> tint) {
  if (dst.Empty() || srcRect.Empty() || src.IsEmpty()) return;
  if (dst.w == srcRect.w && dst.h == srcRect.h) {
    if (tint) {
      BltKeyedTinted(dst.x, dst.y, src, srcRect, *tint);
    } else {
      BltKeyed(dst.x, dst.y, src, srcRect);
    }
    return;
  }
  if (&src == this) {
    const Surface copy = src;
    BltKeyedScaled(dst, copy, srcRect, tint);
    return;
  }
  const uint32_t half = tint ? (*tint >> 1) & 0x7F7F7F : 0;
  for (const Rect& clip : ClipRects()) ScaledPart(Intersect(dst, clip), dst, src, srcRect, tint.has_value(), half);
}

void Surface::ScaledPart(const Rect& c, const Rect& dst, const Surface& src, const Rect& srcRect, bool tinted,
                         uint32_t half) {
  if (c.Empty()) return;
  // Source column of every destination column that is drawn; -1 where it lies outside the source.
  std::vector<int> columns(static_cast<size_t>(c.w));
  for (int i = 0; i < c.w; ++i) {
    const int64_t rel = int64_t{c.x} - dst.x + i;
    const int64_t sx = srcRect.x + rel * srcRect.w / dst.w;
    columns[static_cast<size_t>(i)] = sx >= 0 && sx < src.Width() ? static_cast<int>(sx) : -1;
  }
  for (int j = 0; j < c.h; ++j) {
    const int64_t rel = int64_t{c.y} - dst.y + j;
    const int64_t sy = srcRect.y + rel * srcRect.h / dst.h;
    if (sy < 0 || sy >= src.Height()) continue;
    const uint32_t* s = src.Row(static_cast<int>(sy));
    uint32_t* d = Row(c.y + j) + c.x;
    for (int i = 0; i < c.w; ++i) {
      const int sx = columns[static_cast<size_t>(i)];
      if (sx < 0) continue;
      const uint32_t v = s[sx];
      if (v == kColourKey) continue;
      if (!tinted) {
        d[i] = v;
        continue;
      }
      d[i] = MixHalf(v, half);
    }
  }
}

void Surface::FrameRect(const Rect& r, uint32_t colour, FrameStyle style) {
  if (r.Empty()) return;
  const int64_t right = int64_t{r.x} + r.w - 1;
  const int64_t bottom = int64_t{r.y} + r.h - 1;
  if (style == FrameStyle::Solid) {
    FillRect({r.x, r.y, r.w, 1}, colour);
    if (r.h > 1) FillRect({r.x, static_cast<int>(bottom), r.w, 1}, colour);
    if (r.h > 2) {
      FillRect({r.x, r.y + 1, 1, r.h - 2}, colour);
      if (r.w > 1) FillRect({static_cast<int>(right), r.y + 1, 1, r.h - 2}, colour);
    }
    return;
  }
  // Hatched: only the edge pixels on the hatch lines, within the surface.
  const auto hatch = [](int64_t x, int64_t y) { return ((x + y) & 7) == 0; };
  const int64_t x0 = std::max<int64_t>(r.x, 0), x1 = std::min<int64_t>(right, m_width - 1);
  const int64_t y0 = std::max<int64_t>(r.y, 0), y1 = std::min<int64_t>(bottom, m_height - 1);
  for (const int64_t y : {int64_t{r.y}, bottom}) {
    if (y < 0 || y >= m_height) continue;
    for (int64_t x = x0; x <= x1; ++x) {
      if (hatch(x, y)) SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }
  for (const int64_t x : {int64_t{r.x}, right}) {
    if (x < 0 || x >= m_width) continue;
    for (int64_t y = y0; y <= y1; ++y) {
      if (hatch(x, y)) SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }
}

void Surface::Polygon(std::span<const Point> points, uint32_t colour, int penWidth) {
  if (IsEmpty() || points.empty()) return;
  penWidth = std::clamp(penWidth, 1, 64);
  QPolygon polygon;
  int64_t minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    polygon << QPoint(p.x, p.y);
    minX = std::min<int64_t>(minX, p.x);
    maxX = std::max<int64_t>(maxX, p.x);
    minY = std::min<int64_t>(minY, p.y);
    maxY = std::max<int64_t>(maxY, p.y);
  }
  // Nothing of an outline wholly outside the surface (or the clip) can land in it.
  if (!MeetsClip(EdgesRect(minX - penWidth, minY - penWidth, maxX + penWidth + 1, maxY + penWidth + 1))) return;
  {
    QImage image = ToQImage();
    QPainter painter(&image);
    HoldToClip(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ToQColor(colour), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(polygon);
  }
  const int64_t margin = penWidth + 2;
  const int64_t x0 = std::max<int64_t>(minX - margin, 0), y0 = std::max<int64_t>(minY - margin, 0);
  const int64_t x1 = std::min<int64_t>(maxX + margin + 1, m_width), y1 = std::min<int64_t>(maxY + margin + 1, m_height);
  Normalise({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)});
}

void Surface::TextOut(int x, int y, const std::string& text, const TextStyle& style) {
  if (IsEmpty() || text.empty() || QGuiApplication::instance() == nullptr) return;
  QFont font(QString::fromStdString(style.family));
  font.setPixelSize(std::clamp(style.pixelHeight, 1, 512));
  font.setBold(style.bold);
  // Crisp pixel text, as on the game's own panels; also keeps the colour exact.
  font.setStyleStrategy(QFont::NoAntialias);
  const QString qtext = QString::fromStdString(text);
  const QFontMetrics metrics(font);
  const int64_t width = metrics.horizontalAdvance(qtext);
  const int64_t height = metrics.height();
  const int64_t margin = int64_t{font.pixelSize()} + 2;
  const Rect touched = EdgesRect(int64_t{x} - margin, int64_t{y} - margin, int64_t{x} + width + margin,
                                 int64_t{y} + height + margin);
  if (!MeetsClip(touched)) return;
  {
    QImage image = ToQImage();
    QPainter painter(&image);
    HoldToClip(painter);
    painter.setFont(font);
    painter.setPen(ToQColor(style.colour));
    painter.drawText(x, y + metrics.ascent(), qtext);
  }
  Normalise(touched);
}

void Surface::HoldToClip(QPainter& painter) const {
  if (!Clipped()) return;
  QRegion region;
  for (const Rect& r : ClipRects()) region += QRect(r.x, r.y, r.w, r.h);
  painter.setClipRegion(region);
}

void Surface::Normalise(const Rect& r) {
  const Rect c = Intersect(r, Bounds());
  for (int y = c.y; y < c.y + c.h; ++y) {
    uint32_t* row = Row(y) + c.x;
    for (int i = 0; i < c.w; ++i) row[i] &= kRgbMask;
  }
}

QImage Surface::ToQImage() {
  if (IsEmpty()) return {};
  return QImage(reinterpret_cast<uchar*>(m_pixels.data()), m_width, m_height, m_width * 4, QImage::Format_RGB32);
}

QImage Surface::ToQImage() const {
  if (IsEmpty()) return {};
  return QImage(reinterpret_cast<const uchar*>(m_pixels.data()), m_width, m_height, m_width * 4, QImage::Format_RGB32);
}

}  // namespace zorvil::drawing
