#pragma once
// Writers of the game's archives, for tests, benchmarks and the demo game:
//   DatWriter2{}.Add("ART\\TILES\\X.FRM", bytes, Compress::Zlib).Bytes()
//   DatWriter1{}.Add("PROTO\\ITEMS\\ITEMS.LST", text, Compress::Lzss).Bytes()

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvil::gamekit {

enum class Compress {
  Store,  // the bytes as they are
  Zlib,   // version 2: one zlib stream
  Lzss,   // version 1: LZSS blocks (stored blocks where coding does not help)
};

// Version 2 (little-endian directory at the end): the members' data from
// offset 0 in the order added, then the file count, the entries (name length,
// name, type, real size, packed size, offset), TreeSize and the file size.
class DatWriter2 {
 public:
  DatWriter2& Add(std::string name, std::span<const uint8_t> data, Compress compress = Compress::Store);
  DatWriter2& Add(std::string name, std::string_view text, Compress compress = Compress::Store);
  // An entry whose stored bytes, type and real size are given as they are (broken members).
  DatWriter2& AddRaw(std::string name, std::vector<uint8_t> packed, uint8_t type, uint32_t realSize);
  std::vector<uint8_t> Bytes() const;

 private:
  struct Member {
    std::string name;
    std::vector<uint8_t> packed;
    uint8_t type;
    uint32_t realSize;
  };
  std::vector<Member> m_members;
};

// Version 1 (big-endian directory at the start): the directory names, then per
// directory its file entries (name length, name, attributes 0x20 stored or
// 0x40 LZSS, offset, real size, packed size), then the members' data. Members
// are grouped by directory in the order the directories first appear; a name
// without a backslash goes into the root "." (and a one-character directory
// name is refused: the reader takes it for the root). The reader knows this layout
// only by a directory count of 1 or 51, so other counts are made up to 51 with
// empty directories; more than 51 directories cannot be written.
class DatWriter1 {
 public:
  DatWriter1& Add(std::string name, std::span<const uint8_t> data, Compress compress = Compress::Store);
  DatWriter1& Add(std::string name, std::string_view text, Compress compress = Compress::Store);
  DatWriter1& AddRaw(std::string name, std::vector<uint8_t> packed, uint32_t attributes, uint32_t realSize);
  std::vector<uint8_t> Bytes() const;

 private:
  struct Member {
    std::string directory;
    std::string file;
    std::vector<uint8_t> packed;
    uint32_t attributes;
    uint32_t realSize;
  };
  std::vector<Member> m_members;
};

}  // namespace zorvil::gamekit
