// zorvil-tool: inspect and make game files from the command line.
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <iostream>
#include <sstream>

#include "Command.h"

namespace zorvil::tool {

namespace {
// The table is created on first use, so a command can register during static initialization
// whichever source file is initialized first.
std::vector<Command>& Table() {
  static std::vector<Command> table;
  return table;
}

// Splits at any run of white space, so "map new" gives two words to compare with the command line.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Sorts a copy, because the table itself stands in the order of registration, which is not a
// useful order to read.
void PrintUsage(std::ostream& out) {
  out << "usage: zorvil-tool COMMAND ...\n       zorvil-tool --help | --version\ncommands:\n";
  std::vector<Command> sorted = Commands();
  std::sort(sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  for (const Command& c : sorted) out << "  zorvil-tool " << c.usage << "\n";
}
}  // namespace

// Returns true so that a call can initialize a variable and run before main.
bool RegisterCommand(Command command) {
  Table().push_back(std::move(command));
  return true;
}

const std::vector<Command>& Commands() { return Table(); }

// Removes the first "--name" and the value after it from args. An option standing last has no
// value: it stays in args and the fallback is returned, so a caller that counts its arguments
// notices it.
std::string TakeOption(Args& args, const std::string& name, const std::string& fallback) {
  const std::string flag = "--" + name;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == flag) {
      std::string value = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return value;
    }
  }
  return fallback;
}

// Removes only the first occurrence; a repeated flag stays behind as an extra argument.
bool TakeFlag(Args& args, const std::string& name) {
  const auto it = std::find(args.begin(), args.end(), "--" + name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

void WriteJson(std::ostream& out, const QJsonObject& object) {
  out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << "\n";
}

}  // namespace zorvil::tool

int main(int argc, char** argv) {
  using namespace zorvil::tool;
  // Text and PNG output go through Qt's painting and image code; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Read after the application object is built, since Qt takes the options it knows out of argc
  // and argv.
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && words[0] == "--version") {
    std::cout << "zorvil-tool " << ZORVIL_VERSION << "\n";
    return 0;
  }
  if (words.empty() || words[0] == "--help" || words[0] == "-h") {
    // Asking for help is a success on standard output; giving no command is an error on standard
    // error with exit code 2.
    PrintUsage(words.empty() ? std::cerr : std::cout);
    return words.empty() ? 2 : 0;
  }
  // The command whose name matches the most leading words.
  const Command* best = nullptr;
  size_t bestLength = 0;
  for (const Command& c : Commands()) {
    const std::vector<std::string> name = Words(c.name);
    // The longer name wins, whatever the order of registration. For "map new a.map --force" the
    // name has two words, and the command receives "a.map" and "--force".
    if (name.size() <= words.size() && name.size() > bestLength &&
        std::equal(name.begin(), name.end(), words.begin())) {
      best = &c;
      bestLength = name.size();
    }
  }
  if (best == nullptr) {
    std::cerr << "zorvil-tool: unknown command '" << words[0] << "'\n";
    PrintUsage(std::cerr);
    return 2;
  }
  const Args args(words.begin() + static_cast<long>(bestLength), words.end());
  try {
    return best->run(args, std::cout, std::cerr);
  } catch (const std::exception& e) {
    // An exception that leaves a command becomes a message and exit code 1.
    std::cerr << "zorvil-tool: " << e.what() << "\n";
    return 1;
  }
}
