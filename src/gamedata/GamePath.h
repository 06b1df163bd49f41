#pragma once
// Game-relative paths ("proto\scenery\scenery.lst": backslashes, any case) and
// how they are found as loose files in a folder of this platform.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvil::gamedata {

// Upper case by the rules of the ANSI code page (1252): ASCII letters, the
// accented letters 0xE0..0xFE (except 0xF7) and the four letters whose capitals
// lie elsewhere in the page.
uint8_t AnsiUpperChar(uint8_t c);
std::string AnsiUpper(std::string_view text);
// Writes the upper case of `text` to out[0 .. text.size()).
void AnsiUpperInto(std::string_view text, char* out);

// The components of a game-relative path: backslashes and slashes both
// separate, empty and "." components are dropped, trailing blanks and control
// characters are removed. nullopt for a path that must never be found: empty,
// absolute ("\x", "/x", "C:x"), or with a ".." component or a zero byte.
std::optional<std::vector<std::string>> SplitGamePath(std::string_view path);

// The components joined by backslashes: the form archive lookups compare.
std::string JoinGamePath(const std::vector<std::string>& components);

// Finds game-relative paths under real folders, component by component: an
// exact match first, else the matches ignoring case in byte order, trying
// each spelling of a folder until the file is found. Folder listings, with the
// kind of each entry, are kept: a listing that names what is looked for is
// used as it is; one that does not is read again when the folder's
// modification time has changed, so files added later are found and a miss
// costs one stat per level.
class FolderCache {
 public:
  enum class Check {
    WhenMissing,  // a cached listing is checked only when it lacks the name
    EveryLevel,   // every listing on the way is checked first
  };

  // The regular file under `base` named by `components`, or nullopt. With
  // WhenMissing the path may be out of date (the file removed since it was
  // listed): a caller that cannot open it asks again with EveryLevel.
  std::optional<std::string> FindFile(const std::string& base, const std::vector<std::string>& components,
                                      Check check = Check::WhenMissing);

  // While a batch is open (they nest), a listing that lacks a name is checked
  // against its folder at most once: a map's opening looks up a thousand files,
  // most of them missing from the start folder. A file added to a folder
  // already checked is found after the batch. EveryLevel checks as always.
  void BeginBatch();
  void EndBatch();

 private:
  // Unknown: a link, or a file system whose listings do not tell; asked with stat when needed.
  enum class Kind : uint8_t { Unknown, Missing, Dir, File, Other };
  struct Entry {
    std::string name;
    Kind kind = Kind::Unknown;
  };
  struct Listing {
    int64_t modifiedNs = 0;
    uint64_t checkedInBatch = 0;  // the batch that last compared it with the folder
    // ASCII-lower-cased name -> the real names, sorted.
    std::unordered_map<std::string, std::vector<Entry>> names;
  };
  // Paths are plain strings inside: a thousand lookups of an opening spent
  // more in splitting and joining path objects than in the listings.
  static Kind KindOf(const std::string& path);
  std::optional<std::string> FindFrom(const std::string& dir, const std::vector<std::string>& components,
                                      size_t index, Check check);
  // The folder's listing; `checked`: read again first when the folder changed
  // since (inside a batch, unless `always`, only when not yet checked in it).
  const Listing* ListingOf(const std::string& dir, bool checked, bool always = false);

  std::unordered_map<std::string, Listing> m_listings;
  uint64_t m_batch = 0;  // the open batch's number, 0 outside one
  uint64_t m_lastBatch = 0;
  int m_batchDepth = 0;
};

}  // namespace zorvil::gamedata
