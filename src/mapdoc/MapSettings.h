#pragma once
// The map's own settings: the header fields a designer edits (the entrance,
// the map script, the variable counts, the light, the map number, the time),
// the elevations the map holds, and the bytes of a new map. Each change to a
// document is checked first, refused with a reason when out of range, and
// made as one step of the edit history.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/MapTypes.h"
#include "mapdoc/Map.h"

namespace zorvil::mapdoc {

class MapDocument;

// Header words (big-endian, like the rest of the file).
enum class HeaderField {
  Entrance,           // 0x14: hex where the player enters (column + 200 x row)
  EntranceElevation,  // 0x18: a present elevation
  EntranceDirection,  // 0x1C: 0 to 5
  Script,             // 0x24: 1-based line of the script list, 0 = none
  LocalVars,          // 0x20: number of local variables
  GlobalVars,         // 0x30: number of global variables
  Light,              // 0x2C: light level word (1 on the games' maps)
  MapNumber,          // 0x34: the map's number in the game's map list, -1 = none
  Time,               // 0x38: game time word (0 on the games' maps)
};

struct HeaderFieldInfo {
  HeaderField field;
  const char* key;      // as `zorvil-tool map set` and the dump name it: "entrance-elevation"
  const char* caption;  // as the Map properties window shows it: "Entrance elevation"
  size_t offset;
};

inline constexpr size_t kHeaderFieldCount = 9;
const std::array<HeaderFieldInfo, kHeaderFieldCount>& HeaderFields();
const HeaderFieldInfo& InfoOf(HeaderField field);
std::optional<HeaderField> HeaderFieldByKey(std::string_view key);
// The header word at one of those fields, at its offset.
std::optional<HeaderField> HeaderFieldAt(size_t offset);

// Values the fields start from on a new map.
inline constexpr int32_t kMiddleHex = 20100;  // column 100, row 100
inline constexpr int32_t kMaxHex = gamedata::kHexCount - 1;
inline constexpr uint32_t kMaxDirection = 5;
// More variables than this would make a map no game reads (a megabyte of variables).
inline constexpr uint32_t kMaxVariables = 65535;
// The empty tile word: roof tile 1 and floor tile 1.
inline constexpr uint32_t kEmptyTileWord = 0x00010001;

// What bounds a field beyond the map itself.
struct SettingsLimits {
  // Lines of the script list; unknown (no game at hand) lets any script line through.
  std::optional<uint32_t> scriptCount;
};

// The field's value: counts and the time word as unsigned, the others as signed words.
int64_t HeaderFieldValue(const CMap& map, HeaderField field);
// Nothing when `value` may stand in the field of this map, else why not.
std::optional<std::string> CheckHeaderField(const CMap& map, HeaderField field, int64_t value,
                                            const SettingsLimits& limits = {});
// Checks and writes the field as one step of the edit history; a variable
// count resizes its array (new variables 0, a shrink drops the last values).
// A value equal to the one held changes nothing. Returns the refusal, the map
// unchanged.
std::optional<std::string> SetHeaderField(MapDocument& doc, HeaderField field, int64_t value,
                                          const SettingsLimits& limits = {});

// Sets the entrance hex, elevation and direction together, as one step.
std::optional<std::string> SetEntrance(MapDocument& doc, int64_t hex, int64_t elevation, int64_t direction);

// Whether an elevation holds objects or tiles other than the empty word.
bool ElevationHasContent(const MapDocument& doc, int elevation);
// Nothing when the map may take this set of elevations, else why not.
std::optional<std::string> CheckElevations(const MapDocument& doc, gamedata::ElevationSet elevations);
// The map's file with another set of elevations: an added elevation gets
// empty tile layers and an empty object block, a removed one goes with its
// tiles and objects; everything else keeps its bytes. An entrance on a removed
// elevation moves to the first remaining one.
std::vector<uint8_t> FileWithElevations(const MapDocument& doc, gamedata::ElevationSet elevations);
// Makes FileWithElevations the map, as one step of the edit history.
std::optional<std::string> SetElevations(MapDocument& doc, gamedata::ElevationSet elevations);

// The settings of a new map.
struct NewMapSettings {
  uint32_t version = gamedata::kMapVersion2;  // kMapVersion1: the first game
  gamedata::ElevationSet elevations;
  std::string fileName;  // stored upper-cased in the name field, as a save does
};
// The bytes of a new map: every tile word empty, no variables, five zero
// script counts, the object total and three elevation counts 0, the entrance
// at the middle hex of the first present elevation facing 0, no map script,
// light 1, map number -1, time 0.
std::vector<uint8_t> NewMapBytes(const NewMapSettings& settings);

}  // namespace zorvil::mapdoc
