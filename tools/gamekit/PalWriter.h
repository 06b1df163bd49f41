#pragma once
// Writer of the game's palette "color.pal": 256 entries of red, green and blue
// intensities (0..63 in the game's files), three bytes each, 768 bytes in all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorvil::gamekit {

struct PalEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

using PalEntries = std::array<PalEntry, 256>;

// A grey ramp: entry i has all three intensities i / 4 (0..63).
PalEntries GreyPalette();

// The 768 bytes of "color.pal" for the given entries.
std::vector<uint8_t> PalBytes(const PalEntries& entries);

}  // namespace zorvil::gamekit
