#pragma once
// CLog: the editor's plain-text log of whole lines, emptied at every start.

#include <cstddef>
#include <filesystem>
#include <memory>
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

  // Gathers the lines written while it lives and writes them in a few large
  // writes (whenever kBatchBytes are gathered, and when the batch ends): for
  // the stages of a map opening that log a line per object. Should the editor
  // stop on a fatal signal meanwhile, what was gathered is written first, so
  // the log still ends with the last line written. Batches may nest.
  class Batch {
   public:
    explicit Batch(const CLog& log);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    const CLog& m_log;
  };
  static constexpr size_t kBatchBytes = 64 * 1024;

  // Writes the lines a batch has gathered so far (before a message box, say).
  void Flush() const;

  bool IsOpen() const { return m_fd >= 0; }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  void WriteLine(std::string_view text) const;

  std::filesystem::path m_path;
  int m_fd = -1;
  // The open batches and the lines they gathered (kBatchBytes, made by the first batch).
  mutable int m_batches = 0;
  mutable std::unique_ptr<char[]> m_gathered;
  mutable size_t m_gatheredBytes = 0;
};

}  // namespace zorvil::gamedata
