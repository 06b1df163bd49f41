#pragma once
// Read-only access to one object record without the object set's cursor, and
// the stable key that names a record across rebuilds. Drawing, the properties
// window and the inventory panel read records through views, so none of them
// moves the cursor under another.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/Bytes.h"
#include "gamedata/MapTypes.h"

namespace zorvil::mapdoc {

class CObjSet;

// Byte offsets of the record words the editor reads or changes (big-endian
// words; the selection mark is the first byte of word 0x3C).
inline constexpr size_t kHexField = 0x04;
inline constexpr size_t kOffsetXField = 0x08;
inline constexpr size_t kOffsetYField = 0x0C;
inline constexpr size_t kFrameField = 0x18;
inline constexpr size_t kDirectionField = 0x1C;
inline constexpr size_t kFrmField = 0x20;
inline constexpr size_t kFlagsField = 0x24;
inline constexpr size_t kElevationField = 0x28;
inline constexpr size_t kProtoField = 0x2C;
inline constexpr size_t kUnknown6Field = 0x30;  // set to none in a new record
inline constexpr size_t kSelectionByte = 0x3C;
inline constexpr size_t kScriptIdField = 0x40;
inline constexpr size_t kScriptIndexField = 0x44;
inline constexpr size_t kInventoryField = 0x48;
inline constexpr size_t kContainerMarkField = 0x4C;  // set to 10 when an item is added to an inventory
inline constexpr size_t kPortalOpenField = 0x58;
// Critter words after the common ones, set from the prototype in a new record.
inline constexpr size_t kAiPacketField = 0x68;
inline constexpr size_t kTeamField = 0x6C;
inline constexpr size_t kCritterUnknownField = 0x70;  // set to none in a new record
inline constexpr size_t kHitPointsField = 0x74;
// A weapon's word after the common ones: its ammunition's prototype.
inline constexpr size_t kAmmoProtoField = 0x5C;
// Exit grid words after the common ones: where the grid leads.
inline constexpr size_t kExitMapField = 0x58;
inline constexpr size_t kExitHexField = 0x5C;
inline constexpr size_t kExitElevationField = 0x60;
// Object flags (record word 0x24, prototype offset 0x14).
inline constexpr uint32_t kNoBlockFlag = 0x10;  // the object does not block its hex
inline constexpr uint32_t kLightThruFlag = 0x20000000;
inline constexpr uint32_t kShootThruFlag = 0x80000000;

// A record's byte position in the section image. Positions are invalid after
// any insertion or deletion.
using RecordPos = size_t;

struct HexPosition {
  int32_t column = 0;
  int32_t row = 0;
};
struct TypedId {
  uint32_t type = 0;
  uint32_t index = 0;  // art index or prototype number
};

// Art identifier (record word 0x20): type in bits 24-31 (24-27 for critters,
// whose bits 28-30 carry the direction code); index in bits 0-7 for critters
// (their higher bits carry animation codes), 0-15 otherwise.
inline TypedId SplitFrmId(uint32_t fid) {
  const uint32_t type = gamedata::ArtType(fid);
  return {type, type == gamedata::kCritters ? fid & 0xFF : fid & 0xFFFF};
}
// Prototype identifier (record word 0x2C): type in bits 24-31, number in bits 0-15.
inline TypedId SplitProtoId(uint32_t pid) { return {pid >> 24, pid & 0xFFFF}; }

// A name for a record that survives rebuilds (other records inserted or
// deleted); it no longer finds anything once its own record is deleted.
struct RecordKey {
  uint32_t id = 0;  // 0: no record
  bool Valid() const { return id != 0; }
  friend bool operator==(const RecordKey&, const RecordKey&) = default;
};

// A read-only view of one record at a position found by the last complete walk.
// Reading through it never moves the object set's cursor. Reads outside the
// record or the image give 0. A view reads the object set's current image: it
// is meant to be used at once, not kept across an edit that rebuilds the image
// (keep the key instead and Find it again).
class RecordView {
 public:
  RecordPos Pos() const { return m_pos; }
  RecordKey Key() const { return {m_id}; }
  int Elevation() const { return m_elevation; }  // the elevation block the walk found it in
  bool IsInventoryEntry() const { return m_entry; }
  uint32_t Length() const { return m_length; }  // record length without an entry's amount
  // Big-endian word at a byte offset of the record.
  uint32_t Word(size_t offset) const {
    if (offset > m_length || m_length - offset < 4) return 0;
    return ImageWord(m_pos + offset);
  }

  int32_t RawHex() const { return int32_t(Word(kHexField)); }
  HexPosition GetHex() const {
    const int32_t hex = RawHex();
    return {gamedata::HexColumn(hex), gamedata::HexRow(hex)};
  }
  int32_t GetOffsetX() const { return int32_t(Word(kOffsetXField)); }
  int32_t GetOffsetY() const { return int32_t(Word(kOffsetYField)); }
  uint32_t GetFrameNumber() const { return Word(kFrameField); }
  uint32_t GetDirection() const { return Word(kDirectionField); }
  uint32_t RawFrmId() const { return Word(kFrmField); }
  TypedId GetFrmId() const { return SplitFrmId(RawFrmId()); }
  uint32_t GetFlags() const { return Word(kFlagsField); }
  TypedId GetProtoId() const { return SplitProtoId(Word(kProtoField)); }
  uint32_t GetScriptId() const { return Word(kScriptIdField); }
  uint32_t GetScriptListIndex() const { return Word(kScriptIndexField); }
  uint32_t GetInventoryCount() const { return Word(kInventoryField); }
  // The amount word before an inventory entry; 0 for a top-level record.
  uint32_t GetAmount() const { return m_entry && m_pos >= 4 ? ImageWord(m_pos - 4) : 0; }
  // The selection flag: the first byte of word 0x3C.
  bool IsSelected() const {
    return m_length > kSelectionByte && m_pos + kSelectionByte < m_image->size() &&
           (*m_image)[m_pos + kSelectionByte] != 0;
  }

 private:
  friend class CObjSet;
  // `image` is the object set's image member, which a rebuild refills in place.
  RecordView(const std::vector<uint8_t>& image, RecordPos pos, uint32_t length, uint32_t id, int elevation, bool entry)
      : m_image(&image), m_pos(pos), m_length(length), m_id(id), m_elevation(elevation), m_entry(entry) {}
  uint32_t ImageWord(size_t at) const {
    return at <= m_image->size() && m_image->size() - at >= 4 ? gamedata::ReadBE32(m_image->data() + at) : 0;
  }

  const std::vector<uint8_t>* m_image;
  RecordPos m_pos;
  uint32_t m_length;
  uint32_t m_id;
  int m_elevation;
  bool m_entry;
};

}  // namespace zorvil::mapdoc
