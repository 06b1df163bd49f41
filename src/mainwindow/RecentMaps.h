#pragma once
// The maps opened or saved last, the newest first, as the File menu's Open
// Recent lists them. They live in the settings store beside the editor's key,
// in "\SOFTWARE\Vesk\zorvil-recent" as values "Map1" to "Map10".

#include <cstddef>
#include <string>
#include <vector>

namespace zorvil::gamedata {
class CUtilites;
}

namespace zorvil::mainwindow {

inline constexpr size_t kRecentMapCount = 10;

// The list with `path` first: an equal path further down goes, and the list
// keeps at most `limit` paths. An empty path changes nothing.
std::vector<std::string> WithRecentMap(std::vector<std::string> list, const std::string& path,
                                       size_t limit = kRecentMapCount);
// The list without `path`.
std::vector<std::string> WithoutRecentMap(std::vector<std::string> list, const std::string& path);

// The stored list (empty entries skipped, at most kRecentMapCount), and storing one.
std::vector<std::string> ReadRecentMaps(gamedata::CUtilites& utilites);
void WriteRecentMaps(gamedata::CUtilites& utilites, const std::vector<std::string>& list);

}  // namespace zorvil::mainwindow
