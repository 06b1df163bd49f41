#pragma once
// Shared pieces of the fuzz targets: a scratch folder of the process's own,
// a game whose file lookup finds loose files written there, and a reader that
// takes small values from the front of an input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "gamedata/Utilites.h"

namespace zorvil::fuzz {

// A folder of this process's own under the temporary folder, made on first
// use and removed when the process ends.
const std::filesystem::path& ScratchFolder();

// Writes the bytes to the file, replacing it; aborts when that fails, since
// every later result would be meaningless.
void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Message boxes go nowhere.
class QuietMessages : public gamedata::UserMessages {
 public:
  void Show(const std::string&, const std::string&) override {}
};

// A fresh game for one input: loose files in an emptied start folder, empty
// data and game folders (so no archive is found), no log.
class ScratchGame {
 public:
  ScratchGame();
  // Writes a loose game file ("proto\items\items.lst") before the first lookup.
  void Put(const std::string& gamePath, std::span<const uint8_t> bytes);
  void Put(const std::string& gamePath, const std::string& text);
  // Writes a file into the game folder ("master.dat"), where the lookup finds the archives.
  void PutArchive(const std::string& name, std::span<const uint8_t> bytes);
  std::filesystem::path ArchivePath(const std::string& name) const;
  gamedata::CUtilites& Utilites() { return m_utilites; }

 private:
  QuietMessages m_messages;
  gamedata::CUtilites m_utilites;
};

// Takes values from the front of an input; past its end every value is 0.
class InputBytes {
 public:
  InputBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  uint16_t U16() { return static_cast<uint16_t>((U8() << 8) | U8()); }
  uint32_t U32() { return (uint32_t{U16()} << 16) | U16(); }
  // Everything not taken yet.
  std::span<const uint8_t> Rest() const { return {m_data + m_pos, m_size - m_pos}; }
  bool Empty() const { return m_pos >= m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// Stops the run with a message on stderr: a broken property, not bad input.
[[noreturn]] void Fail(const std::string& what);

}  // namespace zorvil::fuzz
