// Picking objects by point and band, tile rectangles, moving the selection,
// and selecting all or none.
#include "editing/SelectionEditor.h"

#include <algorithm>

#include "drawing/Geometry.h"
#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

using drawing::Point;

SelectionEditor::SelectionEditor(ToolController& tools) : ToolPart(tools) {}

// Gives the object's box in view coordinates, or nullopt when it has no look to pick. The sprite's
// zoom can differ from the view's, so it is returned too and the pixel test in SelectAtPoint
// measures at the size drawn.
std::optional<SelectionEditor::Box> SelectionEditor::ObjectBox(const mapdoc::RecordView& record) const {
  const std::optional<view::ObjectLook> look = PickLook(m_res, record);
  if (!look) return std::nullopt;
  const view::ViewState& view = m_res.view;
  const drawing::Zoom spriteZoom = view::LookZoom(*look, view.zoom);
  return Box{*look, view::ToViewBox(look->At(view.scrollX, view.scrollY), view.zoom, spriteZoom), spriteZoom};
}

std::optional<mapdoc::RecordView> SelectionEditor::LastSelectedRecord() const {
  if (!m_state.lastSelected) return std::nullopt;
  // The object is remembered by key and looked up each time, so one that has since left the map
  // gives nullopt.
  return m_res.doc.Objects().Find(*m_state.lastSelected);
}

// Leaves lastSelectedProto as it is; BandSelect clears that itself.
void SelectionEditor::ForgetLastSelected() {
  m_state.lastSelected.reset();
  m_state.lastSelectedType = kNoObjectType;
}

// ---- Picking -------------------------------------------------------------------

void SelectionEditor::SelectAtPoint(Point at, unsigned modifiers) {
  const bool add = (modifiers & kModCtrl) != 0;
  const bool remove = (modifiers & kModAlt) != 0;
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  // Read before the deselection below, so that a click on an empty spot still refreshes the panels
  // when it cleared something.
  const bool anySelected = objects.SelectedCount() > 0;
  if (!add && !remove) {
    objects.DeselectAll();
    m_state.lastSelectedType = kNoObjectType;
  }
  // Among overlapping objects the one walked last wins; a transparent pixel of
  // the frame drawn (at the size it is drawn) is no hit.
  std::optional<mapdoc::RecordPos> candidate;
  objects.ForEachObject(m_res.view.elevation, [&](const mapdoc::RecordView& record) {
    const std::optional<Box> box = ObjectBox(record);
    if (!box ||
        !view::OpaqueAt(*box->look.sprite, box->look.direction, box->look.frame, box->view, at, box->spriteZoom)) {
      return;
    }
    candidate = record.Pos();
    // Written at each hit, so after the walk these fields describe the same object as `candidate`,
    // the last one hit.
    m_state.lastSelectedType = int(gamedata::ArtType(record.RawFrmId()));
    m_state.lastSelectedProto = record.GetProtoId().index;
    m_tools.Placement().SetDrawingDirection(view::ObjectFields::Of(record).Direction());
  });
  if (candidate) {
    objects.SetCurrent(*candidate);
    // Ctrl on a selected object takes it away as Alt does: many desktops keep
    // Alt+click for moving windows.
    const bool alreadySelected = objects.View(*candidate) && objects.View(*candidate)->IsSelected();
    // A plain click has already deselected everything, so an object can only be found selected
    // here with Ctrl or Alt held. With both held, Alt decides and the object is deselected.
    if (remove || (add && alreadySelected)) {
      objects.Deselect(*candidate);
      m_state.lastSelectedType = kNoObjectType;
    } else {
      objects.Select(*candidate);
      m_state.lastSelected = objects.KeyOf(*candidate);
      const int kind = m_state.lastSelectedType;
      // The name is shown for art types below kIntrface other than tiles.
      if (kind < int(sprites::CFrmSet::kIntrface) && kind != int(sprites::CFrmSet::kTiles)) {
        m_host.SetPanelText(
            kNamePanel, ObjectName(m_res, int(objects.View(*candidate)->GetProtoId().type), m_state.lastSelectedProto));
      }
    }
  }
  if (anySelected || candidate) RefreshAfterSelectionChange();
}

void SelectionEditor::SelectObjects(const std::vector<mapdoc::RecordKey>& keys) {
  if (m_box.Tool() != kToolSelectObjects && m_box.Tool() != kToolMoveObjects) m_box.Switch(kToolSelectObjects);
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  objects.DeselectAll();
  ForgetLastSelected();
  // Keys that no longer name a record are skipped. The last one found becomes the current object
  // and the one whose name the panel shows.
  for (const mapdoc::RecordKey key : keys) {
    const std::optional<mapdoc::RecordView> record = objects.Find(key);
    if (!record) continue;
    objects.Select(record->Pos());
    objects.SetCurrent(record->Pos());
    m_state.lastSelected = key;
    m_state.lastSelectedType = int(gamedata::ArtType(record->RawFrmId()));
    m_state.lastSelectedProto = record->GetProtoId().index;
  }
  // Empty when none of the keys was found, since the last selection was forgotten above; the panel
  // text then stays.
  if (const std::optional<mapdoc::RecordView> last = LastSelectedRecord()) {
    m_host.SetPanelText(kNamePanel, ObjectName(m_res, int(last->GetProtoId().type), m_state.lastSelectedProto));
  }
  RefreshAfterSelectionChange();
  m_host.Redraw(true);
}

void SelectionEditor::BandSelect(int minX, int minY, int maxX, int maxY, unsigned modifiers) {
  const bool remove = (modifiers & kModAlt) != 0;
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  const int before = objects.SelectedCount();
  // Alt implies keeping the others: it only takes objects inside the band away, while Ctrl only
  // adds them. A plain band selects what is inside and deselects the rest of this elevation.
  const bool keepOthers = (modifiers & kModCtrl) != 0 || remove;
  // Marks are gathered during the walk and applied after it, so no record changes while the set is
  // being walked.
  std::vector<std::pair<mapdoc::RecordPos, bool>> marks;
  objects.ForEachObject(m_res.view.elevation, [&](const mapdoc::RecordView& record) {
    const std::optional<Box> box = ObjectBox(record);
    if (!box) return;
    const view::ViewBox& b = box->view;
    // Any overlap counts, but touching edges do not: a box at x 10 with width 5 ends at 15 and
    // misses a band with minX 15. Unlike a click, the band ignores transparent pixels.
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
  // A band has no single last object, so nothing stays remembered, not even the prototype number.
  ForgetLastSelected();
  m_state.lastSelectedProto = 0;
}

// The two corners may come in any order; they are sorted while being clipped.
void SelectionEditor::SelectTileRect(ToolMode tool, Point corner1, Point corner2) {
  const view::ViewState& view = m_res.view;
  const Point a = view.TileAt(corner1);
  const Point b = view.TileAt(corner2);
  // Clipped to the layer: a roof is stored two columns and three rows on from
  // the floor tile it is selected over, so its rectangle is clipped where it lands.
  const bool roof = tool == kToolSelectRoof;
  const int shiftX = roof ? mapdoc::CTileSet::kRoofShiftX : 0;
  const int shiftY = roof ? mapdoc::CTileSet::kRoofShiftY : 0;
  // For a roof, column -2 is allowed because it lands in column 0, and the upper limit drops by
  // the same two columns. For the floor the shift is 0, leaving 0 to kTileColumns - 1.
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
  // Rows of all elevations are numbered in one run, so row 0 of elevation 1 is row
  // kTileRowsPerElevation.
  const int base = view.elevation * gamedata::kTileRowsPerElevation;
  tiles.SelectArea(roof ? gamedata::TileLayer::Roof : gamedata::TileLayer::Floor, x1, base + y1, x2, base + y2);
}

// ---- Moving --------------------------------------------------------------------

bool SelectionEditor::MoveSelected(int dx, int dy) { return MoveSelected({0, 0}, {dx, dy}); }

// Works in two passes: the targets of all selected objects on the shown elevation are computed
// first, and written only when every one of them lies on the grid. One object that would leave the
// grid therefore stops the whole move, rather than letting the selection lose its shape.
bool SelectionEditor::MoveSelected(Point from, Point to) {
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  std::vector<std::pair<mapdoc::RecordPos, Point>> moves;
  bool fits = true;
  objects.ForEachObject(m_res.view.elevation, [&](const mapdoc::RecordView& record) {
    if (!record.IsSelected()) return;
    const int32_t hex = record.RawHex();
    // An object that is not on the grid stays where it is.
    if (!gamedata::HexNumberOnGrid(hex)) return;
    // Each object goes the same screen distance, so the selection keeps its shape.
    const Point target = drawing::ShiftHex({gamedata::HexColumn(hex), gamedata::HexRow(hex)}, from, to);
    if (!gamedata::HexOnGrid(target.x, target.y)) fits = false;
    moves.emplace_back(record.Pos(), target);
  });
  // Returns before the edit scope opens, so a refused or empty move makes no history step.
  if (!fits || moves.empty()) return false;
  // One scope around all the writes makes the move a single step, however many objects take part.
  mapdoc::EditScope edit(m_res.doc, mapdoc::CountedLabel("Move", moves.size()));
  for (const auto& [pos, target] : moves) objects.SetHex(pos, target.x, target.y);
  edit.Commit();
  return true;
}

// ---- Clearing --------------------------------------------------------------------

void SelectionEditor::ClearFloorSelection(bool redraw) {
  m_res.doc.Tiles().ClearFloorSelection();
  // Callers that clear several things pass false and redraw once at the end.
  if (redraw) m_host.Redraw(true);
}

void SelectionEditor::ClearRoofSelection(bool redraw) {
  m_res.doc.Tiles().ClearRoofSelection();
  if (redraw) m_host.Redraw(true);
}

void SelectionEditor::DeselectAll(bool refresh) {
  m_res.doc.Objects().DeselectAll();
  m_state.lastSelectedType = kNoObjectType;
  if (refresh) {
    RefreshAfterSelectionChange();
    m_host.Redraw(true);
  }
}

void SelectionEditor::ClearAllSelections() {
  ClearFloorSelection(false);
  ClearRoofSelection(false);
  // Comes last with refresh on, so its single redraw also covers the two tile layers cleared
  // above.
  DeselectAll(true);
}

void SelectionEditor::RefreshAfterSelectionChange() {
  m_tools.Inventory().ResetInventoryPanel();
  m_res.doc.AnnounceSelection();
}

// ---- All and none ------------------------------------------------------------------

bool SelectionEditor::CanSelectAll() const {
  if (!m_res.doc.HasMap()) return false;
  bool any = false;
  m_res.doc.Objects().ForEachObject(m_res.view.elevation,
                                    [&](const mapdoc::RecordView& r) { any = any || PickLook(m_res, r).has_value(); });
  return any;
}

bool SelectionEditor::CanSelectNone() const {
  // A tile rectangle is enough on its own, because SelectNone clears tiles as well as objects.
  return m_res.doc.HasMap() && (m_res.doc.Objects().SelectedCount() > 0 ||
                                m_res.doc.Tiles().SelectionKind() != mapdoc::CTileSet::kNoSelection);
}

void SelectionEditor::SelectAll() {
  if (!CanSelectAll()) return;
  // From the hand, a tile tool or a draw tool as its button goes: the tile rectangles go.
  if (m_box.Tool() != kToolSelectObjects && m_box.Tool() != kToolMoveObjects) m_box.Switch(kToolSelectObjects);
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  std::vector<mapdoc::RecordPos> picked;
  objects.ForEachObject(m_res.view.elevation, [&](const mapdoc::RecordView& r) {
    // Takes the objects that have a look, as picking by click or band does, and skips those
    // already selected. Selecting waits until the walk has ended, and nothing is deselected, so
    // earlier selections remain.
    if (!r.IsSelected() && PickLook(m_res, r)) picked.push_back(r.Pos());
  });
  for (const mapdoc::RecordPos pos : picked) objects.Select(pos);
  // With many objects selected at once, none of them counts as the last one picked.
  ForgetLastSelected();
  RefreshAfterSelectionChange();
  m_host.Redraw(true);
}

void SelectionEditor::SelectNone() {
  if (!CanSelectNone()) return;
  ClearFloorSelection(false);
  ClearRoofSelection(false);
  // Calls the object set directly, not this class's DeselectAll, so that the refresh and redraw
  // below happen once, after the last selection is forgotten.
  m_res.doc.Objects().DeselectAll();
  ForgetLastSelected();
  RefreshAfterSelectionChange();
  m_host.Redraw(true);
}

}  // namespace zorvil::editing
