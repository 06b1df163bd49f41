#pragma once
// What the checks share while one map is checked: the map's records read once
// in walk order with the hex each stands on, the top-level objects sorted by
// place, and the sink that turns a check's findings into problems.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "mapcheck/MapCheck.h"

namespace zorvil::mapcheck {

using mapdoc::kExitElevationField;
using mapdoc::kExitHexField;
using mapdoc::kExitMapField;

// One record as the checks see it.
struct CheckedRecord {
  mapdoc::RecordView view;
  int32_t hex;      // the record's own hex; for an entry, its top-level owner's
  uint32_t type;    // prototype type
  uint32_t number;  // prototype number
  bool blocks;      // a top-level object without the "No Block" flag
};

class CheckContext {
 public:
  CheckContext(const MapParts& parts, const CheckGame& game);

  const MapParts& parts;
  const CheckGame& game;
  std::vector<CheckedRecord> records;  // walk order, entries included
  // Indexes of the top-level records on the map's hexes, sorted by elevation, hex, walk order.
  std::vector<uint32_t> byPlace;

  // Calls visit(first, last) for each run of byPlace on one hex of one elevation with two or more records.
  void ForEachSharedHex(const std::function<void(size_t first, size_t last)>& visit) const;
  // The first top-level record on a hex that satisfies `pick`, or nullptr.
  const CheckedRecord* FindOnHex(int elevation, int32_t hex,
                                 const std::function<bool(const CheckedRecord&)>& pick) const;
  std::string NameOf(const CheckedRecord& record) const { return game.ObjectName(record.type, record.number); }
};

class ProblemSink {
 public:
  ProblemSink(const CheckContext& context, std::vector<Problem>& out) : m_context(context), m_out(out) {}
  void SetRow(const CheckRow& row) { m_row = &row; }

  // A problem of a record; {object} names it.
  void Add(const CheckedRecord& record, std::initializer_list<std::string> values);
  // A problem at a place without a record (elevation or hex may be none).
  void AddAt(int elevation, int32_t hex, std::initializer_list<std::string> values);

 private:
  std::string Sentence(const std::string& object, std::initializer_list<std::string> values) const;

  const CheckContext& m_context;
  std::vector<Problem>& m_out;
  const CheckRow* m_row = nullptr;
};

// The checks of the table.
void CheckUnknownPrototype(const CheckContext& context, ProblemSink& sink);
void CheckMissingArt(const CheckContext& context, ProblemSink& sink);
void CheckSectionFit(const CheckContext& context, ProblemSink& sink);
void CheckRecordElevation(const CheckContext& context, ProblemSink& sink);
void CheckHexRange(const CheckContext& context, ProblemSink& sink);
void CheckEntryHex(const CheckContext& context, ProblemSink& sink);
void CheckObjectScript(const CheckContext& context, ProblemSink& sink);
void CheckMapScript(const CheckContext& context, ProblemSink& sink);
void CheckAmount(const CheckContext& context, ProblemSink& sink);
void CheckInventoryCount(const CheckContext& context, ProblemSink& sink);
void CheckDoublePlacement(const CheckContext& context, ProblemSink& sink);
void CheckBlockedHex(const CheckContext& context, ProblemSink& sink);
void CheckInWall(const CheckContext& context, ProblemSink& sink);
void CheckEntranceBlocked(const CheckContext& context, ProblemSink& sink);
void CheckEntranceOffMap(const CheckContext& context, ProblemSink& sink);
void CheckEntranceDirection(const CheckContext& context, ProblemSink& sink);
void CheckExitGrid(const CheckContext& context, ProblemSink& sink);
void CheckTileArt(const CheckContext& context, ProblemSink& sink);
void CheckDoorFrame(const CheckContext& context, ProblemSink& sink);
void CheckUnlistedArt(const CheckContext& context, ProblemSink& sink);
void CheckUnusedScript(const CheckContext& context, ProblemSink& sink);

}  // namespace zorvil::mapcheck
