#pragma once
// Find and go to: which objects of a map match a query (prototype, name,
// type and subtype, script, hex range, elevation), and which hex and screen
// point a typed "go to hex" names. Widget-free: the Find window and
// `zorvil-tool map find` both read the same results.
//
// Names are game text in the ANSI code page, as the message files give them
// (after the OEM conversion when that is on). A name query matches any part
// of a prototype's name, ignoring case by the rules of that code page.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/Surface.h"
#include "gamedata/ListFiles.h"
#include "gamedata/MapTypes.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapdoc/ObjSet.h"

namespace zorvil::find {

// A value read from typed text, or the reason it was refused.
template <typename T>
struct Parsed {
  std::optional<T> value;
  std::string error;  // empty when value is set
  explicit operator bool() const { return value.has_value(); }
};

// A rectangle of hex columns and rows, both ends included.
struct HexRange {
  int32_t columnFrom = 0;
  int32_t columnTo = gamedata::kMapHexes - 1;
  int32_t rowFrom = 0;
  int32_t rowTo = gamedata::kMapHexes - 1;
  bool Holds(int32_t column, int32_t row) const {
    return column >= columnFrom && column <= columnTo && row >= rowFrom && row <= rowTo;
  }
  friend bool operator==(const HexRange&, const HexRange&) = default;
};

// An object type, and a subtype of items or scenery when given.
struct TypeFilter {
  uint32_t type = 0;
  std::optional<uint32_t> subtype;
  friend bool operator==(const TypeFilter&, const TypeFilter&) = default;
};

// A script by its index in the script list (record word 0x44) or by any part
// of its file name there; with neither, any object that has a script.
struct ScriptFilter {
  std::optional<uint32_t> index;
  std::string name;
};

// Every criterion given must hold. A query with no criterion finds nothing
// (IsEmpty); the elevation alone is not a criterion.
struct FindQuery {
  std::optional<uint32_t> protoId;      // a whole prototype identifier: type and number
  std::optional<uint32_t> protoNumber;  // the prototype number, of any type
  std::string name;                     // a part of the prototype's name
  std::optional<TypeFilter> type;
  std::optional<ScriptFilter> script;
  std::optional<HexRange> hexes;
  std::optional<int> elevation;  // nullopt: every elevation
  bool IsEmpty() const { return !protoId && !protoNumber && name.empty() && !type && !script && !hexes; }
};

// One object found: top-level objects only (inventory entries stand on no hex).
struct FindHit {
  int elevation = 0;
  int32_t hex = 0;
  uint32_t protoId = 0;
  std::string name;          // the prototype's name, empty when it has none
  int32_t scriptIndex = -1;  // record word 0x44, -1 for none
  std::string scriptName;    // its file name in the script list, empty for none
  mapdoc::RecordKey key;     // selects the object in the editor
  int32_t Column() const { return gamedata::HexColumn(hex); }
  int32_t Row() const { return gamedata::HexRow(hex); }
  uint32_t Type() const { return protoId >> 24; }
  uint32_t Number() const { return protoId & 0xFFFF; }
};

// The game texts a search reads: prototype names and subtypes (each looked up
// once and kept, so a search typed letter by letter reads no file and scans no
// message list twice) and the script list. Make a new one when the game's
// texts change (another game, or the OEM conversion switched).
class FindNames {
 public:
  FindNames(gamedata::CProSet& prototypes, const gamedata::CMsg& messages, const gamedata::CListFiles& lists);

  // The prototype's name from its type's message file; empty when the
  // prototype or its message cannot be found. Loads the prototype on first use.
  const std::string& ProtoName(uint32_t type, uint32_t number);
  // The same name in upper case (ANSI code page), what name queries compare.
  const std::string& FoldedName(uint32_t type, uint32_t number);
  // The prototype's subtype; nullopt when it cannot be found.
  std::optional<uint32_t> Subtype(uint32_t type, uint32_t number);
  // The script's file name in the script list; empty outside the list.
  std::string ScriptName(uint32_t index) const;
  size_t ScriptCount() const { return m_lists.ScriptsList.size(); }

 private:
  struct Entry {
    std::string name;
    std::string folded;
    std::optional<uint32_t> subtype;
  };
  Entry& Lookup(uint32_t type, uint32_t number);

  gamedata::CProSet& m_prototypes;
  const gamedata::CMsg& m_messages;
  const gamedata::CListFiles& m_lists;
  std::map<uint32_t, Entry> m_entries;  // by prototype identifier
};

// The objects matching `query`, ordered by elevation, then hex number, then
// their order in the map file. An empty query finds nothing.
std::vector<FindHit> FindObjects(const mapdoc::CObjSet& objects, const FindQuery& query, FindNames& names);

// ---- Typed text. Blanks around a value are ignored; numbers are decimal or
// hexadecimal with "0x" (or "$", "x").

// A prototype: a number 1..65535 of any type, or a whole identifier
// (0x02000004: type in the top byte, number in the low 16 bits).
// Sets protoNumber or protoId of the query it is given.
std::optional<std::string> SetProtoText(FindQuery& query, std::string_view text);
// A part of a prototype's name; refused when blank.
Parsed<std::string> ParseNameText(std::string_view text);
// "items", "scenery", ... or 0..5, optionally followed by a subtype of items
// or scenery after ':' or '/' ("items:container", "2/5"); case ignored, and
// blanks and '-' inside subtype names too ("ladder down", "ladder-down").
Parsed<TypeFilter> ParseTypeText(std::string_view text);
// A script list index, or a part of a script's file name.
Parsed<ScriptFilter> ParseScriptText(std::string_view text);
// One hex ("23111" or "111,115") or two joined by '-' or ".." ("100,100-120,130",
// "20100-26130"): the rectangle of columns and rows between them.
Parsed<HexRange> ParseHexRangeText(std::string_view text);
// An elevation present in the map, or "all" (a parsed nullopt inside the
// value: every elevation).
Parsed<std::optional<int>> ParseElevationText(std::string_view text, gamedata::ElevationSet present);

// What the Find window's fields hold, as typed; a blank field asks nothing.
struct FindTexts {
  std::string proto;
  std::string name;
  std::string type;
  std::string script;
  std::string hexes;
};

// The query the fields ask for on `elevation` (nullopt: every elevation).
// Refused with the reason of the first field refused, or when every field is blank.
Parsed<FindQuery> QueryFromTexts(const FindTexts& texts, std::optional<int> elevation);

// ---- Go to hex.

struct GoToTarget {
  int32_t hex = 0;
  int32_t column = 0;
  int32_t row = 0;
  int elevation = 0;
  drawing::Point screen;  // world position of the hex's centre
  friend bool operator==(const GoToTarget&, const GoToTarget&) = default;
};

// A hex number ("23111") or column,row ("111,115") on the 200 x 200 grid, on
// an elevation present in the map. Refused, with the reason, when the text is
// empty or not a hex, the hex lies off the grid, or the elevation is absent.
Parsed<GoToTarget> ParseGoToHex(std::string_view text, int elevation, gamedata::ElevationSet present);

// "items", "critters", ... for types 0..5; "type N" for others.
std::string TypeName(uint32_t type);

}  // namespace zorvil::find
