// Copy, cut and paste: the selection made into a clip, the clip following the
// pointer as a preview, and the click that drops it.
#include <algorithm>

#include "drawing/Geometry.h"
#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "editing/Undo.h"
#include "gamedata/Log.h"
#include "gamedata/MapTypes.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

using drawing::Point;

namespace {

bool TileTool(ToolMode tool) { return tool == kToolSelectFloor || tool == kToolSelectRoof; }

uint32_t RecordWord(const std::vector<uint8_t>& record, size_t offset) {
  return record.size() >= offset + 4 ? gamedata::ReadBE32(record.data() + offset) : 0;
}

}  // namespace

// ---- Copy and cut --------------------------------------------------------------------

std::optional<MapClip> ToolController::Copy() const {
  if (!m_res.doc.HasMap()) return std::nullopt;
  if (TileTool(m_box.Tool())) {
    if (std::optional<MapClip> clip = CopyTiles(m_res.doc)) return clip;
  }
  if (std::optional<MapClip> clip = CopyObjects(m_res.doc, m_res.renderer.View().elevation)) return clip;
  return CopyTiles(m_res.doc);
}

std::optional<MapClip> ToolController::Cut() {
  std::optional<MapClip> clip = Copy();
  if (!clip) return std::nullopt;
  // A cut is a deletion whose objects also went to the clipboard: it writes
  // the deletion snapshot as Delete does, so "Undo last delete operation"
  // brings them back even when they are never pasted.
  mapdoc::EditScope edit(m_res.doc, mapdoc::kChangeTiles | mapdoc::kChangeRecords | mapdoc::kChangeSelection);
  edit.SetLabel(clip->kind == ClipKind::Objects ? mapdoc::CountedLabel("Cut", clip->objects.size())
                                                : DeletionLabel("Cut"));
  WriteDeleteSnapshot(m_res, edit);
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  if (clip->kind == ClipKind::Objects) {
    // Only what was copied goes: objects selected on other elevations (or off
    // the grid) stay, and stay selected; so does a tile rectangle.
    const int elevation = m_res.renderer.View().elevation;
    std::vector<mapdoc::RecordKey> kept;
    objects.ForEachRecord([&](const mapdoc::RecordView& r) {
      if (r.IsInventoryEntry() || !r.IsSelected()) return;
      const int32_t hex = r.RawHex();
      if (r.Elevation() != elevation || !gamedata::HexNumberOnGrid(hex)) kept.push_back(r.Key());
    });
    for (const mapdoc::RecordKey key : kept) objects.Deselect(objects.Find(key)->Pos());
    objects.DeleteSelected();
    for (const mapdoc::RecordKey key : kept) {
      if (const std::optional<mapdoc::RecordView> r = objects.Find(key)) objects.Select(r->Pos());
    }
    m_state.lastSelected.reset();
    m_state.lastSelectedType = kNoObjectType;
  } else {
    m_res.doc.Tiles().FillSelection(mapdoc::CTileSet::kNoTile);
  }
  m_inventory.ResetInventoryPanel();
  m_host.Redraw(true);
  edit.Commit();
  return clip;
}

// ---- Paste ------------------------------------------------------------------------------

std::optional<std::string> ToolController::StartPaste(MapClip clip) {
  if (!m_res.doc.HasMap()) return "No map is open.";
  if (std::optional<std::string> refusal = PasteRefusal(clip, m_res.doc, m_res.renderer.View().elevation))
    return refusal;
  // The sprites the preview draws, which this map may not have used yet.
  for (const ClipObject& object : clip.objects) {
    const uint32_t frmId = RecordWord(object.record, mapdoc::kFrmField);
    if (mapdoc::SplitProtoId(RecordWord(object.record, mapdoc::kProtoField)).type <= gamedata::kMisc)
      m_res.sources.frames.LoadObjectArt(frmId);
  }
  for (const uint16_t tile : clip.tiles) m_res.sources.frames.LoadTileSprite(tile);
  m_state.paste = std::make_shared<const MapClip>(std::move(clip));
  m_state.pastePress = false;
  PastePreview(true);
  return std::nullopt;
}

void ToolController::CancelPaste() {
  if (!m_state.paste) return;
  m_state.paste.reset();
  ShowWarning(std::nullopt);
  m_host.Redraw(true);
}

Point ToolController::PasteAnchor(Point at) const {
  const view::ViewState& view = m_res.renderer.View();
  const bool tiles = m_state.paste->kind != ClipKind::Objects;
  const Point pointer = tiles ? view.TileAt(at) : view.HexAt(at);
  return DropAnchor(*m_state.paste, pointer);
}

bool ToolController::PastePress(const MouseInput& input) {
  // Panning goes on as in every tool.
  if (!m_state.paste || input.button == Button::Middle || input.button == Button::None) return false;
  const view::ViewState& view = m_res.renderer.View();
  m_state.downPoint = input.at;
  m_state.downHex = view.HexAt(input.at);
  m_state.downTile = view.TileAt(input.at);
  if (input.button == Button::Right) {
    // A right click cancels the paste and does nothing else (no tool switch).
    m_state.rightDown = true;
    CancelPaste();
    return true;
  }
  m_state.leftDown = true;
  m_state.pastePress = true;
  return true;
}

bool ToolController::PasteRelease(const MouseInput& input) {
  if (input.button != Button::Left || !m_state.pastePress) return false;
  m_state.pastePress = false;
  m_state.leftDown = false;
  return true;
}

std::optional<std::string> ToolController::DropPaste(Point at, unsigned modifiers) {
  if (!m_state.paste) return "Nothing is being pasted.";
  const std::shared_ptr<const MapClip> clip = m_state.paste;
  const int elevation = m_res.renderer.View().elevation;
  const bool allowOccupied = m_host.AllowBlockedPlacement() || (modifiers & kModCtrl) != 0;
  DropResult result = DropClip(*clip, m_res.doc, elevation, PasteAnchor(at), allowOccupied);
  if (result.error) {
    m_host.SetPanelText(kNamePanel, *result.error);
    return result.error;
  }
  m_state.paste.reset();
  mapdoc::EditScope edit(m_res.doc,
                         clip->kind == ClipKind::Objects ? mapdoc::CountedLabel("Paste", clip->objects.size())
                                                         : mapdoc::CountedLabel("Paste", clip->tiles.size(), "tile"),
                         mapdoc::kChangeTiles | mapdoc::kChangeRecords | mapdoc::kChangeSelection);
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  if (clip->kind == ClipKind::Objects) {
    // The prototypes and sprites of the new objects count as used by this map.
    gamedata::CProSet& protos = m_res.sources.protos;
    for (const ClipObject& object : clip->objects) {
      const mapdoc::TypedId proto = mapdoc::SplitProtoId(RecordWord(object.record, mapdoc::kProtoField));
      protos.LoadPro(proto.type, proto.index, true);
      for (const ClipEntry& entry : object.entries) {
        const mapdoc::TypedId item = mapdoc::SplitProtoId(RecordWord(entry.record, mapdoc::kProtoField));
        protos.LoadPro(item.type, item.index, true);
      }
      if (proto.type <= gamedata::kMisc)
        m_res.sources.frames.LoadObjectArt(RecordWord(object.record, mapdoc::kFrmField));
    }
    // In the tools that work on selected objects, the copies become the
    // selection, ready to be moved.
    if (m_box.Tool() == kToolSelectObjects || m_box.Tool() == kToolMoveObjects) {
      DeselectAll(false);
      for (const mapdoc::RecordKey key : result.placed) {
        if (const std::optional<mapdoc::RecordView> r = objects.Find(key)) objects.Select(r->Pos());
      }
      m_state.lastSelected.reset();
    }
    m_inventory.ResetInventoryPanel();
  }
  m_host.SetPanelText(kNamePanel, "");
  m_warningShown = false;
  m_host.Redraw(true);
  edit.Commit();
  return std::nullopt;
}

void ToolController::PastePreview(bool force) {
  if (!m_state.paste) return;
  const MapClip& clip = *m_state.paste;
  const view::ViewState& view = m_res.renderer.View();
  const bool tiles = clip.kind != ClipKind::Objects;
  const Point anchor = PasteAnchor(m_state.pointerPoint);
  const Point world = tiles ? drawing::TileToScreen(anchor.x, anchor.y) : drawing::HexToScreen(anchor.x, anchor.y);
  const Point at = view.ToView(world);
  // Where a click would be refused, the copy shows in the warning tint and the reason stands beside it.
  const bool allowOccupied = m_host.AllowBlockedPlacement() || (m_state.pointerModifiers & kModCtrl) != 0;
  const std::optional<std::string> why =
      DropRefusal(clip, m_res.doc, m_res.renderer.View().elevation, anchor, allowOccupied);
  if (!force && m_state.previewPosition == at && why.has_value() == m_warningShown) return;
  m_host.Redraw(true);
  if (tiles) {
    // Floor and roof tiles alike stand on the floor tiles they will cover.
    const Point origin = TileOrigin(clip, anchor);
    const int last = gamedata::kTileColumns - 1;
    for (int y = 0; y < clip.height; ++y) {
      for (int x = 0; x < clip.width; ++x) {
        const uint16_t n = clip.tiles[size_t(y * clip.width + x)];
        const Point tile{origin.x + x, origin.y + y};
        if (n == mapdoc::CTileSet::kNoTile || tile.x < 0 || tile.x > last || tile.y < 0 || tile.y > last) continue;
        const Point p = drawing::TileToScreen(tile.x, tile.y);
        const sprites::CFrame& sprite = view::EntrySprite(m_res.sources, view::kTabTiles, n);
        const view::SpritePlace place{int64_t{p.x} - view.scrollX, int64_t{p.y} - view.scrollY,
                                      sprite.FrameWidth(0, 0), sprite.FrameHeight(0, 0)};
        if (why) {
          m_res.renderer.BlitPlacedWarning(sprite, 0, 0, place, view.zoom);
        } else {
          m_res.renderer.BlitPlaced(sprite, 0, 0, place);
        }
      }
    }
    const int x1 = std::max(origin.x, 0);
    const int y1 = std::max(origin.y, 0);
    const int x2 = std::min(origin.x + clip.width - 1, last);
    const int y2 = std::min(origin.y + clip.height - 1, last);
    if (x1 <= x2 && y1 <= y2) m_res.renderer.OutlineTileRect(x1, y1, x2, y2, kTilePreviewColour, 1);
  } else {
    const std::vector<Point> targets = ObjectTargets(clip, anchor);
    for (size_t i = 0; i < clip.objects.size(); ++i) {
      const Point hex = targets[i];
      if (!gamedata::HexOnGrid(hex.x, hex.y)) continue;
      BlitGhost(view::ObjectFields::Of(clip.objects[i].record), hex, why.has_value());
    }
  }
  ShowWarning(why);
  m_host.Present();
  m_state.previewPosition = at;
}

// Draws an object as it will stand on `hex` (a paste preview, a held move), in
// the warning tint where a click would be refused.
void ToolController::BlitGhost(view::ObjectFields object, Point hex, bool warning) {
  const view::ViewState& view = m_res.renderer.View();
  object.hex = gamedata::HexNumber(hex.x, hex.y);
  LoadCritterArt(object.frmId);
  const std::optional<view::ObjectLook> look =
      view::LookOf(m_res.sources.frames, object, view.Visible(view::kShowPlaceholders));
  if (!look) return;
  const view::SpritePlace place = look->At(view.scrollX, view.scrollY);
  const drawing::Zoom spriteZoom = view::LookZoom(*look, view.zoom);
  if (warning) {
    m_res.renderer.BlitPlacedWarning(*look->sprite, look->direction, look->frame, place, spriteZoom);
  } else {
    m_res.renderer.BlitPlaced(*look->sprite, look->direction, look->frame, place, false, spriteZoom);
  }
}

}  // namespace zorvil::editing
