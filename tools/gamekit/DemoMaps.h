#pragma once
// The demo game's maps: a town of three elevations (ground, the house's upper
// floor, the cellar cave), a walled outpost of one elevation and a small empty
// map, as version-20 maps for the second game or version-19 maps for the first.

#include <cstdint>
#include <string>
#include <vector>

#include "gamekit/DemoContent.h"

namespace zorvil::gamekit::demo {

struct DemoMap {
  std::string fileName;  // "demotown.map"; the header's name is its upper-case form
  std::vector<uint8_t> bytes;
};

// The map version of a game version: 19 for game 1, 20 for game 2.
uint32_t MapVersionOf(int gameVersion);

std::vector<DemoMap> DemoMaps(int gameVersion, const DemoProtos& protos);

// The tile whose view the render pictures and the editor centre on.
inline constexpr int kViewTileX = 50;
inline constexpr int kViewTileY = 49;

}  // namespace zorvil::gamekit::demo
