#include "mapdoc/SafeFile.h"

#include "mapdoc/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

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

  int OpenExisting(const std::filesystem::path& path, int& fd) override {
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    return fd < 0 ? errno : 0;
  }

  int Truncate(int fd, uint64_t size) override { return ::ftruncate(fd, off_t(size)) == 0 ? 0 : errno; }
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

// Creates `path` holding exactly `bytes`, synced and closed; on failure nothing is left.
int WriteNewFile(SafeFileOps& ops, const std::filesystem::path& path, std::span<const uint8_t> bytes,
                 std::optional<std::filesystem::perms> mode, const std::filesystem::path& attributesFrom) {
  int fd = -1;
  if (const int error = ops.CreateTemp(path, mode, fd)) return error;
  if (!attributesFrom.empty()) KeepOwnerAndAttributes(attributesFrom, fd);
  size_t done = 0;
  int error = WriteAll(ops, fd, bytes, done);
  if (error == 0) error = ops.Sync(fd);
  if (const int closeError = ops.Close(fd); error == 0) error = closeError;
  if (error != 0) ops.Remove(path);
  return error;
}

// Puts `bytes` into the existing file in place: every hard link sees them.
// `touched` says whether the file was opened for writing at all.
int RewriteInPlace(SafeFileOps& ops, const std::filesystem::path& path, std::span<const uint8_t> bytes,
                   bool& touched) {
  int fd = -1;
  touched = false;
  if (const int error = ops.OpenExisting(path, fd)) return error;
  touched = true;
  size_t done = 0;
  int error = WriteAll(ops, fd, bytes, done);
  if (error == 0) error = ops.Truncate(fd, bytes.size());
  if (error == 0) error = ops.Sync(fd);
  if (const int closeError = ops.Close(fd); error == 0) error = closeError;
  return error;
}

std::optional<std::vector<uint8_t>> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::nullopt;
  return bytes;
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

void KeepOwnerAndAttributes(const std::filesystem::path& from, int fd) {
  struct stat old {};
  if (::stat(from.c_str(), &old) != 0) return;
  // The owner only root may give; the group any of the user's groups.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, uid_t(-1), old.st_gid);
  const ssize_t listSize = ::listxattr(from.c_str(), nullptr, 0);
  if (listSize <= 0) return;
  std::vector<char> names(size_t(listSize) + 1, '\0');
  const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size() - 1);
  if (got <= 0) return;
  for (size_t at = 0; at < size_t(got);) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    const ssize_t valueSize = ::getxattr(from.c_str(), name, nullptr, 0);
    if (valueSize < 0) continue;
    std::vector<char> value(size_t(valueSize) + 1);
    const ssize_t valueGot = ::getxattr(from.c_str(), name, value.data(), value.size());
    // An attribute the file system or the user may not set (a security label) is left out.
    if (valueGot >= 0) (void)::fsetxattr(fd, name, value.data(), size_t(valueGot), 0);
  }
}

SafeFileOps& SystemFileOps() {
  static PosixFileOps ops;
  return ops;
}

namespace {

std::string SaveFailure(const std::filesystem::path& named, int error, const std::string& more = {}) {
  return "Cannot save map \"" + named.string() + "\": " + std::strerror(error) + more;
}

// The save of a file with several hard links: the old bytes are kept whole
// beside it first, then the new bytes go into the shared file; a failed
// rewrite puts the old bytes back.
std::optional<std::string> RewriteLinkedFile(const std::filesystem::path& named, const std::filesystem::path& path,
                                             const std::filesystem::path& kept, const std::filesystem::path& folder,
                                             std::span<const uint8_t> bytes,
                                             std::optional<std::filesystem::perms> mode, SafeFileOps& ops) {
  const std::optional<std::vector<uint8_t>> oldBytes = ReadWhole(path);
  if (!oldBytes) return SaveFailure(named, errno != 0 ? errno : EIO);
  if (const int error = WriteNewFile(ops, kept, *oldBytes, mode, path)) return SaveFailure(named, error);
  if (const int error = ops.SyncFolder(folder)) {
    ops.Remove(kept);
    return SaveFailure(named, error);
  }
  bool touched = false;
  if (const int error = RewriteInPlace(ops, path, bytes, touched)) {
    if (touched && RewriteInPlace(ops, path, *oldBytes, touched) != 0)
      return SaveFailure(named, error, "; the old map is kept as \"" + kept.string() + "\"");
    ops.Remove(kept);
    return SaveFailure(named, error);
  }
  ops.Remove(kept);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteFileReplacing(const std::filesystem::path& named, std::span<const uint8_t> bytes,
                                              SafeFileOps& ops) {
  auto failure = [&named](int error, const std::string& more = {}) { return SaveFailure(named, error, more); };
  const std::filesystem::path path = FollowLinks(named);
  const std::string suffix = "-" + std::to_string(::getpid());
  std::filesystem::path temp = path;
  temp += ".saving" + suffix;
  std::filesystem::path kept = path;
  kept += ".replaced" + suffix;
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";

  // A replaced file keeps its permissions (and, below, its owner and attributes).
  std::error_code statusError;
  const std::filesystem::file_status old = std::filesystem::status(path, statusError);
  const bool hadOld = !statusError && std::filesystem::exists(old);
  std::optional<std::filesystem::perms> mode;
  if (hadOld && std::filesystem::is_regular_file(old)) mode = old.permissions();

  // A file that other hard links share is rewritten in place.
  struct stat oldStat {};
  if (hadOld && std::filesystem::is_regular_file(old) && ::stat(path.c_str(), &oldStat) == 0 && oldStat.st_nlink > 1)
    return RewriteLinkedFile(named, path, kept, folder, bytes, mode, ops);

  // The complete copy, synced, under the temporary name.
  if (const int error = WriteNewFile(ops, temp, bytes, mode, hadOld ? path : std::filesystem::path{}))
    return failure(error);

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
