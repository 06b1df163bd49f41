/*
 * Lets tests change the file system, the current directory and the environment and have the change
 * undone when a guard object leaves its scope. The constructors save the old state or create
 * something new, and the destructors restore or delete it. The file helpers read and write whole
 * files as bytes, with the text versions built on them.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace zorvil::testing {

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "zorvil-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the path may be copied only after this call.
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  m_path = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only folders made by a test removable again.
  for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec); !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Runs before the iterator moves on, since that step is what opens a subfolder.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(m_path, ec);
}

ScopedCurrentDir::ScopedCurrentDir(const std::filesystem::path& dir) : m_previous(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ec;
  std::filesystem::current_path(m_previous, ec);
}

// Only the pointer to the name is kept, so the name must outlive this object.
ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  // Copied at once, because changing the environment can invalidate the pointer from getenv.
  if (const char* old = std::getenv(name)) m_old = old;
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (m_old) {
    ::setenv(m_name, m_old->c_str(), 1);
  } else {
    ::unsetenv(m_name);
  }
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace zorvil::testing
