// Pasting: the clip following the pointer as a preview, and the click that drops it.
#include "editing/tools/PasteTool.h"

#include <algorithm>

#include "drawing/Geometry.h"
#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "gamedata/MapTypes.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

using drawing::Point;

namespace {

// The left press made while pasting: its click drops the clip at the press
// point, even after the view scrolled at the panel's edge; when Esc gave the
// paste up meanwhile, the click does nothing.
class DropDrag : public Drag {
 public:
  DropDrag(PasteTool& paste, Point at) : m_paste(paste), m_at(at) {}
  void Update(const MouseInput& /*input*/) override {}
  void Click(Point /*at*/, unsigned modifiers) override {
    // `m_at` is used instead of the release point passed in, so a hand that slips between press
    // and release does not shift the drop.
    if (m_paste.Pasting()) m_paste.DropPaste(m_at, modifiers);
  }
  void End(const MouseInput& /*input*/) override {}
  // Scrolling by dx moves the map the other way under the panel: a press at x 300 becomes 280
  // after a scroll of 20 and stays on the same map point.
  void Scrolled(int dx, int dy) override { m_at = {m_at.x - dx, m_at.y - dy}; }

 private:
  PasteTool& m_paste;
  Point m_at;
};

}  // namespace

ToolMode PasteTool::Mode() const { return m_tools.Box().Tool(); }

// The press places nothing; the drag calls back into this tool at its click, so the tool must
// outlive it.
std::unique_ptr<Drag> PasteTool::Press(const MouseInput& input) { return std::make_unique<DropDrag>(*this, input.at); }

// ---- Paste ------------------------------------------------------------------------------

std::optional<std::string> PasteTool::StartPaste(MapClip clip) {
  const ToolResources& res = m_tools.Resources();
  if (!res.doc.HasMap()) return "No map is open.";
  // Both refusals return before m_clip is touched, so a paste already under way goes on with its
  // old clip.
  if (std::optional<std::string> refusal = PasteRefusal(clip, res.doc, res.view.elevation)) return refusal;
  // The sprites the preview draws, which this map may not have used yet.
  for (const ClipObject& object : clip.objects) {
    const uint32_t frmId = ClipWord(object.record, mapdoc::kFrmField);
    if (mapdoc::SplitProtoId(ClipWord(object.record, mapdoc::kProtoField)).type <= gamedata::kMisc)
      res.sources.frames.LoadObjectArt(frmId);
  }
  for (const uint16_t tile : clip.tiles) res.sources.frames.LoadTileSprite(tile);
  m_clip = std::make_shared<const MapClip>(std::move(clip));
  // Forced, because previewPosition may still hold this very point from an earlier preview, and
  // the new clip would then stay undrawn until the pointer moved.
  Preview(true);
  return std::nullopt;
}

void PasteTool::CancelPaste() {
  // Without a clip this is a no-op, so a repeated cancel neither clears a warning nor redraws.
  if (!m_clip) return;
  m_clip.reset();
  m_tools.Placement().ShowWarning(std::nullopt);
  m_tools.Host().Redraw(true);
}

// Reads m_clip without a check: callers must make sure first that a clip is being pasted.
Point PasteTool::Anchor(Point at) const {
  const ToolResources& res = m_tools.Resources();
  const view::ViewState& view = res.view;
  // Floor and roof clips both count as tiles and are anchored by floor tile; only object clips go
  // by hex.
  const bool tiles = m_clip->kind != ClipKind::Objects;
  const Point pointer = tiles ? view.TileAt(at) : view.HexAt(at);
  return DropAnchor(*m_clip, pointer);
}

std::optional<std::string> PasteTool::DropPaste(Point at, unsigned modifiers) {
  const ToolResources& res = m_tools.Resources();
  // Must stand before Anchor, which dereferences the clip.
  if (!m_clip) return "Nothing is being pasted.";
  // A second owner of the clip: m_clip is reset below, while the label and the loops still read
  // its objects.
  const std::shared_ptr<const MapClip> clip = m_clip;
  const int elevation = res.view.elevation;
  // The same rule as in Preview, with the click's modifiers in place of the pointer's. Change both
  // together, or the tint will no longer match what a click does.
  const bool allowOccupied = m_tools.Settings().AllowBlockedPlacement() || (modifiers & kModCtrl) != 0;
  DropResult result = DropClip(*clip, res.doc, elevation, Anchor(at), allowOccupied);
  if (result.error) {
    m_tools.Host().SetPanelText(kNamePanel, *result.error);
    return result.error;
  }
  // Only after the drop has succeeded: the error path above returns with the clip still held, and
  // Anchor needed it until now.
  m_clip.reset();
  // The tile count is the size of the clip's tile array, cells holding kNoTile included.
  mapdoc::EditScope edit(res.doc,
                         clip->kind == ClipKind::Objects ? mapdoc::CountedLabel("Paste", clip->objects.size())
                                                         : mapdoc::CountedLabel("Paste", clip->tiles.size(), "tile"),
                         mapdoc::kChangeTiles | mapdoc::kChangeRecords | mapdoc::kChangeSelection);
  mapdoc::CObjSet& objects = res.doc.Objects();
  if (clip->kind == ClipKind::Objects) {
    // The prototypes and sprites of the new objects count as used by this map.
    gamedata::CProSet& protos = res.sources.protos;
    for (const ClipObject& object : clip->objects) {
      const mapdoc::TypedId proto = mapdoc::SplitProtoId(ClipWord(object.record, mapdoc::kProtoField));
      protos.LoadPro(proto.type, proto.index, true);
      // Entries get their prototypes loaded but no art; only the object's own sprite is loaded
      // below.
      for (const ClipEntry& entry : object.entries) {
        const mapdoc::TypedId item = mapdoc::SplitProtoId(ClipWord(entry.record, mapdoc::kProtoField));
        protos.LoadPro(item.type, item.index, true);
      }
      if (proto.type <= gamedata::kMisc) res.sources.frames.LoadObjectArt(ClipWord(object.record, mapdoc::kFrmField));
    }
    // In the tools that work on selected objects, the copies become the
    // selection, ready to be moved.
    if (m_tools.Box().Tool() == kToolSelectObjects || m_tools.Box().Tool() == kToolMoveObjects) {
      // The old selection goes first, so that only the copies end up selected.
      m_tools.Selection().DeselectAll(false);
      for (const mapdoc::RecordKey key : result.placed) {
        // The drop reports keys while Select takes a position, so each key is looked up; one that
        // is not found is passed over.
        if (const std::optional<mapdoc::RecordView> r = objects.Find(key)) objects.Select(r->Pos());
      }
      m_tools.State().lastSelected.reset();
    }
    // Done for every object drop, whichever tool is in force; tile clips skip it.
    m_tools.Inventory().ResetInventoryPanel();
  }
  // Wipes the reason that an earlier refused click may have left in the panel.
  m_tools.Host().SetPanelText(kNamePanel, "");
  m_tools.Placement().ShowWarning(std::nullopt);
  m_tools.Host().Redraw(true);
  // Committed last, so that the new selection belongs to the same edit as the pasted objects.
  edit.Commit();
  return std::nullopt;
}

void PasteTool::Preview(bool force) {
  const ToolResources& res = m_tools.Resources();
  if (!m_clip) return;
  const MapClip& clip = *m_clip;
  const view::ViewState& view = res.view;
  const bool tiles = clip.kind != ClipKind::Objects;
  // Works from the pointer state kept by the tools, not from an event, so StartPaste can show the
  // clip before the mouse moves.
  const Point anchor = Anchor(m_tools.State().pointerPoint);
  const Point world = tiles ? drawing::TileToScreen(anchor.x, anchor.y) : drawing::HexToScreen(anchor.x, anchor.y);
  const Point at = view.ToView(world);
  // Where a click would be refused, the copy shows in the warning tint and the reason stands beside it.
  const bool allowOccupied =
      m_tools.Settings().AllowBlockedPlacement() || (m_tools.State().pointerModifiers & kModCtrl) != 0;
  // Asks whether a drop would be refused without placing anything; nullopt means a click would be
  // accepted.
  const std::optional<std::string> why = DropRefusal(clip, res.doc, res.view.elevation, anchor, allowOccupied);
  PlacementEditor& placement = m_tools.Placement();
  // The refusal is compared as well as the position: pressing Ctrl over an occupied hex can lift
  // it with the pointer at rest, and the tint must then go.
  if (!force && m_tools.State().previewPosition == at && why.has_value() == placement.WarningShown()) return;
  view::Overlay overlay;
  if (tiles) {
    // Floor and roof tiles alike stand on the floor tiles they will cover.
    const Point origin = TileOrigin(clip, anchor);
    // One limit serves both axes, so the tile grid is taken to be square.
    const int last = gamedata::kTileColumns - 1;
    for (int y = 0; y < clip.height; ++y) {
      for (int x = 0; x < clip.width; ++x) {
        // The tiles lie row by row: in a clip 4 wide, x 1 and y 2 give index 9.
        const uint16_t n = clip.tiles[size_t(y * clip.width + x)];
        const Point tile{origin.x + x, origin.y + y};
        // Empty cells and those beyond the grid are left out one by one, so the rest of the clip
        // still shows.
        if (n == mapdoc::CTileSet::kNoTile || tile.x < 0 || tile.x > last || tile.y < 0 || tile.y > last) continue;
        const Point p = drawing::TileToScreen(tile.x, tile.y);
        const sprites::CFrame& sprite = view::EntrySprite(res.sources, view::kTabTiles, n);
        // The coordinates are widened to 64 bits before the scroll is subtracted, so the
        // difference cannot overflow an int.
        const view::SpritePlace place{int64_t{p.x} - view.scrollX, int64_t{p.y} - view.scrollY, sprite.FrameWidth(0, 0),
                                      sprite.FrameHeight(0, 0)};
        // The overlay keeps the sprite's address, so `sprite` must stay a reference to the shared
        // frame and not become a local copy.
        overlay.sprites.push_back({&sprite, 0, 0, place, view.zoom, why.has_value()});
      }
    }
    // The outline is cut to the grid: with origin.x -2 and width 5 it runs from 0 to 2. A clip
    // wholly outside, say origin.x -5 and width 3, gives 0 and -3, and no outline is added.
    const int x1 = std::max(origin.x, 0);
    const int y1 = std::max(origin.y, 0);
    const int x2 = std::min(origin.x + clip.width - 1, last);
    const int y2 = std::min(origin.y + clip.height - 1, last);
    if (x1 <= x2 && y1 <= y2) overlay.outlines.push_back({x1, y1, x2, y2, PlacementEditor::kTilePreviewColour});
  } else {
    const std::vector<Point> targets = ObjectTargets(clip, anchor);
    // `targets` runs parallel to clip.objects, so one index serves both, and an object off the
    // grid is skipped without shifting the others.
    for (size_t i = 0; i < clip.objects.size(); ++i) {
      const Point hex = targets[i];
      if (!gamedata::HexOnGrid(hex.x, hex.y)) continue;
      placement.AddGhost(overlay, view::ObjectFields::Of(clip.objects[i].record), hex, why.has_value());
    }
  }
  placement.ShowOverlay(std::move(overlay));
  placement.ShowWarning(why);
  // Remembered for the early return above. PaintDrag resets this same field, so it is not the
  // paste's alone.
  m_tools.State().previewPosition = at;
}

}  // namespace zorvil::editing
