#pragma once
// CMap: the map file's fixed header and its two arrays of script variables,
// held in file byte order so that a save writes back every byte it does not
// interpret.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Bytes.h"

namespace zorvil::mapdoc {

class CMap {
 public:
  static constexpr size_t kHeaderSize = 236;
  static constexpr size_t kNameOffset = 0x04;
  static constexpr size_t kNameSize = 16;
  static constexpr uint32_t kVersion1 = 19;  // the map version of the first game
  static constexpr uint32_t kElevationMask = 0x0E;

  // Reads the header, the global and then the local variables; leaves the
  // reader at the tile layers. Throws FormatError for a file that ends inside
  // them or a count larger than the bytes left, MapReadError for elevation
  // flags that give no elevations.
  void Read(gamedata::BeReader& reader);

  uint32_t Version() const { return Word(0x00); }
  bool IsVersion1() const { return Version() == kVersion1; }
  uint32_t LocalCount() const { return Word(0x20); }
  uint32_t GlobalCount() const { return Word(0x30); }
  // Header offset 0x28 masked with 0x0E: 0x00, 0x08 or 0x0C.
  uint32_t ElevationFlags() const { return Word(0x28) & kElevationMask; }
  int ElevationCount() const { return m_elevationCount; }
  // Whether elevation `elevation` (0 to 2) is in the map.
  bool HasElevation(int elevation) const { return elevation >= 0 && elevation < m_elevationCount; }
  int TileColumns() const { return 100; }
  int TileRows() const { return 100 * m_elevationCount; }

  // The name field up to its first zero byte (at most 16 characters).
  std::string Name() const;
  // Stores the file name of `path` (after the last '/' or '\'), upper-cased,
  // in the name field: its first 16 characters, zero-filled.
  void SetNameFromPath(const std::string& path);
  // "[CINDRAL 1] NAME :: 3 local var(s) :: 2 global var(s)".
  std::string InfoLine() const;

  const std::array<uint8_t, kHeaderSize>& Header() const { return m_header; }
  const std::vector<uint8_t>& GlobalVariables() const { return m_globals; }
  const std::vector<uint8_t>& LocalVariables() const { return m_locals; }

  // Appends the header, the global and the local variables exactly as held.
  void WriteTo(std::vector<uint8_t>& out) const;

  // The elevation count of masked flags, or 0 when they give none.
  static int ElevationsOfFlags(uint32_t maskedFlags);

 private:
  uint32_t Word(size_t offset) const { return gamedata::ReadBE32(m_header.data() + offset); }

  std::array<uint8_t, kHeaderSize> m_header{};
  std::vector<uint8_t> m_globals;  // 4 * GlobalCount() bytes
  std::vector<uint8_t> m_locals;   // 4 * LocalCount() bytes
  int m_elevationCount = 1;
};

}  // namespace zorvil::mapdoc
