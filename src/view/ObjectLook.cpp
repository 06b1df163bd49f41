/*
 * Turns an object record into a sprite, a frame and a box in world pixels. The record is first
 * reduced to plain fields, read through a record view or from raw bytes, so the later steps do not
 * depend on where it came from. The sprite is then chosen from those fields, with blockers
 * branching off to marker art before the art identifier is looked at, and placed on its hex.
 * Visibility is a separate question: LookOf does not consult the view's flags, so a caller that
 * respects them has to ask ObjectShown as well.
 */
#include "view/ObjectLook.h"

#include <algorithm>

#include "drawing/Geometry.h"
#include "gamedata/Bytes.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/RecordView.h"
#include "sprites/FrmSet.h"

namespace zorvil::view {

using sprites::CFrame;
using sprites::CFrmSet;

namespace {

// Values above INT32_MAX stop there instead of turning negative in the cast: 0xFFFFFFFF gives
// 2147483647, not -1.
int Clamped(uint32_t v) { return int(std::min<uint32_t>(v, INT32_MAX)); }

}  // namespace

SpritePlace PlaceOnHex(const CFrame& sprite, int d, int f, int32_t hexNumber, int64_t offsetX, int64_t offsetY,
                       int32_t scrollX, int32_t scrollY) {
  const drawing::Point centre = drawing::HexToScreen(gamedata::HexColumn(hexNumber), gamedata::HexRow(hexNumber));
  SpritePlace place;
  place.w = sprite.FrameWidth(d, f);
  place.h = sprite.FrameHeight(d, f);
  // The 64-bit first operand widens the whole sum. Halving rounds down, so a frame 5 wide starts 2
  // pixels left of the anchor point.
  place.x = int64_t{centre.x} + sprite.ShiftX(d) + offsetX - scrollX - place.w / 2;
  place.y = int64_t{centre.y} + sprite.ShiftY(d) + offsetY - scrollY - place.h;
  return place;
}

ObjectFields ObjectFields::Of(const mapdoc::RecordView& record) {
  // The values fill the struct by position, so their order has to follow the declaration order of
  // ObjectFields, here and in the overload below.
  return {record.Word(mapdoc::kProtoField), record.RawFrmId(),      record.RawHex(),      record.GetDirection(),
          record.GetFrameNumber(),          record.GetOffsetX(),    record.GetOffsetY(),  record.GetFlags()};
}

ObjectFields ObjectFields::Of(std::span<const uint8_t> record) {
  const auto word = [&](size_t offset) {
    // A word must fit whole: in a 10-byte record the word at offset 8 would end at 12, so it reads
    // as 0.
    return offset + 4 <= record.size() ? gamedata::ReadBE32(record.data() + offset) : uint32_t{0};
  };
  return {word(mapdoc::kProtoField),
          word(mapdoc::kFrmField),
          int32_t(word(mapdoc::kHexField)),
          word(mapdoc::kDirectionField),
          word(mapdoc::kFrameField),
          int32_t(word(mapdoc::kOffsetXField)),
          int32_t(word(mapdoc::kOffsetYField)),
          word(mapdoc::kFlagsField)};
}

int ObjectFields::Direction() const { return Clamped(direction); }
int ObjectFields::Frame() const { return Clamped(frame); }

int ObjectFields::BlockerKind() const {
  const mapdoc::TypedId proto = mapdoc::SplitProtoId(protoId);
  return CFrmSet::BlockerKind(proto.type, proto.index);
}

bool ObjectShown(const ObjectFields& object, const ViewState& view) {
  const int kind = object.BlockerKind();
  if (kind != CFrmSet::kNotBlocker) return view.Visible(kind);
  // The sprite types 0 to 5 index the object layers' flags directly.
  uint32_t layer = gamedata::ArtType(object.frmId);
  // Art of a type beyond the object layers falls back on the prototype's type; if that is beyond
  // them too, the object counts as hidden.
  if (layer > gamedata::kMisc) layer = mapdoc::SplitProtoId(object.protoId).type;
  return layer <= gamedata::kMisc && view.Visible(int(layer));
}

const CFrame* ObjectSprite(CFrmSet& frames, const ObjectFields& object) {
  const int kind = object.BlockerKind();
  if (kind != CFrmSet::kNotBlocker) {
    // Either flag alone is enough to select the variant marker.
    const bool variant = (object.flags & (mapdoc::kShootThruFlag | mapdoc::kLightThruFlag)) != 0;
    const std::optional<size_t> slot = CFrmSet::MarkerSprite(kind, variant);
    return slot ? &frames.Frame(CFrmSet::kIntrface, *slot) : nullptr;
  }
  const uint32_t type = gamedata::ArtType(object.frmId);
  if (type >= CFrmSet::kIntrface) return nullptr;
  size_t slot = object.frmId & 0xFFFF;
  if (type == CFrmSet::kCritters) {
    // For critters the low half of the identifier is not the slot; the sprite set works it out
    // from the whole identifier, and may find none.
    const std::optional<size_t> critterSlot = frames.CritterSlot(object.frmId);
    if (!critterSlot) return nullptr;
    slot = *critterSlot;
  }
  return &frames.Frame(type, slot);
}

std::optional<ObjectLook> LookOf(CFrmSet& frames, const ObjectFields& object, bool placeholders) {
  const CFrame* sprite = ObjectSprite(frames, object);
  ObjectLook look;
  SpritePlace place;
  // No slot and a slot without a loaded sprite are treated alike, so a blocker whose marker is not
  // loaded also ends at the placeholder.
  if (sprite != nullptr && sprite->Loaded()) {
    look.sprite = sprite;
    if (object.BlockerKind() != CFrmSet::kNotBlocker) {
      look.marker = true;
      // Markers stand on the hex itself: the record's own pixel offsets do not move them.
      place = PlaceOnHex(*sprite, 0, 0, object.hex, 0, 0, 0, 0);
    } else {
      look.direction = object.Direction();
      look.frame = object.Frame();
      // Scroll is passed as 0 to keep the box in world pixels; ObjectLook::At subtracts the scroll
      // position later.
      place = PlaceOnHex(*sprite, look.direction, look.frame, object.hex, object.offsetX, object.offsetY, 0, 0);
    }
  } else {
    // The placeholder marks the hex, wherever the object's offsets would have put its sprite.
    if (!placeholders || !frames.Placeholder().Loaded()) return std::nullopt;
    // The look only points at a sprite obtained from `frames`, so it must not be used after that
    // set is gone.
    look.sprite = &frames.Placeholder();
    look.marker = true;
    place = PlaceOnHex(*look.sprite, 0, 0, object.hex, 0, 0, 0, 0);
  }
  look.left = place.x;
  look.top = place.y;
  look.w = place.w;
  look.h = place.h;
  return look;
}

}  // namespace zorvil::view
