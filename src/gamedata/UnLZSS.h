#pragma once
// CunLZSS: decodes one block of a version-1 archive member at a time and hands
// the decoded bytes out piece by piece.

#include <cstdint>
#include <memory>

namespace zorvil::gamedata {

class CunLZSS {
 public:
  static constexpr uint32_t kRingSize = 4096;
  static constexpr uint32_t kRingBytes = 4113;  // the ring and room for one longest match
  static constexpr uint32_t kRingStart = 4078;  // write index at the start of a block
  // More than one block can give: at most 32,767 bytes of code, and every 17
  // bytes of code (a flag byte and eight references) yield at most 144 bytes.
  static constexpr uint32_t kOutputSize = 0x44000;

  CunLZSS() = default;
  virtual ~CunLZSS() = default;
  CunLZSS(const CunLZSS&) = delete;
  CunLZSS& operator=(const CunLZSS&) = delete;

  // Replaces what is held with the block's bytes: copied when stored, decoded
  // from a fresh ring of spaces when compressed. Code that ends inside an item
  // stops there; a block that would give more than kOutputSize stops at it.
  void DecodeBlock(const uint8_t* data, uint32_t size, bool compressed);
  // Copies up to n held bytes to `destination`; the count copied.
  uint32_t Take(uint8_t* destination, uint32_t n);
  uint32_t Available() const { return m_available; }
  // Drops whatever is still held.
  void Clear() { m_available = 0; }

 private:
  void Decode(const uint8_t* data, uint32_t size);

  std::unique_ptr<uint8_t[]> m_ring;
  std::unique_ptr<uint8_t[]> m_output;
  uint32_t m_available = 0;
  uint32_t m_readPos = 0;
};

}  // namespace zorvil::gamedata
