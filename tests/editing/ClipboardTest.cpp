// Clips without a window: the clipboard bytes and text, copying from a
// document and dropping into another, checked in the saved bytes.
#include "editing/Clipboard.h"

#include <gtest/gtest.h>

#include "gamekit/DemoMaps.h"
#include "mapdoc/MapFixtures.h"

namespace zorvil::editing {
namespace {

using drawing::Point;
using mapdoc::testing::ItemSubtype;
using mapdoc::testing::MapBuilder;
using mapdoc::testing::MapObject;
using mapdoc::testing::SameBytes;

// The flag bit that ARefusedDropPlacesNothing sets on its second wall. An object with this bit may
// be dropped on a hex that holds a blocking object; without it the drop is refused unless occupied
// hexes are allowed.
constexpr uint32_t kNoBlock = 0x10;

// Reads four bytes, high byte first, at a byte offset. Nothing here compares the offset with the
// record's size; the offsets used below, 0x2C and 0x44, fit even an 88-byte record.
uint32_t Word(const std::vector<uint8_t>& record, size_t offset) { return gamedata::ReadBE32(record.data() + offset); }

// The prototypes every map of these tests knows: items 3 (misc) and 4 (a container).
MapBuilder Map(int elevations, uint32_t version = 20) {
  // The last argument of Prototype is the subtype. Guard() carries both items, so a map that takes
  // a guard needs both entries; one refusal case leaves item 4 out on purpose.
  MapBuilder map(version);
  map.Elevations(elevations).Prototype(0, 3, 5).Prototype(0, 4, 1);
  return map;
}

// A critter holding two items and a container with items of its own, as the last entry.
MapObject Guard() {
  // A copy flattens the inventory: the two misc items, the container and the five misc items
  // inside it make three entries, the count the copy test expects.
  return MapObject::Critter(1)
      .Facing(2)
      .Holding(2, MapObject::Item(ItemSubtype::Misc, 3))
      .Holding(1, MapObject::Item(ItemSubtype::Container, 4).Holding(5, MapObject::Item(ItemSubtype::Misc, 3)));
}

struct LoadedDoc {
  // The builder's own lookup goes in with the constructor, so the subtypes are known before
  // LoadBuilt reads the first record.
  explicit LoadedDoc(const MapBuilder& map) : doc(mapdoc::Prototypes{map.SubtypeLookup(), {}}) {
    mapdoc::testing::LoadBuilt(doc, map);
  }
  // Selects the top-level objects of an elevation standing on the given hexes.
  void Select(int elevation, std::vector<int32_t> hexes) {
    std::vector<mapdoc::RecordPos> picked;
    // Positions are gathered first and selected after the walk, so the selection does not change
    // under it. A hex without an object is skipped silently, and a hex with several gives all of
    // them. Nothing is deselected first, so calls for two elevations add up.
    doc.Objects().ForEachObject(elevation, [&](const mapdoc::RecordView& r) {
      if (std::find(hexes.begin(), hexes.end(), r.RawHex()) != hexes.end()) picked.push_back(r.Pos());
    });
    for (const mapdoc::RecordPos pos : picked) doc.Objects().Select(pos);
  }
  // The selection is gone after this call; a test that still needs it has to select again.
  std::vector<uint8_t> Saved() {
    doc.Objects().DeselectAll();
    return doc.Snapshot();
  }
  mapdoc::MapDocument doc;
};

// Offsets count from the anchor: with (11, 10), the wall at (-1, 0) came from (10, 10) and the
// guard at (1, 1) from (12, 11).
MapClip SampleObjects() {
  MapClip clip;
  clip.mapVersion = 19;
  clip.anchor = {11, 10};
  ClipObject wall{-1, 0, std::vector<uint8_t>(88, 0), {}};
  wall.record[0x2F] = 7;  // prototype 0x03000007
  wall.record[0x2C] = 3;
  // Records are filled with one repeated byte, so any word of them is known without a layout:
  // 0xABABABAB for the object, 0x01010101 and 0x02020202 for its entries. The entries also differ
  // in amount, so a swap would show.
  ClipObject guard{
      1, 1, std::vector<uint8_t>(128, 0xAB), {{2, std::vector<uint8_t>(88, 1)}, {1, std::vector<uint8_t>(88, 2)}}};
  clip.objects = {wall, guard};
  return clip;
}

MapClip SampleTiles() {
  MapClip clip;
  clip.mapVersion = 20;
  clip.kind = ClipKind::Roof;
  clip.anchor = {4, 5};
  clip.width = 3;
  clip.height = 2;
  // Row by row, 3 x 2 values. 400 and 500 do not fit in one byte and 65535 is the largest
  // uint16_t, so a tile narrowed on the way would show.
  clip.tiles = {1, 2, 3, 400, 500, 65535};
  return clip;
}

// The sizes are asserted before the loops because b is indexed by a's count. A failing ASSERT_EQ
// leaves only this helper; the calling test carries on with the failure recorded.
void ExpectSame(const MapClip& a, const MapClip& b) {
  EXPECT_EQ(a.mapVersion, b.mapVersion);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.anchor, b.anchor);
  ASSERT_EQ(a.objects.size(), b.objects.size());
  for (size_t i = 0; i < a.objects.size(); ++i) {
    EXPECT_EQ(a.objects[i].dx, b.objects[i].dx);
    EXPECT_EQ(a.objects[i].dy, b.objects[i].dy);
    EXPECT_EQ(a.objects[i].record, b.objects[i].record);
    ASSERT_EQ(a.objects[i].entries.size(), b.objects[i].entries.size());
    for (size_t j = 0; j < a.objects[i].entries.size(); ++j) {
      EXPECT_EQ(a.objects[i].entries[j].amount, b.objects[i].entries[j].amount);
      EXPECT_EQ(a.objects[i].entries[j].record, b.objects[i].entries[j].record);
    }
  }
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.tiles, b.tiles);
}

TEST(ClipboardTest, BytesAndTextCarryTheWholeClip) {
  for (const MapClip& clip : {SampleObjects(), SampleTiles()}) {
    std::string error;
    const std::optional<MapClip> back = DecodeClip(EncodeClip(clip), &error);
    ASSERT_TRUE(back.has_value()) << error;
    ExpectSame(*back, clip);
  }
  // The map version picks the game's name, 19 for Cindral 1 and 20 for Cindral 2. The direction is
  // printed as an unsigned decimal, so the filler word 0xABABABAB reads 2880154539.
  EXPECT_EQ(ClipText(SampleObjects()),
            "Zorvil map clip: 2 object(s) from a Cindral 1 map\n"
            "(-1, 0), prototype 0x03000007, direction 0\n"
            "(1, 1), prototype 0xABABABAB, direction 2880154539\n"
            "  2 x prototype 0x01010101\n"
            "  1 x prototype 0x02020202\n");
  EXPECT_EQ(ClipText(SampleTiles()),
            "Zorvil map clip: roof tiles 3 x 2 from a Cindral 2 map\n"
            "1 2 3\n"
            "400 500 65535\n");
}

TEST(ClipboardTest, BrokenBytesAreRefusedWithAReason) {
  for (const MapClip& clip : {SampleObjects(), SampleTiles()}) {
    const std::vector<uint8_t> bytes = EncodeClip(clip);
    // Runs from the empty input to one byte short of the whole, so cuts inside a word, a record or
    // the tile list are all tried. The full length is left out because it decodes.
    for (size_t n = 0; n < bytes.size(); ++n) {
      EXPECT_FALSE(DecodeClip(std::span(bytes).first(n)).has_value()) << "cut after " << n << " bytes";
    }
  }
  const std::vector<uint8_t> good = EncodeClip(SampleObjects());
  // Each call changes one word in a fresh copy of the good bytes, so a case's reason cannot come
  // from another case's change.
  auto with = [&good](size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    gamedata::WriteBE32(bytes.data() + at, value);
    return bytes;
  };
  std::vector<uint8_t> tilesTooWide = EncodeClip(SampleTiles());
  // In a tile clip the word at 24 is the width; in an object clip the same place holds the object
  // count. The height stays 2, hence "101 x 2" in the reason.
  gamedata::WriteBE32(tilesTooWide.data() + 24, 101);
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  struct Case {
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // The offsets follow the encoded layout. The first object's record length is at 36 and its 88
  // bytes start at 40, so its entry count is at 36 + 4 + 88 = 128. A change to the format moves
  // these numbers.
  const Case cases[] = {
      {with(0, 0x5A56434D), "not a map clip"},
      {with(4, 2), "clip format version 2 is not known"},
      {with(12, 3), "clip kind 3"},
      {with(24, 0x10000000), "count too large for objects"},
      {with(36, 40), "record length 40 of an object's record"},
      {with(36 + 4 + 88, 0xFFFFFFFF), "count too large for inventory entries"},
      {tilesTooWide, "tile rectangle 101 x 2"},
      {trailing, "bytes after the clip"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeClip(c.bytes, &error).has_value()) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Two objects, one with a nested inventory and a script, copied from one map
// and dropped on another elevation of another map: the records as they were,
// but for the hex, the elevation and a new script instance of the same index.
TEST(ClipboardTest, ObjectsGoToAnotherMapAndElevationWithInventoryAndScript) {
  // Type 4 and instance 5 make the id 0x04000005 that the guard carries; 7 is the script index,
  // which has to survive the copy.
  MapBuilder source = Map(2);
  source.Script(4, 5, 7)
      .Add(0, MapObject::Wall(1).At(10, 10))
      .Add(0, Guard().At(12, 11).Script(0x04000005, 7))
      .Add(0, MapObject::Wall(2).At(20, 20))
      .Add(1, MapObject::Wall(1).At(12, 12));
  LoadedDoc from(source);
  from.Select(0, {gamedata::HexNumber(10, 10), gamedata::HexNumber(12, 11)});
  from.Select(1, {gamedata::HexNumber(12, 12)});  // another elevation: not copied
  const std::optional<MapClip> clip = CopyObjects(from.doc, 0);
  ASSERT_TRUE(clip.has_value());
  ASSERT_EQ(clip->objects.size(), 2u);
  // Columns 10 and 12 and rows 10 and 11 give (11, 10): the middle, with the half row dropped.
  EXPECT_EQ(clip->anchor, (Point{11, 10}));
  EXPECT_EQ(clip->objects[1].entries.size(), 3u);
  // Through the clipboard's bytes, as another window or editor would get it.
  const std::optional<MapClip> pasted = DecodeClip(EncodeClip(*clip));
  ASSERT_TRUE(pasted.has_value());

  MapBuilder target = Map(3);
  target.Script(4, 0, 3).Add(2, MapObject::Wall(2).At(50, 50));
  LoadedDoc to(target);
  // Column 41 is odd like the anchor's 11, so it is used as it is: the wall lands on (40, 30) and
  // the guard on (42, 31). The target already has instance 0 of script type 4, so the guard's
  // script becomes instance 1.
  const DropResult result = DropClip(*pasted, to.doc, 2, {41, 30}, false);
  ASSERT_FALSE(result.error.has_value()) << *result.error;
  EXPECT_EQ(result.placed.size(), 2u);

  // Objects are listed by rising hex number, row times 200 plus column: 6040, 6242, then 10050.
  // The pasted ones therefore come before the wall that was there first.
  MapBuilder expected = Map(3);
  expected.Script(4, 0, 3)
      .Script(4, 1, 7)
      .Add(2, MapObject::Wall(1).At(40, 30))
      .Add(2, Guard().At(42, 31).Script(0x04000001, 7))
      .Add(2, MapObject::Wall(2).At(50, 50));
  EXPECT_TRUE(SameBytes(to.Saved(), expected.Bytes()));
}

TEST(ClipboardTest, AnObjectAnchorKeepsItsColumnParity) {
  MapClip clip = SampleObjects();  // anchor column 11
  EXPECT_EQ(DropAnchor(clip, {41, 30}), (Point{41, 30}));
  // Column 40 is even and 11 is odd, so the anchor moves one column left to 39 and the shift, 28
  // columns, stays even. Tile clips are not adjusted.
  EXPECT_EQ(DropAnchor(clip, {40, 30}), (Point{39, 30}));
  clip.kind = ClipKind::Floor;
  EXPECT_EQ(DropAnchor(clip, {40, 30}), (Point{40, 30}));
}

// Every refusal leaves the target exactly as it was.
TEST(ClipboardTest, ARefusedDropPlacesNothing) {
  MapBuilder source = Map(1);
  source.Add(0, MapObject::Wall(1).At(10, 10))
      .Add(0, MapObject::Wall(2).At(12, 10).Flags(kNoBlock))
      .Add(0, Guard().At(11, 11));
  LoadedDoc from(source);
  from.Select(0, {gamedata::HexNumber(10, 10), gamedata::HexNumber(12, 10), gamedata::HexNumber(11, 11)});
  // The offsets from this anchor are (-1, 0) for the blocking wall, (1, 0) for the no-block wall
  // and (0, 1) for the guard; the cases below are built on them.
  const MapClip clip = *CopyObjects(from.doc, 0);  // anchor (11, 10)

  MapBuilder occupied = Map(2);
  occupied.Add(0, MapObject::Wall(5).At(30, 30));
  MapBuilder shallow = Map(1);
  MapBuilder firstGame = Map(2, 19);
  MapBuilder unknownItem(20);  // item 4 is missing from this game's prototypes
  unknownItem.Elevations(1).Prototype(0, 3, 5);
  struct Case {
    const char* name;
    const MapBuilder& target;
    int elevation;
    Point anchor;
    bool allowOccupied;
    const char* error;  // nullptr: placed
  };
  // With anchor (31, 30) the blocking wall meets the one on (30, 30), hex 30 * 200 + 30 = 6030;
  // with (29, 30) the no-block wall does. At (101, 199) the guard would need row 200, one past the
  // last.
  const Case cases[] = {
      {"a blocking object onto a blocking one", occupied, 0, {31, 30}, false, "hex 6030 (30, 30) is taken"},
      {"allowed onto it", occupied, 0, {31, 30}, true, nullptr},
      {"a no-block object onto a blocking one", occupied, 0, {29, 30}, false, nullptr},
      {"on another elevation the hex is free", occupied, 1, {31, 30}, false, nullptr},
      {"off the grid's left", occupied, 0, {0, 30}, false, "would fall off the map"},
      {"off the grid's bottom", occupied, 0, {101, 199}, false, "would fall off the map"},
      {"an elevation the map lacks", shallow, 1, {51, 50}, false, "This map has no elevation 1"},
      {"a map of the other game",
       firstGame,
       0,
       {51, 50},
       false,
       "a copy from a Cindral 2 map; it cannot be pasted into a Cindral 1 map"},
      {"a prototype of another layout", unknownItem, 0, {51, 50}, false, "has another record layout"},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, so an earlier drop cannot occupy hexes for a later one.
    LoadedDoc to(c.target);
    const std::vector<uint8_t> before = to.doc.Snapshot();
    const DropResult result = DropClip(clip, to.doc, c.elevation, c.anchor, c.allowOccupied);
    if (c.error == nullptr) {
      EXPECT_FALSE(result.error.has_value()) << c.name << ": " << *result.error;
      EXPECT_EQ(result.placed.size(), 3u) << c.name;
      // Elevation 0 of the occupied map already holds one wall, so three more make 4; elevation 1
      // starts empty.
      EXPECT_EQ(to.doc.Objects().Count(c.elevation), c.elevation == 0 ? 4u : 3u) << c.name;
      continue;
    }
    ASSERT_TRUE(result.error.has_value()) << c.name;
    EXPECT_NE(result.error->find(c.error), std::string::npos) << c.name << ": " << *result.error;
    EXPECT_TRUE(result.placed.empty()) << c.name;
    EXPECT_EQ(to.doc.Snapshot(), before) << c.name;
  }
}

// Floor and roof rectangles pasted at an offset onto another elevation; the
// part that would land off the layer is clipped.
TEST(ClipboardTest, TileRectanglesPasteAtAnOffsetAndClipAtTheEdge) {
  MapBuilder source = Map(2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // The value tells its cell: 100 or 200 for the layer, plus 10 per row and 1 per column. A
      // swapped axis or a wrong layer shows in the number.
      source.Floor(0, 10 + x, 20 + y, uint16_t(100 + 10 * y + x));
      source.Roof(0, 12 + x, 23 + y, uint16_t(200 + 10 * y + x));
    }
  }
  LoadedDoc doc(source);
  mapdoc::CTileSet& tiles = doc.doc.Tiles();
  tiles.SelectArea(gamedata::TileLayer::Floor, 10, 20, 12, 21);
  const std::optional<MapClip> floor = CopyTiles(doc.doc);
  // A roof is selected by the floor tile it covers, and sits 2 columns and 3 rows further on:
  // floor tile (10, 20) picks roof tile (12, 23). The clip's anchor stays in floor coordinates.
  tiles.SelectArea(gamedata::TileLayer::Roof, 10, 20, 12, 21);  // the roofs over the same floor tiles
  const std::optional<MapClip> roof = CopyTiles(doc.doc);
  ASSERT_TRUE(floor && roof);
  EXPECT_EQ(floor->tiles, (std::vector<uint16_t>{100, 101, 102, 110, 111, 112}));
  EXPECT_EQ(roof->tiles, (std::vector<uint16_t>{200, 201, 202, 210, 211, 212}));
  EXPECT_EQ(roof->anchor, (Point{10, 20}));

  // Centred on the tile under the pointer: the 3 x 2 rectangle starts one column before it.
  ASSERT_FALSE(DropClip(*floor, doc.doc, 1, {41, 60}, false).error);
  ASSERT_FALSE(DropClip(*roof, doc.doc, 1, {41, 60}, false).error);
  // At the right edge only the first column lands; at the bottom the roof's rows fall off.
  ASSERT_FALSE(DropClip(*floor, doc.doc, 1, {100, 0}, false).error);
  // The rectangle starts at column 49, row 96. With the roof shift that is column 51 and rows 99
  // and 100, and only row 99 exists.
  ASSERT_FALSE(DropClip(*roof, doc.doc, 1, {50, 96}, false).error);
  // Columns 149 to 151 are all outside. A clip of which nothing would land is an error, not an
  // empty success.
  const DropResult outside = DropClip(*floor, doc.doc, 1, {150, 10}, false);
  ASSERT_TRUE(outside.error.has_value());
  EXPECT_NE(outside.error->find("would fall off the map"), std::string::npos);

  MapBuilder expected = source;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      expected.Floor(1, 40 + x, 60 + y, uint16_t(100 + 10 * y + x));
      expected.Roof(1, 42 + x, 63 + y, uint16_t(200 + 10 * y + x));
    }
  }
  expected.Floor(1, 99, 0, 100).Floor(1, 99, 1, 110);
  for (int x = 0; x < 3; ++x) expected.Roof(1, 51 + x, 99, uint16_t(200 + x));
  EXPECT_TRUE(SameBytes(doc.Saved(), expected.Bytes()));
}

// The demo town's house (walls, door with its script, furniture, a chest and
// its contents) pasted into the town's cave and into the outpost: both maps
// read back with every copied object on its hex, inventories and scripts included.
TEST(ClipboardTest, TheDemoTownsHouseGoesIntoTheCaveAndIntoTheOutpost) {
  const gamekit::demo::DemoProtos protos;
  const std::vector<gamekit::demo::DemoMap> maps = gamekit::demo::DemoMaps(2, protos);
  // Unknown numbers make Get throw; the lookup turns that into "no subtype". It holds protos by
  // reference, so protos has to outlive the documents that use it.
  const mapdoc::Prototypes prototypes{[&protos](uint32_t type, uint32_t number) -> std::optional<uint32_t> {
                                        try {
                                          return protos.Get(type, number).subtype;
                                        } catch (const std::out_of_range&) {
                                          return std::nullopt;
                                        }
                                      },
                                      {}};
  auto load = [](mapdoc::MapDocument& doc, std::span<const uint8_t> bytes) {
    const std::optional<std::string> error = doc.LoadBytes(bytes, "demo");
    ASSERT_FALSE(error.has_value()) << *error;
  };
  auto bytesOf = [&maps](const std::string& name) {
    // The name has to be that of one of the demo maps, as the search result is used directly.
    return std::find_if(maps.begin(), maps.end(), [&](const auto& m) { return m.fileName == name; })->bytes;
  };

  mapdoc::MapDocument town(prototypes);
  load(town, bytesOf("demotown.map"));
  // Everything standing inside the house's tiles (42..48, 44..49 and their walls).
  std::vector<mapdoc::RecordPos> house;
  town.Objects().ForEachObject(0, [&house](const mapdoc::RecordView& r) {
    const mapdoc::HexPosition hex = r.GetHex();
    // Two hexes per tile each way: tiles 42 to 48 cover hex columns 84 to 97, and 98 is the wall
    // beyond them.
    if (hex.column >= 84 && hex.column <= 98 && hex.row >= 86 && hex.row <= 100) house.push_back(r.Pos());
  });
  for (const mapdoc::RecordPos pos : house) town.Objects().Select(pos);
  const std::optional<MapClip> clip = CopyObjects(town, 0);
  ASSERT_TRUE(clip.has_value());
  // These minimums keep the test meaningful: with no objects, entries or scripts copied, the later
  // comparisons would hold trivially.
  ASSERT_GT(clip->objects.size(), 20u);
  size_t entries = 0;
  size_t scripted = 0;
  for (const ClipObject& object : clip->objects) {
    entries += object.entries.size();
    // The word at 0x44 is 0xFFFFFFFF for an object without a script; the comparison adds 0 or 1.
    scripted += Word(object.record, 0x44) != 0xFFFFFFFF;
  }
  ASSERT_GT(entries, 0u);
  ASSERT_GT(scripted, 0u);

  mapdoc::MapDocument outpost(prototypes);
  load(outpost, bytesOf("outpost.map"));
  struct Target {
    mapdoc::MapDocument& doc;
    int elevation;
  };
  for (const Target& t : {Target{town, 2}, Target{outpost, 0}}) {
    // Counted before the drop, as the checks after reopening expect these numbers plus the clip's.
    const uint32_t objects = t.doc.Objects().Count(t.elevation);
    const size_t inventory = t.doc.Objects().InventoryEntryCount();
    // An even shift of 40 keeps the column parity, so the anchor is not moved.
    const Point anchor{clip->anchor.x + 40, clip->anchor.y + 40};
    const DropResult result = DropClip(*clip, t.doc, t.elevation, anchor, true);
    ASSERT_FALSE(result.error.has_value()) << *result.error;

    mapdoc::MapDocument reopened(prototypes);
    t.doc.Objects().DeselectAll();
    load(reopened, t.doc.Snapshot());
    EXPECT_EQ(reopened.Objects().Count(t.elevation), objects + clip->objects.size());
    EXPECT_EQ(reopened.Objects().InventoryEntryCount(), inventory + entries);
    const std::vector<Point> targets = ObjectTargets(*clip, anchor);
    for (size_t i = 0; i < targets.size(); ++i) {
      bool found = false;
      reopened.Objects().ForEachObject(t.elevation, [&](const mapdoc::RecordView& r) {
        // Once found, it stays found. Hex and prototype must match, but of the script only whether
        // there is one, since a paste gives it a new instance.
        found =
            found || (r.RawHex() == gamedata::HexNumber(targets[i].x, targets[i].y) &&
                      r.Word(0x2C) == Word(clip->objects[i].record, 0x2C) &&
                      (r.GetScriptListIndex() == 0xFFFFFFFF) == (Word(clip->objects[i].record, 0x44) == 0xFFFFFFFF));
      });
      EXPECT_TRUE(found) << "object " << i;
    }
  }
}

}  // namespace
}  // namespace zorvil::editing
