/*
 * Makes a grey palette and flattens palette entries into byte triples, in index order.
 */
#include "gamekit/PalWriter.h"

namespace zorvil::gamekit {

PalEntries GreyPalette() {
  PalEntries entries{};
  for (size_t i = 0; i < entries.size(); ++i) {
    // Four neighbouring entries share a level: 252 to 255 all give 63.
    const auto level = static_cast<uint8_t>(i / 4);
    entries[i] = {level, level, level};
  }
  return entries;
}

std::vector<uint8_t> PalBytes(const PalEntries& entries) {
  std::vector<uint8_t> bytes;
  bytes.reserve(entries.size() * 3);
  for (const PalEntry& e : entries) {
    bytes.push_back(e.red);
    bytes.push_back(e.green);
    bytes.push_back(e.blue);
  }
  return bytes;
}

}  // namespace zorvil::gamekit
