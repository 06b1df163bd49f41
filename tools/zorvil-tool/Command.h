#pragma once
// The command table of zorvil-tool. A command file registers its commands with
//   ZORVIL_COMMAND("dat list", "dat list ARCHIVE", RunDatList);
// and gets the words after the command's name. A command returns the exit
// code: 0 done, 1 failed (message on stderr), 2 usage error.

#include <iosfwd>
#include <string>
#include <vector>

class QJsonObject;

namespace zorvil::tool {

using Args = std::vector<std::string>;
using CommandFn = int (*)(const Args& args, std::ostream& out, std::ostream& err);

struct Command {
  std::string name;   // one or more words, "dat list"
  std::string usage;  // the synopsis shown in the help text
  CommandFn run;
};

bool RegisterCommand(Command command);
const std::vector<Command>& Commands();

// The value after `--name` in args (removed from args with it), or `fallback`.
std::string TakeOption(Args& args, const std::string& name, const std::string& fallback = {});
// The value after "-o" (removed from args with it), or `fallback`.
std::string TakeOutput(Args& args, const std::string& fallback = {});
// True when the flag `--name` was present (removed from args).
bool TakeFlag(Args& args, const std::string& name);
// Writes `object` as one line of compact JSON (keys in QJsonObject's order, alphabetical).
void WriteJson(std::ostream& out, const QJsonObject& object);

}  // namespace zorvil::tool

#define ZORVIL_COMMAND_CAT2(a, b) a##b
#define ZORVIL_COMMAND_CAT(a, b) ZORVIL_COMMAND_CAT2(a, b)
#define ZORVIL_COMMAND(name, usage, fn) \
  static const bool ZORVIL_COMMAND_CAT(kRegistered, __LINE__) = ::zorvil::tool::RegisterCommand({name, usage, fn})
