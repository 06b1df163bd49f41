#pragma once
// PlacementEditor: what the draw tools put on the map and the previews that
// show it first. It places objects of the palette pick (the occupied-hex rule,
// blocker tools, random preset drawing), paints and fills floor and roof
// tiles, draws the previews over the map (an object's ghost, the hex cursor,
// the picked tile with its outline, a held move's ghosts) in the warning tint
// where a click would be refused, and keeps the palette's pick and the
// drawing direction.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "drawing/Surface.h"
#include "editing/EditState.h"
#include "editing/TileFill.h"
#include "editing/ToolHost.h"
#include "editing/ToolPart.h"
#include "editing/ToolResources.h"
#include "view/MapRenderer.h"
#include "view/ObjectLook.h"

namespace zorvil::editing {

class ToolBox;
class ToolController;

class PlacementEditor : ToolPart {
 public:
  // The preview outline around the tile under the pointer.
  static constexpr uint32_t kTilePreviewColour = 0xC0C0C0;

  explicit PlacementEditor(ToolController& tools);

  // Places an object of the palette pick on `hex` (column, row) of the shown
  // elevation (Ctrl held lifts the occupied-hex rule); false when nothing was placed.
  bool PlaceObject(drawing::Point hex, unsigned modifiers = kModNone);
  // Why an object of the palette pick would not be placed on `hex` (column,
  // row) with these modifiers, or nullopt when it would.
  std::optional<std::string> PlacementRefusal(drawing::Point hex, unsigned modifiers) const;
  // The draw-floor and draw-roof tools: the picked tile goes onto the floor
  // tile `tile` (the roof over it in the draw-roof tool), or fills the
  // connected area of the tile found there. One edit each, none when nothing
  // changes; false then.
  bool PaintTile(drawing::Point tile);
  bool FillTiles(drawing::Point tile);

  // The ghost of entry `number` of the pick's tab (-1: the hex cursor, shown
  // with the hex grid) on the hex under the pointer; not drawn again while it
  // stays on the same hex, unless forced.
  void PlacementPreview(bool force, int32_t number);
  // The picked tile and its outline on the floor tile under the pointer.
  void TilePreview();
  // The selected objects of the shown elevation drawn where a held move from
  // hex `from` to hex `to` would take them, in the warning tint: the move
  // cannot go there.
  void MoveWarning(drawing::Point from, drawing::Point to);
  // An object as it will stand on `hex` (a paste preview, a held move) added
  // to `overlay`, tinted when `warning`.
  void AddGhost(view::Overlay& overlay, view::ObjectFields object, drawing::Point hex, bool warning) const;
  // Redraws the map with `overlay` over it, in one pass, and presents it.
  void ShowOverlay(view::Overlay overlay);
  // The warning shown in the name panel while a preview stands where a click
  // would be refused (nullopt: the place is fine, a warning shown goes).
  void ShowWarning(const std::optional<std::string>& why);
  bool WarningShown() const { return m_warningShown; }

  // ---- The palette's pick and the drawing direction.
  // An entry picked in the palette (the palette shows `tab`).
  void PalettePicked(int tab, int32_t entry);
  // The palette's tab changed to `tab`.
  void PaletteTabChanged(int tab);
  // The next object of preset `index` becomes the palette pick; its number, or -1.
  int32_t NextPresetObject(int index);
  void SetDrawingDirection(int direction);
  // The tile under the pointer, for showing it in the palette: the roof tile
  // in the draw-roof tool, else the floor tile; nullopt outside the layers.
  std::optional<uint16_t> TileUnderPointer() const;

 private:
  bool HexBlocked(int32_t hex) const;
  // In the draw-floor and draw-roof tools with a tile picked: the layer they
  // paint and the stored position there of floor tile `tile`; nullopt otherwise.
  struct TileTarget {
    TileLayer layer;
    drawing::Point at;
  };
  std::optional<TileTarget> PaintTarget(drawing::Point tile) const;

  DrawSettings& m_settings;
  // A warning stands in the name panel (ShowWarning).
  bool m_warningShown = false;
  // Whether a record can be made of the pick's prototype, for the pick it was worked out for.
  mutable std::optional<std::pair<PalettePick, bool>> m_placeable;
  // The preset numbers already said to be unplaceable (preset index, number): each is logged once.
  std::set<std::pair<int, int32_t>> m_badPresetNumbers;
};

}  // namespace zorvil::editing
