// The demo game's maps, laid out in tile and hex coordinates. A tile (tx, ty)
// holds the hexes (2tx + 1 .. 2tx + 2, 2ty .. 2ty + 1); wall pieces running
// along tile x stand on hex (2tx + 1, 2ty) of the row boundary ty, pieces
// running along tile y on hex (2tx, 2ty) of the column boundary tx, and corner
// posts on hex (2tx, 2ty - 1) at the tile corner. Objects are stored in
// drawing order (back to front), as the renderer paints them in file order.

#include "gamekit/DemoMaps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "gamekit/DemoArt.h"
#include "gamekit/DemoCanvas.h"
#include "gamekit/MapBuilder.h"

namespace zorvil::gamekit::demo {

namespace {

struct Hex {
  int x;
  int y;
};
Hex XWall(int tx, int ty) { return {2 * tx + 1, 2 * ty}; }
Hex YWall(int tx, int ty) { return {2 * tx, 2 * ty}; }
Hex Corner(int tx, int ty) { return {2 * tx, 2 * ty - 1}; }
int HexNumber(Hex h) { return gamedata::HexNumber(h.x, h.y); }

// The hex's centre on the screen (the editor's geometry), for the drawing order.
std::pair<int, int> HexScreen(Hex h) {
  const auto half = [](int v) { return v >> 1; };
  return {4816 - 32 * half(h.x + 1) - 16 * half(h.x) + 16 * h.y, 11 + 12 * half(h.x) + 12 * h.y};
}

// Objects lying flat are drawn before standing ones on the same screen row.
enum class Layer { Flat = 0, Standing = 1 };

class MapPlan {
 public:
  MapPlan(const DemoProtos& protos, uint32_t version, int elevations, const std::string& fileName)
      : m_protos(protos), m_builder(version), m_version(version) {
    std::string name = fileName;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    m_builder.Name(name).Elevations(elevations);
  }

  MapBuilder& Builder() { return m_builder; }
  uint32_t Version() const { return m_version; }
  const DemoProtos& Protos() const { return m_protos; }

  // A record of a prototype with the prototype's art and flags (and a
  // critter's AI packet, team and hit points).
  MapObject Make(uint32_t type, uint32_t number) const {
    const ProtoDesign& d = m_protos.Get(type, number);
    MapObject object = type == kItems      ? MapObject::Item(ItemSubtype(d.subtype), number)
                       : type == kCritters ? MapObject::Critter(number)
                       : type == kScenery  ? MapObject::Scenery(ScenerySubtype(d.subtype), number)
                       : type == kWalls    ? MapObject::Wall(number)
                                           : MapObject::Misc(number);
    object.Frm(d.Fid()).Flags(d.flags);
    if (type == kCritters) object.Word(0x68, d.aiPacket).Word(0x6C, d.team).Word(0x74, d.hitPoints + d.bonusHitPoints);
    return object;
  }

  void Place(int elevation, Hex at, MapObject object, Layer layer = Layer::Standing) {
    object.At(at.x, at.y);
    const auto [sx, sy] = HexScreen(at);
    m_placed.push_back({elevation, sy, int(layer), sx, m_order++, std::move(object)});
  }
  void Place(int elevation, Hex at, uint32_t type, uint32_t number, uint32_t direction = 0,
             Layer layer = Layer::Standing) {
    Place(elevation, at, Make(type, number).Facing(direction), layer);
  }

  // A script entry of a kind; returns its identifier.
  uint32_t Script(int kind, int32_t index, std::map<int, uint32_t> words = {}) {
    const uint32_t number = m_scriptNumbers[size_t(kind)]++;
    m_builder.Script(kind, number, index, std::move(words));
    return (uint32_t(kind) << 24) | number;
  }
  // An object that runs a script: kind 4 for critters, 3 for everything else.
  MapObject& WithScript(MapObject& object, int32_t index) {
    const int kind = object.Type() == kCritters ? 4 : 3;
    return object.Script(Script(kind, index, {{15, uint32_t(index) % 5}}), uint32_t(index));
  }

  // Floors and roofs.
  void Floor(int elevation, int tx, int ty, uint16_t n) { m_builder.Floor(elevation, tx, ty, n); }
  void Roof(int elevation, int tx, int ty, uint16_t n) { m_builder.Roof(elevation, tx, ty, n); }

  std::vector<uint8_t> Bytes() {
    std::stable_sort(m_placed.begin(), m_placed.end(), [](const Placed& a, const Placed& b) {
      return std::tie(a.elevation, a.sy, a.layer, a.sx, a.order) < std::tie(b.elevation, b.sy, b.layer, b.sx, b.order);
    });
    for (Placed& p : m_placed) m_builder.Add(p.elevation, std::move(p.object));
    m_placed.clear();
    return m_builder.Bytes();
  }

 private:
  struct Placed {
    int elevation;
    int sy;
    int layer;
    int sx;
    int order;
    MapObject object;
  };
  const DemoProtos& m_protos;
  MapBuilder m_builder;
  uint32_t m_version;
  std::vector<Placed> m_placed;
  int m_order = 0;
  std::array<uint32_t, 5> m_scriptNumbers{};
};

// A ground texture that varies from tile to tile without a visible pattern.
uint16_t Variant(uint16_t first, int count, int tx, int ty, uint32_t seed) {
  const double r = Random01(uint32_t(tx), uint32_t(ty), seed);
  if (count == 4) return uint16_t(first + (r < 0.4 ? 0 : r < 0.8 ? 1 : r < 0.9 ? 2 : 3));
  return uint16_t(first + int(r * count));
}

// Which piece stands at a place of a wall: the walls of a building run along
// its four edges; `choose` may put a window or a doorway in place of a wall.
enum class Edge { Back, Front, Right, Left };  // tile-y edges at y0 / y1 + 1, tile-x edges at x0 / x1 + 1

struct Building {
  int x0, y0, x1, y1;  // the tiles inside
  wall::Material material;
  std::function<wall::Piece(Edge edge, int along)> choose;
};

// Hexes of the wall pieces, with the piece standing there.
std::vector<std::pair<Hex, uint32_t>> WallPieces(const Building& b) {
  std::vector<std::pair<Hex, uint32_t>> pieces;
  const auto piece = [&](Edge e, int along, wall::Piece plain) {
    const wall::Piece chosen = b.choose ? b.choose(e, along) : plain;
    return wall::Of(b.material, chosen == wall::X && plain == wall::Y ? wall::Y : chosen);
  };
  for (int tx = b.x0; tx <= b.x1; ++tx) {
    pieces.push_back({XWall(tx, b.y0), piece(Edge::Back, tx, wall::X)});
    pieces.push_back({XWall(tx, b.y1 + 1), piece(Edge::Front, tx, wall::X)});
  }
  for (int ty = b.y0; ty <= b.y1; ++ty) {
    pieces.push_back({YWall(b.x0, ty), piece(Edge::Right, ty, wall::Y)});
    pieces.push_back({YWall(b.x1 + 1, ty), piece(Edge::Left, ty, wall::Y)});
  }
  for (int tx : {b.x0, b.x1 + 1})
    for (int ty : {b.y0, b.y1 + 1}) pieces.push_back({Corner(tx, ty), wall::Of(b.material, wall::Corner)});
  return pieces;
}

void PlaceBuilding(MapPlan& plan, int elevation, const Building& b) {
  for (const auto& [hex, number] : WallPieces(b)) plan.Place(elevation, hex, kWalls, number);
}

// Weapons carry their ammunition: count at 0x58, the ammo's prototype at 0x5C
// (-1 for a weapon that takes none).
MapObject Loaded(MapObject weapon, uint32_t count, uint32_t ammo) {
  return weapon.Word(0x58, count).Word(0x5C, ammo == 0 ? 0xFFFFFFFF : (kItems << 24) | ammo);
}

// Where a ladder, stairs or lift leads: elevation and hex at 0x58, the map at
// 0x5C (version-19 ladders have no room for the map).
MapObject& LeadsTo(MapObject& object, uint32_t version, int elevation, Hex to, uint32_t map = 0) {
  object.Word(0x58, (uint32_t(elevation) << 29) | uint32_t(HexNumber(to)));
  const bool shortLadder = version == 19 && object.Type() == kScenery &&
                           (object.Subtype() == uint32_t(ScenerySubtype::LadderDown) ||
                            object.Subtype() == uint32_t(ScenerySubtype::LadderUp));
  if (!shortLadder) object.Word(0x5C, map);
  return object;
}

// An exit grid: map number, player position, elevation and direction on arrival.
MapObject ExitTo(const MapPlan& plan, uint32_t number, uint32_t map, Hex arrival, uint32_t elevation, uint32_t facing) {
  return plan.Make(kMisc, number)
      .Word(0x58, map)
      .Word(0x5C, uint32_t(HexNumber(arrival)))
      .Word(0x60, elevation)
      .Word(0x64, facing);
}

// A door standing open, as the editor's "Open/Close object" leaves it: the
// last frame, moved by the sum of the frame offsets, letting everything through.
MapObject OpenDoor(const MapPlan& plan, uint32_t number, bool alongY) {
  const DemoSprite door = DoorArt(alongY).sprite;
  int x = 0, y = 0;
  for (const SpriteFrame& f : door.directions[0]) x += f.offsetX, y += f.offsetY;
  const ProtoDesign& d = plan.Protos().Get(kScenery, number);
  return plan.Make(kScenery, number)
      .Frame(uint32_t(door.framesPerDirection - 1))
      .Offset(x, y)
      .Flags(d.flags | 0xA0000010)
      .Word(0x58, 1);
}

void Header(MapPlan& plan, Hex start, uint32_t facing, int32_t mapScript, uint32_t mapNumber) {
  plan.Builder()
      .HeaderWord(0x14, uint32_t(HexNumber(start)))  // where the player enters
      .HeaderWord(0x18, 0)                           // on elevation 0
      .HeaderWord(0x1C, facing)
      .HeaderWord(0x24, uint32_t(mapScript + 1))  // the map script: a 1-based line of the script list
      .HeaderWord(0x2C, 1)                        // light, as on the games' maps
      .HeaderWord(0x34, mapNumber)
      .HeaderWord(0x38, 302400);  // game time of the map's last visit
}

// ---- The town ----------------------------------------------------------------

constexpr uint32_t kTownMap = 0, kOutpostMap = 1;

void TownGround(MapPlan& plan) {
  for (int ty = 0; ty < 100; ++ty)
    for (int tx = 0; tx < 100; ++tx) plan.Floor(0, tx, ty, Variant(tile::Grass, 4, tx, ty, 1));
  // The road along tile x, a lane to the house door and the square.
  for (int tx = 30; tx < 80; ++tx)
    for (int ty = 52; ty <= 53; ++ty) plan.Floor(0, tx, ty, Variant(tile::Dirt, 3, tx, ty, 2));
  for (int ty = 46; ty <= 51; ++ty) plan.Floor(0, 49, ty, Variant(tile::Dirt, 3, 49, ty, 3));
  for (int tx = 50; tx <= 54; ++tx)
    for (int ty = 44; ty <= 49; ++ty) plan.Floor(0, tx, ty, uint16_t(tile::Cobble + (tx + ty) % 2));
  // A pond with a sandy shore.
  for (int tx = 54; tx <= 60; ++tx)
    for (int ty = 37; ty <= 42; ++ty) {
      const double dx = (tx - 57) / 3.4, dy = (ty - 39.5) / 2.9;
      const double d = dx * dx + dy * dy;
      if (d < 0.55)
        plan.Floor(0, tx, ty, tile::Water);
      else if (d < 1.1)
        plan.Floor(0, tx, ty, Variant(tile::Sand, 2, tx, ty, 4));
    }
}

const Building kHouse{42, 44, 48, 49, wall::Stone, [](Edge e, int along) {
                        if (e == Edge::Left && along == 47) return wall::DoorY;
                        if ((e == Edge::Front && (along == 44 || along == 47)) || (e == Edge::Back && along == 45))
                          return wall::WindowX;
                        if (e == Edge::Right && (along == 46 || along == 48)) return wall::WindowY;
                        return e == Edge::Back || e == Edge::Front ? wall::X : wall::Y;
                      }};
const Building kUpperFloor{42, 44, 48, 49, wall::Wood, [](Edge e, int along) {
                             if ((e == Edge::Front || e == Edge::Back) && along % 2 == 0) return wall::WindowX;
                             if ((e == Edge::Left || e == Edge::Right) && along == 47) return wall::WindowY;
                             return e == Edge::Back || e == Edge::Front ? wall::X : wall::Y;
                           }};

// Hexes where one floor leads to another.
constexpr Hex kLadderUp{85, 95};    // ground floor, against the right wall
constexpr Hex kHatch{86, 95};       // upper floor, above it
constexpr Hex kTrapdoor{101, 101};  // by the lane, into the cellar
constexpr Hex kCellarLadder{101, 100};
constexpr Hex kLiftBottom{105, 105};  // in the cave
constexpr Hex kLiftTop{121, 93};      // on the ground below the pond

void TownElevation0(MapPlan& plan) {
  const uint32_t v = plan.Version();
  for (int tx = kHouse.x0; tx <= kHouse.x1; ++tx)
    for (int ty = kHouse.y0; ty <= kHouse.y1; ++ty) {
      plan.Floor(0, tx, ty, uint16_t(tile::Planks + (tx % 2)));
      plan.Roof(0, tx, ty, Variant(tile::Roof, 3, tx, ty, 5));
    }
  PlaceBuilding(plan, 0, kHouse);

  // The door, shut, with its script.
  MapObject door = plan.Make(kScenery, scenery::DoorY);
  plan.Place(0, YWall(49, 47), plan.WithScript(door, script::Door));

  // Inside: bed, table and chair, bookshelf, chest, ladder, barrel, captain.
  plan.Place(0, {87, 90}, kScenery, scenery::Bed);
  plan.Place(0, {90, 94}, kScenery, scenery::Table);
  plan.Place(0, {92, 94}, kScenery, scenery::Chair, 4);
  MapObject shelf = plan.Make(kScenery, scenery::Bookshelf);
  plan.Place(0, {91, 89}, plan.WithScript(shelf, script::Bookcase));
  MapObject chest = plan.Make(kItems, item::Chest);
  plan.WithScript(chest, script::Chest)
      .Word(0x4C, 10)
      .Holding(2, plan.Make(kItems, item::HealingPotion))
      .Holding(50, plan.Make(kItems, item::GoldCoins))
      .Holding(1, plan.Make(kItems, item::RustyKey))
      // A container as the last entry keeps an inventory of its own.
      .Holding(1, plan.Make(kItems, item::Backpack)
                      .Holding(1, plan.Make(kItems, item::Rope))
                      .Holding(1, plan.Make(kItems, item::Ruby)));
  plan.Place(0, {93, 92}, chest);
  MapObject ladder = plan.Make(kScenery, scenery::Ladder);
  LeadsTo(ladder, v, 1, kHatch);
  plan.Place(0, kLadderUp, plan.WithScript(ladder, script::Ladder));
  MapObject barrel = plan.Make(kScenery, scenery::Barrel);
  plan.Place(0, {96, 98}, plan.WithScript(barrel, script::Barrel));
  MapObject captain = plan.Make(kCritters, critter::Captain).Facing(2);
  plan.WithScript(captain, script::Guard)
      .Holding(1, Loaded(plan.Make(kItems, item::ShortSword), 0, 0))
      .Holding(1, plan.Make(kItems, item::IronKey).Word(0x58, 7))
      .Holding(12, plan.Make(kItems, item::GoldCoins));
  plan.Place(0, {89, 96}, captain);

  // At the door: the guard with his spear, his hound and the lamp.
  MapObject guard = plan.Make(kCritters, critter::Guard)
                        .Frm(critterart::Fid(critterart::Guard, critterart::Stand, critterart::kSpear))
                        .Facing(3);
  plan.WithScript(guard, script::Guard)
      .Holding(1, Loaded(plan.Make(kItems, item::Spear), 0, 0))
      .Holding(3, plan.Make(kItems, item::Herbs));
  plan.Place(0, {100, 96}, guard);
  MapObject hound = plan.Make(kCritters, critter::Hound).Facing(4);
  plan.Place(0, {102, 98}, plan.WithScript(hound, script::Hound));
  MapObject lamp = plan.Make(kScenery, scenery::LampPost);
  plan.Place(0, {101, 91}, plan.WithScript(lamp, script::Lamp));
  plan.Place(0, {101, 91}, kScenery, scenery::LightBlocker, 0, Layer::Flat);

  // The square: the well with the villager, SAI blockers that keep critters off it.
  MapObject well = plan.Make(kScenery, scenery::Well);
  plan.Place(0, {105, 93}, plan.WithScript(well, script::Well));
  for (Hex h : {Hex{103, 92}, Hex{107, 92}, Hex{103, 95}, Hex{107, 95}})
    plan.Place(0, h, kScenery, scenery::SaiBlocker, 0, Layer::Flat);
  MapObject villager = plan.Make(kCritters, critter::Villager).Facing(5);
  plan.Place(0, {107, 97}, plan.WithScript(villager, script::Villager));
  plan.Place(0, {104, 97}, plan.Make(kItems, item::HealingPotion), Layer::Flat);
  plan.Place(0, {101, 86}, kScenery, scenery::Crate);
  plan.Place(0, {103, 86}, kScenery, scenery::Crate);
  plan.Place(0, {102, 88}, kScenery, scenery::Barrel);
  plan.Place(0, {100, 89}, plan.Make(kItems, item::LeatherArmour), Layer::Flat);
  plan.Place(0, {106, 84}, kScenery, scenery::Haystack);

  // Behind the house: the old grave, a fallen guard with his crossbow.
  MapObject grave = plan.Make(kScenery, scenery::Grave);
  plan.Place(0, {81, 103}, plan.WithScript(grave, script::Grave));
  plan.Place(0, {83, 106}, kScenery, scenery::Flowers, 0, Layer::Flat);
  plan.Place(0, {80, 100}, kScenery, scenery::Flowers, 0, Layer::Flat);
  plan.Place(0, {84, 108}, plan.Make(kItems, item::Herbs), Layer::Flat);
  MapObject fallen =
      plan.Make(kCritters, critter::Guard).Frm(critterart::Fid(critterart::Guard, critterart::Dead)).Facing(1);
  fallen.Holding(1, Loaded(plan.Make(kItems, item::Crossbow), 5, item::Bolts))
      .Holding(7, plan.Make(kItems, item::Bolts).Word(0x58, 7));
  plan.Place(0, {78, 100}, fallen);

  // The trapdoor into the cellar, just outside the front wall.
  MapObject trapdoor = plan.Make(kScenery, scenery::Trapdoor);
  LeadsTo(trapdoor, v, 2, kCellarLadder);
  plan.Place(0, kTrapdoor, plan.WithScript(trapdoor, script::Trapdoor), Layer::Flat);

  // The lift's top by the road.
  MapObject lift = plan.Make(kScenery, scenery::Lift);
  LeadsTo(lift, v, 2, kLiftBottom);
  plan.Place(0, kLiftTop, plan.WithScript(lift, script::Lift));

  // Trees, bushes, rocks; scenery blockers round the big oak (one lets light through).
  plan.Place(0, {78, 96}, kScenery, scenery::Oak);
  for (Hex h : {Hex{77, 96}, Hex{79, 96}, Hex{78, 95}})
    plan.Place(0, h, kScenery, h.x == 79 ? scenery::Blocker2 : scenery::Blocker, 0, Layer::Flat);
  plan.Place(0, {115, 89}, kScenery, scenery::Oak);
  for (Hex h : {Hex{80, 86}, Hex{118, 80}, Hex{121, 99}, Hex{77, 112}, Hex{96, 78}})
    plan.Place(0, h, kScenery, scenery::Pine);
  for (Hex h : {Hex{88, 86}, Hex{110, 90}, Hex{97, 113}, Hex{118, 95}, Hex{79, 92}})
    plan.Place(0, h, kScenery, scenery::Bush);
  plan.Place(0, {92, 82}, kScenery, scenery::Boulder);
  plan.Place(0, {117, 110}, kScenery, scenery::RockPile);
  plan.Place(0, {88, 111}, kScenery, scenery::Stones, 0, Layer::Flat);
  plan.Place(0, {108, 80}, kScenery, scenery::Stump);
  plan.Place(0, {112, 85}, kScenery, scenery::Flowers, 0, Layer::Flat);

  // South of the road: a brick shed with a slate roof, its door open; a
  // fenced garden; an orchard.
  const Building shed{51, 56, 53, 58, wall::Brick, [](Edge e, int along) {
                        if (e == Edge::Left && along == 57) return wall::DoorY;
                        if (e == Edge::Front && along == 52) return wall::WindowX;
                        return e == Edge::Back || e == Edge::Front ? wall::X : wall::Y;
                      }};
  for (int tx = shed.x0; tx <= shed.x1; ++tx)
    for (int ty = shed.y0; ty <= shed.y1; ++ty) {
      plan.Floor(0, tx, ty, uint16_t(tile::Flagstone + (tx + ty) % 2));
      plan.Roof(0, tx, ty, Variant(tile::Slate, 2, tx, ty, 8));
    }
  PlaceBuilding(plan, 0, shed);
  plan.Place(0, YWall(54, 57), OpenDoor(plan, scenery::DoorY, true));
  plan.Place(0, {107, 114}, kScenery, scenery::Crate);
  plan.Place(0, {104, 116}, kScenery, scenery::Barrel);
  plan.Place(0, {109, 110}, kScenery, scenery::Haystack);
  plan.Place(0, {101, 110}, kScenery, scenery::Stump);
  for (int ty = 54; ty <= 57; ++ty) plan.Floor(0, 54, ty, Variant(tile::Dirt, 3, 54, ty, 9));
  const int gx0 = 43, gy0 = 56, gx1 = 47, gy1 = 59;
  for (int tx = gx0; tx <= gx1; ++tx)
    for (int ty = gy0; ty <= gy1; ++ty) plan.Floor(0, tx, ty, Variant(tile::Dirt, 3, tx, ty, 10));
  for (int tx = gx0; tx <= gx1; ++tx) {
    if (tx != 45) plan.Place(0, XWall(tx, gy0), kWalls, wall::FenceX);
    plan.Place(0, XWall(tx, gy1 + 1), kWalls, wall::FenceX);
  }
  for (int ty = gy0; ty <= gy1; ++ty) {
    plan.Place(0, YWall(gx0, ty), kWalls, wall::FenceY);
    plan.Place(0, YWall(gx1 + 1, ty), kWalls, wall::FenceY);
  }
  for (Hex h : {Hex{88, 114}, Hex{91, 116}, Hex{94, 113}, Hex{88, 118}, Hex{93, 118}})
    plan.Place(0, h, kScenery, scenery::Flowers, 0, Layer::Flat);
  for (Hex h : {Hex{90, 113}, Hex{95, 117}}) plan.Place(0, h, kScenery, scenery::Bush);
  for (Hex h : {Hex{99, 122}, Hex{110, 124}, Hex{120, 119}, Hex{117, 127}, Hex{105, 128}})
    plan.Place(0, h, kScenery, scenery::Oak);

  // The pond: wall blockers along its shore (one lets shots through).
  for (int y = 74; y <= 84; y += 2) plan.Place(0, {108, y}, kWalls, wall::Blocker, 0, Layer::Flat);
  for (int x = 109; x <= 119; x += 2)
    plan.Place(0, {x, 86}, kWalls, x == 113 ? wall::Blocker2 : wall::Blocker, 0, Layer::Flat);

  // The campfire with its light, and a scorch mark.
  MapObject fire = plan.Make(kScenery, scenery::Campfire);
  plan.Place(0, {114, 100}, plan.WithScript(fire, script::Campfire));
  plan.Place(0, {114, 100}, kScenery, scenery::LightBlocker, 0, Layer::Flat);
  plan.Place(0, {116, 102}, kMisc, misc::Scorch, 0, Layer::Flat);

  // The road: the signpost, footprints, the gate trigger, and at its end the
  // exit grids to the outpost, flanked by exit grid blockers.
  MapObject sign = plan.Make(kScenery, scenery::Signpost);
  plan.Place(0, {111, 103}, plan.WithScript(sign, script::Sign));
  plan.Place(0, {120, 105}, kMisc, misc::Footprints, 0, Layer::Flat);
  plan.Place(0, {130, 105}, kMisc, misc::Spatial, 0, Layer::Flat);
  plan.Script(1, script::GateTrigger, {{1, uint32_t(HexNumber({130, 105}))}, {2, 3}});
  for (int y = 104; y <= 107; ++y)
    plan.Place(0, {141, y}, ExitTo(plan, misc::ExitGrid + 4, kOutpostMap, {98, 101}, 0, 4), Layer::Flat);
  for (int y : {102, 103, 108, 109}) plan.Place(0, {141, y}, kScenery, scenery::ExitGridBlocker, 0, Layer::Flat);
  plan.Place(0, {66, 105}, kMisc, misc::Marker, 0, Layer::Flat);

  // Scroll blockers keep the view on the town (the two numbers of the game alternate).
  for (int x = 60; x <= 150; x += 3)
    plan.Place(0, {x, 66}, kMisc, x % 2 ? misc::ScrollBlocker : misc::ScrollBlocker2, 0, Layer::Flat);
  for (int y = 66; y <= 130; y += 3)
    plan.Place(0, {156, y}, kMisc, y % 2 ? misc::ScrollBlocker : misc::ScrollBlocker2, 0, Layer::Flat);
}

void TownElevation1(MapPlan& plan) {
  const uint32_t v = plan.Version();
  for (int tx = kUpperFloor.x0; tx <= kUpperFloor.x1; ++tx)
    for (int ty = kUpperFloor.y0; ty <= kUpperFloor.y1; ++ty) {
      plan.Floor(1, tx, ty, uint16_t(tile::Planks + ((tx + 1) % 2)));
      plan.Roof(1, tx, ty, Variant(tile::Thatch, 2, tx, ty, 6));
    }
  // A balcony of planks over the square, fenced.
  for (int tx = 49; tx <= 50; ++tx)
    for (int ty = 46; ty <= 48; ++ty) plan.Floor(1, tx, ty, tile::Planks);
  PlaceBuilding(plan, 1, kUpperFloor);
  for (int ty = 46; ty <= 48; ++ty) plan.Place(1, YWall(51, ty), kWalls, wall::FenceY);
  for (int tx = 49; tx <= 50; ++tx) {
    plan.Place(1, XWall(tx, 46), kWalls, wall::FenceX);
    plan.Place(1, XWall(tx, 49), kWalls, wall::FenceX);
  }

  MapObject hatch = plan.Make(kScenery, scenery::Hatch);
  LeadsTo(hatch, v, 0, kLadderUp);
  plan.Place(1, kHatch, plan.WithScript(hatch, script::Ladder), Layer::Flat);
  MapObject locker = plan.Make(kItems, item::Footlocker);
  plan.WithScript(locker, script::Chest)
      .Holding(1, plan.Make(kItems, item::ChainMail))
      .Holding(20, plan.Make(kItems, item::Bolts).Word(0x58, 20))
      .Holding(3, plan.Make(kItems, item::Herbs));
  plan.Place(1, {93, 90}, locker);
  plan.Place(1, {87, 90}, kScenery, scenery::Bed);
  plan.Place(1, {96, 97}, kScenery, scenery::Crate);
  plan.Place(1, {90, 93}, kScenery, scenery::Chair, 2);
  MapObject barrel = plan.Make(kScenery, scenery::Barrel);
  plan.Place(1, {96, 91}, plan.WithScript(barrel, script::Barrel));
  MapObject watch = plan.Make(kCritters, critter::Guard).Facing(1);
  plan.WithScript(watch, script::Guard).Holding(1, Loaded(plan.Make(kItems, item::Crossbow), 4, item::Bolts));
  plan.Place(1, {99, 95}, watch);
  plan.Place(1, {92, 96}, plan.Make(kItems, item::IronKey).Word(0x58, 3), Layer::Flat);
}

void TownElevation2(MapPlan& plan) {
  const uint32_t v = plan.Version();
  // The cave: an irregular floor with rock walls along its edge.
  const auto inside = [](int tx, int ty) {
    const double dx = (tx - 49.5) / 6.5, dy = (ty - 51.0) / 5.5;
    const double wobble = 0.18 * std::sin(tx * 1.3) + 0.15 * std::cos(ty * 1.7);
    return dx * dx + dy * dy < 1 + wobble;
  };
  for (int ty = 40; ty < 62; ++ty)
    for (int tx = 38; tx < 62; ++tx)
      if (inside(tx, ty)) plan.Floor(2, tx, ty, Variant(tile::Cave, 3, tx, ty, 7));
  for (int ty = 40; ty < 62; ++ty)
    for (int tx = 38; tx < 62; ++tx) {
      if (!inside(tx, ty)) continue;
      if (!inside(tx, ty - 1)) plan.Place(2, XWall(tx, ty), kWalls, wall::CaveX);
      if (!inside(tx - 1, ty)) plan.Place(2, YWall(tx, ty), kWalls, wall::CaveY);
      if (!inside(tx, ty + 1)) plan.Place(2, XWall(tx, ty + 1), kScenery, scenery::CaveRock);
      if (!inside(tx + 1, ty)) plan.Place(2, YWall(tx + 1, ty), kScenery, scenery::CaveRock);
    }

  MapObject ladder = plan.Make(kScenery, scenery::CellarLadder);
  LeadsTo(ladder, v, 0, kTrapdoor);
  plan.Place(2, kCellarLadder, plan.WithScript(ladder, script::Ladder));
  MapObject lift = plan.Make(kScenery, scenery::Lift);
  LeadsTo(lift, v, 0, kLiftTop);
  plan.Place(2, kLiftBottom, plan.WithScript(lift, script::Lift));
  MapObject stairs = plan.Make(kScenery, scenery::Stairs);
  LeadsTo(stairs, v, 0, {105, 99});
  plan.Place(2, {91, 96}, stairs);
  plan.Place(2, {93, 98}, ExitTo(plan, misc::ExitGridDown, kTownMap, {100, 100}, 2, 2), Layer::Flat);

  // Crystals with their light, stalagmites, a chest.
  MapObject crystals = plan.Make(kScenery, scenery::Crystals);
  plan.Place(2, {104, 95}, plan.WithScript(crystals, script::Crystals));
  plan.Place(2, {104, 95}, kScenery, scenery::LightBlocker, 0, Layer::Flat);
  plan.Place(2, {89, 101}, kScenery, scenery::Crystals);
  for (Hex h : {Hex{98, 93}, Hex{108, 104}, Hex{95, 108}, Hex{101, 113}})
    plan.Place(2, h, kScenery, scenery::Stalagmite);
  MapObject chest = plan.Make(kItems, item::Chest);
  plan.WithScript(chest, script::Chest)
      .Word(0x4C, 10)
      .Holding(1, plan.Make(kItems, item::Ruby))
      .Holding(120, plan.Make(kItems, item::GoldCoins))
      .Holding(1, Loaded(plan.Make(kItems, item::ShortSword), 0, 0));
  plan.Place(2, {106, 99}, chest);

  // The cave hound on guard, a second hound toppling over, and the villager
  // lying dead, drawn with the guard's death animation through his art list
  // alias. The falling-over animation comes one file per direction: the art
  // identifier's direction code 4 names "mahoundba.fr3", the file of
  // direction 3, the way the hound faces.
  MapObject caveHound = plan.Make(kCritters, critter::CaveHound).Facing(3);
  plan.Place(2, {100, 103}, plan.WithScript(caveHound, script::CaveHound));
  plan.Place(2, {103, 105},
             plan.Make(kCritters, critter::CaveHound)
                 .Frm(critterart::Fid(critterart::Hound, critterart::Fall, 0, 3 + 1))
                 .Facing(3)
                 .Frame(2));
  plan.Place(
      2, {101, 108},
      plan.Make(kCritters, critter::Villager).Frm(critterart::Fid(critterart::Villager, critterart::Dead)).Facing(4));
  plan.Place(2, {98, 108}, kMisc, misc::BloodPool, 0, Layer::Flat);
  for (Hex h : {Hex{94, 100}, Hex{94, 101}, Hex{94, 102}})
    plan.Place(2, h, kScenery, scenery::SaiBlocker, 0, Layer::Flat);
  plan.Script(1, script::Trapdoor, {{1, (2u << 29) | uint32_t(HexNumber({96, 100}))}, {2, 2}});
}

DemoMap Town(int gameVersion, const DemoProtos& protos) {
  const std::string file = "demotown.map";
  MapPlan plan(protos, MapVersionOf(gameVersion), 3, file);
  plan.Builder().GlobalVars({0, 1, 5, 0}).LocalVars({0, 100});
  Header(plan, {66, 105}, 1, script::Town, kTownMap);
  plan.Script(0, script::Town);
  plan.Script(2, script::DayNight, {{1, 0}, {2, 600}});
  TownGround(plan);
  TownElevation0(plan);
  TownElevation1(plan);
  TownElevation2(plan);
  return {file, plan.Bytes()};
}

// ---- The outpost ---------------------------------------------------------------

DemoMap Outpost(int gameVersion, const DemoProtos& protos) {
  const std::string file = "outpost.map";
  MapPlan plan(protos, MapVersionOf(gameVersion), 1, file);
  plan.Builder().GlobalVars({2}).LocalVars({1});
  Header(plan, {98, 101}, 4, script::Outpost, kOutpostMap);
  plan.Script(0, script::Outpost);
  for (int ty = 0; ty < 100; ++ty)
    for (int tx = 0; tx < 100; ++tx) {
      const double n = PeriodicNoise(tx / 6.0, ty / 6.0, 64, 9);
      plan.Floor(0, tx, ty, n < 0.45 ? Variant(tile::Sand, 2, tx, ty, 10) : Variant(tile::Dirt, 3, tx, ty, 11));
    }
  // The palisade with a gate on its left side.
  const Building wallRing{44, 45, 53, 53, wall::Wood, nullptr};
  for (int tx = wallRing.x0; tx <= wallRing.x1; ++tx) {
    plan.Place(0, XWall(tx, wallRing.y0), kWalls, wall::PalisadeX);
    plan.Place(0, XWall(tx, wallRing.y1 + 1), kWalls, wall::PalisadeX);
  }
  for (int ty = wallRing.y0; ty <= wallRing.y1; ++ty) {
    plan.Place(0, YWall(wallRing.x0, ty), kWalls, wall::PalisadeY);
    if (ty < 48 || ty > 50) plan.Place(0, YWall(wallRing.x1 + 1, ty), kWalls, wall::PalisadeY);
  }
  // A hut of boards with a thatched roof.
  const Building hut{46, 47, 47, 48, wall::Wood, [](Edge e, int along) {
                       if (e == Edge::Left && along == 48) return wall::DoorY;
                       return e == Edge::Back || e == Edge::Front ? wall::X : wall::Y;
                     }};
  for (int tx = hut.x0; tx <= hut.x1; ++tx)
    for (int ty = hut.y0; ty <= hut.y1; ++ty) {
      plan.Floor(0, tx, ty, tile::Planks);
      plan.Roof(0, tx, ty, Variant(tile::Thatch, 2, tx, ty, 12));
    }
  PlaceBuilding(plan, 0, hut);
  plan.Place(0, YWall(48, 48), kScenery, scenery::DoorY, 0);

  MapObject fire = plan.Make(kScenery, scenery::Campfire);
  plan.Place(0, {101, 102}, plan.WithScript(fire, script::Campfire));
  plan.Place(0, {101, 102}, kScenery, scenery::LightBlocker, 0, Layer::Flat);
  MapObject guard = plan.Make(kCritters, critter::Guard)
                        .Frm(critterart::Fid(critterart::Guard, critterart::Stand, critterart::kSpear))
                        .Facing(4);
  plan.Place(0, {104, 99},
             plan.WithScript(guard, script::Guard).Holding(1, Loaded(plan.Make(kItems, item::Spear), 0, 0)));
  MapObject hound = plan.Make(kCritters, critter::Hound).Facing(3);
  plan.Place(0, {97, 101}, plan.WithScript(hound, script::Hound));
  MapObject villager = plan.Make(kCritters, critter::Villager).Facing(2);
  plan.Place(0, {98, 99}, plan.WithScript(villager, script::Villager));
  plan.Place(0, {93, 104}, kScenery, scenery::Haystack);
  plan.Place(0, {104, 92}, kScenery, scenery::Crate);
  plan.Place(0, {106, 92}, kScenery, scenery::Crate);
  plan.Place(0, {105, 94}, kScenery, scenery::Barrel);
  plan.Place(0, {102, 94}, kScenery, scenery::Well);
  MapObject locker = plan.Make(kItems, item::Footlocker);
  plan.Place(0, {94, 99},
             plan.WithScript(locker, script::Chest).Holding(10, plan.Make(kItems, item::Bolts).Word(0x58, 10)));
  // A lookout ladder against the palisade.
  MapObject ladder = plan.Make(kScenery, scenery::Ladder);
  LeadsTo(ladder, plan.Version(), 0, {90, 93});
  plan.Place(0, {89, 93}, plan.WithScript(ladder, script::Ladder));
  for (Hex h : {Hex{100, 101}, Hex{102, 101}, Hex{101, 103}})
    plan.Place(0, h, kScenery, scenery::SaiBlocker, 0, Layer::Flat);
  plan.Place(0, {110, 100}, kScenery, scenery::Blocker, 0, Layer::Flat);
  plan.Place(0, {84, 110}, kScenery, scenery::Pine);
  plan.Place(0, {116, 90}, kScenery, scenery::Boulder);
  plan.Place(0, {120, 108}, kScenery, scenery::Bush);
  // Out through the gate and back to the town.
  for (int y = 96; y <= 101; ++y)
    plan.Place(0, {113, y}, ExitTo(plan, misc::ExitGrid + 1, kTownMap, {139, 105}, 0, 1), Layer::Flat);
  plan.Place(0, {113, 95}, kScenery, scenery::ExitGridBlocker, 0, Layer::Flat);
  plan.Place(0, {113, 102}, kScenery, scenery::ExitGridBlocker, 0, Layer::Flat);
  for (int x = 70; x <= 130; x += 3) plan.Place(0, {x, 80}, kMisc, misc::ScrollBlocker, 0, Layer::Flat);
  return {file, plan.Bytes()};
}

// ---- The empty map --------------------------------------------------------------

DemoMap Empty(int gameVersion, const DemoProtos& protos) {
  const std::string file = "empty.map";
  MapPlan plan(protos, MapVersionOf(gameVersion), 1, file);
  // Started as the editor's New map starts one (entrance in the middle, light
  // 1, in no map list), then a patch of grass drawn.
  plan.Builder().HeaderWord(0x14, 20100).HeaderWord(0x2C, 1).HeaderWord(0x34, 0xFFFFFFFF);
  for (int ty = 40; ty < 60; ++ty)
    for (int tx = 40; tx < 60; ++tx) plan.Floor(0, tx, ty, Variant(tile::Grass, 4, tx, ty, 13));
  return {file, plan.Bytes()};
}

}  // namespace

uint32_t MapVersionOf(int gameVersion) { return gameVersion == 1 ? 19 : 20; }

std::vector<DemoMap> DemoMaps(int gameVersion, const DemoProtos& protos) {
  return {Town(gameVersion, protos), Outpost(gameVersion, protos), Empty(gameVersion, protos)};
}

}  // namespace zorvil::gamekit::demo
