#include "gamedata/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace zorvil::gamedata {

CLog::CLog(std::filesystem::path path) : m_path(std::move(path)) {
  if (!m_path.empty()) m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (m_fd < 0) m_path.clear();
}

CLog::~CLog() {
  if (m_fd >= 0) ::close(m_fd);
}

CLog::CLog(const CLog& other) : m_path(other.m_path) {
  if (other.m_fd >= 0) m_fd = ::fcntl(other.m_fd, F_DUPFD_CLOEXEC, 0);
  if (m_fd < 0) m_path.clear();
}

CLog::CLog(CLog&& other) noexcept : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)) {
  other.m_path.clear();
}

CLog& CLog::operator=(CLog other) noexcept {
  std::swap(m_path, other.m_path);
  std::swap(m_fd, other.m_fd);
  return *this;
}

CLog CLog::CreateBeside(const std::filesystem::path& exeDir, const std::filesystem::path& fallbackDir) {
  // No folder of the program: the fallback, never a "zorvil.log" in the current folder.
  CLog log(exeDir.empty() ? std::filesystem::path{} : exeDir / "zorvil.log");
  if (log.IsOpen() || fallbackDir.empty()) return log;
  std::error_code ec;
  std::filesystem::create_directories(fallbackDir, ec);
  return CLog(fallbackDir / "zorvil.log");
}

namespace {

// Writes all `size` bytes unless the file refuses them (a full disk, a removed
// device): then the rest of the line is lost and the editor goes on.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= size_t(written);
  }
}

}  // namespace

void CLog::Write(std::string_view text) const {
  if (m_fd < 0) return;
  // The line and its end in one write: the file (opened for appending) takes
  // it whole, and nothing is held back in a buffer. Most lines are short.
  std::array<char, 256> shortLine;
  if (text.size() < shortLine.size()) {
    std::memcpy(shortLine.data(), text.data(), text.size());
    shortLine[text.size()] = '\n';
    WriteAll(m_fd, shortLine.data(), text.size() + 1);
    return;
  }
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text).push_back('\n');
  WriteAll(m_fd, line.data(), line.size());
}

}  // namespace zorvil::gamedata
