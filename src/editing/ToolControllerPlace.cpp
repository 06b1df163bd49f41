// Placing objects, the placement and tile previews, the blocker tools, random
// preset drawing and the object palette's pick.
#include <algorithm>

#include "drawing/Geometry.h"
#include "editing/BlockerTools.h"
#include "editing/ToolController.h"
#include "gamedata/Log.h"
#include "gamedata/MapTypes.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

using drawing::Point;

using mapdoc::kNoBlockFlag;

// ---- Placing -------------------------------------------------------------------

bool ToolController::HexBlocked(int32_t hex) const {
  bool blocked = false;
  m_res.doc.Objects().ForEachObject(m_res.renderer.View().elevation, [&](const mapdoc::RecordView& record) {
    if (record.RawHex() == hex && (record.GetFlags() & kNoBlockFlag) == 0) blocked = true;
  });
  return blocked;
}

bool ToolController::PlaceObject(unsigned modifiers) {
  if (m_state.pick.tab == view::kTabTiles || m_state.pick.number == -1) return false;
  const Point hex = m_state.downHex;
  // Only hexes of the grid: a position outside it would name another hex.
  if (!gamedata::HexOnGrid(hex.x, hex.y)) return false;
  const int elevation = m_res.renderer.View().elevation;
  const uint32_t kind = uint32_t(ObjectTypeOfPick(m_state.pick.tab));
  const uint32_t number = uint32_t(m_state.pick.number);
  gamedata::CProSet& protos = m_res.sources.protos;
  protos.LoadPro(kind, number, true);
  const gamedata::CPro* pro = protos.Element(kind, number);
  const uint32_t protoFlags = pro != nullptr ? pro->Flags() : 0;
  // The occupied-hex rule: an object that blocks is not put on a hex that another blocking object holds.
  if (!m_host.AllowBlockedPlacement() && (protoFlags & kNoBlockFlag) == 0 && (modifiers & kModCtrl) == 0 &&
      HexBlocked(gamedata::HexNumber(hex.x, hex.y))) {
    return false;
  }
  mapdoc::EditScope edit(m_res.doc);
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  if (!objects.AddObject(hex.x, hex.y, elevation, kind, number, uint32_t(m_state.drawingDirection))) return false;
  // The new object's sprite, counted as used by the map.
  if (pro != nullptr) m_res.sources.frames.LoadObjectArt((kind << 24) | pro->FidLow());
  m_host.Redraw(true);
  edit.Commit();
  if (m_state.presetIndex != -1 && NextPresetObject(m_state.presetIndex) == -1) m_state.pick.number = -1;
  return true;
}

// ---- Previews --------------------------------------------------------------------

void ToolController::PlacementPreview(bool force, int32_t number) {
  if (m_state.pick.tab == view::kTabTiles) number = -1;
  const view::ViewState& view = m_res.renderer.View();
  if (number == -1 && !view.Visible(view::kShowHexGrid)) {
    if (force) m_host.Redraw(true);
    return;
  }
  const int spriteKind = number == -1 ? int(sprites::CFrmSet::kIntrface) : ObjectTypeOfPick(m_state.pick.tab);
  const sprites::CFrame& sprite = view::EntrySprite(m_res.sources, spriteKind, number);
  const Point hex = drawing::ScreenToHex(m_state.pointerPoint.x, m_state.pointerPoint.y, view.scrollX, view.scrollY);
  const Point centre = drawing::HexToScreen(hex.x, hex.y);
  const int d = m_state.drawingDirection;
  // The shifts are those of direction 0 whatever the drawing direction.
  const Point at{centre.x + sprite.ShiftX(0) - view.scrollX - sprite.FrameWidth(d, 0) / 2,
                 centre.y + sprite.ShiftY(0) - view.scrollY - sprite.FrameHeight(d, 0)};
  if (!force && m_state.previewPosition == at) return;
  m_host.Redraw(true);
  m_res.renderer.BlitSprite(sprite, d, 0, at.x, at.y);
  m_host.Present();
  m_state.previewPosition = at;
}

void ToolController::TilePreview() {
  const view::ViewState& view = m_res.renderer.View();
  const Point tile = m_state.pointerTile;
  const Point at = drawing::TileToScreen(tile.x, tile.y);
  if (m_state.previewPosition == at) return;
  m_host.Redraw(true);
  // The preview stands on the floor tile under the pointer in both draw tools;
  // off the layer there is no tile to show.
  if (gamedata::TileInLayer(tile.x, tile.y)) {
    const sprites::CFrame& sprite = view::EntrySprite(m_res.sources, view::kTabTiles, m_state.pick.number);
    m_res.renderer.BlitSprite(sprite, 0, 0, at.x - view.scrollX, at.y - view.scrollY);
    m_res.renderer.OutlineTileRect(tile.x, tile.y, tile.x, tile.y, kTilePreviewColour, 1);
  }
  m_host.Present();
  m_state.previewPosition = at;
}

// ---- Blocker tools ------------------------------------------------------------------

void ToolController::SelectBlockerTool(size_t index) {
  if (index >= kBlockerTools.size()) return;
  const BlockerTool& tool = kBlockerTools[index];
  // The tool's markers become visible.
  m_host.PressVisibilityButton(tool.markerFlag);
  SetDrawingDirection(0);
  m_state.presetIndex = -1;
  m_state.pick = {tool.type, tool.number};
  m_res.sources.protos.LoadPro(uint32_t(tool.type), uint32_t(tool.number), false);
  view::EntrySprite(m_res.sources, tool.type, tool.number);
  m_host.PressToolButton(kToolDrawObjects);
  m_state.blockerToolActive = true;
  m_host.PaletteChanged();
}

void ToolController::BlockerToolOff() {
  SetDrawingDirection(0);
  m_state.presetIndex = -1;
  m_state.pick.number = -1;
  m_state.blockerToolActive = false;
  m_host.PaletteChanged();
}

// ---- Random preset drawing -------------------------------------------------------------

int32_t ToolController::NextPresetObject(int index) {
  // A number no scenery prototype answers to (0, negative, past the list, no
  // PRO file) is skipped with a word in the status bar and the log, and the
  // next one drawn; random drawing goes on with the numbers that can be placed.
  constexpr int kDraws = 32;
  gamedata::CProSet& protos = m_res.sources.protos;
  const std::string preset = "Preset " + std::to_string(index + 1);
  for (int draw = 0; draw < kDraws; ++draw) {
    const int32_t number = m_host.PickFromPreset(index);
    if (number >= 1 && uint32_t(number) <= protos.ListCount(uint32_t(view::kTabScenery))) {
      protos.LoadPro(uint32_t(view::kTabScenery), uint32_t(number), false);
      const gamedata::CPro* pro = protos.Element(uint32_t(view::kTabScenery), uint32_t(number));
      if (pro != nullptr && pro->Loaded()) {
        view::EntrySprite(m_res.sources, view::kTabScenery, number);
        m_state.pick = {view::kTabScenery, number};
        // The palette labels the pick it draws with.
        m_host.PaletteChanged();
        return number;
      }
    }
    if (number == -1 && draw == 0) break;  // an empty preset (or "0"): nothing to draw
    const std::string text = preset + ": " + std::to_string(number) + " is no scenery prototype that can be placed";
    m_host.SetPanelText(kNamePanel, text);
    if (m_badPresetNumbers.insert({index, number}).second && m_res.log != nullptr) m_res.log->Write(text);
  }
  const std::string none = preset + " has no number that can be placed";
  m_host.SetPanelText(kNamePanel, none);
  if (m_badPresetNumbers.insert({index, INT32_MIN}).second && m_res.log != nullptr) m_res.log->Write(none);
  return -1;
}

void ToolController::SetRandomDrawing(bool on) {
  SetDrawingDirection(0);
  if (on) {
    // btnDrawRndObj shares its group with the blocker buttons: one going down raises the other.
    m_state.blockerToolActive = false;
    const int index = m_host.ChosenPreset();
    if (index < 0) return;
    m_state.presetIndex = index;
    NextPresetObject(index);
    m_host.PressToolButton(kToolDrawObjects);
    return;
  }
  if (m_state.presetIndex != -1) {
    // The pick returns to what the palette itself shows.
    m_state.presetIndex = -1;
    m_state.pick = {m_state.paletteTab, m_state.paletteEntry};
    m_host.PaletteChanged();
  }
}

void ToolController::PresetChanged(int index) {
  if (index < 0) return;
  m_host.PressToolButton(kToolDrawObjects);
  m_state.presetIndex = index;
  NextPresetObject(index);
}

// ---- The palette's pick ------------------------------------------------------------------

void ToolController::PalettePicked(int tab, int32_t entry) {
  if (tab < 0 || tab >= view::kPaletteTabCount || entry < 0) return;
  if (m_state.pick.tab != view::kTabCritters) SetDrawingDirection(0);
  m_state.paletteTab = tab;
  m_state.pick = {tab, entry};
  m_state.paletteEntry = entry;
  mapdoc::CTileSet& tiles = m_res.doc.Tiles();
  if (tab == view::kTabTiles) {
    m_host.SetPanelText(kNamePanel, "");
    // A picked tile fills the selected floor or roof rectangle.
    mapdoc::EditScope edit(m_res.doc, mapdoc::kChangeTiles);
    const bool filled = tiles.FillSelection(uint16_t(entry));
    if (filled) {
      m_host.Redraw(true);
      edit.Commit();
    }
    if (!filled && m_state.tool != kToolDrawRoof && m_state.tool != kToolDrawFloor) {
      if (m_state.blockerToolActive) {
        m_host.PressNone();
        m_state.blockerToolActive = false;
      }
      m_host.PressToolButton(m_state.tool == kToolSelectRoof ? kToolDrawRoof : kToolDrawFloor);
    }
  } else {
    const int kind = ObjectTypeOfPick(tab);
    std::string name = ObjectName(kind, uint32_t(entry));
    if (kind == view::kTabItems || kind == view::kTabScenery) {
      const uint32_t subtype = m_res.sources.protos.GetProSubtype(uint32_t(kind), uint32_t(entry));
      name = std::string(view::SubtypeLabel(view::SubtypeLabelIndex(kind, entry, subtype))) + " " + name;
    }
    m_host.SetPanelText(kNamePanel, name);
    if (tab != view::kTabInventory) {
      if (m_state.blockerToolActive) {
        // The palette's pick replaces the blocker's: the blocker buttons go up.
        m_host.PressNone();
        m_state.blockerToolActive = false;
      }
      m_host.PressToolButton(kToolDrawObjects);
    }
  }
  m_host.CommandStatesChanged();
  m_host.PaletteChanged();
}

void ToolController::PaletteTabChanged(int tab) {
  if (tab < 0 || tab >= view::kPaletteTabCount) return;
  const PalettePick kept = m_state.pick;
  m_state.paletteTab = tab;
  m_state.paletteEntry = -1;
  m_state.pick = {tab, -1};
  // While random drawing is on, its pick stays.
  if (m_state.presetIndex != -1) m_state.pick = kept;
  m_host.CommandStatesChanged();
}

std::optional<uint16_t> ToolController::TileUnderPointer() const {
  const view::ViewState& view = m_res.renderer.View();
  const Point tile = drawing::ScreenToTile(m_state.pointerPoint.x, m_state.pointerPoint.y, view.scrollX, view.scrollY);
  const mapdoc::CTileSet& tiles = m_res.doc.Tiles();
  const int base = view.elevation * gamedata::kTileRowsPerElevation;
  if (m_state.tool == kToolDrawRoof) {
    const int x = tile.x + mapdoc::CTileSet::kRoofShiftX;
    const int y = tile.y + mapdoc::CTileSet::kRoofShiftY;
    if (!gamedata::TileInLayer(x, y)) return std::nullopt;
    return tiles.GetRoof(x, base + y);
  }
  if (!gamedata::TileInLayer(tile.x, tile.y)) return std::nullopt;
  return tiles.GetFloor(tile.x, base + tile.y);
}

}  // namespace zorvil::editing
