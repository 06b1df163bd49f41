#include "mapdoc/TileSet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "MapFixtures.h"

namespace zorvil::mapdoc::testing {
namespace {

CTileSet ReadTiles(const MapBuilder& built) {
  const std::vector<uint8_t> bytes = built.Bytes();
  gamedata::BeReader reader(bytes, built.Layout().tiles);
  CTileSet tiles;
  tiles.Read(reader, built.Elevations());
  return tiles;
}

TEST(TileSetTest, ReadsRoofAndFloorHalvesByAbsoluteRow) {
  MapBuilder built(20);
  built.Elevations(2).Floor(0, 3, 4, 200).Roof(0, 3, 4, 300).Floor(1, 99, 99, 7).Roof(1, 0, 0, 0xFFFE);
  const CTileSet tiles = ReadTiles(built);
  EXPECT_EQ(tiles.WordCount(), 20000u);
  EXPECT_EQ(tiles.GetFloor(3, 4), 200);
  EXPECT_EQ(tiles.GetRoof(3, 4), 300);
  EXPECT_EQ(tiles.GetFloor(99, 199), 7);
  EXPECT_EQ(tiles.GetRoof(0, 100), 0xFFFE);
  EXPECT_EQ(tiles.GetFloor(0, 100), 1);
  // Outside the layers there is no tile; nothing is read beyond them.
  EXPECT_EQ(tiles.GetFloor(0, 200), 1);
  EXPECT_EQ(tiles.GetRoof(100, 0), 1);
  EXPECT_EQ(tiles.GetFloor(-1, 0), 1);
}

TEST(TileSetTest, OneElevationHasTenThousandWords) {
  CTileSet tiles = ReadTiles(MapBuilder(20).Elevations(1).Floor(0, 5, 50, 9));
  EXPECT_EQ(tiles.WordCount(), 10000u);
  EXPECT_EQ(tiles.GetFloor(5, 50), 9);
  EXPECT_EQ(tiles.GetFloor(5, 150), 1);
  tiles.SetFloor(5, 50, 1, 77);  // elevation 1 is absent
  EXPECT_EQ(tiles.GetFloor(5, 50), 9);
}

TEST(TileSetTest, AMissingElevationHasNoLayerAndTakesNoTiles) {
  // Flags 0x04: elevations 0 and 2, their layers one after the other in the file.
  MapBuilder built(20);
  built.Flags(0x04).Floor(0, 1, 2, 10).Floor(2, 3, 4, 30).Roof(2, 99, 99, 31).Floor(1, 5, 5, 20);
  CTileSet tiles = ReadTiles(built);
  EXPECT_EQ(tiles.WordCount(), 20000u);
  EXPECT_EQ(tiles.RowCount(), 300);
  EXPECT_EQ(tiles.GetFloor(1, 2), 10);
  EXPECT_EQ(tiles.GetFloor(3, 204), 30);
  EXPECT_EQ(tiles.GetRoof(99, 299), 31);
  EXPECT_EQ(tiles.GetFloor(5, 105), 1) << "elevation 1 reads as no tile";

  // Drawing on elevation 1 does nothing; elevation 2 lands in the second layer.
  tiles.SetFloor(5, 5, 1, 77);
  tiles.SetRoof(5, 5, 1, 77);
  tiles.FillFloor(0, 100, 99, 199, 77);
  tiles.SetFloor(0, 0, 2, 40);
  std::vector<uint8_t> out;
  tiles.WriteTo(out);
  ASSERT_EQ(out.size(), 80000u);
  EXPECT_EQ(Word(out, 10000 * 4), (1u << 16) | 40u);
  EXPECT_EQ(Word(out, (10000 + 4 * 100 + 3) * 4), (1u << 16) | 30u);
  EXPECT_EQ(std::count(out.begin(), out.end(), uint8_t{77}), 0);
}

TEST(TileSetTest, SetRoofStoresTwoColumnsAndThreeRowsFurtherOnAfterCachingTheSprite) {
  CTileSet tiles = ReadTiles(MapBuilder(20).Elevations(2).Floor(1, 12, 23, 44));
  std::vector<std::pair<uint16_t, uint16_t>> cached;  // number asked for, roof at that moment
  tiles.SetSpriteLoader([&](uint16_t n) { cached.emplace_back(n, tiles.GetRoof(12, 123)); });
  tiles.SetRoof(10, 20, 1, 500);
  // Word (1 * 100 + 23) * 100 + 12 = 12312.
  EXPECT_EQ(tiles.GetRoof(12, 123), 500);
  EXPECT_EQ(tiles.GetFloor(12, 123), 44);
  std::vector<uint8_t> out;
  tiles.WriteTo(out);
  EXPECT_EQ(Word(out, 12312 * 4), (500u << 16) | 44u);
  ASSERT_EQ(cached.size(), 1u);
  EXPECT_EQ(cached[0], std::make_pair(uint16_t{500}, uint16_t{1}));  // asked before the number was stored

  tiles.SetFloor(0, 0, 0, 33);
  EXPECT_EQ(tiles.GetFloor(0, 0), 33);
  EXPECT_EQ(tiles.GetRoof(0, 0), 1);
}

TEST(TileSetTest, EditsOutsideTheElevationAreIgnored) {
  CTileSet tiles = ReadTiles(MapBuilder(20).Elevations(2));
  int cached = 0;
  tiles.SetSpriteLoader([&](uint16_t) { ++cached; });
  const std::vector<uint8_t> before = std::vector<uint8_t>(tiles.Words().begin(), tiles.Words().end());
  tiles.SetRoof(98, 10, 0, 5);  // shifted column 100
  tiles.SetRoof(10, 97, 0, 5);  // shifted row 100 would be elevation 1
  tiles.SetRoof(-3, 10, 0, 5);
  tiles.SetFloor(100, 0, 0, 5);
  tiles.SetFloor(0, 100, 0, 5);
  tiles.SetFloor(0, -1, 1, 5);
  EXPECT_EQ(std::vector<uint8_t>(tiles.Words().begin(), tiles.Words().end()), before);
  EXPECT_EQ(cached, 0);
  tiles.SetRoof(97, 96, 0, 5);  // shifted (99, 99): the last tile of elevation 0
  EXPECT_EQ(tiles.GetRoof(99, 99), 5);
}

TEST(TileSetTest, FillsAreClippedToOneElevation) {
  CTileSet tiles = ReadTiles(MapBuilder(20).Elevations(2));
  int cached = 0;
  tiles.SetSpriteLoader([&](uint16_t) { ++cached; });
  tiles.FillFloor(2, 3, 4, 5, 60);
  EXPECT_EQ(cached, 1);  // once per fill
  EXPECT_EQ(tiles.GetFloor(2, 3), 60);
  EXPECT_EQ(tiles.GetFloor(4, 5), 60);
  EXPECT_EQ(tiles.GetFloor(5, 5), 1);
  EXPECT_EQ(tiles.GetRoof(2, 3), 1);

  // A roof selection of floor rows 95..99 of elevation 0 is held shifted to
  // rows 98..102: only rows 98 and 99 belong to elevation 0.
  tiles.SelectArea(gamedata::TileLayer::Roof, 96, 95, 99, 99);
  const TileRect roof = tiles.RoofSelection();
  EXPECT_EQ(roof, (TileRect{98, 98, 101, 102}));
  tiles.FillRoof(roof.x1, roof.r1, roof.x2, roof.r2, 1234);
  EXPECT_EQ(tiles.GetRoof(98, 98), 1234);
  EXPECT_EQ(tiles.GetRoof(99, 99), 1234);
  EXPECT_EQ(tiles.GetRoof(0, 100), 1);   // column 100 does not wrap to the next row
  EXPECT_EQ(tiles.GetRoof(98, 100), 1);  // elevation 1 untouched
  EXPECT_EQ(tiles.GetRoof(99, 102), 1);
  EXPECT_EQ(tiles.GetFloor(98, 98), 1);

  tiles.FillFloor(0, 150, 99, 260, 8);  // rows beyond the present elevations
  EXPECT_EQ(tiles.GetFloor(0, 199), 8);
  tiles.FillFloor(-5, 0, -1, 10, 9);  // nothing left after clipping: no sprite asked for
  EXPECT_EQ(cached, 3);
}

TEST(TileSetTest, SelectionKindsAndClearing) {
  CTileSet tiles = ReadTiles(MapBuilder(20).Elevations(1));
  EXPECT_EQ(tiles.SelectionKind(), CTileSet::kNoSelection);
  tiles.SelectArea(gamedata::TileLayer::Floor, 1, 2, 3, 4);
  EXPECT_EQ(tiles.SelectionKind(), CTileSet::kFloorSelection);
  EXPECT_EQ(tiles.FloorSelection(), (TileRect{1, 2, 3, 4}));
  tiles.SelectArea(gamedata::TileLayer::Roof, 1, 2, 3, 4);
  EXPECT_EQ(tiles.SelectionKind(), CTileSet::kRoofSelection);
  EXPECT_EQ(tiles.RoofSelection(), (TileRect{3, 5, 5, 7}));
  tiles.ClearFloorSelection();  // not the active kind: the kind stays
  EXPECT_EQ(tiles.SelectionKind(), CTileSet::kRoofSelection);
  EXPECT_EQ(tiles.FloorSelection(), TileRect{});
  tiles.ClearRoofSelection();
  EXPECT_EQ(tiles.SelectionKind(), CTileSet::kNoSelection);
  EXPECT_EQ(tiles.RoofSelection(), TileRect{});
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
