#pragma once
// Surface: an off-screen picture of 32-bit 0x00RRGGBB pixels on which the map
// view, the object palette, the inventory panel and the sprites are composed.
//
// Black (pixel value 0) is the colour key: keyed blits leave every black
// source pixel out, so black is the transparent colour of sprites and of the
// selection overlay. Every pixel of a surface keeps its top byte 0; whatever
// is drawn through QPainter is brought back to that form before the call
// returns, so keyed blits compare whole words.
//
// All operations clip to the surface (and blits to their source as well):
// nothing is ever written or read outside the pixel buffer, whatever the
// coordinates. Rectangles use the right and bottom edges exclusively.
//
// Drawing may further be held to a few clip rectangles (SetClip): a redraw
// that fills in only the strips a scroll uncovered draws its whole scene with
// the strips as the clip, and every operation then writes inside them alone.
//
// The picture is kept as a ring: Scroll moves where the picture's top-left
// pixel lies in the buffer (its origin) instead of moving the pixels, so a
// pan step copies nothing. Every operation takes picture coordinates and
// writes wherever they lie in the buffer; only Row, Pixels and BufferImage
// show the buffer as stored (StoredParts says where each part of the picture
// lies in it).

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QPainter;

namespace zorvil::drawing {

// Colour key and a few named colours as 0x00RRGGBB.
inline constexpr uint32_t kColourKey = 0x000000;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kYellow = 0xFFFF00;
inline constexpr uint32_t kAqua = 0x00FFFF;

// Only the colour bits of a pixel value.
inline constexpr uint32_t kRgbMask = 0x00FFFFFF;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// x, y, width, height; empty when width or height is 0 or less.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The part of `r` that lies inside both `r` and `bounds` (empty when they do not meet).
Rect Intersect(const Rect& r, const Rect& bounds);

// How a one-pixel frame is drawn: solid, or the diagonal hatch of the
// selection overlay's inner frame (a pixel every 8 along each edge, lying on
// the lines x + y = 8k of the surface, the rest left untouched).
enum class FrameStyle { Solid, DiagonalHatch };

// Font and colour of text; the background behind text is always left as it is.
struct TextStyle {
  std::string family = "Sans Serif";
  int pixelHeight = 11;
  bool bold = true;
  uint32_t colour = kWhite;
};

class Surface {
 public:
  // An empty surface (no pixels); every operation on it does nothing.
  Surface() = default;
  // A black surface of width x height; empty when either is 0 or less or the
  // size exceeds kMaxPixels.
  Surface(int width, int height);

  // Largest surface made: 64 Mi pixels (256 MiB).
  static constexpr int64_t kMaxPixels = int64_t{1} << 26;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool IsEmpty() const { return m_pixels.empty(); }
  Rect Bounds() const { return {0, 0, m_width, m_height}; }

  // Row y of the buffer as stored (y must be inside the surface); rows are
  // Width() pixels, no padding. After a Scroll the picture's rows and columns
  // lie turned round in the buffer (StoredParts).
  uint32_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
  const uint32_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
  // Every pixel of the buffer as stored (the picture's, in the buffer's order).
  std::span<const uint32_t> Pixels() const { return m_pixels; }

  // One part of the picture as the buffer holds it: the picture's rectangle
  // `shown` lies in the buffer with its top-left corner at `stored`.
  struct StoredPart {
    Rect shown;
    Point stored;
  };
  // The picture in at most four parts, each one rectangle of the buffer: one
  // part while the origin is the buffer's start.
  std::span<const StoredPart> StoredParts() const { return {m_parts.data(), size_t(m_partCount)}; }
  // Whether the picture's origin lies elsewhere than the buffer's start (after a Scroll).
  bool Turned() const { return m_origin.x != 0 || m_origin.y != 0; }

  // The pixel at (x, y), or 0 outside the surface.
  uint32_t Pixel(int x, int y) const;
  // Sets one pixel (colour bits only); nothing happens outside the surface.
  void SetPixel(int x, int y, uint32_t colour);

  // ---- Clip. Every drawing operation below (not Scroll) writes only inside
  // the clip rectangles; without a clip, the whole surface.
  static constexpr int kMaxClipRects = 4;
  // Holds drawing to the parts of the rectangles inside the surface (the first
  // kMaxClipRects of them). Empty rectangles are left out, so a clip of
  // nothing but empty ones draws nothing.
  void SetClip(std::span<const Rect> rects);
  void ClearClip();
  bool Clipped() const { return m_clipCount >= 0; }
  // The rectangles drawing is held to: the surface's bounds without a clip.
  std::span<const Rect> ClipRects() const;
  // Whether the rectangle meets any clip rectangle.
  bool MeetsClip(const Rect& r) const;

  // Moves the whole picture by (dx, dy) pixels without copying any: the
  // picture's origin in the buffer moves. What it uncovers holds what moved
  // out at the other side, to be drawn afresh. A move by the surface's size
  // or more leaves the picture as it was.
  void Scroll(int dx, int dy);
  // Puts the picture in order in the buffer, its origin at the buffer's start (one copy).
  void Straighten();

  // Fills the rectangle (clipped) with a colour; FillBlack is the black fill
  // used to clear a panel before it is drawn again.
  void FillRect(const Rect& r, uint32_t colour);
  void FillBlack(const Rect& r) { FillRect(r, kBlack); }
  void Clear() { FillRect(Bounds(), kBlack); }

  // Copies the source rectangle of `src` to (dx, dy) unchanged (no colour key).
  void Blt(int dx, int dy, const Surface& src, const Rect& srcRect);
  // Copies the source rectangle of `src` to (dx, dy), leaving out every source
  // pixel equal to the colour key. This is how sprites are drawn.
  void BltKeyed(int dx, int dy, const Surface& src, const Rect& srcRect);
  // BltKeyed with every copied pixel mixed half and half with `tint` (a
  // warning colour over a sprite that keeps its shape and shading).
  void BltKeyedTinted(int dx, int dy, const Surface& src, const Rect& srcRect, uint32_t tint);
  // Scales the source rectangle to the destination rectangle by nearest
  // pixel (destination pixel i takes source pixel trunc(i * srcW / dstW)),
  // leaving out colour-key pixels. Parts of the source rectangle outside the
  // source surface count as transparent. With `tint`, every copied pixel is
  // mixed half and half with it, as BltKeyedTinted does.
  void BltKeyedScaled(const Rect& dst, const Surface& src, const Rect& srcRect,
                      std::optional<uint32_t> tint = std::nullopt);

  // A one-pixel frame just inside the rectangle: its outermost rows and columns.
  void FrameRect(const Rect& r, uint32_t colour, FrameStyle style = FrameStyle::Solid);
  // The closed outline through the points with a pen of the colour and width; the inside is not filled.
  void Polygon(std::span<const Point> points, uint32_t colour, int penWidth);
  // Writes the text with its top-left corner at (x, y), no background. Needs a
  // running QGuiApplication (for the fonts); without one nothing is drawn.
  void TextOut(int x, int y, const std::string& text, const TextStyle& style);

  // The picture as an image, Format_RGB32, for saving as PNG and for tests:
  // over the same memory (no copy) while the origin is the buffer's start,
  // valid until the surface is destroyed, assigned or straightened; a copy put in order
  // after a Scroll. A null image for an empty surface.
  QImage ToQImage();
  QImage ToQImage() const;
  // The buffer as stored, as an image over the same memory (no copy), for
  // presenting part by part (StoredParts); valid as ToQImage's. A null image
  // for an empty surface.
  QImage BufferImage() const;

 private:
  // A part of the picture that drawing may write, and how far its pixels lie
  // from their picture position in the buffer: the clip rectangles cut at the
  // edges where the ring turns round.
  struct Piece {
    Rect r;      // picture coordinates
    int ox, oy;  // buffer position minus picture position
  };
  std::span<const Piece> Pieces() const { return {m_pieces.data(), size_t(m_pieceCount)}; }
  // Works out the stored parts and the pieces again after the origin or the clip changed.
  void Cut();
  // Pixel (x, y) of a piece, in the buffer.
  uint32_t* At(const Piece& p, int x, int y) { return Row(y + p.oy) + x + p.ox; }
  // The picture with its origin at the buffer's start.
  Surface Straightened() const;
  // Paints with QPainter in picture coordinates, held to the clip; `touched`
  // holds every pixel the painting may write. Brings the top byte of those
  // pixels back to 0 afterwards.
  void Paint(const Rect& touched, const std::function<void(QPainter&)>& draw);
  // BltKeyedScaled's drawing into the part `c` of the destination rectangle, in piece `p`.
  void ScaledPart(const Piece& p, const Rect& c, const Rect& dst, const Surface& src, const Rect& srcRect, bool tinted,
                  uint32_t half);

  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
  // -1: no clip (the whole surface); else the first m_clipCount of m_clip, each inside the surface.
  int m_clipCount = -1;
  std::array<Rect, kMaxClipRects> m_clip{};
  Rect m_bounds{};
  // Where the picture's pixel (0, 0) lies in the buffer.
  Point m_origin;
  std::array<StoredPart, 4> m_parts{};
  int m_partCount = 0;
  std::array<Piece, kMaxClipRects * 4> m_pieces{};
  int m_pieceCount = 0;
};

}  // namespace zorvil::drawing
