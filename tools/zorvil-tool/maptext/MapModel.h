#pragma once
// A map as a tree of its parts, holding every byte of the file: the header,
// the variables, the tile words of the present elevations, the scripts
// section slot by slot, the objects of each elevation with their inventories
// nested, and what follows the last elevation's objects. The text form of a
// map and the three-way merge both work on it; MapBytes writes it back.
//
// Counts are not kept where the file's own layout decides them: the variable
// counts, the scripts of a kind, the objects of an elevation, the total and
// the inventory field (0x48) of a record that holds entries are worked out
// from what is listed. Where a file holds another value than the one worked
// out (a total that is not the sum of the counts), the model keeps it as a
// fixed value, so that every map that opens is written back byte for byte.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gamedata/MapTypes.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/Prototypes.h"

namespace zorvil::maptext {

inline constexpr size_t kHeaderSize = 236;
inline constexpr size_t kTileWords = 10000;  // per elevation
inline constexpr int kScriptKinds = 5;
inline constexpr int kElevations = 3;

// One object record and the inventory entries that follow it in the file.
struct Record {
  std::vector<uint8_t> bytes;   // the record, big-endian words
  uint32_t amount = 0;          // the amount word before an inventory entry
  std::vector<Record> entries;  // its inventory
  bool fixedCount = false;      // word 0x48 is written as it stands, not counted from the entries
  int kind = -1;                // record kind 0-16 where known (names of its words)
  int line = 0;                 // the text line of its heading; 0 when not read from text

  uint32_t Word(size_t offset) const;
  void SetWord(size_t offset, uint32_t value);
  uint32_t ProtoId() const { return Word(mapdoc::kProtoField); }
  friend bool operator==(const Record& a, const Record& b) {
    return a.bytes == b.bytes && a.amount == b.amount && a.entries == b.entries && a.fixedCount == b.fixedCount;
  }
};

// One slot of a block of the scripts section.
struct ScriptSlot {
  bool entry = false;          // read as a script of its kind (else: filler, empty or foreign bytes)
  std::vector<uint8_t> bytes;  // the whole slot
  int line = 0;
  friend bool operator==(const ScriptSlot& a, const ScriptSlot& b) { return a.entry == b.entry && a.bytes == b.bytes; }
};

struct ScriptFooter {
  size_t block = 0;
  uint32_t used = 0;
  uint32_t zero = 0;
  int line = 0;
  friend bool operator==(const ScriptFooter& a, const ScriptFooter& b) {
    return a.block == b.block && a.used == b.used && a.zero == b.zero;
  }
};

struct ScriptKind {
  // The count word when it is not the number of entries listed.
  std::optional<uint32_t> count;
  // The slots in file order (not named "slots": Qt spends that word on a
  // macro); the last block is filled up with filler slots
  // (64 bytes of 0xCC) to its 16 slots.
  std::vector<ScriptSlot> slotList;
  // Block footers that are not (entries in the block, 0).
  std::vector<ScriptFooter> footers;
  int line = 0;
  friend bool operator==(const ScriptKind& a, const ScriptKind& b) {
    return a.count == b.count && a.slotList == b.slotList && a.footers == b.footers;
  }
};

struct MapModel {
  std::array<uint8_t, kHeaderSize> header{};  // the count words 0x20 and 0x30 are worked out
  std::vector<uint32_t> globals;
  std::vector<uint32_t> locals;
  // Per elevation its 10,000 tile words (roof << 16 | floor); empty for an elevation the map leaves out.
  std::array<std::vector<uint32_t>, kElevations> tiles;
  std::array<ScriptKind, kScriptKinds> scripts;
  std::optional<uint32_t> total;  // the total word when it is not the sum of the counts
  std::array<std::vector<Record>, kElevations> objects;
  int absentCounts = 0;  // zero count words of missing elevations after the last present one
  std::vector<uint8_t> trailing;

  uint32_t HeaderWord(size_t offset) const;
  void SetHeaderWord(size_t offset, uint32_t value);
  uint32_t Version() const { return HeaderWord(mapdoc::CMap::kVersionWord); }
  gamedata::ElevationSet Elevations() const {
    return gamedata::ElevationSet::FromFlags(HeaderWord(mapdoc::CMap::kElevationFlagsWord));
  }
};

// The model of a map read by `document` from `bytes` (the file as read: the
// document clears selection marks, the model keeps them as they stand).
MapModel ModelOf(std::span<const uint8_t> bytes, const mapdoc::MapDocument& document);

// Why a model cannot be written: the text line it concerns (0: none) and what is wrong.
struct ModelError {
  int line = 0;
  std::string message;
};

// The map file of a model, its counts worked out. Every record is checked
// against its prototype's length, inventories against the way the game's
// reader walks them, and the result is read back as the editor reads a map:
// a model that would not read back the way it is listed is refused.
std::optional<ModelError> MapBytes(const MapModel& model, const mapdoc::Prototypes& prototypes,
                                   std::vector<uint8_t>& out);

// Whether a record's word 0x48 decides the entries that follow it (a critter;
// a container at the top level or as the last entry of an inventory), given
// the container test of the game's prototypes.
bool HoldsInventory(const Record& record, bool lastEntry, const mapdoc::Prototypes& prototypes);
// The value of word 0x48 that makes the walk take the record's listed entries
// (the first game's map reader takes one entry more for prototype 146 as the
// 600th object of an elevation).
uint32_t CountedInventory(const Record& record, uint32_t version, uint32_t objectNumber);

}  // namespace zorvil::maptext
