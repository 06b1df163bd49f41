#pragma once
// Small helpers shared by the map document tests.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/Bytes.h"
#include "gamekit/MapBuilder.h"
#include "mapdoc/EditScope.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::mapdoc::testing {

using gamekit::ItemSubtype;
using gamekit::MapBuilder;
using gamekit::MapLayout;
using gamekit::MapObject;
using gamekit::ScenerySubtype;

// Two elevations with objects, inventories, scripts and tiles on both.
inline MapBuilder HistoryMap() {
  MapBuilder map(20);
  map.Name("HISTORY.MAP").Elevations(2).GlobalVars({1, 2}).LocalVars({3});
  map.Floor(0, 5, 5, 10).Roof(1, 7, 7, 11);
  map.Script(3, 0, 4).Script(4, 0, 5);
  map.Add(0, MapObject::Wall(1).At(10, 10));
  map.Add(0, MapObject::Item(ItemSubtype::Container, 5).At(20, 10).Holding(2, MapObject::Item(ItemSubtype::Ammo, 4)));
  map.Add(0, MapObject::Critter(3).At(30, 10).Script(0x04000000, 5).Holding(1, MapObject::Item(ItemSubtype::Drug, 6)));
  map.Add(0, MapObject::Scenery(ScenerySubtype::Portal, 10).At(40, 10));
  map.Add(1, MapObject::Wall(2).At(10, 10));
  map.Add(1, MapObject::Wall(2).At(11, 10));
  return map;
}

// The top-level record of an elevation on a hex; fails the test when there is none.
inline RecordPos RecordAt(const MapDocument& doc, int elevation, int column, int row) {
  std::optional<RecordPos> found;
  doc.Objects().ForEachObject(elevation, [&](const RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(column, row)) found = r.Pos();
  });
  EXPECT_TRUE(found.has_value()) << "no object at " << column << ", " << row;
  return found.value_or(0);
}

// A document over the builder's prototypes, loaded from its bytes; fails the test when refused.
inline void LoadBuilt(MapDocument& doc, const MapBuilder& map) {
  const std::optional<std::string> error = doc.LoadBytes(map.Bytes(), "built.map");
  ASSERT_FALSE(error.has_value()) << *error;
}

// One edit as the editor makes it: floor tile (x, 0) of elevation 0 becomes
// `tile` inside an edit scope; a deletion keeps the deletion snapshot.
inline void EditFloor(MapDocument& doc, uint16_t tile, int x = 3, bool deletion = false) {
  EditScope edit(doc, kChangeTiles);
  doc.Tiles().SetFloor(x, 0, 0, tile);
  if (deletion) edit.KeepDeleteSnapshot();
  edit.Commit();
}

// The reason a map is refused, or "" when it loads.
inline std::string Refusal(const MapBuilder& map, std::vector<uint8_t> bytes) {
  MapDocument doc(Prototypes{map.SubtypeLookup(), {}});
  return doc.LoadBytes(bytes, "bad.map").value_or("");
}
inline std::string Refusal(const MapBuilder& map) { return Refusal(map, map.Bytes()); }

// Every record of an elevation as the walk visits it.
struct Visit {
  RecordPos pos;
  uint32_t objectNumber;
  uint32_t inventoryLeft;  // before Next
  bool entry;
  uint32_t protoId;
};
inline std::vector<Visit> Walk(CObjSet& objects, int elevation) {
  std::vector<Visit> visits;
  uint32_t number = 0;
  uint32_t left = 0;
  for (auto pos = objects.First(elevation, number); pos; pos = objects.Next(number, left, elevation)) {
    visits.push_back({*pos, number, left, objects.IsInventoryEntry(), objects.ReadWord(0x2C / 4)});
  }
  return visits;
}

// Equal bytes, or where they first differ (the words around it).
inline ::testing::AssertionResult SameBytes(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
  const size_t n = std::min(actual.size(), expected.size());
  size_t i = 0;
  while (i < n && actual[i] == expected[i]) ++i;
  if (i == n && actual.size() == expected.size()) return ::testing::AssertionSuccess();
  auto word = [](const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size() ? std::to_string(gamedata::ReadBE32(b.data() + at)) : std::string("-");
  };
  const size_t at = i & ~size_t{3};
  return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                       << ", first difference at offset " << i << ": word at " << at << " is "
                                       << word(actual, at) << ", expected " << word(expected, at);
}

inline uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) { return gamedata::ReadBE32(bytes.data() + at); }

}  // namespace zorvil::mapdoc::testing
