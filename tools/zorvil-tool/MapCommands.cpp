// zorvil-tool map info | resave | items: a map file read as the editor reads
// it, with the prototypes of the game given by --game/--data/--start.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <ostream>

#include "Command.h"
#include "GameOptions.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapdoc/ItemList.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/MapPrototypes.h"

namespace zorvil::tool {

namespace {

constexpr const char* kGameOptions = "[--game DIR] [--data DIR] [--start DIR]";
// Strings at this level are built in the order they are written, so these must stay above the
// registrations at the end of the file, which use them.
const std::string kInfoUsage = std::string("map info MAP ") + kGameOptions;
const std::string kResaveUsage = std::string("map resave MAP OUT ") + kGameOptions;
const std::string kItemsUsage = std::string("map items MAP ") + kGameOptions;

// The game's prototypes and the map read with them.
struct LoadedMap {
  // Members are destroyed from last to first: the document goes before the prototypes it was made
  // with, and those before the log, the lists and the game they were built from. Keep this order
  // when adding a member.
  std::unique_ptr<ToolGame> game;
  std::unique_ptr<gamedata::CListFiles> lists;
  gamedata::CLog log{std::filesystem::path()};  // the tool keeps no log
  std::unique_ptr<gamedata::CProSet> prototypes;
  std::unique_ptr<mapdoc::MapDocument> document;
};

// Reads the map named by the one remaining argument (two for resave); prints
// the usage (exit 2) or the refusal (exit 1) and returns null on failure.
std::unique_ptr<LoadedMap> Load(Args& args, size_t words, const std::string& usage, std::ostream& err, int& code) {
  // `code` is written only on failure, so callers set it to 0 first and look at it only when they
  // get null.
  auto loaded = std::make_unique<LoadedMap>();
  loaded->game = OpenToolGame(args);
  // The words can be counted only now that OpenToolGame has taken the options and their values out
  // of the list; before that, "--game DIR" would count as two words.
  if (args.size() != words) {
    err << "usage: zorvil-tool " << usage << "\n";
    code = 2;
    return nullptr;
  }
  // Each step needs the one before it: the prototypes are read by way of the lists, and the
  // document needs the prototypes before it can load a map.
  loaded->lists = std::make_unique<gamedata::CListFiles>(*loaded->game->utilites);
  loaded->prototypes = std::make_unique<gamedata::CProSet>(*loaded->game->utilites, *loaded->lists, loaded->log);
  loaded->document = std::make_unique<mapdoc::MapDocument>(mapdoc::PrototypesOf(*loaded->prototypes));
  // The map to read is the first word for every command here; resave uses the second word itself.
  if (const std::optional<std::string> error = loaded->document->Load(args[0])) {
    err << *error << "\n";
    code = 1;
    return nullptr;
  }
  return loaded;
}

int RunMapInfo(const Args& arguments, std::ostream& out, std::ostream& err) {
  Args args = arguments;
  int code = 0;
  const std::unique_ptr<LoadedMap> loaded = Load(args, 1, kInfoUsage, err, code);
  if (!loaded) return code;
  const mapdoc::CMap& map = loaded->document->Map();
  const mapdoc::CObjSet& objects = loaded->document->Objects();
  QJsonArray scripts;
  // The position in the array is the script kind, so kinds without scripts keep their place.
  for (int kind = 0; kind < mapdoc::CScriptBuf::kKinds; ++kind)
    scripts.append(qint64{objects.Scripts().FileCount(kind)});
  QJsonArray perElevation;
  QJsonArray present;
  // The two arrays differ in form: `perElevation` has a count for every possible elevation,
  // whereas `present` lists the numbers of those the map has. A map with elevations 0 and 2 gives
  // [0,2] there.
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) {
    perElevation.append(qint64{objects.Count(e)});
    if (map.HasElevation(e)) present.append(e);
  }
  // The name's bytes are taken as Latin-1 characters.
  const std::string name = map.Name();
  // The name is passed with its length and one character per byte, so bytes that are not valid
  // UTF-8 are not replaced on the way into the JSON.
  WriteJson(out, QJsonObject{
                     {"version", qint64{map.Version()}},
                     {"name", QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))},
                     {"localVars", qint64{map.LocalCount()}},
                     {"globalVars", qint64{map.GlobalCount()}},
                     {"elevationFlags", qint64{map.ElevationFlags()}},
                     {"elevations", map.ElevationCount()},
                     {"presentElevations", present},
                     {"scripts", scripts},
                     {"objects", QJsonObject{{"total", qint64{objects.Total()}},
                                             {"perElevation", perElevation},
                                             {"inventoryEntries", static_cast<qint64>(objects.InventoryEntryCount())}}},
                     {"absentCountWords", objects.AbsentCountWords()},
                     {"trailingBytes", static_cast<qint64>(objects.TrailingBytes())},
                 });
  return 0;
}

// Exit code 1 stands for a map that was refused as well as for a failed save; the line on the
// error stream tells which. Success prints nothing.
int RunMapResave(const Args& arguments, std::ostream&, std::ostream& err) {
  Args args = arguments;
  int code = 0;
  const std::unique_ptr<LoadedMap> loaded = Load(args, 2, kResaveUsage, err, code);
  if (!loaded) return code;
  if (const std::optional<std::string> error = loaded->document->Save(args[1])) {
    err << *error << "\n";
    return 1;
  }
  return 0;
}

int RunMapItems(const Args& arguments, std::ostream& out, std::ostream& err) {
  Args args = arguments;
  int code = 0;
  const std::unique_ptr<LoadedMap> loaded = Load(args, 1, kItemsUsage, err, code);
  if (!loaded) return code;
  // The messages are read after the map has loaded, so a refused map does not cost that work, and
  // they come from the same game folders as the prototypes.
  const gamedata::CMsg messages(*loaded->game->utilites);
  out << mapdoc::ItemListText(*loaded->document, *loaded->prototypes, messages);
  return 0;
}

}  // namespace

ZORVIL_COMMAND("map info", kInfoUsage, RunMapInfo);
ZORVIL_COMMAND("map resave", kResaveUsage, RunMapResave);
ZORVIL_COMMAND("map items", kItemsUsage, RunMapItems);

}  // namespace zorvil::tool
