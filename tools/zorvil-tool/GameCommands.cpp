// zorvil-tool game cat: the bytes of a game file as the editor's lookup finds it.
#include <iostream>

#include "Command.h"
#include "GameOptions.h"

namespace zorvil::tool {

namespace {

int RunGameCat(const Args& words, std::ostream& out, std::ostream& err) {
  Args args = words;
  std::unique_ptr<ToolGame> game = OpenToolGame(args);
  if (args.size() != 1) {
    err << "usage: zorvil-tool game cat PATH [--game DIR] [--data DIR] [--start DIR]\n";
    return 2;
  }
  const std::optional<std::vector<uint8_t>> bytes = game->utilites->ReadWholeGameFile(args[0]);
  if (!bytes) {
    err << "zorvil-tool: " << args[0] << ": not found\n";
    return 1;
  }
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  out.flush();
  return 0;
}

}  // namespace

ZORVIL_COMMAND("game cat", "game cat PATH [--game DIR] [--data DIR] [--start DIR]", RunGameCat);

}  // namespace zorvil::tool
