#include "gamekit/RealSizeGame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamekit/DatWriter.h"
#include "gamekit/FrmWriter.h"
#include "gamekit/MapBuilder.h"
#include "gamekit/PalWriter.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"

namespace zorvil::gamekit {

namespace {

constexpr uint32_t kItems = 0, kCritters = 1, kScenery = 2, kWalls = 3, kTiles = 4, kMisc = 5, kInven = 6;

// Prototypes per object type (tiles have none on the map).
constexpr std::array<uint32_t, 6> kProtoCounts{80, 40, 140, 120, 0, 20};
// Floor and roof art: list lines 2 .. kTileArt + 1 (line 1 is the "no tile" of the tile layers).
constexpr uint32_t kTileArt = 320;
constexpr int kObjects = 5000;
constexpr int kEntries = 70;
// Top-level objects per elevation.
constexpr std::array<int, 3> kPerElevation{2000, 1700, 1300};
static_assert(kPerElevation[0] + kPerElevation[1] + kPerElevation[2] == kObjects);

// Folders as game folders spell them: one spelling each, but the case differs from folder to folder.
const char* const kArtFolders[8] = {"art/Items", "art/Critters", "art/SCENERY", "art/walls",
                                    "art/Tiles", "art/MISC",     "art/inven",   "art/intrface"};
const char* const kArtLists[8] = {"ART\\ITEMS\\ITEMS.LST", "art\\critters\\critters.lst", "Art\\Scenery\\scenery.lst",
                                  "ART\\WALLS\\WALLS.LST", "ART\\TILES\\TILES.LST",       "art\\misc\\misc.lst",
                                  "ART\\INVEN\\INVEN.LST", "art\\intrface\\intrface.lst"};
const char* const kProtoFolders[6] = {"Proto/Items", "Proto/critters", "Proto/Scenery",
                                      "Proto/WALLS", "Proto/tiles",    "Proto/Misc"};
const char* const kProtoLists[6] = {"PROTO\\ITEMS\\ITEMS.LST",     "proto\\critters\\critters.lst",
                                    "Proto\\Scenery\\scenery.lst", "proto\\walls\\walls.lst",
                                    "proto\\tiles\\tiles.lst",     "PROTO\\MISC\\MISC.LST"};
const char* const kMsgNames[6] = {"pro_item.msg", "pro_crit.msg", "pro_scen.msg",
                                  "pro_wall.msg", "pro_tile.msg", "pro_misc.msg"};
const char* const kArtPrefix[6] = {"itm", "crit", "scn", "wall", "tile", "misc"};

std::string Numbered(const char* prefix, uint32_t n, int digits, const char* suffix) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%0*u%s", prefix, digits, n, suffix);
  return text;
}

// Item subtypes by prototype number: a few of each, most of them misc and weapons.
ItemSubtype ItemSubtypeOf(uint32_t n) {
  static constexpr std::array<ItemSubtype, 16> kCycle{
      ItemSubtype::Misc,   ItemSubtype::Weapon, ItemSubtype::Container, ItemSubtype::Ammo,
      ItemSubtype::Drug,   ItemSubtype::Misc,   ItemSubtype::Armor,     ItemSubtype::Weapon,
      ItemSubtype::Misc,   ItemSubtype::Key,    ItemSubtype::Container, ItemSubtype::Ammo,
      ItemSubtype::Weapon, ItemSubtype::Misc,   ItemSubtype::Drug,      ItemSubtype::Armor};
  return kCycle[(n - 1) % kCycle.size()];
}

// Scenery subtypes: mostly generic, with doors, stairs, ladders and a lift among them.
ScenerySubtype ScenerySubtypeOf(uint32_t n) {
  if (n % 14 == 0) return ScenerySubtype::Portal;
  if (n % 35 == 3) return ScenerySubtype::Stairs;
  if (n % 35 == 10) return ScenerySubtype::LadderUp;
  if (n % 35 == 17) return ScenerySubtype::LadderDown;
  if (n == 50) return ScenerySubtype::Elevator;
  return ScenerySubtype::Generic;
}

// A small sprite of one colour per file, sized like the game's art of its kind.
std::vector<uint8_t> Sprite(uint32_t type, uint32_t n) {
  const uint8_t colour = uint8_t(16 + (n * 37 + type * 11) % 200);
  FrmSprite frm;
  if (type == kTiles) {
    PixelCanvas canvas(80, 36);
    canvas.FillDiamond(0, 0, 80, 36, colour);
    frm.directions.push_back({canvas.ToFrame()});
    return WriteFrm(frm);
  }
  uint16_t w = 16, h = 16;
  switch (type) {
    case kCritters:
      w = 24, h = 40;
      break;
    case kScenery:
      w = uint16_t(20 + n % 30), h = uint16_t(24 + n % 40);
      break;
    case kWalls:
      w = 40, h = 60;
      break;
    case kItems:
      w = uint16_t(10 + n % 12), h = uint16_t(8 + n % 9);
      break;
    case kInven:
      w = 20, h = 14;
      break;
    default:
      break;
  }
  frm.directions.push_back({SolidFrame(w, h, colour, 0, int16_t(-h / 4))});
  return WriteFrm(frm);
}

class Writer {
 public:
  explicit Writer(std::filesystem::path root) : m_root(std::move(root)) {}

  void Write(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = m_root / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) throw std::runtime_error("cannot make the folder " + path.parent_path().string());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }

 private:
  std::filesystem::path m_root;
};

MapBuilder BigMap(RealSizeCounts& counts) {
  MapBuilder map(20);
  map.Name("REALSIZE.MAP")
      .Elevations(3)
      .GlobalVars(std::vector<uint32_t>(120, 0))
      .LocalVars(std::vector<uint32_t>(40, 1));
  for (int i = 0; i < 30; ++i) map.Script(i % 5, uint32_t(i + 1), i);

  // A fixed walk (linear congruential) chooses tiles and places.
  uint32_t seed = 20261215;
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };

  // Every floor set; roofs over a block of each elevation, as buildings have them.
  for (int e = 0; e < 3; ++e) {
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        map.Floor(e, x, y, uint16_t(2 + (x / 4 + y / 4 * 25 + e * 7) % kTileArt));
        if (x >= 20 + e * 10 && x < 55 + e * 10 && y >= 30 && y < 60)
          map.Roof(e, x, y, uint16_t(2 + (next() >> 8) % kTileArt));
      }
    }
  }

  // Objects by kind in a fixed mix, each kind's prototypes used in turn so that every one appears.
  std::array<uint32_t, 6> used{};
  const auto number = [&](uint32_t type) { return 1 + used[type]++ % kProtoCounts[type]; };
  int entries = 0;
  for (int e = 0; e < 3; ++e) {
    std::vector<std::pair<int32_t, MapObject>> objects;
    for (int i = 0; i < kPerElevation[e]; ++i) {
      const int32_t hex = int32_t((next() >> 8) % 40000u);
      const int kind = int(next() >> 16) % 50;
      MapObject object = MapObject::Wall(1);
      if (kind < 18) {
        object = MapObject::Wall(number(kWalls));
      } else if (kind < 33) {
        const uint32_t n = number(kScenery);
        object = MapObject::Scenery(ScenerySubtypeOf(n), n);
      } else if (kind < 42) {
        const uint32_t n = number(kItems);
        object = MapObject::Item(ItemSubtypeOf(n), n);
      } else if (kind < 45) {
        object = MapObject::Critter(number(kCritters)).Facing(uint32_t(i % 6));
      } else {
        object = MapObject::Misc(number(kMisc));
      }
      // Containers and critters carry the inventory entries, two each.
      const bool holds = object.Type() == kCritters ||
                         (object.Type() == kItems && object.Subtype() == uint32_t(ItemSubtype::Container));
      if (holds && entries < kEntries) {
        for (int k = 0; k < 2 && entries < kEntries; ++k, ++entries) {
          const uint32_t n = 4 + 16 * uint32_t(entries % 5);  // ammo prototypes: 4, 20, 36, 52, 68
          object.Holding(uint32_t(1 + entries % 3), MapObject::Item(ItemSubtypeOf(n), n));
        }
      }
      objects.emplace_back(hex, std::move(object.AtHex(hex)));
    }
    // The game keeps an elevation's objects in hex order.
    std::stable_sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [hex, object] : objects) map.Add(e, std::move(object));
    counts.objects += int(objects.size());
  }
  counts.entries = entries;
  return map;
}

}  // namespace

RealSizeGame WriteRealSizeGame(const std::filesystem::path& folder) {
  RealSizeGame game;
  game.gameDir = folder;
  game.map = folder / "data" / "maps" / "realsize.map";
  Writer out(folder);
  const std::filesystem::path data = "data";

  DatWriter2 master;
  DatWriter2 critter;
  master.Add("color.pal", PalBytes(GreyPalette()));

  // Art lists: line 0 reserved, line n the art of prototype n (tiles: 2 .. kTileArt + 1).
  for (uint32_t type = 0; type < 8; ++type) {
    std::vector<std::string> lines{"reserved.frm"};
    uint32_t count = 0;
    if (type < 6) count = kProtoCounts[type];
    if (type == kTiles) count = kTileArt + 1;
    if (type == kInven) count = kProtoCounts[kItems];
    for (uint32_t n = 1; n <= count; ++n) {
      std::string name;
      if (type == kTiles) {
        name = n == 1 ? "grid000.frm" : Numbered("tile", n, 4, ".frm");
      } else if (type == kInven) {
        name = Numbered("inv", n, 4, ".frm");
      } else if (type == kCritters) {
        name = Numbered("crit", n, 3, "");  // the animation suffix is added by the editor
      } else {
        name = Numbered(kArtPrefix[type], n, 4, ".frm");
      }
      lines.push_back(name);
      // Critter art: the standing animation of all directions, "aa.frm".
      const std::string file = type == kCritters ? name + "aa.frm" : name;
      out.Write(data / kArtFolders[type] / file, Sprite(type, n));
      ++game.counts.sprites;
    }
    (type == kCritters ? critter : master).Add(kArtLists[type], LstText(lines), Compress::Zlib);
  }

  // Prototypes (loose, file names in upper case for items and walls), their lists and names.
  for (uint32_t type = 0; type < 6; ++type) {
    std::vector<std::string> lines;
    std::vector<MsgEntry> messages;
    for (uint32_t n = 1; n <= kProtoCounts[type]; ++n) {
      lines.push_back(Numbered("", n, 8, ".pro"));
      ProBuilder pro(type, n);
      pro.NameMsg(100 * n).Fid((type << 24) | n).Flags(n % 3 == 0 ? 0x10 : 0);
      if (type == kItems) pro.Subtype(uint32_t(ItemSubtypeOf(n))).InvenFid((kInven << 24) | n);
      if (type == kScenery) pro.Subtype(uint32_t(ScenerySubtypeOf(n)));
      if (type == kCritters) pro.AiPacket(n % 7).Team(n % 4).HitPoints(20 + n, 5);
      const std::string file = type == kItems || type == kWalls ? Numbered("", n, 8, ".PRO") : lines.back();
      out.Write(data / kProtoFolders[type] / file, pro.Bytes());
      ++game.counts.prototypes;
      messages.push_back({100 * n, Numbered(kArtPrefix[type], n, 4, " name"), ""});
      messages.push_back({100 * n + 1, Numbered("Description of ", n, 1, "."), ""});
    }
    master.Add(kProtoLists[type], LstText(lines), Compress::Zlib);
    master.Add(std::string("Text\\English\\Game\\") + kMsgNames[type], MsgText(messages), Compress::Zlib);
  }
  std::vector<std::string> scripts;
  for (int i = 0; i < 40; ++i) scripts.push_back(Numbered("scr", uint32_t(i), 4, ".int    ; a script"));
  master.Add("SCRIPTS\\SCRIPTS.LST", LstText(scripts), Compress::Zlib);

  out.Write("master.dat", master.Bytes());
  out.Write("critter.dat", critter.Bytes());
  out.Write(data / "maps" / "realsize.map", BigMap(game.counts).Bytes());
  return game;
}

}  // namespace zorvil::gamekit
