// zorvil-tool map dump: a map as stable, line-oriented text. Section headings
// stand at the start of a line and their items are indented, so that a diff
// of two dumps names the section (or the object) of every change in its hunk
// headers. Objects are headed by what identifies them (elevation, hex,
// prototype), not by a running number, so adding one object adds its lines
// only.
#include "MapDump.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "gamedata/Bytes.h"
#include "mapdoc/MapPrototypes.h"
#include "mapdoc/MapSettings.h"
#include "mapdoc/RecordLabels.h"

namespace zorvil::tool {

namespace {

constexpr const char* kDumpUsage = "map dump MAP [--game DIR] [--data DIR] [--start DIR]";

void AppendRuns(std::string& out, const std::vector<uint16_t>& values) {
  for (size_t i = 0; i < values.size();) {
    size_t j = i + 1;
    while (j < values.size() && values[j] == values[i]) ++j;
    if (i != 0) out += ' ';
    if (j - i > 1) out += std::to_string(j - i) + "x";
    out += std::to_string(values[i]);
    i = j;
  }
}

void AppendTiles(std::string& out, const mapdoc::CTileSet& tiles, int elevation, bool roof) {
  out += std::string(roof ? "roof" : "floor") + " elevation " + std::to_string(elevation) + "\n";
  std::vector<uint16_t> row(mapdoc::CTileSet::kColumns);
  for (int y = 0; y < mapdoc::CTileSet::kRowsPerElevation; ++y) {
    const int r = elevation * mapdoc::CTileSet::kRowsPerElevation + y;
    for (int x = 0; x < mapdoc::CTileSet::kColumns; ++x)
      row[size_t(x)] = roof ? tiles.GetRoof(x, r) : tiles.GetFloor(x, r);
    out += "  " + std::to_string(y) + ": ";
    AppendRuns(out, row);
    out += '\n';
  }
}

void AppendVariables(std::string& out, const char* name, const std::vector<uint8_t>& bytes) {
  out += std::string(name) + "\n";
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    out += "  " + std::to_string(i / 4) + ": " + Signed(gamedata::ReadBE32(bytes.data() + i)) + "\n";
}

void AppendScripts(std::string& out, const mapdoc::CScriptBuf& scripts) {
  for (int kind = 0; kind < mapdoc::CScriptBuf::kKinds; ++kind) {
    out += "scripts kind " + std::to_string(kind) + "\n";
    for (uint32_t slot = 0; slot < scripts.EntryCount(kind); ++slot) {
      const std::span<const uint8_t> entry = scripts.Entry(kind, slot);
      if (entry.size() < 16 || gamedata::ReadBE32(entry.data() + 12) == mapdoc::CScriptBuf::kNoScript) continue;
      out += "  slot " + std::to_string(slot) + ": id " + Hex32(gamedata::ReadBE32(entry.data())) + " index " +
             Signed(gamedata::ReadBE32(entry.data() + 12));
      // The words the editor does not interpret, those that are not zero.
      for (size_t word = 1; word * 4 + 4 <= entry.size(); ++word) {
        const uint32_t value = gamedata::ReadBE32(entry.data() + word * 4);
        if (word != 3 && value != 0) out += " w" + std::to_string(word) + "=" + Signed(value);
      }
      out += '\n';
    }
  }
}

// A record's words under their names, then its inventory, one level deeper.
void AppendRecord(std::string& out, const mapdoc::CObjSet& objects, const mapdoc::RecordView& record, int depth) {
  const std::string indent(size_t(depth) * 2, ' ');
  out += indent + RecordHeading(objects, record) + "\n";
  const int kind = objects.RecordKind(record.Pos());
  for (size_t offset = 0; offset + 4 <= record.Length(); offset += 4)
    out += indent + "  " + FieldName(kind, record.Length(), offset) + ": " +
           FieldValue(kind, offset, record.Word(offset)) + "\n";
  for (const mapdoc::RecordView& entry : objects.Entries(record.Pos())) AppendRecord(out, objects, entry, depth + 1);
}

int RunMapDump(const Args& arguments, std::ostream& out, std::ostream& err) {
  Args args = arguments;
  DumpGame game(args);
  if (args.size() != 1) {
    err << "usage: zorvil-tool " << kDumpUsage << "\n";
    return 2;
  }
  const std::unique_ptr<mapdoc::MapDocument> document = game.Load(args[0], err);
  if (!document) return 1;
  out << MapDumpText(*document);
  return 0;
}

}  // namespace

DumpGame::DumpGame(Args& args) : game(OpenToolGame(args)) {
  lists = std::make_unique<gamedata::CListFiles>(*game->utilites);
  prototypes = std::make_unique<gamedata::CProSet>(*game->utilites, *lists, log);
}

std::unique_ptr<mapdoc::MapDocument> DumpGame::Load(const std::string& path, std::string& error) {
  auto document = std::make_unique<mapdoc::MapDocument>(mapdoc::PrototypesOf(*prototypes));
  if (const std::optional<std::string> refusal = document->Load(path)) {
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

std::string Hex32(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

std::string Signed(uint32_t value) { return std::to_string(int32_t(value)); }

std::string QuotedName(const mapdoc::CMap& map) {
  const uint8_t* name = map.Header().data() + mapdoc::CMap::kNameOffset;
  size_t size = mapdoc::CMap::kNameSize;
  while (size > 0 && name[size - 1] == 0) --size;
  std::string text = "\"";
  for (size_t i = 0; i < size; ++i) {
    const uint8_t c = name[i];
    if (c == '"' || c == '\\') {
      text += '\\';
      text += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      text += char(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      text += escaped;
    }
  }
  return text + "\"";
}

std::string ElevationList(const mapdoc::CMap& map) {
  std::string list;
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) {
    if (!map.HasElevation(e)) continue;
    if (!list.empty()) list += ' ';
    list += std::to_string(e);
  }
  return list;
}

std::string HeaderWordName(size_t offset) {
  switch (offset) {
    case 0x00:
      return "version";
    case 0x20:
      return "local vars";
    case 0x28:
      return "flags";
    case 0x30:
      return "global vars";
    default: {
      // The settings a designer edits, by the names `map set` takes ("entrance-elevation"), spaced.
      if (const std::optional<mapdoc::HeaderField> field = mapdoc::HeaderFieldAt(offset)) {
        std::string name = mapdoc::InfoOf(*field).key;
        std::replace(name.begin(), name.end(), '-', ' ');
        return name;
      }
      char text[12];
      std::snprintf(text, sizeof text, "[0x%02zX]", offset);
      return text;
    }
  }
}

std::string HeaderFieldText(size_t offset, uint32_t value) {
  const std::optional<mapdoc::HeaderField> field = mapdoc::HeaderFieldAt(offset);
  if (!field) return Hex32(value);
  const int64_t number = *field == mapdoc::HeaderField::Time ? int64_t{value} : int64_t{int32_t(value)};
  std::string text = std::to_string(number);
  if (*field == mapdoc::HeaderField::Entrance && number >= 0 && number <= mapdoc::kMaxHex)
    text += " (" + std::to_string(gamedata::HexColumn(int32_t(number))) + "," +
            std::to_string(gamedata::HexRow(int32_t(number))) + ")";
  return text;
}

std::string FieldValue(int kind, size_t offset, uint32_t value) {
  constexpr int kWeapon = 3;
  const bool hex = offset == 0x20 || offset == 0x24 || offset == 0x2C || offset == 0x3C || offset == 0x40 ||
                   (kind == kWeapon && offset == 0x5C);
  return hex ? Hex32(value) : Signed(value);
}

std::string FieldName(int kind, uint32_t length, size_t offset) {
  const int row = int(offset / 4);
  if (row < mapdoc::RowCount(kind, length)) return mapdoc::RowLabel(kind, row);
  char text[12];
  std::snprintf(text, sizeof text, "[0x%02zX]", offset);
  return text;
}

std::string RecordHeading(const mapdoc::CObjSet& objects, const mapdoc::RecordView& record) {
  std::string text;
  if (record.IsInventoryEntry()) {
    text = "entry amount " + Signed(record.GetAmount());
  } else {
    const int32_t hex = record.RawHex();
    text = "object elevation " + std::to_string(record.Elevation()) + " hex " + std::to_string(hex);
    if (hex >= 0 && hex < gamedata::kMapHexes * gamedata::kMapHexes)
      text += " (" + std::to_string(gamedata::HexColumn(hex)) + "," + std::to_string(gamedata::HexRow(hex)) + ")";
  }
  text += " proto " + Hex32(record.Word(0x2C));
  const char* caption = mapdoc::CObjSet::RecordKindCaption(objects.RecordKind(record.Pos()));
  if (*caption) text += std::string(" [") + caption + "]";
  return text;
}

std::vector<mapdoc::RecordView> TopLevel(const mapdoc::CObjSet& objects, int elevation) {
  std::vector<mapdoc::RecordView> records;
  objects.ForEachObject(elevation, [&](const mapdoc::RecordView& record) { records.push_back(record); });
  return records;
}

std::string MapDumpText(const mapdoc::MapDocument& document) {
  const mapdoc::CMap& map = document.Map();
  const mapdoc::CObjSet& objects = document.Objects();
  std::string out = "zorvil map dump 1\nheader\n";
  out += "  version: " + std::to_string(map.Version()) + "\n";
  out += "  name: " + QuotedName(map) + "\n";
  out += "  local vars: " + std::to_string(map.LocalCount()) + "\n";
  out += "  global vars: " + std::to_string(map.GlobalCount()) + "\n";
  out += "  flags: " + Hex32(gamedata::ReadBE32(map.Header().data() + 0x28)) + "\n";
  out += "  elevations: " + ElevationList(map) + "\n";
  // The words the editor carries without reading them, those that are not zero.
  for (size_t offset = 0x14; offset < mapdoc::CMap::kHeaderSize; offset += 4) {
    const uint32_t value = gamedata::ReadBE32(map.Header().data() + offset);
    if (offset == 0x20 || offset == 0x28 || offset == 0x30) continue;
    if (mapdoc::HeaderFieldAt(offset)) {
      // The map's settings always, as numbers; the entrance also as column and row.
      out += "  " + HeaderWordName(offset) + ": " + HeaderFieldText(offset, value) + "\n";
    } else if (value != 0) {
      out += "  " + HeaderWordName(offset) + ": " + Hex32(value) + "\n";
    }
  }
  AppendVariables(out, "globals", map.GlobalVariables());
  AppendVariables(out, "locals", map.LocalVariables());
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) {
    if (!map.HasElevation(e)) continue;
    AppendTiles(out, document.Tiles(), e, false);
    AppendTiles(out, document.Tiles(), e, true);
  }
  AppendScripts(out, objects.Scripts());
  out += "objects total " + std::to_string(objects.Total()) + "\n";
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) {
    if (!map.HasElevation(e)) continue;
    out += "objects elevation " + std::to_string(e) + ": " + std::to_string(objects.Count(e)) + "\n";
    for (const mapdoc::RecordView& record : TopLevel(objects, e)) AppendRecord(out, objects, record, 0);
  }
  // The zero counts of the missing elevations after the last present one,
  // then any bytes after them, 32 to a line.
  out += "absent elevation counts: " + std::to_string(objects.AbsentCountWords()) + "\n";
  const std::span<const uint8_t> image = objects.Image();
  const size_t trailing = objects.TrailingBytes();
  out += "trailing bytes: " + std::to_string(trailing) + "\n";
  for (size_t i = image.size() - trailing; i < image.size(); i += 32) {
    out += " ";
    for (size_t j = i; j < image.size() && j < i + 32; ++j) {
      char byte[4];
      std::snprintf(byte, sizeof byte, " %02x", image[j]);
      out += byte;
    }
    out += '\n';
  }
  return out;
}

ZORVIL_COMMAND("map dump", kDumpUsage, RunMapDump);

}  // namespace zorvil::tool
