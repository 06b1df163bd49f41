#include <gtest/gtest.h>

#include "PropertsFixture.h"
#include "mapdoc/EditScope.h"

namespace zorvil::editing::testing {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t Pid(uint32_t type, uint32_t number) { return (type << 24) | number; }

MapObject Guard() { return render::Critter(); }

// A game, one map with its objects on elevation 0 and the model over it.
struct Props : PropertsGame {
  explicit Props(MapBuilder built) : map(std::move(built)) {
    EXPECT_TRUE(Open(map));
    model.SetDocument(doc.get());
  }
  MapBuilder map;
  CPropertiesModel model{Sources()};
};

MapBuilder OneElevation(std::initializer_list<MapObject> objects, uint32_t version = 20) {
  MapBuilder map(version);
  map.Elevations(1);
  for (const MapObject& o : objects) map.Add(0, o);
  return map;
}

TEST(PropertsModelTest, RowsCaptionsAndLabelsFollowTheKindAndTheRecordLength) {
  struct Case {
    const char* name;
    MapObject object;
    uint32_t version;
    int rows;
    const char* lastLabel;
    const char* status;
  };
  const Case cases[] = {
      {"critter", Guard(), 20, 32, "[0x7C] Unknown7", "Type: CRITTERS"},
      {"wall", render::Wall(), 20, 22, "[0x54] Unknown12", "Type: WALLS"},
      {"exit grid", MapObject::ExitGrid(20), 20, 26, "[0x64] Player direction", "Type: MISC; SubType: Exit Grid"},
      {"weapon", Weapon(), 20, 24, "[0x5C] Ammo proto ID", "Type: ITEMS; SubType: Weapon"},
      {"ladder v2", Ladder(), 20, 24, "[0x5C] Unknown2", "Type: SCENERY; SubType: Ladder Down"},
      {"ladder v1", Ladder(), 19, 23, "[0x58] Unknown1", "Type: SCENERY; SubType: Ladder Down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A wall first, so that the shown record is not the section's first.
    Props p(OneElevation({render::Wall().AtHex(1), MapObject(c.object).AtHex(2)}, c.version));
    p.Select(1);
    p.model.Refresh();
    ASSERT_EQ(p.model.State(), CPropertiesModel::Selection::One);
    EXPECT_EQ(p.model.Rows(), c.rows);
    EXPECT_EQ(p.model.Label(c.rows - 1), c.lastLabel);
    EXPECT_EQ(p.model.Label(c.rows), "");
    EXPECT_EQ(p.model.Label(kFlagsRow), "[0x24] Object Flags");
    EXPECT_EQ(p.model.StatusCaption(), c.status);
    // Named by its name (or "Object" without one), prototype number and hex.
    char caption[48];
    std::snprintf(caption, sizeof caption, " [0x%.8x] at 2", p.model.SharedValue(11).value_or(0));
    const std::string name = p.model.Heading().empty() ? "Object" : p.model.Heading();
    EXPECT_EQ(p.model.WindowCaption(), name + caption);
  }
}

TEST(PropertsModelTest, TheHeadingFollowsTheSelection) {
  Props p(OneElevation({Guard().AtHex(1), render::Wall().AtHex(2)}));
  EXPECT_EQ(p.model.Heading(), "None selected");
  EXPECT_EQ(p.model.Rows(), 0);
  EXPECT_EQ(p.model.WindowCaption(), "");

  p.Select(0);
  p.model.Refresh();
  EXPECT_EQ(p.model.Heading(), "Guard");
  EXPECT_EQ(p.model.Description(), "A guard of the gate.");

  p.Select(1);
  p.model.Refresh();
  EXPECT_EQ(p.model.Heading(), "Multiple selection");
  EXPECT_EQ(p.model.Rows(), kCommonRows);  // a critter and a wall share the common words
  EXPECT_EQ(p.model.Description(), "");
  EXPECT_EQ(p.model.WindowCaption(), "Multiple selection: 2 objects");

  // The last selected object is deselected: the remaining one is shown.
  p.Deselect(1);
  p.model.Refresh();
  EXPECT_EQ(p.model.Heading(), "Guard");
  EXPECT_EQ(p.model.Rows(), 32);
}

TEST(PropertsModelTest, ValuesInDecimalAndHexadecimal) {
  Props p(OneElevation({render::Wall().At(100, 100).Word(0x30, kNone).Word(0x3C, 0x00ABCDEF)}));
  p.Select(0);
  p.model.Refresh();
  EXPECT_EQ(p.model.ValueText(1, true), "0x00004e84");
  EXPECT_EQ(p.model.ValueText(1, false), "20100");
  EXPECT_EQ(p.model.ValueText(12, false), "-1");
  EXPECT_EQ(p.model.ValueText(12, true), "0xffffffff");
  // The selection mark in the first byte of 0x3C is the editor's, not the file's.
  EXPECT_EQ(p.model.SharedValue(kSelectionRow).value_or(0), 0x00ABCDEFu);
}

TEST(PropertsModelTest, AppliedValuesReachTheSavedBytes) {
  Props p(OneElevation({Guard().AtHex(1), render::Wall().AtHex(2)}));
  p.Select(0);
  p.model.Refresh();
  {
    // A deletion of nothing: its snapshot is kept, the map unmodified.
    mapdoc::EditScope deletion(*p.doc);
    deletion.KeepDeleteSnapshot();
    deletion.Commit();
  }
  ASSERT_TRUE(p.doc->DeleteSnapshotKept());

  // Not a number: the message, and nothing changes.
  const std::vector<uint8_t> before = p.Saved();
  p.Select(0);
  const CPropertiesModel::ApplyResult letters = p.model.Apply(2, "abc");
  EXPECT_FALSE(letters.changed);
  EXPECT_EQ(letters.error, "'abc' is not a valid integer value");
  EXPECT_FALSE(p.doc->Modified());
  EXPECT_EQ(p.Saved(), before);

  p.Select(0);
  EXPECT_TRUE(p.model.Apply(2, "$10").changed);
  EXPECT_TRUE(p.model.Apply(31, "0x10").changed);
  EXPECT_TRUE(p.model.Apply(1, "20100").changed);  // the hex position, as typed
  // 0 over 0x3C is what the file holds there: no edit.
  const size_t steps = p.doc->History().Position();
  EXPECT_FALSE(p.model.Apply(kSelectionRow, "0").changed);
  EXPECT_FALSE(p.model.Apply(2, "16").changed);
  EXPECT_EQ(p.doc->History().Position(), steps);
  EXPECT_EQ(p.model.SharedValue(2).value_or(0), 16u);
  EXPECT_TRUE(p.model.Apply(kSelectionRow, "5").changed);
  EXPECT_TRUE(p.doc->Modified());
  EXPECT_FALSE(p.doc->DeleteSnapshotKept());
  // The selection mark survives a value typed over 0x3C.
  EXPECT_EQ(p.Objects().SelectedCount(), 1);
  EXPECT_TRUE(p.model.HasObject());

  const MapBuilder expected =
      OneElevation({Guard().AtHex(1).Offset(16, 0).Word(0x7C, 16).Word(0x3C, 5).AtHex(20100), render::Wall().AtHex(2)});
  EXPECT_EQ(p.Saved(), expected.Bytes());
}

TEST(PropertsModelTest, WordsThatSteerTheWalkAreCheckedFirst) {
  Props p(OneElevation({Guard().AtHex(1), render::Wall().AtHex(2)}));
  p.Select(0);
  p.model.Refresh();
  const std::vector<uint8_t> before = p.doc->Snapshot();

  struct Refused {
    int row;
    const char* text;
    const char* field;
  };
  // A wall's shorter record, and an inventory entry that is not there.
  for (const Refused& r : {Refused{11, "$03000001", "[0x2C] Proto ID"}, Refused{18, "1", "[0x48] Sub Items Count"}}) {
    const CPropertiesModel::ApplyResult result = p.model.Apply(r.row, r.text);
    EXPECT_FALSE(result.changed);
    EXPECT_NE(result.error.find(r.field), std::string::npos) << result.error;
    EXPECT_EQ(p.doc->Snapshot(), before);
    EXPECT_FALSE(p.doc->Modified());
  }

  // Another critter prototype and another elevation keep the section readable.
  EXPECT_TRUE(p.model.Apply(11, "$01000005").changed);
  EXPECT_TRUE(p.model.Apply(10, "2").changed);
  EXPECT_EQ(p.model.Rows(), 32);
  EXPECT_EQ(p.model.SharedValue(11).value_or(0), Pid(1, 5));
  MapObject changed = MapObject::Critter(5).Frm(render::kCritterFid).AtHex(1).Word(0x28, 2);
  EXPECT_EQ(p.Saved(), OneElevation({changed, render::Wall().AtHex(2)}).Bytes());
}

TEST(PropertsModelTest, FlagsAreWrittenAtOnce) {
  Props p(OneElevation({render::Wall().AtHex(1).Flags(0x80000001)}));
  EXPECT_FALSE(p.model.SetFlags(0x10));  // nothing shown
  p.Select(0);
  p.model.Refresh();
  EXPECT_EQ(p.model.Flags(), 0x80000001u);
  EXPECT_TRUE(p.model.SetFlags(p.model.Flags() | 0x10));
  EXPECT_EQ(p.model.SharedValue(kFlagsRow).value_or(0), 0x80000011u);
  EXPECT_TRUE(p.doc->Modified());
  EXPECT_EQ(p.Saved(), OneElevation({render::Wall().AtHex(1).Flags(0x80000011)}).Bytes());
  EXPECT_STREQ(FlagCaption(5), "No Block");
  EXPECT_STREQ(FlagCaption(32), "ShootThru");
  EXPECT_STREQ(FlagCaption(33), "");
}

TEST(PropertsModelTest, SeveralObjectsShowWhatTheyShareAndAreSetInOneStep) {
  Props p(OneElevation({render::Wall().AtHex(1).Flags(0x10), render::Wall().AtHex(2).Flags(0x30).Word(0x1C, 2),
                        render::Wall().AtHex(3)}));
  const auto selectAll = [&] {
    for (size_t i = 0; i < 3; ++i) p.Select(i);
    p.model.Refresh();
  };
  selectAll();
  ASSERT_EQ(p.model.State(), CPropertiesModel::Selection::Multiple);
  EXPECT_EQ(p.model.Rows(), kCommonRows);
  EXPECT_EQ(p.model.StatusCaption(), "Type: WALLS");
  EXPECT_EQ(p.model.ValueText(6, false), "0");                      // the frame: the same in all
  EXPECT_EQ(p.model.ValueText(1, false), kMixedValue);              // the hexes differ
  EXPECT_EQ(p.model.ValueText(kSelectionRow, true), "0x00000000");  // the selection mark left out
  EXPECT_EQ(p.model.Flags(), 0u);
  EXPECT_EQ(p.model.MixedFlags(), 0x30u);

  // One flag of all three, the others kept: one step.
  const size_t steps = p.doc->History().Position();
  EXPECT_TRUE(p.model.SetFlagBit(4, true));
  EXPECT_FALSE(p.model.SetFlagBit(4, true));
  EXPECT_EQ(p.doc->History().Position(), steps + 1);
  EXPECT_EQ(p.doc->UndoLabel(), "Change Flags of 3 objects");
  EXPECT_EQ(p.model.Flags(), 0x10u);
  EXPECT_EQ(p.model.MixedFlags(), 0x20u);

  // A typed value for all three, the one that holds it already included.
  EXPECT_TRUE(p.model.Apply(7, "2").changed);
  EXPECT_EQ(p.doc->UndoLabel(), "Change Object direction of 3 objects");
  EXPECT_EQ(p.model.ValueText(7, false), "2");
  EXPECT_FALSE(p.model.Apply(7, "2").changed);
  EXPECT_EQ(p.doc->History().Position(), steps + 2);
  EXPECT_EQ(p.Saved(), OneElevation({render::Wall().AtHex(1).Flags(0x10).Word(0x1C, 2),
                                     render::Wall().AtHex(2).Flags(0x30).Word(0x1C, 2),
                                     render::Wall().AtHex(3).Flags(0x10).Word(0x1C, 2)})
                           .Bytes());

  // Undone as one.
  ASSERT_TRUE(p.doc->Undo());
  selectAll();
  EXPECT_EQ(p.model.ValueText(7, false), kMixedValue);
}

TEST(PropertsModelTest, OneRefusalAmongSeveralObjectsChangesNone) {
  // The critter takes another critter prototype; the wall's record cannot hold one.
  Props p(OneElevation({Guard().AtHex(1), render::Wall().AtHex(2)}));
  p.Select(0);
  p.Select(1);
  p.model.Refresh();
  const std::vector<uint8_t> before = p.doc->Snapshot();
  const CPropertiesModel::ApplyResult result = p.model.Apply(11, "$01000005");
  EXPECT_FALSE(result.changed);
  EXPECT_NE(result.error.find("[0x2C] Proto ID"), std::string::npos) << result.error;
  EXPECT_EQ(p.doc->Snapshot(), before);  // the selection marks included
  EXPECT_EQ(p.Objects().SelectedCount(), 2);
  EXPECT_FALSE(p.doc->Modified());
  EXPECT_FALSE(p.doc->CanUndo());
}

TEST(PropertsModelTest, ScriptsAreListedDescribedAndAttached) {
  Props p(OneElevation({render::Wall().AtHex(1), Guard().AtHex(2)}));
  EXPECT_EQ(p.model.ScriptItems(), (std::vector<std::string>{"None", "guard.int", "door.int", "plain.int"}));
  EXPECT_EQ(p.model.ScriptDescription(0), "");
  EXPECT_EQ(p.model.ScriptDescription(1), "Guards the gate");
  EXPECT_EQ(p.model.ScriptDescription(2), "door.int;Opens the door");  // no "#": the whole line
  EXPECT_EQ(p.model.ScriptDescription(3), "plain.int");
  EXPECT_EQ(p.model.ScriptDescription(4), "");

  p.Select(0);
  p.model.Refresh();
  EXPECT_EQ(p.model.ScriptItem(), 0);
  EXPECT_FALSE(p.model.ChooseScript(0));  // already none
  EXPECT_FALSE(p.doc->Modified());
  // An object without a script instance gets a new one of kind 3.
  ASSERT_TRUE(p.model.ChooseScript(2));
  EXPECT_EQ(p.model.ScriptItem(), 2);
  EXPECT_EQ(p.model.SharedValue(16).value_or(0), 0x03000000u);
  EXPECT_TRUE(p.doc->Modified());
  // "None" keeps the instance's identifier.
  ASSERT_TRUE(p.model.ChooseScript(0));
  EXPECT_EQ(p.model.SharedValue(16).value_or(0), 0x03000000u);
  EXPECT_EQ(p.model.SharedValue(17).value_or(0), kNone);
  ASSERT_TRUE(p.model.ChooseScript(1));

  // A critter's instance is of kind 4.
  p.Objects().DeselectAll();
  p.Select(1);
  p.model.Refresh();
  ASSERT_TRUE(p.model.ChooseScript(3));
  MapBuilder expected =
      OneElevation({render::Wall().AtHex(1).Script(0x03000000, 0), Guard().AtHex(2).Script(0x04000000, 2)});
  expected.Script(3, 0, 0).Script(4, 0, 2);
  EXPECT_EQ(p.Saved(), expected.Bytes());
}

}  // namespace
}  // namespace zorvil::editing::testing
