#pragma once
// How an object of the map looks on screen: the sprite and the frame it is
// drawn with and the box that frame covers. The renderer draws with it and the
// tools pick and band-select with it, so what is hit is what is drawn: an open
// door by its open frame, a blocker by its marker, an object whose sprite is
// missing by the placeholder.

#include <cstdint>
#include <optional>
#include <span>

#include "view/ViewState.h"

namespace zorvil::mapdoc {
class RecordView;
}
namespace zorvil::sprites {
class CFrame;
class CFrmSet;
}  // namespace zorvil::sprites

namespace zorvil::view {


// Where frame (d, f) of a sprite standing on a hex lands on the map surface:
// its bottom centre at the hex centre plus the direction's shift plus the
// object's pixel offsets, minus the scroll position. Worked in 64 bits so that
// no offset read from a file can overflow.
struct SpritePlace {
  int64_t x = 0;
  int64_t y = 0;
  int w = 0;
  int h = 0;
};
SpritePlace PlaceOnHex(const sprites::CFrame& sprite, int d, int f, int32_t hexNumber, int64_t offsetX, int64_t offsetY,
                       int32_t scrollX, int32_t scrollY);

// The fields of an object record that say how it looks.
struct ObjectFields {
  uint32_t protoId = 0;
  uint32_t frmId = 0;
  int32_t hex = 0;
  uint32_t direction = 0;
  uint32_t frame = 0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  uint32_t flags = 0;

  static ObjectFields Of(const mapdoc::RecordView& record);
  // From a record's bytes (a clip's record); words the bytes lack read as 0.
  static ObjectFields Of(std::span<const uint8_t> record);
  // The direction and frame numbers as the sprite queries take them.
  int Direction() const;
  int Frame() const;
  // The blocker kind of the prototype (sprites::CFrmSet::BlockerKind): not 0 for objects drawn as markers.
  int BlockerKind() const;
};

// Whether the view's flags show the object: a blocker under its marker
// layer, any other object under the layer of its art's type (of its
// prototype's type when the art names no object type).
bool ObjectShown(const ObjectFields& object, const ViewState& view);

// The sprite an object is drawn with when its art is there: its own sprite
// for the art identifier (a critter's animation file), a blocker's marker
// (the variant for objects that let shots or light through). nullptr when the
// art identifier names no sprite slot. The sprite may be one that is not loaded.
const sprites::CFrame* ObjectSprite(sprites::CFrmSet& frames, const ObjectFields& object);

struct ObjectLook {
  const sprites::CFrame* sprite = nullptr;  // never null in a look
  int direction = 0;                        // the direction and frame drawn
  int frame = 0;
  // The box the frame covers, in world pixels at full size.
  int64_t left = 0;
  int64_t top = 0;
  int w = 0;
  int h = 0;
  // Drawn as the editor's markers are (a blocker's marker, a placeholder):
  // kept at a readable size on a small picture.
  bool marker = false;

  // The box on a map surface whose top-left pixel is world (scroll x, scroll y).
  SpritePlace At(int32_t scrollX, int32_t scrollY) const { return {left - scrollX, top - scrollY, w, h}; }
};

// How the object looks: its sprite at the frame and direction the record
// names, placed by its hex, the sprite's shift and its pixel offsets; a
// blocker's marker on its hex; and, for an object whose sprite is missing
// (not loaded: no art list entry, no file, or a file that was refused), the
// placeholder on its hex when `placeholders` is set. nullopt when nothing is
// shown for it.
std::optional<ObjectLook> LookOf(sprites::CFrmSet& frames, const ObjectFields& object, bool placeholders);

}  // namespace zorvil::view
