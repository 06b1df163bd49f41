/*
 * Turns typed search texts into a FindQuery, runs it over a map's objects, and resolves a typed
 * hex to a place to go to. The parsers trim their text and give back either a value or a message
 * saying why it was refused; QueryFromTexts chains them and stops at the first refusal.
 * FindObjects then tests the records against the query and asks FindNames for names and subtypes.
 * FindNames loads those on first use and keeps them by prototype identifier, so successive
 * searches save the repeated lookups only when they share one FindNames object.
 */
#include "find/Find.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

#include "drawing/Geometry.h"
#include "gamedata/GamePath.h"
#include "gamedata/IntegerText.h"

namespace zorvil::find {

namespace {

using mapdoc::HexPosition;

// Highest hex number accepted. The refusal texts below spell out 39999 and 199 as literals, so
// they have to change together with the grid constants.
constexpr int32_t kLastHex = gamedata::kHexCount - 1;

// Subtype names of items (type 0) and scenery (type 2), by subtype number.
constexpr std::array<const char*, 7> kItemSubtypes{"armor", "container", "drug", "weapon", "ammo", "misc", "key"};
// Entries of both tables must be in the form Squeezed produces, because ParseTypeText squeezes
// only the typed side: "Ladder Down" becomes "ladderdown" and matches. The table's length also
// sets the highest subtype number accepted.
constexpr std::array<const char*, 6> kScenerySubtypes{"portal",     "stairs",   "elevator",
                                                      "ladderdown", "ladderup", "generic"};

// The result points into the caller's text without a copy, so it must not outlive that text.
// Blanks alone come back as an empty view, which is how the parsers recognise a blank field.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Lower case with blanks and '-' left out: how type and subtype names compare.
std::string Squeezed(std::string_view text) {
  std::string out;
  // '_' is dropped too. The cast to unsigned char is needed because std::tolower is undefined for
  // negative values, which a plain char above 0x7F can have.
  for (const char c : text)
    if (c != ' ' && c != '-' && c != '_') out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A number typed without a sign; nullopt for anything else.
std::optional<uint32_t> Unsigned(std::string_view text) {
  text = Trimmed(text);
  // The sign test comes after trimming, so " -5" is refused just like "-5" and neither reaches
  // ParseInteger.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  return gamedata::ParseInteger(text);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// T appears only in the return type, so callers have to name it. The value stays unset, which
// makes the Parsed test false.
template <typename T>
Parsed<T> Refused(std::string error) {
  return {std::nullopt, std::move(error)};
}

// One hex, "23111" or "111,115", checked against the grid.
Parsed<HexPosition> ParseOneHex(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return Refused<HexPosition>("Type a hex number or column,row.");
  const std::string notHex = Quoted(text) + " is not a hex: type a hex number (0 to 39999) or column,row (0 to 199).";
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    const std::optional<uint32_t> hex = Unsigned(text);
    if (!hex) return Refused<HexPosition>(notHex);
    // Comparing as unsigned before the casts to int32_t matters: 4000000000 would turn negative as
    // int32_t and slip under the upper limit.
    if (*hex > uint32_t(kLastHex))
      return Refused<HexPosition>("Hex " + std::string(text) + " is not on the map: hex numbers run from 0 to 39999.");
    return {HexPosition{gamedata::HexColumn(int32_t(*hex)), gamedata::HexRow(int32_t(*hex))}, {}};
  }
  // Unsigned trims each half by itself, so "111, 115" reads the same as "111,115".
  const std::optional<uint32_t> column = Unsigned(text.substr(0, comma));
  const std::optional<uint32_t> row = Unsigned(text.substr(comma + 1));
  if (!column || !row) return Refused<HexPosition>(notHex);
  if (*column >= uint32_t(gamedata::kMapHexes) || *row >= uint32_t(gamedata::kMapHexes))
    return Refused<HexPosition>("Hex " + std::string(text) + " is not on the map: columns and rows run from 0 to 199.");
  return {HexPosition{int32_t(*column), int32_t(*row)}, {}};
}

std::string ElevationError(int elevation) { return "Elevation " + std::to_string(elevation) + " is not in this map."; }

}  // namespace

// ---- Names -----------------------------------------------------------------------------

FindNames::FindNames(gamedata::CProSet& prototypes, const gamedata::CMsg& messages, const gamedata::CListFiles& lists)
    : m_prototypes(prototypes), m_messages(messages), m_lists(lists) {}

FindNames::Entry& FindNames::Lookup(uint32_t type, uint32_t number) {
  // Type 2 and number 4 give 0x02000004, the same layout FindObjects takes apart from a record.
  const uint32_t pid = (type & 0xFF) << 24 | (number & 0xFFFF);
  const auto found = m_entries.find(pid);
  if (found != m_entries.end()) return found->second;
  // The entry is stored even when the prototype cannot be loaded, with empty names and no subtype,
  // so a failed lookup is not repeated by later searches.
  Entry entry;
  // A search only reads prototypes: it marks none as used by the map.
  m_prototypes.LoadPro(type, number, false);
  if (const gamedata::CPro* pro = m_prototypes.Element(type, number); pro && pro->Loaded()) {
    entry.name = m_messages.GetMsg(type, pro->NameMsg());
    entry.folded = gamedata::AnsiUpper(entry.name);
    // When this test fails the subtype stays nullopt, and a query for a subtype then leaves the
    // object out.
    if (pro->Holds(0x20, 4)) entry.subtype = pro->Subtype();
  }
  // std::map does not move its elements on insertion, so the references handed out by ProtoName
  // and FoldedName stay valid while later lookups add entries.
  return m_entries.emplace(pid, std::move(entry)).first->second;
}

const std::string& FindNames::ProtoName(uint32_t type, uint32_t number) { return Lookup(type, number).name; }
const std::string& FindNames::FoldedName(uint32_t type, uint32_t number) { return Lookup(type, number).folded; }
std::optional<uint32_t> FindNames::Subtype(uint32_t type, uint32_t number) { return Lookup(type, number).subtype; }

std::string FindNames::ScriptName(uint32_t index) const {
  return index < m_lists.ScriptsList.size() ? gamedata::LstName(m_lists.ScriptsList[index]) : std::string();
}

// ---- Finding ---------------------------------------------------------------------------

std::vector<FindHit> FindObjects(const mapdoc::CObjSet& objects, const FindQuery& query, FindNames& names) {
  std::vector<FindHit> hits;
  if (query.IsEmpty()) return hits;
  // The typed parts are folded once, before the walk, and compared with names folded by the same
  // function; that is what makes the match ignore case.
  const std::string name = gamedata::AnsiUpper(query.name);
  const std::string scriptName = query.script ? gamedata::AnsiUpper(query.script->name) : std::string();
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) {
    if (query.elevation && *query.elevation != e) continue;
    objects.ForEachObject(e, [&](const mapdoc::RecordView& record) {
      const uint32_t pid = record.Word(mapdoc::kProtoField);
      const uint32_t type = pid >> 24;
      const uint32_t number = pid & 0xFFFF;
      // These first tests need only the record. Subtype and FoldedName may load a prototype, so a
      // record ruled out here costs no load.
      if (query.protoId && *query.protoId != pid) return;
      if (query.protoNumber && *query.protoNumber != number) return;
      if (query.type) {
        if (query.type->type != type) return;
        if (query.type->subtype && names.Subtype(type, number) != query.type->subtype) return;
      }
      const int32_t hex = record.RawHex();
      // A negative hex has no column or row, so any hex range leaves the object out. Without a
      // range it can still be a hit.
      if (query.hexes && (hex < 0 || !query.hexes->Holds(gamedata::HexColumn(hex), gamedata::HexRow(hex)))) return;
      // Read as signed, a negative index means no script. An index past the end of the script list
      // keeps its number but gets an empty name, so a query by index can find it and one by name
      // cannot.
      const int32_t scriptIndex = int32_t(record.GetScriptListIndex());
      std::string script = scriptIndex >= 0 ? names.ScriptName(uint32_t(scriptIndex)) : std::string();
      if (query.script) {
        if (scriptIndex < 0) return;
        if (query.script->index && uint32_t(scriptIndex) != *query.script->index) return;
        // A filter with neither index nor name passes both of these tests, which leaves the rule
        // that the object must have a script.
        if (!scriptName.empty() && gamedata::AnsiUpper(script).find(scriptName) == std::string::npos) return;
      }
      if (!name.empty() && names.FoldedName(type, number).find(name) == std::string::npos) return;
      hits.push_back({e, hex, pid, names.ProtoName(type, number), scriptIndex < 0 ? -1 : scriptIndex, std::move(script),
                      record.Key()});
    });
  }
  // The walk gives file order within an elevation; a stable sort keeps it among objects on one hex.
  std::stable_sort(hits.begin(), hits.end(), [](const FindHit& a, const FindHit& b) {
    // Hits with a negative hex come first within their elevation.
    return a.elevation != b.elevation ? a.elevation < b.elevation : a.hex < b.hex;
  });
  return hits;
}

// ---- Typed text ------------------------------------------------------------------------

std::optional<std::string> SetProtoText(FindQuery& query, std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return "Type a prototype number.";
  const std::optional<uint32_t> value = Unsigned(text);
  if (!value) return Quoted(text) + " is not a prototype number.";
  if (*value == 0) return "Prototype numbers start at 1.";
  // Small values are numbers of any type, 0x00000005 included, although its top byte could be read
  // as type 0. Setting one field clears the other, because FindObjects requires both when both are
  // set.
  if (*value <= 0xFFFF) {
    query.protoNumber = *value;
    query.protoId.reset();
    return std::nullopt;
  }
  // 0x02000004 passes: type 2, a zero second byte, number 4. 65536 is 0x00010000 and fails on the
  // second byte.
  if ((*value >> 24) >= uint32_t(gamedata::kProtoTypeCount) || (*value & 0x00FF0000) != 0 || (*value & 0xFFFF) == 0)
    return Quoted(text) +
           " is not a prototype identifier: type 0 to 5 in the top byte, number 1 to 65535 in the low 16 bits.";
  query.protoId = *value;
  query.protoNumber.reset();
  return std::nullopt;
}

Parsed<std::string> ParseNameText(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return Refused<std::string>("Type a part of a name.");
  return {std::string(text), {}};
}

std::string TypeName(uint32_t type) {
  return type < uint32_t(gamedata::kProtoTypeCount) ? gamedata::kListTypeNames[type] : "type " + std::to_string(type);
}

Parsed<TypeFilter> ParseTypeText(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return Refused<TypeFilter>("Type an object type: items, critters, scenery, walls, tiles or misc.");
  // "items:container" cuts into "items" and "container". Without a separator cut is npos, and
  // substr(0, npos) yields the whole text as the type.
  const size_t cut = text.find_first_of(":/");
  const std::string_view typeText = Trimmed(text.substr(0, cut));
  TypeFilter filter;
  bool known = false;
  if (const std::optional<uint32_t> number = Unsigned(typeText)) {
    filter.type = *number;
    known = *number < uint32_t(gamedata::kProtoTypeCount);
  } else {
    for (uint32_t t = 0; t < uint32_t(gamedata::kProtoTypeCount) && !known; ++t) {
      if (Squeezed(typeText) == gamedata::kListTypeNames[t]) {
        filter.type = t;
        known = true;
      }
    }
  }
  if (!known)
    return Refused<TypeFilter>(Quoted(typeText) +
                               " is not an object type: items, critters, scenery, walls, tiles or misc (0 to 5).");
  if (cut == std::string_view::npos) return {filter, {}};

  const std::string_view subtypeText = Trimmed(text.substr(cut + 1));
  const std::span<const char* const> subtypes =
      filter.type == gamedata::kItems     ? std::span<const char* const>(kItemSubtypes)
      : filter.type == gamedata::kScenery ? std::span<const char* const>(kScenerySubtypes)
                                          : std::span<const char* const>();
  if (subtypes.empty()) return Refused<TypeFilter>("Only items and scenery have subtypes.");
  // A number out of range, as in "2/6", is not refused here; it falls through to the names,
  // matches none and ends in the message that lists the valid subtypes.
  if (const std::optional<uint32_t> number = Unsigned(subtypeText); number && *number < subtypes.size()) {
    filter.subtype = *number;
    return {filter, {}};
  }
  for (uint32_t s = 0; s < subtypes.size(); ++s) {
    if (Squeezed(subtypeText) == subtypes[s]) {
      filter.subtype = s;
      return {filter, {}};
    }
  }
  std::string list;
  for (const char* s : subtypes) list += (list.empty() ? "" : ", ") + std::string(s);
  return Refused<TypeFilter>(Quoted(subtypeText) + " is not a subtype of " + TypeName(filter.type) + ": " + list +
                             " (0 to " + std::to_string(subtypes.size() - 1) + ").");
}

Parsed<ScriptFilter> ParseScriptText(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return Refused<ScriptFilter>("Type a script number or a part of its name.");
  ScriptFilter filter;
  // The first character decides between index and name. Text taken as an index that does not parse
  // is refused, not tried as a name.
  if (std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '$') {
    const std::optional<uint32_t> index = Unsigned(text);
    if (!index || *index == mapdoc::CScriptBuf::kNoScript)
      return Refused<ScriptFilter>(Quoted(text) + " is not a script number.");
    filter.index = *index;
  } else {
    filter.name = std::string(text);
  }
  return {filter, {}};
}

Parsed<HexRange> ParseHexRangeText(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return Refused<HexRange>("Type a hex, or two hexes joined by '-' for the area between them.");
  // ".." is looked for first and is two characters wide, hence width; '-' can serve as a separator
  // because hex numbers are typed without a sign.
  size_t cut = text.find("..");
  size_t width = 2;
  if (cut == std::string_view::npos) {
    cut = text.find('-');
    width = 1;
  }
  const Parsed<HexPosition> first = ParseOneHex(cut == std::string_view::npos ? text : text.substr(0, cut));
  if (!first) return Refused<HexRange>(first.error);
  // A single hex serves as both corners, giving a range that holds just that hex.
  const Parsed<HexPosition> last = cut == std::string_view::npos ? first : ParseOneHex(text.substr(cut + width));
  if (!last) return Refused<HexRange>(last.error);
  // Corners may come in any order: "120,100-100,130" gives columns 100 to 120 and rows 100 to 130.
  return {HexRange{std::min(first.value->column, last.value->column), std::max(first.value->column, last.value->column),
                   std::min(first.value->row, last.value->row), std::max(first.value->row, last.value->row)},
          {}};
}

Parsed<std::optional<int>> ParseElevationText(std::string_view text, gamedata::ElevationSet present) {
  text = Trimmed(text);
  // The outer optional is set and the inner one empty, so the result counts as parsed and means
  // every elevation.
  if (Squeezed(text) == "all") return {std::optional<int>(), {}};
  const std::optional<uint32_t> number = Unsigned(text);
  if (!number) return Refused<std::optional<int>>(Quoted(text) + " is not an elevation: type 0, 1, 2 or all.");
  // The limit is tested first, so Has sees only numbers below kMaxElevations. For the message the
  // number is capped at 99999, which keeps the conversion to int from overflowing.
  if (*number >= uint32_t(mapdoc::CObjSet::kMaxElevations) || !present.Has(int(*number)))
    return Refused<std::optional<int>>(ElevationError(int(std::min<uint32_t>(*number, 99999))));
  return {std::optional<int>(int(*number)), {}};
}

Parsed<FindQuery> QueryFromTexts(const FindTexts& texts, std::optional<int> elevation) {
  FindQuery query;
  query.elevation = elevation;
  // Blank fields are skipped before parsing, since the parsers refuse blank text.
  if (!Trimmed(texts.proto).empty()) {
    if (std::optional<std::string> error = SetProtoText(query, texts.proto)) return Refused<FindQuery>(*error);
  }
  // Reading value unchecked relies on the test before it: ParseNameText refuses only blank text.
  if (!Trimmed(texts.name).empty()) query.name = *ParseNameText(texts.name).value;
  if (!Trimmed(texts.type).empty()) {
    Parsed<TypeFilter> type = ParseTypeText(texts.type);
    if (!type) return Refused<FindQuery>(type.error);
    query.type = type.value;
  }
  if (!Trimmed(texts.script).empty()) {
    Parsed<ScriptFilter> script = ParseScriptText(texts.script);
    if (!script) return Refused<FindQuery>(script.error);
    query.script = script.value;
  }
  if (!Trimmed(texts.hexes).empty()) {
    Parsed<HexRange> hexes = ParseHexRangeText(texts.hexes);
    if (!hexes) return Refused<FindQuery>(hexes.error);
    query.hexes = hexes.value;
  }
  // An elevation alone still counts as empty, so it is refused here.
  if (query.IsEmpty()) return Refused<FindQuery>("Type what to find: a prototype, a name, a type, a script or hexes.");
  return {std::move(query), {}};
}

// ---- Go to hex -------------------------------------------------------------------------

Parsed<GoToTarget> ParseGoToHex(std::string_view text, int elevation, gamedata::ElevationSet present) {
  const Parsed<HexPosition> hex = ParseOneHex(text);
  if (!hex) return Refused<GoToTarget>(hex.error);
  // The hex is checked first, so bad text is reported ahead of an absent elevation.
  if (!present.Has(elevation)) return Refused<GoToTarget>(ElevationError(elevation));
  const HexPosition at = *hex.value;
  return {GoToTarget{gamedata::HexNumber(at.column, at.row), at.column, at.row, elevation,
                     drawing::HexToScreen(at.column, at.row)},
          {}};
}

}  // namespace zorvil::find
