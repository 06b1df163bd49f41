#pragma once
// The system's file calls for the safe writer, with one chosen step failing
// with a chosen errno value, and a record of the calls made.

#include <cerrno>
#include <string>
#include <vector>

#include "mapdoc/SafeFile.h"

namespace zorvil::mapdoc::testing {

class FailingFileOps : public SafeFileOps {
 public:
  enum class Step {
    None,
    CreateTemp,
    Write,       // the first write fails
    ShortWrite,  // the first write takes half of the bytes, the next one fails
    NoProgress,  // every write takes nothing, without an error
    Sync,
    Close,
    Link,
    Rename,
    SyncFolder,
    OpenExisting,  // opening a file with several links for the rewrite in place
    Truncate,      // every cut to size (the rewrite in place and putting the old bytes back)
    FirstTruncate,  // the first cut to size only
  };

  FailingFileOps(Step step = Step::None, int error = EIO) : m_step(step), m_error(error) {}

  int CreateTemp(const std::filesystem::path& path, std::optional<std::filesystem::perms> mode, int& fd) override {
    calls.push_back("CreateTemp");
    if (m_step == Step::CreateTemp) return m_error;
    return System().CreateTemp(path, mode, fd);
  }
  int Write(int fd, std::span<const uint8_t> bytes, size_t& written) override {
    calls.push_back("Write");
    written = 0;
    switch (m_step) {
      case Step::Write:
        return m_error;
      case Step::NoProgress:
        return 0;
      case Step::ShortWrite:
        if (m_writes++ > 0) return m_error;
        return System().Write(fd, bytes.first(bytes.size() / 2), written);
      default:
        return System().Write(fd, bytes, written);
    }
  }
  int Sync(int fd) override {
    calls.push_back("Sync");
    return m_step == Step::Sync ? m_error : System().Sync(fd);
  }
  int Close(int fd) override {
    calls.push_back("Close");
    const int error = System().Close(fd);  // the descriptor goes in any case
    return m_step == Step::Close ? m_error : error;
  }
  int Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    calls.push_back("Link");
    return m_step == Step::Link ? m_error : System().Link(from, to);
  }
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    calls.push_back("Rename");
    return m_step == Step::Rename ? m_error : System().Rename(from, to);
  }
  int SyncFolder(const std::filesystem::path& folder) override {
    calls.push_back("SyncFolder");
    return m_step == Step::SyncFolder ? m_error : System().SyncFolder(folder);
  }
  int Remove(const std::filesystem::path& path) override {
    calls.push_back("Remove");
    return System().Remove(path);
  }

  int OpenExisting(const std::filesystem::path& path, int& fd) override {
    calls.push_back("OpenExisting");
    return m_step == Step::OpenExisting ? m_error : System().OpenExisting(path, fd);
  }
  int Truncate(int fd, uint64_t size) override {
    calls.push_back("Truncate");
    if (m_step == Step::Truncate || (m_step == Step::FirstTruncate && m_truncates++ == 0)) return m_error;
    return System().Truncate(fd, size);
  }

  std::vector<std::string> calls;

 private:
  static SafeFileOps& System() { return SystemFileOps(); }
  Step m_step;
  int m_error;
  int m_writes = 0;
  int m_truncates = 0;
};

// Every step that can fail, with an errno value it fails with in practice.
struct FailureCase {
  FailingFileOps::Step step;
  int error;
  const char* name;
};
inline const std::vector<FailureCase>& FailureCases() {
  using Step = FailingFileOps::Step;
  static const std::vector<FailureCase> kCases{
      {Step::CreateTemp, EACCES, "create the temporary file"},
      {Step::Write, EIO, "write"},
      {Step::ShortWrite, ENOSPC, "short write, then a full disk"},
      {Step::NoProgress, ENOSPC, "writes that take nothing"},
      {Step::Sync, EIO, "sync"},
      {Step::Close, EIO, "close"},
      {Step::Rename, EBUSY, "rename"},
      {Step::SyncFolder, EIO, "sync the folder"},
  };
  return kCases;
}

}  // namespace zorvil::mapdoc::testing
