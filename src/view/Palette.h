#pragma once
// The object palette: the strip under the map view that shows the game's
// objects or tiles of one kind as pictures with their numbers, one tab per
// kind, all entries of the game's lists or only those the open map uses.
//
// CObjectPalette holds what the palette itself shows (tab, mode, scroll range
// and position, the entry drawn in each cell) and draws onto the palette
// surface from the sprite cache and the prototype set. The palette pick
// belongs to the editing state; it is handed in when drawing. The window only
// turns tab, button, scroll bar and mouse events into these calls.
//
// Entry numbers: tiles from 0 (the tile list index), prototypes from 1 (the
// prototype number). Cell c has its centre at x = 45 + 85 c; its picture fits
// 80 x 62 pixels centred on (centre, 35), its label starts at (centre - 40, 66).

#include <array>
#include <cstdint>
#include <string>

#include "drawing/Surface.h"

namespace zorvil::gamedata {
class CListFiles;
class CProSet;
}  // namespace zorvil::gamedata
namespace zorvil::sprites {
class CFrame;
class CFrmSet;
}  // namespace zorvil::sprites

namespace zorvil::view {

inline constexpr int kPaletteCellSlots = 50;
inline constexpr int kPaletteCellWidth = 85;
inline constexpr int kPaletteFirstCentre = 45;
inline constexpr int kPalettePictureWidth = 80;
inline constexpr int kPalettePictureHeight = 62;
inline constexpr int kPalettePictureCentreY = 35;
inline constexpr int kPaletteLabelY = 66;
// The scroll bar's large step.
inline constexpr int kPaletteLargeStep = 8;

// Tabs; 0 to 3 and 5 are the object types of prototypes and sprites.
inline constexpr int kTabItems = 0;
inline constexpr int kTabCritters = 1;
inline constexpr int kTabScenery = 2;
inline constexpr int kTabWalls = 3;
inline constexpr int kTabTiles = 4;
inline constexpr int kTabMisc = 5;
inline constexpr int kTabInventory = 6;  // item prototypes by their inventory pictures
inline constexpr int kPaletteTabCount = 7;
inline constexpr std::array<const char*, kPaletteTabCount> kPaletteTabNames{"ITEMS", "CRITTERS", "SCENERY",  "WALLS",
                                                                            "TILES", "MISC",     "INVENTORY"};

// Entry -1 of the editor's marker sprites (art type intrface) is the hex cursor.
inline constexpr int32_t kHexCursorEntry = -1;

// Colours of the labels.
inline constexpr uint32_t kLabelColour = drawing::kWhite;
inline constexpr uint32_t kPickLabelColour = drawing::kYellow;
inline constexpr uint32_t kHighlightLabelColour = drawing::kGreen;
// Font of the labels.
inline const drawing::TextStyle kPaletteLabelStyle{"Tahoma", 11, true, drawing::kWhite};

// What a panel of this width offers: the cells Draw shows on it, at least 1,
// at most the 50 cell slots.
int PaletteCellsFor(int panelWidth);

// The sprite number of the kind's art list that shows prototype (kind,
// number): a fixed marker-like picture for the blocker prototypes, the hex
// cursor (19) for kind 7 entry -1, else the low 16 bits of the prototype's
// sprite identifier. 0xFFFF when there is none: the prototype is not loaded,
// its file is too short, or the kind has no prototypes. Reads only a prototype
// already loaded.
uint32_t PaletteSprite(int kind, int32_t number, const gamedata::CProSet& protos);
inline constexpr uint32_t kNoSprite = 0xFFFF;

// A picture of w0 x h0 reduced to fit 80 x 62, proportions kept, never
// enlarged; sizes truncated. Zero when either side is zero or less.
struct PictureSize {
  int w = 0;
  int h = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
PictureSize FitPicture(int w0, int h0);

// What the palette draws from.
struct PaletteSources {
  sprites::CFrmSet& frames;
  gamedata::CProSet& protos;
  const gamedata::CListFiles& lists;
};

// The same, read only: what drawing looks things up in once they are loaded.
// Drawing reads no file; what a page shows is loaded by a prepare step before.
struct PaletteArt {
  const sprites::CFrmSet& frames;
  const gamedata::CProSet& protos;
  const gamedata::CListFiles& lists;
  PaletteArt(const sprites::CFrmSet& f, const gamedata::CProSet& p, const gamedata::CListFiles& l)
      : frames(f), protos(p), lists(l) {}
  PaletteArt(const PaletteSources& sources) : frames(sources.frames), protos(sources.protos), lists(sources.lists) {}
};

// The sprite that shows entry `number` of a kind (a palette tab, or 7 with -1
// for the hex cursor), loaded into the sprite cache if need be. Loads are not
// counted as use and prototypes are loaded without marking. Tiles: the tile
// list entry. INVENTORY: the item's inventory picture. CRITTERS: the
// animation file of the prototype's whole sprite identifier. Other kinds:
// PaletteSprite of the prototype. An entry without a sprite number (no
// prototype, 0xFFFF) or whose number lies outside its list shows the first
// picture of the items list; a sprite that stays without a surface after
// loading gets "badimage.frm" loaded into its slot. Never reads outside a list.
const sprites::CFrame& EntrySprite(const PaletteSources& sources, int kind, int32_t number);

// The inventory picture of item prototype `number` as EntrySprite gives it
// for the INVENTORY tab once that has loaded it, looked up only: a picture
// not loaded is an empty sprite (nothing drawn).
const sprites::CFrame& ShownInventorySprite(const PaletteArt& art, int32_t number);

// "ID: n", with " [d]" for kinds other than CRITTERS, TILES and INVENTORY
// when the sprite has two or more directions.
std::string EntryLabel(int kind, int32_t number, int directions);

// The subtype labels of a picked item or scenery object in the status bar.
inline constexpr int kSubtypeLabelCount = 17;
// Label `index` (0..16), "" outside.
const char* SubtypeLabel(int index);
// Items of subtype 0..6: the subtype; scenery of subtype 0..5: 8 + subtype;
// otherwise 15 ("[Exit Grid]") for prototype numbers 16 to 23, else 16 ("[Generic]").
int SubtypeLabelIndex(int kind, int32_t number, uint32_t subtype);

class CObjectPalette {
 public:
  CObjectPalette();

  // The number of cells (PaletteCellsFor of the panel width); kept within 1..50.
  void SetCells(int cells);
  int Cells() const { return m_cells; }

  // Sets up a tab (0..6; others are ignored): scroll minimum 0 for TILES and
  // 1 otherwise; the last entry and the entry limit from the lists, or, in
  // map-entries mode, from the in-use counts; scroll maximum last - Cells() + 1
  // when last exceeds Cells(), else the minimum; enabled when the two differ;
  // the position is the tab's remembered one, kept within the range.
  void Setup(int tab, const PaletteSources& sources);
  int Tab() const { return m_tab; }

  // Moves the scroll position (kept within the range) and remembers it for the shown tab.
  void SetScrollPosition(int position);
  int ScrollMinimum() const { return m_scrollMin; }
  int ScrollMaximum() const { return m_scrollMax; }
  int ScrollPosition() const { return m_scrollPos; }
  bool ScrollEnabled() const { return m_scrollMin != m_scrollMax; }
  int RememberedPosition(int tab) const;

  // True: all entries of the game's lists; false: only those in use by the map. Call Setup afterwards.
  void SetWorldMode(bool worldMode) { m_worldMode = worldMode; }
  bool WorldMode() const { return m_worldMode; }

  int LastEntry() const { return m_lastEntry; }
  // The highest entry number drawn: the last line of the tab's list.
  int EntryLimit() const { return m_entryLimit; }

  // Works out the page the shown tab shows from the scroll position on a
  // surface `width` pixels wide (cells while the cell's centre + 80 lies left
  // of the right edge, at most 50) and loads each cell's sprite (EntrySprite).
  // A page the same as the one prepared last, with no art loaded since, loads
  // nothing again. Run when
  // the tab, the mode, the position, the width or the map's entries change,
  // before drawing.
  void Prepare(const PaletteSources& sources, int width);
  // Clears the surface and draws the prepared page: pictures fitted to
  // 80 x 62, the selection overlay on the picture of `pickNumber`, labels
  // green for `highlight`, yellow for the pick, white otherwise (-1: none).
  // Reads no file.
  void Draw(drawing::Surface& surface, int32_t pickNumber, int32_t highlight) const;
  // Prepare for the surface's width, then Draw.
  void Draw(drawing::Surface& surface, const PaletteSources& sources, int32_t pickNumber, int32_t highlight);

  // The entry drawn in cell slot c, -1 for an empty cell or outside 0..49.
  int32_t CellEntry(int c) const;
  const std::array<int32_t, kPaletteCellSlots>& CellSlots() const { return m_slots; }
  // The entry under panel x: -1 for an empty cell, for x left of the panel and for cell Cells().
  int32_t EntryAt(int x) const;

  // Shows tile n on the TILES tab, as "show the tile under the pointer" does:
  // switches to all entries (in map-entries mode positions count in-use
  // tiles, so tile n would not be the one shown), sets the tab up, and moves
  // the position to n, kept within the range and remembered. The caller then
  // draws with n as the highlight.
  void ShowTile(int n, const PaletteSources& sources);

 private:
  bool InUse(const PaletteSources& sources, int32_t n) const;
  // The first entry drawn, or -1 when there is none.
  int32_t FirstEntry(const PaletteSources& sources) const;

  int m_tab = kTabItems;
  bool m_worldMode = true;
  int m_lastEntry = 0;
  int m_entryLimit = 0;
  int m_scrollMin = 1;
  int m_scrollMax = 1;
  int m_scrollPos = 1;
  int m_cells = 8;
  std::array<int, kPaletteTabCount> m_remembered{};
  std::array<int32_t, kPaletteCellSlots> m_slots{};
  // The prepared page: its tab, the sprite cache's art generation after it
  // was loaded, and each cell's sprite (null for an empty cell).
  int m_preparedTab = -1;
  uint64_t m_preparedArt = 0;
  std::array<const sprites::CFrame*, kPaletteCellSlots> m_sprites{};
};

}  // namespace zorvil::view
