#pragma once
// LZSS encoder for the members of version-1 archives: the block stream that
// the game's reader (and CunLZSS) decodes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvil::gamekit {

// Input bytes per block. Coded, a block of this size takes at most
// 16384 * 9 / 8 + 1 bytes, well under the 32,767 a block header can give.
inline constexpr size_t kLzssBlockInput = 0x4000;

// The code of one LZSS block for `data` (at most kLzssBlockInput bytes), as
// decoded from a fresh ring of 4096 spaces written from position 4078: flag
// bytes serving eight items each (1 literal, 0 reference), references of two
// bytes to a ring position and a length of 3 to 18.
std::vector<uint8_t> LzssEncodeBlock(std::span<const uint8_t> data);

// A member's whole block stream: the data in pieces of `blockInput` bytes,
// each as an LZSS block (header bit 15 clear) or, when coding does not make it
// smaller, as a stored block (bit 15 set); headers are big-endian.
std::vector<uint8_t> LzssBlocks(std::span<const uint8_t> data, size_t blockInput = kLzssBlockInput);

}  // namespace zorvil::gamekit
