/*
 * Checks that undo and redo bring a map back byte for byte. The tests edit the document's tiles
 * and objects directly; CommitStep then gathers all that changed since the last commit into one
 * step, or returns false when nothing did. Most tests keep the bytes after each step and compare
 * them while walking the history in both directions. Others cover what goes with it: selection,
 * record keys, the modified state, the size limit, and the replacing of tile words and object
 * images.
 */
#include "mapdoc/EditHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "MapFixtures.h"
#include "mapdoc/MapDocument.h"
#include "support/TestSupport.h"

namespace zorvil::mapdoc::testing {
namespace {

// Each test gets its own document, loaded from the same built map. It has six objects: columns 10,
// 20, 30 and 40 of row 10 on elevation 0, and columns 10 and 11 of that row on elevation 1.
struct HistoryTest : ::testing::Test {
  MapBuilder built = HistoryMap();
  // Must stay below built, because members are initialised in the order of their declaration and
  // this one uses built.
  MapDocument doc{Prototypes{built.SubtypeLookup(), {}}};

  void SetUp() override { LoadBuilt(doc, built); }

  // The map bytes without selection marks.
  std::vector<uint8_t> Bytes() {
    std::vector<uint8_t> marks;
    doc.Objects().UnselectedImage(marks);
    std::vector<uint8_t> bytes = doc.Snapshot();
    // The object section closes the snapshot, so its unselected image goes over the last bytes.
    // Undo and redo select objects, and without this their marks would show up as differences.
    std::copy(marks.begin(), marks.end(), bytes.end() - long(marks.size()));
    return bytes;
  }
  // Looks the record up anew at each call. Positions are places in the image and shift when
  // records before them come or go, so the steps below ask again instead of keeping one.
  RecordPos At(int elevation, int column, int row) { return RecordAt(doc, elevation, column, row); }
  void Select(int elevation, int column, int row) { doc.Objects().Select(At(elevation, column, row)); }
  // The hexes of the selected objects of an elevation.
  std::vector<int32_t> SelectedHexes(int elevation) {
    std::vector<int32_t> hexes;
    doc.Objects().ForEachObject(elevation, [&](const RecordView& r) {
      if (r.IsSelected()) hexes.push_back(r.RawHex());
    });
    return hexes;
  }
};

using Edit = std::function<void(HistoryTest&, MapDocument&)>;
// Each entry of steps is committed as one step of the history, however many edits it makes.
struct Sequence {
  const char* name;
  std::vector<Edit> steps;
};

const std::vector<Sequence> kSequences{
    {"tiles",
     {[](HistoryTest&, MapDocument& d) { d.Tiles().SetFloor(5, 5, 0, 20); },
      [](HistoryTest&, MapDocument& d) { d.Tiles().FillRoof(0, 3, 99, 40, 21); },
      [](HistoryTest&, MapDocument& d) {
        // Opposite corners of the map on both elevations, the later elevation first, in one step.
        d.Tiles().SetFloor(99, 99, 1, 22);
        d.Tiles().SetFloor(0, 0, 0, 23);
      }}},
    {"objects placed before, between and after others",
     {[](HistoryTest&, MapDocument& d) { ASSERT_TRUE(d.Objects().AddObject(5, 10, 0, 3, 1, 0)); },
      [](HistoryTest&, MapDocument& d) { ASSERT_TRUE(d.Objects().AddObject(25, 10, 0, 3, 2, 1)); },
      [](HistoryTest&, MapDocument& d) { ASSERT_TRUE(d.Objects().AddObject(90, 90, 1, 3, 2, 0)); },
      [](HistoryTest&, MapDocument& d) { ASSERT_TRUE(d.Objects().AddObject(90, 90, 0, 3, 1, 0)); }}},
    {"objects moved and turned",
     {[](HistoryTest& t, MapDocument& d) {
        d.Objects().SetHex(t.At(0, 10, 10), 12, 12);
        d.Objects().SetHex(t.At(0, 40, 10), 42, 12);
      },
      [](HistoryTest& t, MapDocument& d) { d.Objects().SetDirection(t.At(1, 11, 10), 4); }}},
    {"objects deleted with their inventories, on both elevations",
     {[](HistoryTest& t, MapDocument& d) {
        // Selects by place and deletes both at once; the object at (20, 10) holds an entry that
        // has to go and come back with it.
        t.Select(0, 20, 10);
        t.Select(0, 40, 10);
        ASSERT_TRUE(d.Objects().DeleteSelected());
      },
      [](HistoryTest& t, MapDocument& d) {
        // After this step only the object at (30, 10) of elevation 0 is left, and elevation 1 is
        // empty.
        t.Select(0, 10, 10);
        t.Select(1, 10, 10);
        t.Select(1, 11, 10);
        ASSERT_TRUE(d.Objects().DeleteSelected());
      }}},
    {"inventory entries added, recounted and removed",
     {[](HistoryTest& t, MapDocument& d) { ASSERT_TRUE(d.Objects().AddToInventory(t.At(0, 20, 10), 0, 0, 6)); },
      [](HistoryTest& t, MapDocument& d) {
        const std::vector<RecordView> entries = d.Objects().Entries(t.At(0, 20, 10));
        // One entry from the built map and the one that the step before added.
        ASSERT_EQ(entries.size(), 2u);
        d.Objects().SetAmount(entries[1].Pos(), 9);
      },
      [](HistoryTest& t, MapDocument& d) {
        const std::vector<RecordView> entries = d.Objects().Entries(t.At(0, 30, 10));
        ASSERT_EQ(entries.size(), 1u);
        ASSERT_TRUE(d.Objects().RemoveInventoryEntry(entries[0].Pos()));
      }}},
    {"fields and scripts",
     {[](HistoryTest& t, MapDocument& d) { d.Objects().WriteField(t.At(0, 40, 10), 0x24, 0xA0000008); },
      [](HistoryTest& t, MapDocument& d) { ASSERT_TRUE(d.Objects().AttachScript(t.At(0, 10, 10), 2)); },
      [](HistoryTest& t, MapDocument& d) { ASSERT_TRUE(d.Objects().AttachScript(t.At(0, 30, 10), 0xFFFFFFFF)); }}},
    {"objects added and removed at several places in one step",
     {[](HistoryTest&, MapDocument& d) {
        ASSERT_TRUE(d.Objects().AddObject(5, 10, 0, 3, 1, 0));
        ASSERT_TRUE(d.Objects().AddObject(35, 10, 0, 3, 2, 0));
        ASSERT_TRUE(d.Objects().AddObject(50, 50, 1, 3, 1, 0));
      },
      [](HistoryTest& t, MapDocument& d) {
        // Removes two objects that the step before placed and one from the built map, then places
        // another, so a single step both takes out and puts in records at separate places.
        t.Select(0, 5, 10);
        t.Select(0, 30, 10);
        t.Select(1, 50, 50);
        ASSERT_TRUE(d.Objects().DeleteSelected());
        ASSERT_TRUE(d.Objects().AddObject(45, 10, 0, 3, 2, 0));
      }}},
    {"several kinds of change in one step", {[](HistoryTest& t, MapDocument& d) {
       // Tiles, a move, a placement, a deletion and a script all go into one step, and one undo
       // has to take back all five.
       d.Tiles().SetRoof(1, 1, 1, 30);
       d.Objects().SetHex(t.At(1, 11, 10), 60, 60);
       ASSERT_TRUE(d.Objects().AddObject(15, 10, 0, 3, 1, 0));
       t.Select(0, 40, 10);
       ASSERT_TRUE(d.Objects().DeleteSelected());
       ASSERT_TRUE(d.Objects().AttachScript(t.At(0, 20, 10), 1));
     }}},
};

TEST_F(HistoryTest, UndoAndRedoWalkEverySequenceThroughItsStates) {
  const std::vector<uint8_t> loaded = Bytes();
  for (const Sequence& sequence : kSequences) {
    SCOPED_TRACE(sequence.name);
    // Loading again empties the history, so each sequence starts at position 0 with the same
    // bytes.
    LoadBuilt(doc, built);
    // states[i] holds the bytes after i steps, with the loaded map at 0: three steps give four
    // states.
    std::vector<std::vector<uint8_t>> states{Bytes()};
    for (const Edit& edit : sequence.steps) {
      // An ASSERT that fails inside an edit leaves only that edit; the loop here goes on.
      edit(*this, doc);
      ASSERT_TRUE(doc.CommitStep());
      EXPECT_TRUE(doc.Modified());
      states.push_back(Bytes());
    }
    ASSERT_EQ(doc.History().Position(), sequence.steps.size());
    // Undoing step i must give states[i - 1]. The loop ends before i is 0, where there is nothing
    // left to undo.
    for (size_t i = states.size() - 1; i > 0; --i) {
      ASSERT_TRUE(doc.Undo());
      EXPECT_TRUE(SameBytes(Bytes(), states[i - 1])) << "after undoing step " << i;
    }
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.Undo());
    // Back at the loaded state the map counts as unmodified again, though it has been edited.
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(SameBytes(Bytes(), loaded));
    for (size_t i = 1; i < states.size(); ++i) {
      ASSERT_TRUE(doc.Redo());
      EXPECT_TRUE(SameBytes(Bytes(), states[i])) << "after redoing step " << i;
    }
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_TRUE(doc.Modified());
    // And back again: what a redo put back undoes as well.
    while (doc.Undo()) {
    }
    EXPECT_TRUE(SameBytes(Bytes(), loaded));
  }
}

// Many steps of random edits (one to three each), on both elevations: every
// undo and redo lands exactly on the bytes recorded for its position.
TEST_F(HistoryTest, RandomStepsUndoAndRedoExactly) {
  std::mt19937 random(20261215);
  // Gives 0 to n - 1. n must not be 0, which is why callers check for an empty list first.
  auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
  // Any top-level record of an elevation, or none when it has none.
  auto anyObject = [&](int elevation) -> std::optional<RecordPos> {
    std::vector<RecordPos> all;
    doc.Objects().ForEachObject(elevation, [&](const RecordView& r) { all.push_back(r.Pos()); });
    if (all.empty()) return std::nullopt;
    return all[size_t(pick(int(all.size())))];
  };
  std::vector<std::vector<uint8_t>> states{Bytes()};
  for (int step = 0; step < 150; ++step) {
    const int edits = 1 + pick(3);
    for (int e = 0; e < edits; ++e) {
      const int elevation = pick(2);
      CObjSet& objects = doc.Objects();
      // Seven kinds of edit, numbered 0 to 6; the default branch is the last one, attaching a
      // script.
      switch (pick(7)) {
        case 0:
          doc.Tiles().SetFloor(pick(100), pick(100), elevation, uint16_t(2 + pick(50)));
          break;
        case 1:
          objects.AddObject(pick(200), pick(200), elevation, 3, uint32_t(1 + pick(2)), uint32_t(pick(6)));
          break;
        case 2:
          if (const auto pos = anyObject(elevation)) objects.SetHex(*pos, pick(200), pick(200));
          break;
        case 3:
          // DeleteSelected takes all that is selected, on both elevations, so marks left by
          // earlier steps are cleared first. The loop then picks one to three times, and may hit
          // the same record twice.
          objects.DeselectAll();
          for (int k = pick(3); k >= 0; --k) {
            if (const auto pos = anyObject(pick(2))) objects.Select(*pos);
          }
          objects.DeleteSelected();
          break;
        case 4:
          if (const auto pos = anyObject(elevation)) objects.AddToInventory(*pos, elevation, 0, 6);
          break;
        case 5: {
          std::vector<RecordPos> entries;
          // The positions are gathered first and the entry removed after the walk, so the image
          // does not change under it.
          objects.ForEachRecord([&](const RecordView& r) {
            if (r.IsInventoryEntry()) entries.push_back(r.Pos());
          });
          if (!entries.empty()) objects.RemoveInventoryEntry(entries[size_t(pick(int(entries.size())))]);
          break;
        }
        default:
          if (const auto pos = anyObject(elevation)) objects.AttachScript(*pos, uint32_t(pick(3)));
          break;
      }
    }
    // Edits may change nothing, such as a deletion with no objects left. Then there is no step,
    // and recording a state would put states out of line with the history's position.
    if (doc.CommitStep()) states.push_back(Bytes());
  }
  // Makes sure that most of the 150 rounds did become steps, so that the walk below means
  // something.
  ASSERT_GT(states.size(), 100u);
  ASSERT_EQ(doc.History().Position(), states.size() - 1);
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(SameBytes(Bytes(), states[i - 1])) << "after undoing step " << i;
  }
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(SameBytes(Bytes(), states[i])) << "after redoing step " << i;
  }
}

TEST_F(HistoryTest, SelectionIsNoStepAndUndoSelectsWhatItPutBack) {
  Select(0, 10, 10);
  EXPECT_FALSE(doc.CommitStep());
  EXPECT_FALSE(doc.Modified());

  // Deleted objects come back selected, and no other (the wall selected before stays unselected).
  doc.Objects().DeselectAll();
  Select(0, 20, 10);
  Select(0, 40, 10);
  ASSERT_TRUE(doc.Objects().DeleteSelected());
  ASSERT_TRUE(doc.CommitStep());
  // Selects the wall just before the undo, to show that the undo replaces the selection and does
  // not add to it.
  Select(0, 10, 10);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(SelectedHexes(0), (std::vector<int32_t>{gamedata::HexNumber(20, 10), gamedata::HexNumber(40, 10)}));
  EXPECT_EQ(doc.Objects().SelectedCount(), 2);
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(doc.Objects().SelectedCount(), 0);

  // A moved object is selected after undo and after redo; an object whose inventory changed too.
  // The step holds the word that changed, not the section.
  const size_t held = doc.History().StepBytes();
  doc.Objects().SetHex(At(0, 30, 10), 31, 11);
  ASSERT_TRUE(doc.CommitStep());
  // Moving an object changes little more than one word, so the step must add less than 512 bytes
  // to the history.
  EXPECT_LT(doc.History().StepBytes() - held, 512u);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(SelectedHexes(0), (std::vector<int32_t>{gamedata::HexNumber(30, 10)}));
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(SelectedHexes(0), (std::vector<int32_t>{gamedata::HexNumber(31, 11)}));
  doc.Objects().DeselectAll();
  const std::vector<RecordView> entries = doc.Objects().Entries(At(0, 31, 11));
  ASSERT_EQ(entries.size(), 1u);
  // The changed record is the entry, but after the undo it is the holder at (31, 11) that is
  // selected, since an entry has no place on the map.
  doc.Objects().SetAmount(entries[0].Pos(), 7);
  ASSERT_TRUE(doc.CommitStep());
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(SelectedHexes(0), (std::vector<int32_t>{gamedata::HexNumber(31, 11)}));

  // Undoing a placement selects nothing; a step of tiles alone leaves the selection as it is.
  doc.Objects().DeselectAll();
  ASSERT_TRUE(doc.Objects().AddObject(35, 10, 0, 3, 1, 0));
  ASSERT_TRUE(doc.CommitStep());
  Select(0, 10, 10);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Objects().SelectedCount(), 0);
  Select(0, 10, 10);
  doc.Tiles().SetFloor(1, 1, 0, 40);
  ASSERT_TRUE(doc.CommitStep());
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(SelectedHexes(0), (std::vector<int32_t>{gamedata::HexNumber(10, 10)}));
}

TEST_F(HistoryTest, RecordsOutsideAStepKeepTheirKeys) {
  const std::optional<RecordKey> before = doc.Objects().KeyOf(At(0, 40, 10));
  // This record is in the block of elevation 1, behind all of elevation 0, so its position shifts
  // each time the object at (35, 10) is put in or taken out. The key must still find it.
  const std::optional<RecordKey> after = doc.Objects().KeyOf(At(1, 11, 10));
  ASSERT_TRUE(doc.Objects().AddObject(35, 10, 0, 3, 1, 0));
  ASSERT_TRUE(doc.CommitStep());
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Redo());
  ASSERT_TRUE(doc.Objects().Find(*before));
  EXPECT_EQ(doc.Objects().Find(*before)->RawHex(), gamedata::HexNumber(40, 10));
  ASSERT_TRUE(doc.Objects().Find(*after));
  EXPECT_EQ(doc.Objects().Find(*after)->RawHex(), gamedata::HexNumber(11, 10));
}

TEST_F(HistoryTest, ModifiedFollowsTheSavedState) {
  zorvil::testing::TempDir dir;
  doc.Tiles().SetFloor(1, 1, 0, 40);
  doc.CommitStep();
  doc.Tiles().SetFloor(2, 1, 0, 41);
  doc.CommitStep();
  // Save gives back a value only when it fails, so false is success here.
  ASSERT_FALSE(doc.Save(dir / "history.map"));
  EXPECT_FALSE(doc.Modified());
  // Modified compares the position with the saved one: a step back leaves the saved state, and the
  // redo returns to it.
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Modified());
  ASSERT_TRUE(doc.Redo());
  EXPECT_FALSE(doc.Modified());
  // An edit that changes no byte is no step and leaves the map unmodified.
  {
    EditScope edit(doc);
    edit.Commit();
  }
  EXPECT_FALSE(doc.CommitStep());
  EXPECT_FALSE(doc.Modified());

  // A new change after undoing drops the steps undone, the saved state among them.
  ASSERT_TRUE(doc.Undo());
  doc.Tiles().SetFloor(3, 1, 0, 42);
  ASSERT_TRUE(doc.CommitStep());
  EXPECT_FALSE(doc.CanRedo());
  // The steps are now those for (1, 1) and (3, 1); the one for (2, 1) was undone and then dropped.
  EXPECT_EQ(doc.History().StepCount(), 2u);
  ASSERT_TRUE(doc.Undo());
  // One step is left done. The saved state had two and can no longer be reached, so the map is
  // modified here.
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.Tiles().GetFloor(2, 1), 1);
  EXPECT_EQ(doc.Tiles().GetFloor(3, 1), 1);
  EXPECT_EQ(doc.Tiles().GetFloor(1, 1), 40);

  // Undo and redo give the deletion snapshot up, as every edit does.
  EditFloor(doc, 43, 4, true);
  // The snapshot has to be there before the undo, or its absence afterwards would prove nothing.
  ASSERT_TRUE(doc.DeleteSnapshotKept());
  ASSERT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.DeleteSnapshotKept());

  // A load starts afresh.
  LoadBuilt(doc, built);
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.CanRedo());
}

TEST_F(HistoryTest, TheOldestStepsGoBeyondTheLimit) {
  // The limit is in bytes, not steps. Each commit may push out old steps to stay within it, so the
  // size is checked after each one.
  doc.SetHistoryLimit(4096);
  for (int i = 0; i < 40; ++i) {
    doc.Tiles().SetFloor(i, 0, 0, uint16_t(100 + i));
    ASSERT_TRUE(doc.CommitStep());
    EXPECT_LE(doc.History().StepBytes(), 4096u);
  }
  const size_t kept = doc.History().StepCount();
  EXPECT_GT(kept, 2u);
  EXPECT_LT(kept, 40u);
  size_t undone = 0;
  while (doc.Undo()) ++undone;
  EXPECT_EQ(undone, kept);
  // The oldest kept step's change is undone; the dropped ones' stay.
  EXPECT_EQ(doc.Tiles().GetFloor(int(40 - kept), 0), 1);
  EXPECT_EQ(doc.Tiles().GetFloor(int(39 - kept), 0), uint16_t(139 - kept));
  // The loaded state cannot be reached any more: the map stays modified.
  EXPECT_TRUE(doc.Modified());
}

TEST_F(HistoryTest, RestoredSnapshotIsAStepOfTheHistory) {
  const std::vector<uint8_t> loaded = Bytes();
  const std::vector<uint8_t> snapshot = doc.Snapshot();
  Select(0, 20, 10);
  ASSERT_TRUE(doc.Objects().DeleteSelected());
  doc.Tiles().SetFloor(0, 0, 0, 50);
  ASSERT_TRUE(doc.CommitStep());
  const std::vector<uint8_t> deleted = Bytes();
  // Unlike a load, restoring bytes keeps the history: the commit after it makes the whole
  // replacement one step, and the deletion before it can still be undone.
  ASSERT_FALSE(doc.RestoreBytes(snapshot, "undo.dat"));
  ASSERT_TRUE(doc.CommitStep());
  EXPECT_TRUE(SameBytes(Bytes(), loaded));
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(SameBytes(Bytes(), deleted));
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(SameBytes(Bytes(), loaded));
}

TEST(EditHistoryApiTest, TileWordsAndImagesAreReplacedWithinBounds) {
  const MapBuilder built = HistoryMap();
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  std::vector<uint16_t> loaded;
  // Set after the load, so the list holds only the numbers that WriteWords asks for.
  doc.SetTileSpriteLoader([&loaded](uint16_t n) { loaded.push_back(n); });
  CTileSet& tiles = doc.Tiles();
  // Floor 10 at (5, 5): its word's halves are roof 1, floor 10; the new word
  // holds roof 7, floor 8, and the sprites of both numbers are asked for.
  const size_t word = (5 * 100 + 5) * 4;
  const std::vector<uint8_t> bytes{0, 7, 0, 8};
  tiles.WriteWords(word, bytes);
  EXPECT_EQ(tiles.GetRoof(5, 5), 7);
  EXPECT_EQ(tiles.GetFloor(5, 5), 8);
  EXPECT_EQ(loaded, (std::vector<uint16_t>{7, 8}));
  // Past the end: clipped, or nothing.
  const size_t size = tiles.Words().size();
  tiles.WriteWords(size - 2, bytes);
  // Only the first two of the four bytes fit, 0 and 7, so the last byte of the layer is 7.
  EXPECT_EQ(tiles.Words()[size - 1], 7);
  tiles.WriteWords(size, bytes);
  tiles.WriteWords(size + 100, bytes);
  EXPECT_EQ(tiles.Words().size(), size);

  // An image that cannot be walked is refused and the held one stays.
  CObjSet& objects = doc.Objects();
  // A copy, so that the held image can be compared with it after the refused calls.
  const std::vector<uint8_t> image(objects.Image().begin(), objects.Image().end());
  std::vector<uint8_t> broken = image;
  broken.resize(broken.size() - 10);
  // Tells of the cut as it was made: at the new end, 10 bytes out and none in. The bytes then stop
  // inside the last record, and the walk through them fails.
  const CObjSet::ImageEdit cut{broken.size(), 10, 0};
  EXPECT_FALSE(objects.ReplaceImage(broken, std::span(&cut, 1)));
  // Two bytes are too short even for the total that opens an image.
  EXPECT_FALSE(objects.ReplaceImage({1, 2}, {}));
  EXPECT_TRUE(std::equal(image.begin(), image.end(), objects.Image().begin(), objects.Image().end()));
  EXPECT_EQ(objects.Total(), 6u);

  // The layout names the count words and every record (entries at their amounts).
  std::vector<uint32_t> starts;
  std::vector<uint32_t> counts;
  objects.Layout(starts, counts);
  EXPECT_EQ(counts.size(), 3u);  // the total and two elevations
  EXPECT_EQ(counts[0], 0u);
  // The counts are byte offsets: the total at 0, and the first elevation's count right after its 4
  // bytes.
  EXPECT_EQ(counts[1], 4u);
  size_t records = 0;
  objects.ForEachRecord([&](const RecordView& r) {
    ++records;
    // An entry's position is that of its object, but its amount word comes 4 bytes earlier, and
    // the layout starts it there.
    const uint32_t start = uint32_t(r.IsInventoryEntry() ? r.Pos() - 4 : r.Pos());
    // The binary search relies on starts being in ascending order.
    EXPECT_TRUE(std::binary_search(starts.begin(), starts.end(), start)) << start;
  });
  // And where the bytes after the last block begin (the zero count of the missing elevation here), and the end.
  EXPECT_EQ(objects.AbsentCountWords(), 1);
  EXPECT_EQ(starts.size(), records + counts.size() + 2);
  EXPECT_EQ(starts.back(), image.size());
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
