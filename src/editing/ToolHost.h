#pragma once
// What the tool controller needs from the window that shows the map. The map
// window implements it; tests implement it with a recorder.

#include <cstdint>
#include <string>

#include "editing/ToolMode.h"
#include "view/ViewState.h"

namespace zorvil::editing {

// The map window's status bar panels, left to right.
enum StatusPanel : int {
  kTilePanel = 0,
  kHexPanel = 1,
  kObjectsPanel = 2,
  kSelectedPanel = 3,
  kNamePanel = 4,
};
inline constexpr int kStatusPanelCount = 5;

class ToolHost {
 public:
  virtual ~ToolHost() = default;

  // The cursor over the map panel, and the cursor of the whole screen
  // (kCursorDefault gives the normal cursors back).
  virtual void SetMapCursor(int cursor) = 0;
  virtual void SetScreenCursor(int cursor) = 0;
  virtual int ScreenCursor() const = 0;

  // Shows a visibility button pressed and runs its action (the flag goes on, full redraw).
  virtual void PressVisibilityButton(view::Visibility flag) = 0;
  // Toggles a visibility button's down state and runs its action.
  virtual void ToggleVisibilityButton(view::Visibility flag) = 0;

  // Redraws the map fully, or only when the scroll position changed; then
  // presents it. A redraw that drew paints over the previews, so it forgets
  // where the last one stood (EditState::previewPosition).
  virtual void Redraw(bool full) = 0;
  // Presents the map surface as drawn (after a preview was drawn over it).
  virtual void Present() = 0;
  // The text of a status bar panel (tile, hex, name; the window writes the counts).
  virtual void SetPanelText(int panel, const std::string& text) = 0;
  // The pick or the inventory panel changed what commands may do: their
  // enabled states follow (the document's own changes come as its notices).
  virtual void CommandStatesChanged() = 0;
  // What lblDir shows: the drawing direction, or "X" after rotating several objects.
  virtual void ShowDirection(const std::string& text) = 0;
  // The palette shows another pick or tab (the palette is drawn again).
  virtual void PaletteChanged() = 0;
  // The TILES tab shows the tile under the pointer (key P), when that tab is shown.
  virtual void ShowTileInPalette() = 0;
  // The properties window, shown without blocking.
  virtual void ShowProperties() = 0;
  // The inventory panel's state or the entries it lists changed: the panel is
  // drawn again (ToolController::DrawInventory) and its scroll bar follows.
  virtual void InventoryChanged() = 0;
  // The information window with the item list.
  virtual void ShowItemList(const std::string& text) = 0;

  // Draw presets: the one chosen in the preset list (-1 when the list is
  // empty), and one number drawn at random from preset `index` (-1 for none).
  virtual int ChosenPreset() const = 0;
  virtual int32_t PickFromPreset(int index) = 0;
  // The configuration option that lets objects be placed on hexes blocked by others.
  virtual bool AllowBlockedPlacement() const = 0;
};

}  // namespace zorvil::editing
