#include "mainwindow/RecentMaps.h"

#include <algorithm>

#include "gamedata/Utilites.h"

namespace zorvil::mainwindow {

namespace {

// Beside the editor's key, not inside it: a key of its own inside would make
// the editor's key exist in a store that has none of its values yet.
std::string RecentKey() { return std::string(gamedata::kEditorKey) + "-recent"; }
std::string RecentName(size_t index) { return "Map" + std::to_string(index + 1); }

}  // namespace

std::vector<std::string> WithRecentMap(std::vector<std::string> list, const std::string& path, size_t limit) {
  if (path.empty()) return list;
  std::erase(list, path);
  list.insert(list.begin(), path);
  if (list.size() > limit) list.resize(limit);
  return list;
}

std::vector<std::string> WithoutRecentMap(std::vector<std::string> list, const std::string& path) {
  std::erase(list, path);
  return list;
}

std::vector<std::string> ReadRecentMaps(gamedata::CUtilites& utilites) {
  std::vector<std::string> list;
  for (size_t i = 0; i < kRecentMapCount; ++i) {
    const std::string path = utilites.RegReadString(RecentKey(), RecentName(i));
    if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
  }
  return list;
}

void WriteRecentMaps(gamedata::CUtilites& utilites, const std::vector<std::string>& list) {
  // Every name is written, so that a shorter list leaves no old entry behind;
  // a store that cannot be written is reported once.
  for (size_t i = 0; i < kRecentMapCount; ++i) {
    if (!utilites.RegWriteString(RecentKey(), RecentName(i), i < list.size() ? list[i] : std::string())) return;
  }
}

}  // namespace zorvil::mainwindow
