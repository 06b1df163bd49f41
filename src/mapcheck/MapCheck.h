#pragma once
// The map check: every check the editor and `zorvil-tool map check` run, in
// one table (code, severity, check function, sentence), and the function that
// runs them all over one map. A new check is one row of the table.
//
//   std::vector<Problem> problems = CheckMap({map, tiles, objects}, game);
//
// The check reads the map through const views only (it never moves the
// object cursor) and loads no file: what it knows of the game is CheckGame.

#include <span>
#include <string>
#include <vector>

#include "mapcheck/CheckGame.h"
#include "mapcheck/Problem.h"
#include "mapdoc/Map.h"
#include "mapdoc/ObjSet.h"
#include "mapdoc/TileSet.h"

namespace zorvil::mapdoc {
class MapDocument;
}

namespace zorvil::mapcheck {

// The parts of a loaded map the check reads.
struct MapParts {
  const mapdoc::CMap& map;
  const mapdoc::CTileSet& tiles;
  const mapdoc::CObjSet& objects;
};
MapParts PartsOf(const mapdoc::MapDocument& document);

class CheckContext;
class ProblemSink;
using CheckFunction = void (*)(const CheckContext& context, ProblemSink& sink);

struct CheckRow {
  const char* code;
  Severity severity;
  CheckFunction check;
  // The sentence, with {object} (the object's name and prototype number) and
  // {0}, {1}, ... (the values the check gives) filled in.
  const char* sentence;
};

// The table of every check, in the order their problems are listed.
std::span<const CheckRow> CheckTable();
const CheckRow* FindCheck(const std::string& code);

// Every problem of the map, in table order, within a check in walk order.
std::vector<Problem> CheckMap(const MapParts& parts, const CheckGame& game);

// A map that could not be read: the code and sentence of that problem.
inline constexpr const char* kUnreadableCode = "E00";
Problem UnreadableMapProblem(const std::string& reason);

// Inventory amounts above this are taken for a mistake.
inline constexpr uint32_t kMaxSaneAmount = 1'000'000;

}  // namespace zorvil::mapcheck
