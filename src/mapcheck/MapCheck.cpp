/*
 * Runs a fixed table of checks over one loaded map and turns their findings into problems with
 * finished sentences. CheckMap builds one CheckContext, which flattens the object records into a
 * list and sorts the placed ones by elevation and hex, then hands that context and one ProblemSink
 * to each row's function. A check passes the sink only a record or a place plus the values to fill
 * in; code, severity and wording come from the row the sink holds. SetRow must therefore come
 * before the row's function, because Add and AddAt read the current row.
 */
#include "mapcheck/MapCheck.h"

#include <algorithm>
#include <array>

#include "mapcheck/CheckContext.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::mapcheck {

namespace {

using enum Severity;

// Every check. Codes are stable: a retired check keeps its code unused.
constexpr std::array kTable{
    CheckRow{"E01", Error, CheckUnknownPrototype, "{object} has no prototype in the game: {0}."},
    CheckRow{"E02", Error, CheckMissingArt, "{object} uses art the game lacks: {0}."},
    CheckRow{"E03", Error, CheckSectionFit, "The objects section does not fit its records: {0}."},
    CheckRow{"E04", Error, CheckRecordElevation,
             "{object} names elevation {1} in its record but lies among the objects of elevation {0}."},
    CheckRow{"E05", Error, CheckHexRange, "{object} stands on hex {0}, outside the map (0 to 39999)."},
    CheckRow{"E06", Error, CheckEntryHex, "{object} in an inventory has the map hex {0}; inventory entries have none."},
    CheckRow{"E07", Error, CheckObjectScript, "{object} names script {0}, but the script list has {1} entries."},
    CheckRow{"E08", Error, CheckMapScript, "The map script is line {0} of the script list, which has {1} lines."},
    CheckRow{"E09", Error, CheckAmount,
             "{object} lies in an inventory with an amount of {0} (sane amounts are 1 to {1})."},
    CheckRow{"E10", Error, CheckInventoryCount, "{object} says it holds {0} inventory entries, but {1} follow it."},
    CheckRow{"W01", Warning, CheckDoublePlacement,
             "{object} stands twice on this hex with the same direction and frame."},
    CheckRow{"W02", Warning, CheckBlockedHex, "{object} blocks a hex that {0} already blocks."},
    CheckRow{"W03", Warning, CheckInWall, "{object} stands on a hex that {0} holds."},
    CheckRow{"W04", Warning, CheckEntranceBlocked, "The entrance is on a hex that {0} blocks."},
    CheckRow{"W05", Warning, CheckEntranceOffMap, "The entrance is off the map: {0}."},
    CheckRow{"W06", Warning, CheckEntranceDirection, "The entrance faces direction {0}; directions are 0 to 5."},
    CheckRow{"W07", Warning, CheckExitGrid, "{object} leads out of range: {0}."},
    CheckRow{"W08", Warning, CheckTileArt,
             "{0} tile {1} has no art in the game ({2}); {3} tile(s) of this elevation use it."},
    CheckRow{"W09", Warning, CheckDoorFrame, "{object} shows frame {0}, but its sprite has {1} frame(s)."},
    CheckRow{"N01", Note, CheckUnlistedArt,
             "{object} uses {0} art, but the game has no {0} art list (the game may supply it elsewhere)."},
    CheckRow{"N02", Note, CheckUnusedScript, "Script entry {0} ({1}) is attached to no object."},
};

}  // namespace

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Error:
      return "error";
    case Warning:
      return "warning";
    case Note:
      return "note";
  }
  // Reached only by a value outside the three enumerators, such as one cast from a number; it then
  // counts as the gravest severity.
  return "error";
}

std::optional<Severity> SeverityFromName(std::string_view name) {
  // Compares with SeverityName's own words, so the two directions cannot drift apart. The match is
  // exact: "error" is found, "Error" gives nullopt.
  for (Severity s : {Error, Warning, Note}) {
    if (name == SeverityName(s)) return s;
  }
  return std::nullopt;
}

// The text and the record key stay out of the mark. A record problem may give "E05 1 40001
// 16777217", a map-wide one "E08 -1 -1 0". Two records of one prototype on the same hex share
// their mark within a check.
std::string IgnoreMark(const Problem& problem) {
  return problem.code + " " + std::to_string(problem.elevation) + " " + std::to_string(problem.hex) + " " +
         std::to_string(problem.protoId);
}

// MapParts holds references, so the document must stay alive and in place for as long as the
// result is used.
MapParts PartsOf(const mapdoc::MapDocument& document) { return {document.Map(), document.Tiles(), document.Objects()}; }

std::span<const CheckRow> CheckTable() { return kTable; }

// The pointer leads into the static table and stays valid for the whole run. kUnreadableCode has
// no row, so looking it up gives nullptr.
const CheckRow* FindCheck(const std::string& code) {
  for (const CheckRow& row : kTable) {
    if (code == row.code) return &row;
  }
  return nullptr;
}

std::vector<Problem> CheckMap(const MapParts& parts, const CheckGame& game) {
  const CheckContext context(parts, game);
  std::vector<Problem> problems;
  ProblemSink sink(context, problems);
  for (const CheckRow& row : kTable) {
    sink.SetRow(row);
    row.check(context, sink);
  }
  return problems;
}

// Made without table, context or sink, since there is no map to run them on. Elevation, hex and
// key keep their defaults, which mark the problem as map-wide.
Problem UnreadableMapProblem(const std::string& reason) {
  Problem problem;
  problem.code = kUnreadableCode;
  problem.severity = Error;
  problem.text = "The map cannot be read: " + reason;
  // The reason may bring its own full stop: "bad header" and "bad header." both end in exactly
  // one.
  if (problem.text.empty() || problem.text.back() != '.') problem.text += '.';
  return problem;
}

// ---- The context.

CheckContext::CheckContext(const MapParts& p, const CheckGame& g) : parts(p), game(g) {
  // The counts the walk has vouched for: the total word is the file's word and may be anything.
  size_t count = parts.objects.InventoryEntryCount();
  // This sum only sizes the reservation; the records themselves come from the walk below.
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) count += parts.objects.Count(e);
  records.reserve(count);
  int32_t ownerHex = gamedata::kNoHex;
  parts.objects.ForEachRecord([&](const mapdoc::RecordView& view) {
    const mapdoc::TypedId pid = view.GetProtoId();
    // An inventory entry keeps the hex of the last top-level record before it, so the walk has to
    // give a holder before its contents. A critter on hex 20100 followed by two entries gives all
    // three the hex 20100, while RawHex still returns each entry's own word.
    if (!view.IsInventoryEntry()) ownerHex = view.RawHex();
    // The flag says "does not block", so a clear bit means blocking. Entries never block, whatever
    // their flags say.
    const bool blocks = !view.IsInventoryEntry() && (view.GetFlags() & mapdoc::kNoBlockFlag) == 0;
    records.push_back({view, ownerHex, pid.type, pid.index, blocks});
  });
  byPlace.reserve(records.size());
  for (uint32_t i = 0; i < records.size(); ++i) {
    const CheckedRecord& r = records[i];
    // Entries stay out although they carry their owner's hex; otherwise a holder would seem to
    // share its hex with its own contents. Records off the grid stay out too, so the checks that
    // go by place never meet them.
    if (!r.view.IsInventoryEntry() && gamedata::HexNumberOnGrid(r.hex)) byPlace.push_back(i);
  }
  // ForEachSharedHex needs the records of one place side by side, and FindOnHex searches by this
  // same elevation and hex order. The index breaks ties because std::sort does not keep equal
  // elements in order; it makes "first on the hex" mean first in the walk.
  std::sort(byPlace.begin(), byPlace.end(), [&](uint32_t a, uint32_t b) {
    const CheckedRecord& x = records[a];
    const CheckedRecord& y = records[b];
    if (x.view.Elevation() != y.view.Elevation()) return x.view.Elevation() < y.view.Elevation();
    if (x.hex != y.hex) return x.hex < y.hex;
    return a < b;
  });
}

// Gives half-open ranges of positions in byPlace, not of record indices, and only for places with
// two records or more. If the hexes on one elevation run 100, 100, 205, 300, 300, 300, the calls
// are visit(0, 2) and visit(3, 6); 205 stands alone and is passed over.
void CheckContext::ForEachSharedHex(const std::function<void(size_t, size_t)>& visit) const {
  size_t first = 0;
  while (first < byPlace.size()) {
    const CheckedRecord& r = records[byPlace[first]];
    size_t last = first + 1;
    while (last < byPlace.size() && records[byPlace[last]].hex == r.hex &&
           records[byPlace[last]].view.Elevation() == r.view.Elevation()) {
      ++last;
    }
    if (last - first > 1) visit(first, last);
    first = last;
  }
}

const CheckedRecord* CheckContext::FindOnHex(int elevation, int32_t hex,
                                             const std::function<bool(const CheckedRecord&)>& pick) const {
  // The comparison must order places exactly as the constructor's sort does, or the binary search
  // may miss them. It lands on the first record of the place, and the loop then offers that
  // place's records to pick in walk order. The result points into records; nullptr means that
  // nothing there was accepted.
  const auto at = std::lower_bound(byPlace.begin(), byPlace.end(), std::pair{elevation, hex},
                                   [&](uint32_t i, const std::pair<int, int32_t>& place) {
                                     const CheckedRecord& r = records[i];
                                     return std::pair{r.view.Elevation(), r.hex} < place;
                                   });
  for (auto it = at; it != byPlace.end(); ++it) {
    const CheckedRecord& r = records[*it];
    if (r.view.Elevation() != elevation || r.hex != hex) break;
    if (pick(r)) return &r;
  }
  return nullptr;
}

// ---- The sink.

std::string ProblemSink::Sentence(const std::string& object, std::initializer_list<std::string> values) const {
  // Only the pattern is scanned, so braces inside an object's name or a value are copied as plain
  // text. A placeholder with an unknown name, or a number past the values, leaves nothing behind;
  // an opening brace that is never closed is copied as it stands.
  const std::string pattern = m_row->sentence;
  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const size_t close = pattern.find('}', i);
      if (close != std::string::npos) {
        const std::string name = pattern.substr(i + 1, close - i - 1);
        if (name == "object") {
          text += object;
        } else if (!name.empty() &&
                   std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          const size_t n = std::stoul(name);
          // With values {"7", "9"}, {1} gives "9" and {2} gives nothing. An initializer_list has
          // no index operator, hence the step from begin().
          if (n < values.size()) text += *(values.begin() + n);
        }
        // Stops on the closing brace; the loop's own increment then moves past it.
        i = close;
        continue;
      }
    }
    text += pattern[i];
  }
  // A sentence starts with a capital letter, whatever the object's name gives.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

// The place is where the walk found the record: its elevation group, not the elevation its own
// word names, and for an inventory entry the owner's hex. The raw prototype word goes along
// because IgnoreMark needs it.
void ProblemSink::Add(const CheckedRecord& record, std::initializer_list<std::string> values) {
  Problem problem;
  problem.code = m_row->code;
  problem.severity = m_row->severity;
  problem.elevation = record.view.Elevation();
  problem.hex = record.hex;
  problem.key = record.view.Key();
  problem.protoId = record.view.Word(mapdoc::kProtoField);
  problem.text = Sentence(m_context.NameOf(record), values);
  m_out.push_back(std::move(problem));
}

// For problems that belong to no single record: the key and protoId keep their defaults. The
// object's name is passed as an empty string, so a row reported this way needs a sentence without
// {object}.
void ProblemSink::AddAt(int elevation, int32_t hex, std::initializer_list<std::string> values) {
  Problem problem;
  problem.code = m_row->code;
  problem.severity = m_row->severity;
  problem.elevation = elevation;
  problem.hex = hex;
  problem.text = Sentence({}, values);
  m_out.push_back(std::move(problem));
}

}  // namespace zorvil::mapcheck
