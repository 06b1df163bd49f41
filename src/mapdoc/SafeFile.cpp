#include "mapdoc/SafeFile.h"

#include "mapdoc/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace zorvil::mapdoc {

namespace {

class PosixFileOps : public SafeFileOps {
 public:
  int CreateTemp(const std::filesystem::path& path, std::optional<std::filesystem::perms> mode, int& fd) override {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    // Past the umask, as the replaced file had them; a refusal leaves the default.
    if (mode) (void)::fchmod(fd, static_cast<mode_t>(*mode));
    return 0;
  }

  int Write(int fd, std::span<const uint8_t> bytes, size_t& written) override {
    written = 0;
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) return errno;
    written = size_t(n);
    return 0;
  }

  int Sync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }

  int Close(int fd) override {
    // Linux closes the descriptor even when close is interrupted.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

  int Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int SyncFolder(const std::filesystem::path& folder) override {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (error == EINVAL || error == ENOTSUP) error = 0;
    ::close(fd);
    return error;
  }

  int Remove(const std::filesystem::path& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
};

// The file a path names after following its symbolic links (at most 40, as the system does).
std::filesystem::path FollowLinks(std::filesystem::path path) {
  std::error_code error;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
    const std::filesystem::path to = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return path;
}

}  // namespace

int WriteAll(SafeFileOps& ops, int fd, std::span<const uint8_t> bytes, size_t& done) {
  done = 0;
  int error = 0;
  while (error == 0 && done < bytes.size()) {
    size_t written = 0;
    error = ops.Write(fd, bytes.subspan(done), written);
    if (error == EINTR) {
      error = 0;
    } else if (error == 0 && written == 0) {
      error = ENOSPC;  // no progress: the device takes no more
    }
    done += written;
  }
  return error;
}

SafeFileOps& SystemFileOps() {
  static PosixFileOps ops;
  return ops;
}

std::optional<std::string> WriteFileReplacing(const std::filesystem::path& named, std::span<const uint8_t> bytes,
                                              SafeFileOps& ops) {
  auto failure = [&named](int error, const std::string& more = {}) {
    return "Cannot save map \"" + named.string() + "\": " + std::strerror(error) + more;
  };
  const std::filesystem::path path = FollowLinks(named);
  const std::string suffix = "-" + std::to_string(::getpid());
  std::filesystem::path temp = path;
  temp += ".saving" + suffix;
  std::filesystem::path kept = path;
  kept += ".replaced" + suffix;
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";

  // A replaced file keeps its permissions.
  std::error_code statusError;
  const std::filesystem::file_status old = std::filesystem::status(path, statusError);
  const bool hadOld = !statusError && std::filesystem::exists(old);
  std::optional<std::filesystem::perms> mode;
  if (hadOld && std::filesystem::is_regular_file(old)) mode = old.permissions();

  // The complete copy, synced, under the temporary name.
  int fd = -1;
  if (const int error = ops.CreateTemp(temp, mode, fd)) return failure(error);
  size_t done = 0;
  int error = WriteAll(ops, fd, bytes, done);
  if (error == 0) error = ops.Sync(fd);
  if (const int closeError = ops.Close(fd); error == 0) error = closeError;
  if (error != 0) {
    ops.Remove(temp);
    return failure(error);
  }

  // The old file keeps a second name until the new one is durable. Where the
  // file system has no hard links the save goes on without it.
  const bool keeping = hadOld && ops.Link(path, kept) == 0;
  if (const int renameError = ops.Rename(temp, path)) {
    ops.Remove(temp);
    if (keeping) ops.Remove(kept);
    return failure(renameError);
  }
  if (const int syncError = ops.SyncFolder(folder)) {
    // The new name may not survive a crash: the save has failed, and the old
    // file goes back under its name (a new file goes away).
    if (keeping) {
      if (ops.Rename(kept, path) != 0) return failure(syncError, "; the old map is kept as \"" + kept.string() + "\"");
    } else if (!hadOld) {
      ops.Remove(path);
    }
    return failure(syncError);
  }
  if (keeping) ops.Remove(kept);
  return std::nullopt;
}

}  // namespace zorvil::mapdoc
