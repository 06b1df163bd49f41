#include "gamekit/DemoPalette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gamekit/MarkerArt.h"

namespace zorvil::gamekit::demo {

namespace {

struct Rgb {
  double r, g, b;
};

// Each ramp runs from its dark colour through its middle colour (shade 7.5)
// to its light colour, in intensities 0..51.
struct RampColours {
  Rgb dark, middle, light;
};

constexpr std::array<RampColours, 16> kRamps{{
    {{2, 2, 2}, {26, 26, 26}, {51, 51, 51}},    // grey
    {{7, 4, 2}, {25, 17, 9}, {45, 37, 25}},     // earth
    {{3, 8, 2}, {15, 28, 7}, {36, 48, 20}},     // grass
    {{5, 5, 7}, {23, 23, 26}, {47, 47, 49}},    // stone
    {{8, 4, 1}, {28, 16, 7}, {48, 35, 20}},     // wood
    {{9, 3, 2}, {31, 11, 7}, {49, 30, 24}},     // brick
    {{14, 10, 4}, {37, 30, 17}, {51, 48, 35}},  // sand
    {{1, 3, 11}, {7, 17, 34}, {30, 42, 51}},    // water
    {{13, 7, 4}, {39, 27, 19}, {51, 44, 37}},   // skin
    {{9, 1, 1}, {36, 6, 4}, {51, 31, 27}},      // cloth (red)
    {{2, 3, 11}, {10, 14, 37}, {31, 37, 51}},   // denim (blue)
    {{4, 6, 8}, {21, 25, 29}, {48, 50, 51}},    // metal
    {{6, 2, 9}, {24, 10, 32}, {45, 35, 51}},    // purple
    {{1, 5, 2}, {7, 21, 9}, {24, 41, 22}},      // leaf
    {{11, 7, 2}, {34, 26, 10}, {51, 45, 27}},   // straw
    {{18, 3, 0}, {51, 25, 2}, {51, 51, 38}},    // fire
}};

uint8_t Channel(double dark, double middle, double light, int shade) {
  const double t = shade / double(kShades - 1);
  const double v = t < 0.5 ? dark + (middle - dark) * (t / 0.5) : middle + (light - middle) * ((t - 0.5) / 0.5);
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 51L));
}

}  // namespace

bool IsMarkerColour(int index) {
  for (const MarkerColour& c : kMarkerColours)
    if (c.index == index) return true;
  return false;
}

uint8_t Shade(Ramp ramp, int shade) {
  shade = std::clamp(shade, 0, kShades - 1);
  int index = int(ramp) * kShades + shade;
  // The marker colours hold their own entries; art takes the shade next to them.
  if (IsMarkerColour(index)) index += shade > 0 ? -1 : 1;
  return static_cast<uint8_t>(index == 0 ? 1 : index);
}

uint8_t ShadeOf(Ramp ramp, double lightness) { return Shade(ramp, int(std::floor(lightness * kShades))); }

PalEntries DemoPalette() {
  PalEntries entries{};
  for (size_t ramp = 0; ramp < kRamps.size(); ++ramp) {
    const RampColours& c = kRamps[ramp];
    for (int shade = 0; shade < kShades; ++shade) {
      entries[ramp * kShades + size_t(shade)] = {Channel(c.dark.r, c.middle.r, c.light.r, shade),
                                                 Channel(c.dark.g, c.middle.g, c.light.g, shade),
                                                 Channel(c.dark.b, c.middle.b, c.light.b, shade)};
    }
  }
  // The editor's marker sprites expect their colours at fixed entries; as
  // intensities of this palette (at most 51) they look the same, since the
  // editor's scaling saturates at 51.
  PalEntries markers = entries;
  ApplyMarkerColours(markers);
  for (const MarkerColour& c : kMarkerColours) {
    const PalEntry& e = markers[c.index];
    entries[c.index] = {std::min<uint8_t>(e.red, 51), std::min<uint8_t>(e.green, 51), std::min<uint8_t>(e.blue, 51)};
  }
  entries[0] = {0, 0, 0};  // transparent black
  return entries;
}

}  // namespace zorvil::gamekit::demo
