// Critters of the demo game: a town guard, a robed villager and a hound, each
// built from a few body parts posed in 3-D and painted back to front, in the
// six hex directions (0 north-east, then clockwise). Animations: standing,
// walking (the frame offsets carry the critter forward), falling over (one
// file per direction) and lying dead; the guard also stands and walks with
// his spear.

#include <algorithm>
#include <cmath>
#include <functional>

#include "gamekit/DemoArt.h"
#include "gamekit/DemoIso.h"

namespace zorvil::gamekit::demo {

namespace {

constexpr double kPi = 3.14159265358979;

struct Vec3 {
  double x, y, z;  // ground x to the right, ground y towards the viewer, z up
};

Vec2 Project(Vec3 p) { return {p.x, 0.5 * p.y - p.z}; }

// The facing of hex direction d on the ground: 0 north-east, 1 east, ... 5 north-west.
double FacingAngle(int direction) { return (direction - 1) * kPi / 3; }

// A body pose: where body coordinates (forward, right, up) land on the ground.
struct Frame3 {
  double cosF, sinF;  // the facing
  double tilt = 0;    // falling backwards (humans) or onto the side (hounds), radians
  bool sideways = false;
  Vec3 offset{0, 0, 0};

  Vec3 At(double f, double r, double z) const {
    if (tilt != 0) {
      const double c = std::cos(tilt), s = std::sin(tilt);
      if (sideways) {
        const double r2 = r * c - z * s, z2 = z * c + r * s;
        r = r2, z = z2;
      } else {
        const double f2 = f * c - z * s, z2 = z * c + f * s;
        f = f2, z = z2;
      }
      z = std::max(z, 1.5);
    }
    return {offset.x + f * cosF - r * sinF, offset.y + f * sinF + r * cosF, z};
  }
};

// A part to paint: its depth (ground y of its middle; nearer is larger) and how.
struct Part {
  double depth;
  std::function<void(Canvas&)> paint;
};

void Paint(Canvas& canvas, std::vector<Part> parts) {
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.depth < b.depth; });
  for (const Part& p : parts) p.paint(canvas);
}

// A limb or body segment between two body points, shaded lighter on its left.
Part Limb(const Frame3& pose, Vec3 from, Vec3 to, double width,
          std::function<uint8_t(double across, double along)> shader) {
  const Vec3 a = pose.At(from.x, from.y, from.z), b = pose.At(to.x, to.y, to.z);
  return {(a.y + b.y) / 2, [=](Canvas& c) { c.Stroke(Project(a), Project(b), width, shader); }};
}

std::function<uint8_t(double, double)> Lit(Ramp ramp, int shade) {
  return [=](double across, double) { return Shade(ramp, int(std::lround(shade - 2 * across))); };
}

struct Look {
  Ramp tunic;
  int tunicShade;
  Ramp legs;
  int legShade;
  Ramp hair;
  int hairShade;
  bool robe;
  bool helmet;
};

const Look kGuard{Ramp::Cloth, 8, Ramp::Earth, 5, Ramp::Earth, 4, false, true};
const Look kVillager{Ramp::Denim, 8, Ramp::Denim, 5, Ramp::Grey, 11, true, false};

enum class Action { Stand, Walk, Fall, Dead };

// One picture of a human: facing `direction`, walk phase in [0, 1), fall in [0, 1].
Picture Human(const Look& look, int direction, Action action, double phase, bool spear, int step) {
  Canvas canvas(-70, -100, 140, 120);
  const double angle = FacingAngle(direction);
  Frame3 pose{std::cos(angle), std::sin(angle)};
  if (action == Action::Walk) pose.offset = {pose.cosF * 3.0 * step, pose.sinF * 3.0 * step, 0};
  if (action == Action::Fall) pose.tilt = phase * kPi / 2;
  if (action == Action::Dead) pose.tilt = kPi / 2;
  const double swing = action == Action::Walk ? std::sin(phase * 2 * kPi) : 0;

  std::vector<Part> parts;
  if (action == Action::Dead) {
    // A dark pool under the body.
    const Vec3 under = pose.At(-24, 0, 0);
    parts.push_back({-1000, [=](Canvas& c) {
                       c.Ellipse(Project({under.x, under.y, 0}), 13, 5, [](double nx, double ny) {
                         return Shade(Ramp::Cloth, int(3 + 2 * (nx * nx + ny * ny < 0.3)));
                       });
                     }});
  }
  // Legs (hidden under a robe but for the feet).
  for (int side : {-1, 1}) {
    const double stride = 6 * swing * side;
    if (look.robe) {
      parts.push_back(Limb(pose, {stride * 0.6, side * 3.0, 4}, {stride, side * 3.0, 1}, 5, Lit(Ramp::Earth, 4)));
    } else {
      parts.push_back(
          Limb(pose, {0, side * 3.5, 24}, {stride, side * 3.5, 1}, 5.5, [look](double across, double along) {
            return along > 0.8 ? Shade(Ramp::Earth, int(3 - across))
                               : Shade(look.legs, int(std::lround(look.legShade - 2 * across)));
          }));
    }
  }
  // Torso: wider across the shoulders than deep.
  {
    const double across = 2 * (6 * std::abs(pose.sinF) + 3.5 * std::abs(pose.cosF));
    if (look.robe) {
      const Vec3 hem = pose.At(0, 0, 3), chest = pose.At(0, 0, 40);
      parts.push_back({(hem.y + chest.y) / 2, [=](Canvas& c) {
                         const Vec2 h = Project(hem), t = Project(chest);
                         const double topHalf = across / 2, hemHalf = across / 2 + 4;
                         if (pose.tilt > 0.3) {
                           c.Stroke(h, t, across + 3, Lit(look.tunic, look.tunicShade));
                           return;
                         }
                         c.Polygon(
                             {t + Vec2{-topHalf, 0}, t + Vec2{topHalf, 0}, h + Vec2{hemHalf, 0}, h + Vec2{-hemHalf, 0}},
                             [=](double x, double y) {
                               const double a = (x - (h.x + t.x) / 2) / hemHalf;
                               const bool belt = std::abs(y - (t.y + 14)) < 1.2;
                               return belt ? Shade(Ramp::Straw, 9)
                                           : Shade(look.tunic, int(std::lround(look.tunicShade - 2 * a)));
                             });
                       }});
    } else {
      parts.push_back(Limb(pose, {0, 0, 26}, {0, 0, 38}, across, [look](double a, double along) {
        if (along < 0.12) return Shade(Ramp::Earth, 3);  // belt
        return Shade(look.tunic, int(std::lround(look.tunicShade - 2 * a)));
      }));
    }
  }
  // Arms, swinging against the legs; the right hand holds the spear.
  for (int side : {-1, 1}) {
    const double reach = spear && side == 1 ? 4 : -5 * swing * side;
    const Vec3 shoulder{0, side * 7.0, 39}, hand{reach, side * 8.0, 25};
    parts.push_back(Limb(pose, shoulder, hand, 4, [look](double a, double along) {
      return along > 0.85 ? Shade(Ramp::Skin, int(10 - 2 * a))
                          : Shade(look.tunic, int(std::lround(look.tunicShade - 1 - 2 * a)));
    }));
    if (spear && side == 1) {
      const Vec3 butt = pose.At(hand.x + 1, hand.y + 0.5, 6), tip = pose.At(hand.x + 4, hand.y + 0.5, 66);
      parts.push_back({(butt.y + tip.y) / 2 + 0.5, [=](Canvas& c) {
                         const Vec2 b = Project(butt), t = Project(tip);
                         c.Stroke(b, t, 2, Lit(Ramp::Wood, 8));
                         const Vec2 d = t - b;
                         const double len = std::sqrt(d.x * d.x + d.y * d.y);
                         const Vec2 u = d * (1 / len);
                         c.Polygon({t + u * 7, t + Vec2{-u.y, u.x} * 2.5, t - u * 2, t + Vec2{u.y, -u.x} * 2.5},
                                   [](double, double) { return Shade(Ramp::Metal, 13); });
                       }});
    }
  }
  // Head: face towards the viewer, hair or helmet on top.
  {
    const Vec3 centre = pose.At(0, 0, 47);
    const Vec3 nose = pose.At(3, 0, 47);
    const bool faceShows = pose.sinF > -0.3 && pose.tilt < 1.2;
    parts.push_back({centre.y + 0.2, [=](Canvas& c) {
                       const Vec2 m = Project(centre);
                       c.Ellipse(m, 5.5, 6, [=](double nx, double ny) -> uint8_t {
                         const double facing = nx * pose.cosF;  // towards the face side
                         const bool hairHere =
                             look.helmet ? ny < -0.1 : (ny < -0.35 || (!faceShows) || (facing < -0.4 && ny < 0.3));
                         if (look.helmet && ny < -0.1) return Shade(Ramp::Metal, int(11 - 3 * nx));
                         if (hairHere) return Shade(look.hair, int(look.hairShade - 2 * nx));
                         return Shade(Ramp::Skin, int(10 - 2 * nx - ny));
                       });
                       if (faceShows) {
                         const Vec2 n = Project(nose);
                         const Vec2 side{-pose.sinF * 2.2, 0};
                         c.Set(int(std::floor(n.x + side.x)), int(std::floor(n.y - 0.5)), Shade(Ramp::Grey, 2));
                         if (std::abs(pose.sinF) > 0.3)
                           c.Set(int(std::floor(n.x - side.x)), int(std::floor(n.y - 0.5)), Shade(Ramp::Grey, 2));
                       }
                     }});
  }
  Paint(canvas, std::move(parts));
  return canvas.Crop();
}

// One picture of the hound.
Picture Hound(int direction, Action action, double phase, int step) {
  Canvas canvas(-70, -80, 140, 100);
  const double angle = FacingAngle(direction);
  Frame3 pose{std::cos(angle), std::sin(angle)};
  pose.sideways = true;
  if (action == Action::Walk) pose.offset = {pose.cosF * 4.0 * step, pose.sinF * 4.0 * step, 0};
  if (action == Action::Fall) pose.tilt = phase * kPi / 2;
  if (action == Action::Dead) pose.tilt = kPi / 2;
  const double swing = action == Action::Walk ? std::sin(phase * 2 * kPi) : 0;
  const auto fur = [](int shade) { return Lit(Ramp::Wood, shade); };

  std::vector<Part> parts;
  for (int side : {-1, 1})
    for (double along : {7.0, -7.0}) {
      const double stride = 4 * swing * side * (along > 0 ? 1 : -1);
      parts.push_back(Limb(pose, {along, side * 3.0, 10}, {along + stride, side * 3.0, 1}, 4, fur(side > 0 ? 6 : 4)));
    }
  parts.push_back(Limb(pose, {-10, 0, 13}, {-16, 0, 18 + 2 * swing}, 3, fur(5)));  // tail
  parts.push_back(Limb(pose, {-9, 0, 12}, {8, 0, 13}, 12, [](double a, double along) {
    return Shade(Ramp::Wood, int(std::lround(7 - 2 * a + (along > 0.3 && along < 0.7 ? 0.5 : 0))));
  }));
  parts.push_back(Limb(pose, {8, 0, 14}, {11, 0, 18}, 7, fur(7)));  // neck
  parts.push_back(Limb(pose, {12, 0, 19}, {18, 0, 16}, 6, [](double a, double along) {
    return along > 0.85 ? Shade(Ramp::Grey, 2) : Shade(Ramp::Wood, int(std::lround(8 - 2 * a)));
  }));
  for (int side : {-1, 1}) parts.push_back(Limb(pose, {11, side * 2.0, 21}, {10, side * 2.5, 24}, 3, fur(4)));
  {
    const Vec3 eye = pose.At(15, 0, 20);
    parts.push_back({eye.y + 0.3, [=](Canvas& c) {
                       if (pose.tilt > 1.2) return;
                       const Vec2 e = Project(eye);
                       c.Set(int(std::floor(e.x)), int(std::floor(e.y)), Shade(Ramp::Fire, 13));
                     }});
  }
  Paint(canvas, std::move(parts));
  return canvas.Crop();
}

using Drawer = std::function<Picture(int direction, int frame)>;

DemoSprite Animation(int frames, const Drawer& draw) {
  std::vector<std::vector<Picture>> directions(6);
  for (int d = 0; d < 6; ++d)
    for (int f = 0; f < frames; ++f) directions[size_t(d)].push_back(draw(d, f));
  return SpriteFromPictures(directions);
}

// Standing, walking, falling and lying dead, as files of one critter.
std::vector<ArtFile> Animations(const std::string& base, const std::function<Picture(int, Action, double, int)>& draw,
                                bool deathFiles) {
  std::vector<ArtFile> files;
  files.push_back({base + "aa.frm", Animation(1, [&](int d, int) { return draw(d, Action::Stand, 0, 0); })});
  files.push_back({base + "ab.frm", Animation(6, [&](int d, int f) { return draw(d, Action::Walk, f / 6.0, f); })});
  if (deathFiles) {
    // Falling over comes as one file per direction.
    const DemoSprite fall = Animation(4, [&](int d, int f) { return draw(d, Action::Fall, f / 3.0, 0); });
    ArtFile split{base + "ba.fr", fall};
    split.perDirection = true;
    files.push_back(std::move(split));
    files.push_back({base + "bn.frm", Animation(1, [&](int d, int) { return draw(d, Action::Dead, 1, 0); })});
  }
  return files;
}

}  // namespace

std::vector<CritterArt> CritterArtSet() {
  std::vector<CritterArt> set;
  {
    CritterArt guard{"HMGUARD,0,1", {}};
    guard.animations = Animations(
        "hmguard", [](int d, Action a, double p, int s) { return Human(kGuard, d, a, p, false, s); }, true);
    // With the spear (weapon code 4): standing and walking.
    guard.animations.push_back(
        {"hmguardga.frm", Animation(1, [](int d, int) { return Human(kGuard, d, Action::Stand, 0, true, 0); })});
    guard.animations.push_back(
        {"hmguardgb.frm", Animation(6, [](int d, int f) { return Human(kGuard, d, Action::Walk, f / 6.0, true, f); })});
    set.push_back(std::move(guard));
  }
  set.push_back({"MAHOUND,1,0", Animations("mahound", Hound, true)});
  // The villager has no death animations of his own: his alias (entry 0)
  // lends him the guard's.
  set.push_back(
      {"HMROBED,0,1",
       Animations(
           "hmrobed", [](int d, Action a, double p, int s) { return Human(kVillager, d, a, p, false, s); }, false)});
  return set;
}

}  // namespace zorvil::gamekit::demo
