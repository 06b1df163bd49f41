// zorvil-tool map find: the objects of a map that match a query, as the
// editor's Find window lists them, one line each or as JSON.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <ostream>

#include "Command.h"
#include "MapDump.h"
#include "find/Find.h"
#include "gamedata/Msg.h"

namespace zorvil::tool {

namespace {

const std::string kFindUsage =
    "map find MAP [--game DIR] [--data DIR] [--start DIR] [--proto N] [--name TEXT] [--script S] [--type T] "
    "[--hexes RANGE] [--elevation E] [--json]";

// Game text (ANSI code page) for the terminal, which reads UTF-8; the letters
// of that code page are those of Latin-1.
QString GameText(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A typed name as game text: UTF-8 from the terminal back to single bytes.
std::string TypedGameText(const std::string& text) {
  const QString unicode = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QByteArray bytes = unicode.toLatin1();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

// The value of `--name` taken out of args; nullopt when the option is not
// there (an empty value given on the command line is a value, and refused).
std::optional<std::string> TakeValue(Args& args, const std::string& name) {
  if (std::find(args.begin(), args.end(), "--" + name) == args.end()) return std::nullopt;
  return TakeOption(args, name);
}

// Takes the query options out of args; the reason when one is refused.
std::optional<std::string> TakeQuery(Args& args, find::FindQuery& query) {
  const std::optional<std::string> proto = TakeValue(args, "proto");
  const std::optional<std::string> name = TakeValue(args, "name");
  const std::optional<std::string> script = TakeValue(args, "script");
  const std::optional<std::string> type = TakeValue(args, "type");
  const std::optional<std::string> hexes = TakeValue(args, "hexes");
  if (proto)
    if (auto why = find::SetProtoText(query, *proto)) return why;
  if (name) {
    const find::Parsed<std::string> parsed = find::ParseNameText(TypedGameText(*name));
    if (!parsed) return parsed.error;
    query.name = *parsed.value;
  }
  if (script) {
    const find::Parsed<find::ScriptFilter> parsed = find::ParseScriptText(TypedGameText(*script));
    if (!parsed) return parsed.error;
    query.script = *parsed.value;
  }
  if (type) {
    const find::Parsed<find::TypeFilter> parsed = find::ParseTypeText(*type);
    if (!parsed) return parsed.error;
    query.type = *parsed.value;
  }
  if (hexes) {
    const find::Parsed<find::HexRange> parsed = find::ParseHexRangeText(*hexes);
    if (!parsed) return parsed.error;
    query.hexes = *parsed.value;
  }
  return std::nullopt;
}

// "0 23111 (111,115) 0x02000004 Oak Tree script 12 oak.int"
std::string HitLine(const find::FindHit& hit) {
  std::string line = std::to_string(hit.elevation) + " " + std::to_string(hit.hex) + " (" +
                     std::to_string(hit.Column()) + "," + std::to_string(hit.Row()) + ") " + Hex32(hit.protoId) + " " +
                     GameText(hit.name).toStdString();
  if (hit.scriptIndex >= 0) {
    line += " script " + std::to_string(hit.scriptIndex);
    if (!hit.scriptName.empty()) line += " " + GameText(hit.scriptName).toStdString();
  }
  return line;
}

QJsonObject HitJson(const find::FindHit& hit) {
  QJsonObject object{{"elevation", hit.elevation},
                     {"hex", qint64{hit.hex}},
                     {"column", qint64{hit.Column()}},
                     {"row", qint64{hit.Row()}},
                     {"proto", QString::fromStdString(Hex32(hit.protoId))},
                     {"type", qint64{hit.Type()}},
                     {"number", qint64{hit.Number()}},
                     {"name", GameText(hit.name)}};
  if (hit.scriptIndex >= 0) {
    object.insert("script", qint64{hit.scriptIndex});
    object.insert("scriptName", GameText(hit.scriptName));
  }
  return object;
}

int RunMapFind(const Args& arguments, std::ostream& out, std::ostream& err) {
  Args args = arguments;
  const bool json = TakeFlag(args, "json");
  const std::string elevationText = TakeOption(args, "elevation", "all");
  find::FindQuery query;
  const std::optional<std::string> refused = TakeQuery(args, query);
  DumpGame game(args);
  if (args.size() != 1) {
    err << "usage: zorvil-tool " << kFindUsage << "\n";
    return 2;
  }
  if (refused) {
    err << *refused << "\n";
    return 2;
  }
  if (query.IsEmpty()) {
    err << "Nothing to find: give --proto, --name, --script, --type or --hexes.\n"
        << "usage: zorvil-tool " << kFindUsage << "\n";
    return 2;
  }
  const std::unique_ptr<mapdoc::MapDocument> document = game.Load(args[0], err);
  if (!document) return 1;
  const find::Parsed<std::optional<int>> elevation =
      find::ParseElevationText(elevationText, document->Map().Elevations());
  if (!elevation) {
    err << elevation.error << "\n";
    return 2;
  }
  query.elevation = *elevation.value;
  const gamedata::CMsg messages(*game.game->utilites);
  find::FindNames names(*game.prototypes, messages, *game.lists);
  const std::vector<find::FindHit> hits = find::FindObjects(document->Objects(), query, names);
  if (json) {
    QJsonArray list;
    for (const find::FindHit& hit : hits) list.append(HitJson(hit));
    WriteJson(out, QJsonObject{{"count", qint64(hits.size())}, {"objects", list}});
  } else {
    for (const find::FindHit& hit : hits) out << HitLine(hit) << "\n";
  }
  return 0;
}

}  // namespace

ZORVIL_COMMAND("map find", kFindUsage, RunMapFind);

}  // namespace zorvil::tool
