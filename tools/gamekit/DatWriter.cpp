/*
 * Builds two archive formats in memory from members added one at a time. Each Add packs its data
 * at once, or copies it as it is, and hands the result to AddRaw, which stores it with a type or
 * attribute value and the unpacked size. Nothing is laid out until Bytes, which leaves the members
 * unchanged, so it can be called again after more have been added. Version 2 puts the data first
 * and can note offsets as it goes; version 1 puts the directory first and must work out its length
 * before writing an offset.
 */
#include "gamekit/DatWriter.h"

#include <zlib.h>

#include <stdexcept>

#include "gamedata/Bytes.h"
#include "gamekit/Lzss.h"

namespace zorvil::gamekit {

namespace {

// Makes a view without copying, so the text must outlive its use; both Add overloads pack or copy
// it before they return.
std::span<const uint8_t> TextBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Every count, size and offset passes through here, so a value that does not fit the 32-bit field
// throws instead of wrapping.
uint32_t Size32(size_t size) {
  if (size > UINT32_MAX) throw std::length_error("archive larger than 4 GiB");
  return static_cast<uint32_t>(size);
}

void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// compressBound gives the worst-case size, so the buffer is large enough for one call. compress2
// then overwrites size with the length really used, and the resize cuts the unused tail, which
// would otherwise count towards the packed size.
std::vector<uint8_t> ZlibBytes(std::span<const uint8_t> data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib compression failed");
  }
  out.resize(size);
  return out;
}

}  // namespace

// ---- version 2

DatWriter2& DatWriter2::Add(std::string name, std::span<const uint8_t> data, Compress compress) {
  if (compress == Compress::Lzss) throw std::invalid_argument("version-2 archives hold stored or zlib members");
  const bool zlib = compress == Compress::Zlib;
  std::vector<uint8_t> packed = zlib ? ZlibBytes(data) : std::vector<uint8_t>(data.begin(), data.end());
  return AddRaw(std::move(name), std::move(packed), zlib ? 1 : 0, Size32(data.size()));
}

DatWriter2& DatWriter2::Add(std::string name, std::string_view text, Compress compress) {
  return Add(std::move(name), TextBytes(text), compress);
}

// Nothing is checked here, neither the type against the bytes nor the name against earlier ones; a
// repeated name gives a second entry.
DatWriter2& DatWriter2::AddRaw(std::string name, std::vector<uint8_t> packed, uint8_t type, uint32_t realSize) {
  m_members.push_back({std::move(name), std::move(packed), type, realSize});
  return *this;
}

std::vector<uint8_t> DatWriter2::Bytes() const {
  std::vector<uint8_t> out;
  std::vector<uint32_t> offsets;
  for (const Member& m : m_members) {
    offsets.push_back(Size32(out.size()));
    out.insert(out.end(), m.packed.begin(), m.packed.end());
  }
  // Everything from here on is the tree, so its length can be taken by subtraction at the end.
  const size_t treeStart = out.size();
  PutLE32(out, Size32(m_members.size()));
  for (size_t i = 0; i < m_members.size(); ++i) {
    const Member& m = m_members[i];
    PutLE32(out, Size32(m.name.size()));
    out.insert(out.end(), m.name.begin(), m.name.end());
    out.push_back(m.type);
    PutLE32(out, m.realSize);
    PutLE32(out, Size32(m.packed.size()));
    PutLE32(out, offsets[i]);
  }
  // For one stored member "A.TXT" of 3 bytes the tree is 4 + 22 = 26 bytes, and the file is 3 + 26
  // + 8 = 37.
  PutLE32(out, Size32(out.size() - treeStart));  // TreeSize, the file count included
  PutLE32(out, Size32(out.size() + 4));          // DataSize: the whole file
  return out;
}

// ---- version 1

DatWriter1& DatWriter1::Add(std::string name, std::span<const uint8_t> data, Compress compress) {
  if (compress == Compress::Zlib) throw std::invalid_argument("version-1 archives hold stored or LZSS members");
  const bool lzss = compress == Compress::Lzss;
  std::vector<uint8_t> packed = lzss ? LzssBlocks(data) : std::vector<uint8_t>(data.begin(), data.end());
  return AddRaw(std::move(name), std::move(packed), lzss ? 0x40 : 0x20, Size32(data.size()));
}

DatWriter1& DatWriter1::Add(std::string name, std::string_view text, Compress compress) {
  return Add(std::move(name), TextBytes(text), compress);
}

DatWriter1& DatWriter1::AddRaw(std::string name, std::vector<uint8_t> packed, uint32_t attributes, uint32_t realSize) {
  const size_t slash = name.rfind('\\');
  // Splits at the last backslash: "ART\\TILES\\X.FRM" gives "ART\\TILES" and "X.FRM". A leading
  // backslash alone gives an empty directory, which is refused.
  std::string directory = slash == std::string::npos ? "." : name.substr(0, slash);
  std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  // Bytes writes each name length as a single byte, hence the limit of 255.
  if (directory.empty() || directory.size() > 255 || file.size() > 255) {
    throw std::invalid_argument("version-1 names are 1 to 255 characters: " + name);
  }
  // A one-character directory name stands for the root and adds no directory part.
  if (directory.size() == 1 && directory != ".") {
    throw std::invalid_argument("version-1 directory names of one character are read as the root: " + name);
  }
  m_members.push_back({std::move(directory), std::move(file), std::move(packed), attributes, realSize});
  return *this;
}

std::vector<uint8_t> DatWriter1::Bytes() const {
  std::vector<std::string> directories;
  // Runs parallel to directories: members[d] lists the files of directories[d], so both must grow
  // together.
  std::vector<std::vector<const Member*>> members;
  for (const Member& m : m_members) {
    size_t d = 0;
    while (d < directories.size() && directories[d] != m.directory) ++d;
    if (d == directories.size()) {
      directories.push_back(m.directory);
      members.emplace_back();
    }
    members[d].push_back(&m);
  }
  if (directories.size() > 51) throw std::length_error("a version-1 archive holds at most 51 directories");
  // Filling happens after grouping, so the added "." entries stay empty and the real directories
  // keep their places. An archive without members also gets 51.
  if (directories.empty() || (directories.size() > 1 && directories.size() < 51)) {
    while (directories.size() < 51) {
      directories.push_back(".");
      members.emplace_back();
    }
  }
  // The directory first, to learn where the data starts.
  size_t directorySize = 16;
  // These sums must match the writing below byte for byte, or every offset is wrong. One directory
  // "ART" holding "X.FRM" takes 16 + 4 + 16 + 22 = 58 bytes, so its data starts at 58.
  for (const std::string& d : directories) directorySize += 1 + d.size();
  for (const auto& files : members) {
    directorySize += 16;
    for (const Member* m : files) directorySize += 17 + m->file.size();
  }
  std::vector<uint8_t> out;
  PutBE32(out, Size32(directories.size()));
  out.resize(16, 0);
  for (const std::string& d : directories) {
    out.push_back(static_cast<uint8_t>(d.size()));
    out.insert(out.end(), d.begin(), d.end());
  }
  size_t dataOffset = directorySize;
  for (const auto& files : members) {
    PutBE32(out, Size32(files.size()));
    out.resize(out.size() + 12, 0);
    for (const Member* m : files) {
      out.push_back(static_cast<uint8_t>(m->file.size()));
      out.insert(out.end(), m->file.begin(), m->file.end());
      PutBE32(out, m->attributes);
      PutBE32(out, Size32(dataOffset));
      PutBE32(out, m->realSize);
      PutBE32(out, Size32(m->packed.size()));
      dataOffset += m->packed.size();
    }
  }
  // Same nested order as the entries above, since dataOffset was advanced in that order.
  for (const auto& files : members) {
    for (const Member* m : files) out.insert(out.end(), m->packed.begin(), m->packed.end());
  }
  // The reader takes TreeSize and DataSize from the last 8 bytes of any archive;
  // a version-1 file simply ends with its last member.
  return out;
}

}  // namespace zorvil::gamekit
