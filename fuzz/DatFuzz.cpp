// Archive directories of both versions: the input is a whole archive file. Every
// entry the directory gives is looked up by name, opened and read in part; the
// first few are then read whole through the game-file lookup, with the archive
// as the game's master.dat.

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "gamedata/DatFile.h"

using namespace zorvil;

namespace {

constexpr size_t kMostEntries = 64;
constexpr uint32_t kMostBytesPerMember = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchGame game;
  game.PutArchive("master.dat", {data, size});
  gamedata::TDatFile archive(game.ArchivePath("master.dat"));
  if (!archive.IsUsable()) {
    if (archive.EntryCount() != 0 || archive.FindFile("a\\b") != gamedata::TDatFile::kNotFound) {
      fuzz::Fail("an unusable archive finds something");
    }
    return 0;
  }
  for (const auto& dir : archive.DirIndex()) {
    if (dir.firstEntry >= archive.EntryCount()) fuzz::Fail("a directory starts past the last entry");
  }
  std::vector<uint8_t> buffer(4096);
  const size_t entries = std::min(archive.EntryCount(), kMostEntries);
  for (size_t i = 0; i < entries; ++i) {
    const std::string name(archive.Entry(i).name);
    const int64_t found = archive.FindEntry(name);
    if (found >= static_cast<int64_t>(archive.EntryCount())) fuzz::Fail("a lookup gives an entry past the last");
    if (archive.OpenEntry(i) == gamedata::TDatFile::kNotFound) fuzz::Fail("a listed entry cannot be opened");
    const uint32_t entrySize = archive.GetEntrySize();
    uint32_t total = 0;
    std::vector<uint8_t> head;
    while (total < std::min(entrySize, kMostBytesPerMember)) {
      uint32_t got = 0;
      if (!archive.Read(buffer.data(), static_cast<uint32_t>(buffer.size()), got))
        fuzz::Fail("a read of an open member fails");
      if (got > buffer.size()) fuzz::Fail("a read delivers more than asked");
      if (got == 0) break;
      if (head.empty()) head.assign(buffer.begin(), buffer.begin() + std::min<uint32_t>(got, 64));
      total += got;
    }
    if (total > entrySize) fuzz::Fail("a member gives more than its size");
    // Back to the start and a second look must give the same first bytes.
    archive.Seek(0, 0);
    std::vector<uint8_t> again(head.size());
    uint32_t got = 0;
    if (!again.empty()) archive.Read(again.data(), static_cast<uint32_t>(again.size()), got);
    if (got > again.size()) fuzz::Fail("a read delivers more than asked");
    if (!std::equal(again.begin(), again.begin() + got, head.begin())) fuzz::Fail("a member reads differently twice");
    if (found >= 0) archive.FindFile(name);
  }

  for (size_t i = 0; i < std::min<size_t>(entries, 4); ++i) {
    const std::string name(archive.Entry(i).name);
    const std::optional<std::vector<uint8_t>> whole = game.Utilites().ReadWholeGameFile(name);
    if (!whole) continue;  // a name the lookup refuses (an absolute path, a ".." part)
    // zlib gives at most 1032 bytes per packed byte.
    if (whole->size() > uint64_t{size} * 1032)
      fuzz::Fail("a member read through the lookup is longer than its data can give");
  }
  return 0;
}
