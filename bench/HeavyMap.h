#pragma once
// The heavy map of the map document benchmarks: three elevations, 3,500
// top-level objects holding 1,500 inventory entries (5,000 objects), 60
// scripts. Prototypes are a table lookup, as they are once the prototype set
// has them cached.

#include <array>
#include <memory>
#include <vector>

#include "gamekit/MapBuilder.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::bench {

using gamekit::ItemSubtype;
using gamekit::MapBuilder;
using gamekit::MapObject;
using gamekit::ScenerySubtype;
using mapdoc::Prototypes;

constexpr int kTopLevel = 3500;
constexpr int kEntries = 1500;

inline MapBuilder HeavyMap() {
  MapBuilder map(20);
  map.Name("HEAVY.MAP").GlobalVars(std::vector<uint32_t>(50, 1)).LocalVars(std::vector<uint32_t>(30, 2));
  for (int i = 0; i < 60; ++i) map.Script(i % 5, uint32_t(i), i);
  int entries = 0;
  for (int i = 0; i < kTopLevel; ++i) {
    const int elevation = i * 3 / kTopLevel;
    const int32_t hex = (i % (kTopLevel / 3)) * 11;
    MapObject object = MapObject::Wall(1);
    switch (i % 7) {
      case 0:
        object = MapObject::Critter(uint32_t(1 + i % 50));
        break;
      case 1:
        object = MapObject::Item(ItemSubtype::Container, 2);
        break;
      case 2:
        object = MapObject::Item(ItemSubtype::Weapon, 3);
        break;
      case 3:
        object = MapObject::Scenery(ScenerySubtype::Portal, 4);
        break;
      case 4:
        object = MapObject::Scenery(ScenerySubtype::LadderUp, 5);
        break;
      case 5:
        object = MapObject::ExitGrid(17);
        break;
      default:
        object = MapObject::Wall(uint32_t(1 + i % 90));
        break;
    }
    object.AtHex(hex);
    // Critters and containers hold three entries each until 1,500 are placed.
    if ((i % 7 == 0 || i % 7 == 1) && entries + 3 <= kEntries) {
      object.Holding(1, MapObject::Item(ItemSubtype::Ammo, 6))
          .Holding(2, MapObject::Item(ItemSubtype::Drug, 7))
          .Holding(1, MapObject::Item(ItemSubtype::Key, 8));
      entries += 3;
    }
    map.Add(elevation, std::move(object));
  }
  return map;
}

// Subtypes by (type, number) in flat tables, like the prototype set's cache.
inline Prototypes CachedPrototypes(const MapBuilder& map) {
  auto tables = std::make_shared<std::array<std::vector<int32_t>, 6>>();
  for (auto& t : *tables) t.assign(256, -1);
  for (const auto& [key, subtype] : map.Subtypes()) (*tables)[key.first][key.second] = int32_t(subtype);
  Prototypes p;
  p.subtype = [tables](uint32_t type, uint32_t number) -> std::optional<uint32_t> {
    if (type >= 6 || number >= 256 || (*tables)[type][number] < 0) return std::nullopt;
    return uint32_t((*tables)[type][number]);
  };
  return p;
}

inline const MapBuilder& Heavy() {
  static const MapBuilder map = HeavyMap();
  return map;
}
inline const std::vector<uint8_t>& HeavyBytes() {
  static const std::vector<uint8_t> bytes = Heavy().Bytes();
  return bytes;
}

}  // namespace zorvil::bench
