#pragma once
// Object types and hex numbers: the one definition every layer above the game
// data uses (the drawing layer, which uses no project layer, keeps only its own
// screen-grid size, which must equal kMapHexes).

#include <cstdint>

namespace zorvil::gamedata {

// Object types: the top byte of prototype and art identifiers, and the index of
// the type's name lists. Types 0 to 5 have prototypes and map objects; the art
// types add inven (inventory pictures) and intrface (the editor's marker sprites).
enum ObjectType : uint32_t {
  kItems = 0,
  kCritters = 1,
  kScenery = 2,
  kWalls = 3,
  kTiles = 4,
  kMisc = 5,
  kInven = 6,
  kIntrface = 7,
};
inline constexpr int kProtoTypeCount = 6;  // items to misc
inline constexpr int kArtTypeCount = 8;    // items to intrface

// Subtypes of item and scenery prototypes (prototype offset 0x20): they decide
// the length of an object's record.
enum ItemSubtype : uint32_t {
  kArmor = 0,
  kContainer = 1,
  kDrug = 2,
  kWeapon = 3,
  kAmmo = 4,
  kMiscItem = 5,
  kKey = 6,
};
inline constexpr uint32_t kItemSubtypeCount = 7;
enum ScenerySubtype : uint32_t {
  kPortal = 0,
  kStairs = 1,
  kElevator = 2,
  kLadderDown = 3,
  kLadderUp = 4,
  kGenericScenery = 5,
};
inline constexpr uint32_t kScenerySubtypeCount = 6;

// Misc prototypes 16 to 23 are exit grids (their records are longer).
constexpr bool IsExitGridNumber(uint32_t miscNumber) { return miscNumber >= 16 && miscNumber <= 23; }

// Map versions: the first game's maps and the second's.
inline constexpr uint32_t kMapVersion1 = 19;
inline constexpr uint32_t kMapVersion2 = 20;

// The type of an art identifier: its top byte, except that critter art keeps a
// direction code in bits 28-30 (the animation file of one direction), so when
// bits 24-27 name critters the type is critters whatever bits 28-31 hold. Any
// other top byte is the type as it stands: a non-critter type with high bits
// set stays outside the art lists.
constexpr uint32_t ArtType(uint32_t frmId) {
  const uint32_t low = (frmId >> 24) & 0xF;
  return low == kCritters ? uint32_t{kCritters} : frmId >> 24;
}

// Hex numbers as stored in object records (word 0x04): column + 200 x row on
// the 200 x 200 hexes of an elevation; -1 for an object that is not on the map
// (an inventory entry).
inline constexpr int32_t kMapHexes = 200;
inline constexpr int32_t kHexCount = kMapHexes * kMapHexes;  // hexes 0 to 39999
inline constexpr int32_t kNoHex = -1;

// Whether (column, row) is a hex of an elevation's grid.
constexpr bool HexOnGrid(int32_t column, int32_t row) {
  return column >= 0 && column < kMapHexes && row >= 0 && row < kMapHexes;
}
// Whether a hex number names a hex of the grid (not -1, nothing off the map).
constexpr bool HexNumberOnGrid(int32_t hex) { return hex >= 0 && hex < kHexCount; }

// The hex number of (column, row); (-1, -1) gives -1. Worked modulo 2^32, so
// that no position, however far off the map, overflows.
constexpr int32_t HexNumber(int32_t column, int32_t row) {
  if (column == -1 && row == -1) return kNoHex;
  return int32_t(uint32_t(column) + uint32_t(kMapHexes) * uint32_t(row));
}
// Column and row of a hex number (C++ division: a negative number gives a
// negative column or row).
constexpr int32_t HexColumn(int32_t hex) { return hex % kMapHexes; }
constexpr int32_t HexRow(int32_t hex) { return hex / kMapHexes; }

// Tiles: 100 x 100 per elevation, each a word holding its roof and its floor
// tile number.
inline constexpr int kTileColumns = 100;
inline constexpr int kTileRowsPerElevation = 100;
// The two tile layers of an elevation.
enum class TileLayer { Floor, Roof };

// Whether (column, row) is a tile of one elevation's layer.
constexpr bool TileInLayer(int column, int row) {
  return column >= 0 && column < kTileColumns && row >= 0 && row < kTileRowsPerElevation;
}

// The elevations a map holds, from the elevation flags of its header (offset
// 0x28): bit 0x02 leaves out elevation 0, bit 0x04 elevation 1 and bit 0x08
// elevation 2; the other bits say nothing about elevations. Tiles and object
// blocks of the present elevations follow one another in elevation order.
class ElevationSet {
 public:
  static constexpr int kMaxElevations = 3;
  static constexpr uint32_t kFlagMask = 0x0E;

  constexpr ElevationSet() = default;
  static constexpr ElevationSet FromFlags(uint32_t flags) {
    ElevationSet set;
    set.m_bits = uint8_t(~(flags & kFlagMask) >> 1 & 0x07);
    return set;
  }
  // Elevations 0 to count - 1 (count clamped to 0..3).
  static constexpr ElevationSet FirstOf(int count) {
    ElevationSet set;
    set.m_bits = uint8_t((1u << (count < 0 ? 0 : count > kMaxElevations ? kMaxElevations : count)) - 1);
    return set;
  }

  constexpr bool Has(int elevation) const {
    return elevation >= 0 && elevation < kMaxElevations && (m_bits >> elevation & 1) != 0;
  }
  constexpr int Count() const { return (m_bits & 1) + (m_bits >> 1 & 1) + (m_bits >> 2 & 1); }
  constexpr bool Empty() const { return m_bits == 0; }
  // The lowest and the highest present elevation; -1 when there is none.
  constexpr int First() const { return Has(0) ? 0 : Has(1) ? 1 : Has(2) ? 2 : -1; }
  constexpr int Last() const { return Has(2) ? 2 : Has(1) ? 1 : Has(0) ? 0 : -1; }
  // The position of a present elevation among the present ones (its tile
  // layer in the file), or -1 for an elevation that is not present.
  constexpr int IndexOf(int elevation) const {
    if (!Has(elevation)) return -1;
    int index = 0;
    for (int e = 0; e < elevation; ++e) index += Has(e) ? 1 : 0;
    return index;
  }
  // The flags that name exactly this set.
  constexpr uint32_t Flags() const { return uint32_t(~m_bits & 0x07) << 1; }
  constexpr bool operator==(const ElevationSet&) const = default;

 private:
  uint8_t m_bits = 0x07;
};

}  // namespace zorvil::gamedata
