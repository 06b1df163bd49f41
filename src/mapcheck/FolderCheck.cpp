/*
 * Finds map files, then loads and checks them, optionally on several threads. CollectMapFiles
 * turns the given names into a list of paths, CheckFiles shares that list out among threads, and
 * CheckFile handles one path and turns its failures into a problem in the result. The threads
 * share the CheckGame as const and each uses its own MapDocument.
 */
#include "mapcheck/FolderCheck.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <thread>

#include "mapdoc/MapDocument.h"

namespace zorvil::mapcheck {

FileResult CheckFile(const std::filesystem::path& path, const CheckGame& game) {
  FileResult result;
  result.path = path;
  try {
    mapdoc::MapDocument document(game.MapPrototypes());
    if (const std::optional<std::string> error = document.Load(path)) {
      result.problems.push_back(UnreadableMapProblem(*error));
      return result;
    }
    result.readable = true;
    result.problems = CheckMap(PartsOf(document), game);
  } catch (const std::exception& e) {
    // Out of memory on a huge file, say: one map's problem, not the run's end.
    result.readable = false;
    result.problems = {UnreadableMapProblem(e.what())};
  }
  return result;
}

std::vector<FileResult> CheckFiles(const std::vector<std::filesystem::path>& paths, const CheckGame& game,
                                   unsigned threads) {
  // Sized before the threads start, so each result is written to its own slot without a lock or a
  // reallocation.
  std::vector<FileResult> results(paths.size());
  // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  // Never more threads than files: 8 threads for 3 paths become 3, and an empty list still gives
  // 1.
  threads = std::min<unsigned>(threads, unsigned(std::max<size_t>(paths.size(), 1)));
  std::atomic<size_t> next{0};
  const auto work = [&] {
    // The atomic increment hands each index to exactly one thread, so a slow map does not hold up
    // the others.
    for (size_t i = next++; i < paths.size(); i = next++) results[i] = CheckFile(paths[i], game);
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread also works: 4 threads means 3 in the pool.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return results;
}

namespace {
bool IsMapFile(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // The cast to unsigned char matters because tolower is undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".map";
}
}  // namespace

std::vector<std::filesystem::path> CollectMapFiles(const std::vector<std::filesystem::path>& names,
                                                   std::vector<std::filesystem::path>& missing) {
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::path& name : names) {
    std::error_code ec;
    if (std::filesystem::is_directory(name, ec)) {
      std::vector<std::filesystem::path> found;
      for (auto it = std::filesystem::recursive_directory_iterator(
               name, std::filesystem::directory_options::skip_permission_denied, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && IsMapFile(it->path())) found.push_back(it->path());
      }
      // Directory iteration order is unspecified, so sorting makes it repeatable within each
      // folder; the order of names is kept.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (std::filesystem::exists(name, ec)) {
      // A file named directly is accepted whatever its extension.
      files.push_back(name);
    } else {
      missing.push_back(name);
    }
  }
  return files;
}

}  // namespace zorvil::mapcheck
