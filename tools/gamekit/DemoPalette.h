#pragma once
// The demo game's palette: sixteen ramps of sixteen shades, dark to light, in
// the game's intensities 0..51 (the editor scales them by 5). Entry 0 is black,
// the transparent colour of every sprite.

#include <cstdint>

#include "gamekit/PalWriter.h"

namespace zorvil::gamekit::demo {

enum class Ramp : uint8_t {
  Grey,
  Earth,
  Grass,
  Stone,
  Wood,
  Brick,
  Sand,
  Water,
  Skin,
  Cloth,  // red
  Denim,  // blue
  Metal,
  Purple,
  Leaf,
  Straw,
  Fire,
};

inline constexpr int kShades = 16;

// Palette index of a ramp's shade 0 (darkest) .. 15 (lightest). Shades outside
// the range are clamped; grey shade 0 gives 1, never the transparent black;
// the few entries that hold the editor's marker colours are never given (the
// neighbouring shade is).
uint8_t Shade(Ramp ramp, int shade);
// The same for a lightness in [0, 1).
uint8_t ShadeOf(Ramp ramp, double lightness);

PalEntries DemoPalette();

}  // namespace zorvil::gamekit::demo
