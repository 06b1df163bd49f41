#pragma once
// A game folder of the size the editor meets in real installations, for
// benchmarks: one big map of three elevations, every tile set, 5,000 objects
// with 70 inventory entries, 400 prototypes and about 750 sprites, all read
// from loose files in folders spelt in mixed case, as game folders have them.
//
//   DIR/master.dat     color.pal, the art and prototype lists, the MSG files, scripts\scripts.lst
//   DIR/critter.dat    the critters' art list
//   DIR/data/Proto/Items/00000001.PRO ...       the prototypes (loose, not in the archives)
//   DIR/data/art/Critters/crit001aa.frm ...     the sprites (loose); tiles are 80 x 36,
//                                               other sprites a few dozen pixels
//   DIR/data/maps/realsize.map                  the map
//
// The same bytes on every run; written in a fraction of a second.

#include <cstdint>
#include <filesystem>

namespace zorvil::gamekit {

struct RealSizeCounts {
  int objects = 0;     // top-level objects of all elevations
  int entries = 0;     // inventory entries
  int prototypes = 0;  // PRO files, every one used by the map
  int sprites = 0;     // FRM files named by the art lists (the editor's markers not counted)
};

struct RealSizeGame {
  std::filesystem::path gameDir;  // DIR
  std::filesystem::path map;      // DIR/data/maps/realsize.map
  RealSizeCounts counts;
};

// Writes the game into `folder` (made when missing). Throws std::runtime_error
// when a file cannot be written.
RealSizeGame WriteRealSizeGame(const std::filesystem::path& folder);

}  // namespace zorvil::gamekit
