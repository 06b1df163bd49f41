// Member streams: stored, zlib and LZSS members read, sought and broken.
#include "gamedata/PackedFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <numeric>

#include "gamekit/Lzss.h"
#include "support/TestSupport.h"

namespace zorvil::gamedata {
namespace {

using testing::TempDir;

// Some text that compresses, and a counter pattern that does not compress much.
std::vector<uint8_t> Sample(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = 12345;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245 + 12345;
    bytes[i] = (i / 700) % 2 == 0 ? static_cast<uint8_t>("level designer "[i % 15]) : static_cast<uint8_t>(x >> 24);
  }
  return bytes;
}

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 6), Z_OK);
  out.resize(size);
  return out;
}

// An archive file holding `member` at offset 16, between filler bytes.
struct StreamFixture : ::testing::Test {
  TempDir dir;
  std::unique_ptr<CArchiveFile> file;
  static constexpr uint64_t kOffset = 16;

  CArchiveFile& Hold(const std::vector<uint8_t>& member) {
    std::vector<uint8_t> bytes(kOffset + member.size() + 16, 0xEE);
    std::copy(member.begin(), member.end(), bytes.begin() + kOffset);
    testing::WriteFile(dir / "archive.dat", bytes);
    file = std::make_unique<CArchiveFile>(dir / "archive.dat");
    return *file;
  }
};

std::vector<uint8_t> ReadAll(CFile& stream, uint32_t piece) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> buffer(piece);
  while (true) {
    uint32_t got = 0;
    stream.Read(buffer.data(), piece, got);
    if (got == 0) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + got);
  }
  return out;
}

TEST_F(StreamFixture, StoredMemberSeeksAndClamps) {
  std::vector<uint8_t> data(20);
  std::iota(data.begin(), data.end(), 0);
  CPlainFile stream(Hold(data), kOffset, 20);
  EXPECT_EQ(stream.Seek(8, 0), 8);
  uint8_t two[2] = {};
  uint32_t got = 0;
  EXPECT_TRUE(stream.Read(two, 2, got));
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(two[0], 8);
  EXPECT_EQ(two[1], 9);
  EXPECT_EQ(stream.Seek(100, 0), 20);
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(stream.Seek(-30, 1), 0);
  EXPECT_EQ(stream.Seek(-4, 2), 16);
  EXPECT_EQ(stream.Seek(0, 7), -1);
  uint8_t rest[10] = {};
  stream.Read(rest, 10, got);  // never past the member
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(rest[3], 19);
  EXPECT_FALSE(stream.Read(nullptr, 1, got));
}

TEST_F(StreamFixture, ZlibMemberReadInOneBytePiecesEqualsOneRead) {
  const std::vector<uint8_t> data = Sample(300000);  // more than one 256 KiB input chunk
  const std::vector<uint8_t> packed = Zlib(data);
  CArchiveFile& file = Hold(packed);
  C_Z_PackedFile whole(file, kOffset, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(packed.size()));
  EXPECT_EQ(ReadAll(whole, static_cast<uint32_t>(data.size())), data);
  C_Z_PackedFile bytewise(file, kOffset, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(packed.size()));
  EXPECT_EQ(ReadAll(bytewise, 1), data);
}

// Seeking a packed member of either kind: forward skips decode, backward restarts.
TEST_F(StreamFixture, PackedMembersSeekLikeFiles) {
  const std::vector<uint8_t> data = Sample(100000);
  const auto size = static_cast<uint32_t>(data.size());
  for (const bool lzss : {false, true}) {
    const std::vector<uint8_t> packed = lzss ? gamekit::LzssBlocks(data) : Zlib(data);
    CArchiveFile& file = Hold(packed);
    std::unique_ptr<CPackedFile> stream;
    if (lzss) {
      stream = std::make_unique<C_LZ_BlockFile>(file, kOffset, size, static_cast<uint32_t>(packed.size()));
    } else {
      stream = std::make_unique<C_Z_PackedFile>(file, kOffset, size, static_cast<uint32_t>(packed.size()));
    }
    struct Step {
      int32_t distance;
      int origin;
      int64_t expected;
    };
    // Each step reads 4 bytes after seeking, so relative moves start 4 further on.
    const Step steps[] = {{-4, 2, size - 4}, {10, 0, 10},       {70000, 1, 70014}, {-70005, 1, 13},
                          {-9, 1, 8},        {50000, 2, size},  {-1, 0, 0},        {99999, 0, 99999},
                          {3, 0, 3},         {-99000, 2, 1000}, {-2000, 1, 0}};
    for (const Step& s : steps) {
      EXPECT_EQ(stream->Seek(s.distance, s.origin), s.expected) << lzss << " " << s.distance << "," << s.origin;
      uint8_t four[4] = {};
      uint32_t got = 0;
      EXPECT_TRUE(stream->Read(four, 4, got));
      const size_t at = static_cast<size_t>(s.expected);
      ASSERT_EQ(got, std::min<size_t>(4, data.size() - at)) << lzss;
      EXPECT_TRUE(std::equal(four, four + got, data.begin() + static_cast<long>(at))) << lzss << " at " << at;
    }
  }
}

TEST_F(StreamFixture, BrokenZlibMemberGivesTheBytesBeforeTheError) {
  const std::vector<uint8_t> data = Sample(20000);
  std::vector<uint8_t> packed = Zlib(data);
  // A wrong check value after the last block: inflate fails after giving every byte.
  packed.back() ^= 0x55;
  const auto claimed = static_cast<uint32_t>(data.size() + 100);
  C_Z_PackedFile stream(Hold(packed), kOffset, claimed, static_cast<uint32_t>(packed.size()));
  std::vector<uint8_t> out(claimed);
  uint32_t got = 0;
  EXPECT_FALSE(stream.Read(out.data(), claimed, got));
  EXPECT_EQ(got, data.size());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
  // The member now ends where the data broke.
  uint32_t more = 0;
  stream.Read(out.data(), 10, more);
  EXPECT_EQ(more, 0u);
  EXPECT_EQ(stream.GetSize(), got);

  // A truncated stream ends early with what it holds.
  const std::vector<uint8_t> whole = Zlib(data);
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 3));
  CArchiveFile& file = Hold(cut);
  C_Z_PackedFile truncated(file, kOffset, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(cut.size()));
  const std::vector<uint8_t> partial = ReadAll(truncated, 4096);
  EXPECT_GT(partial.size(), 0u);
  EXPECT_LT(partial.size(), data.size());
  EXPECT_TRUE(std::equal(partial.begin(), partial.end(), data.begin()));
  // A packed size running past the end of the file stops at the file's end.
  C_Z_PackedFile pastEnd(file, kOffset, static_cast<uint32_t>(data.size()), 0x7FFFFFFF);
  EXPECT_LT(ReadAll(pastEnd, 4096).size(), data.size());
}

TEST_F(StreamFixture, LzssStoredBlocksAreCopiedAndReferencesRepeat) {
  // A stored first block (bit 15 set), then an LZSS block whose reference
  // points one behind the write index: 'A' and five repeats of it; then a
  // reference into the fresh ring of spaces.
  const std::vector<uint8_t> blocks{0x80, 0x03, 'x',  'y',  'z',         // stored "xyz"
                                    0x00, 0x04, 0x01, 'A',  0xEE, 0xF2,  // "A" + 5 x "A"
                                    0x00, 0x03, 0x00, 0x00, 0x01};       // 4 spaces from ring 0
  C_LZ_BlockFile stream(Hold(blocks), kOffset, 13, static_cast<uint32_t>(blocks.size()));
  const std::vector<uint8_t> out = ReadAll(stream, 64);
  EXPECT_EQ(std::string(out.begin(), out.end()), "xyzAAAAAA    ");
}

TEST_F(StreamFixture, LzssEncoderRoundTripsWithBackReferences) {
  std::vector<uint8_t> data = Sample(50000);
  const std::vector<uint8_t> blocks = gamekit::LzssBlocks(data);
  EXPECT_LT(blocks.size(), data.size());  // the text parts compress
  C_LZ_BlockFile stream(Hold(blocks), kOffset, static_cast<uint32_t>(data.size()),
                        static_cast<uint32_t>(blocks.size()));
  EXPECT_EQ(ReadAll(stream, 777), data);
}

TEST_F(StreamFixture, BrokenLzssBlocksStopInsideTheirData) {
  // The block ends in the middle of a reference: the literal before it is all.
  const std::vector<uint8_t> midItem{0x00, 0x03, 0x01, 'A', 0xEE};
  C_LZ_BlockFile first(Hold(midItem), kOffset, 100, static_cast<uint32_t>(midItem.size()));
  EXPECT_EQ(ReadAll(first, 64), std::vector<uint8_t>{'A'});
  EXPECT_EQ(first.GetSize(), 1u);

  // A block length beyond the member's packed bytes reads only the member's bytes.
  const std::vector<uint8_t> longBlock{0xFF, 0xFF, 'a', 'b', 'c'};
  C_LZ_BlockFile second(Hold(longBlock), kOffset, 100, static_cast<uint32_t>(longBlock.size()));
  EXPECT_EQ(ReadAll(second, 64), (std::vector<uint8_t>{'a', 'b', 'c'}));

  // No block header at all.
  C_LZ_BlockFile third(Hold({0x00}), kOffset, 100, 1);
  EXPECT_TRUE(ReadAll(third, 64).empty());
}

TEST(UnLzss, DecoderNeverWritesPastItsOutput) {
  CunLZSS decoder;
  // Eight references of length 18 per flag byte, for far more code than a block holds.
  std::vector<uint8_t> code;
  for (int i = 0; i < 20000; ++i) {
    code.push_back(0x00);
    for (int k = 0; k < 8; ++k) {
      code.push_back(0x00);
      code.push_back(0x0F);
    }
  }
  decoder.DecodeBlock(code.data(), static_cast<uint32_t>(code.size()), true);
  EXPECT_LE(decoder.Available(), CunLZSS::kOutputSize);
  EXPECT_GT(decoder.Available(), CunLZSS::kOutputSize - 18);
}

}  // namespace
}  // namespace zorvil::gamedata
