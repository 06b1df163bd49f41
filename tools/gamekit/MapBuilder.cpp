/*
 * Collects the parts of a map through chained setters and writes them out as one big-endian byte
 * stream. The setters mostly just record values; Build does the layout, in the order header,
 * variables, tiles, scripts, objects, trailing bytes. Bytes and Layout each run Build afresh, so
 * the positions reported match the bytes as long as the builder is not changed in between. Count
 * overrides alter only the count words, while the flags word also decides which elevations are
 * written.
 */
#include "gamekit/MapBuilder.h"

#include <stdexcept>
#include <string>

namespace zorvil::gamekit {

namespace {

constexpr uint32_t kTilesPerElevation = 100 * 100;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
// Overwrites bytes that must already exist: at() throws std::out_of_range for a position past the
// end.
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out.at(at) = uint8_t(v >> 24);
  out.at(at + 1) = uint8_t(v >> 16);
  out.at(at + 2) = uint8_t(v >> 8);
  out.at(at + 3) = uint8_t(v);
}

}  // namespace

// ---- MapObject ---------------------------------------------------------------

MapObject::MapObject(uint32_t type, uint32_t number, std::optional<uint32_t> subtype)
    : m_type(type), m_number(number), m_subtype(subtype) {}

MapObject MapObject::Item(ItemSubtype subtype, uint32_t number) { return MapObject(0, number, uint32_t(subtype)); }
MapObject MapObject::Critter(uint32_t number) { return MapObject(1, number, std::nullopt); }
MapObject MapObject::Scenery(ScenerySubtype subtype, uint32_t number) {
  return MapObject(2, number, uint32_t(subtype));
}
MapObject MapObject::Wall(uint32_t number) { return MapObject(3, number, std::nullopt); }
MapObject MapObject::Misc(uint32_t number) { return MapObject(5, number, std::nullopt); }
// The given length bypasses the type table in RecordLength, and with no subtype the object adds
// nothing to Subtypes.
MapObject MapObject::Raw(uint32_t type, uint32_t number, uint32_t length) {
  MapObject object(type, number, std::nullopt);
  object.m_length = length;
  return object;
}

// Kept apart from the other words because its default depends on where the object ends up: 0 on
// the map, -1 in an inventory.
MapObject& MapObject::AtHex(int32_t hex) {
  m_hex = hex;
  return *this;
}
MapObject& MapObject::Offset(int32_t x, int32_t y) { return Word(0x08, uint32_t(x)).Word(0x0C, uint32_t(y)); }
MapObject& MapObject::Frame(uint32_t frame) { return Word(0x18, frame); }
MapObject& MapObject::Facing(uint32_t direction) { return Word(0x1C, direction); }
MapObject& MapObject::Frm(uint32_t fid) { return Word(0x20, fid); }
MapObject& MapObject::Flags(uint32_t flags) { return Word(0x24, flags); }
MapObject& MapObject::Script(uint32_t id, uint32_t index) { return Word(0x40, id).Word(0x44, index); }
MapObject& MapObject::Selected() { return Word(0x3C, 0x01000000); }
// Keyed by byte offset within the record, so a second value for the same offset replaces the
// first. The offset is checked only when the record is written.
MapObject& MapObject::Word(uint32_t offset, uint32_t value) {
  m_fields[offset] = value;
  return *this;
}
MapObject& MapObject::Holding(uint32_t amount, MapObject item) {
  m_inventory.emplace_back(amount, std::move(item));
  return *this;
}
// Replaces the count word only; the entries held are all still written.
MapObject& MapObject::InventoryField(uint32_t count) {
  m_inventoryField = count;
  return *this;
}
MapObject& MapObject::Length(uint32_t bytes) {
  m_length = bytes;
  return *this;
}
// Leaves this object's subtype out of Subtypes, though not those of the items it holds. Its record
// length still follows the subtype.
MapObject& MapObject::Unlisted() {
  m_listed = false;
  return *this;
}

uint32_t MapObject::RecordLength(uint32_t version) const {
  // An explicit length wins over everything below. It must be at least 76, because WriteObject
  // fills the word at 0x48 in every record.
  if (m_length) return *m_length;
  switch (m_type) {
    case 0: {  // items: armor, container, drug 88; weapon 96; ammo, misc, key 92
      static constexpr uint32_t kItems[] = {88, 88, 88, 96, 92, 92, 92};
      if (m_subtype && *m_subtype < 7) return kItems[*m_subtype];
      break;
    }
    case 1:
      return 128;
    case 2: {  // scenery: portal 92; stairs, elevator 96; ladders 96 (92 in version 19); generic 88
      // Must come before the table, whose entries for subtypes 3 and 4 hold the 96 of the other
      // versions.
      if (m_subtype == 3u || m_subtype == 4u) return version == 19 ? 92 : 96;
      static constexpr uint32_t kScenery[] = {92, 96, 96, 96, 96, 88};
      if (m_subtype && *m_subtype < 6) return kScenery[*m_subtype];
      break;
    }
    case 3:
      return 88;
    case 4:
    case 5:
      // Here the number decides, not a subtype: 15 gives 88 bytes, 16 gives 104.
      return m_number >= 16 && m_number <= 23 ? 104 : 88;
    default:
      break;
  }
  throw std::logic_error("MapObject: no record length for this type and subtype; give one with Length()");
}

// ---- MapBuilder --------------------------------------------------------------

MapBuilder::MapBuilder(uint32_t version)
    : m_version(version), m_tiles(3 * kTilesPerElevation, std::array<uint16_t, 2>{1, 1}) {}

MapBuilder& MapBuilder::Name(const std::string& name) {
  m_name = name.substr(0, 16);
  return *this;
}
// Has an effect only while no flags are given, since FlagsWord prefers those.
MapBuilder& MapBuilder::Elevations(int count) {
  if (count < 1 || count > 3) throw std::logic_error("MapBuilder: a map has 1 to 3 elevations");
  m_elevations = count;
  return *this;
}
MapBuilder& MapBuilder::Flags(uint32_t flags) {
  m_flags = flags;
  return *this;
}
// Applied after the computed header words, so it replaces them, version and counts included.
// Setting the flags word at 0x28 this way does not change which elevations are written; use Flags
// for that.
MapBuilder& MapBuilder::HeaderWord(size_t offset, uint32_t value) {
  m_headerWords[offset] = value;
  return *this;
}
MapBuilder& MapBuilder::GlobalVars(std::vector<uint32_t> values) {
  m_globals = std::move(values);
  return *this;
}
MapBuilder& MapBuilder::LocalVars(std::vector<uint32_t> values) {
  m_locals = std::move(values);
  return *this;
}
MapBuilder& MapBuilder::Floor(int elevation, int x, int y, uint16_t n) {
  // Row by row within an elevation: elevation 1, x 5, y 2 is tile 10000 + 200 + 5 = 10205. x and y
  // must each be 0 to 99. Slot 1 is the floor, slot 0 the roof.
  m_tiles.at(size_t(elevation) * kTilesPerElevation + size_t(y) * 100 + size_t(x))[1] = n;
  return *this;
}
MapBuilder& MapBuilder::Roof(int elevation, int x, int y, uint16_t n) {
  m_tiles.at(size_t(elevation) * kTilesPerElevation + size_t(y) * 100 + size_t(x))[0] = n;
  return *this;
}
// Overwrites the tiles of all three elevations, so call it before setting single tiles.
MapBuilder& MapBuilder::FillTiles(uint16_t floor, uint16_t roof) {
  for (auto& tile : m_tiles) tile = {roof, floor};
  return *this;
}
MapBuilder& MapBuilder::Script(int kind, uint32_t number, int32_t index, std::map<int, uint32_t> words) {
  m_scripts.at(size_t(kind)).push_back({number, index, std::move(words)});
  return *this;
}
MapBuilder& MapBuilder::ScriptCount(int kind, uint32_t count) {
  m_scriptCounts.at(size_t(kind)) = count;
  return *this;
}
MapBuilder& MapBuilder::Add(int elevation, MapObject object) {
  m_objects.at(size_t(elevation)).push_back(std::move(object));
  return *this;
}
MapBuilder& MapBuilder::ObjectCount(int elevation, uint32_t count) {
  m_objectCounts.at(size_t(elevation)) = count;
  return *this;
}
MapBuilder& MapBuilder::Total(uint32_t total) {
  m_total = total;
  return *this;
}
MapBuilder& MapBuilder::AbsentElevationCounts(bool write) {
  m_absentCounts = write;
  return *this;
}
MapBuilder& MapBuilder::Trailing(std::vector<uint8_t> bytes) {
  m_trailing = std::move(bytes);
  return *this;
}
MapBuilder& MapBuilder::Prototype(uint32_t type, uint32_t number, uint32_t subtype) {
  m_prototypes[{type, number}] = subtype;
  return *this;
}

// Goes down through nested inventories, as held items need their subtypes known too. When two
// objects share type and number, the later one wins.
void MapBuilder::CollectSubtypes(const MapObject& object, std::map<std::pair<uint32_t, uint32_t>, uint32_t>& table) {
  if (object.m_listed && object.m_subtype) table[{object.m_type, object.m_number}] = *object.m_subtype;
  for (const auto& [amount, item] : object.m_inventory) CollectSubtypes(item, table);
}

std::map<std::pair<uint32_t, uint32_t>, uint32_t> MapBuilder::Subtypes() const {
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> table;
  for (const auto& objects : m_objects) {
    for (const MapObject& object : objects) CollectSubtypes(object, table);
  }
  // Comes last so that a subtype given by Prototype overrides the one collected from objects.
  for (const auto& [key, subtype] : m_prototypes) table[key] = subtype;
  return table;
}

std::function<std::optional<uint32_t>(uint32_t, uint32_t)> MapBuilder::SubtypeLookup() const {
  // The table is built now and moved into the function, which therefore does not see later changes
  // to the builder and can outlive it.
  return [table = Subtypes()](uint32_t type, uint32_t number) -> std::optional<uint32_t> {
    const auto it = table.find({type, number});
    if (it == table.end()) return std::nullopt;
    return it->second;
  };
}

// A record: zeros but for the fields given, inventory entries right behind it,
// each as its amount word and its own record.
void MapBuilder::WriteObject(std::vector<uint8_t>& out, const MapObject& object, int elevation, bool entry) const {
  // An index rather than a pointer, because the buffer moves as it grows.
  const size_t at = out.size();
  out.resize(at + object.RecordLength(m_version), 0);
  Set32(out, at + 0x04, uint32_t(object.m_hex.value_or(entry ? -1 : 0)));
  Set32(out, at + 0x20, object.ProtoId());
  Set32(out, at + 0x28, uint32_t(elevation));
  Set32(out, at + 0x2C, object.ProtoId());
  Set32(out, at + 0x30, 0xFFFFFFFF);
  Set32(out, at + 0x40, 0xFFFFFFFF);
  Set32(out, at + 0x44, 0xFFFFFFFF);
  Set32(out, at + 0x48, object.m_inventoryField.value_or(uint32_t(object.m_inventory.size())));
  for (const auto& [offset, value] : object.m_fields) {
    // Given words come after the defaults and so replace them. An 88-byte record takes offsets up
    // to 84.
    if (offset + 4 > object.RecordLength(m_version))
      throw std::logic_error("MapObject: word " + std::to_string(offset) + " lies outside the record");
    Set32(out, at + offset, value);
  }
  for (const auto& [amount, item] : object.m_inventory) {
    // The amount word stands outside the item's record. Items inside items follow depth first,
    // each with its holder's elevation.
    Put32(out, amount);
    WriteObject(out, item, elevation, true);
  }
}

std::vector<uint8_t> MapBuilder::Build(MapLayout* layout) const {
  MapLayout where;
  std::vector<uint8_t> out(236, 0);
  Set32(out, 0x00, m_version);
  for (size_t i = 0; i < m_name.size(); ++i) out[0x04 + i] = uint8_t(m_name[i]);
  Set32(out, 0x20, uint32_t(m_locals.size()));
  Set32(out, 0x28, FlagsWord());
  Set32(out, 0x30, uint32_t(m_globals.size()));
  for (const auto& [offset, value] : m_headerWords) Set32(out, offset, value);

  // Global variables before local ones.
  where.globals = out.size();
  for (uint32_t v : m_globals) Put32(out, v);
  where.locals = out.size();
  for (uint32_t v : m_locals) Put32(out, v);

  // Tile words: roof number in the high half, floor number in the low half.
  where.tiles = out.size();
  const gamedata::ElevationSet present = Elevations();
  for (int e = 0; e < 3; ++e) {
    if (!present.Has(e)) continue;
    // The builder holds tiles for all three elevations, but only present ones are written, 40,000
    // bytes each.
    for (size_t i = size_t(e) * kTilesPerElevation; i < size_t(e + 1) * kTilesPerElevation; ++i)
      Put32(out, (uint32_t(m_tiles[i][0]) << 16) | m_tiles[i][1]);
  }

  // Scripts: per kind the count, then blocks of 16 slots and an 8-byte footer
  // (used slots, 0); unused slots of the last block are 64 bytes of 0xCC.
  where.scripts = out.size();
  static constexpr uint32_t kEntrySizes[] = {64, 72, 68, 64, 64};
  for (int kind = 0; kind < 5; ++kind) {
    const auto& entries = m_scripts[size_t(kind)];
    Put32(out, m_scriptCounts[size_t(kind)].value_or(uint32_t(entries.size())));
    // Runs over the scripts held, not the overridden count. Twenty scripts make two blocks: 16
    // used slots, then 4 used and 12 x 64 = 768 filler bytes. With none, only the count word is
    // written.
    for (size_t first = 0; first < entries.size(); first += 16) {
      const size_t used = std::min<size_t>(16, entries.size() - first);
      for (size_t i = first; i < first + used; ++i) {
        const size_t at = out.size();
        out.resize(at + kEntrySizes[kind], 0);
        // The kind sits in the top byte, so number 5 of kind 1 becomes 0x01000005; numbers must
        // stay below 0x01000000.
        Set32(out, at, (uint32_t(kind) << 24) | entries[i].number);
        Set32(out, at + 12, uint32_t(entries[i].index));
        for (const auto& [word, value] : entries[i].words) Set32(out, at + size_t(word) * 4, value);
      }
      out.resize(out.size() + (16 - used) * 64, 0xCC);
      Put32(out, uint32_t(used));
      Put32(out, 0);
    }
  }

  // Objects: the total, then per elevation up to the last present one its count and its records.
  where.objects = out.size();
  uint32_t total = 0;
  // Counts objects placed on the map, not the items they hold. An absent elevation below the last
  // present one is included, just as its records are written below.
  for (int e = 0; e <= present.Last(); ++e) total += uint32_t(m_objects[size_t(e)].size());
  Put32(out, m_total.value_or(total));
  for (int e = 0; e <= present.Last(); ++e) {
    where.elevationCounts[size_t(e)] = out.size();
    Put32(out, m_objectCounts[size_t(e)].value_or(uint32_t(m_objects[size_t(e)].size())));
    for (const MapObject& object : m_objects[size_t(e)]) WriteObject(out, object, e, false);
  }
  where.afterBlocks = out.size();
  if (m_absentCounts) {
    // Elevations after the last present one get a bare count word and no records, even when
    // objects were added there.
    for (int e = present.Last() + 1; e < 3; ++e) Put32(out, m_objectCounts[size_t(e)].value_or(0));
  }
  out.insert(out.end(), m_trailing.begin(), m_trailing.end());
  where.end = out.size();
  if (layout) *layout = where;
  return out;
}

uint32_t MapBuilder::FlagsWord() const {
  // Without given flags, 3 elevations yield 0x00, 2 yield 0x08 and 1 yields 0x0C.
  return m_flags.value_or(m_elevations == 3 ? 0x00 : m_elevations == 2 ? 0x08 : 0x0C);
}

gamedata::ElevationSet MapBuilder::Elevations() const { return gamedata::ElevationSet::FromFlags(FlagsWord()); }

std::vector<uint8_t> MapBuilder::Bytes() const { return Build(nullptr); }

MapLayout MapBuilder::Layout() const {
  MapLayout layout;
  // Builds the whole map and drops the bytes, so the positions come from the same code that writes
  // them.
  Build(&layout);
  return layout;
}

}  // namespace zorvil::gamekit
