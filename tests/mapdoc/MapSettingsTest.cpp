/*
 * Checks the editing of map settings through whole-map bytes: a built map is loaded into a
 * MapDocument, changed with SetHeaderField or SetElevations, and its Snapshot compared with bytes
 * built separately. Both setters return an optional refusal text, so a false result means the call
 * was accepted. A call that alters something becomes a history step without CommitStep, unlike the
 * tile and object edits here. The last test covers NewMapBytes, which makes a blank map from a
 * version, elevations and a path.
 */
#include "mapdoc/MapSettings.h"

#include <gtest/gtest.h>

#include "MapFixtures.h"
#include "mapdoc/MapDocument.h"
#include "support/TestSupport.h"

namespace zorvil::mapdoc::testing {
namespace {

using gamedata::ElevationSet;

// A map of the given elevations with a tile and an object on each present
// elevation of `content` (default: every one), a critter with an inventory on
// `first` (default: the first present elevation), two global and three local
// variables, and its entrance on elevation `entrance` (default: `first`).
MapBuilder SettingsMap(ElevationSet elevations, std::optional<ElevationSet> content = {}, int first = -1,
                       int entrance = -1) {
  // The order matters, because entrance falls back on first: for elevations 1 and 2 with no other
  // argument, both become 1.
  if (first < 0) first = elevations.First();
  if (entrance < 0) entrance = first;
  MapBuilder map(20);
  map.Name("SETTINGS.MAP").Flags(elevations.Flags()).GlobalVars({7, 8}).LocalVars({1, 2, 3});
  map.HeaderWord(0x14, 12345).HeaderWord(0x18, uint32_t(entrance)).HeaderWord(0x1C, 2);
  map.HeaderWord(0x24, 4).HeaderWord(0x2C, 1).HeaderWord(0x34, 7);
  map.Script(3, 0, 4);
  for (int e = 0; e < 3; ++e) {
    // A present elevation outside content keeps an empty tile layer, which is how one added by
    // SetElevations looks.
    if (!elevations.Has(e) || (content && !content->Has(e))) continue;
    map.Floor(e, 10 + e, 20, uint16_t(30 + e)).Roof(e, 40, 50 + e, uint16_t(60 + e));
    map.Add(e, MapObject::Wall(uint32_t(1 + e)).At(10 + e, 10));
    // If first lies outside content the map gets no critter, as when that elevation was removed.
    if (e == first) map.Add(e, MapObject::Critter(3).At(30, 10).Holding(1, MapObject::Item(ItemSubtype::Drug, 6)));
  }
  return map;
}

// One step: undone, the map is the original again and unmodified; redone, the changed map.
void ExpectUndoAndRedo(MapDocument& doc, const std::vector<uint8_t>& original, const std::vector<uint8_t>& changed) {
  // ASSERT_TRUE ends this helper but not the calling test. On success the document is left with
  // the step redone.
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(SameBytes(doc.Snapshot(), original));
  EXPECT_FALSE(doc.Modified());
  ASSERT_TRUE(doc.Redo());
  EXPECT_TRUE(SameBytes(doc.Snapshot(), changed));
}

// Each test starts from a loaded, unmodified map of elevations 0 and 1. built must stay declared
// before doc, whose initializer calls it, because members are initialized in declaration order.
struct SettingsTest : ::testing::Test {
  MapBuilder built = SettingsMap(ElevationSet::FirstOf(2));
  MapDocument doc{Prototypes{built.SubtypeLookup(), {}}};
  std::vector<uint8_t> original;

  void SetUp() override {
    LoadBuilt(doc, built);
    original = doc.Snapshot();
  }
};

TEST_F(SettingsTest, EachFieldChangesItsWordAloneAsOneStep) {
  struct Case {
    HeaderField field;
    int64_t value;
    uint32_t word;
  };
  // The two variable counts are left out because they change the file's length, which is checked
  // below. A value equal to the loaded one would make no step and fail the count of 1. Hex 39999
  // is the last of the 200 by 200 grid.
  const Case cases[] = {
      {HeaderField::Entrance, 39999, 39999},
      {HeaderField::Entrance, 0, 0},
      {HeaderField::EntranceElevation, 1, 1},
      {HeaderField::EntranceDirection, 5, 5},
      {HeaderField::Script, 0, 0},
      {HeaderField::Script, 12, 12},
      {HeaderField::Light, 0, 0},
      {HeaderField::MapNumber, -1, 0xFFFFFFFF},
      {HeaderField::MapNumber, 149, 149},
      {HeaderField::Time, 302400, 302400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(InfoOf(c.field).key + std::string(" = ") + std::to_string(c.value));
    LoadBuilt(doc, built);
    // The {20} is the highest script number allowed, so 12 passes here and 21 is refused in the
    // next test.
    ASSERT_FALSE(SetHeaderField(doc, c.field, c.value, {20}));
    const std::vector<uint8_t> changed = doc.Snapshot();
    ASSERT_EQ(changed.size(), original.size());
    const size_t at = InfoOf(c.field).offset;
    for (size_t i = 0; i < changed.size(); ++i) {
      if (i < at || i >= at + 4) {
        ASSERT_EQ(changed[i], original[i]) << "byte " << i;
      }
    }
    EXPECT_EQ(Word(changed, at), c.word);
    EXPECT_EQ(HeaderFieldValue(doc.Map(), c.field), c.value);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.History().StepCount(), 1u);
    ExpectUndoAndRedo(doc, original, changed);
  }
}

TEST_F(SettingsTest, ValuesOutOfRangeAreRefusedAndChangeNothing) {
  struct Case {
    HeaderField field;
    int64_t value;
    const char* says;
  };
  // The upper limit of the entrance elevation comes from the map, that of the script from the {20}
  // passed in. value has 64 bits so that 1LL << 32, one more than a 32-bit word can hold, reaches
  // the check uncut.
  const Case cases[] = {
      {HeaderField::Entrance, 40000, "Entrance hex 40000 is out of range"},
      {HeaderField::Entrance, -1, "Entrance hex -1"},
      {HeaderField::EntranceElevation, 2, "the map has elevations 0 and 1"},
      {HeaderField::EntranceElevation, -1, "Entrance elevation -1"},
      {HeaderField::EntranceDirection, 6, "0 to 5"},
      {HeaderField::Script, 21, "0 (none) to 20"},
      {HeaderField::Script, -2, "Map script -2"},
      {HeaderField::LocalVars, 65536, "0 to 65535"},
      {HeaderField::GlobalVars, -1, "Global variables -1"},
      {HeaderField::Light, -5, "Light -5"},
      {HeaderField::MapNumber, -2, "-1 (none)"},
      {HeaderField::Time, 1LL << 32, "Game time"},
  };
  // The document is not reloaded between cases, so a change left by a refused call would show in
  // the checks after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(InfoOf(c.field).key);
    const std::optional<std::string> refusal = SetHeaderField(doc, c.field, c.value, {20});
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find(c.says), std::string::npos) << *refusal;
  }
  EXPECT_TRUE(SameBytes(doc.Snapshot(), original));
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.History().StepCount(), 0u);
  // The same value again is no step either.
  EXPECT_FALSE(SetHeaderField(doc, HeaderField::Entrance, 12345));
  EXPECT_EQ(doc.History().StepCount(), 0u);
}

TEST_F(SettingsTest, FieldsAreFoundByKeyAndOffset) {
  for (const HeaderFieldInfo& info : HeaderFields()) {
    EXPECT_EQ(HeaderFieldByKey(info.key), info.field);
    EXPECT_EQ(HeaderFieldAt(info.offset), info.field);
    // Comparing addresses requires InfoOf to return the very table entry the loop walks, not an
    // equal copy.
    EXPECT_EQ(&InfoOf(info.field), &info);
  }
  // The word at 0x28 holds the elevation flags. It is no plain field, since tiles and objects must
  // follow it; SetElevations changes it.
  EXPECT_FALSE(HeaderFieldByKey("version"));
  EXPECT_FALSE(HeaderFieldAt(0x28));
}

TEST_F(SettingsTest, VariableCountsResizeTheirArraysAndTheLaterSectionsMove) {
  struct Case {
    HeaderField field;
    uint32_t count;
    std::vector<uint32_t> globals, locals;
  };
  // Growing appends zeros and shrinking cuts from the end. Going from two globals to four inserts
  // 8 bytes, so the locals, tiles, scripts and objects start 8 bytes later.
  const Case cases[] = {
      {HeaderField::GlobalVars, 4, {7, 8, 0, 0}, {1, 2, 3}},
      {HeaderField::GlobalVars, 0, {}, {1, 2, 3}},
      {HeaderField::LocalVars, 1, {7, 8}, {1}},
      {HeaderField::LocalVars, 5, {7, 8}, {1, 2, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(InfoOf(c.field).key + std::string(" = ") + std::to_string(c.count));
    LoadBuilt(doc, built);
    ASSERT_FALSE(SetHeaderField(doc, c.field, c.count));
    MapBuilder expected = SettingsMap(ElevationSet::FirstOf(2));
    expected.GlobalVars(c.globals).LocalVars(c.locals);
    EXPECT_TRUE(SameBytes(doc.Snapshot(), expected.Bytes()));
    // Reopened, the objects are all there.
    MapDocument reopened{Prototypes{built.SubtypeLookup(), {}}};
    ASSERT_FALSE(reopened.LoadBytes(doc.Snapshot(), "resized.map"));
    // The walls on elevations 0 and 1 and the critter; the drug in its inventory is not counted.
    EXPECT_EQ(reopened.Objects().Total(), 3u);
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(SameBytes(doc.Snapshot(), original));
  }
}

TEST(MapElevationsTest, EveryLayoutBecomesEveryOther) {
  std::vector<ElevationSet> layouts;
  // The bits 0x02, 0x04 and 0x08 give eight combinations. 0x0E leaves no elevation and is skipped,
  // so seven layouts remain.
  for (uint32_t flags = 0; flags <= 0x0E; flags += 2) {
    const ElevationSet set = ElevationSet::FromFlags(flags);
    if (!set.Empty()) layouts.push_back(set);
  }
  ASSERT_EQ(layouts.size(), 7u);
  for (const ElevationSet from : layouts) {
    const MapBuilder built = SettingsMap(from);
    MapDocument doc{Prototypes{built.SubtypeLookup(), {}}};
    for (const ElevationSet to : layouts) {
      SCOPED_TRACE("from flags " + std::to_string(from.Flags()) + " to " + std::to_string(to.Flags()));
      LoadBuilt(doc, built);
      const std::vector<uint8_t> original = doc.Snapshot();
      ASSERT_FALSE(SetElevations(doc, to));
      // The map as if built with the kept elevations alone, the entrance on the
      // first remaining one when its own went.
      ElevationSet kept;
      // A set bit leaves an elevation out, so adding the bits of those missing on either side
      // gives the intersection. From flags 0x08 (elevations 0 and 1) to 0x02 (1 and 2), kept gets
      // 0x0A, which is elevation 1 alone.
      for (int e = 0; e < 3; ++e) {
        if (!(from.Has(e) && to.Has(e))) kept = ElevationSet::FromFlags(kept.Flags() | (2u << e));
      }
      const int entrance = to.Has(from.First()) ? from.First() : to.First();
      // first stays the old map's first elevation even if it is gone, so no critter is expected
      // elsewhere. In the same example the critter goes with elevation 0 and the entrance moves to
      // 1.
      const std::vector<uint8_t> want = SettingsMap(to, kept, from.First(), entrance).Bytes();
      EXPECT_TRUE(SameBytes(doc.Snapshot(), want));
      EXPECT_EQ(doc.Map().Elevations(), to);
      EXPECT_EQ(doc.Tiles().Elevations(), to);
      EXPECT_EQ(doc.Objects().Elevations(), to);
      // Setting the present layout makes no step, so the undo check below would have nothing to
      // take back.
      if (from == to) {
        EXPECT_EQ(doc.History().StepCount(), 0u);
        continue;
      }
      EXPECT_TRUE(doc.Modified());
      MapDocument reopened{Prototypes{built.SubtypeLookup(), {}}};
      ASSERT_FALSE(reopened.LoadBytes(want, "changed.map"));
      ExpectUndoAndRedo(doc, original, want);
    }
  }
}

TEST_F(SettingsTest, ElevationEditsStayStepsAmongOtherEdits) {
  // A tile, then a new elevation, then an object on it: each undone in turn.
  doc.Tiles().SetFloor(1, 1, 0, 77);
  ASSERT_TRUE(doc.CommitStep());
  const std::vector<uint8_t> tiled = doc.Snapshot();
  ASSERT_FALSE(SetElevations(doc, ElevationSet::FromFlags(0)));
  const std::vector<uint8_t> three = doc.Snapshot();
  // This wall can be placed because the step before added elevation 2, so undoing must take it
  // away before its elevation.
  ASSERT_TRUE(doc.Objects().AddObject(50, 50, 2, 3, 9, 0));
  ASSERT_TRUE(doc.CommitStep());
  EXPECT_EQ(doc.Objects().Count(2), 1u);
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(SameBytes(doc.Snapshot(), three));
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(SameBytes(doc.Snapshot(), tiled));
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(SameBytes(doc.Snapshot(), original));
  // Not every elevation can go.
  EXPECT_TRUE(SetElevations(doc, ElevationSet::FromFlags(0x0E)).has_value());
}

TEST_F(SettingsTest, ContentOfAnElevation) {
  EXPECT_TRUE(ElevationHasContent(doc, 0));
  EXPECT_TRUE(ElevationHasContent(doc, 1));
  EXPECT_FALSE(ElevationHasContent(doc, 2));  // not present
  ASSERT_FALSE(SetElevations(doc, ElevationSet::FromFlags(0)));
  EXPECT_FALSE(ElevationHasContent(doc, 2));  // new and empty
  // One roof tile, with no object and no commit, is enough to count as content.
  doc.Tiles().SetRoof(0, 0, 2, 5);
  EXPECT_TRUE(ElevationHasContent(doc, 2));
}

TEST(NewMapTest, BytesAreThoseOfAnEmptyMapOfTheSettings) {
  struct Case {
    uint32_t version;
    uint32_t flags;
  };
  const Case cases[] = {{19, 0x00}, {20, 0x00}, {20, 0x0C}, {19, 0x08}, {20, 0x0A}, {20, 0x06}};
  for (const Case& c : cases) {
    const ElevationSet elevations = ElevationSet::FromFlags(c.flags);
    SCOPED_TRACE("version " + std::to_string(c.version) + " flags " + std::to_string(c.flags));
    // With flags 0x0C the result has 236 + 40000 + 36 = 40272 bytes. The 40000 are 100 by 100
    // positions with a floor and a roof tile of two bytes each.
    const std::vector<uint8_t> bytes = NewMapBytes({c.version, elevations, "/maps/dir/new_area.map"});
    MapBuilder expected(c.version);
    expected.Name("NEW_AREA.MAP").Flags(c.flags);
    // Hex 20100 is row 100, column 100 (100 * 200 + 100). The entrance goes to the first present
    // elevation, which is 2 for flags 0x06.
    expected.HeaderWord(0x14, 20100).HeaderWord(0x18, uint32_t(elevations.First())).HeaderWord(0x2C, 1);
    expected.HeaderWord(0x34, 0xFFFFFFFF);
    ASSERT_TRUE(SameBytes(bytes, expected.Bytes()));
    // Five zero script counts, the total and three zero elevation counts.
    EXPECT_EQ(bytes.size(), 236u + 40000u * size_t(elevations.Count()) + 20u + 16u);

    // It opens, takes an object and a tile, saves and reopens with them.
    MapDocument doc{Prototypes{}};
    ASSERT_FALSE(doc.LoadBytes(bytes, "new.map"));
    EXPECT_EQ(doc.Map().Elevations(), elevations);
    const int e = elevations.Last();
    // Type 3 is a wall, which can be added even with the empty Prototypes given above.
    ASSERT_TRUE(doc.Objects().AddObject(20, 30, e, 3, 4, 2));
    doc.Tiles().SetFloor(5, 6, e, 42);
    doc.CommitStep();
    ::zorvil::testing::TempDir dir;
    ASSERT_FALSE(doc.Save(dir / "new_area.map"));
    MapDocument reopened{Prototypes{}};
    ASSERT_FALSE(reopened.Load(dir / "new_area.map"));
    EXPECT_EQ(reopened.Objects().Count(e), 1u);
    EXPECT_EQ(reopened.Objects().Total(), 1u);
    // GetFloor takes a row that runs on through the elevations by number, counting absent ones
    // too: with flags 0x06 the single layer is elevation 2 and the row is 206.
    EXPECT_EQ(reopened.Tiles().GetFloor(5, e * 100 + 6), 42);
    EXPECT_EQ(reopened.Map().Name(), "NEW_AREA.MAP");
  }
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
