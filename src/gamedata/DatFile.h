#pragma once
// TDatFile: one game archive of either layout. Reads the directory once into
// memory (a version-1 directory converted to the version-2 entry form), finds
// members by game-relative path and serves one open member at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/ArchiveFile.h"

namespace zorvil::gamedata {

class CFile;

// One directory entry in the version-2 form.
struct DatEntry {
  std::string_view name;  // as stored: backslashes, any case
  uint8_t type = 0;       // 0 stored, anything else compressed
  uint32_t realSize = 0;
  uint32_t packedSize = 0;
  uint32_t offset = 0;
};

class TDatFile {
 public:
  static constexpr size_t kMaxDirectories = 1024;
  static constexpr intptr_t kNotFound = -1;

  // Never fails outward: a missing or unreadable archive simply finds nothing.
  explicit TDatFile(const std::filesystem::path& path);
  ~TDatFile();
  TDatFile(const TDatFile&) = delete;
  TDatFile& operator=(const TDatFile&) = delete;

  // Ends the open member, then looks the path up (ignoring case and trailing
  // blanks). Found: the member is open and the archive's handle is returned;
  // otherwise kNotFound.
  intptr_t FindFile(const std::string& path);
  // Opens the entry at `index` (tree order) as FindFile would; kNotFound when out of range.
  intptr_t OpenEntry(size_t index);

  // False when the archive is unusable or no member is open.
  bool Seek(int32_t distance, int origin);
  // False when the archive is unusable, the buffer is missing or no member is
  // open; true for count 0 (bytesRead untouched).
  bool Read(void* buffer, uint32_t count, uint32_t& bytesRead);
  // Unpacked size of the open member (never more than its data can give); 0 without one.
  uint32_t GetEntrySize() const;

  // The archive file's handle, the value FindFile returns; -1 when not open.
  intptr_t Handle() const { return m_file.Handle(); }
  // The file is open and its directory was read.
  bool IsUsable() const { return m_usable; }
  bool IsDat1() const { return m_isDat1; }
  // Bytes read from the archive file so far (the directory and any members).
  uint64_t BytesRead() const { return m_file.BytesRead(); }

  // Index of the entry a lookup of `path` reaches, or -1; opens nothing.
  int64_t FindEntry(const std::string& path);

  size_t EntryCount() const { return m_entryOffsets.size(); }
  DatEntry Entry(size_t index) const;

  struct DirIndexItem {
    std::string path;     // upper case, with the trailing backslash
    uint32_t firstEntry;  // index of its first entry
  };
  const std::vector<DirIndexItem>& DirIndex() const { return m_dirIndex; }

 private:
  bool ReadDirectory();
  bool ReadTree2(uint32_t treeSize);
  bool ReadTree1();
  void BuildIndex();
  std::string_view FoldedName(uint32_t index) const {
    return {m_foldedNames.data() + m_foldedSpans[index].offset, m_foldedSpans[index].length};
  }
  // The slot holding `folded`'s first entry, or the empty slot where it would go.
  size_t SlotOf(std::string_view folded, uint32_t hash) const;
  static uint32_t HashOf(std::string_view folded);

  CArchiveFile m_file;
  bool m_usable = false;
  bool m_isDat1 = false;
  // All entries in the version-2 form, back to back.
  std::vector<uint8_t> m_tree;
  std::vector<uint32_t> m_entryOffsets;
  std::vector<DirIndexItem> m_dirIndex;
  // Upper-cased names of all entries, back to back, and where each one lies.
  std::string m_foldedNames;
  struct NameSpan {
    uint32_t offset;
    uint32_t length;
  };
  std::vector<NameSpan> m_foldedSpans;
  // Open-addressed hash table of the first entry of each folded name, with
  // the name's hash and place so that a probe touches one slot and one name.
  struct Slot {
    uint32_t index;
    uint32_t hash;
    NameSpan name;
  };
  std::vector<Slot> m_slots;
  // Scratch space for folding a looked-up path.
  std::string m_scratch;
  std::unique_ptr<CFile> m_openMember;
};

}  // namespace zorvil::gamedata
