#pragma once
// Builder of map files, written from the file layout alone (not from the
// editor's reader) so that tests can compare what the reader and the writers
// make of the same map:
//
//   MapBuilder map(20);
//   map.Name("VILLAGE.MAP").Elevations(2).GlobalVars({7, 8}).Floor(0, 10, 20, 55);
//   map.Script(3, 0, 12);
//   map.Add(0, MapObject::Critter(5).At(100, 20).Facing(2).Script(0x03000000, 12)
//                  .Holding(3, MapObject::Item(ItemSubtype::Ammo, 7)));
//   map.Add(1, MapObject::ExitGrid(16).At(5, 5));
//   std::vector<uint8_t> bytes = map.Bytes();
//   auto subtypes = map.SubtypeLookup();   // the item and scenery subtypes used
//
// Everything a test may need to break on purpose can be overridden: header
// words, counts, record lengths, the inventory field, trailing bytes.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/MapTypes.h"

namespace zorvil::gamekit {

enum class ItemSubtype : uint32_t { Armor = 0, Container = 1, Drug = 2, Weapon = 3, Ammo = 4, Misc = 5, Key = 6 };
enum class ScenerySubtype : uint32_t {
  Portal = 0,
  Stairs = 1,
  Elevator = 2,
  LadderDown = 3,
  LadderUp = 4,
  Generic = 5
};

// One object record, with the inventory entries that follow it in the file.
class MapObject {
 public:
  static MapObject Item(ItemSubtype subtype, uint32_t number);
  static MapObject Critter(uint32_t number);
  static MapObject Scenery(ScenerySubtype subtype, uint32_t number);
  static MapObject Wall(uint32_t number);
  // Misc objects; prototype numbers 16 to 23 are exit grids (104-byte records).
  static MapObject Misc(uint32_t number);
  static MapObject ExitGrid(uint32_t number = 16) { return Misc(number); }
  // Any type with an explicit record length, for records no reader can size.
  static MapObject Raw(uint32_t type, uint32_t number, uint32_t length);

  MapObject& At(int32_t column, int32_t row) { return AtHex(gamedata::HexNumber(column, row)); }
  MapObject& AtHex(int32_t hex);
  MapObject& Offset(int32_t x, int32_t y);           // 0x08, 0x0C
  MapObject& Frame(uint32_t frame);                  // 0x18
  MapObject& Facing(uint32_t direction);             // 0x1C
  MapObject& Frm(uint32_t fid);                      // 0x20 (default: type << 24 | prototype number)
  MapObject& Flags(uint32_t flags);                  // 0x24
  MapObject& Script(uint32_t id, uint32_t index);    // 0x40, 0x44
  MapObject& Selected();                             // first byte of 0x3C set, as a file may carry it
  MapObject& Word(uint32_t offset, uint32_t value);  // any word of the record, written last
  // An inventory entry: the amount word, then the item's record.
  MapObject& Holding(uint32_t amount, MapObject item);
  // Field 0x48 (default: the number of entries given with Holding).
  MapObject& InventoryField(uint32_t count);
  // The record's length in bytes (default: the length of its type and subtype).
  MapObject& Length(uint32_t bytes);
  // Leaves the prototype out of SubtypeLookup(), as if its file could not be found.
  MapObject& Unlisted();

  uint32_t Type() const { return m_type; }
  uint32_t Number() const { return m_number; }
  uint32_t ProtoId() const { return (m_type << 24) | m_number; }
  std::optional<uint32_t> Subtype() const { return m_subtype; }
  // The record's length in a map of `version` (ladders are 92 bytes in version 19).
  uint32_t RecordLength(uint32_t version) const;
  const std::vector<std::pair<uint32_t, MapObject>>& Inventory() const { return m_inventory; }

 private:
  friend class MapBuilder;
  MapObject(uint32_t type, uint32_t number, std::optional<uint32_t> subtype);

  uint32_t m_type;
  uint32_t m_number;
  std::optional<uint32_t> m_subtype;
  std::optional<uint32_t> m_length;
  std::optional<int32_t> m_hex;
  std::map<uint32_t, uint32_t> m_fields;  // byte offset -> value
  std::vector<std::pair<uint32_t, MapObject>> m_inventory;
  std::optional<uint32_t> m_inventoryField;
  bool m_listed = true;
};

// Byte offsets of the sections of a built map.
struct MapLayout {
  size_t globals = 0;
  size_t locals = 0;
  size_t tiles = 0;
  size_t scripts = 0;
  size_t objects = 0;
  std::array<size_t, 3> elevationCounts{};  // count word of each elevation up to the last present one
  size_t afterBlocks = 0;                   // what follows the last present elevation's block
  size_t end = 0;
};

class MapBuilder {
 public:
  // Version 19 is a map of the first game, 20 of the second.
  explicit MapBuilder(uint32_t version = 20);

  // ---- Header and variables.
  MapBuilder& Name(const std::string& name);  // at most 16 bytes at 0x04
  // 3, 2 or 1 present elevations: map flags 0x00, 0x08 or 0x0C.
  MapBuilder& Elevations(int count);
  // The whole map flags word at 0x28; its bits 0x0E decide the present
  // elevations (0x02 leaves out elevation 0, 0x04 elevation 1, 0x08 elevation 2),
  // whose tile layers and object blocks are written.
  MapBuilder& Flags(uint32_t flags);
  // Any header word, written after everything else (so it may contradict the counts).
  MapBuilder& HeaderWord(size_t offset, uint32_t value);
  MapBuilder& GlobalVars(std::vector<uint32_t> values);
  MapBuilder& LocalVars(std::vector<uint32_t> values);

  // ---- Tiles (every tile starts as floor 1 and roof 1: no tile).
  MapBuilder& Floor(int elevation, int x, int y, uint16_t n);
  MapBuilder& Roof(int elevation, int x, int y, uint16_t n);
  MapBuilder& FillTiles(uint16_t floor, uint16_t roof);

  // ---- Scripts. An entry of kind 0..4 with identifier kind << 24 | number and
  // script list index `index` (-1: detached); `words` sets other words by number.
  MapBuilder& Script(int kind, uint32_t number, int32_t index, std::map<int, uint32_t> words = {});
  // The count word of a kind (default: the number of entries given).
  MapBuilder& ScriptCount(int kind, uint32_t count);

  // ---- Objects. Field 0x28 of the record and of its entries is the elevation.
  MapBuilder& Add(int elevation, MapObject object);
  MapBuilder& ObjectCount(int elevation, uint32_t count);  // the elevation's count word
  MapBuilder& Total(uint32_t total);                       // the section's first word
  // Every elevation up to the last present one has its count word (0 for a
  // missing one, unless ObjectCount gives another, and its records are written
  // too when objects were added to it). The count words of the missing
  // elevations after the last present one are written as 0 (as the game does);
  // off leaves them out.
  MapBuilder& AbsentElevationCounts(bool write);
  MapBuilder& Trailing(std::vector<uint8_t> bytes);  // after everything

  std::vector<uint8_t> Bytes() const;
  MapLayout Layout() const;
  uint32_t Version() const { return m_version; }
  gamedata::ElevationSet Elevations() const;
  int ElevationCount() const { return Elevations().Count(); }

  // Subtypes of the item and scenery prototypes of the objects added (but
  // those marked Unlisted), plus any given with Prototype().
  MapBuilder& Prototype(uint32_t type, uint32_t number, uint32_t subtype);
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> Subtypes() const;
  std::function<std::optional<uint32_t>(uint32_t type, uint32_t number)> SubtypeLookup() const;

 private:
  std::vector<uint8_t> Build(MapLayout* layout) const;
  uint32_t FlagsWord() const;
  void WriteObject(std::vector<uint8_t>& out, const MapObject& object, int elevation, bool entry) const;
  static void CollectSubtypes(const MapObject& object, std::map<std::pair<uint32_t, uint32_t>, uint32_t>& table);

  uint32_t m_version;
  int m_elevations = 3;
  std::optional<uint32_t> m_flags;
  std::string m_name;
  std::map<size_t, uint32_t> m_headerWords;
  std::vector<uint32_t> m_globals;
  std::vector<uint32_t> m_locals;
  std::vector<std::array<uint16_t, 2>> m_tiles;  // per word: roof, floor; 10000 per elevation
  struct ScriptEntry {
    uint32_t number;
    int32_t index;
    std::map<int, uint32_t> words;
  };
  std::array<std::vector<ScriptEntry>, 5> m_scripts;
  std::array<std::optional<uint32_t>, 5> m_scriptCounts;
  std::array<std::vector<MapObject>, 3> m_objects;
  std::array<std::optional<uint32_t>, 3> m_objectCounts;
  std::optional<uint32_t> m_total;
  bool m_absentCounts = true;
  std::vector<uint8_t> m_trailing;
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> m_prototypes;
};

}  // namespace zorvil::gamekit
