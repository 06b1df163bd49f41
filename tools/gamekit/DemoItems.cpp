// Items of the demo game: each drawn once as an icon, large and upright for
// the inventory, small and lying flat for the ground; chests and the
// footlocker stand on the ground as boxes whose lid opens over a few frames.

#include <cmath>
#include <functional>

#include "gamekit/DemoArt.h"
#include "gamekit/DemoIso.h"

namespace zorvil::gamekit::demo {

namespace {

// Draws the item art from one table of designs, as small flattened pictures for the ground and as
// upright icons for the inventory. Both list builders walk the same table and hand each row's
// drawing function to a pen over a fresh canvas, which is then cropped. The drawing functions know
// only icon space: the pen maps their points to the canvas and maps canvas pixels back for
// shading. Chests and footlockers leave this path on the ground, where they are built from
// isometric boxes, one picture per lid position. Shapes are laid down back to front, so the order
// of calls inside a drawing function matters.
constexpr double kPi = 3.14159265358979;

// Draws an icon through a transform: icon space is about 48 pixels across
// around (0, 0); the pen scales it and, for an item on the ground, lays it flat.
class IconPen {
 public:
  // `turn` is in radians. The scale must not be zero, because Back divides by it.
  IconPen(Canvas& canvas, double scale, bool lying, double turn = 0)
      : m_canvas(canvas), m_scale(scale), m_lying(lying), m_cos(std::cos(turn)), m_sin(std::sin(turn)) {}

  // Turns first, then scales, then halves the height of a lying item. With the halving last, the
  // flattening stays vertical on the screen whatever the turn. At scale 0.45, lying and unturned,
  // (0, -26) lands on (0, -5.85). Back undoes these steps in reverse, so a change here needs its
  // mirror there.
  Vec2 At(Vec2 p) const {
    const Vec2 r{p.x * m_cos - p.y * m_sin, p.x * m_sin + p.y * m_cos};
    return m_lying ? Vec2{r.x * m_scale, r.y * m_scale * 0.5} : r * m_scale;
  }
  double Scale() const { return m_scale; }

  // Shaders get icon-space coordinates, so the shading is the same at every size.
  void Poly(const std::vector<Vec2>& points, const std::function<uint8_t(double, double)>& shader) {
    // The corners go through At, while the shader is handed each canvas position taken back
    // through Back. Highlights therefore turn with the item instead of staying fixed to the
    // screen.
    std::vector<Vec2> out;
    for (const Vec2& p : points) out.push_back(At(p));
    m_canvas.Polygon(out, [&](double x, double y) {
      const Vec2 p = Back({x, y});
      return shader(p.x, p.y);
    });
  }
  // Approximates the circle by 24 corners, 15 degrees apart, so that it turns and flattens like
  // any other polygon. The shader gets offsets from the centre divided by the radius, about -1 to
  // 1, so the radius must not be zero.
  void Circle(Vec2 centre, double radius, const std::function<uint8_t(double, double)>& shader) {
    std::vector<Vec2> points;
    for (int i = 0; i < 24; ++i)
      points.push_back(centre + Vec2{std::cos(i * kPi / 12) * radius, std::sin(i * kPi / 12) * radius});
    Poly(points, [&](double x, double y) { return shader((x - centre.x) / radius, (y - centre.y) / radius); });
  }
  void Stroke(Vec2 a, Vec2 b, double width, uint8_t index) {
    // The width follows the scale but not the flattening, and stays at least one pixel: a width of
    // 2 at scale 0.45 would be 0.9 and is drawn as 1.
    m_canvas.Line(At(a), At(b), std::max(1.0, width * m_scale), index);
  }

 private:
  Vec2 Back(Vec2 s) const {
    const Vec2 r = m_lying ? Vec2{s.x / m_scale, s.y / (m_scale * 0.5)} : s * (1 / m_scale);
    return {r.x * m_cos + r.y * m_sin, -r.x * m_sin + r.y * m_cos};
  }

  // Held by reference: the canvas has to outlive the pen.
  Canvas& m_canvas;
  double m_scale;
  bool m_lying;
  double m_cos, m_sin;
};

using Icon = std::function<void(IconPen&)>;

// Lightens towards the upper left, where x + y is negative. `size` sets how quickly: shade 8 with
// size 14 gives 13 at (-14, -14) and 3 at (14, 14).
uint8_t Lit(Ramp ramp, int shade, double x, double y, double size) {
  return Shade(ramp, int(std::lround(shade - 2.5 * (x + y) / size)));
}

void Vest(IconPen& pen, Ramp ramp, bool rings) {
  const std::vector<Vec2> body = {{-18, -20}, {-8, -22}, {-4, -16}, {4, -16},  {8, -22},  {18, -20},
                                  {22, -6},   {16, -4},  {16, 20},  {-16, 20}, {-16, -4}, {-22, -6}};
  pen.Poly(body, [=](double x, double y) -> uint8_t {
    // A checkerboard of cells two units wide, one shade up or down. Adding 40 keeps both
    // coordinates positive inside the outline, since truncation towards zero would otherwise make
    // the cells at the axes wider. At (0, 0) the cell sum 20 + 20 is even and the shade is 8; at
    // (2, 0) it is 21 + 20, odd, and the shade is 9.
    if (rings) return Shade(ramp, int(9 - (x + y) / 14 + ((int(x + 40) / 2 + int(y + 40) / 2) % 2 ? 1 : -1)));
    if (std::abs(x) < 1.2 && y > -14) return Shade(ramp, 3);  // lacing
    return Lit(ramp, 8, x, y, 14);
  });
  pen.Stroke({-16, 12}, {16, 12}, 2, Shade(ramp, 3));
}

void Backpack(IconPen& pen) {
  pen.Poly({{-14, -16}, {14, -16}, {17, 18}, {-17, 18}},
           [](double x, double y) { return Lit(Ramp::Earth, 9, x, y, 16); });
  // The flap goes over the finished body and is slightly wider at the top; its point at (0, 2)
  // lies under the buckle drawn last.
  pen.Poly({{-15, -18}, {15, -18}, {15, -2}, {0, 2}, {-15, -2}},
           [](double x, double y) { return Lit(Ramp::Earth, 6, x, y, 16); });
  pen.Stroke({-8, -24}, {-10, -16}, 3, Shade(Ramp::Earth, 4));
  pen.Stroke({8, -24}, {10, -16}, 3, Shade(Ramp::Earth, 4));
  pen.Circle({0, 0}, 2.5, [](double, double) { return Shade(Ramp::Metal, 11); });
}

void Potion(IconPen& pen) {
  pen.Poly({{-4, -22}, {4, -22}, {4, -12}, {-4, -12}},
           [](double x, double) { return Shade(Ramp::Water, x < 0 ? 12 : 9); });
  pen.Poly({{-5, -26}, {5, -26}, {5, -21}, {-5, -21}}, [](double, double) { return Shade(Ramp::Wood, 8); });
  pen.Circle({0, 2}, 15, [](double nx, double ny) -> uint8_t {
    // Tested before the highlight and the liquid: with radius 15 around y = 2, the liquid's
    // surface lies at y = -2.5.
    if (ny < -0.3) return Shade(Ramp::Water, 13);  // the empty top of the glass
    if ((nx + 0.45) * (nx + 0.45) + (ny + 0.05) * (ny + 0.05) < 0.03) return Shade(Ramp::Grey, 15);
    return Shade(Ramp::Cloth, int(11 - 3 * nx - 2 * ny));
  });
}

// Five stems fan out from (0, 14) to tips at angles from -0.6 to 0.6 radians. The tie comes last
// so that it crosses over all of them.
void Herbs(IconPen& pen) {
  for (int k = 0; k < 5; ++k) {
    const double angle = -0.6 + 0.3 * k;
    const Vec2 tip{std::sin(angle) * 22, -std::cos(angle) * 22};
    pen.Stroke({0, 14}, tip, 2, Shade(Ramp::Grass, 5));
    pen.Circle(tip * 0.75, 6,
               [k](double nx, double ny) { return Shade(Ramp::Grass, int(10 - 2 * nx - 2 * ny + (k % 2))); });
  }
  pen.Stroke({-4, 6}, {4, 6}, 3, Shade(Ramp::Straw, 9));
}

// The blade points down and the hilt is at the top; `turn` starts from this pose on the ground.
void Sword(IconPen& pen) {
  pen.Poly({{-2.5, -26}, {2.5, -26}, {2.5, 8}, {0, 12}, {-2.5, 8}},
           [](double x, double) { return Shade(Ramp::Metal, x < 0 ? 14 : 9); });
  pen.Poly({{-10, -26}, {10, -26}, {10, -23}, {-10, -23}}, [](double, double) { return Shade(Ramp::Straw, 10); });
  pen.Poly({{-2, -36}, {2, -36}, {2, -26}, {-2, -26}}, [](double, double) { return Shade(Ramp::Earth, 5); });
  pen.Circle({0, -38}, 3.5, [](double nx, double) { return Shade(Ramp::Straw, int(11 - 2 * nx)); });
}

void Crossbow(IconPen& pen) {
  pen.Poly({{-3, -12}, {3, -12}, {4, 26}, {-4, 26}},
           [](double x, double) { return Shade(Ramp::Wood, x < 0 ? 10 : 7); });
  for (int side : {-1, 1}) {
    Vec2 prev{0, -14};
    for (int k = 1; k <= 6; ++k) {
      // The limb bends along a parabola in six short strokes, ending at (±24, -1.4). `prev` then
      // holds the tip, from which the string runs back to the stock at (0, 4).
      const Vec2 p{side * 4.0 * k, -14 + 0.35 * k * k};
      pen.Stroke(prev, p, 3, Shade(Ramp::Wood, 5));
      prev = p;
    }
    pen.Stroke(prev, {0, 4}, 1, Shade(Ramp::Grey, 13));
  }
  pen.Poly({{-2, -18}, {2, -18}, {2, -12}, {-2, -12}}, [](double, double) { return Shade(Ramp::Metal, 11); });
}

void Spear(IconPen& pen) {
  pen.Stroke({0, 40}, {0, -24}, 3, Shade(Ramp::Wood, 8));
  pen.Poly({{0, -42}, {4, -30}, {0, -22}, {-4, -30}},
           [](double x, double) { return Shade(Ramp::Metal, x < 0 ? 14 : 9); });
  pen.Stroke({-3, -21}, {3, -21}, 2, Shade(Ramp::Earth, 5));
}

void Bolts(IconPen& pen) {
  for (int k = -1; k <= 1; ++k) {
    const double x = 7.0 * k;
    pen.Stroke({x, 18}, {x, -14}, 2.5, Shade(Ramp::Wood, 9 - k));
    pen.Poly({{x - 2.5, -14}, {x + 2.5, -14}, {x, -22}}, [](double, double) { return Shade(Ramp::Metal, 12); });
    pen.Poly({{x - 3, 18}, {x + 3, 18}, {x + 3, 12}, {x, 15}, {x - 3, 12}},
             [](double, double) { return Shade(Ramp::Cloth, 10); });
  }
}

void Rope(IconPen& pen) {
  // Goes from the outermost ring inwards, because each circle also covers the area of the smaller
  // ones. The radii are 21.5, 17, 12.5 and 8 with bands 4 wide, which leaves half a unit between
  // rings.
  for (int ring = 3; ring >= 0; --ring) {
    const double r = 8 + 4.5 * ring;
    pen.Circle({0, 0}, r, [=](double nx, double ny) -> uint8_t {
      const double d = std::sqrt(nx * nx + ny * ny) * r;
      if (d < r - 4) return 0;
      // Angle times radius is the length along the ring, so the strands are equally long on every
      // ring, about 5.7 units.
      const double twist = std::sin((std::atan2(ny, nx) * r) * 1.1);
      return Shade(Ramp::Straw, int(8 - 2 * nx - 2 * ny + 2 * twist));
    });
  }
}

void Gem(IconPen& pen) {
  const Vec2 top[] = {{-10, -6}, {-5, -12}, {5, -12}, {10, -6}};
  pen.Poly({top[0], top[1], top[2], top[3], {0, 14}}, [](double x, double y) {
    // Three terms make the facets: a fall from left to right, three shades less below the edge at
    // y = -6, and two more in the middle strip. (0, -8) gets 14, (5, 0) gets 8.
    return Shade(Ramp::Cloth, int(12 - x / 5 - (y > -6 ? 3 : 0) + (std::abs(x) < 3 ? 2 : 0)));
  });
  pen.Stroke({-10, -6}, {10, -6}, 1, Shade(Ramp::Cloth, 14));
  pen.Stroke({-3, -10}, {-1, -10}, 1, Shade(Ramp::Grey, 15));
}

void Coins(IconPen& pen) {
  const Vec2 stacks[] = {{-9, 6}, {8, 8}, {0, -2}};
  int heights[] = {4, 3, 6};
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < heights[s]; ++k) {
      // Coins rise by 3 units, while a rim is 2.5 high and the top face another 2. The next coin
      // hides most of the face below it and leaves a light line of half a unit; only the uppermost
      // face shows whole.
      const Vec2 c = stacks[s] + Vec2{0, -3.0 * k};
      pen.Poly({c + Vec2{-8, 0}, c + Vec2{8, 0}, c + Vec2{8, -2.5}, c + Vec2{-8, -2.5}},
               [](double x, double) { return Shade(Ramp::Straw, int(12 - x / 6)); });
      pen.Poly({c + Vec2{-8, -2.5}, c + Vec2{8, -2.5}, c + Vec2{6, -4.5}, c + Vec2{-6, -4.5}},
               [](double, double) { return Shade(Ramp::Straw, 14); });
    }
}

void Key(IconPen& pen, Ramp ramp) {
  pen.Circle({0, -16}, 9, [=](double nx, double ny) -> uint8_t {
    // The hole in the bow: a squared distance of 0.3 is a radius of about 4.9 of the 9 units.
    if (nx * nx + ny * ny < 0.3) return 0;
    return Shade(ramp, int(10 - 2 * nx - 2 * ny));
  });
  pen.Stroke({0, -8}, {0, 22}, 4, Shade(ramp, 9));
  pen.Poly({{0, 12}, {8, 12}, {8, 16}, {5, 16}, {5, 19}, {8, 19}, {8, 22}, {0, 22}},
           [=](double, double) { return Shade(ramp, 7); });
}

void Unknown(IconPen& pen) {
  const Vec2 curve[] = {{-8, -12}, {-5, -18}, {0, -20}, {6, -18}, {8, -12}, {6, -6}, {0, -2}, {0, 6}};
  for (size_t i = 0; i + 1 < std::size(curve); ++i) pen.Stroke(curve[i], curve[i + 1], 4, Shade(Ramp::Fire, 13));
  pen.Circle({0, 14}, 2.8, [](double, double) { return Shade(Ramp::Fire, 13); });
}

// A chest standing on the ground, lid opened by `open` (0 closed, 1 upright).
Picture ChestFrame(double open, Ramp ramp, bool footlocker) {
  Canvas c(-60, -90, 120, 120);
  // The footprint is in tile units and centred on the ground origin; the height is in pixels.
  const double da = footlocker ? 0.3 : 0.5, db = footlocker ? 0.5 : 0.32, h = footlocker ? 12 : 16;
  const double a0 = -da / 2, b0 = -db / 2;
  const FaceShader band = [=](double s, double t) {
    if (s < 0.08 || s > 0.92) return Shade(Ramp::Metal, 6);
    if (std::abs(t - 0.3) < 0.1 && std::abs(s - 0.5) < 0.06) return Shade(Ramp::Straw, 12);  // the lock
    // The noise belongs to the chest alone: a footlocker's sides are a plain shade 7.
    return Shade(ramp, int(footlocker ? 7 : 8 + 2 * PeriodicNoise(s * 12, t * 3, 1024, 400)));
  };
  constexpr double kLid = 4;
  // The body stops below the lid's thickness. Its dark grey top is what shows as the inside once
  // the lid is raised; in the closed frame the lid's box covers it.
  Box(c, a0, b0, da, db, 0, h - kLid, {Flat(Shade(Ramp::Grey, 2)), Darker(band, 2), band});
  const FaceShader lid = [=](double s, double t) -> uint8_t {
    if (s < 0.06 || s > 0.94) return Shade(Ramp::Metal, 8);
    return Shade(ramp, int((open > 0.5 ? 6 : 10) + 2 * PeriodicNoise(s * 3, t * 12, 1024, 401) - t));
  };
  // The exact comparison holds because Chest passes the square root of zero for its first frame.
  if (open == 0) {
    Box(c, a0, b0, da, db, h - kLid, h, {lid, Darker(band, 3), Darker(band, 1)});
    return c.Crop();
  }
  // The lid turns about its back edge (the -a side of the box): its inside
  // face and its front edge show.
  const double angle = open * kPi / 2;
  const Vec2 hingeL = Iso(a0, b0, h - kLid), hingeR = Iso(a0, b0 + db, h - kLid);
  // The lid's depth on the screen shrinks with the cosine while its edge rises with the sine, 45
  // pixels per tile unit. For the chest the flat depth is (-24, 6); at `open` 0.71 it becomes
  // about (-10.7, -17.5), and upright it is 22.5 pixels straight up.
  const Vec2 out = (Iso(a0 + da, b0, h - kLid) - hingeL) * std::cos(angle) + Vec2{0, -da * 45 * std::sin(angle)};
  c.Parallelogram(hingeL, hingeR - hingeL, out, lid);
  c.Parallelogram(hingeL + out, hingeR - hingeL, Vec2{0, -kLid}, [=](double, double) { return Shade(ramp, 6); });
  return c.Crop();
}

// Needs at least two frames, since the step divides by frames - 1. The square root makes the lid
// open quickly at first: three frames give 0, 0.71 and 1.
ArtFile Chest(const std::string& name, Ramp ramp, bool footlocker, int frames) {
  std::vector<Picture> pictures;
  for (int f = 0; f < frames; ++f)
    pictures.push_back(ChestFrame(std::sqrt(double(f) / (frames - 1)), ramp, footlocker));
  return {name, SpriteFromPictures({pictures})};
}

// The front view of a chest for the inventory.
void ChestIcon(IconPen& pen, Ramp ramp, bool footlocker) {
  const double w = footlocker ? 20 : 24;
  pen.Poly({{-w, -4}, {w, -4}, {w, 16}, {-w, 16}}, [=](double x, double y) -> uint8_t {
    if (std::abs(x) > w - 3) return Shade(Ramp::Metal, 7);
    if (std::abs(x) < 3 && y < 4) return Shade(Ramp::Straw, 12);
    return Lit(ramp, footlocker ? 7 : 8, x, y, 20);
  });
  pen.Poly({{-w, -4}, {w, -4}, {w - 2, -16}, {-w + 2, -16}}, [=](double x, double y) -> uint8_t {
    // Wider than the body's bands because the lid narrows upwards: with w = 24 the metal starts at
    // 19 and is still 3 units wide at the top edge.
    if (std::abs(x) > w - 5) return Shade(Ramp::Metal, 9);
    return Lit(ramp, footlocker ? 9 : 10, x, y, 20);
  });
}

struct ItemDesign {
  // ItemArt compares this name to pick out the chest and the footlocker, so renaming either row
  // means changing it there too.
  const char* ground;
  const char* inven;
  Icon icon;
  // In radians; used for the ground picture only, as InvenArt passes 0.
  double turn;  // how the item lies on the ground
};

// Built on the first call and kept for the rest of the program, so the reference stays valid. The
// row order is the order of both art lists.
const std::vector<ItemDesign>& Designs() {
  static const std::vector<ItemDesign> designs = {
      {"UNKNOWN.FRM", "IUNKNOWN.FRM", Unknown, 0},
      {"LEATHR.FRM", "ILEATHR.FRM", [](IconPen& p) { Vest(p, Ramp::Earth, false); }, 0.3},
      {"CHAIN.FRM", "ICHAIN.FRM", [](IconPen& p) { Vest(p, Ramp::Metal, true); }, -0.2},
      {"BACKPK.FRM", "IBACKPK.FRM", Backpack, 0.4},
      {"CHEST.FRM", "ICHEST.FRM", [](IconPen& p) { ChestIcon(p, Ramp::Wood, false); }, 0},
      {"POTION.FRM", "IPOTION.FRM", Potion, 1.2},
      {"HERBS.FRM", "IHERBS.FRM", Herbs, 0.9},
      {"SWORD.FRM", "ISWORD.FRM", Sword, 0.9},
      {"XBOW.FRM", "IXBOW.FRM", Crossbow, 1.1},
      {"SPEAR.FRM", "ISPEAR.FRM", Spear, 1.0},
      {"BOLTS.FRM", "IBOLTS.FRM", Bolts, 0.8},
      {"ROPE.FRM", "IROPE.FRM", Rope, 0},
      {"GEM.FRM", "IGEM.FRM", Gem, 0},
      {"COINS.FRM", "ICOINS.FRM", Coins, 0},
      {"KEY.FRM", "IKEY.FRM", [](IconPen& p) { Key(p, Ramp::Metal); }, 0.7},
      {"RKEY.FRM", "IRKEY.FRM", [](IconPen& p) { Key(p, Ramp::Brick); }, -0.6},
      {"LOCKER.FRM", "ILOCKER.FRM", [](IconPen& p) { ChestIcon(p, Ramp::Leaf, true); }, 0},
  };
  return designs;
}

Picture IconPicture(const Icon& icon, double scale, bool lying, double turn) {
  // Reaches 80 pixels from the origin each way, so at scale 1 a design has to stay within that;
  // the spear, from -42 to 40, is the longest.
  Canvas c(-80, -80, 160, 160);
  IconPen pen(c, scale, lying, turn);
  icon(pen);
  // The rim comes before the crop, so that the cropped picture includes it.
  if (lying) {
    // Items on the ground get a dark rim so they stand out from the floor.
    c.Outline(Shade(Ramp::Grey, 2));
  }
  Picture p = c.Crop();
  return p;
}

}  // namespace

std::vector<ArtFile> ItemArt() {
  std::vector<ArtFile> art;
  for (const ItemDesign& d : Designs()) {
    const std::string name = d.ground;
    if (name == "CHEST.FRM") {
      // Three frames for the chest, two for the footlocker, which goes straight from shut to
      // upright. The icon and turn of these two rows play no part here.
      art.push_back(Chest(name, Ramp::Wood, false, 3));
    } else if (name == "LOCKER.FRM") {
      art.push_back(Chest(name, Ramp::Leaf, true, 2));
    } else {
      // Lying items are drawn a little above the hex centre, where they rest.
      Picture p = IconPicture(d.icon, 0.45, true, d.turn);
      art.push_back({name, SpriteFromPictures({{p}})});
    }
  }
  return art;
}

// Every design, chests included, is drawn through its icon at full scale, upright and without the
// dark rim.
std::vector<ArtFile> InvenArt() {
  std::vector<ArtFile> art;
  for (const ItemDesign& d : Designs())
    art.push_back({d.inven, SpriteFromPictures({{IconPicture(d.icon, 1.0, false, 0)}})});
  return art;
}

}  // namespace zorvil::gamekit::demo
