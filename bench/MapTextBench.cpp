// The text form and the three-way merge on a map of 5,000 objects: dump
// (read, model, text), build (read the text, write the map and read it back),
// and the merge of three versions of it (read all three, merge, write and read
// back). Prototypes are a table lookup, as they are once the prototype set has
// them cached.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "gamekit/MapBuilder.h"
#include "mapdoc/MapDocument.h"
#include "maptext/MapMerge.h"
#include "maptext/MapModel.h"
#include "maptext/MapText.h"

namespace {

using zorvil::gamekit::ItemSubtype;
using zorvil::gamekit::MapBuilder;
using zorvil::gamekit::MapObject;
using zorvil::gamekit::ScenerySubtype;
using namespace zorvil;

constexpr int kObjects = 5000;

// Three elevations of mixed objects; every tenth a critter holding two items.
// `flagged` objects get flags 0x10, `moved` ones move one hex, and one tile row is set.
MapBuilder BigMap(int flagged = 0, int moved = 0, int tileRow = -1) {
  MapBuilder map(20);
  map.Name("BIG.MAP").GlobalVars(std::vector<uint32_t>(50, 1)).LocalVars(std::vector<uint32_t>(30, 2));
  for (int i = 0; i < 60; ++i) map.Script(i % 5, uint32_t(i), i);
  map.FillTiles(3, 1);
  if (tileRow >= 0)
    for (int x = 0; x < 100; ++x) map.Floor(0, x, tileRow, 9);
  for (int i = 0; i < kObjects; ++i) {
    const int elevation = i * 3 / kObjects;
    MapObject object = MapObject::Wall(uint32_t(1 + i % 90));
    switch (i % 10) {
      case 0:
        object = MapObject::Critter(uint32_t(1 + i % 50))
                     .Holding(1, MapObject::Item(ItemSubtype::Ammo, 6))
                     .Holding(3, MapObject::Item(ItemSubtype::Drug, 7));
        break;
      case 1:
        object = MapObject::Item(ItemSubtype::Weapon, 3);
        break;
      case 2:
        object = MapObject::Scenery(ScenerySubtype::Portal, 4);
        break;
      case 3:
        object = MapObject::ExitGrid(17);
        break;
      default:
        break;
    }
    const int32_t hex = (i % (kObjects / 3)) * 11 + (i >= kObjects - moved ? 1 : 0);
    object.AtHex(hex);
    if (i < flagged) object.Flags(0x10);
    map.Add(elevation, object);
  }
  return map;
}

const mapdoc::Prototypes& Protos() {
  static const mapdoc::Prototypes protos{BigMap().SubtypeLookup(), {}};
  return protos;
}

maptext::MapModel ModelOf(const std::vector<uint8_t>& bytes) {
  mapdoc::MapDocument document(Protos());
  if (const auto error = document.LoadBytes(bytes, "big")) {
    std::fprintf(stderr, "%s\n", error->c_str());
    std::abort();
  }
  return maptext::ModelOf(bytes, document);
}

void BM_Dump(benchmark::State& state) {
  const std::vector<uint8_t> bytes = BigMap().Bytes();
  for (auto _ : state) benchmark::DoNotOptimize(maptext::DumpText(ModelOf(bytes)));
  const std::string text = maptext::DumpText(ModelOf(bytes));
  state.counters["lines"] = double(std::count(text.begin(), text.end(), '\n'));
}
BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond);

void BM_Build(benchmark::State& state) {
  const std::vector<uint8_t> bytes = BigMap().Bytes();
  const std::string text = maptext::DumpText(ModelOf(bytes));
  std::vector<uint8_t> built;
  for (auto _ : state) {
    maptext::MapModel model;
    std::vector<maptext::TextError> warnings;
    if (maptext::ParseText(text, model, warnings) || maptext::MapBytes(model, Protos(), built)) std::abort();
  }
  if (built != bytes) state.SkipWithError("the built map differs");
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

// OURS flags the first 100 objects and sets a tile row; THEIRS moves the last 100 and sets another row.
void BM_Merge(benchmark::State& state) {
  const std::vector<uint8_t> base = BigMap().Bytes();
  const std::vector<uint8_t> ours = BigMap(100, 0, 10).Bytes();
  const std::vector<uint8_t> theirs = BigMap(0, 100, 20).Bytes();
  std::vector<uint8_t> merged;
  for (auto _ : state) {
    const maptext::MergeResult result =
        maptext::MergeMaps(ModelOf(base), ModelOf(ours), ModelOf(theirs), maptext::Prefer::Ours);
    if (!result.conflicts.empty() || maptext::MapBytes(result.model, Protos(), merged)) std::abort();
  }
  // The tile rows overlap no object changes: the result is the map with both sides' changes.
  MapBuilder expected = BigMap(100, 100, 10);
  for (int x = 0; x < 100; ++x) expected.Floor(0, x, 20, 9);
  if (merged != expected.Bytes()) state.SkipWithError("the merged map is not both sides' changes");
}
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond);

}  // namespace
