#pragma once
// The small town the map text and merge tests edit, built by MapBuilder with
// a few changes switched on, and the prototypes its records are read with.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamekit/MapBuilder.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"
#include "mapdoc/Prototypes.h"
#include "support/TestSupport.h"

namespace zorvil::testing {

// What a test changes in the town.
struct TownEdit {
  uint32_t weaponFlags = 0;
  int weaponColumn = 5;
  uint32_t ammo = 3;  // the critter's first entry; 0: none
  uint32_t critterHitPoints = 25;
  bool ladder = true;
  uint32_t ladderFlags = 0;
  bool copiedBarrel = false;                           // a third barrel at (30,20)
  std::vector<int> drugColumns = {};                   // drugs added on elevation 1, row 30
  std::map<std::pair<int, int>, uint16_t> floor = {};  // floor tiles of elevation 0 set
  uint32_t header34 = 0;
  uint32_t global1 = 0xFFFFFFFF;
  int32_t scriptIndex = 5;
};

// Two elevations: a weapon and a critter carrying ammo and a chest of drugs on
// elevation 0; a ladder and two equal barrels on one hex on elevation 1.
inline gamekit::MapBuilder Town(const TownEdit& t = {}) {
  using gamekit::ItemSubtype;
  using gamekit::MapObject;
  using gamekit::ScenerySubtype;
  gamekit::MapBuilder map(20);
  map.Name("TOWN.MAP").Elevations(2).GlobalVars({7, t.global1}).LocalVars({3}).HeaderWord(0x34, t.header34);
  map.Floor(0, 12, 4, 3).Floor(0, 13, 4, 4).Roof(1, 5, 6, 9);
  for (const auto& [at, n] : t.floor) map.Floor(0, at.first, at.second, n);
  map.Script(3, 0, t.scriptIndex, {{15, 2}}).Script(3, 1, -1).Script(4, 0, 6);
  map.Add(0, MapObject::Item(ItemSubtype::Weapon, 4).At(t.weaponColumn, 5).Flags(t.weaponFlags).Word(0x58, 12));
  MapObject critter = MapObject::Critter(1).At(7, 5).Script(0x04000000, 6).Word(0x74, t.critterHitPoints);
  if (t.ammo != 0) critter.Holding(t.ammo, MapObject::Item(ItemSubtype::Ammo, 3));
  critter.Holding(1, MapObject::Item(ItemSubtype::Container, 2).Holding(2, MapObject::Item(ItemSubtype::Drug, 1)));
  map.Add(0, critter);
  if (t.ladder) map.Add(1, MapObject::Scenery(ScenerySubtype::LadderDown, 1).At(8, 5).Flags(t.ladderFlags));
  map.Add(1, MapObject::Scenery(ScenerySubtype::Generic, 2).At(20, 20));
  map.Add(1, MapObject::Scenery(ScenerySubtype::Generic, 2).At(20, 20).Flags(0x20));
  if (t.copiedBarrel) map.Add(1, MapObject::Scenery(ScenerySubtype::Generic, 2).At(30, 20));
  for (const int column : t.drugColumns) map.Add(1, MapObject::Item(ItemSubtype::Drug, 1).At(column, 30));
  return map;
}

// Item prototypes 1 drug, 2 container, 3 ammo, 4 weapon (146: a container);
// scenery 1 ladder down, 2 generic, 3 portal; one critter.
inline const std::map<std::pair<uint32_t, uint32_t>, uint32_t>& TownSubtypes() {
  static const std::map<std::pair<uint32_t, uint32_t>, uint32_t> subtypes{
      {{0, 1}, 2}, {{0, 2}, 1}, {{0, 3}, 4}, {{0, 4}, 3}, {{0, 146}, 1}, {{2, 1}, 3}, {{2, 2}, 5}, {{2, 3}, 0}};
  return subtypes;
}

inline mapdoc::Prototypes TownProtos() {
  return {[](uint32_t type, uint32_t number) -> std::optional<uint32_t> {
            const auto it = TownSubtypes().find({type, number});
            return it == TownSubtypes().end() ? std::nullopt : std::optional(it->second);
          },
          {}};
}

// The same prototypes as loose files of a start folder, with an empty settings store.
inline void WriteTownGame(const std::filesystem::path& dir) {
  WriteFile(dir / "settings.ini", std::string("[HKEY_LOCAL_MACHINE]\n"));
  WriteFile(dir / "proto/items/items.lst",
            gamekit::LstText({"00000001.pro", "00000002.pro", "00000003.pro", "00000004.pro"}));
  WriteFile(dir / "proto/critters/critters.lst", gamekit::LstText({"00000001.pro"}));
  WriteFile(dir / "proto/scenery/scenery.lst", gamekit::LstText({"00000001.pro", "00000002.pro", "00000003.pro"}));
  for (const auto& [key, subtype] : TownSubtypes()) {
    if (key.second > 9) continue;
    const std::string folder = key.first == 0 ? "items" : "scenery";
    WriteFile(dir / "proto" / folder / ("0000000" + std::to_string(key.second) + ".pro"),
              gamekit::ProBuilder(key.first, key.second).Subtype(subtype).Bytes());
  }
  WriteFile(dir / "proto/critters/00000001.pro", gamekit::ProBuilder(1, 1).Bytes());
}

}  // namespace zorvil::testing
