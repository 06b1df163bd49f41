#pragma once
// CArchiveFile: an archive file opened for reading, with a position of its own.
// Reads never go past the end of the file; a position beyond it reads nothing.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace zorvil::gamedata {

class CArchiveFile {
 public:
  // Opens an existing regular file; IsOpen() tells whether that worked.
  explicit CArchiveFile(const std::filesystem::path& path);
  ~CArchiveFile();
  CArchiveFile(const CArchiveFile&) = delete;
  CArchiveFile& operator=(const CArchiveFile&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  // The descriptor, -1 when not open.
  int Handle() const { return m_fd; }
  // The size when it was opened.
  uint64_t Size() const { return m_size; }
  uint64_t Position() const { return m_position; }
  void SetPosition(uint64_t position) { m_position = position; }
  // Reads up to `count` bytes at the position and advances it; the count read
  // (0 at the end of the file or on an error).
  size_t Read(void* buffer, size_t count);
  // Reads exactly `count` bytes at `position` without moving the position.
  bool ReadAt(uint64_t position, void* buffer, size_t count) const;
  // All bytes read from the file so far, through either read.
  uint64_t BytesRead() const { return m_bytesRead; }

 private:
  int m_fd = -1;
  uint64_t m_size = 0;
  uint64_t m_position = 0;
  mutable uint64_t m_bytesRead = 0;
};

}  // namespace zorvil::gamedata
