// The journal of edit steps: sequences of steps (undo and redo between them)
// journaled and replayed onto the copy they started from, and journals torn,
// damaged or written for another copy.
#include "mapdoc/EditJournal.h"

#include "mapdoc/ByteRuns.h"

#include <gtest/gtest.h>

#include <functional>

#include "MapFixtures.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/MapSettings.h"

namespace zorvil::mapdoc::testing {
namespace {

struct JournalTest : ::testing::Test {
  MapBuilder built = HistoryMap();
  MapDocument doc{Prototypes{built.SubtypeLookup(), {}}};
  std::vector<uint8_t> base;
  std::vector<uint8_t> journal;

  void SetUp() override {
    LoadBuilt(doc, built);
    doc.SetStepListener([this](MapDocument::StepNotice notice) {
      if (!base.empty()) EditJournal::AppendRecord(doc, notice, journal);
    });
  }
  // The copy is taken as the map stands; the journal starts after it, with
  // as much of the history as `budget` bytes hold.
  void StartJournal(size_t budget = 0) {
    base = doc.Snapshot();
    journal = EditJournal::Header(base);
    EditJournal::AppendHistory(doc, budget, journal);
  }
  static std::vector<uint8_t> Bytes(const MapDocument& d) {
    std::vector<uint8_t> marks;
    d.Objects().UnselectedImage(marks);
    std::vector<uint8_t> bytes = d.Snapshot();
    std::copy(marks.begin(), marks.end(), bytes.end() - long(marks.size()));
    return bytes;
  }
  static std::vector<uint8_t> Unselected(const MapBuilder& built, std::span<const uint8_t> map) {
    MapDocument d(Prototypes{built.SubtypeLookup(), {}});
    EXPECT_FALSE(d.LoadBytes(map, "copy"));
    return Bytes(d);
  }
  // A document loaded from the copy with `j` replayed onto it.
  std::unique_ptr<MapDocument> Restored(std::span<const uint8_t> j, EditJournal::Replayed* replayed = nullptr) {
    auto restored = std::make_unique<MapDocument>(Prototypes{built.SubtypeLookup(), {}});
    EXPECT_FALSE(restored->LoadBytes(base, "copy"));
    const EditJournal::Replayed r = EditJournal::Restore(*restored, base, j);
    if (replayed != nullptr) *replayed = r;
    return restored;
  }
  RecordPos At(int elevation, int column, int row) { return RecordAt(doc, elevation, column, row); }
};

using Action = std::function<void(JournalTest&, MapDocument&)>;
// An edit ended as a step.
Action Do(std::function<void(JournalTest&, MapDocument&)> edit) {
  return [edit](JournalTest& t, MapDocument& d) {
    edit(t, d);
    // Each step named apart, so that the names are seen to follow their steps.
    ASSERT_TRUE(d.CommitStep("Step " + std::to_string(d.History().Position() + 1)));
  };
}
const Action kUndo = [](JournalTest&, MapDocument& d) { ASSERT_TRUE(d.Undo()); };
const Action kRedo = [](JournalTest&, MapDocument& d) { ASSERT_TRUE(d.Redo()); };

const Action kTile = Do([](JournalTest&, MapDocument& d) { d.Tiles().SetFloor(5, 5, 0, 20); });
const Action kFill = Do([](JournalTest&, MapDocument& d) { d.Tiles().FillRoof(0, 3, 99, 40, 21); });
const Action kPlace = Do([](JournalTest&, MapDocument& d) { ASSERT_TRUE(d.Objects().AddObject(25, 10, 0, 3, 2, 1)); });
const Action kMove = Do([](JournalTest& t, MapDocument& d) { d.Objects().SetHex(t.At(0, 10, 10), 12, 12); });
const Action kDelete = Do([](JournalTest& t, MapDocument& d) {
  d.Objects().Select(t.At(0, 20, 10));
  d.Objects().Select(t.At(1, 10, 10));
  ASSERT_TRUE(d.Objects().DeleteSelected());
});
const Action kInventory = Do([](JournalTest& t, MapDocument& d) {
  ASSERT_TRUE(d.Objects().AddToInventory(t.At(0, 30, 10), 0, 0, 6));
  const std::vector<RecordView> entries = d.Objects().Entries(t.At(0, 30, 10));
  ASSERT_FALSE(entries.empty());
  d.Objects().SetAmount(entries[0].Pos(), 9);
});
const Action kField = Do([](JournalTest& t, MapDocument& d) { d.Objects().WriteField(t.At(0, 40, 10), 0x24, 7); });
const Action kScript =
    Do([](JournalTest& t, MapDocument& d) { ASSERT_TRUE(d.Objects().AttachScript(t.At(0, 40, 10), 2)); });
const Action kHeader = Do([](JournalTest&, MapDocument& d) { d.Map().SetNameFromPath("/maps/other.map"); });
// Several objects at once, on both elevations, as a paste puts them.
const Action kPaste = Do([](JournalTest&, MapDocument& d) {
  ASSERT_TRUE(d.Objects().AddObject(5, 10, 0, 3, 1, 0));
  ASSERT_TRUE(d.Objects().AddObject(35, 10, 0, 2, 10, 0));
  ASSERT_TRUE(d.Objects().AddObject(50, 50, 1, 3, 2, 0));
});

// Elevation 2 added: a step that holds both files whole.
const Action kAddElevation = [](JournalTest&, MapDocument& d) {
  ASSERT_FALSE(SetElevations(d, gamedata::ElevationSet::FromFlags(0)));
};

struct Sequence {
  const char* name;
  std::vector<Action> before;  // done before the copy is taken
  std::vector<Action> after;   // journaled
  bool endsAtCopy;             // undoing every replayed step reaches the copy
};

const std::vector<Sequence> kSequences{
    {"tiles and a fill", {}, {kTile, kFill}, true},
    {"placement, move and deletion", {}, {kPlace, kMove, kDelete}, true},
    {"inventory, field, script and header", {}, {kInventory, kField, kScript, kHeader}, true},
    {"paste", {}, {kPaste}, true},
    {"undo and redo between steps", {}, {kTile, kPlace, kUndo, kMove, kUndo, kUndo, kRedo, kDelete, kPaste}, true},
    {"a new step drops what was undone", {}, {kPlace, kMove, kUndo, kUndo, kScript}, true},
    {"after steps done before the copy", {kTile, kPlace}, {kMove, kDelete}, true},
    {"undoing steps done before the copy", {kTile, kPlace, kInventory}, {kUndo, kUndo, kRedo, kMove}, false},
    {"redoing steps undone before the copy", {kTile, kPlace, kUndo, kUndo}, {kRedo, kRedo, kScript}, false},
    {"an elevation added between steps", {}, {kTile, kAddElevation, kPlace, kUndo, kUndo, kRedo, kRedo, kMove}, true},
};

// Each sequence with the history before the copy journaled beside it, and without.
TEST_F(JournalTest, ReplayedSequencesEqualTheMapAndUndoLikeIt) {
  const std::vector<uint8_t> loaded = Bytes(doc);
  for (const size_t budget : {size_t{1} << 20, size_t{0}}) {
    for (const Sequence& sequence : kSequences) {
      SCOPED_TRACE(std::string(sequence.name) + (budget == 0 ? ", no history before the copy" : ""));
      base.clear();
      LoadBuilt(doc, built);
      for (const Action& action : sequence.before) action(*this, doc);
      StartJournal(budget);
      const size_t kept = budget == 0 ? 0 : doc.History().StepCount();
      for (const Action& action : sequence.after) action(*this, doc);

      EditJournal::Replayed replayed;
      std::unique_ptr<MapDocument> restored = Restored(journal, &replayed);
      EXPECT_FALSE(replayed.stopped) << *replayed.stopped;
      EXPECT_EQ(replayed.steps, kept + sequence.after.size());
      EXPECT_EQ(replayed.used, journal.size());
      ASSERT_TRUE(SameBytes(Bytes(*restored), Bytes(doc)));
      EXPECT_TRUE(restored->Modified());
      if (budget != 0) {
        EXPECT_EQ(restored->History().Position(), doc.History().Position());
        EXPECT_EQ(restored->History().StepCount(), doc.History().StepCount());
        EXPECT_EQ(restored->StepLabels(), doc.StepLabels());
      }

      // Undo walks back through the same states as the map it was journaled from.
      size_t undone = 0;
      while (restored->CanUndo()) {
        ASSERT_TRUE(restored->Undo());
        ASSERT_TRUE(doc.Undo());
        ++undone;
        ASSERT_TRUE(SameBytes(Bytes(*restored), Bytes(doc))) << "after undo " << undone;
        EXPECT_TRUE(restored->Modified());
      }
      if (budget != 0) {
        EXPECT_TRUE(SameBytes(Bytes(*restored), loaded));
      } else if (sequence.endsAtCopy) {
        EXPECT_TRUE(SameBytes(Bytes(*restored), Unselected(built, base)));
      }
      while (restored->CanRedo()) {
        ASSERT_TRUE(restored->Redo());
        ASSERT_TRUE(doc.Redo());
        ASSERT_TRUE(SameBytes(Bytes(*restored), Bytes(doc)));
      }
    }
  }
}

// The history before the copy, cut anywhere: the copy as it was, with the
// steps read whole before the cut to undo.
TEST_F(JournalTest, ATornHistoryBeforeTheCopyKeepsWhatWasWhole) {
  for (const Action& action : {kTile, kPlace, kMove, kDelete, kUndo}) action(*this, doc);
  StartJournal(size_t{1} << 20);
  const std::vector<uint8_t> copy = Unselected(built, base);
  // The ends of the kept records: three done (the newest first), one undone.
  std::vector<size_t> ends{EditJournal::kHeaderSize};
  for (size_t at = EditJournal::kHeaderSize; at < journal.size();) {
    at += EditJournal::kRecordFrame + gamedata::ReadBE32(journal.data() + at + 1);
    ends.push_back(at);
  }
  ASSERT_EQ(ends.size(), 5u);
  for (size_t cut = EditJournal::kHeaderSize; cut <= journal.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    size_t whole = 0;
    while (whole + 1 < ends.size() && ends[whole + 1] <= cut) ++whole;
    EditJournal::Replayed replayed;
    std::unique_ptr<MapDocument> restored = Restored(std::span<const uint8_t>(journal).first(cut), &replayed);
    EXPECT_EQ(replayed.steps, whole);
    ASSERT_TRUE(SameBytes(Bytes(*restored), copy));
    EXPECT_EQ(restored->History().Position(), std::min<size_t>(whole, 3));
    EXPECT_EQ(restored->History().StepCount(), whole);
  }
  // Only as much history as the budget holds, the newest first.
  StartJournal(ends[2] - ends[0]);
  EditJournal::Replayed replayed;
  std::unique_ptr<MapDocument> restored = Restored(journal, &replayed);
  EXPECT_EQ(replayed.steps, 2u);
  EXPECT_EQ(restored->History().Position(), 2u);
  ASSERT_TRUE(restored->Undo());
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(SameBytes(Bytes(*restored), Bytes(doc)));
}

TEST_F(JournalTest, RestoringWithoutAJournalGivesAModifiedCopy) {
  kTile(*this, doc);
  StartJournal();
  std::unique_ptr<MapDocument> restored = Restored({});
  EXPECT_TRUE(restored->Modified());
  EXPECT_FALSE(restored->CanUndo());
  // Going back to the copy after an edit does not make it the saved map.
  restored->Tiles().SetFloor(1, 1, 0, 30);
  ASSERT_TRUE(restored->CommitStep());
  ASSERT_TRUE(restored->Undo());
  EXPECT_TRUE(restored->Modified());
}

// Every cut inside the last two records, and every flipped byte of the last:
// replay ends at the last whole record, with the map of that step.
TEST_F(JournalTest, TornOrDamagedJournalsStopAtTheLastWholeStep) {
  StartJournal();
  std::vector<std::vector<uint8_t>> states{Bytes(doc)};
  std::vector<size_t> ends{journal.size()};
  for (const Action& action : {kTile, kScript, kPlace, kInventory, kUndo, kPaste}) {
    action(*this, doc);
    states.push_back(Bytes(doc));
    ends.push_back(journal.size());
  }
  const size_t n = ends.size() - 1;
  for (size_t cut = ends[n - 2] + 1; cut < ends[n]; ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const size_t whole = cut < ends[n - 1] ? n - 2 : n - 1;
    EditJournal::Replayed replayed;
    std::unique_ptr<MapDocument> restored = Restored(std::span<const uint8_t>(journal).first(cut), &replayed);
    EXPECT_EQ(replayed.steps, whole);
    EXPECT_EQ(replayed.used, ends[whole]);
    EXPECT_EQ(replayed.stopped.has_value(), cut != ends[n - 1]);
    ASSERT_TRUE(SameBytes(Bytes(*restored), states[whole]));
  }
  for (size_t at = ends[n - 1]; at < ends[n]; ++at) {
    SCOPED_TRACE("flipped byte at " + std::to_string(at));
    std::vector<uint8_t> damaged = journal;
    damaged[at] ^= 0x10;
    EditJournal::Replayed replayed;
    std::unique_ptr<MapDocument> restored = Restored(damaged, &replayed);
    EXPECT_EQ(replayed.steps, n - 1);
    EXPECT_TRUE(replayed.stopped.has_value());
    ASSERT_TRUE(SameBytes(Bytes(*restored), states[n - 1]));
  }
  // A damaged record in the middle: nothing after it is applied.
  std::vector<uint8_t> damaged = journal;
  damaged[ends[2] + 12] ^= 0xFF;
  EditJournal::Replayed replayed;
  std::unique_ptr<MapDocument> restored = Restored(damaged, &replayed);
  EXPECT_EQ(replayed.steps, 2u);
  EXPECT_TRUE(SameBytes(Bytes(*restored), states[2]));
}

// A journal not written for the copy it is replayed onto is ignored whole.
TEST_F(JournalTest, AJournalOfAnotherCopyIsIgnored) {
  StartJournal();
  kPlace(*this, doc);
  kMove(*this, doc);
  const std::vector<uint8_t> copy = Unselected(built, base);
  struct Case {
    const char* name;
    size_t at;  // the header byte changed
  };
  const Case kCases[] = {{"magic", 0}, {"format", 7}, {"base size", 11}, {"base checksum", 15}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> wrong = journal;
    wrong[c.at] ^= 0x01;
    EditJournal::Replayed replayed;
    std::unique_ptr<MapDocument> restored = Restored(wrong, &replayed);
    EXPECT_EQ(replayed.steps, 0u);
    EXPECT_EQ(replayed.used, 0u);
    EXPECT_TRUE(replayed.stopped.has_value());
    EXPECT_TRUE(SameBytes(Bytes(*restored), copy));
    EXPECT_TRUE(restored->Modified());
    EXPECT_FALSE(restored->CanUndo());
  }
  // Records whose checksums hold but whose bytes are not the map's: not applied.
  StartJournal();
  kDelete(*this, doc);
  const std::vector<uint8_t> records(journal.begin() + EditJournal::kHeaderSize, journal.end());
  base = doc.Snapshot();  // the map after the deletion, not the copy it follows
  std::vector<uint8_t> other = EditJournal::Header(base);
  other.insert(other.end(), records.begin(), records.end());
  EditJournal::Replayed replayed;
  std::unique_ptr<MapDocument> restored = Restored(other, &replayed);
  EXPECT_EQ(replayed.steps, 0u);
  EXPECT_EQ(replayed.stopped, "a step does not fit the map");
  EXPECT_TRUE(SameBytes(Bytes(*restored), Bytes(doc)));
}

// A journal written before steps had names: its records lack the name part,
// and its steps are replayed with the history's default name.
TEST_F(JournalTest, JournalsWithoutStepNamesAreStillReplayed) {
  StartJournal();
  kTile(*this, doc);
  kMove(*this, doc);
  ASSERT_TRUE(doc.Undo());
  ASSERT_EQ(doc.StepLabels(), (std::vector<std::string>{"Step 1", "Step 2"}));
  // Every record rewritten without its name: parts bit 3 and the name's run go.
  std::vector<uint8_t> old = EditJournal::Header(base);
  for (size_t pos = EditJournal::kHeaderSize; pos < journal.size();) {
    const uint32_t length = gamedata::ReadBE32(journal.data() + pos + 1);
    const uint8_t* payload = journal.data() + pos + 5;
    ASSERT_EQ(payload[0] & 8, 8);
    const uint32_t nameLength = gamedata::ReadBE32(payload + 1);
    std::vector<uint8_t> record{journal[pos]};
    PutBE32(record, length - 4 - nameLength);
    record.push_back(uint8_t(payload[0] & ~8));
    record.insert(record.end(), payload + 5 + nameLength, payload + length);
    PutBE32(record, Crc32(record));
    old.insert(old.end(), record.begin(), record.end());
    pos += EditJournal::kRecordFrame + length;
  }
  EditJournal::Replayed replayed;
  std::unique_ptr<MapDocument> restored = Restored(old, &replayed);
  EXPECT_FALSE(replayed.stopped) << *replayed.stopped;
  EXPECT_EQ(replayed.steps, 3u);
  EXPECT_TRUE(SameBytes(Bytes(*restored), Bytes(doc)));
  EXPECT_EQ(restored->StepLabels(), (std::vector<std::string>{"Edit", "Edit"}));
  EXPECT_EQ(restored->RedoLabel(), "Edit");
}

TEST(JournalChecksum, IsTheCrc32OfZip) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc32({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
  EXPECT_EQ(Crc32({}), 0u);
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
