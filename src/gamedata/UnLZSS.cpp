#include "gamedata/UnLZSS.h"

#include <algorithm>
#include <cstring>

namespace zorvil::gamedata {

void CunLZSS::DecodeBlock(const uint8_t* data, uint32_t size, bool compressed) {
  if (!m_ring) {
    m_ring = std::make_unique_for_overwrite<uint8_t[]>(kRingBytes);
    m_output = std::make_unique_for_overwrite<uint8_t[]>(kOutputSize);
  }
  m_readPos = 0;
  m_available = 0;
  if (data == nullptr) return;
  if (!compressed) {
    m_available = std::min(size, kOutputSize);
    std::memcpy(m_output.get(), data, m_available);
    return;
  }
  Decode(data, size);
}

// Each flag byte serves the eight items after it, lowest bit first: 1 is a
// literal byte, 0 a reference of two bytes b1 b2 to ring position
// b1 + (b2 & 0xF0) * 16 with length (b2 & 0x0F) + 3. Decoded bytes also go
// into the ring, one by one, so a reference may overlap the bytes it writes.
void CunLZSS::Decode(const uint8_t* data, uint32_t size) {
  uint8_t* ring = m_ring.get();
  std::memset(ring, ' ', kRingBytes);
  uint8_t* out = m_output.get();
  uint32_t produced = 0;
  uint32_t r = kRingStart;
  uint32_t in = 0;
  unsigned flags = 0;
  constexpr uint32_t kMask = kRingSize - 1;
  while (true) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      if (in >= size) break;
      flags = data[in++] | 0xFF00u;
    }
    if (flags & 1) {
      if (in >= size || produced >= kOutputSize) break;
      const uint8_t c = data[in++];
      out[produced++] = c;
      ring[r] = c;
      r = (r + 1) & kMask;
    } else {
      if (in + 2 > size) break;
      const uint32_t b1 = data[in];
      const uint32_t b2 = data[in + 1];
      in += 2;
      const uint32_t source = b1 | ((b2 & 0xF0) << 4);
      const uint32_t length = (b2 & 0x0F) + 3;
      if (produced + length > kOutputSize) break;
      for (uint32_t k = 0; k < length; ++k) {
        const uint8_t c = ring[(source + k) & kMask];
        out[produced++] = c;
        ring[r] = c;
        r = (r + 1) & kMask;
      }
    }
  }
  m_available = produced;
}

uint32_t CunLZSS::Take(uint8_t* destination, uint32_t n) {
  const uint32_t m = std::min(n, m_available);
  if (m == 0 || destination == nullptr) return 0;
  std::memcpy(destination, m_output.get() + m_readPos, m);
  m_readPos += m;
  m_available -= m;
  return m;
}

}  // namespace zorvil::gamedata
