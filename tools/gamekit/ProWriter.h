#pragma once
// Builder of PRO prototype files with the fields the editor reads, at the
// lengths the game's own files have for each type, so a real-looking file
// comes out:
//   std::vector<uint8_t> pro = ProBuilder(0, 7).NameMsg(700).Subtype(3).InvenFid(0x07000012).Bytes();

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorvil::gamekit {

class ProBuilder {
 public:
  // A prototype of object type 0..5 (items, critters, scenery, walls, tiles,
  // misc) with the given 1-based index; its identifier is type << 24 | index.
  ProBuilder(uint32_t type, uint32_t index);

  // Fields of every type.
  ProBuilder& NameMsg(uint32_t number);  // 0x04
  ProBuilder& Fid(uint32_t fid);         // 0x08
  ProBuilder& Flags(uint32_t flags);     // 0x14
  // Items and scenery: the subtype at 0x20; it also picks the file's length.
  ProBuilder& Subtype(uint32_t subtype);
  // Items: the inventory art identifier at 0x34 (its low half at 0x36).
  ProBuilder& InvenFid(uint32_t fid);
  // Critters: AI packet 0x24, team 0x28, base hit points 0x4C, bonus 0xD8.
  ProBuilder& AiPacket(uint32_t packet);
  ProBuilder& Team(uint32_t team);
  ProBuilder& HitPoints(uint32_t base, uint32_t bonus = 0);
  // Overrides the file's length: shorter cuts the fields that do not fit,
  // longer pads with zeros. For broken files.
  ProBuilder& Length(size_t bytes);

  // The length of the game's files of this type and subtype.
  size_t TypeLength() const;
  std::vector<uint8_t> Bytes() const;

 private:
  // Throws std::logic_error when the field does not belong to this type.
  void Require(bool belongs, const char* field) const;

  uint32_t m_type;
  uint32_t m_index;
  uint32_t m_nameMsg = 0;
  uint32_t m_fid;
  uint32_t m_flags = 0;
  uint32_t m_subtype = 0;
  uint32_t m_invenFid = 0xFFFFFFFF;
  uint32_t m_aiPacket = 0;
  uint32_t m_team = 0;
  uint32_t m_baseHitPoints = 0;
  uint32_t m_bonusHitPoints = 0;
  std::optional<size_t> m_length;
};

}  // namespace zorvil::gamekit
