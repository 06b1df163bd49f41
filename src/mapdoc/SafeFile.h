#pragma once
// The safe writer: a file is replaced only by a complete, synced copy, so that
// no failure on the way (a full disk, a short write, a failed sync or rename)
// can hurt the file that was there before. Maps, the undo snapshot and the
// recovery files are written through it. The file system calls go through
// SafeFileOps, so that tests can make each step fail.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zorvil::mapdoc {

// The file system calls the safe writer makes. Each returns 0 or the errno
// value of its failure.
class SafeFileOps {
 public:
  virtual ~SafeFileOps() = default;
  // Creates `path` for writing (emptying a file left there); when `mode` is
  // given the new file gets exactly those permissions.
  virtual int CreateTemp(const std::filesystem::path& path, std::optional<std::filesystem::perms> mode, int& fd) = 0;
  // Writes a part of `bytes` that may be shorter than the whole; `written` says how much.
  virtual int Write(int fd, std::span<const uint8_t> bytes, size_t& written) = 0;
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  // A second name for the file `from` (a hard link).
  virtual int Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Renames `from` over `to` in one step.
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Makes the folder's entries (a rename into it) durable.
  virtual int SyncFolder(const std::filesystem::path& folder) = 0;
  virtual int Remove(const std::filesystem::path& path) = 0;
  // Opens an existing file for writing in place, keeping its contents.
  virtual int OpenExisting(const std::filesystem::path& path, int& fd) = 0;
  // Cuts or extends the open file to `size` bytes.
  virtual int Truncate(int fd, uint64_t size) = 0;
};

// Gives the open file `fd` the owner, group and extended attributes of the
// file `from`, as far as the user may set them; what cannot be set is left.
void KeepOwnerAndAttributes(const std::filesystem::path& from, int fd);

// The POSIX calls. A folder on a file system that cannot sync folders
// (EINVAL, ENOTSUP) counts as synced.
SafeFileOps& SystemFileOps();

// Writes `bytes` to `path`: a temporary file beside the target ("NAME.saving-PID")
// is written completely and synced, renamed over the target, and the folder is
// synced. Until that folder sync has succeeded the replaced file keeps a second
// name ("NAME.replaced-PID"), so that a failed folder sync can put it back.
// Through a symbolic link the linked file is replaced and the link stays.
// The new file keeps the replaced one's permissions, owner and group (where
// the user may set them) and extended attributes. A file with more than one
// hard link is rewritten in place instead, so that every name sees the new
// bytes: its old bytes are first kept whole beside it ("NAME.replaced-PID"),
// and put back if the rewrite fails.
// Returns nullopt, or "Cannot save map "PATH": REASON" with the old file as it
// was and no temporary file left.
std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                              SafeFileOps& ops = SystemFileOps());

}  // namespace zorvil::mapdoc
