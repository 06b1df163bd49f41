#pragma once
// The demo game: a complete game folder made by our own writers, so that the
// editor opens a real-looking map on a machine without the game, and tests
// have real data to read.
//
//   DIR/master.dat     everything but the critters' art (version-2 or version-1 archive)
//   DIR/critter.dat    the critters' animations
//   DIR/patch000.dat   a newer text\english\game\pro_item.msg than master.dat's
//   DIR/data/          loose files: the maps (data/maps/*.map) and a critter
//                      prototype that overrides master.dat's
//   START/DrawObject.ini  two presets of scenery numbers (START is DIR unless given)

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvil::gamekit::demo {

// Where a file of the demo game lives.
enum class Place { Master, Critter, Patch, Loose, Start };

struct DemoFile {
  Place place;
  // Master, Critter, Patch: the member name (backslashes, the game's mixed
  // case); Loose: the path under the data folder; Start: the file name.
  std::string path;
  std::vector<uint8_t> bytes;
  bool stored = false;  // kept uncompressed in its archive
};

struct DemoOptions {
  int version = 2;                    // the game version: 1 or 2
  std::filesystem::path startFolder;  // where DrawObject.ini goes; empty: the game folder
};

// Every file of the demo game, archive members included, in a fixed order.
std::vector<DemoFile> DemoGameFiles(int version);

// What WriteDemoGame wrote.
struct DemoWritten {
  std::vector<std::filesystem::path> files;
  uintmax_t bytes = 0;
};

// Writes the demo game into `folder` (made when missing; files already there
// are replaced). The same options give the same bytes on every run. Throws
// std::runtime_error when a file cannot be written and std::invalid_argument
// for a version other than 1 or 2.
DemoWritten WriteDemoGame(const std::filesystem::path& folder, const DemoOptions& options);

}  // namespace zorvil::gamekit::demo
