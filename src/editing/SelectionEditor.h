#pragma once
// SelectionEditor: what the tools and commands select. Objects are picked by
// point (the pixel test of the frame drawn, at the size drawn) or by a rubber
// band on the shown elevation; floor and roof tiles by rectangle; and the
// selected objects move by whole hexes. Selecting is no step of the edit
// history; the document announces every selection change.

#include <optional>
#include <vector>

#include "drawing/Surface.h"
#include "editing/EditState.h"
#include "editing/ToolHost.h"
#include "editing/ToolMode.h"
#include "editing/ToolPart.h"
#include "editing/ToolResources.h"
#include "mapdoc/ObjSet.h"
#include "view/MapRenderer.h"
#include "view/ObjectLook.h"

namespace zorvil::editing {

class ToolBox;
class ToolController;

class SelectionEditor : ToolPart {
 public:
  explicit SelectionEditor(ToolController& tools);

  // Ctrl adds to the selection (a Ctrl click on a selected object takes it
  // away), Alt takes away; without either the pick or the band replaces it.
  void SelectAtPoint(drawing::Point at, unsigned modifiers = kModNone);
  void BandSelect(int minX, int minY, int maxX, int maxY, unsigned modifiers = kModNone);
  // The objects of `keys` become the selection (keys no longer found are
  // passed over), the last of them the picked object whose name the status
  // bar shows; the select-objects tool comes unless a tool that works on
  // selected objects is in use.
  void SelectObjects(const std::vector<mapdoc::RecordKey>& keys);
  void SelectTileRect(ToolMode tool, drawing::Point corner1, drawing::Point corner2);
  // Moves the selected objects of the current elevation by whole hexes as the
  // object on hex `from` would go to hex `to`, each the same distance on the
  // screen (drawing::ShiftHex), so that the selection keeps its shape; false
  // (nothing moved) when any of them would leave the grid or nothing is selected.
  bool MoveSelected(drawing::Point from, drawing::Point to);
  // The same, moved as an object in an even column moves by (dx, dy).
  bool MoveSelected(int dx, int dy);

  void ClearFloorSelection(bool redraw);
  void ClearRoofSelection(bool redraw);
  void DeselectAll(bool refresh);
  void ClearAllSelections();
  // The inventory panel starts over and the document announces the selection.
  void RefreshAfterSelectionChange();
  // Selects every object of the shown elevation that can be picked (its
  // layer shown), switching to the select-objects tool when another tool
  // (not the move tool) is in force.
  void SelectAll();
  // Clears the floor and roof rectangles and deselects every object.
  void SelectNone();
  bool CanSelectAll() const;   // a pickable object on the shown elevation
  bool CanSelectNone() const;  // an object or a tile rectangle selected

  // The selected record (the last one picked), when it is still there.
  std::optional<mapdoc::RecordView> LastSelectedRecord() const;
  // The object selected last by a point click is forgotten.
  void ForgetLastSelected();

 private:
  // Where an object is drawn on the map panel at the view's zoom: its look,
  // the box on the panel and the zoom its sprite is drawn at (a marker's
  // readable size for markers and placeholders). nullopt when it is not shown.
  struct Box {
    view::ObjectLook look;
    view::ViewBox view;
    drawing::Zoom spriteZoom;
  };
  std::optional<Box> ObjectBox(const mapdoc::RecordView& record) const;
};

}  // namespace zorvil::editing
