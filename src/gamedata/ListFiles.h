#pragma once
// CListFiles: the LST name lists the editor reads once, on the first map
// opening, and keeps for the rest of the run; and the two cuts of an LST line
// shown to the user (`LstName`, `LstComment`).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/MapTypes.h"

namespace zorvil::gamedata {

class CUtilites;

// Folder and list name of each art type: art\T\T.lst; the object types 0..5
// also have a prototype list, proto\T\T.lst.
inline constexpr std::array<const char*, kArtTypeCount> kListTypeNames{"items", "critters", "scenery", "walls",
                                                                       "tiles", "misc",     "inven",   "intrface"};

class CListFiles {
 public:
  using TextList = std::vector<std::string>;
  using ProtoTextLists = std::array<TextList, kProtoTypeCount>;

  // The prototype lists alone, read as the constructor reads them.
  static ProtoTextLists ReadProtoLists(CUtilites& utilites);

  // Reads all lists through the game-file lookup: for each type the art list,
  // then (types 0..5) the prototype list, then "scripts\scripts.lst".
  // `progressStep` is called after each art and prototype list (14 times).
  // A missing list file leaves its list empty; that is not a failure.
  explicit CListFiles(CUtilites& utilites, const std::function<void()>& progressStep = {});

  // True only when loading was cut short (out of memory).
  bool Failed() const { return m_failed; }

  // Lines exactly as read (untrimmed, empty lines kept), numbered from 0.
  std::array<TextList, kArtTypeCount> ArtLists;
  ProtoTextLists ProtoLists;
  TextList ScriptsList;
  uint32_t ArtLineCount = 0;
  uint32_t ProtoLineCount = 0;

 private:
  bool m_failed = true;
};

// The text before the first ';' (the whole line when there is none), trimmed of
// blanks and control characters at both ends: the file name of an LST line.
std::string LstName(std::string_view line);

// The description of an LST line, trimmed like LstName: the text between the
// first ';' and the first '#' after it; with no ';', the text before a '#';
// otherwise the whole line.
std::string LstComment(std::string_view line);

}  // namespace zorvil::gamedata
