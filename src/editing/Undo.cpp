/*
 * Writes the map's snapshot to a file, reads it back as plain bytes, and names and sweeps the
 * files of each editor process. DeleteSnapshotFile ends a name with the mark and the process
 * number. RemoveStaleDeleteSnapshots parses that ending back and asks the system whether the
 * process still exists, so the two must agree on the form of the name.
 */
#include "editing/Undo.h"

#include <signal.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "editing/Recovery.h"

namespace zorvil::editing {

std::optional<std::string> WriteUndoSnapshot(const mapdoc::MapDocument& doc, const std::filesystem::path& path,
                                             mapdoc::SafeFileOps& ops) {
  // A folder that cannot be made is not reported here; the write below then fails and gives the
  // reason.
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::optional<std::string> error = mapdoc::WriteFileReplacing(path, doc.Snapshot(), ops);
  if (error) std::filesystem::remove(path, ignored);
  return error;
}

std::optional<std::vector<uint8_t>> ReadUndoSnapshot(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty vector, not nullopt.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

namespace {
constexpr const char* kSnapshotMark = ".undo-";
}  // namespace

std::filesystem::path DeleteSnapshotFile(const std::filesystem::path& folder, const std::filesystem::path& mapPath,
                                         long pid) {
  return folder / (RecoveryFileName(mapPath) + kSnapshotMark + std::to_string(pid));
}

void RemoveStaleDeleteSnapshots(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  // A missing folder sets `error` at once, and the loop does not run.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The last mark counts, so an earlier one in the name does no harm.
    const size_t mark = name.rfind(kSnapshotMark);
    if (mark == std::string::npos) continue;
    const std::string digits = name.substr(mark + std::char_traits<char>::length(kSnapshotMark));
    // Nine digits (at most 999999999) fit a 32-bit number, so stol cannot throw; a name ending in
    // ".undo-12a" is left alone.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // Zero is ruled out below because kill would take it as the caller's own process group.
    const pid_t pid = pid_t(std::stol(digits));
    // A process that does not exist any more; one of another user (EPERM) is running.
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace zorvil::editing
