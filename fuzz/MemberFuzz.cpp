// Member streams: the input's first bytes choose a member kind and how it is
// read; the rest is the member's bytes as stored in the archive (stored, one
// zlib stream or LZSS blocks), or its plain content to be packed by our own
// writers and read back exactly. The member is read in chunks, then positions
// are sought from the start, the current position and the end, and what is
// read there must be what the first pass read at the same place.

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "gamedata/DatFile.h"
#include "gamedata/UnLZSS.h"
#include "gamekit/DatWriter.h"

using namespace zorvil;
using gamekit::Compress;

namespace {

constexpr uint32_t kMostBytes = 256 * 1024;
constexpr const char* kName = "ART\\ITEMS\\MEMBER.FRM";

enum Kind : uint8_t { kStored2, kZlib2, kStored1, kLzss1, kPackZlib, kPackLzss, kBlock, kKinds };

// A version-2 archive whose first four bytes read 1 or 51 big-endian is taken
// for version 1, so its first member is a fixed one that never starts so.
std::vector<uint8_t> ArchiveOf(Kind kind, std::span<const uint8_t> bytes, uint32_t realSize) {
  const std::vector<uint8_t> packed(bytes.begin(), bytes.end());
  const auto v2 = [] { return gamekit::DatWriter2{}.Add("FIRST", std::string_view("FIRST")); };
  switch (kind) {
    case kStored2:
      return v2().AddRaw(kName, packed, 0, realSize).Bytes();
    case kZlib2:
      return v2().AddRaw(kName, packed, 1, realSize).Bytes();
    case kStored1:
      return gamekit::DatWriter1{}.AddRaw(kName, packed, 0x20, realSize).Bytes();
    case kLzss1:
      return gamekit::DatWriter1{}.AddRaw(kName, packed, 0x40, realSize).Bytes();
    case kPackZlib:
      return v2().Add(kName, bytes, Compress::Zlib).Bytes();
    default:
      return gamekit::DatWriter1{}.Add(kName, bytes, Compress::Lzss).Bytes();
  }
}

// One block straight into the decoder, taken out in pieces.
void DecodeOneBlock(fuzz::InputBytes& in) {
  const bool compressed = in.U8() & 1;
  const std::span<const uint8_t> block = in.Rest();
  gamedata::CunLZSS decoder;
  decoder.DecodeBlock(block.data(), static_cast<uint32_t>(block.size()), compressed);
  const uint32_t available = decoder.Available();
  if (available > gamedata::CunLZSS::kOutputSize) fuzz::Fail("a block holds more than its output buffer");
  if (!compressed && available != std::min<size_t>(block.size(), gamedata::CunLZSS::kOutputSize)) {
    fuzz::Fail("a stored block does not give its bytes");
  }
  std::vector<uint8_t> out(1000);
  uint32_t taken = 0;
  while (uint32_t got = decoder.Take(out.data(), static_cast<uint32_t>(out.size()))) taken += got;
  if (taken != available) fuzz::Fail("a block gives a different count than it held");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const auto kind = static_cast<Kind>(in.U8() % kKinds);
  if (kind == kBlock) {
    DecodeOneBlock(in);
    return 0;
  }
  const uint32_t realSize = in.U32();
  const uint32_t chunk = 1 + in.U16() % 9000;
  const uint32_t seekA = in.U32();
  const int32_t seekB = static_cast<int32_t>(in.U32());
  const std::span<const uint8_t> member = in.Rest();

  const std::filesystem::path path = fuzz::ScratchFolder() / "member.dat";
  fuzz::WriteBytes(path, ArchiveOf(kind, member, realSize));
  gamedata::TDatFile archive(path);
  if (archive.FindFile(kName) == gamedata::TDatFile::kNotFound)
    fuzz::Fail("the member of a written archive is missing");

  // First pass: the member in chunks.
  const uint32_t entrySize = archive.GetEntrySize();
  std::vector<uint8_t> whole;
  std::vector<uint8_t> buffer(chunk);
  while (whole.size() < std::min(entrySize, kMostBytes)) {
    uint32_t got = 0;
    archive.Read(buffer.data(), chunk, got);
    if (got > chunk) fuzz::Fail("a read delivers more than asked");
    if (got == 0) break;
    whole.insert(whole.end(), buffer.begin(), buffer.begin() + got);
  }
  if (whole.size() > entrySize) fuzz::Fail("a member gives more than its size");
  if ((kind == kPackZlib || kind == kPackLzss) &&
      !std::equal(whole.begin(), whole.end(), member.begin(), member.end())) {
    fuzz::Fail("a member packed by the writers reads back different");
  }
  if (whole.empty()) return 0;

  // Sought reads: each must agree with the first pass wherever both have bytes.
  const auto readPiece = [&] {
    std::vector<uint8_t> piece(64);
    uint32_t got = 0;
    archive.Read(piece.data(), static_cast<uint32_t>(piece.size()), got);
    if (got > piece.size()) fuzz::Fail("a read delivers more than asked");
    piece.resize(got);
    return piece;
  };
  const auto agree = [&](uint64_t at, const std::vector<uint8_t>& piece, const char* what) {
    for (size_t k = 0; k < piece.size() && at + k < whole.size(); ++k) {
      if (piece[k] != whole[at + k]) fuzz::Fail(std::string("a sought read differs: ") + what);
    }
  };
  const uint32_t a = seekA % static_cast<uint32_t>(whole.size());
  archive.Seek(static_cast<int32_t>(a), 0);
  const std::vector<uint8_t> first = readPiece();
  agree(a, first, "from the start");
  // Back from where that read ended.
  const uint32_t afterA = a + static_cast<uint32_t>(first.size());
  const auto back = static_cast<int32_t>(std::min<uint32_t>(afterA, 1 + seekA % 100));
  archive.Seek(-back, 1);
  agree(afterA - static_cast<uint32_t>(back), readPiece(), "back from the position");
  // From the end of the member as it stands now (a broken stream ends where it broke).
  const uint32_t sizeNow = archive.GetEntrySize();
  if (sizeNow == 0) return 0;
  const uint32_t fromEnd = 1 + static_cast<uint32_t>(seekB) % sizeNow;
  archive.Seek(-static_cast<int32_t>(fromEnd), 2);
  agree(sizeNow - fromEnd, readPiece(), "from the end");
  return 0;
}
