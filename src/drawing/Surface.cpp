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
#include <utility>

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
    const int transparent = _mm_movemask_epi8(keep);
    if (transparent == 0) {
      // Four opaque pixels (the inside of a tile or sprite): no need to read the destination.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
      continue;
    }
    if (transparent == 0xFFFF) continue;  // four transparent ones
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
  Cut();
}

void Surface::Cut() {
  m_partCount = 0;
  m_pieceCount = 0;
  if (IsEmpty()) return;
  // The picture's columns from 0 to the ring's turn lie from the origin on;
  // the rest lie from the buffer's left edge (likewise for rows).
  const int turnX = m_width - m_origin.x, turnY = m_height - m_origin.y;
  const int columns[3] = {0, turnX, m_width}, rows[3] = {0, turnY, m_height};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      const Rect shown{columns[i], rows[j], columns[i + 1] - columns[i], rows[j + 1] - rows[j]};
      if (shown.Empty()) continue;
      const int ox = i == 0 ? m_origin.x : -turnX, oy = j == 0 ? m_origin.y : -turnY;
      m_parts[size_t(m_partCount++)] = {shown, {shown.x + ox, shown.y + oy}};
      for (const Rect& clip : ClipRects()) {
        const Rect c = Intersect(clip, shown);
        if (!c.Empty()) m_pieces[size_t(m_pieceCount++)] = {c, ox, oy};
      }
    }
  }
}

uint32_t Surface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  const int bx = x < m_width - m_origin.x ? x + m_origin.x : x + m_origin.x - m_width;
  const int by = y < m_height - m_origin.y ? y + m_origin.y : y + m_origin.y - m_height;
  return Row(by)[bx];
}

void Surface::SetPixel(int x, int y, uint32_t colour) {
  for (const Piece& p : Pieces()) {
    const Rect& c = p.r;
    if (x >= c.x && y >= c.y && x - c.x < c.w && y - c.y < c.h) {
      *At(p, x, y) = colour & kRgbMask;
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
  Cut();
}

void Surface::ClearClip() {
  m_clipCount = -1;
  Cut();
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
  // The picture's pixel (x, y) is the one that was at (x - dx, y - dy).
  m_origin.x = (m_origin.x - dx + m_width) % m_width;
  m_origin.y = (m_origin.y - dy + m_height) % m_height;
  Cut();
}

void Surface::Straighten() {
  if (!Turned()) return;
  Surface straight = Straightened();
  m_pixels.swap(straight.m_pixels);
  m_origin = {};
  Cut();
}

Surface Surface::Straightened() const {
  Surface straight(m_width, m_height);
  for (const StoredPart& part : StoredParts()) {
    for (int j = 0; j < part.shown.h; ++j) {
      std::memcpy(straight.Row(part.shown.y + j) + part.shown.x, Row(part.stored.y + j) + part.stored.x,
                  static_cast<size_t>(part.shown.w) * 4);
    }
  }
  return straight;
}

void Surface::FillRect(const Rect& r, uint32_t colour) {
  colour &= kRgbMask;
  for (const Piece& p : Pieces()) {
    const Rect c = Intersect(r, p.r);
    for (int y = c.y; y < c.y + c.h; ++y) {
      // Black, the fill of every redraw, as the library's memset: several times the plain loop's speed.
      if (colour == kBlack) {
        std::memset(At(p, c.x, y), 0, static_cast<size_t>(c.w) * 4);
      } else {
        std::fill_n(At(p, c.x, y), c.w, colour);
      }
    }
  }
}

void Surface::Blt(int dx, int dy, const Surface& src, const Rect& srcRect) {
  // A source kept turned round is read from a copy put in order. Copying
  // within one surface reads what it may already have written when there is
  // more than one piece to write; go through a copy then as well.
  if (src.Turned() || (&src == this && Pieces().size() > 1)) {
    const Surface copy = src.Straightened();
    Blt(dx, dy, copy, srcRect);
    return;
  }
  for (const Piece& p : Pieces()) {
    CopySpan s;
    if (!ClipCopy(dx, dy, srcRect, src, p.r, s)) continue;
    if (&src == this) {
      // Copying within one surface: memmove, rows in the order that keeps overlapping rows intact.
      for (int j = 0; j < s.h; ++j) {
        const int row = s.dy > s.sy ? s.h - 1 - j : j;
        std::memmove(Row(s.dy + row) + s.dx, Row(s.sy + row) + s.sx, static_cast<size_t>(s.w) * 4);
      }
      continue;
    }
    for (int j = 0; j < s.h; ++j)
      std::memcpy(At(p, s.dx, s.dy + j), src.Row(s.sy + j) + s.sx, static_cast<size_t>(s.w) * 4);
  }
}

void Surface::BltKeyed(int dx, int dy, const Surface& src, const Rect& srcRect) {
  if (&src == this || src.Turned()) {
    // A keyed copy within one surface reads what it may already have written; go through a copy.
    const Surface copy = src.Straightened();
    BltKeyed(dx, dy, copy, srcRect);
    return;
  }
  for (const Piece& p : Pieces()) {
    CopySpan s;
    if (!ClipCopy(dx, dy, srcRect, src, p.r, s)) continue;
    for (int j = 0; j < s.h; ++j) KeyedRow(At(p, s.dx, s.dy + j), src.Row(s.sy + j) + s.sx, s.w);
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
  if (&src == this || src.Turned()) {
    const Surface copy = src.Straightened();
    BltKeyedTinted(dx, dy, copy, srcRect, tint);
    return;
  }
  // Per channel (a + b) / 2, computed on the three bytes at once without carries between them.
  const uint32_t half = (tint >> 1) & 0x7F7F7F;
  for (const Piece& p : Pieces()) {
    CopySpan s;
    if (!ClipCopy(dx, dy, srcRect, src, p.r, s)) continue;
    for (int j = 0; j < s.h; ++j) {
      uint32_t* to = At(p, s.dx, s.dy + j);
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
  if (&src == this || src.Turned()) {
    const Surface copy = src.Straightened();
    BltKeyedScaled(dst, copy, srcRect, tint);
    return;
  }
  const uint32_t half = tint ? (*tint >> 1) & 0x7F7F7F : 0;
  for (const Piece& p : Pieces()) ScaledPart(p, Intersect(dst, p.r), dst, src, srcRect, tint.has_value(), half);
}

void Surface::ScaledPart(const Piece& p, const Rect& c, const Rect& dst, const Surface& src, const Rect& srcRect,
                         bool tinted, uint32_t half) {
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
    uint32_t* d = At(p, c.x, c.y + j);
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
  const int64_t margin = penWidth + 2;
  Paint(EdgesRect(minX - margin, minY - margin, maxX + margin + 1, maxY + margin + 1), [&](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ToQColor(colour), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(polygon);
  });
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
  Paint(touched, [&](QPainter& painter) {
    painter.setFont(font);
    painter.setPen(ToQColor(style.colour));
    painter.drawText(x, y + metrics.ascent(), qtext);
  });
}

void Surface::Paint(const Rect& touched, const std::function<void(QPainter&)>& draw) {
  const Rect box = Intersect(touched, Bounds());
  if (box.Empty()) return;
  const auto paint = [&](QImage& image) {
    QPainter painter(&image);
    if (Clipped()) {
      QRegion region;
      for (const Rect& r : ClipRects()) region += QRect(r.x, r.y, r.w, r.h);
      painter.setClipRegion(region);
    }
    draw(painter);
  };
  if (!Turned()) {
    QImage image = ToQImage();  // over the pixels themselves
    paint(image);
    for (int y = box.y; y < box.y + box.h; ++y) {
      uint32_t* row = Row(y) + box.x;
      for (int i = 0; i < box.w; ++i) row[i] &= kRgbMask;
    }
    return;
  }
  // A turned picture is painted in a picture-sized frame of its own, so that
  // QPainter cuts lines at the same edges as on a picture kept in order (and
  // lays the same pixels): the part it may write (touched and inside the
  // clip) is copied there, painted, and copied back. No other pixel of the
  // frame is ever read.
  QImage frame(m_width, m_height, QImage::Format_RGB32);
  if (frame.isNull()) return;
  const auto framePixel = [&](int x, int y) { return reinterpret_cast<uint32_t*>(frame.scanLine(y)) + x; };
  for (const Piece& p : Pieces()) {
    const Rect c = Intersect(box, p.r);
    for (int y = c.y; y < c.y + c.h; ++y) std::memcpy(framePixel(c.x, y), At(p, c.x, y), static_cast<size_t>(c.w) * 4);
  }
  paint(frame);
  for (const Piece& p : Pieces()) {
    const Rect c = Intersect(box, p.r);
    for (int y = c.y; y < c.y + c.h; ++y) {
      const uint32_t* from = framePixel(c.x, y);
      uint32_t* to = At(p, c.x, y);
      for (int i = 0; i < c.w; ++i) to[i] = from[i] & kRgbMask;
    }
  }
}

QImage Surface::ToQImage() {
  if (Turned()) return std::as_const(*this).ToQImage();
  if (IsEmpty()) return {};
  return QImage(reinterpret_cast<uchar*>(m_pixels.data()), m_width, m_height, m_width * 4, QImage::Format_RGB32);
}

QImage Surface::ToQImage() const {
  if (Turned()) return Straightened().BufferImage().copy();
  return BufferImage();
}

QImage Surface::BufferImage() const {
  if (IsEmpty()) return {};
  return QImage(reinterpret_cast<const uchar*>(m_pixels.data()), m_width, m_height, m_width * 4, QImage::Format_RGB32);
}

}  // namespace zorvil::drawing
