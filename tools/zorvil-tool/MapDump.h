#pragma once
// zorvil-tool map dump and map diff: a map as stable, line-oriented text (for
// version control: `git diff` through a text conversion) and the differences
// between two maps. Both read the maps as the editor does, with the
// prototypes of one game; the text depends on nothing but the map's bytes and
// those prototypes (no addresses, time or locale).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "GameOptions.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapDocument.h"
#include "maptext/MapText.h"

namespace zorvil::tool {

// The prototypes of the game given by --game/--data/--start, and the maps read with them.
struct DumpGame {
  std::unique_ptr<ToolGame> game;
  std::unique_ptr<gamedata::CListFiles> lists;
  gamedata::CLog log{std::filesystem::path()};  // the tool keeps no log
  std::unique_ptr<gamedata::CProSet> prototypes;

  // Takes the game options out of args.
  explicit DumpGame(Args& args);
  // Reads a map; null with the reason in `error` when it cannot be read.
  // `bytes`, when given, gets the file as read.
  std::unique_ptr<mapdoc::MapDocument> Load(const std::string& path, std::string& error,
                                            std::vector<uint8_t>* bytes = nullptr);
  // Reads a map; null after writing the reason as a line to `err`.
  std::unique_ptr<mapdoc::MapDocument> Load(const std::string& path, std::ostream& err);
};

// ---- Texts shared by the dump and the diff.

using maptext::FieldName;
using maptext::FieldValue;
using maptext::HeaderFieldText;
using maptext::HeaderWordName;
using maptext::Hex32;
using maptext::Signed;
// The name field in double quotes (maptext::QuotedName).
std::string QuotedName(const mapdoc::CMap& map);
// The present elevations, "0 1 2".
std::string ElevationList(const mapdoc::CMap& map);
// "object elevation 0 hex 1005 (5,5) proto 0x00000001 [Type: ITEMS; SubType: Drug]";
// an inventory entry: "entry amount 3 proto 0x00000003 [...]".
std::string RecordHeading(const mapdoc::CObjSet& objects, const mapdoc::RecordView& record);
// The objects of an elevation, top-level records only, in file order.
std::vector<mapdoc::RecordView> TopLevel(const mapdoc::CObjSet& objects, int elevation);

// The whole map as text, one item per line: the text form that map build
// reads back (`bytes`: the file the document was read from).
std::string MapDumpText(const mapdoc::MapDocument& document, std::span<const uint8_t> bytes);
// The differences from map `a` to map `b`, one per line; empty when they are equal.
std::string MapDiffText(const mapdoc::MapDocument& a, const mapdoc::MapDocument& b);

}  // namespace zorvil::tool
