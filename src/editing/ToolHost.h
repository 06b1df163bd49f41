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

// What the palette shows anew (ToolHost::PaletteChanged).
enum class PaletteChange {
  kPick,              // the pick changed: the palette is drawn again, command states follow
  kTab,               // the pick's tab changed with the palette's: command states follow
  kTileUnderPointer,  // the TILES tab shows the tile under the pointer (key P)
};

// What only the window can do for the tools: cursors, the map surface shown,
// status texts, the Paint bar's labels, the palette, the inventory panel, the
// visibility buttons and the windows the tools open. What changed in the map
// comes as the document's notices, the tool in force as the tool box's.
class ToolHost {
 public:
  virtual ~ToolHost() = default;

  // The cursor of the whole screen while a drag holds the pointer
  // (kCursorDefault gives the normal cursors back).
  virtual void SetScreenCursor(int cursor) = 0;
  // Redraws the map fully, or only when the scroll position changed; then
  // presents it. A redraw that drew paints over the previews, so it forgets
  // where the last one stood (EditState::previewPosition).
  virtual void Redraw(bool full) = 0;
  // Presents the map surface as drawn (after a preview was drawn over it).
  virtual void Present() = 0;
  // The text of a status bar panel (tile, hex, name; the window writes the counts).
  virtual void SetPanelText(int panel, const std::string& text) = 0;
  // What lblDir shows: the drawing direction, or "X" after rotating several objects.
  virtual void ShowDirection(const std::string& text) = 0;
  // The palette follows the pick (and the commands' enabled states with it).
  virtual void PaletteChanged(PaletteChange change) = 0;
  // The inventory panel's state or the entries it lists changed: the panel is
  // drawn again (InventoryEditor::DrawInventory), its scroll bar and the
  // commands' enabled states follow.
  virtual void InventoryChanged() = 0;
  // A visibility button goes down or up and runs its action (the flag follows, full redraw).
  virtual void SetVisibility(view::Visibility flag, bool on) = 0;
  // The properties window, shown without blocking.
  virtual void ShowProperties() = 0;
  // The information window with the item list.
  virtual void ShowItemList(const std::string& text) = 0;
};

// What the draw-objects tool reads from the configuration and the Paint bar.
class DrawSettings {
 public:
  virtual ~DrawSettings() = default;
  // The preset chosen in the preset list (-1 when the list is empty), and one
  // number drawn at random from preset `index` (-1 for none).
  virtual int ChosenPreset() const = 0;
  virtual int32_t PickFromPreset(int index) = 0;
  // The configuration option that lets objects be placed on hexes blocked by others.
  virtual bool AllowBlockedPlacement() const = 0;
};

}  // namespace zorvil::editing
