// Reading and editing records by position and by key, without the cursor.
#include "mapdoc/RecordView.h"

#include <gtest/gtest.h>

#include <map>

#include "MapFixtures.h"
#include "mapdoc/ObjSet.h"

namespace zorvil::mapdoc::testing {
namespace {

constexpr size_t kTagField = 0x50;  // a word every record has; the tests write a tag into it

// Three elevations: the first empty, then a critter holding two stacks and a
// container (which holds a key of its own), a wall with fields set, and a
// container on elevation 2.
MapBuilder Sample() {
  MapBuilder map(20);
  map.Add(1, MapObject::Critter(3)
                 .At(10, 10)
                 .Offset(-4, 9)
                 .Frame(2)
                 .Facing(5)
                 .Frm(0x01AB0012)
                 .Flags(0x20000010)
                 .Script(0x04000001, 17)
                 .Word(kTagField, 1)
                 .Holding(2, MapObject::Item(ItemSubtype::Ammo, 4).Word(kTagField, 2))
                 .Holding(7, MapObject::Item(ItemSubtype::Container, 5)
                                 .Word(kTagField, 3)
                                 .Holding(1, MapObject::Item(ItemSubtype::Key, 6).Word(kTagField, 4))));
  map.Add(1, MapObject::Wall(8).At(11, 10).Word(kTagField, 5).Word(84, 0x12345678));
  map.Add(2, MapObject::Item(ItemSubtype::Container, 9)
                 .At(12, 10)
                 .Word(kTagField, 6)
                 .Holding(3, MapObject::Item(ItemSubtype::Drug, 10).Word(kTagField, 7)));
  return map;
}

Prototypes SamplePrototypes(MapBuilder& map) {
  map.Prototype(0, 50, 3);  // a weapon the edits add
  return Prototypes{map.SubtypeLookup(), {}};
}

struct Doc {
  explicit Doc(MapBuilder map = Sample()) : built(std::move(map)), doc(SamplePrototypes(built)) {
    LoadBuilt(doc, built);
  }
  CObjSet& objects() { return doc.Objects(); }
  MapBuilder built;
  MapDocument doc;
};

TEST(RecordViewTest, ViewsReadWhatTheCursorReadsAndLeaveItWhereItWas) {
  Doc d;
  CObjSet& objects = d.objects();
  std::vector<Visit> walked;
  for (int e = 0; e < 3; ++e) {
    for (const Visit& v : Walk(objects, e)) walked.push_back(v);
  }
  ASSERT_EQ(walked.size(), 7u);
  const RecordPos parked = walked[2].pos;
  ASSERT_TRUE(objects.SetCurrent(parked));

  // Every record, entries included, in walk order; each field as the cursor reads it.
  std::vector<RecordView> views;
  objects.ForEachRecord([&](const RecordView& v) { views.push_back(v); });
  EXPECT_EQ(objects.Current(), parked);
  ASSERT_EQ(views.size(), walked.size());
  for (size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(i);
    const RecordView v = views[i];
    ASSERT_TRUE(objects.SetCurrent(walked[i].pos));
    EXPECT_EQ(v.Pos(), walked[i].pos);
    EXPECT_EQ(v.Elevation(), i < 5 ? 1 : 2);
    EXPECT_EQ(v.IsInventoryEntry(), objects.IsInventoryEntry());
    EXPECT_EQ(v.Length() + (v.IsInventoryEntry() ? 4 : 0), objects.CurrentLength());
    for (uint32_t word = 0; word < v.Length() / 4; ++word) EXPECT_EQ(v.Word(word * 4), objects.ReadWord(word));
    EXPECT_EQ(v.RawHex(), objects.RawHex());
    EXPECT_EQ(v.GetHex().column, objects.GetHex().column);
    EXPECT_EQ(v.GetHex().row, objects.GetHex().row);
    EXPECT_EQ(v.GetOffsetX(), objects.GetOffsetX());
    EXPECT_EQ(v.GetOffsetY(), objects.GetOffsetY());
    EXPECT_EQ(v.GetFrameNumber(), objects.GetFrameNumber());
    EXPECT_EQ(v.GetDirection(), objects.GetDirection());
    EXPECT_EQ(v.RawFrmId(), objects.RawFrmId());
    EXPECT_EQ(v.GetFrmId().type, objects.GetFrmId().type);
    EXPECT_EQ(v.GetFrmId().index, objects.GetFrmId().index);
    EXPECT_EQ(v.GetFlags(), objects.GetFlags());
    EXPECT_EQ(v.GetProtoId().type, objects.GetProtoId().type);
    EXPECT_EQ(v.GetProtoId().index, objects.GetProtoId().index);
    EXPECT_EQ(v.GetScriptId(), objects.GetScriptId());
    EXPECT_EQ(v.GetScriptListIndex(), objects.GetScriptListIndex());
    EXPECT_EQ(v.GetInventoryCount(), objects.GetInventoryCount());
    EXPECT_EQ(v.GetAmount(), objects.GetAmount());
    EXPECT_EQ(v.IsSelected(), objects.IsSelected());
  }
  EXPECT_EQ(views[0].GetFrmId().index, 0x12u);  // a critter's art index is 8 bits
  EXPECT_EQ(views[3].GetAmount(), 1u);          // the key inside the container entry
  EXPECT_EQ(views[4].GetAmount(), 0u);          // the wall

  // Top-level records of each elevation in the cursor walk's order.
  ASSERT_TRUE(objects.SetCurrent(parked));
  for (int e = -1; e <= 3; ++e) {
    std::vector<RecordPos> expected;
    if (e >= 0 && e < 3) {
      for (const Visit& v : Walk(objects, e)) {
        if (!v.entry) expected.push_back(v.pos);
      }
    }
    ASSERT_TRUE(objects.SetCurrent(parked));
    std::vector<RecordPos> visited;
    objects.ForEachObject(e, [&](const RecordView& v) { visited.push_back(v.Pos()); });
    EXPECT_EQ(visited, expected) << "elevation " << e;
    EXPECT_EQ(objects.Current(), parked);
  }

  // Entries held directly, in order: the critter's two stacks, not the key inside the container.
  auto positions = [](const std::vector<RecordView>& list) {
    std::vector<RecordPos> out;
    for (const RecordView& v : list) out.push_back(v.Pos());
    return out;
  };
  EXPECT_EQ(positions(objects.Entries(walked[0].pos)), (std::vector<RecordPos>{walked[1].pos, walked[2].pos}));
  EXPECT_EQ(positions(objects.Entries(walked[2].pos)), std::vector<RecordPos>{walked[3].pos});
  EXPECT_TRUE(objects.Entries(walked[4].pos).empty());
  EXPECT_EQ(positions(objects.Entries(walked[5].pos)), std::vector<RecordPos>{walked[6].pos});
  EXPECT_TRUE(objects.Entries(walked[0].pos + 4).empty());

  // Positions that are no record, and words outside the record.
  EXPECT_FALSE(objects.View(walked[0].pos + 4));
  EXPECT_FALSE(objects.View(0));
  EXPECT_FALSE(objects.KeyOf(walked[1].pos - 4));  // an amount word
  const RecordView wall = *objects.View(walked[4].pos);
  EXPECT_EQ(wall.Length(), 88u);
  EXPECT_EQ(wall.Word(84), 0x12345678u);  // the last word
  EXPECT_EQ(wall.Word(kTagField), 5u);
  EXPECT_EQ(wall.Word(85), 0u);
  EXPECT_EQ(wall.Word(88), 0u);  // the next record's first word is not the wall's
  EXPECT_EQ(wall.Word(SIZE_MAX - 1), 0u);
  EXPECT_EQ(objects.Current(), parked);
}

// The tag of every record still found by its key, and whether each key finds one.
std::map<uint32_t, uint32_t> TagsByKey(const CObjSet& objects, const std::vector<RecordKey>& keys) {
  std::map<uint32_t, uint32_t> tags;
  for (const RecordKey& key : keys) {
    if (const std::optional<RecordView> v = objects.Find(key)) tags[key.id] = v->Word(kTagField);
  }
  return tags;
}

TEST(RecordViewTest, KeysSurviveEditsOfOtherRecordsAndEndWithTheirOwn) {
  Doc d;
  CObjSet& objects = d.objects();
  std::vector<RecordKey> keys;  // tags 1 to 7, in walk order
  objects.ForEachRecord([&](const RecordView& v) { keys.push_back(v.Key()); });
  ASSERT_EQ(keys.size(), 7u);
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(keys[i].Valid());
    EXPECT_EQ(objects.Find(keys[i])->Word(kTagField), i + 1);
    EXPECT_EQ(objects.KeyOf(objects.Find(keys[i])->Pos()), keys[i]);
  }
  EXPECT_FALSE(objects.Find(RecordKey{}));
  EXPECT_FALSE(objects.Find(RecordKey{9999}));
  std::map<uint32_t, uint32_t> expected;
  for (size_t i = 0; i < keys.size(); ++i) expected[keys[i].id] = uint32_t(i + 1);
  auto posOf = [&](size_t tag) { return objects.Find(keys[tag - 1])->Pos(); };

  // A new object in front of the others on elevation 1 moves every record after it.
  ASSERT_TRUE(objects.AddObject(0, 0, 1, 0, 50, 0));
  EXPECT_EQ(TagsByKey(objects, keys), expected);
  std::optional<RecordKey> added;
  objects.ForEachObject(1, [&](const RecordView& v) {
    if (!added) added = v.Key();
  });
  ASSERT_TRUE(added);
  EXPECT_EQ(objects.Find(*added)->RawHex(), 0);
  for (const RecordKey& k : keys) EXPECT_NE(k, *added);
  keys.push_back(*added);
  expected[added->id] = 0;

  // A new first entry of the elevation-2 container.
  ASSERT_TRUE(objects.AddToInventory(posOf(6), 2, 0, 50));
  const std::vector<RecordView> held = objects.Entries(posOf(6));
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[1].Key(), keys[6]);
  EXPECT_EQ(TagsByKey(objects, keys), expected);

  // Removing the ammo stack; its key finds nothing from then on.
  const RecordKey ammo = keys[1];
  ASSERT_TRUE(objects.RemoveInventoryEntry(posOf(2)));
  EXPECT_FALSE(objects.Find(ammo));
  expected.erase(ammo.id);
  EXPECT_EQ(TagsByKey(objects, keys), expected);

  // Deleting the selected critter takes its entries' keys too.
  objects.Select(posOf(5));
  EXPECT_EQ(objects.LastSelectedKey(), keys[4]);
  objects.Select(posOf(1));
  EXPECT_EQ(objects.LastSelectedKey(), keys[0]);
  objects.Deselect(posOf(5));
  ASSERT_TRUE(objects.DeleteSelected());
  for (size_t tag : {1, 3, 4}) expected.erase(keys[tag - 1].id);
  EXPECT_EQ(TagsByKey(objects, keys), expected);
  EXPECT_FALSE(objects.LastSelectedKey());

  // The last selected key follows its record through a rebuild.
  objects.Select(posOf(5));
  ASSERT_TRUE(objects.AddObject(150, 150, 1, 3, 8, 0));
  EXPECT_EQ(TagsByKey(objects, keys), expected);
  EXPECT_EQ(objects.LastSelectedKey(), keys[4]);
  EXPECT_EQ(objects.KeyOf(posOf(5)), keys[4]);
}

TEST(RecordViewTest, SelectAndDeselectByPositionCountAndReportLikeTheCursor) {
  Doc d;
  CObjSet& objects = d.objects();
  std::vector<RecordView> all;
  objects.ForEachRecord([&](const RecordView& v) { all.push_back(v); });
  const RecordPos critter = all[0].Pos(), stack = all[1].Pos(), wall = all[4].Pos(), box = all[5].Pos();
  uint32_t number = 0;
  ASSERT_TRUE(objects.First(2, number));

  objects.Select(critter);
  objects.Select(critter);  // already selected: no count, still the last selected
  objects.Select(wall);
  objects.Select(critter);
  objects.Select(stack);        // an inventory entry: not selectable
  objects.Select(critter + 4);  // not a record
  EXPECT_EQ(objects.SelectedCount(), 2);
  EXPECT_EQ(objects.LastSelected(), critter);
  EXPECT_TRUE(objects.View(critter)->IsSelected());
  EXPECT_TRUE(objects.View(wall)->IsSelected());
  EXPECT_FALSE(objects.View(stack)->IsSelected());
  EXPECT_EQ(objects.Current(), box);

  objects.Deselect(box);  // not selected: nothing
  objects.Deselect(critter);
  EXPECT_EQ(objects.LastSelected(), critter);  // kept while something stays selected
  objects.Deselect(wall);
  EXPECT_FALSE(objects.LastSelected());
  EXPECT_EQ(objects.SelectedCount(), 0);

  // The cursor's and the position's selection are the same marks.
  objects.Select(box);
  EXPECT_TRUE(objects.IsSelected());
  objects.Deselect();
  EXPECT_FALSE(objects.View(box)->IsSelected());
  EXPECT_EQ(objects.SelectedCount(), 0);
}

TEST(RecordViewTest, EditsByPositionWriteOnlyInsideTheRecord) {
  Doc d;
  CObjSet& objects = d.objects();
  std::vector<RecordView> all;
  objects.ForEachRecord([&](const RecordView& v) { all.push_back(v); });
  const RecordPos wall = all[4].Pos(), stack = all[1].Pos();
  const size_t section = d.built.Layout().objects;
  uint32_t number = 0;
  ASSERT_TRUE(objects.First(1, number));
  const std::vector<uint8_t> before = d.doc.Snapshot();

  // SetHex changes exactly the 4 bytes of word 0x04 in the saved map.
  objects.SetHex(wall, 7, 3);
  std::vector<uint8_t> after = d.doc.Snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const bool hexWord = i >= section + wall + 4 && i < section + wall + 8;
    if (!hexWord) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(Word(after, section + wall + 4), uint32_t(7 + 200 * 3));
  objects.SetHex(wall, -1, -1);
  EXPECT_EQ(objects.View(wall)->RawHex(), -1);

  struct Case {
    RecordPos pos;
    size_t offset;
    bool written;
  } const cases[] = {
      {wall, 84, true},         // the last word of an 88-byte wall
      {wall, 85, false},        // would reach into the next record
      {wall, 88, false},        //
      {wall, SIZE_MAX, false},  //
      {wall + 4, 0, false},     // not a record
      {stack, 88, true},        // ammo records are 92 bytes
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> was = d.doc.Snapshot();
    objects.WriteField(c.pos, c.offset, 0xA1B2C3D4);
    const std::vector<uint8_t> now = d.doc.Snapshot();
    if (c.written) {
      EXPECT_EQ(Word(now, section + c.pos + c.offset), 0xA1B2C3D4u) << c.offset;
    } else {
      EXPECT_EQ(now, was) << c.pos << "+" << c.offset;
    }
  }

  objects.SetDirection(wall, 4);
  EXPECT_EQ(objects.View(wall)->GetDirection(), 4u);
  objects.SetAmount(stack, 9);
  EXPECT_EQ(objects.View(stack)->GetAmount(), 9u);
  const std::vector<uint8_t> was = d.doc.Snapshot();
  objects.SetAmount(wall, 9);  // a top-level record has no amount
  EXPECT_EQ(d.doc.Snapshot(), was);
  EXPECT_EQ(objects.Current(), all[0].Pos());
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
