// The checks of single records: prototypes, art, places, scripts and inventories.
#include <string>

#include "mapcheck/CheckContext.h"
#include "sprites/FrmSet.h"

namespace zorvil::mapcheck {

namespace {

using std::to_string;

// Critter art keeps its list index in bits 0-11 (the higher bits carry animation codes).
constexpr uint32_t kCritterIndexMask = 0xFFF;
// For the other art types the low 16 bits are the index.
constexpr uint32_t kArtIndexMask = 0xFFFF;

struct ArtRef {
  uint32_t type;
  uint32_t index;
};
// The type has to be known before the index can be cut out. Low bits of 0x1005 mean index 5 for a
// critter, but 4101 for any other type.
ArtRef ArtOf(const CheckedRecord& r) {
  const uint32_t fid = r.view.RawFrmId();
  const uint32_t type = gamedata::ArtType(fid);
  return {type, fid & (type == gamedata::kCritters ? kCritterIndexMask : kArtIndexMask)};
}

// Shows a file word as the signed number it most likely was: 0xFFFFFFFF becomes "-1".
std::string Signed(uint32_t word) { return to_string(int32_t(word)); }

}  // namespace

void CheckUnknownPrototype(const CheckContext& c, ProblemSink& sink) {
  for (const CheckedRecord& r : c.records) {
    const ProtoInfo* info = c.game.Proto(r.type, r.number);
    if (info == nullptr) {
      const uint32_t count = c.game.ProtoListCount(r.type);
      // The reasons go from the broadest to the narrowest: a type the game does not have, then
      // number 0, then a number past the list. Without the middle case, number 0 would be
      // explained by the length of a list it does not exceed.
      sink.Add(r,
               {r.type >= uint32_t(gamedata::kProtoTypeCount) ? "the game has no prototypes of this type"
                : r.number == 0                               ? "prototype number 0 names none"
                                : "the " + TypeWord(r.type) + " prototype list has " + to_string(count) + " entries"});
    } else if (!info->found) {
      sink.Add(r, {"its PRO file is missing"});
    }
  }
}

void CheckMissingArt(const CheckContext& c, ProblemSink& sink) {
  for (const CheckedRecord& r : c.records) {
    const ArtRef art = ArtOf(r);
    if (art.type >= uint32_t(gamedata::kProtoTypeCount)) {
      sink.Add(r, {"art type " + to_string(art.type) + " is not one that map objects use"});
      continue;
    }
    const uint32_t count = c.game.ArtListCount(art.type);
    // CheckUnlistedArt reports these records by the same count, so no record gets both the error
    // and the note.
    if (count == 0) continue;  // no list at all: a note of its own
    const ArtInfo* info = c.game.Art(art.type, art.index);
    const std::string what = TypeWord(art.type) + " art " + to_string(art.index);
    // From here the tests go from no entry, to an empty entry, to a named file that is missing.
    // The null test must stay first because the others read the entry.
    if (info == nullptr) {
      sink.Add(r, {what + " is past the list's " + to_string(count) + " entries"});
    } else if (!info->listed) {
      sink.Add(r, {what + " has an empty list entry"});
    } else if (!info->found) {
      sink.Add(r, {"the file of " + what + " (" + c.game.ArtName(art.type, art.index) + ") is missing"});
    }
  }
}

void CheckUnlistedArt(const CheckContext& c, ProblemSink& sink) {
  for (const CheckedRecord& r : c.records) {
    const ArtRef art = ArtOf(r);
    if (art.type < uint32_t(gamedata::kProtoTypeCount) && c.game.ArtListCount(art.type) == 0) {
      sink.Add(r, {TypeWord(art.type)});
    }
  }
}

void CheckRecordElevation(const CheckContext& c, ProblemSink& sink) {
  for (const CheckedRecord& r : c.records) {
    // Compares the elevation word in the record with the group the walk found it in. A record
    // among the objects of elevation 1 whose word is 0 gives the values "1" and "0", in the order
    // the sentence expects. Inventory entries are compared too.
    const uint32_t named = r.view.Word(mapdoc::kElevationField);
    if (named != uint32_t(r.view.Elevation())) sink.Add(r, {to_string(r.view.Elevation()), Signed(named)});
  }
}

void CheckHexRange(const CheckContext& c, ProblemSink& sink) {
  for (const CheckedRecord& r : c.records) {
    // For an entry, r.hex is the owner's, so without the first test a holder off the grid would be
    // reported again for each thing it carries.
    if (!r.view.IsInventoryEntry() && !gamedata::HexNumberOnGrid(r.hex)) sink.Add(r, {to_string(r.hex)});
  }
}

void CheckEntryHex(const CheckContext& c, ProblemSink& sink) {
  for (const CheckedRecord& r : c.records) {
    // Inventory entries carry -1; 0 is read the same way and taken as none too.
    if (r.view.IsInventoryEntry() && r.view.RawHex() != gamedata::kNoHex && r.view.RawHex() != 0) {
      // Shows the entry's own word; r.hex would give the owner's hex, which the sink already uses
      // as the place.
      sink.Add(r, {to_string(r.view.RawHex())});
    }
  }
}

void CheckObjectScript(const CheckContext& c, ProblemSink& sink) {
  const uint32_t count = c.game.ScriptCount();
  for (const CheckedRecord& r : c.records) {
    const uint32_t index = r.view.GetScriptListIndex();
    // The index counts from 0: with 10 entries, 9 passes and 10 is reported. kNoScript has to be
    // let through first, as it stands for no script and not for a place in the list.
    if (index != mapdoc::CScriptBuf::kNoScript && index >= count) sink.Add(r, {Signed(index), to_string(count)});
  }
}

void CheckAmount(const CheckContext& c, ProblemSink& sink) {
  for (const CheckedRecord& r : c.records) {
    if (!r.view.IsInventoryEntry()) continue;
    const uint32_t amount = r.view.GetAmount();
    // The amount is unsigned, so a negative word fails the upper bound and is shown with its sign.
    // 1000000 itself still passes; 1000001 does not.
    if (amount == 0 || amount > kMaxSaneAmount) sink.Add(r, {Signed(amount), to_string(kMaxSaneAmount)});
  }
}

void CheckInventoryCount(const CheckContext& c, ProblemSink& sink) {
  const bool version1 = c.parts.map.IsVersion1();
  for (const CheckedRecord& r : c.records) {
    const uint32_t field = r.view.GetInventoryCount();
    // Compares the record's own field with the entries the object set finds for the record at that
    // position.
    const size_t held = c.parts.objects.Entries(r.view.Pos()).size();
    if (held == field) continue;
    // The first game's rule: one prototype's inventory holds one entry more than its field says.
    constexpr uint32_t kExtraEntryProto = 146;
    // In a version 1 map, a field of 2 with 3 entries passes for this number, while 2 or 4 entries
    // are judged by the plain rule. The field is widened before the addition so that, with a
    // 64-bit size_t, the largest word does not wrap to 0.
    if (version1 && r.number == kExtraEntryProto && held == size_t(field) + 1) continue;
    sink.Add(r, {Signed(field), to_string(held)});
  }
}

namespace {
// A wall that does not block is no wall to the checks below, so objects may stand on its hex.
bool IsWall(const CheckedRecord& r) { return r.type == gamedata::kWalls && r.blocks; }
bool StandsInWalls(const CheckedRecord& r) { return r.type == gamedata::kCritters || r.type == gamedata::kItems; }
// The same prototype with the same direction and frame: one object placed twice.
bool SamePlacement(const CheckedRecord& a, const CheckedRecord& b) {
  // The prototype word covers type and number together. Hex and elevation are not compared, so
  // callers must pass records of one place, as the groups of ForEachSharedHex are.
  return a.view.Word(mapdoc::kProtoField) == b.view.Word(mapdoc::kProtoField) &&
         a.view.GetDirection() == b.view.GetDirection() && a.view.GetFrameNumber() == b.view.GetFrameNumber();
}
// The first blocking wall among byPlace[first, last), or nullptr.
const CheckedRecord* FirstWall(const CheckContext& c, size_t first, size_t last) {
  for (size_t i = first; i < last; ++i) {
    if (IsWall(c.records[c.byPlace[i]])) return &c.records[c.byPlace[i]];
  }
  return nullptr;
}
}  // namespace

void CheckDoublePlacement(const CheckContext& c, ProblemSink& sink) {
  c.ForEachSharedHex([&](size_t first, size_t last) {
    for (size_t i = first + 1; i < last; ++i) {
      const CheckedRecord& r = c.records[c.byPlace[i]];
      // Each record is held against those before it on the hex, not just its neighbour, so copies
      // with something else between them are still found. The break gives one problem for each
      // extra copy: three alike give two, and the first is never reported.
      for (size_t j = first; j < i; ++j) {
        if (SamePlacement(c.records[c.byPlace[j]], r)) {
          sink.Add(r, {});
          break;
        }
      }
    }
  });
}

void CheckInWall(const CheckContext& c, ProblemSink& sink) {
  c.ForEachSharedHex([&](size_t first, size_t last) {
    const CheckedRecord* wall = FirstWall(c, first, last);
    if (wall == nullptr) return;
    for (size_t i = first; i < last; ++i) {
      const CheckedRecord& r = c.records[c.byPlace[i]];
      // Each critter or item on the hex gets a problem of its own, and all of them name the same
      // wall, the first one in walk order.
      if (StandsInWalls(r)) sink.Add(r, {c.NameOf(*wall)});
    }
  });
}

namespace {
// Blocks that add nothing a designer must look at: blocker markers (invisible
// objects that only block) doubling another block, and doors, which stand in
// their doorway's wall.
bool ExpectedBlock(const CheckContext& c, const CheckedRecord& r) {
  if (sprites::CFrmSet::BlockerKind(r.type, r.number) != sprites::CFrmSet::kNotBlocker) return true;
  // The subtype is compared for scenery alone, because kPortal is a scenery subtype. A scenery
  // record with an unknown prototype is not taken for a door and counts as an ordinary block.
  if (r.type != gamedata::kScenery) return false;
  const ProtoInfo* proto = c.game.Proto(r.type, r.number);
  return proto != nullptr && proto->subtype == gamedata::kPortal;
}
}  // namespace

void CheckBlockedHex(const CheckContext& c, ProblemSink& sink) {
  // Critters and items in walls are their own warning; a double placement too.
  c.ForEachSharedHex([&](size_t first, size_t last) {
    const bool walled = FirstWall(c, first, last) != nullptr;
    const CheckedRecord* blocker = nullptr;
    for (size_t i = first; i < last; ++i) {
      const CheckedRecord& r = c.records[c.byPlace[i]];
      // A record passed over here also never becomes the blocker that others are measured against.
      // On a hex with a door and one wall, the door is skipped and the wall stands alone, so
      // nothing is reported.
      if (!r.blocks || (walled && StandsInWalls(r)) || ExpectedBlock(c, r)) continue;
      // The first counted blocker stays the reference for the whole hex. With blockers A, B and a
      // copy of A, B is reported against A, while the copy is left to CheckDoublePlacement.
      if (blocker != nullptr && !SamePlacement(*blocker, r)) sink.Add(r, {c.NameOf(*blocker)});
      if (blocker == nullptr) blocker = &r;
    }
  });
}

void CheckExitGrid(const CheckContext& c, ProblemSink& sink) {
  for (const CheckedRecord& r : c.records) {
    if (r.type != gamedata::kMisc || !gamedata::IsExitGridNumber(r.number)) continue;
    // A negative map number leads off the area maps (to the world); its place is not used.
    if (int32_t(r.view.Word(kExitMapField)) < 0) continue;
    const uint32_t elevation = r.view.Word(kExitElevationField);
    const int32_t hex = int32_t(r.view.Word(kExitHexField));
    // Unsigned, so a negative elevation fails here as well. The hex is judged only when the
    // elevation is good, which gives at most one problem for each exit grid.
    if (elevation >= uint32_t(gamedata::ElevationSet::kMaxElevations)) {
      sink.Add(r, {"destination elevation " + Signed(elevation) + " (elevations are 0 to 2)"});
    } else if (!gamedata::HexNumberOnGrid(hex)) {
      sink.Add(r, {"destination hex " + to_string(hex) + " (hexes are 0 to 39999)"});
    }
  }
}

void CheckDoorFrame(const CheckContext& c, ProblemSink& sink) {
  for (const CheckedRecord& r : c.records) {
    if (r.type != gamedata::kScenery) continue;
    const ProtoInfo* proto = c.game.Proto(r.type, r.number);
    if (proto == nullptr || proto->subtype != gamedata::kPortal) continue;
    const ArtRef art = ArtOf(r);
    // Art of another type is not looked up, and CheckMissingArt deals with art that is missing;
    // only a door with known scenery art has its frame judged.
    const ArtInfo* info = art.type == gamedata::kScenery ? c.game.Art(art.type, art.index) : nullptr;
    // A frame count of 0 or less says nothing about the sprite and must stop here: 0 would report
    // any door, and a negative count would turn into a huge number in the cast below.
    if (info == nullptr || !info->found || info->framesPerDirection <= 0) continue;
    const uint32_t frame = r.view.GetFrameNumber();
    // Frames count from 0, so a sprite with 10 frames allows 0 to 9 and frame 10 is reported.
    if (frame >= uint32_t(info->framesPerDirection)) sink.Add(r, {Signed(frame), to_string(info->framesPerDirection)});
  }
}

}  // namespace zorvil::mapcheck
