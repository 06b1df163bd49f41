#pragma once
// Copy and paste without widgets: a clip of selected objects (with their
// inventories) or of a floor or roof rectangle, its clipboard bytes and text,
// and dropping it into a map under the placement rules.
//
// The clipboard bytes (MIME type kClipMimeType), big-endian like the map files:
//   "ZVCL", u32 format version (1), u32 map version, u32 kind (0 objects, 1 floor, 2 roof),
//   i32 anchor column, i32 anchor row (where the anchor stood in the source map),
//   objects: u32 count, then per object: i32 column offset, i32 row offset,
//            u32 record length, the record, u32 entry count, then per entry:
//            u32 amount, u32 record length, the record (walk order, so that a
//            container's own entries follow it);
//   tiles:   u32 width, u32 height, width x height u16 tile numbers row by row.
// A record keeps all its fields, its script list index (word 0x44) among them;
// the hex, the elevation, the selection mark and the script instance are
// settled when it is dropped.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drawing/Surface.h"
#include "mapdoc/RecordView.h"

namespace zorvil::mapdoc {
class MapDocument;
}

namespace zorvil::editing {

inline constexpr const char* kClipMimeType = "application/x-zorvil-map-clip";
inline constexpr uint32_t kClipFormatVersion = 1;

enum class ClipKind : uint32_t { Objects = 0, Floor = 1, Roof = 2 };

struct ClipEntry {
  uint32_t amount = 1;
  std::vector<uint8_t> record;
};

// One copied top-level object: its hex relative to the clip's anchor, its record and its inventory.
struct ClipObject {
  int32_t dx = 0;
  int32_t dy = 0;
  std::vector<uint8_t> record;
  std::vector<ClipEntry> entries;
};

struct MapClip {
  uint32_t mapVersion = 0;
  ClipKind kind = ClipKind::Objects;
  // Objects: the hex in the middle of the copied objects' box. Tiles: the
  // top-left floor tile the rectangle stood over (column, row in its elevation).
  drawing::Point anchor;
  std::vector<ClipObject> objects;
  int width = 0;
  int height = 0;
  std::vector<uint16_t> tiles;  // width x height, row by row
};

// The clipboard bytes of a clip.
std::vector<uint8_t> EncodeClip(const MapClip& clip);
// A clip from clipboard bytes; nullopt with the reason in `error` (when given)
// for bytes that are not a clip of this format or end inside one.
std::optional<MapClip> DecodeClip(std::span<const uint8_t> bytes, std::string* error = nullptr);
// A readable summary: a heading, then one line per object ("offset, prototype,
// direction", entries indented below it) or the tile numbers row by row.
std::string ClipText(const MapClip& clip);

// A clip record's big-endian word at `offset` (0 beyond its end).
uint32_t ClipWord(const std::vector<uint8_t>& record, size_t offset);
// The game a clip's map version belongs to, as the messages name it.
std::string ClipGameName(uint32_t mapVersion);
// A prototype number as the messages show it ("0x02000004").
std::string ClipHex(uint32_t value);

// The selected top-level objects of an elevation that stand on the grid, with
// their inventories; nullopt when there are none.
std::optional<MapClip> CopyObjects(const mapdoc::MapDocument& doc, int elevation);
// The selected floor or roof rectangle (the part inside its elevation); nullopt when none is selected.
std::optional<MapClip> CopyTiles(const mapdoc::MapDocument& doc);

// Why a clip cannot be pasted into this map's elevation at all (another game
// version, an elevation the map does not have), or nullopt.
std::optional<std::string> PasteRefusal(const MapClip& clip, const mapdoc::MapDocument& doc, int elevation);

// Where the clip's anchor lands for the hex (objects) or floor tile (tiles)
// under the pointer. Objects keep the parity of their anchor's column, so that
// every object of a paste stands in a column of the parity it was copied from.
drawing::Point DropAnchor(const MapClip& clip, drawing::Point pointer);

// Where each part lands when the anchor is on `anchor`: the hexes (column,
// row) of the objects, each moved the same screen distance as the anchor
// (drawing::ShiftHex, as a move of the selection does), or the floor tile of
// the rectangle's top-left corner.
std::vector<drawing::Point> ObjectTargets(const MapClip& clip, drawing::Point anchor);
drawing::Point TileOrigin(const MapClip& clip, drawing::Point anchor);

struct DropResult {
  std::optional<std::string> error;       // why nothing was placed
  std::vector<mapdoc::RecordKey> placed;  // the new top-level objects
};

// Why DropClip would refuse the clip with its anchor on `anchor`, or nullopt
// when it would place it. Changes nothing: the paste preview asks it.
std::optional<std::string> DropRefusal(const MapClip& clip, const mapdoc::MapDocument& doc, int elevation,
                                       drawing::Point anchor, bool allowOccupied);

// Puts the clip into elevation `elevation` with its anchor on `anchor`, all or
// nothing. Objects are refused when any would stand off the 200 x 200 grid,
// when a prototype has another record length in this map, and, unless
// `allowOccupied`, when a blocking object would go onto a hex that a blocking
// object already holds. Tiles are clipped to the elevation's 100 x 100 and
// refused only when none lands on it. Dropped records get the target hex and
// elevation, no selection mark and never the source's script instance: a
// record whose script list index is not -1 gets a new instance of that index.
DropResult DropClip(const MapClip& clip, mapdoc::MapDocument& doc, int elevation, drawing::Point anchor,
                    bool allowOccupied);

}  // namespace zorvil::editing
