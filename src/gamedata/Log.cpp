#include "gamedata/Log.h"

#include <cstdio>
#include <system_error>

namespace zorvil::gamedata {

CLog::CLog(std::filesystem::path path) : m_path(std::move(path)) {
  std::FILE* file = m_path.empty() ? nullptr : std::fopen(m_path.c_str(), "w");
  if (file == nullptr) {
    m_path.clear();
    return;
  }
  std::fclose(file);
}

CLog CLog::CreateBeside(const std::filesystem::path& exeDir, const std::filesystem::path& fallbackDir) {
  CLog log(exeDir / "zorvil.log");
  if (log.IsOpen() || fallbackDir.empty()) return log;
  std::error_code ec;
  std::filesystem::create_directories(fallbackDir, ec);
  return CLog(fallbackDir / "zorvil.log");
}

void CLog::Write(std::string_view text) const {
  if (m_path.empty()) return;
  std::FILE* file = std::fopen(m_path.c_str(), "a");
  if (file == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  std::fclose(file);
}

}  // namespace zorvil::gamedata
