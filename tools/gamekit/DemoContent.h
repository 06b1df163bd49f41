#pragma once
// The demo game's content apart from its pictures: prototype numbers and
// designs, the name lists, the message files and the script list. The art
// indexes here follow the order of the art functions in DemoArt.h.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/MapTypes.h"

namespace zorvil::gamekit::demo {

using gamedata::kCritters;
using gamedata::kIntrface;
using gamedata::kInven;
using gamedata::kItems;
using gamedata::kMisc;
using gamedata::kScenery;
using gamedata::kTiles;
using gamedata::kWalls;

// Prototype numbers (1-based lines of each type's proto list).
namespace item {
enum : uint32_t {
  LeatherArmour = 1,
  ChainMail,
  Backpack,
  Chest,
  HealingPotion,
  Herbs,
  ShortSword,
  Crossbow,
  Spear,
  Bolts,
  Rope,
  Ruby,
  GoldCoins,
  IronKey,
  RustyKey,
  Footlocker,
  Count = Footlocker
};
}
namespace critter {
enum : uint32_t { Guard = 1, Captain, Villager, Hound, CaveHound, Count = CaveHound };
}
namespace scenery {
enum : uint32_t {
  Boulder = 1,
  RockPile,
  Stones,
  Oak,
  Pine,
  Bush,
  Crate,
  Barrel,
  Well,
  Table,
  Bed,
  Signpost,
  LampPost,
  DoorY,  // a door in a wall running along tile y
  DoorX,  // a door in a wall running along tile x
  Stairs,
  Trapdoor,
  Ladder,
  Lift,
  Stalagmite,
  Crystals,
  CaveRock,
  Campfire,
  Stump,
  Flowers,
  Grave,
  Haystack,
  Chair,
  Bookshelf,
  CellarLadder,
  Hatch,
  ExitGridBlocker = 49,
  Blocker = 67,
  Blocker2 = 128,
  LightBlocker = 141,
  SaiBlocker = 344,
  Count = 344
};
}
namespace wall {
// Pieces per material: running along tile x (X), along tile y (Y), corner,
// window X, window Y, doorway X, doorway Y.
enum Piece : uint32_t { X = 0, Y, Corner, WindowX, WindowY, DoorX, DoorY };
enum Material : uint32_t { Stone = 0, Wood = 1, Brick = 2 };
inline constexpr uint32_t Of(Material m, Piece p) { return 1 + 7 * uint32_t(m) + uint32_t(p); }
enum : uint32_t {
  CaveX = 22,
  CaveY,
  FenceX,
  FenceY,
  PalisadeX,
  PalisadeY,
  Ruin,
  Blocker = 621,
  Blocker2 = 622,
  Count = 622
};
}  // namespace wall
namespace misc {
enum : uint32_t {
  Marker = 1,
  Spatial,
  LightSource,
  BloodPool,
  ScrollBlocker = 5,
  Scorch,
  Footprints,
  ScrollBlocker2 = 12,
  ExitGrid = 16,  // 16..21 point the six hex directions
  ExitGridUp = 22,
  ExitGridDown = 23,
  Count = 25
};
}
// Tile numbers (lines of the tile list).
namespace tile {
enum : uint16_t {
  Grid = 0,
  None = 1,
  Grass = 2,  // 2..5
  Dirt = 6,   // 6..8
  Cobble = 9,
  Planks = 11,
  Flagstone = 13,
  Cave = 15,  // 15..17
  Water = 18,
  Sand = 19,
  Roof = 21,  // 21..23
  Thatch = 24,
  Slate = 26,
  Count = 28
};
}
// Critter art: list entries, animation codes and weapon codes of the art identifier.
namespace critterart {
enum : uint32_t { Guard = 0, Hound = 1, Villager = 2 };
enum : uint32_t { Stand = 0, Walk = 1, Fall = 20, Dead = 33 };
inline constexpr uint32_t kSpear = 4;
// The art identifier of a critter: direction code 0 for the all-directions
// file, 1..6 for the file of one direction.
inline constexpr uint32_t Fid(uint32_t entry, uint32_t animation = Stand, uint32_t weapon = 0,
                              uint32_t directionCode = 0) {
  return (kCritters << 24) | (directionCode << 28) | (animation << 16) | (weapon << 12) | entry;
}
}  // namespace critterart

// Lines of scripts\scripts.lst.
namespace script {
enum : int32_t {
  Town = 0,
  Door,
  Chest,
  Guard,
  Hound,
  Villager,
  Sign,
  Well,
  Ladder,
  Trapdoor,
  Lift,
  Bookcase,
  Campfire,
  Grave,
  CaveHound,
  GateTrigger,
  DayNight,
  Crystals,
  Lamp,
  Outpost,
  Barrel,
  Count
};
}

// Object flags the designs use.
inline constexpr uint32_t kNoBlock = 0x00000010;
inline constexpr uint32_t kLightThru = 0x20000000;
inline constexpr uint32_t kShootThru = 0x80000000;

// One prototype: the fields of its PRO file and its two messages.
struct ProtoDesign {
  uint32_t type = 0;
  uint32_t number = 0;
  std::string name;
  std::string description;
  uint32_t artIndex = 0;  // into the type's art list (critters: the list entry)
  uint32_t flags = 0;
  uint32_t subtype = 0;     // items and scenery
  uint32_t invenIndex = 0;  // items: into the inven list
  uint32_t aiPacket = 0;    // critters
  uint32_t team = 0;
  uint32_t hitPoints = 0;
  uint32_t bonusHitPoints = 0;

  uint32_t Fid() const { return (type << 24) | artIndex; }
  uint32_t NameMsg() const { return 100 * number; }
};

// Every prototype of the demo game, by type and number.
class DemoProtos {
 public:
  DemoProtos();
  // Throws std::out_of_range for a number outside the type's list.
  const ProtoDesign& Get(uint32_t type, uint32_t number) const;
  const std::vector<ProtoDesign>& OfType(uint32_t type) const { return m_protos.at(type); }
  // The PRO file's bytes.
  std::vector<uint8_t> ProBytes(const ProtoDesign& design) const;

 private:
  std::array<std::vector<ProtoDesign>, 6> m_protos;
};

// The file name of prototype `number`: "00000012.pro".
std::string ProFileName(uint32_t number);

// A type's proto list: one PRO file name per prototype.
std::vector<std::string> ProtoListLines(const DemoProtos& protos, uint32_t type);

// The text of a type's MSG file: a comment, then the name (100 * number) and
// the description (+ 1) of every prototype. `older` gives the version that a
// patch replaces (one item name differs).
std::string MsgFileText(const DemoProtos& protos, uint32_t type, bool older = false);
// MSG file names by type: pro_item.msg ... pro_misc.msg.
std::string MsgFileName(uint32_t type);

// The lines of scripts\scripts.lst: name, ";" and description, "#" and a comment.
std::vector<std::string> ScriptListLines();

// The scenery art list's length and the lines that must stand at fixed places:
// the object palette shows scenery prototype 49 by art entry 915, and line 188
// is longer than 42 characters so that the editor cuts it to the file name.
inline constexpr size_t kSceneryArtLines = 916;
inline constexpr size_t kBookshelfArtLine = 187;
inline constexpr size_t kExitGridBlockerArtLine = 915;

// The replacement for the prototype found loose in the data folder: the
// hound, tamed and stronger than the archived one.
ProtoDesign LooseHound(const DemoProtos& protos);

}  // namespace zorvil::gamekit::demo
