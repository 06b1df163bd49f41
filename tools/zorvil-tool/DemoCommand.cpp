// zorvil-tool demo-game: writes the demo game, a complete game folder made by
// our own writers (archives, loose data files with the maps, DrawObject.ini).
#include <chrono>
#include <ostream>
#include <stdexcept>

#include "Command.h"
#include "gamekit/DemoGame.h"

namespace zorvil::tool {

namespace {

constexpr const char* kUsage = "demo-game DIR [--version 1|2] [--start DIR]";

int RunDemoGame(const Args& given, std::ostream& out, std::ostream& err) {
  // A working copy, because TakeOption removes what it finds; afterwards only the folder should be
  // left.
  Args args = given;
  const std::string version = TakeOption(args, "version", "2");
  const std::string start = TakeOption(args, "start");
  // rfind with position 0 tests just the start of the word, so an unknown option such as --foo is
  // refused instead of becoming a folder's name.
  if (args.size() != 1 || args[0].rfind("--", 0) == 0 || (version != "1" && version != "2")) {
    err << "usage: zorvil-tool " << kUsage << "\n";
    return 2;
  }
  gamekit::demo::DemoOptions options;
  // Other values were refused above, so anything but "1" is "2" here.
  options.version = version == "1" ? 1 : 2;
  options.startFolder = start;
  try {
    const auto begun = std::chrono::steady_clock::now();
    const gamekit::demo::DemoWritten written = gamekit::demo::WriteDemoGame(args[0], options);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun).count();
    // Printed after the writing is done and the time taken: a failure that throws lists no files,
    // and printing does not count in ms.
    for (const auto& path : written.files) out << path.string() << "\n";
    out << "demo game (version " << options.version << "): " << written.files.size() << " files, " << written.bytes
        << " bytes in " << ms << " ms\n";
  } catch (const std::exception& e) {
    err << "zorvil-tool: demo-game: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

ZORVIL_COMMAND("demo-game", kUsage, RunDemoGame);

}  // namespace zorvil::tool
