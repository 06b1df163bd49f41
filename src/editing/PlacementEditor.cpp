// Placing objects, painting tiles, the previews, random preset drawing's
// picks and the object palette's pick.
#include "editing/PlacementEditor.h"

#include <algorithm>

#include "drawing/Geometry.h"
#include "editing/BlockerTools.h"
#include "editing/Clipboard.h"
#include "editing/TileFill.h"
#include "editing/ToolBox.h"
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

PlacementEditor::PlacementEditor(ToolController& tools) : ToolPart(tools), m_settings(tools.Settings()) {}

// ---- Placing -------------------------------------------------------------------

bool PlacementEditor::HexBlocked(int32_t hex) const {
  bool blocked = false;
  m_res.doc.Objects().ForEachObject(m_res.view.elevation, [&](const mapdoc::RecordView& record) {
    if (record.RawHex() == hex && (record.GetFlags() & kNoBlockFlag) == 0) blocked = true;
  });
  return blocked;
}

std::optional<std::string> PlacementEditor::PlacementRefusal(Point hex, unsigned modifiers) const {
  if (m_state.pick.tab == view::kTabTiles || m_state.pick.number == -1) return "Nothing is picked to place.";
  // Only hexes of the grid: a position outside it would name another hex.
  if (!gamedata::HexOnGrid(hex.x, hex.y)) return "Off the map: objects stand on hexes 0 to 39999.";
  const uint32_t kind = uint32_t(ObjectTypeOfPick(m_state.pick.tab));
  // No record can be made of a prototype whose file is missing or too short
  // for its subtype. Worked out once per pick: a missing file would otherwise
  // be looked for (and logged) on every pointer move.
  if (!m_placeable || m_placeable->first != m_state.pick)
    m_placeable.emplace(m_state.pick,
                        m_res.doc.Objects().RecordLength(kind, uint32_t(m_state.pick.number)).has_value());
  if (!m_placeable->second) {
    return "Prototype " + ClipHex((kind << 24) | uint32_t(m_state.pick.number)) +
           " cannot be placed: its file is missing or too short for its subtype.";
  }
  const gamedata::CPro* pro = m_res.sources.protos.Element(kind, uint32_t(m_state.pick.number));
  const uint32_t protoFlags = pro != nullptr ? pro->Flags() : 0;
  // The occupied-hex rule: an object that blocks is not put on a hex that another blocking object holds.
  const int32_t number = gamedata::HexNumber(hex.x, hex.y);
  if (!m_settings.AllowBlockedPlacement() && (protoFlags & kNoBlockFlag) == 0 && (modifiers & kModCtrl) == 0 &&
      HexBlocked(number)) {
    return "Hex " + std::to_string(number) + " (" + std::to_string(hex.x) + ", " + std::to_string(hex.y) +
           ") is taken by a blocking object: Ctrl+click places it there all the same.";
  }
  return std::nullopt;
}

bool PlacementEditor::PlaceObject(Point hex, unsigned modifiers) {
  if (m_state.pick.tab == view::kTabTiles || m_state.pick.number == -1) return false;
  const int elevation = m_res.view.elevation;
  const uint32_t kind = uint32_t(ObjectTypeOfPick(m_state.pick.tab));
  const uint32_t number = uint32_t(m_state.pick.number);
  gamedata::CProSet& protos = m_res.sources.protos;
  protos.LoadPro(kind, number, true);
  const gamedata::CPro* pro = protos.Element(kind, number);
  if (std::optional<std::string> why = PlacementRefusal(hex, modifiers)) {
    m_host.SetPanelText(kNamePanel, *why);
    return false;
  }
  const std::string name = ObjectName(m_res, int(kind), number);
  mapdoc::EditScope edit(m_res.doc, "Place " + (name.empty() ? std::string("object") : name));
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  if (!objects.AddObject(hex.x, hex.y, elevation, kind, number, uint32_t(m_state.drawingDirection))) {
    m_host.SetPanelText(kNamePanel, "Prototype " + ClipHex((kind << 24) | number) + " cannot be placed.");
    return false;
  }
  // The new object's sprite, counted as used by the map.
  if (pro != nullptr) m_res.sources.frames.LoadObjectArt((kind << 24) | pro->FidLow());
  m_host.Redraw(true);
  edit.Commit();
  if (m_state.presetIndex != -1 && NextPresetObject(m_state.presetIndex) == -1) m_state.pick.number = -1;
  return true;
}

// ---- Previews --------------------------------------------------------------------

void PlacementEditor::PlacementPreview(bool force, int32_t number) {
  if (m_state.pick.tab == view::kTabTiles) number = -1;
  const view::ViewState& view = m_res.view;
  if (number == -1 && !view.Visible(view::kShowHexGrid)) {
    ShowWarning(std::nullopt);  // a ghost's warning left by another tool
    if (force) m_host.Redraw(true);
    return;
  }
  const int spriteKind = number == -1 ? int(sprites::CFrmSet::kIntrface) : ObjectTypeOfPick(m_state.pick.tab);
  const sprites::CFrame& sprite = view::EntrySprite(m_res.sources, spriteKind, number);
  const Point hex = view.HexAt(m_state.pointerPoint);
  const Point centre = drawing::HexToScreen(hex.x, hex.y);
  const int d = m_state.drawingDirection;
  // The shifts are those of direction 0 whatever the drawing direction.
  view::SpritePlace place;
  place.w = sprite.FrameWidth(d, 0);
  place.h = sprite.FrameHeight(d, 0);
  place.x = int64_t{centre.x} + sprite.ShiftX(0) - view.scrollX - place.w / 2;
  place.y = int64_t{centre.y} + sprite.ShiftY(0) - view.scrollY - place.h;
  const Point at = view.ToView(centre);
  // An object's ghost where a click would place nothing shows in the warning tint, the reason beside it.
  const std::optional<std::string> why = number == -1 ? std::nullopt : PlacementRefusal(hex, m_state.pointerModifiers);
  if (!force && m_state.previewPosition == at && why.has_value() == m_warningShown) return;
  // The hex cursor is a marker: drawn at a readable size, as the markers are.
  const drawing::Zoom spriteZoom = number == -1 ? view::MarkerZoom(view.zoom) : view.zoom;
  view::Overlay overlay;
  overlay.sprites.push_back({&sprite, d, 0, place, spriteZoom, why.has_value()});
  ShowOverlay(std::move(overlay));
  ShowWarning(why);
  m_state.previewPosition = at;
}

void PlacementEditor::ShowWarning(const std::optional<std::string>& why) {
  if (why) {
    m_host.SetPanelText(kNamePanel, *why);
    m_warningShown = true;
  } else if (m_warningShown) {
    m_host.SetPanelText(kNamePanel, "");
    m_warningShown = false;
  }
}

void PlacementEditor::MoveWarning(Point from, Point to) {
  view::Overlay overlay;
  m_res.doc.Objects().ForEachObject(m_res.view.elevation, [&](const mapdoc::RecordView& record) {
    if (!record.IsSelected()) return;
    const int32_t hex = record.RawHex();
    if (!gamedata::HexNumberOnGrid(hex)) return;
    const Point target = drawing::ShiftHex({gamedata::HexColumn(hex), gamedata::HexRow(hex)}, from, to);
    if (!gamedata::HexOnGrid(target.x, target.y)) return;
    AddGhost(overlay, view::ObjectFields::Of(record), target, true);
  });
  ShowOverlay(std::move(overlay));
  ShowWarning("The selection cannot go there: part of it would leave the map.");
}

void PlacementEditor::AddGhost(view::Overlay& overlay, view::ObjectFields object, Point hex, bool warning) const {
  const view::ViewState& view = m_res.view;
  object.hex = gamedata::HexNumber(hex.x, hex.y);
  LoadCritterArt(m_res, object.frmId);
  const std::optional<view::ObjectLook> look =
      view::LookOf(m_res.sources.frames, object, view.Visible(view::kShowPlaceholders));
  if (!look) return;
  overlay.sprites.push_back({look->sprite, look->direction, look->frame, look->At(view.scrollX, view.scrollY),
                             view::LookZoom(*look, view.zoom), warning});
}

void PlacementEditor::ShowOverlay(view::Overlay overlay) {
  m_res.renderer.SetOverlay(std::move(overlay));
  m_host.Redraw(true);
  m_host.Present();
}

// ---- Tile painting -----------------------------------------------------------------

std::optional<PlacementEditor::TileTarget> PlacementEditor::PaintTarget(Point tile) const {
  if (m_state.pick.tab != view::kTabTiles || m_state.pick.number == -1) return std::nullopt;
  if (m_box.Tool() != kToolDrawRoof && m_box.Tool() != kToolDrawFloor) return std::nullopt;
  // The roof over the floor tile under the pointer is stored two columns and three rows on.
  if (m_box.Tool() == kToolDrawRoof)
    return TileTarget{TileLayer::Roof,
                      {tile.x + mapdoc::CTileSet::kRoofShiftX, tile.y + mapdoc::CTileSet::kRoofShiftY}};
  return TileTarget{TileLayer::Floor, tile};
}

bool PlacementEditor::PaintTile(Point tile) {
  const std::optional<TileTarget> target = PaintTarget(tile);
  if (!target) return false;
  const int x = target->at.x;
  const int y = target->at.y;
  const bool roof = target->layer == TileLayer::Roof;
  const int elevation = m_res.view.elevation;
  mapdoc::CTileSet& tiles = m_res.doc.Tiles();
  // One that would land outside the layer is not drawn.
  if (x < 0 || x >= gamedata::kTileColumns || y < 0 || y >= gamedata::kTileRowsPerElevation ||
      !tiles.HasElevation(elevation)) {
    return false;
  }
  const uint16_t n = uint16_t(m_state.pick.number);
  const int row = elevation * gamedata::kTileRowsPerElevation + y;
  if ((roof ? tiles.GetRoof(x, row) : tiles.GetFloor(x, row)) == n) return false;
  mapdoc::EditScope edit(m_res.doc, roof ? "Draw roof" : "Draw floor", mapdoc::kChangeTiles);
  if (roof) {
    tiles.SetRoof(tile.x, tile.y, elevation, n);
  } else {
    tiles.SetFloor(tile.x, tile.y, elevation, n);
  }
  edit.Commit();
  return true;
}

bool PlacementEditor::FillTiles(Point tile) {
  const std::optional<TileTarget> target = PaintTarget(tile);
  if (!target) return false;
  mapdoc::EditScope edit(m_res.doc, target->layer == TileLayer::Roof ? "Fill roof" : "Fill floor",
                         mapdoc::kChangeTiles);
  if (FloodFillTiles(m_res.doc.Tiles(), target->layer, m_res.view.elevation, target->at.x, target->at.y,
                     uint16_t(m_state.pick.number)) == 0) {
    return false;  // dropped: nothing changed, no step
  }
  edit.Commit();
  return true;
}

void PlacementEditor::TilePreview() {
  const view::ViewState& view = m_res.view;
  const Point tile = m_state.pointerTile;
  const Point at = view.ToView(drawing::TileToScreen(tile.x, tile.y));
  if (m_state.previewPosition == at) return;
  // The preview stands on the floor tile under the pointer in both draw tools;
  // off the layer there is no tile to show.
  view::Overlay overlay;
  if (gamedata::TileInLayer(tile.x, tile.y)) {
    const sprites::CFrame& sprite = view::EntrySprite(m_res.sources, view::kTabTiles, m_state.pick.number);
    const Point corner = drawing::TileToScreen(tile.x, tile.y);
    overlay.sprites.push_back({&sprite,
                               0,
                               0,
                               {int64_t{corner.x} - view.scrollX, int64_t{corner.y} - view.scrollY,
                                sprite.FrameWidth(0, 0), sprite.FrameHeight(0, 0)},
                               view.zoom});
    overlay.outlines.push_back({tile.x, tile.y, tile.x, tile.y, kTilePreviewColour});
  }
  ShowOverlay(std::move(overlay));
  m_state.previewPosition = at;
}

void PlacementEditor::SetDrawingDirection(int direction) {
  m_state.drawingDirection = direction;
  m_host.ShowDirection(std::to_string(direction));
}

// ---- Random preset drawing -------------------------------------------------------------

int32_t PlacementEditor::NextPresetObject(int index) {
  // A number no scenery prototype answers to (0, negative, past the list, no
  // PRO file) is skipped with a word in the status bar and the log, and the
  // next one drawn; random drawing goes on with the numbers that can be placed.
  constexpr int kDraws = 32;
  gamedata::CProSet& protos = m_res.sources.protos;
  const std::string preset = "Preset " + std::to_string(index + 1);
  for (int draw = 0; draw < kDraws; ++draw) {
    const int32_t number = m_settings.PickFromPreset(index);
    if (number >= 1 && uint32_t(number) <= protos.ListCount(uint32_t(view::kTabScenery))) {
      protos.LoadPro(uint32_t(view::kTabScenery), uint32_t(number), false);
      const gamedata::CPro* pro = protos.Element(uint32_t(view::kTabScenery), uint32_t(number));
      if (pro != nullptr && pro->Loaded()) {
        view::EntrySprite(m_res.sources, view::kTabScenery, number);
        m_state.pick = {view::kTabScenery, number};
        // The palette labels the pick it draws with.
        m_host.PaletteChanged(PaletteChange::kPick);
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

// ---- The palette's pick ------------------------------------------------------------------

void PlacementEditor::PalettePicked(int tab, int32_t entry) {
  if (tab < 0 || tab >= view::kPaletteTabCount || entry < 0) return;
  if (m_state.pick.tab != view::kTabCritters) SetDrawingDirection(0);
  m_state.paletteTab = tab;
  m_state.pick = {tab, entry};
  m_state.paletteEntry = entry;
  mapdoc::CTileSet& tiles = m_res.doc.Tiles();
  if (tab == view::kTabTiles) {
    m_host.SetPanelText(kNamePanel, "");
    // A picked tile fills the selected floor or roof rectangle.
    mapdoc::EditScope edit(m_res.doc,
                           tiles.SelectionKind() == mapdoc::CTileSet::kRoofSelection ? "Fill roof" : "Fill floor",
                           mapdoc::kChangeTiles);
    const bool filled = tiles.FillSelection(uint16_t(entry));
    if (filled) {
      m_host.Redraw(true);
      edit.Commit();
    }
    if (!filled && m_box.Tool() != kToolDrawRoof && m_box.Tool() != kToolDrawFloor) {
      if (m_box.State().blocker >= 0) m_box.ReleasePaintGroup();
      m_box.Switch(m_box.Tool() == kToolSelectRoof ? kToolDrawRoof : kToolDrawFloor);
    }
  } else {
    const int kind = ObjectTypeOfPick(tab);
    std::string name = ObjectName(m_res, kind, uint32_t(entry));
    if (kind == view::kTabItems || kind == view::kTabScenery) {
      const uint32_t subtype = m_res.sources.protos.GetProSubtype(uint32_t(kind), uint32_t(entry));
      name = std::string(view::SubtypeLabel(view::SubtypeLabelIndex(kind, entry, subtype))) + " " + name;
    }
    m_host.SetPanelText(kNamePanel, name);
    if (tab != view::kTabInventory) {
      // The palette's pick replaces the blocker's: the blocker buttons go up.
      if (m_box.State().blocker >= 0) m_box.ReleasePaintGroup();
      m_box.Switch(kToolDrawObjects);
    }
  }
  m_host.PaletteChanged(PaletteChange::kPick);
}

void PlacementEditor::PaletteTabChanged(int tab) {
  if (tab < 0 || tab >= view::kPaletteTabCount) return;
  const PalettePick kept = m_state.pick;
  m_state.paletteTab = tab;
  m_state.paletteEntry = -1;
  m_state.pick = {tab, -1};
  // While random drawing is on, its pick stays.
  if (m_state.presetIndex != -1) m_state.pick = kept;
  m_host.PaletteChanged(PaletteChange::kTab);
}

std::optional<uint16_t> PlacementEditor::TileUnderPointer() const {
  const view::ViewState& view = m_res.view;
  const Point tile = view.TileAt(m_state.pointerPoint);
  const mapdoc::CTileSet& tiles = m_res.doc.Tiles();
  const int base = view.elevation * gamedata::kTileRowsPerElevation;
  if (m_box.Tool() == kToolDrawRoof) {
    const int x = tile.x + mapdoc::CTileSet::kRoofShiftX;
    const int y = tile.y + mapdoc::CTileSet::kRoofShiftY;
    if (!gamedata::TileInLayer(x, y)) return std::nullopt;
    return tiles.GetRoof(x, base + y);
  }
  if (!gamedata::TileInLayer(tile.x, tile.y)) return std::nullopt;
  return tiles.GetFloor(tile.x, base + tile.y);
}

}  // namespace zorvil::editing
