#pragma once
// A small game built in code for the map check tests, and maps built on it
// with gamekit's MapBuilder:
//   items 1 armor, 2 container, 3 misc; critters 1-2; scenery 1 door (4
//   frames), 2 generic; walls 1; misc 1-20 (16-20 exit grids); art as listed
//   below (wall art 2 and tile 3 listed but without a file; no misc art list);
//   five scripts.

#include <gtest/gtest.h>

#include <string>

#include "gamekit/MapBuilder.h"
#include "mapcheck/CheckGame.h"
#include "mapcheck/MapCheck.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::mapcheck::testing {

using gamekit::ItemSubtype;
using gamekit::MapBuilder;
using gamekit::MapObject;
using gamekit::ScenerySubtype;

inline constexpr uint32_t kNoBlock = 0x10;
inline constexpr uint32_t kDoorFrames = 4;
inline constexpr int32_t kEntranceHex = 20100;

inline CheckGame SmallGame() {
  CheckGame game;
  const auto proto = [&](uint32_t type, uint32_t number, std::string name, std::optional<uint32_t> subtype = {}) {
    game.SetProto(type, number, {true, subtype, 0, std::move(name)});
  };
  proto(0, 1, "Leather armor", 0);
  proto(0, 2, "Chest", 1);
  proto(0, 3, "Rock", 5);
  proto(1, 1, "Guard");
  proto(1, 2, "Dog");
  proto(2, 1, "Door", 0);
  proto(2, 2, "Tree", 5);
  proto(3, 1, "Wall");
  for (uint32_t n = 1; n <= 20; ++n) proto(5, n, n >= 16 ? "Exit grid" : "");
  const auto art = [&](uint32_t type, uint32_t index, bool found = true, int frames = 1) {
    game.SetArt(type, index, "art" + std::to_string(index) + ".frm", {true, found, frames});
  };
  for (uint32_t i = 0; i <= 3; ++i) art(0, i);
  for (uint32_t i = 0; i <= 2; ++i) art(1, i);
  art(2, 0);
  art(2, 1, true, kDoorFrames);
  art(2, 2);
  art(3, 0);
  art(3, 1);
  art(3, 2, false);
  for (uint32_t i = 0; i <= 2; ++i) art(4, i);
  art(4, 3, false);
  game.SetScripts({"town.int", "guard.int", "door.int", "dog.int", "chest.int"});
  return game;
}

// A clean map: three elevations, the entrance at the middle of elevation 0,
// a guard holding a chest with a rock in it, a door, a wall, some floor.
inline MapBuilder CleanMap() {
  MapBuilder map(20);
  map.Name("CHECK.MAP").Elevations(3).HeaderWord(0x14, kEntranceHex).HeaderWord(0x18, 0).HeaderWord(0x1C, 2);
  map.Floor(0, 10, 10, 2).Floor(1, 5, 5, 1);
  map.Add(0, MapObject::Critter(1).At(50, 50).Holding(
                 1, MapObject::Item(ItemSubtype::Container, 2).Holding(3, MapObject::Item(ItemSubtype::Misc, 3))));
  map.Add(0, MapObject::Scenery(ScenerySubtype::Portal, 1).At(60, 60));
  map.Add(1, MapObject::Wall(1).At(70, 70));
  map.Add(2, MapObject::Item(ItemSubtype::Armor, 1).At(10, 10).Flags(kNoBlock));
  return map;
}

// The problems of a built map; fails the test when the map does not open.
inline std::vector<Problem> Check(const MapBuilder& map, const CheckGame& game) {
  mapdoc::MapDocument document(game.MapPrototypes());
  const std::optional<std::string> error = document.LoadBytes(map.Bytes(), "check.map");
  EXPECT_FALSE(error.has_value()) << *error;
  if (error) return {};
  return CheckMap(PartsOf(document), game);
}

}  // namespace zorvil::mapcheck::testing
