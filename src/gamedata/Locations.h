#pragma once
// Where the editor keeps its files on this platform, after the XDG base
// directories: per-user state (the log of an installed editor, recovery
// files) and per-user data (the demo game), and the read-only files an
// installed editor finds beside its program (the marker sprites).

#include <filesystem>

namespace zorvil::gamedata {

// $XDG_STATE_HOME/zorvil, else $HOME/.local/state/zorvil; empty when neither
// variable gives an absolute folder. Relative XDG values are ignored, as the
// base directory rules say.
std::filesystem::path StateFolder();

// $XDG_DATA_HOME/zorvil, else $HOME/.local/share/zorvil; empty as above.
std::filesystem::path UserDataFolder();

// The installed editor's read-only data ("share/zorvil" of the install
// prefix), found from the folder of its program ("bin"): empty when the
// program does not run from an installed tree (the build folder, a copy).
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// Where the log goes: beside a program that is not installed, as the editor
// has always kept it; an installed program's folder belongs to the system
// (nothing is written there at run time), so its log goes to StateFolder().
// Empty when there is no such place.
std::filesystem::path LogFolder(const std::filesystem::path& programFolder);

}  // namespace zorvil::gamedata
