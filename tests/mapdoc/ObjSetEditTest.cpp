#include <gtest/gtest.h>

#include "MapFixtures.h"
#include "mapdoc/ObjSet.h"

namespace zorvil::mapdoc::testing {
namespace {

constexpr uint32_t Pid(uint32_t type, uint32_t number) { return (type << 24) | number; }

// Prototype fields as a small table would give them: art index = number + 1000.
ProtoFields FieldsOf(uint32_t type, uint32_t number) {
  ProtoFields f;
  f.fidLow = uint16_t(number + 1000);
  f.flags = 0x20 + type;
  if (type == 1) {
    f.aiPacket = 11;
    f.team = 2;
    f.maxHitPoints = 35;
  }
  return f;
}

// The builder's prototypes, plus item 50 (a weapon) that the tests add.
Prototypes PrototypesOf(MapBuilder& built) {
  built.Prototype(0, 50, 3);
  return Prototypes{built.SubtypeLookup(), FieldsOf};
}

struct Doc {
  explicit Doc(MapBuilder& built) : doc(PrototypesOf(built)) { LoadBuilt(doc, built); }
  CObjSet& objects() { return doc.Objects(); }
  // Selects the top-level records of an elevation at the given walk positions.
  void SelectAt(int elevation, std::initializer_list<size_t> indexes) {
    const std::vector<Visit> visits = Walk(objects(), elevation);
    for (size_t i : indexes) {
      objects().SetCurrent(visits.at(i).pos);
      objects().Select();
    }
  }
  MapDocument doc;
};

// The built map's record of a new item (number 50, a weapon) or critter as the editor makes it.
MapObject NewWeapon(int32_t column, int32_t row, uint32_t direction) {
  return MapObject::Item(ItemSubtype::Weapon, 50).At(column, row).Facing(direction).Frm(Pid(0, 1050)).Flags(0x20);
}

TEST(ObjSetEditTest, SelectDeselectAndTheCount) {
  MapBuilder built(20);
  built.Elevations(1)
      .Add(0, MapObject::Critter(1).At(1, 1).Holding(1, MapObject::Item(ItemSubtype::Drug, 2)))
      .Add(0, MapObject::Wall(3).At(2, 1));
  Doc d(built);
  CObjSet& objects = d.objects();
  const std::vector<Visit> visits = Walk(objects, 0);
  objects.SetCurrent(visits[0].pos);
  objects.Select();
  EXPECT_TRUE(objects.IsSelected());
  objects.Select();  // already selected: no count change, but the last selected
  objects.SetCurrent(visits[2].pos);
  objects.Select();
  EXPECT_EQ(objects.SelectedCount(), 2);
  EXPECT_EQ(objects.LastSelected(), visits[2].pos);
  objects.SetCurrent(visits[0].pos);
  objects.Select();
  EXPECT_EQ(objects.LastSelected(), visits[0].pos);
  objects.SetCurrent(visits[1].pos);  // an inventory entry cannot be selected
  objects.Select();
  EXPECT_FALSE(objects.IsSelected());
  EXPECT_EQ(objects.LastSelected(), visits[0].pos);

  objects.SetCurrent(visits[0].pos);
  objects.Deselect();
  objects.Deselect();  // already clear: nothing
  EXPECT_EQ(objects.SelectedCount(), 1);
  EXPECT_EQ(objects.LastSelected(), visits[0].pos);
  objects.DeselectAll();
  EXPECT_EQ(objects.SelectedCount(), 0);
  EXPECT_FALSE(objects.LastSelected());
  for (const Visit& v : visits) {
    objects.SetCurrent(v.pos);
    EXPECT_FALSE(objects.IsSelected());
  }
}

TEST(ObjSetEditTest, AddObjectGoesBeforeTheFirstGreaterHexAfterAnInventory) {
  MapBuilder built(20);
  built.Elevations(2)
      .Add(0, MapObject::Wall(1).AtHex(100))
      .Add(0, MapObject::Critter(2).AtHex(5000).Holding(2, MapObject::Item(ItemSubtype::Ammo, 3)))
      .Add(0, MapObject::Wall(4).AtHex(9000))
      .Add(1, MapObject::Wall(5).AtHex(7));
  Doc d(built);
  ASSERT_TRUE(d.objects().AddObject(0, 25, 0, 0, 50, 4));  // hex 5000
  EXPECT_EQ(d.objects().Total(), 5u);
  EXPECT_EQ(d.objects().Count(0), 4u);

  MapBuilder expected(20);
  expected.Elevations(2)
      .Add(0, MapObject::Wall(1).AtHex(100))
      .Add(0, MapObject::Critter(2).AtHex(5000).Holding(2, MapObject::Item(ItemSubtype::Ammo, 3)))
      .Add(0, NewWeapon(0, 25, 4))
      .Add(0, MapObject::Wall(4).AtHex(9000))
      .Add(1, MapObject::Wall(5).AtHex(7));
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());

  // At the end of the block when no greater hex follows; elevation 1 stays reachable.
  ASSERT_TRUE(d.objects().AddObject(199, 199, 0, 0, 50, 0));
  expected.Add(0, NewWeapon(199, 199, 0));
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());
  EXPECT_EQ(Walk(d.objects(), 1).size(), 1u);
}

TEST(ObjSetEditTest, AddObjectToAnEmptyElevationAndNewCritterFields) {
  MapBuilder built(20);
  built.Add(0, MapObject::Wall(1).AtHex(10)).Add(2, MapObject::Wall(2).AtHex(20)).Trailing({9, 9});
  Doc d(built);
  ASSERT_TRUE(d.objects().AddObject(3, 4, 1, 1, 7, 2));
  EXPECT_EQ(d.objects().Count(1), 1u);
  EXPECT_EQ(d.objects().Total(), 3u);

  MapBuilder expected(20);
  expected.Add(0, MapObject::Wall(1).AtHex(10)).Add(2, MapObject::Wall(2).AtHex(20)).Trailing({9, 9});
  expected.Add(1, MapObject::Critter(7)
                      .At(3, 4)
                      .Facing(2)
                      .Frm(Pid(1, 1007))
                      .Flags(0x21)
                      .Word(0x68, 11)
                      .Word(0x6C, 2)
                      .Word(0x70, 0xFFFFFFFF)
                      .Word(0x74, 35));
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());
  EXPECT_FALSE(d.objects().AddObject(3, 4, 3, 1, 7, 2));    // no elevation 3
  EXPECT_FALSE(d.objects().AddObject(3, 4, 0, 0, 999, 2));  // no prototype: no length
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());
}

TEST(ObjSetEditTest, AddObjectIgnoresTopLevelObjectsAtHexZeroAndMinusOneAsEntries) {
  MapBuilder built(20);
  built.Elevations(1)
      .Add(0, MapObject::Wall(1).AtHex(-1))
      .Add(0, MapObject::Wall(2).AtHex(0))
      .Add(0, MapObject::Wall(3).AtHex(50));
  Doc d(built);
  ASSERT_TRUE(d.objects().AddObject(10, 0, 0, 0, 50, 1));
  MapBuilder expected(20);
  expected.Elevations(1)
      .Add(0, MapObject::Wall(1).AtHex(-1))
      .Add(0, MapObject::Wall(2).AtHex(0))
      .Add(0, NewWeapon(10, 0, 1))
      .Add(0, MapObject::Wall(3).AtHex(50));
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());
}

TEST(ObjSetEditTest, AddToInventoryPutsTheNewEntryFirst) {
  MapBuilder built(20);
  built.Elevations(1)
      .Add(0, MapObject::Critter(2)
                  .AtHex(50)
                  .Holding(2, MapObject::Item(ItemSubtype::Ammo, 3))
                  .Holding(1, MapObject::Item(ItemSubtype::Drug, 4)))
      .Add(0, MapObject::Wall(5).AtHex(60));
  Doc d(built);
  ASSERT_TRUE(d.objects().AddToInventory(8, 0, 0, 50));
  MapBuilder expected(20);
  expected.Elevations(1)
      .Add(0, MapObject::Critter(2)
                  .AtHex(50)
                  .Word(0x4C, 10)
                  .Holding(1, MapObject::Item(ItemSubtype::Weapon, 50).Frm(Pid(0, 1050)).Flags(0x20))
                  .Holding(2, MapObject::Item(ItemSubtype::Ammo, 3))
                  .Holding(1, MapObject::Item(ItemSubtype::Drug, 4)))
      .Add(0, MapObject::Wall(5).AtHex(60));
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());
  EXPECT_EQ(d.objects().Total(), 2u);
  d.objects().SetCurrent(8);
  EXPECT_EQ(d.objects().GetInventoryCount(), 3u);

  // Only records whose inventory the walk follows take entries.
  const std::vector<Visit> visits = Walk(d.objects(), 0);
  EXPECT_FALSE(d.objects().AddToInventory(visits[2].pos, 0, 0, 50));  // an ammo entry
  EXPECT_FALSE(d.objects().AddToInventory(visits[4].pos, 0, 0, 50));  // a wall
  EXPECT_FALSE(d.objects().AddToInventory(visits[0].pos + 4, 0, 0, 50));
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());
}

TEST(ObjSetEditTest, DeleteSelectedRemovesOwnersWithTheirInventories) {
  MapBuilder built(20);
  built.Add(0, MapObject::Wall(1).AtHex(1))
      .Add(0, MapObject::Critter(2)
                  .AtHex(2)
                  .Holding(1, MapObject::Item(ItemSubtype::Ammo, 3))
                  .Holding(2, MapObject::Item(ItemSubtype::Weapon, 4))
                  .Holding(3, MapObject::Item(ItemSubtype::Drug, 5)))
      .Add(0, MapObject::Wall(6).AtHex(3))
      .Add(1, MapObject::Item(ItemSubtype::Container, 7).AtHex(0).Holding(1, MapObject::Item(ItemSubtype::Key, 8)))
      .Add(2, MapObject::Wall(9).AtHex(4));
  Doc d(built);
  const size_t before = d.objects().SectionLength();
  d.SelectAt(0, {1});
  d.SelectAt(1, {0});
  ASSERT_TRUE(d.objects().DeleteSelected());
  EXPECT_EQ(before - d.objects().SectionLength(), 128u + (4 + 92) + (4 + 96) + (4 + 88) + 88u + (4 + 92));
  EXPECT_EQ(d.objects().Total(), 3u);
  EXPECT_EQ(d.objects().SelectedCount(), 0);
  EXPECT_FALSE(d.objects().LastSelected());

  MapBuilder expected(20);
  expected.Add(0, MapObject::Wall(1).AtHex(1)).Add(0, MapObject::Wall(6).AtHex(3)).Add(2, MapObject::Wall(9).AtHex(4));
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());
  EXPECT_FALSE(d.objects().DeleteSelected());  // nothing selected: nothing removed
}

TEST(ObjSetEditTest, LastSelectedFollowsItsRecordThroughARebuild) {
  MapBuilder built(20);
  built.Elevations(1).Add(0, MapObject::Wall(1).AtHex(10)).Add(0, MapObject::Wall(2).AtHex(20));
  Doc d(built);
  d.SelectAt(0, {1});
  ASSERT_TRUE(d.objects().AddObject(5, 0, 0, 3, 1, 0));
  ASSERT_TRUE(d.objects().LastSelected());
  ASSERT_TRUE(d.objects().SetCurrent(*d.objects().LastSelected()));
  EXPECT_EQ(d.objects().RawHex(), 20);
  EXPECT_TRUE(d.objects().IsSelected());
  EXPECT_EQ(d.objects().SelectedCount(), 1);  // the marks that survive are counted
}

TEST(ObjSetEditTest, RemoveInventoryEntryLowersItsOwnersCount) {
  MapBuilder built(20);
  built.Elevations(1)
      .Add(0, MapObject::Item(ItemSubtype::Container, 1).AtHex(5).Holding(7, MapObject::Item(ItemSubtype::Ammo, 2)))
      .Add(0, MapObject::Critter(3)
                  .AtHex(6)
                  .Holding(1, MapObject::Item(ItemSubtype::Armor, 4))
                  .Holding(1, MapObject::Item(ItemSubtype::Container, 5)
                                  .Holding(2, MapObject::Item(ItemSubtype::Key, 6))
                                  .Holding(1, MapObject::Item(ItemSubtype::Drug, 7))));
  Doc d(built);
  std::vector<Visit> visits = Walk(d.objects(), 0);
  ASSERT_EQ(visits.size(), 7u);
  ASSERT_TRUE(d.objects().RemoveInventoryEntry(visits[1].pos));  // the container's only stack
  EXPECT_EQ(d.objects().Total(), 2u);

  // An entry of the container that is the critter's last entry belongs to that container.
  visits = Walk(d.objects(), 0);
  ASSERT_TRUE(d.objects().RemoveInventoryEntry(visits[4].pos));
  MapBuilder expected(20);
  expected.Elevations(1)
      .Add(0, MapObject::Item(ItemSubtype::Container, 1).AtHex(5))
      .Add(0, MapObject::Critter(3)
                  .AtHex(6)
                  .Holding(1, MapObject::Item(ItemSubtype::Armor, 4))
                  .Holding(
                      1, MapObject::Item(ItemSubtype::Container, 5).Holding(1, MapObject::Item(ItemSubtype::Drug, 7))));
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());

  // Removing that container takes its own entries with it.
  visits = Walk(d.objects(), 0);
  ASSERT_TRUE(d.objects().RemoveInventoryEntry(visits[3].pos));
  MapBuilder last(20);
  last.Elevations(1)
      .Add(0, MapObject::Item(ItemSubtype::Container, 1).AtHex(5))
      .Add(0, MapObject::Critter(3).AtHex(6).Holding(1, MapObject::Item(ItemSubtype::Armor, 4)));
  EXPECT_EQ(d.doc.Snapshot(), last.Bytes());
  EXPECT_FALSE(d.objects().RemoveInventoryEntry(Walk(d.objects(), 0)[1].pos));  // a top-level record
}

TEST(ObjSetEditTest, WriteFieldCheckedKeepsTheSectionReadable) {
  MapBuilder built(20);
  built.Elevations(1)
      .Prototype(0, 9, 1)  // a container, the same length as the drug
      .Add(0, MapObject::Critter(1).AtHex(1))
      .Add(0, MapObject::Item(ItemSubtype::Drug, 2).AtHex(2))
      .Add(0, MapObject::Wall(3).AtHex(3));
  Doc d(built);
  CObjSet& objects = d.objects();
  const std::vector<Visit> visits = Walk(objects, 0);
  objects.Select(visits[0].pos);
  const RecordKey critter = *objects.KeyOf(visits[0].pos);
  const std::vector<uint8_t> before = d.doc.Snapshot();

  // Refused: a wall's 88 bytes make the walk read the next record from inside
  // the critter (and end the block elsewhere, if it gets through at all); an
  // inventory entry that is not there; a record beyond the records.
  struct Refused {
    RecordPos pos;
    size_t offset;
    uint32_t value;
  };
  for (const Refused& r : {Refused{visits[0].pos, 0x2C, Pid(3, 3)}, Refused{visits[0].pos, 0x48, 1},
                           Refused{visits[1].pos, 0x58, 0}, Refused{visits[1].pos + 4, 0x2C, 0}}) {
    EXPECT_FALSE(objects.WriteFieldChecked(r.pos, r.offset, r.value)) << r.offset;
    EXPECT_TRUE(SameBytes(d.doc.Snapshot(), before));
  }

  // Accepted: another critter, and the drug becoming a container without entries.
  objects.SetCurrent(visits[2].pos);
  ASSERT_TRUE(objects.WriteFieldChecked(visits[0].pos, 0x2C, Pid(1, 7)));
  ASSERT_TRUE(objects.WriteFieldChecked(visits[1].pos, 0x2C, Pid(0, 9)));
  EXPECT_EQ(objects.RecordKind(visits[1].pos), 1);
  EXPECT_EQ(objects.Current(), visits[2].pos);
  EXPECT_EQ(objects.SelectedCount(), 1);
  EXPECT_EQ(objects.Find(critter)->Pos(), visits[0].pos);
  objects.DeselectAll();
  MapBuilder expected(20);
  expected.Elevations(1)
      .Add(0, MapObject::Critter(7).AtHex(1).Frm(Pid(1, 1)))
      .Add(0, MapObject::Item(ItemSubtype::Container, 9).AtHex(2).Frm(Pid(0, 2)))
      .Add(0, MapObject::Wall(3).AtHex(3));
  EXPECT_TRUE(SameBytes(d.doc.Snapshot(), expected.Bytes()));
}

TEST(ObjSetEditTest, AttachScriptCreatesBindsAndDetaches) {
  MapBuilder built(20);
  built.Elevations(1).Script(3, 41, 6).Add(0, MapObject::Critter(1).AtHex(1)).Add(0, MapObject::Wall(2).AtHex(2));
  built.Add(0, MapObject::Wall(3).AtHex(3).Script(0x03000029, 6));
  Doc d(built);
  CObjSet& objects = d.objects();
  const std::vector<Visit> visits = Walk(objects, 0);
  objects.SetCurrent(visits[1].pos);
  ASSERT_TRUE(objects.AttachScript(visits[0].pos, 12));  // a critter: kind 4
  ASSERT_TRUE(objects.AttachScript(visits[1].pos, 13));  // kind 3, above 41
  EXPECT_EQ(objects.Current(), visits[1].pos);           // the cursor is restored
  objects.SetCurrent(visits[0].pos);
  EXPECT_EQ(objects.GetScriptId(), 0x04000000u);
  EXPECT_EQ(objects.GetScriptListIndex(), 12u);
  objects.SetCurrent(visits[1].pos);
  EXPECT_EQ(objects.GetScriptId(), 0x0300002Au);
  ASSERT_TRUE(objects.AttachScript(visits[2].pos, 6));  // the same index: nothing changes
  EXPECT_EQ(objects.Scripts().EntryCount(3), 2u);

  // Detaching the third object's script drops its entry at the next save.
  ASSERT_TRUE(objects.AttachScript(visits[2].pos, CScriptBuf::kNoScript));
  MapBuilder expected(20);
  expected.Elevations(1)
      .Script(3, 42, 13)
      .Script(4, 0, 12)
      .Add(0, MapObject::Critter(1).AtHex(1).Script(0x04000000, 12))
      .Add(0, MapObject::Wall(2).AtHex(2).Script(0x0300002A, 13))
      .Add(0, MapObject::Wall(3).AtHex(3).Script(0x03000029, 0xFFFFFFFF));
  EXPECT_EQ(d.doc.Snapshot(), expected.Bytes());

  // After reloading, its identifier refers to no entry: attaching again makes a new one.
  Doc reloaded(expected);
  const std::vector<Visit> again = Walk(reloaded.objects(), 0);
  ASSERT_TRUE(reloaded.objects().AttachScript(again[2].pos, 8));
  reloaded.objects().SetCurrent(again[2].pos);
  EXPECT_EQ(reloaded.objects().GetScriptId(), 0x0300002Bu);
  EXPECT_EQ(reloaded.objects().Scripts().LiveCount(3), 2u);
  EXPECT_FALSE(reloaded.objects().AttachScript(again[2].pos + 1, 8));
}

}  // namespace
}  // namespace zorvil::mapdoc::testing

namespace zorvil::mapdoc::testing {
namespace {

// A record whose prototype field was overwritten with one of no defined
// length makes every rebuild refuse; the refusal must leave the set as it
// was, so that deselecting still reaches every record and no selection mark
// is saved.
TEST(ObjSetEditTest, ARefusedOperationLeavesTheSetAsItWas) {
  MapBuilder built(20);
  built.Elevations(1)
      .Add(0, MapObject::Wall(1).At(1, 1))
      .Add(0, MapObject::Wall(2).At(2, 1))
      .Add(0, MapObject::Wall(3).At(3, 1));
  Doc d(built);
  CObjSet& objects = d.objects();
  d.SelectAt(0, {0, 1, 2});
  const std::vector<Visit> visits = Walk(objects, 0);
  objects.SetCurrent(visits.at(1).pos);
  objects.WriteWord(0x2C / 4, 0x0F000001);  // a type without a record layout
  const std::vector<uint8_t> before = d.doc.Snapshot();
  EXPECT_FALSE(objects.AddObject(5, 5, 0, 3, 4, 0));
  EXPECT_FALSE(objects.DeleteSelected());
  EXPECT_EQ(d.doc.Snapshot(), before);
  EXPECT_EQ(objects.SelectedCount(), 3);
  objects.DeselectAll();
  EXPECT_EQ(objects.SelectedCount(), 0);
  const std::vector<uint8_t> saved = d.doc.Snapshot();
  for (const Visit& v : visits) EXPECT_EQ(saved[objects.SectionFilePosition() + v.pos + 0x3C], 0) << v.pos;
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
