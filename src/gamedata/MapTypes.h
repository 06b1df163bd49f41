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
inline constexpr int32_t kNoHex = -1;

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

}  // namespace zorvil::gamedata
