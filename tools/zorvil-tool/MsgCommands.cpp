// zorvil-tool msg get: the text of one message of the game's MSG files, found
// through the same lookup as the editor (start folder, data folder, archives).
#include <charconv>
#include <optional>
#include <ostream>

#include "Command.h"
#include "GameOptions.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Msg.h"

namespace zorvil::tool {

namespace {

constexpr const char* kMsgGetUsage = "msg get TYPE NUMBER [--game DIR] [--data DIR] [--start DIR]";

std::optional<uint32_t> ParseUnsigned(const std::string& text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// An object type by number (0..7) or by its folder name ("items" ... "intrface").
std::optional<uint32_t> ParseType(const std::string& text) {
  for (uint32_t type = 0; type < gamedata::kListTypeNames.size(); ++type) {
    if (text == gamedata::kListTypeNames[type]) return type;
  }
  const std::optional<uint32_t> number = ParseUnsigned(text);
  if (number && *number < gamedata::kListTypeNames.size()) return number;
  return std::nullopt;
}

int RunMsgGet(const Args& arguments, std::ostream& out, std::ostream& err) {
  Args args = arguments;
  std::unique_ptr<ToolGame> game = OpenToolGame(args);
  const std::optional<uint32_t> type = args.size() == 2 ? ParseType(args[0]) : std::nullopt;
  const std::optional<uint32_t> number = args.size() == 2 ? ParseUnsigned(args[1]) : std::nullopt;
  if (!type || !number) {
    err << "usage: zorvil-tool " << kMsgGetUsage << "\n"
        << "  TYPE is 0..7 or items, critters, scenery, walls, tiles, misc, inven, intrface;\n"
        << "  NUMBER is the message number (0..4294967295)\n";
    return 2;
  }
  const gamedata::CMsg msg(*game->utilites);
  // The text as the editor shows it: converted to the ANSI code page when
  // ConvertStrings is on; an unknown number prints an empty line.
  out << msg.GetMsg(*type, *number) << "\n";
  return 0;
}

}  // namespace

ZORVIL_COMMAND("msg get", kMsgGetUsage, RunMsgGet);

}  // namespace zorvil::tool
