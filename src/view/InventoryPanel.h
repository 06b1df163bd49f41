#pragma once
// The inventory panel: the inventory of the one selected map object, a row of
// 62 pixels per entry with the item's inventory picture fitted to 80 x 62 and
// centred on x = 42, and "x" with the entry's amount written in green at the
// row's top left. The panel scrolls by whole entries; its scroll bar runs
// from the number of rows to the larger of the entry count and the rows, and
// position p shows the entries from p - rows on.
//
// Drawing keeps no state: the caller (the editing state) holds the first
// entry and the selected row, and keeps the entries the rows showed, by key,
// to pick a row later. Records are read through views, so drawing never moves
// the object set's cursor.

#include <array>
#include <cstdint>
#include <optional>

#include "drawing/Surface.h"
#include "mapdoc/RecordView.h"
#include "view/Palette.h"

namespace zorvil::mapdoc {
class CObjSet;
}

namespace zorvil::view {

inline constexpr int kInventoryRowHeight = 62;
inline constexpr int kInventoryMinRows = 3;
// The rows the panel keeps track of; a taller panel shows no more.
inline constexpr int kInventoryMaxRows = 25;
inline constexpr int kInventoryPictureCentreX = 42;
inline constexpr int kInventoryTextX = 5;
inline constexpr int kInventoryTextY = 5;
inline constexpr uint32_t kInventoryColour = drawing::kGreen;
// The map window's own font (bold), in the amount's green.
inline const drawing::TextStyle kInventoryTextStyle{"Sans Serif", 11, true, kInventoryColour};

// Rows that fit a panel of this height: height div 62, at least 3, at most 25.
int InventoryRows(int panelHeight);

// The object whose inventory the panel lists: when exactly one object is
// selected, the first selected top-level record of `elevation` in walk order;
// nullopt otherwise (also when the selected object lies on another elevation
// or the elevation is not present).
std::optional<mapdoc::RecordView> InventoryOwner(const mapdoc::CObjSet& objects, int elevation);

// The scroll bar sbINV: disabled at 0 when there is nothing to scroll through.
struct InventoryScroll {
  int minimum = 0;
  int maximum = 0;
  int position = 0;
  bool enabled = false;
  friend bool operator==(const InventoryScroll&, const InventoryScroll&) = default;
};

// What one drawing of the panel showed.
struct InventoryPanelShown {
  std::optional<mapdoc::RecordKey> owner;
  // The entry shown in each row, top to bottom; an invalid key for an empty row.
  std::array<mapdoc::RecordKey, kInventoryMaxRows> rows{};
  int entryCount = 0;
  // Minimum `rows`, maximum the larger of the entry count and `rows`, the
  // position max(firstEntry, 0) + rows kept within them, enabled when the
  // maximum exceeds `rows`. Disabled at 0 when there is no owner or it holds no entries.
  InventoryScroll scroll;
};

// Clears the surface to black and, when InventoryOwner finds an owner on
// `elevation`, draws its entries from `firstEntry` on (from the first when it
// is 0 or less) into `rows` rows (kept within 1..25): each entry's picture
// (the inventory picture of its item prototype, counted as used by the map;
// the first picture of the items list when the prototype has none), the
// selected row framed in green across the surface's width, and "x" followed
// by the entry's amount. Never reads outside the records or the lists.
InventoryPanelShown DrawInventoryPanel(drawing::Surface& surface, const PaletteSources& sources,
                                       const mapdoc::CObjSet& objects, int elevation, int rows, int firstEntry,
                                       int selectedRow);

// The two steps of DrawInventoryPanel. PrepareInventory loads the pictures
// of the entries the panel shows (`rows` from `firstEntry` of the owner on
// `elevation`) and counts them as used by the map; run when the selection,
// the scroll position or the entries change, before drawing. It gives the
// sources to draw from. DrawPreparedInventory draws the panel from what is
// loaded and reads no file: a picture not loaded is left out.
PaletteArt PrepareInventory(const PaletteSources& sources, const mapdoc::CObjSet& objects, int elevation, int rows,
                            int firstEntry);
InventoryPanelShown DrawPreparedInventory(drawing::Surface& surface, const PaletteArt& art,
                                          const mapdoc::CObjSet& objects, int elevation, int rows, int firstEntry,
                                          int selectedRow);

}  // namespace zorvil::view
