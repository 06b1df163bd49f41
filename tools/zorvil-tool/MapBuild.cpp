// zorvil-tool map build: a map made from its text form (map dump), written
// through the safe writer. The dump of any map builds back byte for byte; a
// text that cannot be read is refused with its line, and nothing is written.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "MapDump.h"
#include "mapdoc/MapPrototypes.h"
#include "mapdoc/SafeFile.h"
#include "maptext/MapModel.h"

namespace zorvil::tool {

namespace {

constexpr const char* kBuildUsage = "map build TEXT -o MAP [--game DIR] [--data DIR] [--start DIR]";

int RunMapBuild(const Args& arguments, std::ostream&, std::ostream& err) {
  Args args = arguments;
  const std::string output = TakeOutput(args);
  DumpGame game(args);
  if (args.size() != 1 || output.empty()) {
    err << "usage: zorvil-tool " << kBuildUsage << "\n";
    return 2;
  }
  const std::string& source = args[0];
  std::string text;
  if (source == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      err << "Cannot read \"" << source << "\"\n";
      return 1;
    }
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto where = [&](int line) { return source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": "; };
  maptext::MapModel model;
  std::vector<maptext::TextError> warnings;
  if (const std::optional<maptext::TextError> error = maptext::ParseText(text, model, warnings)) {
    err << where(error->line) << error->message << "\n";
    return 1;
  }
  for (const maptext::TextError& warning : warnings)
    err << where(warning.line) << "warning: " << warning.message << "\n";
  std::vector<uint8_t> bytes;
  if (const std::optional<maptext::ModelError> error =
          maptext::MapBytes(model, mapdoc::PrototypesOf(*game.prototypes), bytes)) {
    err << where(error->line) << error->message << "\n";
    return 1;
  }
  if (const std::optional<std::string> error = mapdoc::WriteFileReplacing(output, bytes)) {
    err << *error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

ZORVIL_COMMAND("map build", kBuildUsage, RunMapBuild);

}  // namespace zorvil::tool
