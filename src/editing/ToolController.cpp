// The map panel's mouse, the keys, the tool bar's tool actions and the
// selection operations of the tools.
#include "editing/ToolController.h"

#include <algorithm>
#include <vector>

#include "drawing/Geometry.h"
#include "editing/ToolBox.h"
#include "gamedata/MapTypes.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

using drawing::Point;

namespace {

std::string PointText(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

bool OnGrid(int column, int row) { return gamedata::HexOnGrid(column, row); }

}  // namespace

ToolController::ToolController(ToolResources resources, ToolHost& host, ToolBox& box)
    : m_res(resources), m_host(host), m_box(box) {}

void ToolController::CancelDrag() {
  if (m_box.Panning()) m_box.EndPan();
  if (!m_dragEdit && !m_state.leftDown) return;
  if (m_state.leftDown) {
    // The release that comes later belongs to nothing.
    m_state.dragCancelled = true;
    m_state.leftDown = false;
  }
  if (m_state.objectBand) {
    // A band given up leaves the selection as it found it.
    mapdoc::CObjSet& objects = m_res.doc.Objects();
    objects.DeselectAll();
    for (const mapdoc::RecordPos pos : m_state.selectedBeforeBand) objects.Select(pos);
    m_state.selectedBeforeBand.clear();
    RefreshAfterSelectionChange();
  }
  m_state.objectBand = false;
  m_state.tileBand = false;
  m_res.renderer.View().bandShown = false;
  if (m_box.Tool() == kToolHand) m_host.SetScreenCursor(kCursorDefault);
  // Dropped without commit: whatever the drag changed goes back (a move
  // puts the selection back where it was).
  m_dragEdit.reset();
  m_host.Redraw(true);
}

// ---- Mouse -------------------------------------------------------------------

void ToolController::Press(const MouseInput& input) {
  if (m_box.Panning()) return;
  if (PastePress(input)) return;
  const view::ViewState& view = m_res.renderer.View();
  m_state.downPoint = input.at;
  m_state.downHex = view.HexAt(input.at);
  m_state.downTile = view.TileAt(input.at);
  switch (input.button) {
    case Button::Left:
      if (m_box.Tool() == kToolHand) m_host.SetScreenCursor(kCursorHandTake);
      m_state.leftDown = true;
      m_clickPicked = false;
      m_state.doublePress = input.doubleClick;
      m_state.dragCancelled = false;
      // The whole drag, from here to the release, is one edit.
      if (!m_dragEdit) m_dragEdit.emplace(m_res.doc, 0u);
      // The tile tools paint from the press on (Shift+click fills at the release instead).
      m_paintedTile.reset();
      if ((m_box.Tool() == kToolDrawFloor || m_box.Tool() == kToolDrawRoof) && (input.modifiers & kModShift) == 0) {
        if (PaintTile(m_state.downTile)) m_host.Redraw(true);
        m_paintedTile = m_state.downTile;
      }
      break;
    case Button::Right:
      m_state.rightDown = true;
      m_box.SelectInsteadOfDraw();
      break;
    case Button::Middle:
      // Panning works in every tool; the tool in force comes back at the end.
      m_box.BeginPan();
      break;
    case Button::None:
      break;
  }
}

void ToolController::SetPanelSize(int width, int height) {
  m_panelWidth = std::max(width, 0);
  m_panelHeight = std::max(height, 0);
}

void ToolController::Move(const MouseInput& input) {
  if (m_state.rightDown) return;
  view::ViewState& view = m_res.renderer.View();
  Point at = input.at;
  const bool edgeDrag =
      !m_box.Panning() && m_panelWidth > 0 && m_panelHeight > 0 &&
      (m_state.paste != nullptr || (m_state.leftDown && m_box.Tool() != kToolHand && m_box.Tool() != kToolDrawObjects &&
                                    m_box.Tool() != kToolDrawFloor && m_box.Tool() != kToolDrawRoof));
  m_atEdge = false;
  if (edgeDrag) {
    // At or beyond an edge the view scrolls toward it; the drag goes on from
    // the last point inside, so that nothing lands out of sight.
    const int stepX = at.x <= 0 ? -kEdgeScrollX : at.x >= m_panelWidth - 1 ? kEdgeScrollX : 0;
    const int stepY = at.y <= 0 ? -kEdgeScrollY : at.y >= m_panelHeight - 1 ? kEdgeScrollY : 0;
    at = {std::clamp(at.x, 0, m_panelWidth - 1), std::clamp(at.y, 0, m_panelHeight - 1)};
    if (stepX != 0 || stepY != 0) {
      m_atEdge = true;
      // The picture moves by the same panel pixels at every zoom.
      view.scrollX += view.WorldSpan(stepX);
      view.scrollY += view.WorldSpan(stepY);
      // A band's start stays on the map point it was pressed on.
      m_state.downPoint = {m_state.downPoint.x - stepX, m_state.downPoint.y - stepY};
      m_host.Redraw(false);
    }
  }
  m_state.pointerTile = view.TileAt(at);
  m_host.SetPanelText(kTilePanel, "TILE: " + PointText(m_state.pointerTile));
  m_state.pointerHex = view.HexAt(at);
  const Point hex = m_state.pointerHex;
  m_host.SetPanelText(kHexPanel, "HEX: " + std::to_string(hex.y * gamedata::kMapHexes + hex.x) + " " + PointText(hex));
  m_state.pointerPoint = at;
  m_state.pointerModifiers = input.modifiers;
  const Point down = m_state.downPoint;
  if (m_state.paste && !m_box.Panning()) {
    PastePreview(false);
    return;
  }
  switch (m_box.Tool()) {
    case kToolHand:
      if (m_state.leftDown || m_box.Panning()) {
        // Dragging moves the map with the pointer: by whole world pixels, the
        // part of the move a world pixel does not yet cover (above full size)
        // kept for the next move.
        const drawing::Zoom zoom = view.zoom;
        const int worldX = (at.x - down.x) * zoom.denominator / zoom.numerator;
        const int worldY = (at.y - down.y) * zoom.denominator / zoom.numerator;
        view.scrollX -= worldX;
        view.scrollY -= worldY;
        m_host.Redraw(false);
        m_state.downPoint = {down.x + worldX * zoom.numerator / zoom.denominator,
                             down.y + worldY * zoom.numerator / zoom.denominator};
      }
      break;
    case kToolSelectRoof:
    case kToolSelectFloor:
      if (at.x != down.x && at.y != down.y && m_state.leftDown) {
        SelectTileRect(m_box.Tool(), down, at);
        m_host.Redraw(true);
        m_state.tileBand = true;
        m_state.bandCorner = at;
      }
      break;
    case kToolSelectObjects: {
      const Point corner = m_state.bandCorner;
      if (at.x != down.x && at.y != down.y && at.x != corner.x && at.y != corner.y && m_state.leftDown) {
        if (!m_state.objectBand) {
          // The band selects as it goes; what it found selected comes back on Esc.
          m_state.selectedBeforeBand.clear();
          m_res.doc.Objects().ForEachRecord([&](const mapdoc::RecordView& r) {
            if (r.IsSelected()) m_state.selectedBeforeBand.push_back(r.Pos());
          });
        }
        BandSelect(std::min(down.x, at.x), std::min(down.y, at.y), std::max(down.x, at.x), std::max(down.y, at.y),
                   input.modifiers);
        view.bandShown = true;
        view.bandDown = down;
        view.bandPointer = at;
        m_state.objectBand = true;
        m_state.bandCorner = at;
        m_host.Redraw(true);
      }
      if (!m_state.objectBand) PlacementPreview(false, -1);
      break;
    }
    case kToolDrawRoof:
    case kToolDrawFloor:
      if (m_state.pick.tab != view::kTabTiles || m_state.pick.number == -1) break;
      // Held and dragged, the button paints every tile the pointer crosses.
      // Only where the pointer is over the panel: tiles out of sight are never painted.
      if (m_state.leftDown && !m_state.dragCancelled && (input.modifiers & kModShift) == 0 &&
          m_paintedTile != m_state.pointerTile &&
          (m_panelWidth == 0 || (at.x >= 0 && at.y >= 0 && at.x < m_panelWidth && at.y < m_panelHeight))) {
        m_paintedTile = m_state.pointerTile;
        if (PaintTile(m_state.pointerTile)) m_state.previewPosition.reset();
      }
      TilePreview();
      break;
    case kToolDrawObjects:
      PlacementPreview(false, m_state.pick.number);
      break;
    case kToolMoveObjects:
      if (m_state.pointerHex != m_state.downHex && m_state.leftDown && m_res.doc.Objects().SelectedCount() > 0) {
        // The selection follows the pointer hex by hex; a step that would carry it off the grid waits.
        if (MoveSelected(m_state.downHex, m_state.pointerHex)) {
          ShowWarning(std::nullopt);
          m_host.Redraw(true);
          m_state.downHex = m_state.pointerHex;
        } else {
          MoveWarning(m_state.downHex, m_state.pointerHex);
        }
      } else if (m_state.pointerHex == m_state.downHex && m_warningShown) {
        // Back on the hex the selection stands on: nothing is refused.
        ShowWarning(std::nullopt);
        m_host.Redraw(true);
      }
      break;
  }
}

void ToolController::Click(Point at, unsigned modifiers) {
  // The release point is this click's, not the previous release's: a rubber
  // band started where the last one ended is still a band.
  m_state.upPoint = at;
  // A click whose press was made while pasting is the paste's, even when Esc ended it meanwhile.
  if (m_state.pastePress) {
    if (m_state.paste) DropPaste(m_state.downPoint, modifiers);
    return;
  }
  if (m_state.dragCancelled) return;
  switch (m_box.Tool()) {
    case kToolSelectObjects:
      // The platform's click and the release's own both land here: one press picks once, so
      // that a Ctrl click on a selected object takes it away rather than twice.
      if (m_state.downPoint == m_state.upPoint && !m_clickPicked) {
        m_clickPicked = true;
        SelectAtPoint(m_state.downPoint, modifiers);
        PlacementPreview(true, -1);
      }
      break;
    case kToolDrawRoof:
    case kToolDrawFloor:
      if ((modifiers & kModShift) != 0 ? FillTiles(m_state.downTile) : PaintTile(m_state.downTile)) m_host.Redraw(true);
      break;
    case kToolDrawObjects:
      // A double click places once: its second release is no new placement.
      if (!m_state.doublePress) PlaceObject(modifiers);
      break;
    default:
      break;
  }
}

void ToolController::Release(const MouseInput& input) {
  m_state.upPoint = input.at;
  if (PasteRelease(input)) return;
  const Point up = input.at;
  const Point down = m_state.downPoint;
  switch (input.button) {
    case Button::Right:
      m_state.rightDown = false;
      if (m_state.shiftMove) {
        m_box.Show(kToolSelectObjects);
        m_host.SetScreenCursor(kCursorDefault);
      }
      return;
    case Button::Middle:
      m_box.EndPan();
      return;
    case Button::Left:
      break;
    case Button::None:
      return;
  }
  m_state.leftDown = false;
  m_paintedTile.reset();
  if (m_warningShown && m_box.Tool() == kToolMoveObjects) {
    // A move let go over a place it could not go stays where it was.
    ShowWarning(std::nullopt);
    m_host.Redraw(true);
  }
  const bool cancelled = m_state.dragCancelled;
  m_state.dragCancelled = false;
  // After a cancelled drag the release ends nothing more.
  if (!cancelled) {
    switch (m_box.Tool()) {
      case kToolHand:
        m_host.SetScreenCursor(kCursorDefault);
        break;
      case kToolSelectRoof:
      case kToolSelectFloor:
        if (up.x == down.x || up.y == down.y) {
          SelectTileRect(m_box.Tool(), down, down);
        } else {
          m_state.tileBand = false;
        }
        m_host.Redraw(true);
        break;
      case kToolSelectObjects: {
        // A release that shares a coordinate with the press is a click; either
        // way the band ends, so that none is left flagged on the screen.
        view::ViewState& view = m_res.renderer.View();
        const bool bandWasShown = m_state.objectBand || view.bandShown;
        m_state.objectBand = false;
        view.bandShown = false;
        if (up.x == down.x || up.y == down.y) {
          Click(up, input.modifiers);
          if (bandWasShown) m_host.Redraw(true);
        } else {
          m_host.Redraw(true);
        }
        break;
      }
      default:
        break;
    }
  }
  EndDragEdit();
  m_clickPicked = false;
  if (m_state.shiftLetGo) {
    // Shift was let go during a Shift move: the move ended as a move, the select tool returns.
    m_state.shiftLetGo = false;
    m_state.shiftMove = false;
    if (m_box.Tool() == kToolMoveObjects) m_box.Show(kToolSelectObjects);
    m_host.SetScreenCursor(kCursorDefault);
  }
}

void ToolController::EndDragEdit() {
  if (!m_dragEdit) return;
  m_dragEdit->Commit();
  m_dragEdit.reset();
}

void ToolController::Leave() {
  // Whatever the pointer left drawn over the map (previews and their warnings) goes.
  ShowWarning(std::nullopt);
  m_host.Redraw(true);
}

// ---- Selections ----------------------------------------------

void ToolController::ClearFloorSelection(bool redraw) {
  m_res.doc.Tiles().ClearFloorSelection();
  if (redraw) m_host.Redraw(true);
}

void ToolController::ClearRoofSelection(bool redraw) {
  m_res.doc.Tiles().ClearRoofSelection();
  if (redraw) m_host.Redraw(true);
}

void ToolController::DeselectAll(bool refresh) {
  m_res.doc.Objects().DeselectAll();
  m_state.lastSelectedType = kNoObjectType;
  if (refresh) {
    RefreshAfterSelectionChange();
    m_host.Redraw(true);
  }
}

void ToolController::ClearAllSelections() {
  ClearFloorSelection(false);
  ClearRoofSelection(false);
  DeselectAll(true);
}

void ToolController::RefreshAfterSelectionChange() {
  m_inventory.ResetInventoryPanel();
  m_res.doc.AnnounceSelection();
}

void ToolController::SetDrawingDirection(int direction) {
  m_state.drawingDirection = direction;
  m_host.ShowDirection(std::to_string(direction));
}

// ---- Picking -------------------------------------------------------------------

std::optional<view::ObjectLook> ToolController::PickLook(const mapdoc::RecordView& record) const {
  const view::ObjectFields object = view::ObjectFields::Of(record);
  const view::ViewState& view = m_res.renderer.View();
  if (!view::ObjectShown(object, view)) return std::nullopt;
  LoadCritterArt(object.frmId);
  return view::LookOf(m_res.sources.frames, object, view.Visible(view::kShowPlaceholders));
}

void ToolController::LoadCritterArt(uint32_t frmId) const {
  sprites::CFrmSet& frames = m_res.sources.frames;
  if (gamedata::ArtType(frmId) != sprites::CFrmSet::kCritters) return;
  // A critter's animation sprite is loaded when first needed (and tried once).
  const std::optional<size_t> slot = frames.CritterSlot(frmId);
  if (slot && !frames.InUse(sprites::CFrmSet::kCritters, *slot)) frames.LoadObjectArt(frmId);
}

const sprites::CFrame* ToolController::ObjectSprite(const mapdoc::RecordView& record) const {
  const view::ObjectFields object = view::ObjectFields::Of(record);
  LoadCritterArt(object.frmId);
  return view::ObjectSprite(m_res.sources.frames, object);
}

std::optional<ToolController::Box> ToolController::ObjectBox(const mapdoc::RecordView& record) const {
  const std::optional<view::ObjectLook> look = PickLook(record);
  if (!look) return std::nullopt;
  const view::ViewState& view = m_res.renderer.View();
  const drawing::Zoom spriteZoom = view::LookZoom(*look, view.zoom);
  return Box{*look, view::ToViewBox(look->At(view.scrollX, view.scrollY), view.zoom, spriteZoom), spriteZoom};
}

void ToolController::SelectAtPoint(Point at, unsigned modifiers) {
  const bool add = (modifiers & kModCtrl) != 0;
  const bool remove = (modifiers & kModAlt) != 0;
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  const bool anySelected = objects.SelectedCount() > 0;
  if (!add && !remove) {
    objects.DeselectAll();
    m_state.lastSelectedType = kNoObjectType;
  }
  // Among overlapping objects the one walked last wins; a transparent pixel of
  // the frame drawn (at the size it is drawn) is no hit.
  std::optional<mapdoc::RecordPos> candidate;
  objects.ForEachObject(m_res.renderer.View().elevation, [&](const mapdoc::RecordView& record) {
    const std::optional<Box> box = ObjectBox(record);
    if (!box || !view::OpaqueAt(*box->look.sprite, box->look.direction, box->look.frame, box->view, at,
                                box->spriteZoom)) {
      return;
    }
    candidate = record.Pos();
    m_state.lastSelectedType = int(gamedata::ArtType(record.RawFrmId()));
    m_state.lastSelectedProto = record.GetProtoId().index;
    SetDrawingDirection(view::ObjectFields::Of(record).Direction());
  });
  if (candidate) {
    objects.SetCurrent(*candidate);
    // Ctrl on a selected object takes it away as Alt does: many desktops keep
    // Alt+click for moving windows.
    const bool alreadySelected = objects.View(*candidate) && objects.View(*candidate)->IsSelected();
    if (remove || (add && alreadySelected)) {
      objects.Deselect(*candidate);
      m_state.lastSelectedType = kNoObjectType;
    } else {
      objects.Select(*candidate);
      m_state.lastSelected = objects.KeyOf(*candidate);
      const int kind = m_state.lastSelectedType;
      if (kind < int(sprites::CFrmSet::kIntrface) && kind != int(sprites::CFrmSet::kTiles)) {
        m_host.SetPanelText(kNamePanel,
                            ObjectName(m_res, int(objects.View(*candidate)->GetProtoId().type), m_state.lastSelectedProto));
      }
    }
  }
  if (anySelected || candidate) RefreshAfterSelectionChange();
}

void ToolController::SelectObjects(const std::vector<mapdoc::RecordKey>& keys) {
  if (m_box.Tool() != kToolSelectObjects && m_box.Tool() != kToolMoveObjects)
    m_box.Switch(kToolSelectObjects);
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  objects.DeselectAll();
  m_state.lastSelected.reset();
  m_state.lastSelectedType = kNoObjectType;
  for (const mapdoc::RecordKey key : keys) {
    const std::optional<mapdoc::RecordView> record = objects.Find(key);
    if (!record) continue;
    objects.Select(record->Pos());
    objects.SetCurrent(record->Pos());
    m_state.lastSelected = key;
    m_state.lastSelectedType = int(gamedata::ArtType(record->RawFrmId()));
    m_state.lastSelectedProto = record->GetProtoId().index;
  }
  if (const std::optional<mapdoc::RecordView> last = LastSelectedRecord()) {
    m_host.SetPanelText(kNamePanel, ObjectName(m_res, int(last->GetProtoId().type), m_state.lastSelectedProto));
  }
  RefreshAfterSelectionChange();
  m_host.Redraw(true);
}

void ToolController::BandSelect(int minX, int minY, int maxX, int maxY, unsigned modifiers) {
  const bool remove = (modifiers & kModAlt) != 0;
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  const int before = objects.SelectedCount();
  const bool keepOthers = (modifiers & kModCtrl) != 0 || remove;
  std::vector<std::pair<mapdoc::RecordPos, bool>> marks;
  objects.ForEachObject(m_res.renderer.View().elevation, [&](const mapdoc::RecordView& record) {
    const std::optional<Box> box = ObjectBox(record);
    if (!box) return;
    const view::ViewBox& b = box->view;
    const bool inside = b.x + b.w > minX && b.x < maxX && b.y + b.h > minY && b.y < maxY;
    if (inside) {
      marks.emplace_back(record.Pos(), !remove);
    } else if (!keepOthers) {
      marks.emplace_back(record.Pos(), false);
    }
  });
  for (const auto& [pos, select] : marks) {
    if (select) {
      objects.Select(pos);
    } else {
      objects.Deselect(pos);
    }
  }
  if (objects.SelectedCount() != before) RefreshAfterSelectionChange();
  m_state.lastSelected.reset();
  m_state.lastSelectedProto = 0;
  m_state.lastSelectedType = kNoObjectType;
}

void ToolController::SelectTileRect(ToolMode tool, Point corner1, Point corner2) {
  const view::ViewState& view = m_res.renderer.View();
  const Point a = view.TileAt(corner1);
  const Point b = view.TileAt(corner2);
  // Clipped to the layer: a roof is stored two columns and three rows on from
  // the floor tile it is selected over, so its rectangle is clipped where it lands.
  const bool roof = tool == kToolSelectRoof;
  const int shiftX = roof ? mapdoc::CTileSet::kRoofShiftX : 0;
  const int shiftY = roof ? mapdoc::CTileSet::kRoofShiftY : 0;
  const int x1 = std::max(std::min(a.x, b.x), -shiftX);
  const int x2 = std::min(std::max(a.x, b.x), gamedata::kTileColumns - 1 - shiftX);
  const int y1 = std::max(std::min(a.y, b.y), -shiftY);
  const int y2 = std::min(std::max(a.y, b.y), gamedata::kTileRowsPerElevation - 1 - shiftY);
  mapdoc::CTileSet& tiles = m_res.doc.Tiles();
  if (x1 > x2 || y1 > y2) {
    // Wholly outside the layer: nothing is selected.
    if (roof) {
      tiles.ClearRoofSelection();
    } else {
      tiles.ClearFloorSelection();
    }
    return;
  }
  const int base = view.elevation * gamedata::kTileRowsPerElevation;
  tiles.SelectArea(roof ? gamedata::TileLayer::Roof : gamedata::TileLayer::Floor, x1, base + y1, x2, base + y2);
}

bool ToolController::MoveSelected(int dx, int dy) { return MoveSelected({0, 0}, {dx, dy}); }

bool ToolController::MoveSelected(Point from, Point to) {
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  std::vector<std::pair<mapdoc::RecordPos, Point>> moves;
  bool fits = true;
  objects.ForEachObject(m_res.renderer.View().elevation, [&](const mapdoc::RecordView& record) {
    if (!record.IsSelected()) return;
    const int32_t hex = record.RawHex();
    // An object that is not on the grid stays where it is.
    if (!gamedata::HexNumberOnGrid(hex)) return;
    // Each object goes the same screen distance, so the selection keeps its shape.
    const Point target = drawing::ShiftHex({gamedata::HexColumn(hex), gamedata::HexRow(hex)}, from, to);
    if (!OnGrid(target.x, target.y)) fits = false;
    moves.emplace_back(record.Pos(), target);
  });
  if (!fits || moves.empty()) return false;
  mapdoc::EditScope edit(m_res.doc, mapdoc::CountedLabel("Move", moves.size()));
  for (const auto& [pos, target] : moves) objects.SetHex(pos, target.x, target.y);
  edit.Commit();
  return true;
}

}  // namespace zorvil::editing
