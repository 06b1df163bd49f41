/*
 * Takes the header and variable arrays from the front of a map file, keeps them as big-endian
 * bytes, and appends them again in the same order. Counts and settings are not copied out but read
 * from and patched into the header bytes. Each array must stay four times its count word in
 * length, since Read finds the end of the array, and so the start of what follows, from that word.
 */
#include "mapdoc/Map.h"

#include <algorithm>
#include <cstdio>

#include "mapdoc/Prototypes.h"

namespace zorvil::mapdoc {

namespace {

std::string Hex2(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

}  // namespace

std::string ElevationListText(gamedata::ElevationSet elevations) {
  std::string text = elevations.Count() == 1 ? "elevation " : "elevations ";
  int listed = 0;
  for (int e = 0; e < gamedata::ElevationSet::kMaxElevations; ++e) {
    if (!elevations.Has(e)) continue;
    // For elevations 0, 1 and 2 the count is 3: before 1, listed + 1 is 2 and gives ", "; before 2
    // it is 3 and gives " and ".
    if (listed > 0) text += listed + 1 == elevations.Count() ? " and " : ", ";
    text += std::to_string(e);
    ++listed;
  }
  return text;
}

void CMap::Read(gamedata::BeReader& reader) {
  const auto header = reader.Bytes(kHeaderSize, "the map header");
  std::array<uint8_t, kHeaderSize> newHeader;
  std::copy(header.begin(), header.end(), newHeader.begin());
  const uint32_t flags = gamedata::ReadBE32(newHeader.data() + kElevationFlagsWord) & kElevationMask;
  const gamedata::ElevationSet elevations = gamedata::ElevationSet::FromFlags(flags);
  if (elevations.Empty())
    throw MapReadError("elevation flags " + Hex2(flags) +
                       " (header offset 0x28 masked with 0x0E) leave out every elevation, so the map has none");

  // The global variables come first although their count stands later in the header.
  const uint32_t globalCount = gamedata::ReadBE32(newHeader.data() + kGlobalCountWord);
  const uint32_t localCount = gamedata::ReadBE32(newHeader.data() + kLocalCountWord);
  reader.RequireItems(globalCount, 4, "the global variables");
  // Widened before multiplying: in 32 bits a count of 0x40000000 times 4 would wrap to 0.
  const auto globals = reader.Bytes(size_t{globalCount} * 4, "the global variables");
  reader.RequireItems(localCount, 4, "the local variables");
  const auto locals = reader.Bytes(size_t{localCount} * 4, "the local variables");

  // Members change only after every read and check above has passed, so a refused file leaves the
  // map as it was.
  m_header = newHeader;
  m_globals.assign(globals.begin(), globals.end());
  m_locals.assign(locals.begin(), locals.end());
  m_elevations = elevations;
}

std::string CMap::Name() const {
  const auto begin = m_header.begin() + kNameOffset;
  const auto end = begin + kNameSize;
  return std::string(begin, std::find(begin, end, uint8_t{0}));
}

void CMap::SetNameFromPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  uint8_t* field = m_header.data() + kNameOffset;
  // Cleared first so that a shorter name leaves no tail of the old one. A name of 16 or more
  // characters fills the field without a zero byte, and Name then stops at the field's end.
  std::fill(field, field + kNameSize, uint8_t{0});
  std::copy_n(name.begin(), std::min(name.size(), kNameSize), field);
}

std::string CMap::InfoLine() const {
  return std::string(IsVersion1() ? "[CINDRAL 1] " : "[CINDRAL 2] ") + Name() + " :: " + std::to_string(LocalCount()) +
         " local var(s) :: " + std::to_string(GlobalCount()) + " global var(s)";
}

bool CMap::SetHeaderWord(size_t offset, uint32_t value) {
  if (offset % 4 != 0 || offset + 4 > kHeaderSize) return false;
  // The name ends at 4 + 16 = 20 (0x14), so the first test refuses the version and the name
  // together, and the entrance word at 0x14 is the lowest one accepted.
  if (offset < kNameOffset + kNameSize || offset == kLocalCountWord || offset == kElevationFlagsWord ||
      offset == kGlobalCountWord)
    return false;
  gamedata::WriteBE32(m_header.data() + offset, value);
  return true;
}

void CMap::ResizeLocals(uint32_t count) {
  m_locals.resize(size_t{count} * 4, 0);
  gamedata::WriteBE32(m_header.data() + 0x20, count);
}

void CMap::ResizeGlobals(uint32_t count) {
  m_globals.resize(size_t{count} * 4, 0);
  gamedata::WriteBE32(m_header.data() + 0x30, count);
}

void CMap::WriteTo(std::vector<uint8_t>& out) const {
  // Globals go before locals, as Read expects them, although the local count stands first in the
  // header.
  out.insert(out.end(), m_header.begin(), m_header.end());
  out.insert(out.end(), m_globals.begin(), m_globals.end());
  out.insert(out.end(), m_locals.begin(), m_locals.end());
}

}  // namespace zorvil::mapdoc
