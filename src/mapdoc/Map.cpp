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

// "elevation 0", "elevations 0 and 2", "elevations 0, 1 and 2".
std::string ElevationList(const std::vector<int>& elevations) {
  std::string text = elevations.size() == 1 ? "elevation " : "elevations ";
  for (size_t i = 0; i < elevations.size(); ++i) {
    if (i > 0) text += i + 1 == elevations.size() ? " and " : ", ";
    text += std::to_string(elevations[i]);
  }
  return text;
}

// Bit 0x02 leaves out elevation 0, 0x04 elevation 1, 0x08 elevation 2; only
// the prefixes 0, 0-1 and 0-2 are maps the editor can lay out.
std::string UnsupportedFlagsText(uint32_t masked) {
  std::vector<int> absent;
  std::vector<int> present;
  for (int e = 0; e < 3; ++e) (masked & (0x02u << e) ? absent : present).push_back(e);
  std::string text = "unsupported elevation flags " + Hex2(masked) + " (header offset 0x28 masked with 0x0E): ";
  if (present.empty()) {
    text += "they would leave out every elevation";
  } else {
    text += "they would leave out " + ElevationList(absent) + " but keep " + ElevationList(present);
  }
  return text + "; only 0x00 (elevations 0 to 2), 0x08 (0 and 1) and 0x0C (0 alone) are supported";
}

}  // namespace

int CMap::ElevationsOfFlags(uint32_t maskedFlags) {
  switch (maskedFlags) {
    case 0x00:
      return 3;
    case 0x08:
      return 2;
    case 0x0C:
      return 1;
    default:
      return 0;
  }
}

void CMap::Read(gamedata::BeReader& reader) {
  const auto header = reader.Bytes(kHeaderSize, "the map header");
  std::array<uint8_t, kHeaderSize> newHeader;
  std::copy(header.begin(), header.end(), newHeader.begin());
  const uint32_t flags = gamedata::ReadBE32(newHeader.data() + 0x28) & kElevationMask;
  const int elevations = ElevationsOfFlags(flags);
  if (elevations == 0) throw MapReadError(UnsupportedFlagsText(flags));

  // The global variables come first although their count stands later in the header.
  const uint32_t globalCount = gamedata::ReadBE32(newHeader.data() + 0x30);
  const uint32_t localCount = gamedata::ReadBE32(newHeader.data() + 0x20);
  reader.RequireItems(globalCount, 4, "the global variables");
  const auto globals = reader.Bytes(size_t{globalCount} * 4, "the global variables");
  reader.RequireItems(localCount, 4, "the local variables");
  const auto locals = reader.Bytes(size_t{localCount} * 4, "the local variables");

  m_header = newHeader;
  m_globals.assign(globals.begin(), globals.end());
  m_locals.assign(locals.begin(), locals.end());
  m_elevationCount = elevations;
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
  std::fill(field, field + kNameSize, uint8_t{0});
  std::copy_n(name.begin(), std::min(name.size(), kNameSize), field);
}

std::string CMap::InfoLine() const {
  return std::string(IsVersion1() ? "[CINDRAL 1] " : "[CINDRAL 2] ") + Name() + " :: " + std::to_string(LocalCount()) +
         " local var(s) :: " + std::to_string(GlobalCount()) + " global var(s)";
}

void CMap::WriteTo(std::vector<uint8_t>& out) const {
  out.insert(out.end(), m_header.begin(), m_header.end());
  out.insert(out.end(), m_globals.begin(), m_globals.end());
  out.insert(out.end(), m_locals.begin(), m_locals.end());
}

}  // namespace zorvil::mapdoc
