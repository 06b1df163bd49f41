#include "gamedata/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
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
  Flush();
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
  Flush();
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

// The log whose batch gathers lines, for the fatal-signal handler, and the
// handlers it stands in front of while the batch is open.
std::atomic<const CLog*> g_gathering{nullptr};
constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
std::array<struct sigaction, kFatalSignals.size()> g_previous{};

// Writes the gathered lines and hands the signal to the handler that was
// there before (the default one ends the editor): a fault happens again on
// return, an abort is raised again.
void WriteGatheredOnSignal(int signal) {
  if (const CLog* log = g_gathering.exchange(nullptr)) log->Flush();
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == signal) ::sigaction(signal, &g_previous[i], nullptr);
  }
  if (signal == SIGABRT) ::raise(signal);
}

void CatchFatalSignals(const CLog* log) {
  if (g_gathering.exchange(log) != nullptr) return;
  struct sigaction action {};
  action.sa_handler = WriteGatheredOnSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kFatalSignals.size(); ++i) ::sigaction(kFatalSignals[i], &action, &g_previous[i]);
}

void ReleaseFatalSignals(const CLog* log) {
  const CLog* expected = log;
  if (!g_gathering.compare_exchange_strong(expected, nullptr)) return;
  for (size_t i = 0; i < kFatalSignals.size(); ++i) ::sigaction(kFatalSignals[i], &g_previous[i], nullptr);
}

}  // namespace

CLog::Batch::Batch(const CLog& log) : m_log(log) {
  if (m_log.m_fd < 0) return;
  if (m_log.m_batches++ > 0) return;
  if (!m_log.m_gathered) m_log.m_gathered = std::make_unique<char[]>(kBatchBytes);
  CatchFatalSignals(&m_log);
}

CLog::Batch::~Batch() {
  if (m_log.m_fd < 0 || m_log.m_batches == 0) return;
  if (--m_log.m_batches > 0) return;
  ReleaseFatalSignals(&m_log);
  m_log.Flush();
}

void CLog::Flush() const {
  // Only write(2): the signal handler calls this too.
  if (m_fd < 0 || m_gatheredBytes == 0) return;
  const size_t bytes = m_gatheredBytes;
  m_gatheredBytes = 0;
  WriteAll(m_fd, m_gathered.get(), bytes);
}

void CLog::Write(std::string_view text) const {
  if (m_fd < 0) return;
  if (m_batches == 0) {
    WriteLine(text);
    return;
  }
  // Gathered: the text and its line end; a line that does not fit what is left is written after what was gathered.
  if (text.size() + 1 > kBatchBytes - m_gatheredBytes) Flush();
  if (text.size() + 1 > kBatchBytes) {
    WriteLine(text);
    return;
  }
  char* out = m_gathered.get();
  std::memcpy(out + m_gatheredBytes, text.data(), text.size());
  out[m_gatheredBytes + text.size()] = '\n';
  // The count grows only once the bytes are in place, so the signal handler never writes half a line.
  m_gatheredBytes += text.size() + 1;
}

void CLog::WriteLine(std::string_view text) const {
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
