#pragma once
// CScriptBuf: the map's script instances, five kinds of fixed-size entries,
// held in file byte order and written back in blocks of 16 slots.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gamedata/Bytes.h"

namespace zorvil::mapdoc {

class CScriptBuf {
 public:
  static constexpr int kKinds = 5;
  static constexpr uint32_t kSlotsPerBlock = 16;
  static constexpr uint32_t kFooterSize = 8;
  static constexpr uint32_t kFillerSlotSize = 64;
  static constexpr uint8_t kFiller = 0xCC;
  static constexpr uint32_t kNoScript = 0xFFFFFFFF;  // script identifier or index -1
  // Kind 3 is created for objects that are not critters, kind 4 for critters.
  static constexpr int kObjectKind = 3;
  static constexpr int kCritterKind = 4;

  // Entry size in bytes of a kind: 16, 18, 17, 16, 16 words.
  static constexpr uint32_t EntrySize(int kind) { return kind == 1 ? 72 : kind == 2 ? 68 : 64; }
  // A slot's size follows from its first byte: 1 gives 72, 2 gives 68, anything else 64.
  static constexpr uint32_t SlotSize(uint8_t firstByte) { return EntrySize(firstByte <= 2 ? firstByte : 0); }

  // Reads the five kinds from the reader's position and leaves it at the
  // objects section. Throws FormatError when a count is larger than the bytes
  // left or the data ends inside a block. Replaces what was held only on
  // success. The section's bytes are kept as read (leftover bytes in empty
  // slots and their sizes included) until an entry is created or changed.
  void Read(gamedata::BeReader& reader);

  // Zero-filled room for `count` entries of the kind.
  void ReserveKind(int kind, uint32_t count);
  // Appends a copy of the first EntrySize(kind) bytes of `entry`.
  void AddEntry(std::span<const uint8_t> entry, int kind);
  // Appends a new entry numbered one above the kind's highest number and
  // returns its identifier (kind << 24 | number); word 3 (the index) is -1.
  uint32_t CreateScript(int kind);
  // Writes `index` into word 3 of every entry whose identifier is `id`.
  void SetScriptIndex(uint32_t id, uint32_t index);
  // Whether an entry with this identifier is held (live or detached).
  bool HasScript(uint32_t id) const;

  // The kind's count word as it stood in the file (0 for a buffer not read from one).
  uint32_t FileCount(int kind) const { return m_kinds[size_t(kind)].fileCount; }
  uint32_t EntryCount(int kind) const { return m_kinds[size_t(kind)].count; }
  int32_t HighestNumber(int kind) const { return m_kinds[size_t(kind)].highest; }
  std::span<const uint8_t> Entry(int kind, uint32_t i) const;
  // Entries whose index (word 3) is not -1: those a save writes.
  uint32_t LiveCount(int kind) const;

  // Appends the section. Unchanged since it was read, exactly the bytes read;
  // otherwise per kind the live count, then the live entries in blocks of 16
  // slots with their footers, the last block filled with 0xCC slots.
  void WriteTo(std::vector<uint8_t>& out) const;
  // Whether the section will be written exactly as read.
  bool AsRead() const { return m_asRead; }

  // Same entries, same bytes as read and the same choice of what a save writes.
  friend bool operator==(const CScriptBuf&, const CScriptBuf&) = default;
  // The bytes the buffer holds (what a copy of it costs).
  size_t HeldBytes() const;

  // The whole held state (every entry, detached ones too, the counts, the
  // bytes as read), as the edit journal keeps a step's scripts: ReadState
  // gives back an equal buffer. ReadState throws FormatError for bytes that
  // are not such a state and then keeps what was held.
  void WriteState(std::vector<uint8_t>& out) const;
  void ReadState(gamedata::BeReader& reader);

 private:
  struct Kind {
    uint32_t count = 0;
    uint32_t fileCount = 0;
    int32_t highest = -1;
    std::vector<uint8_t> entries;  // count * EntrySize(kind) bytes
    friend bool operator==(const Kind&, const Kind&) = default;
  };
  std::array<Kind, kKinds> m_kinds;
  std::vector<uint8_t> m_read;  // the section's bytes as read
  bool m_asRead = false;        // nothing changed since: m_read is what is written
};

}  // namespace zorvil::mapdoc
