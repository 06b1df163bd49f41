// New map, the Map properties window, the entrance marker and "Set entrance
// here", driven through the real widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "EditorFixture.h"
#include "drawing/Geometry.h"
#include "gamedata/Bytes.h"
#include "mainwindow/MapProperties.h"
#include "mainwindow/NewMapDialog.h"
#include "mapdoc/MapSettings.h"
#include "view/EntranceMarker.h"

namespace zorvil::core {
namespace {

using gamedata::ElevationSet;

// Fixture for the tests that reach the map settings through widgets. A test opens or creates a
// map, acts with clicks and keys, and compares the document's bytes or header fields with what the
// action should have left there.
struct MapSettingsGui : EditorFixture {
  // Answers the New map dialog once it shows: the version chosen from the
  // list, the elevations not wanted unticked, then OK (or Cancel).
  void AnswerNewMap(int versionIndex, std::vector<int> untick, bool ok = true) {
    // The dialog is modal, so the click that opens it does not return until it closes. This call
    // therefore comes before that click: the zero timer waits for an event loop, and the dialog's
    // own loop runs it. The captures are copies because AnswerNewMap has returned by then.
    QTimer::singleShot(0, [=] {
      auto* dialog = qobject_cast<mainwindow::TfrmNewMap*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // The version is chosen with arrow keys, as a user would. At most one of the two loops below
      // runs, depending on which side of the wanted entry the list starts.
      dialog->cbVersion->setFocus();
      while (dialog->cbVersion->currentIndex() > versionIndex) QTest::keyClick(dialog->cbVersion, Qt::Key_Up);
      while (dialog->cbVersion->currentIndex() < versionIndex) QTest::keyClick(dialog->cbVersion, Qt::Key_Down);
      // The boxes start ticked, so one click on a box takes its elevation out.
      for (int e : untick) QTest::mouseClick(dialog->cbElevations[size_t(e)], Qt::LeftButton);
      QTest::mouseClick(ok ? dialog->btnOK : dialog->btnCancel, Qt::LeftButton);
    });
  }

  // Opens the window with its button and hands it back. The check is an EXPECT because a fatal
  // gtest assertion cannot be used in a function that returns a value.
  mainwindow::TfrmMapProperties& Props() {
    QTest::mouseClick(mdi->btnMapProperties, Qt::LeftButton);
    EXPECT_NE(mdi->frmMapProperties, nullptr);
    return *mdi->frmMapProperties;
  }

  // Enters a value by keyboard, so the spin box's own limits apply. Selecting the old text first
  // makes the digits replace it instead of being added to it, and Return ends the entry.
  static void Type(QSpinBox* spin, int value) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
  }

  std::vector<uint8_t> Bytes() { return Env().Document().Snapshot(); }

  // A click on a check box's tick.
  static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

  // Pixels of the map surface in the entrance marker's colour.
  int MarkerPixels() {
    int count = 0;
    // The mask leaves out the bits that are not colour before comparing; each match adds 1.
    for (uint32_t pixel : Env().MapSurface().Pixels()) count += (pixel & drawing::kRgbMask) == view::kEntranceColour;
    return count;
  }
};

// Creates three maps with different versions and elevations, compares each file with the bytes
// NewMapBytes builds, then edits, saves and reopens it. The last part cancels at both places where
// the user can back out.
TEST_F(MapSettingsGui, NewMapIsWrittenOpenedEditedSavedAndReopened) {
  struct Case {
    int versionIndex;  // 0: version 19, 1: version 20
    std::vector<int> untick;
    uint32_t flags;
  };
  // A set flag bit means a missing elevation: 0x02 for elevation 0, 0x04 for 1 and 0x08 for 2.
  // Unticking 1 and 2 thus gives 0x04 + 0x08 = 0x0C, and unticking 0 gives 0x02.
  const Case cases[] = {{1, {}, 0x00}, {0, {1, 2}, 0x0C}, {1, {0}, 0x02}};
  int n = 0;
  for (const Case& c : cases) {
    const std::filesystem::path path = dir / "maps" / ("area" + std::to_string(n++) + ".map");
    std::filesystem::create_directories(path.parent_path());
    SCOPED_TRACE(path.string());
    AnswerNewMap(c.versionIndex, c.untick);
    // The path for the file dialog is queued before the click too, since the click runs both
    // dialogs to their end.
    dialogs.answers.push_back(QString::fromStdString(path.string()));
    QTest::mouseClick(mdi->btnNewMap, Qt::LeftButton);
    ASSERT_NE(mdi->frmEnv, nullptr);
    ASSERT_TRUE(Env().HasMap()) << (messages.messages.empty() ? "" : messages.messages.back().text);
    const ElevationSet elevations = ElevationSet::FromFlags(c.flags);
    const std::vector<uint8_t> expected = mapdoc::NewMapBytes(
        {c.versionIndex == 0 ? 19u : 20u, elevations, path.filename().string()});
    EXPECT_EQ(testing::ReadFile(path), expected);
    // The new map is already on disk when it opens, so there is nothing to save yet.
    EXPECT_FALSE(Env().Document().Modified());
    EXPECT_FALSE(mdi->btnSave->isEnabled());
    // The view starts on the lowest elevation the map has, which is 1 in the third case, where 0
    // is missing.
    EXPECT_EQ(Env().View().elevation, elevations.First());
    EXPECT_EQ(dialogs.saveRequests.back().title, "New map");

    // A tile and an object, saved and read back.
    const int e = elevations.Last();
    mapdoc::MapDocument& doc = Env().Document();
    {
      // The tile and the object are one edit, so the scope names both kinds of change. The block
      // ends it before Save is clicked.
      mapdoc::EditScope edit(doc, mapdoc::kChangeTiles | mapdoc::kChangeRecords);
      doc.Tiles().SetFloor(3, 4, e, 2);
      ASSERT_TRUE(doc.Objects().AddObject(50, 60, e, 2, 1, 0));
      edit.Commit();
    }
    QTest::mouseClick(mdi->btnSave, Qt::LeftButton);
    EXPECT_FALSE(Env().Document().Modified());
    Open(path);
    ASSERT_TRUE(Env().HasMap());
    // SetFloor takes the elevation apart from the row, while GetFloor takes one row number with
    // 100 rows for each elevation: row 4 of elevation 2 is read at 2 * 100 + 4 = 204.
    EXPECT_EQ(Env().Document().Tiles().GetFloor(3, e * 100 + 4), 2);
    EXPECT_EQ(Env().Document().Objects().Count(e), 1u);
  }
  // Cancelled in the dialog or in the file dialog: nothing is written, the map stays.
  const std::vector<uint8_t> kept = Bytes();
  // Cancel here ends the command before the file dialog, so no path is queued for it. The second
  // attempt accepts the dialog and gets nullopt, the file dialog's own cancel.
  AnswerNewMap(1, {}, false);
  QTest::mouseClick(mdi->btnNewMap, Qt::LeftButton);
  AnswerNewMap(1, {});
  dialogs.answers.push_back(std::nullopt);
  QTest::mouseClick(mdi->btnNewMap, Qt::LeftButton);
  EXPECT_EQ(Bytes(), kept);
  // Only area0, area1 and area2 from the loop are in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "maps"), {}), 3);
}

// The shortcut takes the same route as the button: dialog, file dialog, then the new map replaces
// the open one. Unticking elevation 2 alone gives flags 0x08.
TEST_F(MapSettingsGui, CtrlNOnTheMapAsksForANewMap) {
  Open(WriteMap("two.map", TwoElevationMap()));
  ASSERT_TRUE(Env().HasMap());
  const std::filesystem::path path = dir / "maps" / "keyed.map";
  AnswerNewMap(0, {2});
  dialogs.answers.push_back(QString::fromStdString(path.string()));
  QTest::keyClick(Env().KeyControl, Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(Env().HasMap());
  EXPECT_EQ(Env().FileName(), QString::fromStdString(path.string()));
  EXPECT_EQ(Env().Document().Map().Version(), 19u);
  EXPECT_EQ(Env().Document().Map().Elevations(), ElevationSet::FromFlags(0x08));
}

TEST_F(MapSettingsGui, NewMapDialogNeedsAnElevation) {
  mainwindow::TfrmNewMap dialog;
  dialog.show();
  // One click on each box clears the set, and OK goes grey with it.
  for (QCheckBox* box : dialog.cbElevations) QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_FALSE(dialog.btnOK->isEnabled());
  QTest::mouseClick(dialog.cbElevations[1], Qt::LeftButton);
  EXPECT_TRUE(dialog.btnOK->isEnabled());
  // Only elevation 1 is ticked again, so 0 and 2 are missing: 0x02 + 0x08 = 0x0A.
  EXPECT_EQ(dialog.Choice().elevations, ElevationSet::FromFlags(0x0A));
}

// Every case must change one header word and nothing else, and a single undo must bring back the
// exact bytes. The cases share one window and one map, so each relies on the one before having
// been undone completely.
TEST_F(MapSettingsGui, EachFieldOfTheWindowIsOneStepUndoneToTheOriginalBytes) {
  Open(WriteMap("two.map", TwoElevationMap()));
  ASSERT_TRUE(Env().HasMap());
  mainwindow::TfrmMapProperties& props = Props();
  ASSERT_TRUE(props.isVisible());
  const std::vector<uint8_t> original = Bytes();
  struct Case {
    const char* name;
    std::function<void()> act;
    size_t offset;
    uint32_t word;
  };
  // A hex number is row * 200 + column. 39999 is row 199, column 199, the last hex; typing row 7
  // while the column is 0 gives 7 * 200 = 1400.
  const Case cases[] = {
      {"entrance hex", [&] { Type(props.edEntrance, 39999); }, 0x14, 39999},
      {"entrance row", [&] { Type(props.edRow, 7); }, 0x14, 1400},
      {"entrance elevation", [&] { QTest::keyClick(props.cbEntranceElevation, Qt::Key_Down); }, 0x18, 1},
      {"direction", [&] { Type(props.edDirection, 5); }, 0x1C, 5},
      {"script", [&] { QTest::keyClick(props.cbScript, Qt::Key_Down); }, 0x24, 1},
      {"light", [&] { Type(props.edLight, 3); }, 0x2C, 3},
      {"map number", [&] { Type(props.edMapNumber, 149); }, 0x34, 149},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    const std::vector<uint8_t> changed = Bytes();
    ASSERT_EQ(changed.size(), original.size());
    for (size_t i = 0; i < changed.size(); ++i) {
      // The word takes four bytes from its offset, so for 0x14 the bytes 0x14 to 0x17 may differ.
      if (i < c.offset || i >= c.offset + 4) {
        ASSERT_EQ(changed[i], original[i]) << "byte " << i;
      }
    }
    EXPECT_EQ(gamedata::ReadBE32(changed.data() + c.offset), c.word);
    EXPECT_TRUE(mdi->btnSave->isEnabled());
    Env().Controller().Commands().Undo();
    EXPECT_EQ(Bytes(), original);
    EXPECT_FALSE(mdi->btnSave->isEnabled());
    // The window shows the map as it is again.
    EXPECT_EQ(props.edEntrance->value(), 0);
  }
  // The script list's entries, with "None" first.
  EXPECT_EQ(props.cbScript->itemText(0), "None");
  // The entry's position is the number stored in the header: the Down key in the script case moved
  // from "None" to this entry and wrote 1.
  EXPECT_EQ(props.cbScript->itemText(1), "1: test.int");
  // Elevation 2 is not offered for the entrance; direction 6 cannot be typed.
  EXPECT_EQ(props.cbEntranceElevation->count(), 2);
  Type(props.edDirection, 6);
  EXPECT_EQ(Bytes(), original);
}

TEST_F(MapSettingsGui, ShrinkingAndRemovingAskFirst) {
  Open(WriteMap("two.map", TwoElevationMap()));
  mainwindow::TfrmMapProperties& props = Props();
  std::vector<QString> questions;
  bool answer = false;
  // The answer is captured by reference, so setting the variable later in the test turns the
  // refusals into consent.
  props.SetConfirm([&](const QString& q) {
    questions.push_back(q);
    return answer;
  });
  const std::vector<uint8_t> original = Bytes();
  // The map has two local variables, so 1 drops one of them. The refused change leaves the bytes
  // alone and puts the box back to 2.
  Type(props.edLocalVars, 1);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Drop the last 1 local variable(s) and their values?");
  EXPECT_EQ(Bytes(), original);
  EXPECT_EQ(props.edLocalVars->value(), 2);
  // Growing asks nothing.
  Type(props.edGlobalVars, 3);
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(Env().Document().Map().GlobalCount(), 3u);
  EXPECT_NE(Env().lblInfo->text().indexOf("3 global var(s)"), -1);

  // Elevation 1 holds stone tiles: removing it asks.
  Tick(props.cbElevations[1]);
  EXPECT_EQ(questions.back(), "Elevation 1 holds objects or tiles. Remove it with them?");
  EXPECT_TRUE(Env().Document().Map().HasElevation(1));
  EXPECT_TRUE(props.cbElevations[1]->isChecked());
  answer = true;
  // The view is moved to the elevation about to go, to show that it falls back to one that still
  // exists.
  Env().View().elevation = 1;
  Tick(props.cbElevations[1]);
  EXPECT_FALSE(Env().Document().Map().HasElevation(1));
  EXPECT_EQ(Env().View().elevation, 0);  // the shown elevation went
  // Adding one asks nothing; undo and redo move between the layouts.
  const size_t asked = questions.size();
  Tick(props.cbElevations[2]);
  EXPECT_EQ(questions.size(), asked);
  // Elevations 0 and 2 remain, so only the bit of elevation 1 is set, and the entrance list again
  // has two entries.
  EXPECT_EQ(Env().Document().Map().Elevations(), ElevationSet::FromFlags(0x04));
  EXPECT_EQ(props.cbEntranceElevation->count(), 2);
  // The first undo takes elevation 2 out again and the second brings elevation 1 back. The third,
  // below, reverts the added global variable; the refused changes left no step behind.
  Env().Controller().Commands().Undo();
  Env().Controller().Commands().Undo();
  EXPECT_EQ(Env().Document().Map().Elevations(), ElevationSet::FromFlags(0x08));
  EXPECT_TRUE(props.cbElevations[1]->isChecked());
  Env().Controller().Commands().Undo();
  EXPECT_EQ(Bytes(), original);
  // The last elevation cannot go.
  Tick(props.cbElevations[1]);
  // The answer is still yes, so elevation 1 went with the click above. This click would leave
  // none, and is refused with a message whatever the answer.
  Tick(props.cbElevations[0]);
  EXPECT_EQ(props.Message(), "A map needs at least one elevation.");
  EXPECT_TRUE(Env().Document().Map().HasElevation(0));
}

TEST_F(MapSettingsGui, EntranceIsSetFromThePopupAndDrawnWithItsButton) {
  Open(WriteMap("two.map", TwoElevationMap()));
  ASSERT_TRUE(Env().HasMap());
  // The entrance (hex 0 of elevation 0) is far off the panel at first.
  EXPECT_EQ(MarkerPixels(), 0);
  const QPoint at(320, 240);
  QTest::mouseClick(Env().imgMap, Qt::RightButton, {}, at);
  ASSERT_TRUE(Env().popupMap->isVisible());
  ASSERT_TRUE(Env().piSetEntrance->isEnabled());
  Env().piSetEntrance->trigger();
  Env().popupMap->close();
  // The expected hex is worked out from the clicked point and the current scroll position.
  const drawing::Point hex = drawing::ScreenToHex(at.x(), at.y(), Env().View().scrollX, Env().View().scrollY);
  const mapdoc::CMap& map = Env().Document().Map();
  EXPECT_EQ(mapdoc::HeaderFieldValue(map, mapdoc::HeaderField::Entrance), gamedata::HexNumber(hex.x, hex.y));
  EXPECT_EQ(mapdoc::HeaderFieldValue(map, mapdoc::HeaderField::EntranceElevation), 0);
  // The popup sets three header fields together; the direction comes from the one currently used
  // for drawing.
  EXPECT_EQ(mapdoc::HeaderFieldValue(map, mapdoc::HeaderField::EntranceDirection), Env().Edit().drawingDirection);
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  EXPECT_GT(MarkerPixels(), 20);
  // Hidden with its button, shown again; not drawn on another elevation.
  QTest::mouseClick(mdi->btnEntrance, Qt::LeftButton);
  EXPECT_EQ(MarkerPixels(), 0);
  QTest::mouseClick(mdi->btnEntrance, Qt::LeftButton);
  EXPECT_GT(MarkerPixels(), 20);
  // This click on the minimap switches the view to elevation 1, while the entrance stays on 0.
  QTest::mouseClick(Env().imgMiniMap, Qt::LeftButton, {}, QPoint(49, 150));
  EXPECT_EQ(Env().View().elevation, 1);
  EXPECT_EQ(MarkerPixels(), 0);
  // One step: undone, the header is as loaded.
  Env().Controller().Commands().Undo();
  EXPECT_EQ(mapdoc::HeaderFieldValue(Env().Document().Map(), mapdoc::HeaderField::Entrance), 0);
}

TEST_F(MapSettingsGui, TheInfoLineAndThePopupOpenTheWindowWhichFollowsTheOpenMap) {
  // Written before the map opens, so the window's list is filled from it. The three lines cover a
  // description followed by a '#' remark, a bare name, and a '#' with no ';' before it.
  testing::WriteFile(Data() / "scripts/scripts.lst",
                     gamekit::LstText({"town.int     ; The town   # by hand", "cave.int", "old.int # retired"}));
  Open(WriteMap("two.map", TwoElevationMap()));
  QTest::mouseDClick(Env().lblInfo, Qt::LeftButton);
  ASSERT_NE(mdi->frmMapProperties, nullptr);
  EXPECT_TRUE(mdi->frmMapProperties->isVisible());
  // Hidden again, so that the popup's item has to show it by itself.
  mdi->frmMapProperties->hide();
  QTest::mouseClick(Env().imgMap, Qt::RightButton, {}, QPoint(100, 100));
  Env().piMapProperties->trigger();
  Env().popupMap->close();
  EXPECT_TRUE(mdi->frmMapProperties->isVisible());
  // The script list with the descriptions after ';'.
  const QComboBox* scripts = mdi->frmMapProperties->cbScript;
  // "None" and the three scripts.
  ASSERT_EQ(scripts->count(), 4);
  EXPECT_EQ(scripts->itemText(1), "1: town.int - The town");
  EXPECT_EQ(scripts->itemText(2), "2: cave.int");
  EXPECT_EQ(scripts->itemText(3), "3: old.int # retired");  // named as the object properties window names it
  // Another map opened: the shown window takes it.
  gamekit::MapBuilder one(19);
  // Three local variables instead of two, so the value checked below can only come from the new
  // map.
  one.Name("ONE.MAP").Elevations(1).LocalVars({4, 5, 6});
  Open(WriteMap("one.map", one));
  EXPECT_EQ(mdi->frmMapProperties->Document(), &Env().Document());
  EXPECT_TRUE(mdi->frmMapProperties->edLocalVars->isEnabled());
  EXPECT_EQ(mdi->frmMapProperties->edLocalVars->value(), 3);
  // The window forgets a map that closes.
  mdi.reset();
}

}  // namespace
}  // namespace zorvil::core
