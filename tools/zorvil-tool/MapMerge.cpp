// zorvil-tool map merge: the three-way merge of maps, for teams that keep
// maps under version control. `map merge BASE OURS THEIRS -o OUT`, or git's
// merge-driver form `map merge %O %A %B` that writes the result into OURS.
// Exit 0: merged; 1: merged with conflicts (OURS' values, or THEIRS' with
// --prefer theirs, which like --prefer ours exits 0), listed on stderr and in
// a side file; 2: a map cannot be read, or bad arguments (nothing written).
#include <fstream>
#include <ostream>

#include "MapDump.h"
#include "mapdoc/MapPrototypes.h"
#include "mapdoc/SafeFile.h"
#include "maptext/MapMerge.h"
#include "maptext/MapModel.h"

namespace zorvil::tool {

namespace {

constexpr const char* kMergeUsage =
    "map merge BASE OURS THEIRS [-o OUT] [--prefer ours|theirs] [--conflicts FILE] [--game DIR] [--data DIR] "
    "[--start DIR]  (without -o: into OURS)";

int RunMapMerge(const Args& arguments, std::ostream&, std::ostream& err) {
  Args args = arguments;
  std::string output = TakeOutput(args);
  const std::string prefer = TakeOption(args, "prefer");
  std::string sideFile = TakeOption(args, "conflicts");
  DumpGame game(args);
  if (args.size() != 3 || (!prefer.empty() && prefer != "ours" && prefer != "theirs")) {
    err << "usage: zorvil-tool " << kMergeUsage << "\n";
    return 2;
  }
  if (output.empty()) output = args[1];
  if (sideFile.empty()) sideFile = output + ".conflicts";

  maptext::MapModel models[3];
  for (int i = 0; i < 3; ++i) {
    std::string error;
    std::vector<uint8_t> bytes;
    const std::unique_ptr<mapdoc::MapDocument> document = game.Load(args[size_t(i)], error, &bytes);
    if (!document) {
      err << error << "\n";
      return 2;
    }
    models[i] = maptext::ModelOf(bytes, *document);
  }
  const maptext::MergeResult merged = maptext::MergeMaps(
      models[0], models[1], models[2], prefer == "theirs" ? maptext::Prefer::Theirs : maptext::Prefer::Ours);
  std::vector<uint8_t> bytes;
  if (const std::optional<maptext::ModelError> error =
          maptext::MapBytes(merged.model, mapdoc::PrototypesOf(*game.prototypes), bytes)) {
    err << "Cannot merge: the merged objects would not read back: " << error->message << "\n";
    return 2;
  }
  if (const std::optional<std::string> error = mapdoc::WriteFileReplacing(output, bytes)) {
    err << *error << "\n";
    return 2;
  }
  if (merged.conflicts.empty()) return 0;
  const std::string kept = prefer == "theirs" ? "theirs" : "ours";
  for (const std::string& line : merged.conflicts) err << "conflict (" << kept << " kept): " << line << "\n";
  if (!prefer.empty()) return 0;
  std::ofstream side(sideFile, std::ios::binary | std::ios::trunc);
  for (const std::string& line : merged.conflicts) side << line << "\n";
  if (!side) err << "Cannot write the conflicts to \"" << sideFile << "\"\n";
  err << merged.conflicts.size() << " conflict(s); OURS' values were kept in \"" << output << "\"\n";
  return 1;
}

}  // namespace

ZORVIL_COMMAND("map merge", kMergeUsage, RunMapMerge);

}  // namespace zorvil::tool
