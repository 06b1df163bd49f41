// Copying the selection into a clip and dropping a clip into a map.
#include "editing/Clipboard.h"

#include <algorithm>

#include "drawing/Geometry.h"
#include "gamedata/Bytes.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::editing {

using drawing::Point;

namespace {

using mapdoc::kElevationField;
using mapdoc::kFlagsField;
using mapdoc::kHexField;
using mapdoc::kNoBlockFlag;
using mapdoc::kProtoField;
using mapdoc::kScriptIdField;
using mapdoc::kScriptIndexField;
using mapdoc::kSelectionByte;
constexpr uint32_t kNone = 0xFFFFFFFF;

void SetWord(std::vector<uint8_t>& record, size_t offset, uint32_t value) {
  if (record.size() >= offset + 4) gamedata::WriteBE32(record.data() + offset, value);
}

bool OnGrid(Point hex) { return gamedata::HexOnGrid(hex.x, hex.y); }

}  // namespace

std::optional<MapClip> CopyObjects(const mapdoc::MapDocument& doc, int elevation) {
  if (!doc.HasMap()) return std::nullopt;
  const mapdoc::CObjSet& objects = doc.Objects();
  const std::span<const uint8_t> image = objects.Image();
  auto bytesOf = [&image](const mapdoc::RecordView& r) {
    return std::vector<uint8_t>(image.begin() + long(r.Pos()), image.begin() + long(r.Pos() + r.Length()));
  };
  // The walk lists each top-level record followed by every entry of its
  // inventory (a container entry's own entries included), so the entries met
  // after a copied owner, up to the next top-level record, are its inventory.
  MapClip clip;
  clip.mapVersion = doc.Map().Version();
  std::vector<Point> hexes;
  bool copying = false;
  objects.ForEachRecord([&](const mapdoc::RecordView& r) {
    if (r.Elevation() != elevation) return;
    if (!r.IsInventoryEntry()) {
      const int32_t hex = r.RawHex();
      copying = r.IsSelected() && gamedata::HexNumberOnGrid(hex);
      if (!copying) return;
      ClipObject object;
      object.record = bytesOf(r);
      clip.objects.push_back(std::move(object));
      hexes.push_back({gamedata::HexColumn(hex), gamedata::HexRow(hex)});
    } else if (copying) {
      clip.objects.back().entries.push_back({r.GetAmount(), bytesOf(r)});
    }
  });
  if (clip.objects.empty()) return std::nullopt;
  const auto [minX, maxX] = std::minmax_element(hexes.begin(), hexes.end(), [](Point a, Point b) { return a.x < b.x; });
  const auto [minY, maxY] = std::minmax_element(hexes.begin(), hexes.end(), [](Point a, Point b) { return a.y < b.y; });
  clip.anchor = {(minX->x + maxX->x) / 2, (minY->y + maxY->y) / 2};
  for (size_t i = 0; i < hexes.size(); ++i) {
    clip.objects[i].dx = hexes[i].x - clip.anchor.x;
    clip.objects[i].dy = hexes[i].y - clip.anchor.y;
  }
  return clip;
}

std::optional<MapClip> CopyTiles(const mapdoc::MapDocument& doc) {
  if (!doc.HasMap()) return std::nullopt;
  const mapdoc::CTileSet& tiles = doc.Tiles();
  const int kind = tiles.SelectionKind();
  if (kind != mapdoc::CTileSet::kFloorSelection && kind != mapdoc::CTileSet::kRoofSelection) return std::nullopt;
  const bool roof = kind == mapdoc::CTileSet::kRoofSelection;
  // A roof rectangle is held where the roofs are stored: two columns and
  // three rows on from the floor tiles it was selected over.
  const int shiftX = roof ? mapdoc::CTileSet::kRoofShiftX : 0;
  const int shiftY = roof ? mapdoc::CTileSet::kRoofShiftY : 0;
  const mapdoc::TileRect rect = roof ? tiles.RoofSelection() : tiles.FloorSelection();
  const int elevation = std::max(rect.r1 - shiftY, 0) / gamedata::kTileRowsPerElevation;
  if (!tiles.HasElevation(elevation)) return std::nullopt;
  const int firstRow = elevation * gamedata::kTileRowsPerElevation;
  const int x1 = std::max(rect.x1, 0);
  const int x2 = std::min(rect.x2, gamedata::kTileColumns - 1);
  const int r1 = std::max(rect.r1, firstRow);
  const int r2 = std::min(rect.r2, firstRow + gamedata::kTileRowsPerElevation - 1);
  if (x1 > x2 || r1 > r2) return std::nullopt;
  MapClip clip;
  clip.mapVersion = doc.Map().Version();
  clip.kind = roof ? ClipKind::Roof : ClipKind::Floor;
  clip.anchor = {x1 - shiftX, r1 - firstRow - shiftY};
  clip.width = x2 - x1 + 1;
  clip.height = r2 - r1 + 1;
  for (int r = r1; r <= r2; ++r) {
    for (int x = x1; x <= x2; ++x) clip.tiles.push_back(roof ? tiles.GetRoof(x, r) : tiles.GetFloor(x, r));
  }
  return clip;
}

// ---- Dropping ------------------------------------------------------------------------

std::optional<std::string> PasteRefusal(const MapClip& clip, const mapdoc::MapDocument& doc, int elevation) {
  if (!doc.HasMap()) return "No map is open.";
  const uint32_t version = doc.Map().Version();
  // Record layouts (ladders) and the games' lists differ between the versions.
  if ((clip.mapVersion == gamedata::kMapVersion1) != (version == gamedata::kMapVersion1)) {
    return "The clipboard holds a copy from a " + ClipGameName(clip.mapVersion) + " map; it cannot be pasted into a " +
           ClipGameName(version) + " map.";
  }
  if (!doc.Map().HasElevation(elevation))
    return "This map has no elevation " + std::to_string(elevation) + " to paste into.";
  return std::nullopt;
}

Point DropAnchor(const MapClip& clip, Point pointer) {
  if (clip.kind != ClipKind::Objects) return pointer;
  Point anchor = pointer;
  if (((anchor.x - clip.anchor.x) & 1) != 0) --anchor.x;
  return anchor;
}

std::vector<Point> ObjectTargets(const MapClip& clip, Point anchor) {
  std::vector<Point> targets;
  targets.reserve(clip.objects.size());
  // Each object goes where the anchor's move takes it, the way a move of the selection does.
  for (const ClipObject& object : clip.objects) {
    const Point source{int(std::clamp<int64_t>(int64_t{clip.anchor.x} + object.dx, INT32_MIN, INT32_MAX)),
                       int(std::clamp<int64_t>(int64_t{clip.anchor.y} + object.dy, INT32_MIN, INT32_MAX))};
    targets.push_back(drawing::ShiftHex(source, clip.anchor, anchor));
  }
  return targets;
}

Point TileOrigin(const MapClip& clip, Point anchor) {
  // The rectangle is centred on the tile under the pointer.
  return {anchor.x - (clip.width - 1) / 2, anchor.y - (clip.height - 1) / 2};
}

namespace {

// Whether a tile of the clip at (x, y) of the layer's floor grid lands inside the elevation.
bool TileInside(const MapClip& clip, int x, int y) {
  const bool roof = clip.kind == ClipKind::Roof;
  const int shiftX = roof ? mapdoc::CTileSet::kRoofShiftX : 0;
  const int shiftY = roof ? mapdoc::CTileSet::kRoofShiftY : 0;
  return gamedata::TileInLayer(x + shiftX, y + shiftY);
}

std::optional<std::string> TilesRefusal(const MapClip& clip, Point anchor) {
  const Point origin = TileOrigin(clip, anchor);
  bool any = false;
  for (int y = 0; y < clip.height && !any; ++y) {
    for (int x = 0; x < clip.width && !any; ++x) any = TileInside(clip, origin.x + x, origin.y + y);
  }
  if (!any || clip.tiles.size() != size_t(clip.width) * size_t(clip.height))
    return "Paste refused: the tiles would fall off the map.";
  return std::nullopt;
}

void DropTiles(const MapClip& clip, mapdoc::MapDocument& doc, int elevation, Point anchor) {
  mapdoc::CTileSet& tiles = doc.Tiles();
  const bool roof = clip.kind == ClipKind::Roof;
  const Point origin = TileOrigin(clip, anchor);
  // Clipped to the layer: only the tiles that land inside the elevation are stored.
  for (int y = 0; y < clip.height; ++y) {
    for (int x = 0; x < clip.width; ++x) {
      const uint16_t n = clip.tiles[size_t(y * clip.width + x)];
      if (!TileInside(clip, origin.x + x, origin.y + y)) continue;
      if (roof) {
        tiles.SetRoof(origin.x + x, origin.y + y, elevation, n);
      } else {
        tiles.SetFloor(origin.x + x, origin.y + y, elevation, n);
      }
    }
  }
}

// A copied record as it goes into the map: on elevation `elevation`, without
// a selection mark, and without the source's script instance (its script
// list index stays, for the new instance the drop makes).
std::vector<uint8_t> Prepared(const std::vector<uint8_t>& record, int elevation) {
  std::vector<uint8_t> bytes = record;
  SetWord(bytes, kElevationField, uint32_t(elevation));
  if (bytes.size() > kSelectionByte) bytes[kSelectionByte] = 0;
  SetWord(bytes, kScriptIdField, kNone);
  return bytes;
}

}  // namespace

std::optional<std::string> DropRefusal(const MapClip& clip, const mapdoc::MapDocument& doc, int elevation, Point anchor,
                                       bool allowOccupied) {
  if (std::optional<std::string> refusal = PasteRefusal(clip, doc, elevation)) return refusal;
  if (clip.kind != ClipKind::Objects) return TilesRefusal(clip, anchor);

  const mapdoc::CObjSet& objects = doc.Objects();
  const std::vector<Point> targets = ObjectTargets(clip, anchor);
  for (const Point& hex : targets) {
    if (!OnGrid(hex)) return "Paste refused: part of the copy would fall off the map.";
  }
  // Every record must have the length this map's prototypes give it, or the
  // objects section could not be walked afterwards.
  for (const ClipObject& object : clip.objects) {
    auto fits = [&objects](const std::vector<uint8_t>& record) {
      const mapdoc::TypedId proto = mapdoc::SplitProtoId(ClipWord(record, kProtoField));
      const std::optional<uint32_t> length = objects.RecordLength(proto.type, proto.index);
      return length && *length == record.size();
    };
    bool ok = fits(object.record);
    for (const ClipEntry& entry : object.entries) ok = ok && fits(entry.record);
    if (!ok) {
      return "Paste refused: prototype " + ClipHex(ClipWord(object.record, kProtoField)) +
             " or one in its inventory has another record layout in this map.";
    }
  }
  // The occupied-hex rule, as for placing: a blocking object does not go onto
  // a hex that a blocking object already holds.
  if (!allowOccupied) {
    std::vector<int32_t> blocked;
    objects.ForEachObject(elevation, [&blocked](const mapdoc::RecordView& r) {
      if ((r.GetFlags() & kNoBlockFlag) == 0) blocked.push_back(r.RawHex());
    });
    std::sort(blocked.begin(), blocked.end());
    for (size_t i = 0; i < clip.objects.size(); ++i) {
      if ((ClipWord(clip.objects[i].record, kFlagsField) & kNoBlockFlag) != 0) continue;
      const Point hex = targets[i];
      if (std::binary_search(blocked.begin(), blocked.end(), gamedata::HexNumber(hex.x, hex.y))) {
        return "Paste refused: hex " + std::to_string(gamedata::HexNumber(hex.x, hex.y)) + " (" +
               std::to_string(hex.x) + ", " + std::to_string(hex.y) + ") is taken by another object.";
      }
    }
  }
  return std::nullopt;
}

DropResult DropClip(const MapClip& clip, mapdoc::MapDocument& doc, int elevation, Point anchor, bool allowOccupied) {
  if (std::optional<std::string> refusal = DropRefusal(clip, doc, elevation, anchor, allowOccupied))
    return {std::move(refusal), {}};
  if (clip.kind != ClipKind::Objects) {
    DropTiles(clip, doc, elevation, anchor);
    return {};
  }
  mapdoc::CObjSet& objects = doc.Objects();
  const std::vector<Point> targets = ObjectTargets(clip, anchor);
  std::vector<std::vector<uint8_t>> inserts;
  for (size_t i = 0; i < clip.objects.size(); ++i) {
    const ClipObject& object = clip.objects[i];
    std::vector<uint8_t> bytes = Prepared(object.record, elevation);
    SetWord(bytes, kHexField, uint32_t(gamedata::HexNumber(targets[i].x, targets[i].y)));
    for (const ClipEntry& entry : object.entries) {
      const std::vector<uint8_t> record = Prepared(entry.record, elevation);
      const size_t at = bytes.size();
      bytes.resize(at + 4);
      gamedata::WriteBE32(bytes.data() + at, entry.amount);
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    inserts.push_back(std::move(bytes));
  }
  const std::optional<std::vector<mapdoc::RecordPos>> inserted = objects.InsertObjects(elevation, inserts);
  if (!inserted) return {"Paste refused: the objects section could not take the copy.", {}};

  DropResult result;
  for (const mapdoc::RecordPos pos : *inserted) {
    const std::optional<mapdoc::RecordView> view = objects.View(pos);
    if (!view) continue;
    if (!view->IsInventoryEntry()) result.placed.push_back(view->Key());
    // A script reference gets an instance of its own in this map, with the same script list index.
    const uint32_t index = view->GetScriptListIndex();
    if (index != kNone) {
      objects.WriteField(pos, kScriptIndexField, kNone);
      objects.AttachScript(pos, index);
    }
  }
  return result;
}

}  // namespace zorvil::editing
