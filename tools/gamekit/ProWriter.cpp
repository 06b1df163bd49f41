/*
 * Collects prototype fields through chained setters and turns them into the bytes of a file on
 * request. The setters only store values, so their order does not matter, and one that belongs to
 * another type throws at once. Bytes sizes a zeroed buffer from the length override or from type
 * and subtype, then writes the stored words at fixed offsets; everything it does not write stays
 * zero.
 */
#include "gamekit/ProWriter.h"

#include <array>
#include <stdexcept>
#include <string>

#include "gamedata/Bytes.h"

namespace zorvil::gamekit {

namespace {

constexpr uint32_t kItems = 0;
constexpr uint32_t kCritters = 1;
constexpr uint32_t kScenery = 2;

// File lengths of the game's prototypes: items by subtype (armor, container,
// drug, weapon, ammo, misc, key), scenery by subtype (portal, stairs, elevator,
// ladder down, ladder up, generic), then one length per other type.
constexpr std::array<size_t, 7> kItemLengths{129, 65, 125, 122, 81, 69, 61};
constexpr size_t kItemBaseLength = 57;
constexpr std::array<size_t, 6> kSceneryLengths{49, 53, 53, 53, 53, 49};
constexpr size_t kSceneryBaseLength = 49;
constexpr size_t kCritterLength = 416;
constexpr size_t kWallLength = 36;
constexpr size_t kTileLength = 28;
constexpr size_t kMiscLength = 28;

// Drops a word that does not fit whole: in a 10-byte file the word at 0x08 would need 12 bytes, so
// bytes 8 and 9 stay zero.
void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  if (offset + 4 <= bytes.size()) gamedata::WriteBE32(bytes.data() + offset, value);
}

}  // namespace

// Refusing types above 5 here means the default branch of TypeLength can only stand for type 5.
// The art identifier starts as the type with number 0, such as 0x01000000 for type 1, until Fid
// replaces the whole word.
ProBuilder::ProBuilder(uint32_t type, uint32_t index) : m_type(type), m_index(index), m_fid(type << 24) {
  if (type > 5) throw std::logic_error("prototype type " + std::to_string(type) + " has no PRO files");
}

void ProBuilder::Require(bool belongs, const char* field) const {
  if (!belongs)
    throw std::logic_error(std::string(field) + " is not a field of prototype type " + std::to_string(m_type));
}

ProBuilder& ProBuilder::NameMsg(uint32_t number) {
  m_nameMsg = number;
  return *this;
}
ProBuilder& ProBuilder::Fid(uint32_t fid) {
  m_fid = fid;
  return *this;
}
ProBuilder& ProBuilder::Flags(uint32_t flags) {
  m_flags = flags;
  return *this;
}
ProBuilder& ProBuilder::Subtype(uint32_t subtype) {
  Require(m_type == kItems || m_type == kScenery, "subtype");
  m_subtype = subtype;
  return *this;
}
ProBuilder& ProBuilder::InvenFid(uint32_t fid) {
  Require(m_type == kItems, "inventory art");
  m_invenFid = fid;
  return *this;
}
ProBuilder& ProBuilder::AiPacket(uint32_t packet) {
  Require(m_type == kCritters, "AI packet");
  m_aiPacket = packet;
  return *this;
}
ProBuilder& ProBuilder::Team(uint32_t team) {
  Require(m_type == kCritters, "team");
  m_team = team;
  return *this;
}
ProBuilder& ProBuilder::HitPoints(uint32_t base, uint32_t bonus) {
  Require(m_type == kCritters, "hit points");
  m_baseHitPoints = base;
  m_bonusHitPoints = bonus;
  return *this;
}
ProBuilder& ProBuilder::Length(size_t bytes) {
  m_length = bytes;
  return *this;
}

size_t ProBuilder::TypeLength() const {
  switch (m_type) {
    case kItems:
      // Subtype accepts any value, so one past the table, such as 7, takes the base length instead
      // of indexing out of bounds.
      return m_subtype < kItemLengths.size() ? kItemLengths[m_subtype] : kItemBaseLength;
    case kCritters:
      return kCritterLength;
    case kScenery:
      return m_subtype < kSceneryLengths.size() ? kSceneryLengths[m_subtype] : kSceneryBaseLength;
    case 3:
      return kWallLength;
    case 4:
      return kTileLength;
    default:
      return kMiscLength;
  }
}

std::vector<uint8_t> ProBuilder::Bytes() const {
  std::vector<uint8_t> bytes(m_length.value_or(TypeLength()), 0);
  // The mask keeps a large index out of the type byte: type 0 with index 0x01000002 gives
  // 0x00000002.
  Put32(bytes, 0x00, (m_type << 24) | (m_index & 0xFFFF));  // prototype identifier (not read by the editor)
  Put32(bytes, 0x04, m_nameMsg);
  Put32(bytes, 0x08, m_fid);
  Put32(bytes, 0x0C, 8);  // light radius
  Put32(bytes, 0x10, 0);  // light intensity
  Put32(bytes, 0x14, m_flags);
  if (m_type == kItems) {
    Put32(bytes, 0x20, m_subtype);
    Put32(bytes, 0x34, m_invenFid);
  } else if (m_type == kCritters) {
    Put32(bytes, 0x24, m_aiPacket);
    Put32(bytes, 0x28, m_team);
    Put32(bytes, 0x4C, m_baseHitPoints);
    Put32(bytes, 0xD8, m_bonusHitPoints);
  } else if (m_type == kScenery) {
    Put32(bytes, 0x20, m_subtype);
  }
  return bytes;
}

}  // namespace zorvil::gamekit
