/*
 * Packs bytes into LZSS blocks by greedy matching: at each position it takes the longest earlier
 * match it finds, or else a literal. LzssBlocks cuts the input into pieces and encodes each on its
 * own, with fresh hash chains, then puts a size header before the shorter form.
 */
#include "gamekit/Lzss.h"

#include <algorithm>
#include <stdexcept>

namespace zorvil::gamekit {

namespace {

constexpr size_t kRingSize = 4096;
constexpr size_t kRingStart = 4078;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 18;
constexpr size_t kMaxDistance = kRingSize - 1;
constexpr size_t kHashSize = 1 << 12;
constexpr int kMaxChain = 256;

// The top bits of the first byte are lost, so different triples can share a chain; the byte
// comparison in the search sorts them out.
size_t Hash3(const uint8_t* p) { return ((p[0] << 8) ^ (p[1] << 4) ^ p[2]) & (kHashSize - 1); }

}  // namespace

std::vector<uint8_t> LzssEncodeBlock(std::span<const uint8_t> data) {
  const size_t n = data.size();
  std::vector<uint8_t> out;
  out.reserve(n + n / 8 + 1);
  // Hash chains over positions of this block: a block never refers to another.
  std::vector<int32_t> head(kHashSize, -1);
  std::vector<int32_t> previous(n, -1);
  auto insert = [&](size_t p) {
    // The hash reads three bytes, so the last two positions of a block are not indexed.
    if (p + kMinMatch > n) return;
    const size_t h = Hash3(&data[p]);
    previous[p] = head[h];
    head[h] = static_cast<int32_t>(p);
  };
  size_t flagAt = 0;
  // Starting at 8, as if a flag byte were full, makes the first item open one.
  int bit = 8;
  size_t i = 0;
  while (i < n) {
    if (bit == 8) {
      flagAt = out.size();
      out.push_back(0);
      bit = 0;
    }
    size_t bestLength = 0;
    size_t bestFrom = 0;
    if (i + kMinMatch <= n) {
      const size_t most = std::min(kMaxMatch, n - i);
      int chain = kMaxChain;
      // Chains run from newest to oldest, so the first candidate too far away ends the search, and
      // among equal lengths the nearest wins.
      for (int32_t j = head[Hash3(&data[i])]; j >= 0 && chain-- > 0; j = previous[static_cast<size_t>(j)]) {
        const auto from = static_cast<size_t>(j);
        if (i - from > kMaxDistance) break;
        size_t length = 0;
        // Comparing with the input itself also finds overlapping matches (runs).
        while (length < most && data[from + length] == data[i + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestFrom = from;
          if (length == most) break;
        }
      }
    }
    if (bestLength >= kMinMatch) {
      // The ring position is where the decoder put that byte. A match from position 0 of length 18
      // gives 4078 = 0xFEE, written as EE FF: low byte, then the top four position bits beside 18
      // - 3 = 15.
      const size_t ringPosition = (kRingStart + bestFrom) % kRingSize;
      out.push_back(static_cast<uint8_t>(ringPosition & 0xFF));
      out.push_back(static_cast<uint8_t>(((ringPosition >> 4) & 0xF0) | (bestLength - kMinMatch)));
      for (size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      out[flagAt] |= static_cast<uint8_t>(1 << bit);
      out.push_back(data[i]);
      insert(i);
      ++i;
    }
    ++bit;
  }
  return out;
}

std::vector<uint8_t> LzssBlocks(std::span<const uint8_t> data, size_t blockInput) {
  if (blockInput == 0 || blockInput > 0x7FFF) throw std::invalid_argument("LZSS block input must be 1 to 32767 bytes");
  std::vector<uint8_t> out;
  for (size_t at = 0; at < data.size(); at += blockInput) {
    const std::span<const uint8_t> piece = data.subspan(at, std::min(blockInput, data.size() - at));
    std::vector<uint8_t> code = LzssEncodeBlock(piece);
    // A tie is stored too. A stored piece of 100 bytes gets header 0x8064, a code of 100 bytes
    // 0x0064.
    const bool stored = code.size() >= piece.size() || code.size() > 0x7FFF;
    const std::span<const uint8_t> body = stored ? piece : std::span<const uint8_t>(code);
    const auto header = static_cast<uint16_t>(body.size() | (stored ? 0x8000 : 0));
    out.push_back(static_cast<uint8_t>(header >> 8));
    out.push_back(static_cast<uint8_t>(header));
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

}  // namespace zorvil::gamekit
