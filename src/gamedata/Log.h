#pragma once
// CLog: the editor's plain-text log of whole lines, emptied at every start.

#include <filesystem>
#include <string_view>

namespace zorvil::gamedata {

class CLog {
 public:
  // Creates or empties the file. When it cannot be written the log is off:
  // Write does nothing and the editor works on without a log.
  explicit CLog(std::filesystem::path path);

  // The log beside the program ("zorvil.log" in `exeDir`), or in `fallbackDir`
  // when that folder is not writable, or no log at all.
  static CLog CreateBeside(const std::filesystem::path& exeDir, const std::filesystem::path& fallbackDir);

  // Appends the text unchanged and a line end; the file is closed again at once,
  // so every line is on disk when Write returns.
  void Write(std::string_view text) const;

  bool IsOpen() const { return !m_path.empty(); }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace zorvil::gamedata
