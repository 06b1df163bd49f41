/*
 * Builds the colour table for marker sprites, encodes the placeholder picture in memory and
 * searches the disk for the marker folder. The placeholder's pixels are marker palette indexes, so
 * they show white and magenta only when drawn through that colour table. No state is kept between
 * calls; the folder search looks at the disk afresh each time.
 */
#include "sprites/Markers.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "gamedata/Locations.h"
#include "sprites/Frame.h"

#ifndef ZORVIL_BUILD_MARKER_DIR
#define ZORVIL_BUILD_MARKER_DIR ""
#endif

namespace zorvil::sprites {

namespace {
bool HoldsMarkers(const std::filesystem::path& folder) {
  // With the error code, a folder that cannot be examined counts as not holding the markers
  // instead of throwing.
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
    // Candidates come from the untouched palette, not from the table being changed, so one
    // marker's replacement cannot affect another's match.
    for (size_t i = 1; i < palette.size(); ++i) {
      const uint32_t c = palette[i];
      if (c == 0) continue;
      const long dr = long((c >> 16) & 0xFF) - r, dg = long((c >> 8) & 0xFF) - g, db = long(c & 0xFF) - b;
      const long distance = dr * dr + dg * dg + db * db;
      // On equal distances the lowest index wins; if no entry qualifies, the marker keeps the
      // palette's own colour.
      if (best < 0 || distance < best) {
        best = distance;
        table[marker.index] = c;
      }
    }
  }
  return table;
}

std::vector<uint8_t> PlaceholderFrm() {
  constexpr int kSide = kPlaceholderSide;
  std::vector<uint8_t> bytes;
  // FRM numbers are big-endian, so the high byte goes first.
  const auto u16 = [&](int v) {
    bytes.push_back(uint8_t((v >> 8) & 0xFF));
    bytes.push_back(uint8_t(v & 0xFF));
  };
  const auto u32 = [&](uint32_t v) {
    u16(int(v >> 16));
    u16(int(v & 0xFFFF));
  };
  const uint32_t pixels = uint32_t(kSide * kSide);
  u32(4);  // version
  u16(10);  // frames per second
  u16(0);   // action frame
  u16(1);   // frames per direction
  for (int d = 0; d < 6; ++d) u16(0);  // shift x
  // Shift y of direction 0: half the height, so the square's centre is the hex centre.
  u16(kSide / 2);
  for (int d = 1; d < 6; ++d) u16(0);
  for (int d = 0; d < 6; ++d) u32(0);  // one direction, its frame at the start of the data
  u32(uint32_t(kFrmFrameHeaderSize) + pixels);
  u16(kSide);
  u16(kSide);
  u32(pixels);
  u16(0);  // frame offset x
  u16(0);  // frame offset y
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool edge = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
      // Each diagonal is three pixels wide: with side 24, x + y from 22 to 24 lies on the rising
      // one.
      const bool cross = std::abs(x - y) <= 1 || std::abs(x + y - (kSide - 1)) <= 1;
      bytes.push_back(edge || cross ? kMarkerWhite : kMarkerMagenta);
    }
  }
  return bytes;
}

std::filesystem::path MarkerFolder(const std::filesystem::path& programFolder) {
  const std::filesystem::path installed = gamedata::InstalledDataFolder(programFolder);
  // An empty base folder stays empty, since appending "markers" to it would search the current
  // directory.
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
