#pragma once
// Helpers every test program shares: a temporary folder that cleans up after
// itself, message recorders, and small file utilities.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/UserMessages.h"

namespace zorvil::testing {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

// Records every message box instead of showing it.
class RecordingMessages : public gamedata::UserMessages {
 public:
  struct Message {
    std::string caption;
    std::string text;
  };
  void Show(const std::string& caption, const std::string& text) override { messages.push_back({caption, text}); }
  std::vector<Message> messages;
};

// Runs the test body with the current directory set to `dir`, restoring it afterwards.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::filesystem::path& dir);
  ~ScopedCurrentDir();

 private:
  std::filesystem::path m_previous;
};

// Sets (or, with nullptr, unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void WriteFile(const std::filesystem::path& path, const std::string& text);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

}  // namespace zorvil::testing
