#pragma once
// ToolController: the map window's tools without widgets, owned by the
// ToolBox that holds the tool in force and reads the keys. It takes the map
// panel's mouse events as plain values, changes the map document and the view
// state, and tells the window what to show through ToolHost.
//
// The tools: the hand drags the view; the select tools pick objects by point
// and rubber band and select floor or roof tile rectangles; the draw tools
// draw floor and roof tiles and place objects (with previews under the
// pointer); the move tool moves the selected objects by whole hexes. A
// middle-button drag pans in every tool. Blocker tools and random preset
// drawing make the draw-objects tool place fixed or randomly chosen
// prototypes.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editing/Clipboard.h"
#include "editing/EditState.h"
#include "editing/InventoryEditor.h"
#include "editing/TileFill.h"
#include "editing/ToolHost.h"
#include "editing/ToolResources.h"
#include "mapdoc/EditScope.h"
#include "view/MapRenderer.h"
#include "view/ObjectLook.h"
#include "view/Palette.h"

namespace zorvil::editing {

class ToolBox;

class ToolController {
 public:
  // The preview outline around the tile under the pointer.
  static constexpr uint32_t kTilePreviewColour = 0xC0C0C0;
  // How far a drag held at the map panel's edge scrolls the view per pointer
  // event (the window repeats the last one while it is held there).
  static constexpr int kEdgeScrollX = 32;
  static constexpr int kEdgeScrollY = 24;

  // `box`: the tool box that owns these tools and holds the tool in force.
  ToolController(ToolResources resources, ToolHost& host, ToolBox& box);

  EditState& State() { return m_state; }
  const EditState& State() const { return m_state; }

  // ---- The map panel's mouse. Click is the platform's click notification,
  // raised on a left release inside the panel (at `at`) before Release.
  void Press(const MouseInput& input);
  void Move(const MouseInput& input);
  void Release(const MouseInput& input);
  void Click(drawing::Point at, unsigned modifiers = kModNone);
  // The map panel's size: a drag (move, band, paste preview) held at or
  // beyond its edge scrolls the view toward it and goes on from the last
  // point inside. 0 x 0 (the default) turns that off.
  void SetPanelSize(int width, int height);
  // Whether the last pointer event held a drag at the panel's edge.
  bool AtPanelEdge() const { return m_atEdge; }
  // The pointer left the panel: previews drawn over the map go. A pan goes
  // on (the pointer is held by the panel while a button is down) and ends
  // with the middle button's release wherever it happens.
  void Leave();

  // ---- The object palette.
  // An entry picked in the palette (the palette shows `tab`).
  void PalettePicked(int tab, int32_t entry);
  // The palette's tab changed to `tab`.
  void PaletteTabChanged(int tab);
  // The tile under the pointer, for showing it in the palette: the roof tile
  // in the draw-roof tool, else the floor tile; nullopt outside the layers.
  std::optional<uint16_t> TileUnderPointer() const;

  // ---- Operations the tools are made of, also used by other commands.
  // Ctrl adds to the selection (a Ctrl click on a selected object takes it
  // away), Alt takes away; without either the pick or the band replaces it.
  void SelectAtPoint(drawing::Point at, unsigned modifiers = kModNone);
  // The objects of `keys` become the selection (keys no longer found are
  // passed over), the last of them the picked object whose name the status
  // bar shows; the select-objects tool comes unless a tool that works on
  // selected objects is in use.
  void SelectObjects(const std::vector<mapdoc::RecordKey>& keys);
  void BandSelect(int minX, int minY, int maxX, int maxY, unsigned modifiers = kModNone);
  void SelectTileRect(ToolMode tool, drawing::Point corner1, drawing::Point corner2);
  // Moves the selected objects of the current elevation by whole hexes as the
  // object on hex `from` would go to hex `to`, each the same distance on the
  // screen (drawing::ShiftHex), so that the selection keeps its shape; false
  // (nothing moved) when any of them would leave the grid or nothing is selected.
  bool MoveSelected(drawing::Point from, drawing::Point to);
  // The same, moved as an object in an even column moves by (dx, dy).
  bool MoveSelected(int dx, int dy);
  // Places an object of the palette pick at the hex under the down point
  // (Ctrl held lifts the occupied-hex rule); false when nothing was placed.
  bool PlaceObject(unsigned modifiers = kModNone);
  // Why an object of the palette pick would not be placed on `hex` (column,
  // row) with these modifiers, or nullopt when it would.
  std::optional<std::string> PlacementRefusal(drawing::Point hex, unsigned modifiers) const;
  // The draw-floor and draw-roof tools: the picked tile goes onto the floor
  // tile `tile` (the roof over it in the draw-roof tool), or fills the
  // connected area of the tile found there (Shift+click). One edit each, none
  // when nothing changes; false then.
  bool PaintTile(drawing::Point tile);
  bool FillTiles(drawing::Point tile);
  void PlacementPreview(bool force, int32_t number);
  void TilePreview();
  void ClearFloorSelection(bool redraw);
  void ClearRoofSelection(bool redraw);
  void DeselectAll(bool refresh);
  void ClearAllSelections();
  void RefreshAfterSelectionChange();
  void SetDrawingDirection(int direction);
  // The next object of preset `index` becomes the palette pick; its number, or -1.
  int32_t NextPresetObject(int index);

  // ---- Object commands (the popup menu, the rotation buttons, the keys).
  // Select objects <-> move objects, the tool buttons shown so, their actions not run.
  void ChangeMode();
  // The last picked object's prototype becomes the palette pick; the draw-objects tool.
  void PickObjectToDraw();
  // Opens or closes the last picked item or scenery object (a door, a container).
  void UseObject();
  // Turns the selected objects of the shown elevation one direction, or the drawing direction.
  void Rotate(bool left);
  // Writes the undo snapshot, then clears the selected floor or roof
  // rectangle to tile 1 and removes the selected objects of every elevation
  // with their inventories.
  void Delete();
  // Puts the map back as the deletion snapshot holds it, when it is kept.
  void RestoreDeleteSnapshot();
  // The item list in the information window.
  void ItemList();
  // One log line for every selected object of every elevation.
  void SelectionReport();

  // ---- The edit history. Every edit of the tools and commands is one step,
  // a drag's with the button's release, so that a whole drag is one step.
  // Undoes the last step / redoes the next one, a drag going on being
  // cancelled first; the objects it put back are selected.
  void Undo();
  void Redo();
  // Goes back or forward to history position `position` (the History
  // panel), a drag going on being cancelled first.
  void GoToStep(size_t position);
  // Whether a drag is going on (an edit scope held from press to release).
  bool Dragging() const { return m_dragEdit.has_value(); }
  // Ends a drag going on as if it never was: its edits are put back.
  void CancelDrag();

  // The inventory panel and inventory editing.
  InventoryEditor& Inventory() { return m_inventory; }
  const InventoryEditor& Inventory() const { return m_inventory; }

  // ---- Copy and paste. The window puts clips on the application's clipboard
  // and hands them back for pasting.
  // The selection as a clip: the selected floor or roof rectangle in the
  // select-floor and select-roof tools, else the selected objects of the
  // shown elevation with their inventories, else a selected rectangle;
  // nullopt when there is nothing to copy.
  std::optional<MapClip> Copy() const;
  // Copy, then what was copied is removed as Delete removes it (the undo
  // snapshot written first); nullopt, nothing removed, when nothing was copied.
  std::optional<MapClip> Cut();
  // Starts pasting: the clip follows the pointer as a preview until a click
  // drops it (DropPaste) or Esc or a right click cancels it. Returns why the
  // clip cannot go into this map's shown elevation; nothing starts then.
  std::optional<std::string> StartPaste(MapClip clip);
  void CancelPaste();
  bool Pasting() const { return m_state.paste != nullptr; }
  // Drops the clip being pasted with its anchor on the hex (objects) or floor
  // tile (tiles) under panel point `at`, on the shown elevation; Ctrl held or
  // the configuration option lifts the occupied-hex rule. One edit; the pasted objects become the selection in the
  // select-objects and move tools. Returns why nothing was placed (the paste
  // goes on then, and the reason is shown in the name panel).
  std::optional<std::string> DropPaste(drawing::Point at, unsigned modifiers = kModNone);
  // The clip drawn under the pointer over the map (not redrawn while the
  // anchor stays on the same hex or tile, unless forced).
  void PastePreview(bool force);

  // Selects every object of the shown elevation that can be picked (its
  // layer shown), switching to the select-objects tool when another tool
  // (not the move tool) is in force. Selecting is no step.
  void SelectAll();
  // Clears the floor and roof rectangles and deselects every object.
  void SelectNone();

  // ---- Predicates.
  bool CanSelectAll() const;   // a pickable object on the shown elevation
  bool CanSelectNone() const;  // an object or a tile rectangle selected
  bool CanChangeMode() const;
  bool CanPickObjectToDraw() const;  // also Open/Close object
  bool CanShowTileInPalette() const;
  bool CanShowProperties() const;
  bool CanDelete() const;
  bool CanRestoreDeleteSnapshot() const;
  bool CanUndo() const;
  bool CanRedo() const;

 private:
  // How a record looks on the map as drawn, for picking and the band; nullopt
  // when it is not shown (its layer hidden, or no art with placeholders hidden).
  std::optional<view::ObjectLook> PickLook(const mapdoc::RecordView& record) const;
  // A critter's animation sprite, loaded when it is first needed.
  void LoadCritterArt(uint32_t frmId) const;
  // The sprite an object is drawn with when its art is there (its frames and
  // directions), or nullptr.
  const sprites::CFrame* ObjectSprite(const mapdoc::RecordView& record) const;
  // The mouse while pasting; true when the event was the paste's.
  bool PastePress(const MouseInput& input);
  bool PasteRelease(const MouseInput& input);
  // Where the clip's anchor lands for the pointer (hex or floor tile).
  drawing::Point PasteAnchor(drawing::Point at) const;
  // Where an object is drawn on the map panel at the view's zoom: its look,
  // the box on the panel and the zoom its sprite is drawn at (a marker's
  // readable size for markers and placeholders). nullopt when it is not shown.
  struct Box {
    view::ObjectLook look;
    view::ViewBox view;
    drawing::Zoom spriteZoom;
  };
  std::optional<Box> ObjectBox(const mapdoc::RecordView& record) const;
  bool HexBlocked(int32_t hex) const;
  // The selected record (the last one picked), when it is still there.
  std::optional<mapdoc::RecordView> LastSelectedRecord() const;
  // The history's name of a deletion of the selection ("Delete 3 objects", "Cut floor tiles").
  std::string DeletionLabel(const std::string& verb) const;
  // The left release ends the drag's edit as one step.
  void EndDragEdit();
  // After an undo or redo of a step (`taken`: there was one).
  void StepTaken(bool taken);
  // In the draw-floor and draw-roof tools with a tile picked: the layer they
  // paint and the stored position there of floor tile `tile`; nullopt otherwise.
  struct TileTarget {
    TileLayer layer;
    drawing::Point at;
  };
  std::optional<TileTarget> PaintTarget(drawing::Point tile) const;
  // The warning shown in the name panel while a preview stands where a click
  // would be refused (nullopt: the place is fine, a warning shown goes).
  void ShowWarning(const std::optional<std::string>& why);
  // The selected objects of the shown elevation drawn where a held move from
  // hex `from` to hex `to` would take them, in the warning tint: the move
  // cannot go there.
  void MoveWarning(drawing::Point from, drawing::Point to);
  // An object drawn as it will stand on `hex`, tinted when `warning`.
  void BlitGhost(view::ObjectFields object, drawing::Point hex, bool warning);

  ToolResources m_res;
  ToolHost& m_host;
  ToolBox& m_box;
  EditState m_state;
  InventoryEditor m_inventory{m_res, m_host, m_state};
  int m_panelWidth = 0;
  int m_panelHeight = 0;
  bool m_atEdge = false;
  // The edit of the drag going on, from the left press to its release.
  std::optional<mapdoc::EditScope> m_dragEdit;
  // The left press going on has picked by its click.
  bool m_clickPicked = false;
  // A warning stands in the name panel (ShowWarning).
  bool m_warningShown = false;
  // The floor tile painted last in the drag going on.
  std::optional<drawing::Point> m_paintedTile;
  // The preset numbers already said to be unplaceable (preset index, number): each is logged once.
  std::set<std::pair<int, int32_t>> m_badPresetNumbers;
};

}  // namespace zorvil::editing
