#pragma once
// CLog: the editor's plain-text log of whole lines, emptied at every start.

#include <filesystem>
#include <string_view>

namespace zorvil::gamedata {

class CLog {
 public:
  // Creates or empties the file and keeps it open for appending until the log
  // is destroyed. When it cannot be written the log is off: Write does nothing
  // and the editor works on without a log.
  explicit CLog(std::filesystem::path path);
  ~CLog();

  // A copy appends to the same file through a handle of its own; a moved-from
  // log is off.
  CLog(const CLog& other);
  CLog(CLog&& other) noexcept;
  CLog& operator=(CLog other) noexcept;

  // The log beside the program ("zorvil.log" in `exeDir`), or in `fallbackDir`
  // (made when missing) when that folder is not writable or not given, or no
  // log at all.
  static CLog CreateBeside(const std::filesystem::path& exeDir, const std::filesystem::path& fallbackDir);

  // Appends the text unchanged and a line end with one unbuffered write, so
  // every line is in the file when Write returns (and the log is complete
  // should the editor stop abruptly).
  void Write(std::string_view text) const;

  bool IsOpen() const { return m_fd >= 0; }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
  int m_fd = -1;
};

}  // namespace zorvil::gamedata
