#pragma once
// Checking map files: one file, or many at once on several threads against
// one CheckGame that they share and only read.

#include <filesystem>
#include <vector>

#include "mapcheck/MapCheck.h"

namespace zorvil::mapcheck {

struct FileResult {
  std::filesystem::path path;
  bool readable = false;  // false: problems holds the one E00 problem
  std::vector<Problem> problems;
};

// Reads the map at `path` with the game's record lengths and checks it. A map
// that cannot be read gives the unreadable-map problem; nothing throws.
FileResult CheckFile(const std::filesystem::path& path, const CheckGame& game);

// CheckFile for every path, on `threads` threads (0: one per core), results
// in the order of `paths`.
std::vector<FileResult> CheckFiles(const std::vector<std::filesystem::path>& paths, const CheckGame& game,
                                   unsigned threads = 0);

// The map files a list of files and folders names: files as given, and every
// ".map" file (any case) under a folder, sorted. Names that exist as neither
// come back in `missing`.
std::vector<std::filesystem::path> CollectMapFiles(const std::vector<std::filesystem::path>& names,
                                                   std::vector<std::filesystem::path>& missing);

}  // namespace zorvil::mapcheck
