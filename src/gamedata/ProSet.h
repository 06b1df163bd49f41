#pragma once
// CProSet: the PRO prototype files, loaded on demand through the game-file
// lookup and kept for the rest of the run, with the marks of the prototypes the
// open map uses and the few fields the editor reads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamedata/ListFiles.h"
#include "gamedata/MapTypes.h"

namespace zorvil::gamedata {

class CUtilites;
class CLog;

// One prototype: its used mark and the bytes of its PRO file.
//
// Field reads never look outside ProData: a field that is not wholly inside
// the bytes read (a prototype whose file was not found, or a file shorter than
// the field's offset + width) reads as 0.
struct CPro {
  bool Used = false;
  std::vector<uint8_t> ProData;

  // True once the file was found and read (even when it was empty or short).
  bool Loaded() const { return m_loaded; }

  uint32_t NameMsg() const { return Field32(0x04); }  // the description is NameMsg() + 1
  uint32_t Fid() const { return Field32(0x08); }
  uint16_t FidLow() const { return Field16(0x0A); }  // art index in bits 0-11
  uint32_t Flags() const { return Field32(0x14); }
  static constexpr size_t kSubtypeField = 0x20;  // items, scenery
  uint32_t Subtype() const { return Field32(kSubtypeField); }
  uint32_t AiPacket() const { return Field32(0x24); }                      // critters
  uint32_t Team() const { return Field32(0x28); }                          // critters
  static constexpr size_t kInvenFidField = 0x34;  // items: the inventory picture's art identifier
  bool HoldsInvenFid() const { return Holds(kInvenFidField, 4); }
  uint16_t InvenFidLow() const { return Field16(kInvenFidField + 2); }
  uint32_t MaxHitPoints() const { return Field32(0x4C) + Field32(0xD8); }  // critters: base + bonus

  // The big-endian value at `offset`, or 0 when it is not wholly present.
  uint32_t Field32(size_t offset) const;
  uint16_t Field16(size_t offset) const;
  bool Holds(size_t offset, size_t width) const { return offset <= ProData.size() && width <= ProData.size() - offset; }

 private:
  friend class CProSet;
  bool m_loaded = false;
};

class CProSet {
 public:
  // One table per object type 0..5 with an element per line of the type's
  // prototype list plus element 0, which no prototype uses. Reads nothing.
  CProSet(CUtilites& utilites, const CListFiles& lists, const CLog& log);

  // True only when construction was cut short (out of memory).
  bool Failed() const { return m_failed; }

  // Marks the prototype (type: low 8 bits, index: low 16 bits) as used when
  // `markUsed`, and reads its PRO file unless it is already loaded. Index 0,
  // an index past the list, or a type without prototypes: nothing happens.
  // A file that is not found is logged and tried again on the next call.
  void LoadPro(uint32_t type, uint32_t index, bool markUsed);

  // LoadPro with marking, then the subtype (offset 0x20); 0 when the prototype
  // cannot be found or its file is too short.
  uint32_t GetProSubtype(uint32_t type, uint32_t index);
  // The subtype, or nullopt when the prototype cannot be found or its file is too short to hold one.
  std::optional<uint32_t> FindProSubtype(uint32_t type, uint32_t index);

  // Clears every used mark and count; loaded files stay.
  void ResetProUsage();

  // The game path of a prototype's PRO file (type and index masked as in
  // LoadPro), or nullopt for index 0, an index past the list or a type
  // without prototypes.
  static std::optional<std::string> ProPath(const CListFiles::ProtoTextLists& lists, uint32_t type, uint32_t index);
  // PRO files read ahead, by their ProPath: a prototype read while they are
  // given takes its file's bytes from here (logged as if read) instead of
  // asking the lookup. Replaces what was given before; empty ends it.
  void UsePrefetched(std::unordered_map<std::string, std::vector<uint8_t>> files) { m_prefetched = std::move(files); }

  // Per type, how many of its prototypes are marked used.
  std::array<int, kProtoTypeCount> UsedCount{};

  // The element of a prototype (same masking as LoadPro), nullptr outside the tables.
  const CPro* Element(uint32_t type, uint32_t index) const;
  // Lines of the type's prototype list when the tables were made; 0 for other types.
  uint32_t ListCount(uint32_t type) const;

 private:
  CPro* Find(uint32_t type, uint32_t index);
  void ReadProFile(uint32_t type, uint32_t index, CPro& pro);

  CUtilites& m_utilites;
  const CListFiles& m_lists;
  const CLog& m_log;
  std::array<std::vector<CPro>, kProtoTypeCount> m_tables;
  bool m_failed = true;
  std::unordered_map<std::string, std::vector<uint8_t>> m_prefetched;
};

}  // namespace zorvil::gamedata
