#include "gamedata/DatFile.h"

#include <algorithm>
#include <cstring>

#include "gamedata/Bytes.h"
#include "gamedata/GamePath.h"
#include "gamedata/PackedFile.h"

namespace zorvil::gamedata {

namespace {

constexpr uint32_t kNone = UINT32_MAX;
// The bytes of an entry in the version-2 form besides its name.
constexpr size_t kEntryFixed = 17;

// Only for the tree in memory, whose entries were checked when the directory was read.
uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void AppendLE32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 24));
}

// Everything up to and including the last backslash; empty without one.
std::string_view DirectoryPart(std::string_view name) {
  const size_t slash = name.rfind('\\');
  return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
}

// The most bytes a member's packed data can unpack to: zlib gives at most 1032
// bytes per byte of input, LZSS 144 bytes per 17 bytes of code.
uint64_t MostUnpacked(uint64_t packed, bool stored, bool isDat1) {
  if (stored) return packed;
  return isDat1 ? packed * 9 : packed * 1032;
}

// Reads from the start of an archive file, loading the bytes as the reads
// reach them, a chunk at a time (never past the file's end). A read or a count
// that needs more than the file holds is a FormatError. A span handed out stays
// valid until the next read.
class HeadReader {
 public:
  static constexpr size_t kChunk = 64 * 1024;

  explicit HeadReader(const CArchiveFile& file) : m_file(file) {}

  uint8_t U8(const char* what) { return *Take(1, what); }
  uint32_t U32(const char* what) { return ReadBE32(Take(4, what)); }
  std::span<const uint8_t> Bytes(size_t count, const char* what) { return {Take(count, what), count}; }
  void Skip(size_t count, const char* what) { Take(count, what); }
  // Fails unless count * size more bytes are in the file; loads nothing.
  void RequireItems(uint64_t count, size_t size, const char* what) const {
    if (count > (m_file.Size() - m_pos) / size) throw FormatError(std::string("count too large for ") + what, m_pos);
  }
  size_t Offset() const { return m_pos; }
  // The bytes loaded so far, from the start of the file.
  std::span<const uint8_t> Loaded() const { return m_bytes; }

 private:
  const uint8_t* Take(size_t count, const char* what) {
    if (count > m_file.Size() - m_pos) throw FormatError(std::string("file ends inside ") + what, m_pos);
    const size_t end = m_pos + count;
    if (end > m_bytes.size()) {
      const size_t loaded = m_bytes.size();
      const auto target = static_cast<size_t>(std::min<uint64_t>(m_file.Size(), std::max(end, loaded + kChunk)));
      m_bytes.resize(target);
      if (!m_file.ReadAt(loaded, m_bytes.data() + loaded, target - loaded)) {
        throw FormatError(std::string("unreadable ") + what, loaded);
      }
    }
    const uint8_t* p = m_bytes.data() + m_pos;
    m_pos = end;
    return p;
  }

  const CArchiveFile& m_file;
  std::vector<uint8_t> m_bytes;
  size_t m_pos = 0;
};

}  // namespace

TDatFile::TDatFile(const std::filesystem::path& path) : m_file(path) {
  if (!m_file.IsOpen()) return;
  try {
    m_usable = ReadDirectory();
    if (m_usable) BuildIndex();
  } catch (const FormatError&) {
    m_usable = false;
  } catch (const std::bad_alloc&) {
    m_usable = false;
  }
  if (!m_usable) {
    m_tree.clear();
    m_entryOffsets.clear();
    m_dirIndex.clear();
    m_slots.clear();
  }
}

TDatFile::~TDatFile() = default;

// The last 8 bytes hold TreeSize and DataSize (little-endian). The first word,
// read big-endian, is the version-1 directory count: 1 or 51 means version 1.
bool TDatFile::ReadDirectory() {
  const uint64_t size = m_file.Size();
  if (size < 8) return false;
  uint8_t tail[8];
  uint8_t head[4];
  if (!m_file.ReadAt(size - 8, tail, 8) || !m_file.ReadAt(0, head, 4)) return false;
  BeReader end{tail};
  const uint32_t treeSize = end.LE32("TreeSize");
  const uint32_t dataSize = end.LE32("DataSize");
  const uint32_t first = BeReader{head}.U32("first word");
  m_isDat1 = first == 1 || first == 51;
  if (m_isDat1) return ReadTree1();
  if (dataSize != size) return false;
  return ReadTree2(treeSize);
}

// Version 2: the file count and TreeSize - 4 bytes of entries end 8 bytes
// before the end of the file. The entries are the tree as they stand.
bool TDatFile::ReadTree2(uint32_t treeSize) {
  const uint64_t size = m_file.Size();
  if (treeSize < 4 || uint64_t{treeSize} + 8 > size) return false;
  const uint64_t start = size - 8 - treeSize + 4;  // after the file count, which is not used
  m_tree.assign(treeSize - 4, 0);
  if (!m_file.ReadAt(start, m_tree.data(), m_tree.size())) return false;
  // Entries up to the first one that does not fit in the tree.
  BeReader r{m_tree};
  while (r.Remaining() >= kEntryFixed) {
    const auto at = static_cast<uint32_t>(r.Offset());
    const uint32_t nameLength = r.LE32("name length");
    if (nameLength > r.Remaining() - (kEntryFixed - 4)) break;
    r.Skip(nameLength + kEntryFixed - 4, "entry");
    m_entryOffsets.push_back(at);
  }
  return true;
}

// Version 1 (big-endian): the directory count D at 0, 12 unused bytes, D names
// (a length byte and the characters); then per directory a file count F, 12
// unused bytes and F entries of a length byte, the file name, attributes,
// offset, real size and packed size. Converted to version-2 entries whose
// names carry the directory and a backslash (none for a one-character name,
// the root "."). The directory lies at the start of the file and is loaded as
// its reads reach it; counts that need more bytes than the file holds refuse
// the archive before anything more is read.
bool TDatFile::ReadTree1() {
  HeadReader head{m_file};
  const uint32_t dirCount = head.U32("directory count");
  head.Skip(12, "archive header");
  head.RequireItems(dirCount, 1, "directory names");
  std::vector<std::string> prefixes;
  for (uint32_t d = 0; d < dirCount; ++d) {
    const uint8_t length = head.U8("directory name length");
    const std::span<const uint8_t> name = head.Bytes(length, "directory name");
    prefixes.push_back(length <= 1 ? std::string() : std::string(name.begin(), name.end()) + '\\');
  }
  const size_t blocksStart = head.Offset();
  // First pass: checks the blocks, loads them and sizes the converted tree.
  size_t treeSize = 0;
  for (const std::string& prefix : prefixes) {
    const uint32_t fileCount = head.U32("file count");
    head.Skip(12, "directory block header");
    head.RequireItems(fileCount, 17, "file entries");
    for (uint32_t f = 0; f < fileCount; ++f) {
      const uint8_t length = head.U8("file name length");
      head.Skip(length + 16u, "file entry");
      treeSize += prefix.size() + length + kEntryFixed;
    }
  }
  // Second pass over the loaded directory: the entries in the version-2 form.
  m_tree.clear();
  m_tree.reserve(treeSize);
  BeReader r{head.Loaded(), blocksStart};
  for (const std::string& prefix : prefixes) {
    const uint32_t fileCount = r.U32("file count");
    r.Skip(12, "directory block header");
    for (uint32_t f = 0; f < fileCount; ++f) {
      const uint8_t length = r.U8("file name length");
      const std::span<const uint8_t> name = r.Bytes(length, "file name");
      const uint32_t attributes = r.U32("attributes");
      const uint32_t offset = r.U32("offset");
      const uint32_t realSize = r.U32("real size");
      const uint32_t packedSize = r.U32("packed size");
      m_entryOffsets.push_back(static_cast<uint32_t>(m_tree.size()));
      AppendLE32(m_tree, static_cast<uint32_t>(prefix.size() + length));
      m_tree.insert(m_tree.end(), prefix.begin(), prefix.end());
      m_tree.insert(m_tree.end(), name.begin(), name.end());
      m_tree.push_back(attributes == 0x40 ? 1 : 0);
      AppendLE32(m_tree, realSize);
      AppendLE32(m_tree, packedSize);
      AppendLE32(m_tree, offset);
    }
  }
  return true;
}

// DirIndex lists each run of entries of one directory (upper case, ASCII
// letters) at its first entry, up to kMaxDirectories runs. Lookups start at
// the run of the path's directory and scan on to the end of the tree; the
// name table gives the entry that scan reaches (see FindEntry) without walking the tree.
void TDatFile::BuildIndex() {
  const size_t count = m_entryOffsets.size();
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += Entry(i).name.size();
  m_foldedNames.resize(total);
  m_foldedSpans.resize(count);
  size_t slotCount = 16;
  while (slotCount < count * 2) slotCount *= 2;
  m_slots.assign(slotCount, Slot{kNone, 0, {0, 0}});
  std::string lastDirectory;
  std::string directory;
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    const auto index = static_cast<uint32_t>(i);
    const std::string_view name = Entry(i).name;
    AnsiUpperInto(name, m_foldedNames.data() + at);
    m_foldedSpans[i] = {static_cast<uint32_t>(at), static_cast<uint32_t>(name.size())};
    at += name.size();
    const uint32_t hash = HashOf(FoldedName(index));
    Slot& slot = m_slots[SlotOf(FoldedName(index), hash)];
    if (slot.index == kNone) slot = {index, hash, m_foldedSpans[i]};  // later entries of a name are never reached

    const std::string_view part = DirectoryPart(name);
    if (part.empty() || m_dirIndex.size() >= kMaxDirectories) continue;
    directory.assign(part);
    for (char& c : directory) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (directory == lastDirectory) continue;
    lastDirectory = directory;
    m_dirIndex.push_back({directory, index});
  }
}

uint32_t TDatFile::HashOf(std::string_view folded) {
  const size_t h = std::hash<std::string_view>{}(folded);
  return static_cast<uint32_t>(h ^ (h >> 32));
}

size_t TDatFile::SlotOf(std::string_view folded, uint32_t hash) const {
  const size_t mask = m_slots.size() - 1;
  size_t at = hash & mask;
  while (true) {
    const Slot& slot = m_slots[at];
    if (slot.index == kNone) return at;
    if (slot.hash == hash && slot.name.length == folded.size() &&
        std::memcmp(m_foldedNames.data() + slot.name.offset, folded.data(), folded.size()) == 0) {
      return at;
    }
    at = (at + 1) & mask;
  }
}

DatEntry TDatFile::Entry(size_t index) const {
  if (index >= m_entryOffsets.size()) return {};
  const uint8_t* p = m_tree.data() + m_entryOffsets[index];
  const uint32_t length = ReadLE32(p);
  DatEntry entry;
  entry.name = std::string_view(reinterpret_cast<const char*>(p + 4), length);
  p += 4 + length;
  entry.type = p[0];
  entry.realSize = ReadLE32(p + 1);
  entry.packedSize = ReadLE32(p + 5);
  entry.offset = ReadLE32(p + 9);
  return entry;
}

// The lookup scans from the first entry of the path's directory in DirIndex
// (from the tree's start when the directory is not listed) to the first entry
// whose name equals the path ignoring case and trailing blanks. That start
// never lies after the first entry of the name: the name's directory was
// listed at or before that entry's run, or not at all. So the scan always
// reaches the first entry of the name in tree order, which the name table
// gives at once.
int64_t TDatFile::FindEntry(const std::string& path) {
  if (m_slots.empty()) return -1;
  std::string_view target = path;
  while (!target.empty() && static_cast<uint8_t>(target.back()) <= 0x20) target.remove_suffix(1);
  m_scratch.resize(target.size());
  AnsiUpperInto(target, m_scratch.data());
  const uint32_t index = m_slots[SlotOf(m_scratch, HashOf(m_scratch))].index;
  return index == kNone ? -1 : int64_t{index};
}

intptr_t TDatFile::FindFile(const std::string& path) {
  m_openMember.reset();
  if (!m_usable) return kNotFound;
  const int64_t index = FindEntry(path);
  return index < 0 ? kNotFound : OpenEntry(static_cast<size_t>(index));
}

// A member's sizes are cut to what its bytes in the file can give, so that a
// broken directory never makes a reader ask for more than the archive holds.
intptr_t TDatFile::OpenEntry(size_t index) {
  m_openMember.reset();
  if (!m_usable || index >= m_entryOffsets.size()) return kNotFound;
  const DatEntry entry = Entry(index);
  const bool stored = entry.type == 0;
  const uint64_t inFile = entry.offset < m_file.Size() ? m_file.Size() - entry.offset : 0;
  const auto packed = static_cast<uint32_t>(std::min<uint64_t>(stored ? entry.realSize : entry.packedSize, inFile));
  const auto size = static_cast<uint32_t>(std::min<uint64_t>(entry.realSize, MostUnpacked(packed, stored, m_isDat1)));
  if (stored) {
    m_openMember = std::make_unique<CPlainFile>(m_file, entry.offset, size);
  } else if (m_isDat1) {
    m_openMember = std::make_unique<C_LZ_BlockFile>(m_file, entry.offset, size, packed);
  } else {
    m_openMember = std::make_unique<C_Z_PackedFile>(m_file, entry.offset, size, packed);
  }
  return Handle();
}

bool TDatFile::Seek(int32_t distance, int origin) {
  if (!m_file.IsOpen() || !m_openMember) return false;
  m_openMember->Seek(distance, origin);
  return true;
}

bool TDatFile::Read(void* buffer, uint32_t count, uint32_t& bytesRead) {
  if (!m_file.IsOpen() || buffer == nullptr || !m_openMember) return false;
  if (count == 0) return true;
  m_openMember->Read(buffer, count, bytesRead);
  return true;
}

uint32_t TDatFile::GetEntrySize() const {
  if (!m_file.IsOpen() || !m_openMember) return 0;
  return m_openMember->GetSize();
}

}  // namespace zorvil::gamedata
