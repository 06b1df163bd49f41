/*
 * Reads a regular file through a POSIX descriptor held for the object's lifetime. Read advances
 * the object's own position, while ReadAt takes an explicit one and leaves that position alone;
 * both use pread and add to the same byte count.
 */
#include "gamedata/ArchiveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zorvil::gamedata {

CArchiveFile::CArchiveFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  // Opening a directory read-only succeeds, so the file type is checked before the descriptor is
  // kept.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  m_fd = fd;
  m_size = static_cast<uint64_t>(st.st_size);
}

CArchiveFile::~CArchiveFile() {
  if (m_fd >= 0) ::close(m_fd);
}

size_t CArchiveFile::Read(void* buffer, size_t count) {
  if (m_fd < 0 || count == 0) return 0;
  size_t total = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (total < count) {
    const ssize_t got = ::pread(m_fd, out + total, count - total, static_cast<off_t>(m_position + total));
    if (got < 0 && errno == EINTR) continue;
    // End of file or an error ends the loop, and the bytes read so far are still returned.
    if (got <= 0) break;
    total += static_cast<size_t>(got);
    m_bytesRead += static_cast<uint64_t>(got);
  }
  m_position += total;
  return total;
}

bool CArchiveFile::ReadAt(uint64_t position, void* buffer, size_t count) const {
  if (m_fd < 0) return false;
  size_t total = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (total < count) {
    const ssize_t got = ::pread(m_fd, out + total, count - total, static_cast<off_t>(position + total));
    if (got < 0 && errno == EINTR) continue;
    // All or nothing: a short read fails, though the buffer may already be partly filled.
    if (got <= 0) return false;
    total += static_cast<size_t>(got);
    m_bytesRead += static_cast<uint64_t>(got);
  }
  return true;
}

}  // namespace zorvil::gamedata
