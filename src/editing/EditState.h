#pragma once
// The editing state of a map window and the plain input values its tools take.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/Surface.h"
#include "editing/ToolMode.h"
#include "mapdoc/ObjSet.h"
#include "view/Palette.h"

namespace zorvil::editing {

// The object type a pick from this palette tab places (view::kTabItems to
// kTabMisc are the object types, 4 being tile numbers): inventory pictures
// stand for items.
inline constexpr int ObjectTypeOfPick(int tab) { return tab == view::kTabInventory ? view::kTabItems : tab; }

// What the palette hands the drawing tools: the palette tab and an entry
// number, -1 for none.
struct PalettePick {
  int tab = view::kTabItems;
  int32_t number = -1;
  friend bool operator==(const PalettePick&, const PalettePick&) = default;
};

enum class Button { None, Left, Right, Middle };

// Modifier keys held with a mouse event, as bits.
enum Modifier : unsigned { kModNone = 0, kModShift = 1, kModCtrl = 2, kModAlt = 4 };

// A mouse event on the map panel: the button pressed or released (None for a
// move), the modifiers held and the panel pixel.
struct MouseInput {
  Button button = Button::None;
  unsigned modifiers = kModNone;
  drawing::Point at;
  bool doubleClick = false;  // the second press of a double click
};

// Key codes the keyboard handlers take; the values are the window platform's
// key numbers, so the window passes its key codes straight through.
enum KeyCode : int {
  kKeySpace = 0x20,
  kKeyComma = 0x2C,   // the "<" key unshifted
  kKeyPeriod = 0x2E,  // the ">" key unshifted
  kKeyLess = 0x3C,
  kKeyGreater = 0x3E,
  kKeyB = 0x42,
  kKeyH = 0x48,
  kKeyP = 0x50,
  kKeyY = 0x59,
  kKeyZ = 0x5A,
  kKeyEscape = 0x01000000,
  kKeyReturn = 0x01000004,
  kKeyEnter = 0x01000005,
  kKeyDelete = 0x01000007,
  kKeyLeft = 0x01000012,
  kKeyUp = 0x01000013,
  kKeyRight = 0x01000014,
  kKeyDown = 0x01000015,
  kKeyShift = 0x01000020,
  kKeyControl = 0x01000021,
  kKeyAlt = 0x01000023,
  kKeyF5 = 0x01000034,
};

// No object was selected last by a point click.
inline constexpr int kNoObjectType = 255;

// What the tools share between events: the pointer, the preview drawn last,
// the palette's pick, the object picked last, random drawing and the
// drawing direction. A drag keeps its own state (tools/Tool.h).
struct EditState {
  drawing::Point pointerPoint;
  drawing::Point pointerTile;
  drawing::Point pointerHex;
  unsigned pointerModifiers = kModNone;  // the modifiers held with the last pointer event
  // Where the last placement or tile preview was drawn; none after a redraw without one.
  std::optional<drawing::Point> previewPosition;
  PalettePick pick;
  // The palette's own state that the pick returns to when random drawing ends:
  // the tab shown and the entry picked in the palette itself (-1: none).
  int paletteTab = view::kTabItems;
  int32_t paletteEntry = -1;
  // The object selected last by a point click: its record, art type and prototype number.
  std::optional<mapdoc::RecordKey> lastSelected;
  int lastSelectedType = kNoObjectType;
  uint32_t lastSelectedProto = 0;
  int presetIndex = -1;      // the draw preset in use; -1 while random drawing is off
  int drawingDirection = 0;  // 0 to 5
};

}  // namespace zorvil::editing
