/*
 * Builds the demo game's prototype tables in memory and turns them into PRO bytes, list lines and
 * message text. Small factory functions fill one ProtoDesign each, a function per type gathers
 * them in number order, and the DemoProtos constructor stores the six lists and checks that order.
 * The prototype number ties the outputs together: it gives the list position, the PRO file name
 * and the message numbers, so moving an entry changes all three. The output functions read the
 * finished tables and do not alter them.
 */
#include "gamekit/DemoContent.h"

#include <cstdio>
#include <stdexcept>

#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"

namespace zorvil::gamekit::demo {

namespace {

// Both art indexes equal the 1-based number itself, whereas tiles use number - 1. Renumbering an
// item therefore also moves its entries in both art lists. Items get kNoBlock unless the caller
// passes other flags.
ProtoDesign Item(uint32_t number, std::string name, std::string description, uint32_t subtype,
                 uint32_t flags = kNoBlock) {
  ProtoDesign d;
  d.type = kItems;
  d.number = number;
  d.name = std::move(name);
  d.description = std::move(description);
  d.artIndex = number;  // the items art list and the inven list follow the prototypes
  d.invenIndex = number;
  d.subtype = subtype;
  d.flags = flags;
  return d;
}

// The rows must stand in the order of the item enum, without gaps. The Chest and the Footlocker
// pass flags 0 and so lose the default kNoBlock, while the Backpack, of the same subtype 1, keeps
// it.
std::vector<ProtoDesign> Items() {
  return {
      Item(item::LeatherArmour, "Leather Armour", "Boiled leather, stitched twice over the chest.", 0),
      Item(item::ChainMail, "Chain Mail", "Rings of iron riveted shut. Heavy, but it turns a blade.", 0),
      Item(item::Backpack, "Backpack", "A canvas pack with a leather flap.", 1),
      Item(item::Chest, "Chest", "A sturdy oak chest with iron bands.", 1, 0),
      Item(item::HealingPotion, "Healing Potion", "A red draught that closes wounds.", 2),
      Item(item::Herbs, "Healing Herbs", "A bundle of bitter leaves. Chew them slowly.", 2),
      Item(item::ShortSword, "Short Sword", "A guard's sword, well kept.", 3),
      Item(item::Crossbow, "Crossbow", "A light crossbow with a goat's-foot lever.", 3),
      Item(item::Spear, "Spear", "An ash shaft with a leaf-shaped iron head.", 3),
      Item(item::Bolts, "Crossbow Bolts", "Short bolts with red fletching.", 4),
      Item(item::Rope, "Rope", "Fifty feet of hemp rope.", 5),
      Item(item::Ruby, "Ruby", "A cut stone, deep red.", 5),
      Item(item::GoldCoins, "Gold Coins", "The coins of the valley.", 5),
      Item(item::IronKey, "Iron Key", "The key to the house door.", 6),
      Item(item::RustyKey, "Rusty Key", "An old key. It may fit the cellar.", 6),
      Item(item::Footlocker, "Footlocker", "A green footlocker, property of the town guard.", 1, 0),
  };
}

// The art entry is passed separately from the number, so several critters can share one set of
// pictures. Flags and subtype stay 0.
ProtoDesign Critter(uint32_t number, std::string name, std::string description, uint32_t art, uint32_t ai,
                    uint32_t team, uint32_t hp, uint32_t bonus) {
  ProtoDesign d;
  d.type = kCritters;
  d.number = number;
  d.name = std::move(name);
  d.description = std::move(description);
  d.artIndex = art;
  d.aiPacket = ai;
  d.team = team;
  d.hitPoints = hp;
  d.bonusHitPoints = bonus;
  return d;
}

// After the art entry, each row gives the AI packet, team, hit points and bonus hit points: the
// Town Guard has packet 1, team 1, 30 and 5. The guard, the captain and the Hound share team 1,
// while the Cave Hound has team 4. A hex escape in a string swallows every hex digit that follows
// it, so a coded letter standing before a to f or a digit needs the literal split there; the r and
// n used here end the escape by themselves.
std::vector<ProtoDesign> Critters() {
  // The villager's description holds letters outside ASCII, coded in the
  // OEM code page (CP437: 0x94 is o-umlaut, 0x81 u-umlaut), as the game's
  // texts are; the editor converts them when ConvertStrings is on.
  return {
      Critter(critter::Guard, "Town Guard", "A guard in the red of the town watch.", critterart::Guard, 1, 1, 30, 5),
      Critter(critter::Captain, "Guard Captain", "The captain of the watch. He has seen it all.", critterart::Guard, 2,
              1, 45, 10),
      Critter(critter::Villager, "Villager", "J\x94rg, the miller from Gr\x81nwald. He sells flour.",
              critterart::Villager, 5, 2, 15, 0),
      Critter(critter::Hound, "Hound", "The guard's hound, lean and watchful.", critterart::Hound, 8, 1, 12, 0),
      Critter(critter::CaveHound, "Cave Hound", "A wild hound that lairs in the caves.", critterart::Hound, 9, 4, 18,
              2),
  };
}

// Defaults to subtype 5 and no flags, so unlike items and misc objects, scenery carries kNoBlock
// only where a row asks for it.
ProtoDesign Scenery(uint32_t number, std::string name, std::string description, uint32_t art, uint32_t subtype = 5,
                    uint32_t flags = 0) {
  ProtoDesign d;
  d.type = kScenery;
  d.number = number;
  d.name = std::move(name);
  d.description = std::move(description);
  d.artIndex = art;
  d.subtype = subtype;
  d.flags = flags;
  return d;
}

// Rows 1 to 31 have to follow the scenery enum without gaps, because SceneryAll finds its models
// by position in this list. The five blockers at the end have scattered numbers and are placed by
// number instead. Art entries may be shared: both ladders use 17, and the Trapdoor and the Hatch
// use 16.
std::vector<ProtoDesign> SceneryDesigns() {
  using namespace scenery;
  return {
      Scenery(Boulder, "Boulder", "A big grey boulder.", 0),
      Scenery(RockPile, "Rock Pile", "Rocks heaped up by the field's edge.", 1),
      Scenery(Stones, "Stones", "A few loose stones.", 2, 5, kNoBlock),
      Scenery(Oak, "Oak Tree", "An old oak with a wide crown.", 3),
      Scenery(Pine, "Pine Tree", "A tall pine.", 4),
      Scenery(Bush, "Bush", "A thick green bush.", 5),
      Scenery(Crate, "Crate", "A wooden crate, nailed shut.", 6),
      Scenery(Barrel, "Barrel", "A barrel of rainwater.", 7),
      Scenery(Well, "Well", "The town well. The water is cold and clear.", 8),
      Scenery(Table, "Table", "A kitchen table with a jug and a plate.", 9),
      Scenery(Bed, "Bed", "A bed with a red woollen blanket.", 10),
      // "Gr\x81nwald M\x81hle": u-umlauts in the OEM code page.
      Scenery(Signpost, "Signpost", "It reads: Gr\x81nwald M\x81hle, 2 miles.", 11),
      Scenery(LampPost, "Lamp Post", "An oil lamp on an iron post.", 12, 5, kLightThru),
      Scenery(DoorY, "Wooden Door", "A heavy door of oak boards.", 13, 0),
      Scenery(DoorX, "Wooden Door", "A heavy door of oak boards.", 14, 0),
      Scenery(Stairs, "Stone Stairs", "Steps cut from grey stone.", 15, 1),
      Scenery(Trapdoor, "Trapdoor", "A trapdoor over a ladder into the cellar.", 16, 3, kNoBlock),
      Scenery(Ladder, "Ladder", "A ladder up to the floor above.", 17, 4),
      Scenery(Lift, "Lift", "A cage on a rope that goes up to the surface.", 18, 2),
      Scenery(Stalagmite, "Stalagmite", "Rock that grew up from the cave floor.", 19),
      Scenery(Crystals, "Crystals", "Violet crystals that glow in the dark.", 20, 5, kLightThru),
      Scenery(CaveRock, "Cave Rock", "A great lump of rock.", 21),
      Scenery(Campfire, "Campfire", "A fire ring with glowing logs.", 26, 5, kLightThru),
      Scenery(Stump, "Tree Stump", "All that is left of a tree.", 27),
      Scenery(Flowers, "Flowers", "Wild flowers.", 28, 5, kNoBlock),
      Scenery(Grave, "Grave", "An old grave. The name has worn away.", 29),
      Scenery(Haystack, "Haystack", "Hay for the winter.", 30),
      Scenery(Chair, "Chair", "A plain wooden chair.", 31),
      Scenery(Bookshelf, "Bookshelf", "Shelves of old books.", kBookshelfArtLine),
      Scenery(CellarLadder, "Ladder", "A ladder up out of the cellar.", 17, 4),
      Scenery(Hatch, "Hatch", "A hatch in the floor with a ladder down.", 16, 3, kNoBlock),
      Scenery(ExitGridBlocker, "Exit Grid Blocker", "Keeps the player from walking past the exit.",
              kExitGridBlockerArtLine),
      Scenery(Blocker, "Blocker", "An invisible block.", 22),
      Scenery(Blocker2, "Blocker", "An invisible block that lets light through.", 23, 5, kLightThru),
      Scenery(LightBlocker, "Light", "A light source without a picture.", 24, 5, kNoBlock),
      Scenery(SaiBlocker, "SAI Blocker", "Critters do not walk past this point.", 25, 5, kNoBlock),
  };
}

// The scenery list is long (the blockers stand at fixed numbers); the lines
// between the designed prototypes hold variants of the ordinary scenery.
std::vector<ProtoDesign> SceneryAll() {
  // Works in two passes: the designs go to their fixed places first, then the gaps are filled with
  // copies. The 36 designs leave 308 of the 344 numbers to fill.
  const std::vector<ProtoDesign> designs = SceneryDesigns();
  std::vector<ProtoDesign> all(scenery::Count);
  // Indexed by the number itself, hence one extra slot with 0 unused, while the list called all is
  // indexed by number - 1.
  std::vector<bool> given(scenery::Count + 1, false);
  for (const ProtoDesign& d : designs) {
    // The checked access throws for a number above Count, and also for 0, since 0 - 1 wraps to a
    // huge unsigned value.
    all.at(d.number - 1) = d;
    given.at(d.number) = true;
  }
  // Variants of plain scenery only (no doors, ladders or blockers).
  const uint32_t models[] = {scenery::Boulder,  scenery::RockPile, scenery::Oak,       scenery::Pine,
                             scenery::Bush,     scenery::Crate,    scenery::Barrel,    scenery::Stump,
                             scenery::Haystack, scenery::CaveRock, scenery::Stalagmite};
  // Counts filled gaps rather than prototype numbers, so the cycle through the models carries on
  // unbroken across a fixed blocker.
  size_t next = 0;
  for (uint32_t n = 1; n <= scenery::Count; ++n) {
    if (given[n]) continue;
    // The copy keeps the model's art, subtype and flags. A model's position must equal its number
    // - 1, so a new model has to come from the gapless first 31 rows.
    ProtoDesign d = designs.at(models[next % std::size(models)] - 1);
    // Numbering starts at 2 because the model itself counts as the first. Number 32 is the first
    // gap and becomes "Boulder 2"; after the 11 models have had their turn, number 43 becomes
    // "Boulder 3".
    const uint32_t variant = uint32_t(next / std::size(models)) + 2;
    d.number = n;
    d.name += " " + std::to_string(variant);
    d.description += " (Variant " + std::to_string(variant) + ".)";
    all[n - 1] = d;
    ++next;
  }
  return all;
}

// The name is copied, not moved, because the description is built from it as well.
ProtoDesign Wall(uint32_t number, std::string name, uint32_t art, uint32_t flags = 0) {
  ProtoDesign d;
  d.type = kWalls;
  d.number = number;
  d.name = name;
  d.description = "A piece of " + name + ".";
  d.artIndex = art;
  d.flags = flags;
  return d;
}

// Puts together 21 material pieces, 7 single designs, numbered copies up to 620, and the two
// blockers at 621 and 622.
std::vector<ProtoDesign> Walls() {
  std::vector<ProtoDesign> designs;
  const char* const materials[] = {"Stone", "Wooden", "Brick"};
  const char* const pieces[] = {"Wall (X)",   "Wall (Y)",    "Wall Corner", "Window (X)",
                                "Window (Y)", "Doorway (X)", "Doorway (Y)"};
  // Material must be the outer loop so that the entries come out in the order wall::Of numbers
  // them. A brick Window (X) has m = 2 and p = 3, which gives number 1 + 14 + 3 = 18 and art 17.
  for (uint32_t m = 0; m < 3; ++m)
    for (uint32_t p = 0; p < 7; ++p) {
      const bool window = p == wall::WindowX || p == wall::WindowY;
      designs.push_back(Wall(wall::Of(wall::Material(m), wall::Piece(p)), std::string(materials[m]) + " " + pieces[p],
                             7 * m + p, window ? kLightThru : 0));
    }
  designs.push_back(Wall(wall::CaveX, "Cave Wall (X)", 21));
  // Art jumps from 21 to 24 here because entries 22 and 23 belong to the two blockers below; from
  // this row on, the art index is one more than the number - 1 used before.
  designs.push_back(Wall(wall::CaveY, "Cave Wall (Y)", 24));
  designs.push_back(Wall(wall::FenceX, "Fence (X)", 25, kShootThru | kLightThru));
  designs.push_back(Wall(wall::FenceY, "Fence (Y)", 26, kShootThru | kLightThru));
  designs.push_back(Wall(wall::PalisadeX, "Palisade (X)", 27));
  designs.push_back(Wall(wall::PalisadeY, "Palisade (Y)", 28));
  designs.push_back(Wall(wall::Ruin, "Ruined Wall", 29, kLightThru));
  // Fixed at 28 before the copies are added. The models are read from designs while all grows, so
  // copies are never made from copies.
  const size_t modelCount = designs.size();
  std::vector<ProtoDesign> all = designs;
  for (uint32_t n = uint32_t(modelCount) + 1; n < wall::Blocker; ++n) {
    // Number 29 takes model 0 and becomes "Stone Wall (X) 2". The last copy, 620, takes model 619
    // % 28 = 3 with suffix 619 / 28 + 1 = 23, giving "Stone Window (X) 23".
    ProtoDesign d = designs[(n - 1) % modelCount];
    d.number = n;
    d.name += " " + std::to_string((n - 1) / modelCount + 1);
    // Rebuilt from the new name, so that the description carries the suffix too.
    d.description = "A piece of " + d.name + ".";
    all.push_back(d);
  }
  // The factory's "A piece of ..." text does not suit an invisible wall, so both blockers replace
  // it. They must be added after the copies, in this order, to land on 621 and 622.
  ProtoDesign blocker = Wall(wall::Blocker, "Wall Blocker", 22);
  blocker.description = "An invisible wall.";
  ProtoDesign blocker2 = Wall(wall::Blocker2, "Wall Blocker", 23, kShootThru);
  blocker2.description = "An invisible wall that arrows fly through.";
  all.push_back(blocker);
  all.push_back(blocker2);
  return all;
}

// The array is sized by tile::Count. Raising Count without adding a name would leave a null
// pointer, from which a std::string must not be built; a surplus name does not compile.
std::vector<ProtoDesign> Tiles() {
  const char* const names[tile::Count] = {
      "Grid",       "No Tile",    "Grass",      "Grass",      "Grass",  "Grass",  "Dirt",
      "Dirt",       "Dirt",       "Cobbles",    "Cobbles",    "Planks", "Planks", "Flagstones",
      "Flagstones", "Cave Floor", "Cave Floor", "Cave Floor", "Water",  "Sand",   "Sand",
      "Roof Tiles", "Roof Tiles", "Roof Tiles", "Thatch",     "Thatch", "Slate",  "Slate"};
  std::vector<ProtoDesign> all;
  for (uint32_t i = 0; i < tile::Count; ++i) {
    ProtoDesign d;
    d.type = kTiles;
    // Prototype numbers start at 1 but tile numbers at 0. Cobbles, tile 9, is therefore prototype
    // 10, while its art index and its description use 9.
    d.number = i + 1;
    d.name = names[i];
    d.description = std::string(names[i]) + ", tile " + std::to_string(i) + ".";
    d.artIndex = i;
    all.push_back(d);
  }
  return all;
}

// Takes kNoBlock by default, and the rows in Miscs leave it at that.
ProtoDesign Misc(uint32_t number, std::string name, std::string description, uint32_t art, uint32_t flags = kNoBlock) {
  ProtoDesign d;
  d.type = kMisc;
  d.number = number;
  d.name = std::move(name);
  d.description = std::move(description);
  d.artIndex = art;
  d.flags = flags;
  return d;
}

// The numbers are written out by hand around the exit grids, so they must run on without a gap: 1
// to 15 here, 16 to 21 from the loop, then 22 to 25. Repeated kinds share art, as with the three
// Map Markers on entry 6.
std::vector<ProtoDesign> Miscs() {
  const char* const directions[] = {"north-east", "east", "south-east", "south-west", "west", "north-west"};
  std::vector<ProtoDesign> all = {
      Misc(1, "Map Marker", "A flag that marks a place on the map.", 6),
      Misc(2, "Spatial Trigger", "A ring where a script wakes up.", 7),
      Misc(3, "Light Source", "A light without a body.", 8),
      Misc(4, "Blood Pool", "Dried blood.", 9),
      Misc(5, "Scroll Blocker", "The view does not scroll past this point.", 12),
      Misc(6, "Scorch Mark", "The ground is burnt black here.", 10),
      Misc(7, "Footprints", "Tracks in the dirt.", 11),
      Misc(8, "Map Marker", "Another flag.", 6),
      Misc(9, "Blood Pool", "Fresh blood.", 9),
      Misc(10, "Scorch Mark", "Ashes.", 10),
      Misc(11, "Spatial Trigger", "A second trigger ring.", 7),
      Misc(12, "Scroll Blocker", "The view does not scroll past this point.", 12),
      Misc(13, "Map Marker", "A third flag.", 6),
      Misc(14, "Light Source", "A dim light.", 8),
      Misc(15, "Footprints", "Paw prints.", 11),
  };
  // The loop index serves as offset from misc::ExitGrid, as direction and as art entry at once: d
  // = 2 gives prototype 20 - 2 = 18, "south-east", art 2.
  for (uint32_t d = 0; d < 6; ++d)
    all.push_back(
        Misc(misc::ExitGrid + d, "Exit Grid", std::string("Leaves the map to the ") + directions[d] + ".", d));
  all.push_back(Misc(misc::ExitGridUp, "Exit Grid", "Leads to the level above.", 13));
  all.push_back(Misc(misc::ExitGridDown, "Exit Grid", "Leads to the level below.", 13));
  all.push_back(Misc(24, "Map Marker", "A flag for the map maker.", 6));
  all.push_back(Misc(25, "Light Source", "A bright light.", 8));
  return all;
}

}  // namespace

// Fills each list and then verifies that entry i has number i + 1 and the right type. Get and
// ProtoListLines depend on this, so a misplaced row stops construction with std::logic_error
// instead of pairing a number with the wrong design.
DemoProtos::DemoProtos() {
  m_protos[kItems] = Items();
  m_protos[kCritters] = Critters();
  m_protos[kScenery] = SceneryAll();
  m_protos[kWalls] = Walls();
  m_protos[kTiles] = Tiles();
  m_protos[kMisc] = Miscs();
  for (uint32_t type = 0; type < 6; ++type)
    for (size_t i = 0; i < m_protos[type].size(); ++i)
      if (m_protos[type][i].number != i + 1 || m_protos[type][i].type != type)
        throw std::logic_error("demo prototypes of type " + std::to_string(type) + " are out of order");
}

// An unknown type throws from at(). Number 0 has to be refused explicitly, since number - 1 would
// wrap. The returned reference points into this object's list and must not outlive it.
const ProtoDesign& DemoProtos::Get(uint32_t type, uint32_t number) const {
  const std::vector<ProtoDesign>& list = m_protos.at(type);
  if (number < 1 || number > list.size()) throw std::out_of_range("no demo prototype " + std::to_string(number));
  return list[number - 1];
}

// Reads just the design passed in, not the stored lists, so a changed copy such as the one from
// LooseHound can be written as well.
std::vector<uint8_t> DemoProtos::ProBytes(const ProtoDesign& d) const {
  ProBuilder pro(d.type, d.number);
  pro.NameMsg(d.NameMsg()).Fid(d.Fid()).Flags(d.flags);
  // The inventory picture lives in another art list, so its identifier carries kInven in the top
  // byte instead of the item type that Fid() puts there.
  if (d.type == kItems) pro.Subtype(d.subtype).InvenFid((uint32_t{kInven} << 24) | d.invenIndex);
  if (d.type == kScenery) pro.Subtype(d.subtype);
  if (d.type == kCritters) pro.AiPacket(d.aiPacket).Team(d.team).HitPoints(d.hitPoints, d.bonusHitPoints);
  return pro.Bytes();
}

std::string ProFileName(uint32_t number) {
  // The width of 8 is a minimum. The largest uint32_t has 10 digits, which with ".pro" and the
  // terminator takes 15 of the 16 bytes.
  char name[16];
  std::snprintf(name, sizeof name, "%08u.pro", number);
  return name;
}

// Line n names prototype n, because the constructor has checked the order of the list.
std::vector<std::string> ProtoListLines(const DemoProtos& protos, uint32_t type) {
  std::vector<std::string> lines;
  for (const ProtoDesign& d : protos.OfType(type)) lines.push_back(ProFileName(d.number));
  return lines;
}

// The names stand in the order of the type values, items first and misc last. The index is not
// checked, so type must be 0 to 5.
std::string MsgFileName(uint32_t type) {
  static const char* const names[] = {"pro_item.msg", "pro_crit.msg", "pro_scen.msg",
                                      "pro_wall.msg", "pro_tile.msg", "pro_misc.msg"};
  return names[type];
}

// Type selects the heading as well as the list, and kinds must keep the same order as the names in
// MsgFileName.
std::string MsgFileText(const DemoProtos& protos, uint32_t type, bool older) {
  static const char* const kinds[] = {"items", "critters", "scenery", "walls", "tiles", "misc objects"};
  std::string text = std::string("# Names and descriptions of the ") + kinds[type] + " prototypes.\r\n";
  text += "# {100 x number}{}{name}, {100 x number + 1}{}{description}\r\n\r\n";
  std::vector<MsgEntry> entries;
  for (const ProtoDesign& d : protos.OfType(type)) {
    // Works on a copy, so the older wording reaches this text alone and the stored design keeps
    // its name.
    std::string name = d.name;
    // The archive's own copy has the name that the patch corrects.
    if (older && type == kItems && d.number == item::GoldCoins) name = "Gold Coin";
    // Gold Coins, number 13, gets its name under 1300 and its description under 1301. Since
    // numbers rise through the list, the entries come out in ascending order.
    entries.push_back({d.NameMsg(), name, ""});
    entries.push_back({d.NameMsg() + 1, d.description, ""});
  }
  return text + MsgText(entries);
}

// Positions count from 0 and must match the script enum, so "DemoTown.int" is script 0 and
// "barrel.int" is script 20. No check enforces this; a new script needs its line and its enum
// value at the same place. The lines differ in form: letter case varies, some lack the local_vars
// part, and the last is a bare file name.
std::vector<std::string> ScriptListLines() {
  return {
      "DemoTown.int    ; Demo town: map script                # local_vars=2",
      "door.int        ; House door: opens with the iron key  # local_vars=1",
      "Chest.int       ; Treasure chest with a needle trap    # local_vars=2",
      "GUARD.INT       ; Town guard: stands watch and talks   # local_vars=4",
      "hound.int       ; Hound: follows the guard",
      "villager.int    ; Villager: sells flour                # local_vars=3",
      "sign.int        ; Reads the signpost",
      "well.int        ; Draws water from the well            # local_vars=0",
      "ladder.int      ; Climbs between floors",
      "trapdoor.int    ; Cellar trapdoor                      # local_vars=1",
      "lift.int        ; Cave lift",
      "BOOKCASE.INT    ; Hidden lever behind the books        # local_vars=1",
      "campfire.int    ; Campfire: burns at night",
      "grave.int       ; Old grave",
      "cavehnd.int     ; Cave hound: attacks on sight         # local_vars=2",
      "gate.int        ; Trigger at the town gate",
      "daynight.int    ; Timer: night and day                 # local_vars=1",
      "crystal.int     ; Glowing crystals",
      "lamp.int        ; Street lamp",
      "Outpost.int     ; Outpost: map script                  # local_vars=1",
      "barrel.int",
  };
}

// Starts from a copy of the stored hound, so the table keeps the original. Team goes from 1 to 2,
// the villager's, hit points from 12 to 20 and the bonus from 0 to 4. The number stays 4, so the
// file name "00000004.pro" and the messages 400 and 401 still apply.
ProtoDesign LooseHound(const DemoProtos& protos) {
  ProtoDesign d = protos.Get(kCritters, critter::Hound);
  d.team = 2;
  d.hitPoints = 20;
  d.bonusHitPoints = 4;
  return d;
}

}  // namespace zorvil::gamekit::demo
