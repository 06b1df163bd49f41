#pragma once
// Big-endian numbers of the game's files and the one bounds-checked reader that
// every binary format goes through.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace zorvil::gamedata {

// p[0] is the most significant byte.
inline uint32_t ReadBE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
inline uint16_t ReadBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline void WriteBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}
inline void WriteBE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
// Reverses the four bytes of a 32-bit value in place.
inline void SwapBytes32(void* value) {
  auto* p = static_cast<uint8_t*>(value);
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}

// A value that does not fit the data it was read from: what was read and where.
class FormatError : public std::runtime_error {
 public:
  FormatError(const std::string& what, size_t offset)
      : std::runtime_error(what + " at offset " + std::to_string(offset)), m_offset(offset) {}
  size_t Offset() const { return m_offset; }

 private:
  size_t m_offset;
};

// Reads numbers and byte runs from a span, naming each read so that a value
// past the end becomes a FormatError that says what was missing and where.
class BeReader {
 public:
  explicit BeReader(std::span<const uint8_t> bytes, size_t offset = 0) : m_bytes(bytes), m_pos(offset) {
    if (offset > bytes.size()) throw FormatError("start beyond the data", offset);
  }

  uint8_t U8(const char* what) { return *Take(1, what); }
  uint16_t U16(const char* what) { return ReadBE16(Take(2, what)); }
  uint32_t U32(const char* what) { return ReadBE32(Take(4, what)); }
  int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
  // Little-endian 32-bit value (version-2 archive directories only).
  uint32_t LE32(const char* what) {
    const uint8_t* p = Take(4, what);
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
  }
  std::span<const uint8_t> Bytes(size_t count, const char* what) { return {Take(count, what), count}; }
  void Skip(size_t count, const char* what) { Take(count, what); }
  // Fails unless `count` more bytes are there; reads nothing.
  void Require(size_t count, const char* what) const {
    if (count > Remaining()) throw FormatError(std::string("file ends inside ") + what, m_pos);
  }
  // Fails unless count * size bytes remain; guards allocations sized by a count from the file.
  void RequireItems(uint64_t count, size_t size, const char* what) const {
    if (size != 0 && count > Remaining() / size) throw FormatError(std::string("count too large for ") + what, m_pos);
  }
  void Seek(size_t offset, const char* what) {
    if (offset > m_bytes.size()) throw FormatError(std::string("offset outside the data for ") + what, offset);
    m_pos = offset;
  }

  size_t Offset() const { return m_pos; }
  size_t Remaining() const { return m_bytes.size() - m_pos; }
  bool AtEnd() const { return m_pos == m_bytes.size(); }
  std::span<const uint8_t> Data() const { return m_bytes; }

 private:
  const uint8_t* Take(size_t count, const char* what) {
    Require(count, what);
    const uint8_t* p = m_bytes.data() + m_pos;
    m_pos += count;
    return p;
  }

  std::span<const uint8_t> m_bytes;
  size_t m_pos;
};

}  // namespace zorvil::gamedata
