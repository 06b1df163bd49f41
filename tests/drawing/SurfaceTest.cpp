/*
 * Checks a software drawing surface pixel by pixel: sizes, pixel access, fills, blits, frames,
 * outlines, text, scrolling and clipping. Blits are compared with slow models that visit each
 * destination pixel, work out in 64 bits which source pixel belongs there and so need no clipping
 * step of their own. Test patterns give unkeyed pixels distinct values, so one taken from the
 * wrong place shows. The last two tests share a list of drawing operations and compare clipped or
 * scrolled drawing with plain drawing. Tests of outlines and text use a fixture that sets up a Qt
 * application first.
 */
#include "drawing/Surface.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace zorvil::drawing {
namespace {

// Stands for an untouched destination pixel: nonzero, so it differs from the colour key, and with
// a clear top byte, so a surface stores it unchanged.
constexpr uint32_t kSentinel = 0x123456;

// A w x h surface whose every pixel is distinct and nonzero, except those listed as keyed.
Surface Pattern(int w, int h, std::initializer_list<Point> keyed = {}) {
  // Row + 1 goes into bits 16 and up, column + 1 into the low 16 bits: pixel (2, 1) holds
  // 0x020003. The + 1 keeps pixel (0, 0) from being 0, which is the key. The keyed points are
  // overwritten afterwards. More than 255 rows would run into the top byte, which surfaces drop.
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      s.SetPixel(x, y, 0x010000u * static_cast<uint32_t>(y + 1) + static_cast<uint32_t>(x + 1));
  }
  for (const Point& p : keyed) s.SetPixel(p.x, p.y, kColourKey);
  return s;
}

Surface Filled(int w, int h, uint32_t colour) {
  Surface s(w, h);
  s.FillRect(s.Bounds(), colour);
  return s;
}

// Pixel-by-pixel model of a keyed (or opaque) blit: what the destination must hold afterwards.
Surface ModelBlit(const Surface& dst, int dx, int dy, const Surface& src, const Rect& r, bool keyed) {
  // Walks the destination: pixel (tx, ty) takes source pixel (tx - dx + r.x, ty - dy + r.y) when that lies in
  // both the source rectangle and the source surface.
  Surface out = dst;
  for (int ty = 0; ty < dst.Height(); ++ty) {
    for (int tx = 0; tx < dst.Width(); ++tx) {
      // In 64 bits, tx - dx holds even for a dx of INT_MIN. With dx = -2, destination column 0
      // gives x = 2, so the columns left of the edge drop out without any clipping step.
      const int64_t x = int64_t{tx} - dx, y = int64_t{ty} - dy;
      if (x < 0 || y < 0 || x >= r.w || y >= r.h) continue;
      const int64_t sx = r.x + x, sy = r.y + y;
      if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
      const uint32_t v = src.Pixel(static_cast<int>(sx), static_cast<int>(sy));
      // Opaque blits copy a 0 as well; keyed ones leave the destination as it was.
      if (!keyed || v != 0) out.SetPixel(tx, ty, v);
    }
  }
  return out;
}

Surface ModelScaled(const Surface& dst, const Rect& d, const Surface& src, const Rect& r) {
  Surface out = dst;
  // Needed because an empty source rectangle would otherwise still pick the pixel at (r.x, r.y):
  // any x times a width of 0 is 0.
  if (r.w <= 0 || r.h <= 0) return out;
  for (int ty = 0; ty < dst.Height(); ++ty) {
    for (int tx = 0; tx < dst.Width(); ++tx) {
      const int64_t x = int64_t{tx} - d.x, y = int64_t{ty} - d.y;
      if (x < 0 || y < 0 || x >= d.w || y >= d.h) continue;
      // Multiplies before dividing and rounds down: two columns stretched to four give 0, 0, 1, 1.
      // The test above lets only 0 <= x < d.w through, so d.w is at least 1 here and the division
      // is defined; the same goes for d.h.
      const int64_t sx = r.x + x * r.w / d.w, sy = r.y + y * r.h / d.h;
      if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
      const uint32_t v = src.Pixel(static_cast<int>(sx), static_cast<int>(sy));
      if (v != 0) out.SetPixel(tx, ty, v);
    }
  }
  return out;
}

void ExpectSame(const Surface& actual, const Surface& expected) {
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      ASSERT_EQ(actual.Pixel(x, y), expected.Pixel(x, y)) << "at " << x << "," << y;
    }
  }
}

// Colours use the low 24 bits. Qt's RGB32 format has 0xFF in the top byte, and a pixel left that
// way after painting would no longer equal a plain colour such as kRed.
bool AllTopBytesClear(const Surface& s) {
  for (const uint32_t p : s.Pixels()) {
    if ((p & 0xFF000000u) != 0) return false;
  }
  return true;
}

TEST(SurfaceTest, NewSurfaceIsBlackAndBadSizesGiveAnEmptyOne) {
  const Surface s(5, 3);
  EXPECT_EQ(s.Width(), 5);
  EXPECT_EQ(s.Height(), 3);
  for (const uint32_t p : s.Pixels()) EXPECT_EQ(p, 0u);
  // 1 << 14 by 1 << 13 is 134,217,728 pixels: both sides are modest, so it is the area that is
  // refused. Drawing on the resulting empty surface must do nothing.
  for (const auto& [w, h] : {std::pair{0, 3}, {3, 0}, {-1, 5}, {INT_MAX, INT_MAX}, {1 << 14, 1 << 13}}) {
    Surface bad(w, h);
    EXPECT_TRUE(bad.IsEmpty()) << w << "x" << h;
    bad.FillRect({0, 0, 10, 10}, kWhite);
    bad.BltKeyed(0, 0, s, s.Bounds());
    EXPECT_TRUE(bad.ToQImage().isNull());
  }
}

TEST(SurfaceTest, PixelAccessOutsideIsIgnoredAndColoursLoseTheirTopByte) {
  Surface s(4, 4);
  // In a buffer stored row by row, an unchecked write to (4, 0) would land on (0, 1), so the whole
  // surface is searched afterwards and not just its edge.
  s.SetPixel(-1, 0, kWhite);
  s.SetPixel(4, 0, kWhite);
  s.SetPixel(0, 4, kWhite);
  for (const uint32_t p : s.Pixels()) EXPECT_EQ(p, 0u);
  EXPECT_EQ(s.Pixel(-1, -1), 0u);
  s.SetPixel(1, 1, 0xFF102030u);
  EXPECT_EQ(s.Pixel(1, 1), 0x102030u);
}

TEST(SurfaceTest, FillRectIsClipped) {
  struct Case {
    Rect r;
    int expectedCount;
  };
  // Counts follow from the part inside 10 x 8: {-5, -5, 7, 7} reaches column 1 and row 1, so 2 * 2
  // = 4 pixels; {8, 5, 10, 10} leaves 2 columns and 3 rows, so 6. The INT_MAX - 1 case has a right
  // edge that does not fit an int.
  const Case cases[] = {
      {{1, 1, 2, 2}, 4},  {{-5, -5, 7, 7}, 4}, {{8, 5, 10, 10}, 6},           {{-100, 2, 1000, 1}, 10},
      {{10, 0, 5, 5}, 0}, {{0, 0, -3, 4}, 0},  {{INT_MAX - 1, 0, 100, 1}, 0}, {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0},
  };
  for (const Case& c : cases) {
    Surface s(10, 8);
    s.FillRect(c.r, 0x00AA00);
    int count = 0;
    for (const uint32_t p : s.Pixels()) count += p == 0x00AA00;
    EXPECT_EQ(count, c.expectedCount) << c.r.x << "," << c.r.y << " " << c.r.w << "x" << c.r.h;
  }
}

TEST(SurfaceTest, KeyedAndOpaqueBlitsClipAtEveryEdge) {
  const Surface src = Pattern(4, 3, {{1, 1}, {3, 0}});
  struct Case {
    int dx, dy;
    Rect r;
  };
  const Case cases[] = {
      {2, 2, {0, 0, 4, 3}},    // wholly inside
      {-2, 3, {0, 0, 4, 3}},   // off the left edge
      {8, 1, {0, 0, 4, 3}},    // off the right edge
      {3, -2, {0, 0, 4, 3}},   // off the top edge
      {3, 6, {0, 0, 4, 3}},    // off the bottom edge
      {-3, -2, {0, 0, 4, 3}},  // top-left corner
      {9, 7, {0, 0, 4, 3}},    // bottom-right corner
      {10, 0, {0, 0, 4, 3}},   // just beyond the right edge
      {0, -3, {0, 0, 4, 3}},   // just above
      {1, 1, {-2, -1, 5, 5}},  // source rectangle sticking out of the source
      {1, 1, {2, 1, 10, 10}},  // source rectangle larger than the source
      {1, 1, {4, 0, 2, 2}},    // source rectangle beside the source
      {-1000000, 0, {0, 0, 4, 3}}, {INT_MAX, INT_MAX, {0, 0, 4, 3}}, {INT_MIN, INT_MIN, {0, 0, 4, 3}},
      {2, 2, {INT_MAX, 0, 4, 3}},  {2, 2, {0, 0, INT_MAX, INT_MAX}},
  };
  for (const Case& c : cases) {
    for (const bool keyed : {true, false}) {
      const Surface before = Filled(10, 8, kSentinel);
      Surface dst = before;
      if (keyed) {
        dst.BltKeyed(c.dx, c.dy, src, c.r);
      } else {
        dst.Blt(c.dx, c.dy, src, c.r);
      }
      SCOPED_TRACE(testing::Message() << (keyed ? "keyed " : "opaque ") << c.dx << "," << c.dy);
      ExpectSame(dst, ModelBlit(before, c.dx, c.dy, src, c.r, keyed));
    }
  }
}

TEST(SurfaceTest, KeyedBlitLeavesBlackSourcePixelsTransparent) {
  // Rows wider than one vector step of four pixels: key pixels scattered, in
  // whole steps of four (transparent, and opaque beside them), and in the tail.
  const std::vector<std::string> rows = {"K..K..K..", "KKKK....KK.K.", "....KKKK....K", "..........", "KKKKKKKKK"};
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    const int w = int(row.size());
    Surface src(w, 1);
    for (int x = 0; x < w; ++x)
      src.SetPixel(x, 0, row[size_t(x)] == 'K' ? 0 : 0x000100u * static_cast<uint32_t>(x + 1));
    Surface dst = Filled(w, 1, kSentinel);
    dst.BltKeyed(0, 0, src, src.Bounds());
    for (int x = 0; x < w; ++x) EXPECT_EQ(dst.Pixel(x, 0), row[size_t(x)] == 'K' ? kSentinel : src.Pixel(x, 0)) << x;
  }
}

TEST(SurfaceTest, BlitWithinOneSurfaceReadsTheOriginalPixels) {
  Surface s = Pattern(6, 6, {{0, 0}});
  const Surface before = s;
  // Moving down and right, a plain top-down copy would go wrong: (3, 2) takes its value from (2,
  // 1), which has by then been replaced by (1, 0). The opaque copy below moves up and left, where
  // a bottom-up order would fail the same way, so neither order alone will do.
  s.BltKeyed(1, 1, s, {0, 0, 4, 4});
  ExpectSame(s, ModelBlit(before, 1, 1, before, {0, 0, 4, 4}, true));
  Surface t = before;
  t.Blt(0, 0, t, {1, 1, 5, 5});
  ExpectSame(t, ModelBlit(before, 0, 0, before, {1, 1, 5, 5}, false));
}

TEST(SurfaceTest, ScaledBlitTakesTheNearestPixel) {
  const Surface src = Pattern(2, 2);
  Surface up(4, 4);
  up.BltKeyedScaled({0, 0, 4, 4}, src, src.Bounds());
  EXPECT_EQ(up.Pixel(0, 0), src.Pixel(0, 0));
  EXPECT_EQ(up.Pixel(1, 1), src.Pixel(0, 0));
  EXPECT_EQ(up.Pixel(2, 1), src.Pixel(1, 0));
  EXPECT_EQ(up.Pixel(3, 3), src.Pixel(1, 1));

  const Surface big = Pattern(4, 4);
  Surface down(2, 2);
  down.BltKeyedScaled({0, 0, 2, 2}, big, big.Bounds());
  EXPECT_EQ(down.Pixel(0, 0), big.Pixel(0, 0));
  EXPECT_EQ(down.Pixel(1, 0), big.Pixel(2, 0));
  EXPECT_EQ(down.Pixel(1, 1), big.Pixel(2, 2));
}

TEST(SurfaceTest, ScaledBlitClipsAndKeepsTheKey) {
  const Surface src = Pattern(5, 4, {{2, 2}, {0, 3}});
  struct Case {
    Rect d, r;
  };
  // Clipping must not restart the scaling at the visible edge: with d = {-3, -2, 8, 6},
  // destination column 0 is the fourth of the stretched picture and takes source column 3 * 5 / 8
  // = 1, not 0.
  const Case cases[] = {
      {{1, 1, 8, 6}, {0, 0, 5, 4}},         {{-3, -2, 8, 6}, {0, 0, 5, 4}},  {{6, 5, 9, 7}, {0, 0, 5, 4}},
      {{2, 2, 3, 2}, {0, 0, 5, 4}},         {{0, 0, 10, 8}, {-2, -1, 5, 4}}, {{0, 0, 10, 8}, {3, 2, 5, 4}},
      {{-50, -50, 200, 200}, {1, 1, 3, 2}}, {{0, 0, 10, 8}, {0, 0, 0, 4}},   {{10, 0, 4, 4}, {0, 0, 5, 4}},
      {{3, 3, 5, 4}, {0, 0, 5, 4}},  // same size: the plain keyed blit
  };
  for (const Case& c : cases) {
    const Surface before = Filled(10, 8, kSentinel);
    Surface dst = before;
    dst.BltKeyedScaled(c.d, src, c.r);
    SCOPED_TRACE(testing::Message() << c.d.x << "," << c.d.y << " " << c.d.w << "x" << c.d.h);
    ExpectSame(dst, ModelScaled(before, c.d, src, c.r));
  }
}

TEST(SurfaceTest, FrameRectDrawsTheOutermostPixelsOnly) {
  Surface s(8, 6);
  s.FrameRect({1, 1, 5, 4}, kAqua);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inRect = x >= 1 && x <= 5 && y >= 1 && y <= 4;
      const bool edge = inRect && (x == 1 || x == 5 || y == 1 || y == 4);
      EXPECT_EQ(s.Pixel(x, y), edge ? kAqua : 0u) << x << "," << y;
    }
  }
}

TEST(SurfaceTest, FramesPartlyOrWhollyOutsideStayInside) {
  // Cutting a frame off must not move its edge to the border of the surface: {-2, -2, 6, 6} shows
  // just parts of column 3 and row 3.
  for (const Rect r : {Rect{-2, -2, 6, 6}, Rect{5, 3, 10, 10}, Rect{-10, 2, 100, 2},
                       Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Rect{INT_MAX - 3, 0, 3, 3}, Rect{0, 0, 1, 1}}) {
    for (const FrameStyle style : {FrameStyle::Solid, FrameStyle::DiagonalHatch}) {
      Surface s(8, 6);
      s.FrameRect(r, kGreen, style);
      for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
          const int64_t right = int64_t{r.x} + r.w - 1, bottom = int64_t{r.y} + r.h - 1;
          const bool onEdge =
              x >= r.x && x <= right && y >= r.y && y <= bottom && (x == r.x || x == right || y == r.y || y == bottom);
          // The hatch is fixed to the surface and not to the frame: a pixel is drawn where x + y
          // is a multiple of 8. For the frame at (5, 3) that is its corner, since 5 + 3 = 8.
          const bool drawn = onEdge && (style == FrameStyle::Solid || (x + y) % 8 == 0);
          EXPECT_EQ(s.Pixel(x, y), drawn ? kGreen : 0u) << r.x << "," << r.y << " at " << x << "," << y;
        }
      }
    }
  }
}

class PaintedSurfaceTest : public ::testing::Test {
 protected:
  // Qt allows one application object at a time, so an existing one is kept. The platform is chosen
  // while the object is built, so the variable is set first, and "offscreen" needs no display.
  // argc, argv and app are static because Qt keeps referring to the arguments for as long as the
  // application lives.
  static void SetUpTestSuite() {
    if (QGuiApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      static int argc = 1;
      static char name[] = "drawing_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
  }
};

TEST_F(PaintedSurfaceTest, PolygonDrawsTheOutlineWithoutFillingIt) {
  Surface s(40, 30);
  const Point diamond[] = {{20, 2}, {37, 15}, {20, 28}, {3, 15}};
  s.Polygon(diamond, kRed, 1);
  for (const Point& p : diamond) EXPECT_EQ(s.Pixel(p.x, p.y), kRed) << p.x << "," << p.y;
  EXPECT_EQ(s.Pixel(20, 15), 0u) << "hollow inside";
  EXPECT_EQ(s.Pixel(0, 0), 0u);
  EXPECT_TRUE(AllTopBytesClear(s));

  Surface thick(40, 30);
  thick.Polygon(diamond, kRed, 2);
  int thin = 0, wide = 0;
  for (const uint32_t p : s.Pixels()) thin += p == kRed;
  for (const uint32_t p : thick.Pixels()) wide += p == kRed;
  EXPECT_GT(wide, thin * 3 / 2);
}

TEST_F(PaintedSurfaceTest, PolygonFarOutsideOrAcrossTheEdgesStaysInside) {
  Surface s(20, 20);
  const Point across[] = {{-500, -500}, {500, -10}, {10, 500}};
  s.Polygon(across, kYellow, 2);
  const Point beyond[] = {{INT_MAX / 2, 0}, {INT_MAX / 2 + 5, 5}, {INT_MAX / 2, 10}};
  s.Polygon(beyond, kYellow, 1);
  s.Polygon(std::span<const Point>{}, kYellow, 1);
  EXPECT_TRUE(AllTopBytesClear(s));
  const QImage image = s.ToQImage();
  EXPECT_EQ(image.width(), 20);
}

TEST_F(PaintedSurfaceTest, TextLandsInTheSurfaceInItsColourAndNowhereElse) {
  Surface s(120, 30);
  s.TextOut(5, 5, "ID: 42", TextStyle{"Sans Serif", 11, true, kGreen});
  int green = 0, other = 0, left = 120, top = 30;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      const uint32_t p = s.Pixel(x, y);
      if (p == kGreen) {
        ++green;
        left = std::min(left, x);
        top = std::min(top, y);
      } else if (p != 0) {
        ++other;
      }
    }
  }
  EXPECT_GT(green, 10);
  EXPECT_EQ(other, 0) << "no blended pixels: text is drawn without smoothing";
  EXPECT_GE(left, 5);
  EXPECT_GE(top, 5) << "(x, y) is the top-left corner of the text";
  EXPECT_TRUE(AllTopBytesClear(s));

  // At and beyond the edges nothing breaks and nothing lands outside.
  Surface edge(30, 12);
  edge.TextOut(25, 8, "x12345", TextStyle{});
  edge.TextOut(-20, -6, "x12345", TextStyle{});
  edge.TextOut(INT_MAX - 2, INT_MIN + 2, "far", TextStyle{});
  EXPECT_TRUE(AllTopBytesClear(edge));
}

TEST(SurfaceTest, ToQImageSharesTheSurfaceMemory) {
  Surface s(3, 2);
  s.SetPixel(2, 1, 0x804020);
  QImage image = s.ToQImage();
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFFu, 0x804020u);
  // Equal addresses prove that no pixels were copied. constBits is used because the non-const
  // bits() may detach a shared QImage, that is, copy it. The image is a view, so the surface has
  // to outlive it.
  EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(s.Pixels().data()));
  const Surface& constant = s;
  EXPECT_EQ(constant.ToQImage().constBits(), reinterpret_cast<const uchar*>(s.Pixels().data()));
}

TEST_F(PaintedSurfaceTest, PolygonWithFarCornersDrawsTheRightLines) {
  for (const int far : {1000, 40000, 100000, 5000000}) {
    for (const int pen : {1, 2}) {
      Surface s(100, 40);
      // A diamond much larger than the surface whose left and right edges cross it.
      const Point diamond[] = {{50, -far}, {50 + far, 20}, {50, 20 + far}, {50 - far, 20}};
      // For far = 1000 the edges pass row 0 at about x = -930 and x = 1030, well outside the 100
      // columns, so nothing may be drawn.
      s.Polygon(diamond, kRed, pen);
      int red = 0;
      for (const uint32_t p : s.Pixels()) red += p == kRed;
      EXPECT_EQ(red, 0) << far << " pen " << pen << ": no edge of it crosses the surface";
      // A long thin rectangle whose top and bottom run across the surface.
      Surface t(100, 40);
      const Point band[] = {{-far, 10}, {far, 10}, {far, 30}, {-far, 30}};
      t.Polygon(band, kRed, pen);
      for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(t.Pixel(x, 10), kRed) << far << " pen " << pen << " x " << x;
        ASSERT_EQ(t.Pixel(x, 30), kRed) << far << " pen " << pen << " x " << x;
        ASSERT_EQ(t.Pixel(x, 20), 0u) << far << " pen " << pen << " x " << x;
        ASSERT_EQ(t.Pixel(x, 0), 0u) << far << " pen " << pen << " x " << x;
      }
    }
  }
}
}  // namespace
TEST(SurfaceTest, ScrollTurnsThePictureRound) {
  // What moves out at one side comes in at the other, to be drawn afresh;
  // scrolls add up, and a move by the size or more leaves the picture alone.
  struct Case {
    std::vector<Point> moves;
    Point total;
  };
  // On a picture of 7 x 5, {-1, 5} moves by the full height, so the call is ignored as a whole,
  // its -1 included. {5, 3} and {4, 3} add up to {9, 6}, which looks like {2, 1}.
  const Case kCases[] = {{{{3, 0}}, {3, 0}},
                         {{{-3, 0}}, {-3, 0}},
                         {{{0, 2}}, {0, 2}},
                         {{{0, -2}}, {0, -2}},
                         {{{4, -1}}, {4, -1}},
                         {{{-6, 4}}, {-6, 4}},
                         {{{7, 0}}, {0, 0}},
                         {{{0, -5}}, {0, 0}},
                         {{{-1, 5}}, {0, 0}},
                         {{{5, 3}, {4, 3}}, {9, 6}},
                         {{{-6, -4}, {-6, -4}, {5, 1}}, {-7, -7}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.total.x << ", " << c.total.y);
    const Surface before = Pattern(7, 5);
    Surface moved = before;
    for (const Point& m : c.moves) moved.Scroll(m.x, m.y);
    // % keeps the sign in C++, so the size is added before the second %: after a scroll by 3,
    // column 0 shows old column wrap(-3, 7) = 4.
    const auto wrap = [](int v, int size) { return ((v % size) + size) % size; };
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 7; ++x) {
        ASSERT_EQ(moved.Pixel(x, y), before.Pixel(wrap(x - c.total.x, 7), wrap(y - c.total.y, 5))) << x << "," << y;
      }
    }
    // The stored parts cover the picture, each a rectangle of the buffer.
    int covered = 0;
    // shown places a part in the visible picture, stored places it in the buffer, and both have
    // the same size. Row is read at buffer positions, Pixel at visible ones.
    for (const Surface::StoredPart& part : moved.StoredParts()) {
      covered += part.shown.w * part.shown.h;
      for (int y = 0; y < part.shown.h; ++y) {
        for (int x = 0; x < part.shown.w; ++x) {
          ASSERT_EQ(moved.Row(part.stored.y + y)[part.stored.x + x], moved.Pixel(part.shown.x + x, part.shown.y + y));
        }
      }
    }
    EXPECT_EQ(covered, 7 * 5);
    // As an image and as a source the picture reads in order.
    const QImage image = moved.ToQImage();
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 7; ++x) ASSERT_EQ(image.pixel(x, y) & kRgbMask, moved.Pixel(x, y));
    }
    Surface copy(7, 5);
    copy.Blt(0, 0, moved, moved.Bounds());
    ExpectSame(copy, moved);
    moved.Straighten();
    EXPECT_FALSE(moved.Turned());
    ExpectSame(moved, copy);
  }
}

namespace {

// One of every drawing operation, on a 16 x 12 surface.
std::vector<std::function<void(Surface&)>> DrawingOperations(const Surface& sprite) {
  // The lambdas with [&] hold a reference to the caller's sprite, which has to live as long as the
  // list is used. The position in the list is the operation number in the failure messages, and a
  // new drawing operation added here is covered by both tests below.
  return {
      [](Surface& s) {
        s.FillRect({1, 0, 12, 9}, 0xABCDEF);
      },
      [](Surface& s) { s.SetPixel(3, 2, 0xABCDEF), s.SetPixel(8, 2, 0xABCDEF); },
      [&](Surface& s) { s.Blt(1, 0, sprite, sprite.Bounds()); },
      [&](Surface& s) { s.BltKeyed(8, 5, sprite, sprite.Bounds()); },
      [&](Surface& s) { s.BltKeyedTinted(3, 0, sprite, sprite.Bounds(), 0xFF2020); },
      [&](Surface& s) {
        s.BltKeyedScaled({0, 0, 15, 12}, sprite, sprite.Bounds());
      },
      [](Surface& s) {
        s.FrameRect({1, 1, 12, 9}, 0xABCDEF);
      },
      [](Surface& s) {
        s.FrameRect({0, 0, 16, 12}, 0xABCDEF, FrameStyle::DiagonalHatch);
      },
      [](Surface& s) {
        const Point points[] = {{0, 0}, {15, 11}, {0, 11}};
        s.Polygon(points, 0xABCDEF, 2);
      },
      [](Surface& s) { s.Blt(-2, 3, s, s.Bounds()); },
      [](Surface& s) {
        s.BltKeyed(4, -1, s, {2, 2, 9, 7});
      },
  };
}

}  // namespace

TEST(SurfaceTest, EveryDrawingOperationKeepsToTheClip) {
  // Each operation drawn with a clip of two rectangles equals the same drawn
  // unclipped, kept only inside the rectangles.
  const Rect clip[] = {{2, 1, 5, 3}, {9, 6, 4, 5}};
  const Surface sprite = Pattern(6, 5, {{2, 2}});
  const std::vector<std::function<void(Surface&)>> operations = DrawingOperations(sprite);
  for (size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "operation " << i);
    const Surface before = Filled(16, 12, kSentinel);
    Surface whole = before;
    operations[i](whole);
    Surface clipped = before;
    clipped.SetClip(clip);
    operations[i](clipped);
    clipped.ClearClip();
    Surface expected = before;
    // Same position in source and target, so each clip rectangle is cut out of the unclipped
    // result and laid over the untouched picture.
    for (const Rect& r : clip) expected.Blt(r.x, r.y, whole, r);
    ExpectSame(clipped, expected);
  }
}

TEST(SurfaceTest, EveryDrawingOperationOnAScrolledPictureLandsWhereItShows) {
  // A picture turned round in its buffer by scrolls draws, with and without a
  // clip, exactly what the same picture kept in order does.
  const Rect clip[] = {{2, 1, 5, 3}, {9, 6, 4, 5}, {0, 10, 16, 2}};
  const Surface sprite = Pattern(6, 5, {{2, 2}});
  const std::vector<std::function<void(Surface&)>> operations = DrawingOperations(sprite);
  const Point scrolls[] = {{5, 0}, {0, -7}, {-9, 4}, {3, 11}};
  for (const Point scroll : scrolls) {
    for (const bool clipped : {false, true}) {
      for (size_t i = 0; i < operations.size(); ++i) {
        SCOPED_TRACE(::testing::Message()
                     << "scroll " << scroll.x << "," << scroll.y << " clipped " << clipped << " operation " << i);
        Surface turned = Pattern(16, 12);
        turned.Scroll(scroll.x, scroll.y);
        // The scrolls stay below 16 across and 12 down, as a larger move would leave the picture
        // in order and test nothing.
        ASSERT_TRUE(turned.Turned());
        Surface straight(16, 12);
        straight.Blt(0, 0, turned, turned.Bounds());
        // Set after the copy above, which it would otherwise cut. The rectangles are in visible
        // coordinates for both surfaces, and the last two overlap in row 10.
        if (clipped) {
          turned.SetClip(clip);
          straight.SetClip(clip);
        }
        operations[i](turned);
        operations[i](straight);
        ExpectSame(turned, straight);
        EXPECT_TRUE(AllTopBytesClear(turned));
      }
    }
  }
}

}  // namespace zorvil::drawing
