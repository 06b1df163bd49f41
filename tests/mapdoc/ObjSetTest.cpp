/*
 * Checks how CObjSet reads, walks, edits and writes back the objects section of a map. The usual
 * path is that MapBuilder lays out the bytes, LoadBuilt reads them into a MapDocument, and the
 * test examines the result through doc.Objects(), sometimes comparing doc.Snapshot() with the
 * builder's bytes. CObjSet has one current record, moved by First, Next and SetCurrent, and the
 * field accessors used here act on it, so a cursor call has to come first. Positions are byte
 * offsets from the start of the objects section, not of the file.
 */
#include "mapdoc/ObjSet.h"

#include <gtest/gtest.h>

#include "MapFixtures.h"

namespace zorvil::mapdoc::testing {
namespace {

// The object type goes in the top byte and the number in the low 24 bits, so Pid(1, 3) is
// 0x01000003. A number above 0xFFFFFF would spill into the type.
constexpr uint32_t Pid(uint32_t type, uint32_t number) { return (type << 24) | number; }

TEST(ObjSetTest, EmptyThreeElevationMapHasSixteenBytesWrittenBackUnchanged) {
  MapBuilder built(20);
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  CObjSet& objects = doc.Objects();
  // One total count word plus one count word for each of three elevations: 4 + 3 * 4 = 16.
  EXPECT_EQ(objects.SectionLength(), 16u);
  EXPECT_EQ(objects.Total(), 0u);
  uint32_t number = 0;
  for (int e = 0; e < 3; ++e) EXPECT_FALSE(objects.First(e, number));
  EXPECT_EQ(objects.TrailingBytes(), 0u);
  EXPECT_EQ(doc.Snapshot(), built.Bytes());
}

TEST(ObjSetTest, WalkVisitsOwnersThenTheirEntriesWithAmountsBeforeThem) {
  MapBuilder built(20);
  // The weapon and ammo are stored inside the critter's block, each behind a 4-byte amount, so
  // they shift the position of the container and wall that follow.
  built.Elevations(1)
      .Add(0, MapObject::Critter(3)
                  .At(10, 10)
                  .Holding(2, MapObject::Item(ItemSubtype::Ammo, 7))
                  .Holding(5, MapObject::Item(ItemSubtype::Weapon, 8)))
      .Add(0, MapObject::Item(ItemSubtype::Container, 9).At(11, 10))
      .Add(0, MapObject::Wall(4).At(12, 10));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  CObjSet& objects = doc.Objects();
  const std::vector<Visit> visits = Walk(objects, 0);
  ASSERT_EQ(visits.size(), 5u);
  // The first record is at 8, after the total and the count of elevation 0. The critter takes 128
  // bytes and the ammo's amount 4, so the ammo is at 140; adding 92 + 4 puts the weapon at 236, 96
  // more the container at 332, and 88 more the wall at 420.
  struct Expected {
    // An entry shares its owner's object number. The left value still includes the entry being
    // visited, so the critter's two entries show 2 and then 1, and a top-level object shows 0.
    uint32_t number, left;
    bool entry;
    uint32_t pid;
    size_t pos;
  } const expected[] = {
      {1, 0, false, Pid(1, 3), 8},
      {1, 2, true, Pid(0, 7), 8 + 128 + 4},
      {1, 1, true, Pid(0, 8), 8 + 128 + 4 + 92 + 4},
      {2, 0, false, Pid(0, 9), 8 + 128 + 4 + 92 + 4 + 96},  // a container with no entries
      {3, 0, false, Pid(3, 4), 8 + 128 + 4 + 92 + 4 + 96 + 88},
  };
  for (size_t i = 0; i < visits.size(); ++i) {
    EXPECT_EQ(visits[i].objectNumber, expected[i].number) << i;
    EXPECT_EQ(visits[i].inventoryLeft, expected[i].left) << i;
    EXPECT_EQ(visits[i].entry, expected[i].entry) << i;
    EXPECT_EQ(visits[i].protoId, expected[i].pid) << i;
    EXPECT_EQ(visits[i].pos, expected[i].pos) << i;
  }
  // The position of an entry is that of its record, past the amount word, even though the amount
  // belongs to the entry.
  ASSERT_TRUE(objects.SetCurrent(visits[2].pos));
  EXPECT_TRUE(objects.IsInventoryEntry());
  EXPECT_EQ(objects.GetAmount(), 5u);
  // For an entry the length includes the amount word: 4 + 96 for a weapon.
  EXPECT_EQ(objects.CurrentLength(), 100u);
  objects.SetAmount(6);
  EXPECT_EQ(objects.GetAmount(), 6u);
  ASSERT_TRUE(objects.SetCurrent(visits[0].pos));
  EXPECT_FALSE(objects.IsInventoryEntry());
  // A top-level record has no amount word, so 0 is returned instead of whatever bytes lie in front
  // of it.
  EXPECT_EQ(objects.GetAmount(), 0u);
  EXPECT_EQ(objects.GetInventoryCount(), 2u);
  EXPECT_EQ(objects.InventoryEntryCount(), 2u);
  EXPECT_FALSE(objects.SetCurrent(visits[0].pos + 4));  // not a record
}

// Only item and scenery lengths need a prototype's subtype. The critter, wall, type 4 and type 5
// cases get a length with no prototype registered.
TEST(ObjSetTest, RecordLengthsFollowTypeSubtypeAndVersion) {
  MapBuilder built(20);
  // Arguments are type, number and subtype. Items 1 to 8 get subtypes 0 to 7 and scenery 1 to 7
  // gets subtypes 0 to 6; the last of each has no record layout.
  built.Prototype(0, 1, 0)
      .Prototype(0, 2, 1)
      .Prototype(0, 3, 2)
      .Prototype(0, 4, 3)
      .Prototype(0, 5, 4)
      .Prototype(0, 6, 5)
      .Prototype(0, 7, 6)
      .Prototype(2, 1, 0)
      .Prototype(2, 2, 1)
      .Prototype(2, 3, 2)
      .Prototype(2, 4, 3)
      .Prototype(2, 5, 4)
      .Prototype(2, 6, 5)
      .Prototype(0, 8, 7)
      .Prototype(2, 7, 6);
  struct Case {
    uint32_t type, number;
    // Lengths under map versions 20 and 19, where nullopt means that no length is defined. The two
    // versions differ only for scenery subtypes 3 and 4, at 96 against 92 bytes. For type 5 the
    // cases probe both ends of the 104-byte range: 16 and 23 are inside, 15 and 24 outside.
    std::optional<uint32_t> v20, v19;
  } const cases[] = {
      {0, 1, 88, 88},
      {0, 2, 88, 88},
      {0, 3, 88, 88},
      {0, 4, 96, 96},
      {0, 5, 92, 92},
      {0, 6, 92, 92},
      {0, 7, 92, 92},
      {1, 1, 128, 128},
      {2, 1, 92, 92},
      {2, 2, 96, 96},
      {2, 3, 96, 96},
      {2, 4, 96, 92},
      {2, 5, 96, 92},
      {2, 6, 88, 88},
      {3, 1, 88, 88},
      {4, 16, 104, 104},
      {4, 15, 88, 88},
      {5, 16, 104, 104},
      {5, 20, 104, 104},
      {5, 23, 104, 104},
      {5, 24, 88, 88},
      {5, 15, 88, 88},
      {0, 8, std::nullopt, std::nullopt},   // item subtype 7
      {2, 7, std::nullopt, std::nullopt},   // scenery subtype 6
      {0, 99, std::nullopt, std::nullopt},  // no prototype
      {6, 1, std::nullopt, std::nullopt},   // no such type
  };
  const CObjSet v20(20, 1, Prototypes{built.SubtypeLookup(), {}});
  const CObjSet v19(19, 1, Prototypes{built.SubtypeLookup(), {}});
  for (const Case& c : cases) {
    EXPECT_EQ(v20.RecordLength(c.type, c.number), c.v20) << c.type << "/" << c.number;
    EXPECT_EQ(v19.RecordLength(c.type, c.number), c.v19) << c.type << "/" << c.number;
  }
}

TEST(ObjSetTest, RecordKindsAndCaptions) {
  MapBuilder built(19);
  built.Elevations(1)
      .Add(0, MapObject::Item(ItemSubtype::Key, 1).At(1, 0))
      .Add(0, MapObject::Critter(1).At(2, 0))
      .Add(0, MapObject::Scenery(ScenerySubtype::Portal, 2).At(3, 0))
      .Add(0, MapObject::Scenery(ScenerySubtype::LadderUp, 3).At(4, 0))
      .Add(0, MapObject::Wall(1).At(5, 0))
      .Add(0, MapObject::ExitGrid(18).At(6, 0))
      .Add(0, MapObject::Misc(24).At(7, 0));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  CObjSet& objects = doc.Objects();
  const std::vector<Visit> visits = Walk(objects, 0);
  ASSERT_EQ(visits.size(), 7u);
  // One number covers type and subtype together: a key item is 6, critters are 7, scenery starts
  // at 8 with the portal, walls are 14, exit grids 15 and other misc objects 16. Ladder Up is 12,
  // just after Ladder Down at 11.
  const int kinds[] = {6, 7, 8, 12, 14, 15, 16};
  const uint32_t lengths[] = {92, 128, 92, 92, 88, 104, 88};  // a version-1 ladder is 92
  for (size_t i = 0; i < visits.size(); ++i) {
    objects.SetCurrent(visits[i].pos);
    EXPECT_EQ(objects.RecordKind(), kinds[i]) << i;
    EXPECT_EQ(objects.CurrentLength(), lengths[i]) << i;
  }
  objects.SetCurrent(visits[5].pos);
  EXPECT_STREQ(CObjSet::RecordKindCaption(objects.RecordKind()), "Type: MISC; SubType: Exit Grid");
  EXPECT_STREQ(CObjSet::RecordKindCaption(11), "Type: SCENERY; SubType: Ladder Down");
  // One past the highest kind gives an empty string, not a null pointer; EXPECT_STREQ tells the
  // two apart.
  EXPECT_STREQ(CObjSet::RecordKindCaption(17), "");
  // Adding the section's start turns a section position into a file offset.
  EXPECT_EQ(objects.FileOffset(), built.Layout().objects + visits[5].pos);
}

TEST(ObjSetTest, FieldAccessorsConvertBigEndianWords) {
  MapBuilder built(20);
  built.Elevations(1)
      .Add(0, MapObject::Critter(0x1234)
                  .At(37, 121)
                  .Offset(-5, 7)
                  .Frame(3)
                  .Facing(4)
                  .Frm(0x01ABCD12)
                  .Flags(0xA0000010)
                  .Script(0x04000002, 55))
      .Add(0, MapObject::Wall(2).At(38, 121).Frm(0x0300BEEF));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  CObjSet& objects = doc.Objects();
  uint32_t number = 0;
  ASSERT_TRUE(objects.First(0, number));
  // A hex is stored as column + 200 * row, here 24237.
  EXPECT_EQ(objects.RawHex(), 37 + 200 * 121);
  EXPECT_EQ(objects.GetHex().column, 37);
  EXPECT_EQ(objects.GetHex().row, 121);
  EXPECT_EQ(objects.GetOffsetX(), -5);
  EXPECT_EQ(objects.GetOffsetY(), 7);
  EXPECT_EQ(objects.GetFrameNumber(), 3u);
  EXPECT_EQ(objects.GetDirection(), 4u);
  EXPECT_EQ(objects.GetFrmId().type, 1u);
  EXPECT_EQ(objects.GetFrmId().index, 0x12u);  // critters: bits 0-7
  EXPECT_EQ(objects.RawFrmId(), 0x01ABCD12u);
  EXPECT_EQ(objects.GetFlags(), 0xA0000010u);
  EXPECT_EQ(objects.GetElevation(), 0u);
  EXPECT_EQ(objects.GetProtoId().type, 1u);
  EXPECT_EQ(objects.GetProtoId().index, 0x1234u);
  EXPECT_EQ(objects.GetScriptId(), 0x04000002u);
  EXPECT_EQ(objects.GetScriptListIndex(), 55u);
  // ReadWord takes a word index, so a byte offset is divided by 4: 0x44 is word 17, the script
  // list index.
  EXPECT_EQ(objects.ReadWord(0x44 / 4), 55u);

  // The pair -1, -1 is a special case stored as -1; the plain formula would give -201.
  objects.SetHex(-1, -1);
  EXPECT_EQ(objects.RawHex(), -1);
  objects.SetHex(199, 199);
  EXPECT_EQ(objects.RawHex(), 39999);
  objects.SetDirection(5);
  // The whole word is replaced, so the old bits 8 to 23 of 0x01ABCD12 do not survive and
  // 0x01000077 is stored.
  objects.SetFrmId(1, 0x77);
  objects.SetFlags(8);
  // Changes only the elevation word of the record. The object stays in the block of elevation 0,
  // which is why Next below still continues there.
  objects.SetElevation(2);
  objects.SetScriptId(0xFFFFFFFF);
  objects.SetScriptListIndex(0xFFFFFFFF);
  objects.WriteWord(0x50 / 4, 0xCAFEBABE);
  const std::vector<uint8_t> out = doc.Snapshot();
  // The critter is the first record, 8 bytes into the section after the total and the count of
  // elevation 0.
  const size_t record = built.Layout().objects + 8;
  EXPECT_EQ(Word(out, record + 0x04), 39999u);
  EXPECT_EQ(Word(out, record + 0x1C), 5u);
  EXPECT_EQ(Word(out, record + 0x20), 0x01000077u);
  EXPECT_EQ(Word(out, record + 0x24), 8u);
  EXPECT_EQ(Word(out, record + 0x28), 2u);
  EXPECT_EQ(Word(out, record + 0x40), 0xFFFFFFFFu);
  EXPECT_EQ(Word(out, record + 0x50), 0xCAFEBABEu);

  // Zero means no inventory entries are pending, so Next moves on to the following top-level
  // object.
  uint32_t left = 0;
  ASSERT_TRUE(objects.Next(number, left, 0));
  EXPECT_EQ(objects.GetFrmId().index, 0xBEEFu);  // other types: bits 0-15
  objects.SetProtoId(3, 9);
  EXPECT_EQ(objects.GetProtoId().index, 9u);
}

// Reaching elevation 1 or 2 means stepping over the zero count of elevation 0, which has no
// records behind it.
TEST(ObjSetTest, EmptyElevationsBeforeFullOnesAreWalked) {
  MapBuilder built(20);
  built.Add(1, MapObject::Wall(1).At(1, 1)).Add(2, MapObject::Critter(2).At(2, 2)).Add(2, MapObject::Wall(3).At(3, 3));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  CObjSet& objects = doc.Objects();
  EXPECT_EQ(Walk(objects, 0).size(), 0u);
  EXPECT_EQ(Walk(objects, 1).size(), 1u);
  EXPECT_EQ(Walk(objects, 2).size(), 2u);
  EXPECT_EQ(objects.Count(2), 2u);
  EXPECT_EQ(objects.Total(), 3u);
  EXPECT_EQ(Walk(objects, 2)[1].protoId, Pid(3, 3));
}

// A record's hex value must not decide whether it is an inventory entry. Taking these walls for
// entries would count a 4-byte amount they do not have, giving 92 instead of 88.
TEST(ObjSetTest, TopLevelObjectsAtHexZeroOrMinusOneAreNotEntries) {
  MapBuilder built(20);
  built.Elevations(1).Add(0, MapObject::Wall(1).AtHex(0)).Add(0, MapObject::Wall(2).AtHex(-1));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  for (const Visit& v : Walk(doc.Objects(), 0)) {
    EXPECT_FALSE(v.entry);
    doc.Objects().SetCurrent(v.pos);
    EXPECT_EQ(doc.Objects().GetAmount(), 0u);
    EXPECT_EQ(doc.Objects().CurrentLength(), 88u);
  }
}

// In version 19 the critter's inventory field says 0 although one entry follows it, so the reader
// has to count one more. In version 20 the field already says 1 and must be taken as it is.
TEST(ObjSetTest, Version1ObjectSixHundredWithPrototype146HoldsOneEntryMore) {
  for (uint32_t version : {19u, 20u}) {
    MapBuilder built(version);
    built.Elevations(1);
    // Starting at 1 adds 599 walls, which makes the critter object number 600.
    for (int i = 1; i < 600; ++i) built.Add(0, MapObject::Wall(1).At(i % 200, i / 200));
    built.Add(0, MapObject::Critter(146)
                     .At(0, 5)
                     .InventoryField(version == 19 ? 0 : 1)
                     .Holding(1, MapObject::Item(ItemSubtype::Drug, 4)));
    built.Add(0, MapObject::Wall(2).At(1, 5));
    MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
    LoadBuilt(doc, built);
    const std::vector<Visit> visits = Walk(doc.Objects(), 0);
    // 599 walls, the critter, its entry and the last wall make 602 visits. Missing the entry would
    // put every later read at the wrong offset.
    ASSERT_EQ(visits.size(), 602u) << version;
    EXPECT_TRUE(visits[600].entry);
    EXPECT_EQ(visits[601].protoId, Pid(3, 2));
    EXPECT_EQ(visits[601].objectNumber, 601u);
    // The extra entry is accounted for in reading only; the saved bytes still match the input.
    EXPECT_EQ(doc.Snapshot(), built.Bytes());
  }
}

// The walk goes depth first: critter, armor, container, the key inside the container, then the
// wall.
TEST(ObjSetTest, ContainerAsLastEntryHasItsOwnEntries) {
  MapBuilder built(20);
  built.Elevations(1).Add(
      0, MapObject::Critter(1)
             .At(5, 5)
             .Holding(1, MapObject::Item(ItemSubtype::Armor, 2))
             .Holding(1, MapObject::Item(ItemSubtype::Container, 3).Holding(4, MapObject::Item(ItemSubtype::Key, 4))));
  built.Add(0, MapObject::Wall(5).At(6, 5));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  const std::vector<Visit> visits = Walk(doc.Objects(), 0);
  ASSERT_EQ(visits.size(), 5u);
  EXPECT_TRUE(visits[3].entry);
  EXPECT_EQ(visits[3].protoId, Pid(0, 4));
  EXPECT_FALSE(visits[4].entry);
  // Entries at either depth do not advance the object number, so the wall is object 2.
  EXPECT_EQ(visits[4].objectNumber, 2u);
}

TEST(ObjSetTest, TrailingBytesAfterTheLastPresentBlockAreKept) {
  MapBuilder built(20);
  built.Elevations(1).Add(0, MapObject::Wall(1).At(1, 1)).Trailing({1, 2, 3, 4, 5, 6, 7});
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  EXPECT_EQ(doc.Objects().AbsentCountWords(), 2);  // the zero counts of elevations 1 and 2
  // The two zero count words are not part of the trailing bytes; only the 7 added ones are.
  EXPECT_EQ(doc.Objects().TrailingBytes(), 7u);
  EXPECT_EQ(doc.Snapshot(), built.Bytes());
}

// A mark left in the file must not show up as a selection, neither on a top-level record nor on an
// entry.
TEST(ObjSetTest, SelectionMarksInTheFileAreClearedWhileLoading) {
  MapBuilder built(20);
  built.Elevations(1).Add(0, MapObject::Critter(1)
                                 .At(1, 1)
                                 .Selected()
                                 .Word(0x3C, 0x02AABBCC)
                                 .Holding(1, MapObject::Item(ItemSubtype::Drug, 2).Selected()));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  for (const Visit& v : Walk(doc.Objects(), 0)) {
    doc.Objects().SetCurrent(v.pos);
    EXPECT_FALSE(doc.Objects().IsSelected());
  }
  doc.Objects().SetCurrent(8);
  // Only the top byte of the word is cleared: 0x02AABBCC becomes 0x00AABBCC.
  EXPECT_EQ(doc.Objects().ReadWord(0x3C / 4), 0x00AABBCCu);  // the other three bytes are carried
  EXPECT_EQ(doc.Objects().SelectedCount(), 0);
}

TEST(ObjSetTest, RecordsOfUndefinedLengthAreRefusedNamingTheObject) {
  // Puts the bad object second on elevation 1, behind a wall on each of two elevations. The
  // message must then say object 2, which shows that numbering restarts for each elevation.
  auto build = [](MapObject bad) {
    MapBuilder built(20);
    built.Add(0, MapObject::Wall(1).At(1, 1)).Add(1, MapObject::Wall(1).At(1, 1)).Add(1, std::move(bad));
    return built;
  };
  // Messages show the prototype in hex with its type in the top byte, so item 77 appears as
  // 0x0000004D. In the last case the critter itself is fine and its entry is named instead.
  struct Case {
    MapBuilder map;
    const char* reason;
  } const cases[] = {
      {build(MapObject::Raw(6, 3, 88).At(2, 2)),
       "object 2 of elevation 1 has prototype 0x06000003, of object type 6, which has no record layout"},
      {build(MapObject::Item(ItemSubtype(9), 5).Length(88).At(2, 2)),
       "object 2 of elevation 1 has prototype 0x00000005, of item subtype 9, which has no record layout"},
      {build(MapObject::Scenery(ScenerySubtype(6), 5).Length(88).At(2, 2)),
       "object 2 of elevation 1 has prototype 0x02000005, of scenery subtype 6, which has no record layout"},
      {build(MapObject::Item(ItemSubtype::Armor, 77).Unlisted().At(2, 2)),
       "object 2 of elevation 1 has prototype 0x0000004D, which cannot be found"},
      {build(MapObject::Critter(4).At(2, 2).Holding(1, MapObject::Item(ItemSubtype::Drug, 78).Unlisted())),
       "inventory entry 1 of object 2 of elevation 1 has prototype 0x0000004E, which cannot be found"},
  };
  for (const Case& c : cases) {
    const std::string refusal = Refusal(c.map);
    EXPECT_EQ(refusal, std::string("Cannot read map \"bad.map\": ") + c.reason);
  }
}

TEST(ObjSetTest, ObjectsSectionEndingInsideARecordIsRefused) {
  MapBuilder built(20);
  // Leaving out the count of the absent elevation makes the critter's record the end of the file,
  // so dropping one byte cuts into that record.
  built.Elevations(2)
      .Add(0, MapObject::Wall(1).At(1, 1))
      .Add(1, MapObject::Critter(2).At(1, 1))
      .AbsentElevationCounts(false);
  const std::vector<uint8_t> bytes = built.Bytes();
  const MapLayout layout = built.Layout();
  // The cut is the number of bytes kept. The first two cuts fall inside the total and the count of
  // elevation 0. Keeping 40 bytes of the wall gives a message with only its file offset, while 87
  // bytes are enough to report its length of 88.
  struct Case {
    size_t cut;
    std::string reason;
  } const cases[] = {
      {layout.objects + 2, "file ends inside the objects section at offset " + std::to_string(layout.objects)},
      {layout.objects + 6, "the objects section ends before the object count of elevation 0"},
      {layout.objects + 8 + 40, "the objects section ends inside object 1 of elevation 0 (file offset " +
                                    std::to_string(layout.objects + 8) + ")"},
      {layout.objects + 8 + 87, "the objects section ends inside object 1 of elevation 0, a record of 88 bytes"},
      {layout.objects + 8 + 88 + 2, "the objects section ends before the object count of elevation 1"},
      {bytes.size() - 1, "the objects section ends inside object 1 of elevation 1, a record of 128 bytes"},
  };
  for (const Case& c : cases) {
    const std::string refusal = Refusal(built, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(c.cut)));
    // Searches for part of the message, since the expected reasons leave out the text around them.
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.cut << ": " << refusal;
  }
  // A count larger than the records there ends inside the section too.
  MapBuilder tooMany(20);
  // After the wall only the zero counts of the two absent elevations remain, 8 bytes, too few for
  // a second record. Reading fails there however large the claimed count is.
  tooMany.Elevations(1).Add(0, MapObject::Wall(1).At(1, 1)).ObjectCount(0, 1000000);
  EXPECT_NE(Refusal(tooMany).find("the objects section ends inside object 2 of elevation 0"), std::string::npos);
}

TEST(ObjSetTest, WalkAfterAFieldEditThatBreaksTheLayoutStopsInsideTheImage) {
  MapBuilder built(20);
  built.Elevations(1).Add(0, MapObject::Critter(1).At(1, 1)).Add(0, MapObject::Wall(1).At(2, 1));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  CObjSet& objects = doc.Objects();
  uint32_t number = 0;
  ASSERT_TRUE(objects.First(0, number));
  // The word at 0x48 is the inventory count. WriteWord changes it without checking it against the
  // records that follow, so the walk itself has to notice the end of the data.
  objects.WriteWord(0x48 / 4, 0x7FFFFFFF);  // claims entries that are not there
  uint32_t left = 0;
  int visited = 0;
  // Next gives an empty result once no further record fits, which ends the loop. The wall's bytes
  // may still be taken for one entry, hence the bound of 1 below.
  for (auto pos = objects.Next(number, left, 0); pos; pos = objects.Next(number, left, 0)) ++visited;
  EXPECT_LE(visited, 1);
  EXPECT_FALSE(objects.AddObject(5, 5, 0, 3, 1, 0));  // a rebuild refuses a broken layout
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
