#pragma once
// CMap: the map file's fixed header and its two arrays of script variables,
// held in file byte order so that a save writes back every byte it does not
// interpret.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Bytes.h"
#include "gamedata/MapTypes.h"

namespace zorvil::mapdoc {

class CMap {
 public:
  static constexpr size_t kHeaderSize = 236;
  // Byte offsets of the header words (big-endian). The version, the name, the
  // variable counts and the elevation flags decide the file's layout; the
  // others are the map's settings (HeaderField in MapSettings.h).
  static constexpr size_t kVersionWord = 0x00;
  static constexpr size_t kNameOffset = 0x04;
  static constexpr size_t kNameSize = 16;
  static constexpr size_t kEntranceWord = 0x14;
  static constexpr size_t kEntranceElevationWord = 0x18;
  static constexpr size_t kEntranceDirectionWord = 0x1C;
  static constexpr size_t kLocalCountWord = 0x20;
  static constexpr size_t kScriptWord = 0x24;
  static constexpr size_t kElevationFlagsWord = 0x28;
  static constexpr size_t kLightWord = 0x2C;
  static constexpr size_t kGlobalCountWord = 0x30;
  static constexpr size_t kMapNumberWord = 0x34;
  static constexpr size_t kTimeWord = 0x38;
  static constexpr uint32_t kElevationMask = gamedata::ElevationSet::kFlagMask;

  // Reads the header, the global and then the local variables; leaves the
  // reader at the tile layers. Throws FormatError for a file that ends inside
  // them or a count larger than the bytes left, MapReadError for elevation
  // flags that leave out every elevation.
  void Read(gamedata::BeReader& reader);

  uint32_t Version() const { return Word(kVersionWord); }
  bool IsVersion1() const { return Version() == gamedata::kMapVersion1; }
  uint32_t LocalCount() const { return Word(kLocalCountWord); }
  uint32_t GlobalCount() const { return Word(kGlobalCountWord); }
  // The elevation flags masked with 0x0E: the elevations the map leaves out.
  uint32_t ElevationFlags() const { return Word(kElevationFlagsWord) & kElevationMask; }
  gamedata::ElevationSet Elevations() const { return m_elevations; }
  // The number of present elevations (1 to 3).
  int ElevationCount() const { return m_elevations.Count(); }
  // Whether elevation `elevation` (0 to 2) is in the map.
  bool HasElevation(int elevation) const { return m_elevations.Has(elevation); }
  int TileColumns() const { return gamedata::kTileColumns; }
  // The rows of tile words in the file: 100 per present elevation.
  int TileRows() const { return gamedata::kTileRowsPerElevation * ElevationCount(); }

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

  // Writes a header word that decides nothing about the file's layout (the
  // entrance, the map script, the light, the map number and so on); the name,
  // the version, the variable counts and the elevation flags are refused
  // (false), as they change through their own setters or a new layout.
  bool SetHeaderWord(size_t offset, uint32_t value);
  // Gives the local or global variable array `count` words and stores the
  // count in the header: new words are 0, a shorter array keeps the first ones.
  void ResizeLocals(uint32_t count);
  void ResizeGlobals(uint32_t count);

  // Appends the header, the global and the local variables exactly as held.
  void WriteTo(std::vector<uint8_t>& out) const;

 private:
  uint32_t Word(size_t offset) const { return gamedata::ReadBE32(m_header.data() + offset); }

  std::array<uint8_t, kHeaderSize> m_header{};
  std::vector<uint8_t> m_globals;  // 4 * GlobalCount() bytes
  std::vector<uint8_t> m_locals;   // 4 * LocalCount() bytes
  gamedata::ElevationSet m_elevations = gamedata::ElevationSet::FirstOf(1);
};

// "elevation 0", "elevations 0 and 2", "elevations 0, 1 and 2".
std::string ElevationListText(gamedata::ElevationSet elevations);

}  // namespace zorvil::mapdoc
