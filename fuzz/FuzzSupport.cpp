/*
 * Gives each fuzz input a small game on disk and turns a broken property into an abort. The
 * scratch folder is made once per process and holds start for loose files, game for archives and
 * data. Building a ScratchGame empties start and points its file lookup at the three folders; the
 * Put calls then write the input there, and they must come before the first lookup. Every write
 * goes through WriteBytes, which ends the run through Fail when the stream reports an error.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace zorvil::fuzz {

namespace {

// In memory where the system offers it: every input is written to a file.
std::filesystem::path MakeScratchFolder() {
  std::error_code ec;
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0) {
    base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
  }
  // mkdtemp overwrites the six X's in place, so it needs a writable string; the unique name keeps
  // parallel fuzz processes out of each other's files.
  std::string pattern = (base / "zorvil-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch folder under " + base.string());
  return pattern;
}

void RemoveScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchFolder(), ec);
}

// Taken by value because the separators are changed: art\items\items.lst becomes
// start/art/items/items.lst.
std::filesystem::path LoosePath(std::string gamePath) {
  std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
  return ScratchFolder() / "start" / gamePath;
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = MakeScratchFolder();
    std::atexit(RemoveScratchFolder);
    return made;
  }();
  return folder;
}

void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::error_code ec;
  // The error code is not looked at: without the folder the open below fails, and the stream check
  // reports it.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + path.string());
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
  // abort raises a signal that the fuzzer records as a crash, together with the input.
  std::abort();
}

ScratchGame::ScratchGame() : m_utilites(m_messages, ScratchFolder() / "settings.ini") {
  std::error_code ec;
  const std::filesystem::path start = ScratchFolder() / "start";
  // A loose file left by the previous input would otherwise be found by this one's lookup.
  std::filesystem::remove_all(start, ec);
  std::filesystem::create_directories(start, ec);
  std::filesystem::create_directories(ScratchFolder() / "data", ec);
  std::filesystem::create_directories(ScratchFolder() / "game", ec);
  m_utilites.StartDir = start.string();
  m_utilites.DataDir = (ScratchFolder() / "data").string();
  m_utilites.GameDir = (ScratchFolder() / "game").string();
}

void ScratchGame::Put(const std::string& gamePath, std::span<const uint8_t> bytes) {
  WriteBytes(LoosePath(gamePath), bytes);
}

void ScratchGame::PutArchive(const std::string& name, std::span<const uint8_t> bytes) {
  WriteBytes(ArchivePath(name), bytes);
}

std::filesystem::path ScratchGame::ArchivePath(const std::string& name) const {
  return ScratchFolder() / "game" / name;
}

void ScratchGame::Put(const std::string& gamePath, const std::string& text) {
  Put(gamePath, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace zorvil::fuzz
