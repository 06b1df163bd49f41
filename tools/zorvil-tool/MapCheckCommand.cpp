// zorvil-tool map check: the editor's map check over map files and folders,
// several maps at once against the game read once. One line per problem in
// the form compilers use (FILE:ELEVATION:HEX: CODE severity: sentence), or
// JSON; a summary line at the end.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "Command.h"
#include "GameOptions.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapcheck/FolderCheck.h"

namespace zorvil::tool {

namespace {

const std::string kCheckUsage =
    "map check MAP|FOLDER... [--game DIR] [--data DIR] [--start DIR] [--json] [--severity error|warning|note] "
    "[--jobs N]";

// Returns the exit code as well, so that a caller can leave with `return Usage(...)`. An empty
// problem prints the usage line alone.
int Usage(std::ostream& err, const std::string& problem) {
  if (!problem.empty()) err << "map check: " << problem << "\n";
  err << "usage: zorvil-tool " << kCheckUsage << "\n";
  return 2;
}

// "FILE:ELEVATION:HEX: " where the problem has a place, else "FILE: ".
std::string Where(const std::filesystem::path& file, const mapcheck::Problem& p) {
  // Both parts are needed for the long form: elevation 1 and hex 1005 in a.map give "a.map:1:1005:
  // ", while a problem with an elevation but no hex gets only "a.map: ".
  std::string text = file.string();
  if (p.elevation != mapcheck::kNoElevation && p.hex != mapcheck::kNoHexGiven) {
    text += ":" + std::to_string(p.elevation) + ":" + std::to_string(p.hex);
  }
  return text + ": ";
}

QJsonObject ProblemJson(const mapcheck::Problem& p) {
  QJsonObject object{{"code", QString::fromStdString(p.code)},
                     {"severity", mapcheck::SeverityName(p.severity)},
                     {"text", QString::fromStdString(p.text)}};
  // Unlike in the text form, each part of the place is given on its own; a key that is left out
  // means the problem has no such value, and a prototype number of 0 counts as none.
  if (p.elevation != mapcheck::kNoElevation) object.insert("elevation", p.elevation);
  if (p.hex != mapcheck::kNoHexGiven) object.insert("hex", p.hex);
  if (p.protoId != 0) object.insert("protoId", qint64{p.protoId});
  return object;
}

// The exit code is 0 when no problem reaches the chosen severity, 1 when at least one was shown,
// and 2 for wrong usage, a missing game or a map that could not be found or read.
int RunMapCheck(const Args& arguments, std::ostream& out, std::ostream& err) {
  Args args = arguments;
  const bool json = TakeFlag(args, "json");
  const std::string severityText = TakeOption(args, "severity", "warning");
  const std::string jobsText = TakeOption(args, "jobs", "0");
  const std::string gameFolder = TakeOption(args, "game");
  // Taking the option removed it from the list, but OpenToolGame looks for it there too, so it is
  // put back. The copy kept here serves the folder test below.
  if (!gameFolder.empty()) args.insert(args.end(), {"--game", gameFolder});
  std::unique_ptr<ToolGame> game = OpenToolGame(args);
  const std::optional<mapcheck::Severity> threshold = mapcheck::SeverityFromName(severityText);
  if (!threshold) return Usage(err, "severity must be error, warning or note");
  unsigned jobs = 0;
  // The whole text must be a number: "4x" stops before its end, an empty text and "-1" give an
  // error code, and "257" is over the limit.
  if (const auto [end, ec] = std::from_chars(jobsText.data(), jobsText.data() + jobsText.size(), jobs);
      ec != std::errc{} || end != jobsText.data() + jobsText.size() || jobs > 256) {
    return Usage(err, "jobs must be a number from 0 (one per core) to 256");
  }
  if (args.empty()) return Usage(err, "no map file or folder");
  for (const std::string& a : args) {
    // This test works only after OpenToolGame has taken its options; whatever still starts with
    // two dashes is then unknown. A path of that form has to be written as "./--name".
    if (a.rfind("--", 0) == 0) return Usage(err, "unknown option " + a);
  }
  std::error_code ec;
  // With the error code given, a folder that cannot be looked at counts as missing instead of
  // throwing an exception.
  if (!gameFolder.empty() && !std::filesystem::is_directory(gameFolder, ec)) {
    err << "map check: the game folder \"" << gameFolder << "\" does not exist\n";
    return 2;
  }

  // The time in the summary covers reading the game as well as checking the maps.
  const auto start = std::chrono::steady_clock::now();
  // The game once: lists, prototypes, names and art headers, shared by every map.
  gamedata::CUtilites& utilites = *game->utilites;
  const gamedata::CLog log{std::filesystem::path()};  // the tool keeps no log
  const gamedata::CListFiles lists(utilites);
  gamedata::CProSet prototypes(utilites, lists, log);
  const gamedata::CMsg names(utilites);
  if (lists.Failed() || prototypes.Failed() || names.Failed()) {
    err << "map check: out of memory while reading the game\n";
    return 2;
  }
  // Without any list every object would be reported: that is no game, not a map's fault.
  if (lists.ProtoLineCount == 0 && lists.ArtLineCount == 0) {
    // Both lists must be empty for this refusal; a game that lacks just one of them is still
    // checked.
    err << "map check: no game found: its prototype and art lists are missing (give --game DIR)\n";
    return 2;
  }
  const std::unique_ptr<mapcheck::CheckGame> checkGame = mapcheck::CheckGame::Load(utilites, lists, prototypes, names);

  std::vector<std::filesystem::path> missing;
  const std::vector<std::filesystem::path> files =
      mapcheck::CollectMapFiles(std::vector<std::filesystem::path>(args.begin(), args.end()), missing);
  // A missing path does not stop the run: the maps that were found are checked, and the exit code
  // tells of the missing ones at the end.
  for (const std::filesystem::path& m : missing) err << "map check: \"" << m.string() << "\" not found\n";
  const std::vector<mapcheck::FileResult> results = mapcheck::CheckFiles(files, *checkGame, jobs);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::array<int, 3> counts{};
  int shown = 0;
  bool unreadable = !missing.empty();
  QJsonArray maps;
  for (const mapcheck::FileResult& result : results) {
    unreadable = unreadable || !result.readable;
    QJsonArray problems;
    for (const mapcheck::Problem& p : result.problems) {
      // Counting comes before the filter, so the summary includes problems that are not shown.
      // With "--severity error", a map with three warnings prints no problem line, the summary
      // says 3 warning(s), and the exit code is 0. The severity is used as an index and must stay
      // in the order error, warning, note, which the comparison below needs too: a greater value
      // is less severe.
      ++counts[size_t(p.severity)];
      if (p.severity > *threshold) continue;
      ++shown;
      if (json) {
        problems.append(ProblemJson(p));
      } else {
        out << Where(result.path, p) << p.code << " " << mapcheck::SeverityName(p.severity) << ": " << p.text << "\n";
      }
    }
    if (json) {
      maps.append(QJsonObject{{"file", QString::fromStdString(result.path.string())},
                              {"readable", result.readable},
                              {"problems", problems}});
    }
  }
  if (json) {
    WriteJson(out, QJsonObject{{"maps", maps},
                               {"summary", QJsonObject{{"maps", qint64(results.size())},
                                                       {"errors", counts[0]},
                                                       {"warnings", counts[1]},
                                                       {"notes", counts[2]},
                                                       {"seconds", seconds}}}});
  } else {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    out << results.size() << " map(s) checked: " << counts[0] << " error(s), " << counts[1] << " warning(s), "
        << counts[2] << " note(s) in " << time << " s\n";
  }
  // An unreadable or missing map outranks found problems, so exit code 1 also tells a script that
  // every map was read.
  if (unreadable) return 2;
  return shown > 0 ? 1 : 0;
}

}  // namespace

ZORVIL_COMMAND("map check", kCheckUsage, RunMapCheck);

}  // namespace zorvil::tool
