#pragma once
// Big-endian words and length-prefixed byte runs appended to a buffer, and the
// runs read back through the bounds-checked reader: the pieces the edit
// journal's records are made of.

#include <cstdint>
#include <span>
#include <vector>

#include "gamedata/Bytes.h"

namespace zorvil::mapdoc {

inline void PutBE32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t word[4];
  gamedata::WriteBE32(word, value);
  out.insert(out.end(), word, word + 4);
}

// The run's length (u32), then its bytes.
inline void PutRun(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
  PutBE32(out, uint32_t(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// A run written by PutRun; FormatError when it passes the end.
inline std::vector<uint8_t> TakeRun(gamedata::BeReader& reader, const char* what) {
  const uint32_t size = reader.U32(what);
  const std::span<const uint8_t> bytes = reader.Bytes(size, what);
  return {bytes.begin(), bytes.end()};
}

}  // namespace zorvil::mapdoc
