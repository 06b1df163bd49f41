#include "sprites/Markers.h"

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
