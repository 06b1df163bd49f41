#include "sprites/Markers.h"

#include <algorithm>
#include <system_error>

#include "gamedata/Locations.h"

#ifndef ZORVIL_BUILD_MARKER_DIR
#define ZORVIL_BUILD_MARKER_DIR ""
#endif

namespace zorvil::sprites {

namespace {
bool HoldsMarkers(const std::filesystem::path& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_regular_file(folder / "HEX.frm", ec);
}
}  // namespace

std::array<uint32_t, 256> MarkerColourTable(const std::array<uint32_t, 256>& palette) {
  std::array<uint32_t, 256> table = palette;
  // A palette's 6-bit intensities become 8-bit ones the way the palette reader makes them.
  const auto intensity = [](uint8_t v) { return std::min(5 * int(v), 255); };
  for (const MarkerColour& marker : kMarkerColours) {
    const int r = intensity(marker.red), g = intensity(marker.green), b = intensity(marker.blue);
    long best = -1;
    for (size_t i = 1; i < palette.size(); ++i) {
      const uint32_t c = palette[i];
      if (c == 0) continue;
      const long dr = long((c >> 16) & 0xFF) - r, dg = long((c >> 8) & 0xFF) - g, db = long(c & 0xFF) - b;
      const long distance = dr * dr + dg * dg + db * db;
      if (best < 0 || distance < best) {
        best = distance;
        table[marker.index] = c;
      }
    }
  }
  return table;
}

std::filesystem::path MarkerFolder(const std::filesystem::path& programFolder) {
  const std::filesystem::path installed = gamedata::InstalledDataFolder(programFolder);
  for (const std::filesystem::path& candidate :
       {programFolder.empty() ? std::filesystem::path{} : programFolder / "markers",
        installed.empty() ? std::filesystem::path{} : installed / "markers",
        std::filesystem::path{ZORVIL_BUILD_MARKER_DIR}}) {
    if (HoldsMarkers(candidate)) return candidate;
  }
  return {};
}

std::filesystem::path MarkerFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return MarkerFolder(ec ? std::filesystem::path{} : program.parent_path());
}

}  // namespace zorvil::sprites
