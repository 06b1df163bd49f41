#include "gamedata/Locations.h"

#include <cstdlib>
#include <system_error>

// The installed data folder seen from the installed program folder; the build
// sets it from the install layout (bin and share/zorvil by default).
#ifndef ZORVIL_DATA_FROM_BIN
#define ZORVIL_DATA_FROM_BIN "../share/zorvil"
#endif

namespace zorvil::gamedata {

namespace {

// $variable/zorvil when the variable holds an absolute folder, else
// $HOME/homeRelative/zorvil, else empty.
std::filesystem::path XdgFolder(const char* variable, const char* homeRelative) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return std::filesystem::path(value) / "zorvil";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / homeRelative / "zorvil";
  return {};
}

}  // namespace

std::filesystem::path StateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder) {
  if (programFolder.empty()) return {};
  const std::filesystem::path folder = (programFolder / ZORVIL_DATA_FROM_BIN).lexically_normal();
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) ? folder : std::filesystem::path{};
}

std::filesystem::path LogFolder(const std::filesystem::path& programFolder) {
  if (programFolder.empty() || !InstalledDataFolder(programFolder).empty()) return StateFolder();
  return programFolder;
}

}  // namespace zorvil::gamedata
