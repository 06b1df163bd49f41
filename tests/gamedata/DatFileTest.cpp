// Game archives of both layouts: recognition, directory reading, lookups and
// broken directories.
#include "gamedata/DatFile.h"

#include <gtest/gtest.h>

#include "gamedata/Bytes.h"
#include "gamedata/GamePath.h"
#include "gamekit/DatWriter.h"
#include "support/TestSupport.h"

namespace zorvil::gamedata {
namespace {

using gamekit::Compress;
using gamekit::DatWriter1;
using gamekit::DatWriter2;
using testing::TempDir;

// Writes the archive bytes to a file and opens it.
struct ArchiveFixture : ::testing::Test {
  TempDir dir;
  int serial = 0;

  std::unique_ptr<TDatFile> Open(const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = dir / ("archive" + std::to_string(serial++) + ".dat");
    testing::WriteFile(path, bytes);
    return std::make_unique<TDatFile>(path);
  }
};

// The member found for `path`, read in one go; "<not found>" when absent.
std::string ReadMember(TDatFile& dat, const std::string& path) {
  if (dat.FindFile(path) == TDatFile::kNotFound) return "<not found>";
  std::string bytes(dat.GetEntrySize(), '\0');
  uint32_t got = 0;
  EXPECT_TRUE(dat.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), got));
  bytes.resize(got);
  return bytes;
}

void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(ArchiveFixture, LookupsIgnoreCaseAndTrailingBlanksInBothLayouts) {
  const std::string text = "stored text";
  const std::string packed(3000, 'z');
  const auto v2 = Open(
      DatWriter2{}.Add("art\\tiles\\grass.frm", text).Add("PROTO\\ITEMS\\ITEMS.LST", packed, Compress::Zlib).Bytes());
  const auto v1 = Open(
      DatWriter1{}.Add("art\\tiles\\grass.frm", text).Add("PROTO\\ITEMS\\ITEMS.LST", packed, Compress::Lzss).Bytes());
  EXPECT_FALSE(v2->IsDat1());
  EXPECT_TRUE(v1->IsDat1());
  for (TDatFile* dat : {v2.get(), v1.get()}) {
    EXPECT_EQ(ReadMember(*dat, "ART\\TILES\\GRASS.FRM"), text);
    EXPECT_EQ(ReadMember(*dat, "Art\\Tiles\\grass.frm \t\r\n"), text);
    EXPECT_EQ(ReadMember(*dat, "proto\\items\\items.lst"), packed);
    EXPECT_EQ(ReadMember(*dat, "proto\\items\\items.lst  "), packed);
    EXPECT_EQ(ReadMember(*dat, "proto\\items\\items"), "<not found>");
    EXPECT_EQ(ReadMember(*dat, "items.lst"), "<not found>");
  }
}

TEST_F(ArchiveFixture, SizeMismatchOfVersionTwoFindsNothing) {
  std::vector<uint8_t> bytes = DatWriter2{}.Add("color.pal", "xyz").Bytes();
  PutLE32(bytes, bytes.size() - 4, static_cast<uint32_t>(bytes.size() + 1));
  const auto dat = Open(bytes);
  EXPECT_FALSE(dat->IsUsable());
  EXPECT_EQ(dat->FindFile("color.pal"), TDatFile::kNotFound);
  EXPECT_EQ(dat->GetEntrySize(), 0u);
  uint32_t got = 0;
  char buffer[4];
  EXPECT_FALSE(dat->Read(buffer, 4, got));
  EXPECT_FALSE(dat->Seek(0, 0));
}

TEST_F(ArchiveFixture, FirstWordOneOrFiftyOneMeansVersionOne) {
  for (const uint8_t first : {uint8_t{1}, uint8_t{51}, uint8_t{2}, uint8_t{50}}) {
    const std::vector<uint8_t> data{0, 0, 0, first, 'a', 'b'};
    const auto dat = Open(DatWriter2{}.Add("x.bin", std::span<const uint8_t>(data)).Bytes());
    const bool version1 = first == 1 || first == 51;
    EXPECT_EQ(dat->IsDat1(), version1) << int{first};
    // Read as version 1 this is no directory at all.
    EXPECT_EQ(dat->FindFile("x.bin") != TDatFile::kNotFound, !version1) << int{first};
  }
}

TEST_F(ArchiveFixture, VersionOneDirectoryBecomesVersionTwoEntries) {
  const auto dat = Open(DatWriter1{}
                            .Add("ART\\ITEMS\\KEY.FRM", "key", Compress::Lzss)
                            .Add("color.pal", "palette")
                            .Add("ART\\ITEMS\\GUN.FRM", "gun")
                            .Bytes());
  ASSERT_TRUE(dat->IsUsable());
  ASSERT_EQ(dat->EntryCount(), 3u);
  // Grouped by directory; the root "." adds no directory part.
  EXPECT_EQ(dat->Entry(0).name, "ART\\ITEMS\\KEY.FRM");
  EXPECT_EQ(dat->Entry(0).type, 1);
  EXPECT_EQ(dat->Entry(0).realSize, 3u);
  EXPECT_EQ(dat->Entry(1).name, "ART\\ITEMS\\GUN.FRM");
  EXPECT_EQ(dat->Entry(1).type, 0);
  EXPECT_EQ(dat->Entry(2).name, "color.pal");
  ASSERT_EQ(dat->DirIndex().size(), 1u);
  EXPECT_EQ(dat->DirIndex()[0].path, "ART\\ITEMS\\");
  EXPECT_EQ(dat->DirIndex()[0].firstEntry, 0u);
  EXPECT_EQ(ReadMember(*dat, "COLOR.PAL"), "palette");
  EXPECT_EQ(ReadMember(*dat, "art\\items\\key.frm"), "key");
}

TEST_F(ArchiveFixture, OnlyAttributesFortyHexAreLzss) {
  // "abcabcabc" as one LZSS block: flag 0b1111_0111 -> a b c, reference to 4078 of length 6.
  const std::vector<uint8_t> lzss{0x00, 0x06, 0x07, 'a', 'b', 'c', 0xEE, 0xF3};
  for (const uint32_t attributes : {0x40u, 0x20u, 0x00u, 0x41u}) {
    const auto dat = Open(DatWriter1{}.AddRaw("M.BIN", lzss, attributes, 9).Bytes());
    const std::string expected = attributes == 0x40 ? "abcabcabc" : std::string(lzss.begin(), lzss.end());
    EXPECT_EQ(ReadMember(*dat, "m.bin"), expected) << attributes;
  }
}

TEST_F(ArchiveFixture, DuplicateNamesGiveTheFirstEntryTheScanReaches) {
  DatWriter2 writer;
  writer.Add("ART\\A.FRM", "first").Add("PROTO\\X.PRO", "x").Add("art\\a.frm", "second");
  // More than 1024 directories: the later ones are not indexed and are found from the tree's start.
  for (int d = 0; d < 1030; ++d) writer.Add("D" + std::to_string(d) + "\\F.TXT", "file " + std::to_string(d));
  writer.Add("D1029\\f.txt", "duplicate");
  const auto dat = Open(writer.Bytes());
  EXPECT_EQ(dat->DirIndex().size(), TDatFile::kMaxDirectories);
  EXPECT_EQ(ReadMember(*dat, "Art\\A.frm"), "first");
  EXPECT_EQ(ReadMember(*dat, "d5\\f.txt"), "file 5");
  EXPECT_EQ(ReadMember(*dat, "D1029\\F.TXT"), "file 1029");
  EXPECT_EQ(ReadMember(*dat, "D1030\\F.TXT"), "<not found>");
}

// The lookup as a scan: from the first entry of the path's directory in
// DirIndex (or the tree's start) to the first entry of equal name.
int64_t ScanLookup(const TDatFile& dat, const std::string& path) {
  const size_t slash = path.rfind('\\');
  const std::string directory = AnsiUpper(slash == std::string::npos ? "" : path.substr(0, slash + 1));
  size_t start = 0;
  for (const TDatFile::DirIndexItem& item : dat.DirIndex()) {
    if (!directory.empty() && AnsiUpper(item.path) == directory) {
      start = item.firstEntry;
      break;
    }
  }
  std::string target = path;
  while (!target.empty() && static_cast<uint8_t>(target.back()) <= 0x20) target.pop_back();
  for (size_t i = start; i < dat.EntryCount(); ++i) {
    if (AnsiUpper(dat.Entry(i).name) == AnsiUpper(target)) return static_cast<int64_t>(i);
  }
  return -1;
}

TEST_F(ArchiveFixture, LookupsGiveWhatTheDirectoryScanGives) {
  // Directories in several runs, names repeated in other cases, accented
  // letters, entries without a directory and more than 1024 runs.
  const char* folders[] = {"ART\\", "art\\", "Proto\\Items\\", "", "SC\xc8NE\\", "sc\xe8ne\\"};
  const char* files[] = {"A.FRM", "a.frm", "B.FRM", "\xe9t\xe9.msg", "\xc9T\xc9.MSG"};
  DatWriter2 writer;
  std::vector<std::string> paths;
  uint32_t x = 7;
  for (int i = 0; i < 2600; ++i) {
    x = x * 1664525 + 1013904223;
    std::string name = std::string(folders[(x >> 8) % 6]) + files[(x >> 16) % 5];
    if (i % 3 == 0) name = "RUN" + std::to_string(i) + "\\" + name;
    writer.Add(name, std::to_string(i));
    paths.push_back(name);
    paths.push_back(AnsiUpper(name) + "  ");
  }
  paths.push_back("missing.frm");
  const auto dat = Open(writer.Bytes());
  EXPECT_EQ(dat->DirIndex().size(), TDatFile::kMaxDirectories);
  for (const std::string& path : paths) EXPECT_EQ(dat->FindEntry(path), ScanLookup(*dat, path)) << path;
}

TEST_F(ArchiveFixture, FailedLookupEndsTheOpenMember) {
  const auto dat = Open(DatWriter2{}.Add("a.txt", "aaaa").Bytes());
  ASSERT_EQ(dat->FindFile("a.txt"), dat->Handle());
  EXPECT_EQ(dat->GetEntrySize(), 4u);
  EXPECT_EQ(dat->FindFile("b.txt"), TDatFile::kNotFound);
  char buffer[4];
  uint32_t got = 0;
  EXPECT_FALSE(dat->Read(buffer, 4, got));
  EXPECT_EQ(dat->GetEntrySize(), 0u);
}

TEST_F(ArchiveFixture, MissingArchiveFindsNothing) {
  TDatFile dat(dir / "no-such.dat");
  EXPECT_EQ(dat.Handle(), -1);
  EXPECT_EQ(dat.FindFile("a.txt"), TDatFile::kNotFound);
  EXPECT_FALSE(dat.Seek(0, 0));
}

// Broken directories: nothing read outside the file, nothing found that is not there.
TEST_F(ArchiveFixture, BrokenVersionTwoDirectories) {
  const std::vector<uint8_t> good = DatWriter2{}.Add("a.txt", "aaaa").Add("b.txt", "bbbb").Bytes();
  const size_t treeStart = 8;  // after the two members' data

  std::vector<uint8_t> treeTooLarge = good;
  PutLE32(treeTooLarge, good.size() - 8, 0xFFFFFFF0);
  EXPECT_EQ(Open(treeTooLarge)->FindFile("a.txt"), TDatFile::kNotFound);

  std::vector<uint8_t> treeTooSmall = good;
  PutLE32(treeTooSmall, good.size() - 8, 2);
  EXPECT_EQ(Open(treeTooSmall)->FindFile("a.txt"), TDatFile::kNotFound);

  // The second name's length points past the tree: the first entry stays usable.
  std::vector<uint8_t> longName = good;
  PutLE32(longName, treeStart + 4 + 4 + 5 + 13, 0x7FFFFFFF);
  const auto broken = Open(longName);
  EXPECT_EQ(broken->EntryCount(), 1u);
  EXPECT_EQ(ReadMember(*broken, "a.txt"), "aaaa");
  EXPECT_EQ(ReadMember(*broken, "b.txt"), "<not found>");

  EXPECT_FALSE(Open({1, 2, 3})->IsUsable());
  EXPECT_FALSE(Open({})->IsUsable());
}

TEST_F(ArchiveFixture, MembersOutsideTheFileEndEarly) {
  const std::string big(5000, 'q');
  DatWriter2 writer;
  writer.AddRaw("past-end.bin", {'x', 'y'}, 0, 0xFFFFFFFF);  // claims 4 GiB
  writer.Add("zlib.bin", big, Compress::Zlib);
  std::vector<uint8_t> bytes = writer.Bytes();
  const auto dat = Open(bytes);
  // A stored member cannot be larger than the file.
  ASSERT_NE(dat->FindFile("past-end.bin"), TDatFile::kNotFound);
  EXPECT_LE(dat->GetEntrySize(), bytes.size());
  // A zlib member cannot give more than its packed bytes can unpack to.
  ASSERT_NE(dat->FindFile("zlib.bin"), TDatFile::kNotFound);
  EXPECT_EQ(dat->GetEntrySize(), big.size());

  // An offset past the end of the file: nothing to read.
  std::vector<uint8_t> outside = DatWriter2{}.Add("a.txt", "aaaa").Bytes();
  PutLE32(outside, 8 + 4 + 5 + 1 + 4 + 4, 1000);  // the entry's offset field
  const auto moved = Open(outside);
  EXPECT_EQ(ReadMember(*moved, "a.txt"), "");
}

TEST_F(ArchiveFixture, BrokenVersionOneDirectories) {
  const std::vector<uint8_t> good = DatWriter1{}.Add("AB\\X.TXT", "xx").Bytes();
  ASSERT_EQ(ReadMember(*Open(good), "AB\\X.TXT"), "xx");
  // Directory count 1, name "AB", then the block's file count at offset 19.
  std::vector<uint8_t> hugeCount = good;
  hugeCount[19] = 0x7F;
  EXPECT_FALSE(Open(hugeCount)->IsUsable());
  // Cut inside the file entries.
  const std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
  EXPECT_FALSE(Open(truncated)->IsUsable());
  // A name length running past the directory.
  std::vector<uint8_t> longName = good;
  longName[35] = 0xFF;
  const auto dat = Open(longName);
  EXPECT_EQ(dat->FindFile("AB\\X.TXT"), TDatFile::kNotFound);
}

// A file of another kind whose first word reads as a version-1 directory count:
// the directory is given up (or found empty) after the bytes its counts need,
// not after loading the whole file.
TEST_F(ArchiveFixture, MisreadVersionOneDirectoryReadsOnlyWhatItsCountsNeed) {
  constexpr size_t kSize = 4 * 1024 * 1024;
  struct Case {
    uint8_t first;       // the directory count
    uint32_t fileCount;  // of the first block (after one empty directory name)
    bool usable;
  };
  const Case cases[] = {
      {1, 0x00100000, false},  // a million entries cannot fit in 4 MiB
      {1, 0xFFFFFFFF, false},
      {51, 0, true},  // 51 empty names and empty blocks: an empty archive
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(kSize, 0);
    bytes[3] = c.first;
    WriteBE32(bytes.data() + 16 + 1, c.fileCount);
    const auto dat = Open(bytes);
    EXPECT_TRUE(dat->IsDat1()) << int{c.first};
    EXPECT_EQ(dat->IsUsable(), c.usable) << int{c.first};
    EXPECT_EQ(dat->EntryCount(), 0u);
    EXPECT_LT(dat->BytesRead(), kSize / 32) << int{c.first} << " " << c.fileCount;
  }
}

// Archives with bytes changed at random: every entry is opened, read and sought
// without reading past the member (the sanitizer build checks the memory side).
TEST_F(ArchiveFixture, DamagedArchivesAreReadWithinTheirData) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + " of the list\r\n";
  const std::vector<uint8_t> originals[] = {
      DatWriter2{}
          .Add("A\\X.TXT", text, Compress::Zlib)
          .Add("b.txt", "stored")
          .Add("C\\Y", text, Compress::Zlib)
          .Bytes(),
      DatWriter1{}
          .Add("AB\\X.TXT", text, Compress::Lzss)
          .Add("b.txt", "stored")
          .Add("CD\\Y", text, Compress::Lzss)
          .Bytes(),
  };
  uint32_t x = 99;
  for (const std::vector<uint8_t>& original : originals) {
    for (int round = 0; round < 150; ++round) {
      std::vector<uint8_t> bytes = original;
      for (int k = 0; k < 1 + round % 6; ++k) {
        x = x * 1664525 + 1013904223;
        bytes[(x >> 8) % bytes.size()] = static_cast<uint8_t>(x >> 24);
      }
      const auto dat = Open(bytes);
      for (size_t i = 0; i < dat->EntryCount(); ++i) {
        if (dat->OpenEntry(i) == TDatFile::kNotFound) continue;
        const uint32_t size = dat->GetEntrySize();
        ASSERT_LE(size, 1032u * bytes.size());
        std::vector<uint8_t> buffer(size + 16);
        uint32_t got = 0;
        dat->Read(buffer.data(), static_cast<uint32_t>(buffer.size()), got);
        EXPECT_LE(got, size);
        dat->Seek(-4, 2);
        dat->Read(buffer.data(), 8, got);
        EXPECT_LE(got, 4u);
      }
    }
  }
}

}  // namespace
}  // namespace zorvil::gamedata
