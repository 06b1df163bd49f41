// zorvil-tool map dump: a map as stable, line-oriented text that holds every
// byte of it, so that map build can make the map back from it (the text form
// is maptext's). Section headings stand at the start of a line and their
// items are indented, so that a diff of two dumps names the section (or the
// object) of every change in its hunk headers. Objects are headed by what
// identifies them (elevation, hex, prototype), not by a running number, so
// adding one object adds its lines only.
#include "MapDump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>

#include "mapdoc/MapPrototypes.h"
#include "maptext/MapModel.h"

namespace zorvil::tool {

namespace {

constexpr const char* kDumpUsage = "map dump MAP [--game DIR] [--data DIR] [--start DIR]";

int RunMapDump(const Args& arguments, std::ostream& out, std::ostream& err) {
  Args args = arguments;
  DumpGame game(args);
  if (args.size() != 1) {
    err << "usage: zorvil-tool " << kDumpUsage << "\n";
    return 2;
  }
  std::string error;
  std::vector<uint8_t> bytes;
  const std::unique_ptr<mapdoc::MapDocument> document = game.Load(args[0], error, &bytes);
  if (!document) {
    err << error << "\n";
    return 1;
  }
  out << MapDumpText(*document, bytes);
  return 0;
}

}  // namespace

DumpGame::DumpGame(Args& args) : game(OpenToolGame(args)) {
  lists = std::make_unique<gamedata::CListFiles>(*game->utilites);
  prototypes = std::make_unique<gamedata::CProSet>(*game->utilites, *lists, log);
}

std::unique_ptr<mapdoc::MapDocument> DumpGame::Load(const std::string& path, std::string& error,
                                                    std::vector<uint8_t>* bytes) {
  auto document = std::make_unique<mapdoc::MapDocument>(mapdoc::PrototypesOf(*prototypes));
  std::optional<std::string> refusal;
  std::ifstream in(path, std::ios::binary);
  if (!bytes || !in) {
    refusal = document->Load(path);  // names the file and why it cannot be opened
  } else {
    // The document is read from exactly the bytes the caller gets.
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    refusal = in.bad() ? std::optional<std::string>("Cannot read map \"" + path + "\": " + std::strerror(errno))
                       : document->LoadBytes(*bytes, path);
  }
  if (refusal) {
    error = *refusal;
    return nullptr;
  }
  return document;
}

std::unique_ptr<mapdoc::MapDocument> DumpGame::Load(const std::string& path, std::ostream& err) {
  std::string error;
  std::unique_ptr<mapdoc::MapDocument> document = Load(path, error);
  if (!document) err << error << "\n";
  return document;
}

std::string QuotedName(const mapdoc::CMap& map) {
  return maptext::QuotedName(std::span(map.Header()).subspan(mapdoc::CMap::kNameOffset, mapdoc::CMap::kNameSize));
}

std::string ElevationList(const mapdoc::CMap& map) { return maptext::ElevationList(map.Elevations()); }

std::string RecordHeading(const mapdoc::CObjSet& objects, const mapdoc::RecordView& record) {
  return maptext::HeadingText(record.IsInventoryEntry(), record.GetAmount(), record.Elevation(), record.RawHex(),
                              record.Word(mapdoc::kProtoField), objects.RecordKind(record.Pos()));
}

std::vector<mapdoc::RecordView> TopLevel(const mapdoc::CObjSet& objects, int elevation) {
  std::vector<mapdoc::RecordView> records;
  objects.ForEachObject(elevation, [&](const mapdoc::RecordView& record) { records.push_back(record); });
  return records;
}

std::string MapDumpText(const mapdoc::MapDocument& document, std::span<const uint8_t> bytes) {
  return maptext::DumpText(maptext::ModelOf(bytes, document));
}

ZORVIL_COMMAND("map dump", kDumpUsage, RunMapDump);

}  // namespace zorvil::tool
