/*
 * Checks and changes a map's header settings and its set of elevations, and builds the bytes of a
 * new, empty map. Header edits are checked first, then written to the map in place inside an
 * EditScope. A change of elevations instead writes out a whole map file with the new set and has
 * the document read it back, so that tiles, objects and header are replaced together. Functions
 * that can refuse return the reason as text, and nullopt when the value was accepted or already
 * set.
 */
#include "mapdoc/MapSettings.h"

#include <algorithm>

#include "mapdoc/EditScope.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::mapdoc {

namespace {

using gamedata::ElevationSet;

// InfoOf uses the enum value as the index into this table, so the rows must stand in the order of
// HeaderField. A row out of place would make an edit write to another field's offset.
constexpr std::array<HeaderFieldInfo, kHeaderFieldCount> kFields{{
    {HeaderField::Entrance, "entrance", "Entrance hex", CMap::kEntranceWord},
    {HeaderField::EntranceElevation, "entrance-elevation", "Entrance elevation", CMap::kEntranceElevationWord},
    {HeaderField::EntranceDirection, "entrance-direction", "Entrance direction", CMap::kEntranceDirectionWord},
    {HeaderField::Script, "script", "Map script", CMap::kScriptWord},
    {HeaderField::LocalVars, "local-vars", "Local variables", CMap::kLocalCountWord},
    {HeaderField::GlobalVars, "global-vars", "Global variables", CMap::kGlobalCountWord},
    {HeaderField::Light, "light", "Light", CMap::kLightWord},
    {HeaderField::MapNumber, "map-number", "Map number", CMap::kMapNumberWord},
    {HeaderField::Time, "time", "Game time", CMap::kTimeWord},
}};

constexpr size_t kFlagsOffset = CMap::kElevationFlagsWord;

// The offset counts bytes from the start of the header, although the constants passed in are named
// for words.
uint32_t HeaderWord(const CMap& map, size_t offset) { return gamedata::ReadBE32(map.Header().data() + offset); }

std::string OutOfRange(const HeaderFieldInfo& info, int64_t value, const std::string& range) {
  return std::string(info.caption) + " " + std::to_string(value) + " is out of range: " + range + ".";
}

// The bytes of one present elevation's records in the objects image (empty
// when it has none): from its first top-level record to the end of its last record.
std::pair<size_t, size_t> BlockBytes(const CObjSet& objects, int elevation) {
  // The start is taken from the first record visited on the elevation, so this relies on the walk
  // going in file order. The end is a maximum, so a record that ends before an earlier one cannot
  // pull it back.
  size_t begin = 0, end = 0;
  bool any = false;
  objects.ForEachRecord([&](const RecordView& record) {
    if (record.Elevation() != elevation) return;
    if (!any) begin = record.Pos();
    any = true;
    end = std::max(end, size_t(record.Pos()) + record.Length());
  });
  return any ? std::pair{begin, end} : std::pair{size_t{0}, size_t{0}};
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t word[4];
  gamedata::WriteBE32(word, value);
  out.insert(out.end(), word, word + 4);
}

void PutEmptyLayer(std::vector<uint8_t>& out) {
  for (int i = 0; i < gamedata::kTileColumns * gamedata::kTileRowsPerElevation; ++i) Put32(out, kEmptyTileWord);
}

}  // namespace

const std::array<HeaderFieldInfo, kHeaderFieldCount>& HeaderFields() { return kFields; }

const HeaderFieldInfo& InfoOf(HeaderField field) { return kFields[size_t(field)]; }

std::optional<HeaderField> HeaderFieldByKey(std::string_view key) {
  for (const HeaderFieldInfo& info : kFields) {
    if (key == info.key) return info.field;
  }
  return std::nullopt;
}

// Only the first byte of a field matches; an offset inside a field gives nullopt.
std::optional<HeaderField> HeaderFieldAt(size_t offset) {
  for (const HeaderFieldInfo& info : kFields) {
    if (offset == info.offset) return info.field;
  }
  return std::nullopt;
}

int64_t HeaderFieldValue(const CMap& map, HeaderField field) {
  const uint32_t word = HeaderWord(map, InfoOf(field).offset);
  // Counts and time are read unsigned, the rest signed. A stored 0xFFFFFFFF is thus -1 as a map
  // number, the value CheckHeaderField takes for none, but 4294967295 as a time.
  switch (field) {
    case HeaderField::LocalVars:
    case HeaderField::GlobalVars:
    case HeaderField::Time:
      return word;
    default:
      return int32_t(word);
  }
}

std::optional<std::string> CheckHeaderField(const CMap& map, HeaderField field, int64_t value,
                                            const SettingsLimits& limits) {
  const HeaderFieldInfo& info = InfoOf(field);
  switch (field) {
    case HeaderField::Entrance:
      // A hex number packs both coordinates: column 4 in row 3 is 4 + 200 x 3 = 604.
      if (value < 0 || value > kMaxHex)
        return OutOfRange(info, value, "0 to " + std::to_string(kMaxHex) + " (column + 200 x row)");
      return std::nullopt;
    case HeaderField::EntranceElevation:
      // The range is tested before the value is narrowed to int. Otherwise 4294967296 would
      // usually become 0 and pass as the first elevation.
      if (!map.HasElevation(value < 0 || value > 2 ? -1 : int(value)))
        return OutOfRange(info, value, "the map has " + ElevationListText(map.Elevations()));
      return std::nullopt;
    case HeaderField::EntranceDirection:
      if (value < 0 || value > kMaxDirection) return OutOfRange(info, value, "0 to 5");
      return std::nullopt;
    case HeaderField::Script:
      if (value < 0 || value > INT32_MAX) return OutOfRange(info, value, "0 (none) or a line of the script list");
      // Script numbers count from 1, as 0 means none, so the count itself is still valid: with 10
      // lines, 10 passes and 11 is refused. Without a count only the 32-bit bound above applies.
      if (limits.scriptCount && value > int64_t(*limits.scriptCount))
        return OutOfRange(info, value,
                          "0 (none) to " + std::to_string(*limits.scriptCount) + ", the lines of the script list");
      return std::nullopt;
    case HeaderField::LocalVars:
    case HeaderField::GlobalVars:
      if (value < 0 || value > kMaxVariables) return OutOfRange(info, value, "0 to " + std::to_string(kMaxVariables));
      return std::nullopt;
    case HeaderField::Light:
    case HeaderField::Time:
      if (value < 0 || value > INT32_MAX) return OutOfRange(info, value, "0 to " + std::to_string(INT32_MAX));
      return std::nullopt;
    case HeaderField::MapNumber:
      if (value < -1 || value > INT32_MAX)
        return OutOfRange(info, value, "-1 (none) to " + std::to_string(INT32_MAX));
      return std::nullopt;
  }
  // Reached only by a value that is none of the enumerators, such as a number cast to HeaderField.
  return "Unknown header field.";
}

std::optional<std::string> SetHeaderField(MapDocument& doc, HeaderField field, int64_t value,
                                          const SettingsLimits& limits) {
  if (!doc.HasMap()) return std::string("No map is open.");
  CMap& map = doc.Map();
  if (std::optional<std::string> refusal = CheckHeaderField(map, field, value, limits)) return refusal;
  // Setting the value already held returns before any scope is opened, so it adds no step to the
  // history.
  if (HeaderFieldValue(map, field) == value) return std::nullopt;
  // Whatever the editor has not yet made a step of goes into its own step first.
  if (!doc.EditOpen()) doc.CommitStep();
  // When a scope is already open, this one nests in it, and the change becomes part of the step
  // that the outermost commit ends.
  EditScope edit(doc, "Change " + std::string(InfoOf(field).caption), kChangeHeader);
  switch (field) {
    // The variables are stored right after the header, so a count cannot be written as a plain
    // header word: the stored values have to grow or shrink with it.
    case HeaderField::LocalVars:
      map.ResizeLocals(uint32_t(value));
      break;
    case HeaderField::GlobalVars:
      map.ResizeGlobals(uint32_t(value));
      break;
    default:
      // The cast keeps the bit pattern, so map number -1 is stored as 0xFFFFFFFF.
      map.SetHeaderWord(InfoOf(field).offset, uint32_t(value));
      break;
  }
  edit.Commit();
  return std::nullopt;
}

std::optional<std::string> SetEntrance(MapDocument& doc, int64_t hex, int64_t elevation, int64_t direction) {
  if (!doc.HasMap()) return std::string("No map is open.");
  const std::array<std::pair<HeaderField, int64_t>, 3> fields{{{HeaderField::Entrance, hex},
                                                               {HeaderField::EntranceElevation, elevation},
                                                               {HeaderField::EntranceDirection, direction}}};
  CMap& map = doc.Map();
  bool same = true;
  // All three values are checked before the first is written, so a refusal leaves the old entrance
  // whole. The loop goes on after a difference is found because the later values still need their
  // check.
  for (const auto& [field, value] : fields) {
    if (std::optional<std::string> refusal = CheckHeaderField(map, field, value)) return refusal;
    same = same && HeaderFieldValue(map, field) == value;
  }
  if (same) return std::nullopt;
  if (!doc.EditOpen()) doc.CommitStep();
  // One scope around the three writes makes them a single step to undo.
  EditScope edit(doc, "Set entrance", kChangeHeader);
  for (const auto& [field, value] : fields) map.SetHeaderWord(InfoOf(field).offset, uint32_t(value));
  edit.Commit();
  return std::nullopt;
}

bool ElevationHasContent(const MapDocument& doc, int elevation) {
  if (!doc.HasMap() || !doc.Map().HasElevation(elevation)) return false;
  if (doc.Objects().Count(elevation) > 0) return true;
  const std::span<const uint8_t> words = doc.Tiles().Words();
  // Tile layers are stored only for present elevations, so the layer number can be lower than the
  // elevation: in a map with elevations 0 and 2, elevation 2 is layer 1.
  const size_t layer = size_t(doc.Map().Elevations().IndexOf(elevation));
  const size_t layerBytes = size_t(gamedata::kTileColumns) * gamedata::kTileRowsPerElevation * 4;
  for (size_t at = layer * layerBytes; at < (layer + 1) * layerBytes && at + 4 <= words.size(); at += 4) {
    if (gamedata::ReadBE32(words.data() + at) != kEmptyTileWord) return true;
  }
  return false;
}

// Dropping an elevation that still holds tiles or objects is not refused here; ElevationHasContent
// lets a caller find that out beforehand.
std::optional<std::string> CheckElevations(const MapDocument& doc, ElevationSet elevations) {
  if (!doc.HasMap()) return std::string("No map is open.");
  if (elevations.Empty()) return std::string("A map needs at least one elevation.");
  return std::nullopt;
}

// Needs a loaded map and a set that is not empty. The document is only read, so the caller can
// still give up without undoing anything.
std::vector<uint8_t> FileWithElevations(const MapDocument& doc, ElevationSet elevations) {
  const CMap& map = doc.Map();
  const ElevationSet old = map.Elevations();
  std::vector<uint8_t> out;

  // Header and variables: the flags name the new set (their other bits stay);
  // an entrance on a removed elevation moves to the first one kept.
  std::array<uint8_t, CMap::kHeaderSize> bytes = map.Header();
  const uint32_t flags = gamedata::ReadBE32(bytes.data() + kFlagsOffset);
  gamedata::WriteBE32(bytes.data() + kFlagsOffset, (flags & ~ElevationSet::kFlagMask) | elevations.Flags());
  const int32_t entrance = int32_t(gamedata::ReadBE32(bytes.data() + InfoOf(HeaderField::EntranceElevation).offset));
  // First() is taken from the new set, so it may also be an elevation just added: going from only
  // 1 to only 0 moves the entrance to 0. An entrance that named an absent elevation before is left
  // as it was.
  if (old.Has(entrance) && !elevations.Has(entrance))
    gamedata::WriteBE32(bytes.data() + InfoOf(HeaderField::EntranceElevation).offset, uint32_t(elevations.First()));
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.insert(out.end(), map.GlobalVariables().begin(), map.GlobalVariables().end());
  out.insert(out.end(), map.LocalVariables().begin(), map.LocalVariables().end());

  // Tile layers in elevation order: kept ones as they are, added ones empty.
  const std::span<const uint8_t> words = doc.Tiles().Words();
  const size_t layerBytes = size_t(gamedata::kTileColumns) * gamedata::kTileRowsPerElevation * 4;
  for (int e = 0; e < ElevationSet::kMaxElevations; ++e) {
    if (!elevations.Has(e)) continue;
    if (old.Has(e)) {
      // The position comes from the old set, because the layer is copied out of the tiles as they
      // are now.
      const size_t at = size_t(old.IndexOf(e)) * layerBytes;
      out.insert(out.end(), words.begin() + long(at), words.begin() + long(at + layerBytes));
    } else {
      PutEmptyLayer(out);
    }
  }

  // The scripts as they stand, then the objects: the total less the removed
  // elevations' objects, a count word for each of the three elevations (0 for
  // one that is absent or new) followed by its records, and whatever the
  // section carried after its blocks.
  const CObjSet& objects = doc.Objects();
  objects.Scripts().WriteTo(out);
  uint32_t total = objects.Total();
  for (int e = 0; e < ElevationSet::kMaxElevations; ++e) {
    // With counts of 5, 3 and 2 and a total of 10, dropping elevation 1 leaves 7. Added elevations
    // have no objects and do not change the total.
    if (old.Has(e) && !elevations.Has(e)) total -= objects.Count(e);
  }
  Put32(out, total);
  const std::span<const uint8_t> image = objects.Image();
  for (int e = 0; e < ElevationSet::kMaxElevations; ++e) {
    const bool kept = elevations.Has(e) && old.Has(e);
    Put32(out, kept ? objects.Count(e) : 0);
    if (!kept) continue;
    // A kept elevation without records gives an empty range, so only its zero count is written.
    const auto [begin, end] = BlockBytes(objects, e);
    out.insert(out.end(), image.begin() + long(begin), image.begin() + long(end));
  }
  const size_t trailing = objects.TrailingBytes();
  out.insert(out.end(), image.end() - long(trailing), image.end());
  return out;
}

std::optional<std::string> SetElevations(MapDocument& doc, ElevationSet elevations) {
  if (std::optional<std::string> refusal = CheckElevations(doc, elevations)) return refusal;
  if (doc.Map().Elevations() == elevations) return std::nullopt;
  if (!doc.EditOpen()) doc.CommitStep();
  const std::vector<uint8_t> bytes = FileWithElevations(doc, elevations);
  EditScope edit(doc, "Change elevations", kChangeTiles | kChangeRecords | kChangeHeader | kChangeSelection);
  // On an error the document keeps the map it held, and the return leaves the scope without a
  // commit. RestoreBytes is used rather than LoadBytes because a load would start the edit history
  // afresh.
  if (std::optional<std::string> error = doc.RestoreBytes(bytes, "the map with " + ElevationListText(elevations)))
    return error;
  edit.Commit();
  return std::nullopt;
}

std::vector<uint8_t> NewMapBytes(const NewMapSettings& settings) {
  const ElevationSet elevations = settings.elevations.Empty() ? ElevationSet::FirstOf(1) : settings.elevations;
  // Every header word not set below stays 0. That includes both variable counts, which is why no
  // variables are written between the header and the tile layers.
  std::vector<uint8_t> out(CMap::kHeaderSize, 0);
  auto set = [&out](size_t offset, uint32_t value) { gamedata::WriteBE32(out.data() + offset, value); };
  set(CMap::kVersionWord, settings.version);
  set(InfoOf(HeaderField::Entrance).offset, uint32_t(kMiddleHex));
  set(InfoOf(HeaderField::EntranceElevation).offset, uint32_t(elevations.First()));
  set(InfoOf(HeaderField::EntranceDirection).offset, 0);
  set(InfoOf(HeaderField::Script).offset, 0);
  set(kFlagsOffset, elevations.Flags());
  set(InfoOf(HeaderField::Light).offset, 1);
  set(InfoOf(HeaderField::MapNumber).offset, 0xFFFFFFFF);
  set(InfoOf(HeaderField::Time).offset, 0);
  // The name field as a save writes it.
  CMap named;
  // A temporary map applies the naming rule, and only its name bytes are copied; the rest of its
  // header is not used.
  named.SetNameFromPath(settings.fileName);
  std::copy_n(named.Header().begin() + long(CMap::kNameOffset), CMap::kNameSize,
              out.begin() + long(CMap::kNameOffset));
  // From here the order must match what FileWithElevations writes: one layer for each present
  // elevation, the scripts, the object total, then a count for all three elevations, absent ones
  // too.
  for (int i = 0; i < elevations.Count(); ++i) PutEmptyLayer(out);
  // Each script kind gets a single zero word, standing for no scripts of that kind.
  for (int kind = 0; kind < CScriptBuf::kKinds; ++kind) Put32(out, 0);
  Put32(out, 0);  // the object total
  for (int e = 0; e < ElevationSet::kMaxElevations; ++e) Put32(out, 0);
  return out;
}

}  // namespace zorvil::mapdoc
