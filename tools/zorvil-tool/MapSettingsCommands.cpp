// zorvil-tool map new | set: a new map, and the map's own settings changed,
// with the checks the editor makes, written through the safe writer.
#include <filesystem>
#include <ostream>
#include <sstream>

#include "Command.h"
#include "MapDump.h"
#include "gamedata/IntegerText.h"
#include "mapdoc/MapSettings.h"
#include "mapdoc/SafeFile.h"

namespace zorvil::tool {

namespace {

using gamedata::ElevationSet;

// RunMapNew prints this line for a wrong argument count or version, and the same text is
// registered with the command for the general help.
const std::string kNewUsage = "map new OUT [--version 19|20] [--elevations 0,1,2] [--force]";
const std::string kSetUsage =
    "map set MAP FIELD=VALUE... (entrance=HEX or COLUMN,ROW, entrance-elevation, entrance-direction, script, "
    "local-vars, global-vars, light, map-number, time, elevations=0,1,2) [--game DIR] [--data DIR] [--start DIR]";

// "0,2" -> elevations 0 and 2; nullopt for anything else (an empty list, a
// number outside 0..2, a repeated one).
std::optional<ElevationSet> ParseElevations(const std::string& text) {
  // Starts with every elevation marked absent and clears one bit for each number listed. The bit
  // is 2 << number, so 0, 1 and 2 stand for 2, 4 and 8; "0,2" clears 2 and 8 and leaves 4,
  // elevation 1, marked absent.
  uint32_t absent = ElevationSet::kFlagMask;
  std::istringstream in(text);
  std::string item;
  bool any = false;
  while (std::getline(in, item, ',')) {
    // An empty item, as in "0,,1", or one with spaces around it fails here too, since the text
    // must match exactly.
    if (item != "0" && item != "1" && item != "2") return std::nullopt;
    const uint32_t bit = 2u << (item[0] - '0');
    // A bit that is already clear means the number was listed before.
    if ((absent & bit) == 0) return std::nullopt;
    absent &= ~bit;
    any = true;
  }
  // Empty text gives the loop no item at all, so it has to be refused here.
  if (!any) return std::nullopt;
  return ElevationSet::FromFlags(absent);
}

// A field's value: a number, or for the entrance "COLUMN,ROW" too.
std::optional<int64_t> ParseValue(mapdoc::HeaderField field, const std::string& text) {
  // The comma form is tried for the entrance only; an entrance without a comma is read below as a
  // plain hex number.
  const size_t comma = text.find(',');
  if (field == mapdoc::HeaderField::Entrance && comma != std::string::npos) {
    const std::optional<int32_t> column = gamedata::ParseSignedInteger(text.substr(0, comma));
    const std::optional<int32_t> row = gamedata::ParseSignedInteger(text.substr(comma + 1));
    // HexOnGrid has to pass before the sum: a column past the row's end would otherwise give the
    // number of a hex in another row.
    if (!column || !row || !gamedata::HexOnGrid(*column, *row)) return std::nullopt;
    // Hexes are numbered row by row, so "3,2" becomes 3 + 2 * kMapHexes.
    return int64_t{*column} + int64_t{gamedata::kMapHexes} * *row;
  }
  // Words read as unsigned (the counts, the time) take any 32-bit value; the others are signed.
  const bool isUnsigned = field == mapdoc::HeaderField::LocalVars || field == mapdoc::HeaderField::GlobalVars ||
                          field == mapdoc::HeaderField::Time;
  // The result is 64 bits wide so that 4294967295 keeps its value here instead of turning into -1.
  // Text with a minus sign goes to the signed reading below, and SetHeaderField then decides
  // whether the field takes it.
  if (isUnsigned && !text.empty() && text[0] != '-') {
    if (const std::optional<uint32_t> value = gamedata::ParseInteger(text)) return int64_t{*value};
  }
  if (const std::optional<int32_t> value = gamedata::ParseSignedInteger(text)) return int64_t{*value};
  return std::nullopt;
}

// Exits 2 for bad arguments and 1 when the file exists without --force or cannot be written. The
// options are taken out first, so whatever is left must be OUT alone; an unknown option makes the
// count wrong and ends in the usage text.
int RunMapNew(const Args& arguments, std::ostream&, std::ostream& err) {
  Args args = arguments;
  const std::string version = TakeOption(args, "version", "20");
  const std::string elevationText = TakeOption(args, "elevations", "0,1,2");
  const bool force = TakeFlag(args, "force");
  if (args.size() != 1 || (version != "19" && version != "20")) {
    err << "usage: zorvil-tool " << kNewUsage << "\n";
    return 2;
  }
  const std::optional<ElevationSet> elevations = ParseElevations(elevationText);
  if (!elevations) {
    err << "Elevations \"" << elevationText << "\" are not a list of 0, 1 and 2, such as 0,1,2.\n";
    return 2;
  }
  const std::filesystem::path out = args[0];
  std::error_code ignored;
  // With an error code passed in, exists does not throw; if the check itself fails it answers
  // false, and the write below has to report the trouble.
  if (!force && std::filesystem::exists(out, ignored)) {
    err << "Map \"" << out.string() << "\" exists; --force replaces it.\n";
    return 1;
  }
  // Only the last part of the path goes into the map as its name: "maps/a.map" gives "a.map".
  const std::vector<uint8_t> bytes =
      mapdoc::NewMapBytes({version == "19" ? 19u : 20u, *elevations, out.filename().string()});
  if (const std::optional<std::string> error = mapdoc::WriteFileReplacing(out, bytes)) {
    err << *error << "\n";
    return 1;
  }
  return 0;
}

// Applies all assignments to the document in memory and writes once at the end. Exits 2 for
// malformed arguments or an unknown field, 1 for a refused value or a map that cannot be read or
// written. DumpGame takes its own options out of args, so it must be built before the arguments
// are counted.
int RunMapSet(const Args& arguments, std::ostream&, std::ostream& err) {
  Args args = arguments;
  DumpGame game(args);
  if (args.size() < 2) {
    err << "usage: zorvil-tool " << kSetUsage << "\n";
    return 2;
  }
  std::string error;
  const std::unique_ptr<mapdoc::MapDocument> document = game.Load(args[0], error);
  if (!document) {
    err << error << "\n";
    return 1;
  }
  mapdoc::SettingsLimits limits;
  // An empty script list sets no limit here; scriptCount then keeps its default.
  if (!game.lists->ScriptsList.empty()) limits.scriptCount = uint32_t(game.lists->ScriptsList.size());
  // Every assignment is checked against the map as the ones before it left
  // it; the first refusal writes nothing.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& assignment = args[i];
    // The text is cut at the first equals sign, so a later one belongs to the value. Without one,
    // key is the whole argument and the usage text follows.
    const size_t equals = assignment.find('=');
    const std::string key = assignment.substr(0, equals);
    const std::string text = equals == std::string::npos ? std::string() : assignment.substr(equals + 1);
    std::optional<std::string> refusal;
    if (equals == std::string::npos) {
      err << "usage: zorvil-tool " << kSetUsage << "\n";
      return 2;
    }
    if (key == "elevations") {
      const std::optional<ElevationSet> elevations = ParseElevations(text);
      if (!elevations) {
        err << "Elevations \"" << text << "\" are not a list of 0, 1 and 2, such as 0,1,2.\n";
        return 1;
      }
      refusal = mapdoc::SetElevations(*document, *elevations);
    } else if (const std::optional<mapdoc::HeaderField> field = mapdoc::HeaderFieldByKey(key)) {
      const std::optional<int64_t> value = ParseValue(*field, text);
      if (!value) {
        err << gamedata::NotAnInteger(text) << " for " << key << "\n";
        return 1;
      }
      refusal = mapdoc::SetHeaderField(*document, *field, *value, limits);
    } else {
      err << "Unknown field \"" << key << "\".\n";
      err << "usage: zorvil-tool " << kSetUsage << "\n";
      return 2;
    }
    if (refusal) {
      err << *refusal << "\n";
      return 1;
    }
  }
  // When no assignment changed the document, the file is left untouched and the command still
  // succeeds.
  if (!document->Modified()) return 0;
  // The map as it stands, name field included: only the fields asked for change.
  if (const std::optional<std::string> failure = document->WriteFile(args[0])) {
    err << *failure << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

ZORVIL_COMMAND("map new", kNewUsage, RunMapNew);
ZORVIL_COMMAND("map set", kSetUsage, RunMapSet);

}  // namespace zorvil::tool
