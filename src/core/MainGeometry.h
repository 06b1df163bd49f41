#pragma once
// The map window's hand-placed geometry: margins, strips and the sizes of its
// panels, in pixels, shared by the code that makes the components and the
// code that lays them out.

namespace zorvil::core::geometry {

inline constexpr int kMargin = 2;
inline constexpr int kStripHeight = 20;      // header strips of the map and the side panels
inline constexpr int kSidePanelWidth = 104;  // the mini map and the inventory
inline constexpr int kMiniMapUnfolded = 323;
inline constexpr int kMiniMapFolded = 20;
inline constexpr int kScrollBarSize = 16;
inline constexpr int kTabHeight = 22;
inline constexpr int kPaletteHeight = 88;  // a cell's picture box of 62 and its label below
inline constexpr int kObjectPanelHeight = kTabHeight + 2 + kPaletteHeight + kScrollBarSize + 1;

// The frame colour of the window's panels, and of the folded mini map's strip.
inline constexpr const char* kPanelFrame = "rgb(175, 157, 120)";
inline constexpr const char* kFoldedFrame = "rgb(128, 0, 0)";

}  // namespace zorvil::core::geometry
