// Copy and paste through the real windows: the keys, the application's
// clipboard, the pointer and Save, within a map and into another one.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "core/EditorFixture.h"
#include "drawing/Geometry.h"
#include "editing/Clipboard.h"
#include "gamedata/MapTypes.h"

namespace zorvil::core {
namespace {

struct ClipboardFixture : EditorFixture {
  // The map panel's point over the centre of a hex.
  QPoint HexPoint(drawing::Point hex) {
    const drawing::Point at = drawing::HexToScreen(hex.x, hex.y);
    return {at.x - Env().View().scrollX, at.y - Env().View().scrollY};
  }
  // A hex near the panel point whose column differs from `column` by an even
  // number, so that a copy anchored there lands exactly on it.
  drawing::Point TargetNear(QPoint at, int column) {
    drawing::Point hex = drawing::ScreenToHex(at.x(), at.y(), Env().View().scrollX, Env().View().scrollY);
    if ((hex.x - column) % 2 != 0) ++hex.x;
    return hex;
  }
  void Key(Qt::Key key, Qt::KeyboardModifier modifier = Qt::ControlModifier) {
    QTest::keyClick(Env().KeyControl, key, modifier);
  }
  gamekit::MapBuilder Expected(const char* name) {
    gamekit::MapBuilder map = TwoElevationMap();
    map.Name(name);
    return map;
  }
};

gamekit::MapObject Rock() { return gamekit::MapObject::Item(gamekit::ItemSubtype::Misc, 1); }
gamekit::MapObject Boulder() { return gamekit::MapObject::Scenery(gamekit::ScenerySubtype::Generic, 1); }

TEST_F(ClipboardFixture, SelectedObjectsAreCopiedAndPastedIntoThisMapAndAnother) {
  const std::filesystem::path first = WriteMap("first.map", TwoElevationMap());
  const std::filesystem::path second = WriteMap("second.map", TwoElevationMap());
  Open(first);
  ASSERT_TRUE(Env().HasMap());
  mdi->toolButtons[editing::kToolSelectObjects]->click();
  // Both objects selected, as a band around them would (their art is not in the fixture's game).
  mapdoc::CObjSet& objects = Env().Document().Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) { objects.Select(r.Pos()); });
  Env().Controller().Selection().RefreshAfterSelectionChange();

  Key(Qt::Key_C);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(editing::kClipMimeType));
  EXPECT_TRUE(data->text().startsWith("Zorvil map clip: 2 object(s) from a Cindral 2 map\n"));

  // Pasted beside the originals: the copy follows the pointer and a click drops it.
  Key(Qt::Key_V);
  EXPECT_TRUE(Env().Controller().Paste().Pasting());
  const drawing::Point target = TargetNear({300, 350}, 101);  // the anchor: hex (101, 100)
  ASSERT_GT(target.y, 100);
  QTest::mouseMove(Env().imgMap, HexPoint({target.x - 4, target.y}));
  QTest::mouseMove(Env().imgMap, HexPoint(target));
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, HexPoint(target));
  EXPECT_FALSE(Env().Controller().Paste().Pasting());
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 4");
  EXPECT_EQ(Env().PanelText(editing::kSelectedPanel), "Selected: 2");
  mdi->btnSave->click();
  gamekit::MapBuilder expected = Expected("FIRST.MAP");
  expected.Add(0, Rock().At(target.x - 1, target.y)).Add(0, Boulder().At(target.x + 1, target.y));
  EXPECT_EQ(testing::ReadFile(first), expected.Bytes());

  // In the other map, on elevation 1 (chosen on the mini map): a right click
  // cancels the first paste without the popup menu; the second is dropped.
  Open(second);
  QTest::mouseClick(Env().imgMiniMap, Qt::LeftButton, {}, QPoint(50, 150));
  ASSERT_EQ(Env().View().elevation, 1);
  Key(Qt::Key_V);
  QTest::mouseClick(Env().imgMap, Qt::RightButton, {}, QPoint(320, 240));
  EXPECT_FALSE(Env().Controller().Paste().Pasting());
  EXPECT_FALSE(Env().popupMap->isVisible());
  Key(Qt::Key_V);
  const drawing::Point there = TargetNear({320, 240}, 101);
  QTest::mouseMove(Env().imgMap, HexPoint(there));
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, HexPoint(there));
  Key(Qt::Key_S);
  gamekit::MapBuilder other = Expected("SECOND.MAP");
  other.Add(1, Rock().At(there.x - 1, there.y)).Add(1, Boulder().At(there.x + 1, there.y));
  EXPECT_EQ(testing::ReadFile(second), other.Bytes());

  // Ctrl+X takes the pasted pair away again (Save cleared the selection).
  mapdoc::CObjSet& pasted = Env().Document().Objects();
  pasted.ForEachObject(1, [&](const mapdoc::RecordView& r) { pasted.Select(r.Pos()); });
  Key(Qt::Key_X);
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 2");
  EXPECT_TRUE(mdi->btnUndo->isEnabled());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ClipboardFixture, ADroppedPasteIsOneStepThatCtrlZTakesBackAndCtrlYRedoes) {
  const std::filesystem::path path = WriteMap("first.map", TwoElevationMap());
  Open(path);
  mdi->toolButtons[editing::kToolSelectObjects]->click();
  mapdoc::MapDocument& doc = Env().Document();
  mapdoc::CObjSet& objects = doc.Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) { objects.Select(r.Pos()); });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  Key(Qt::Key_C);
  Key(Qt::Key_V);
  // The drop is pressed, dragged a little and released, as a hand does.
  const drawing::Point target = TargetNear({300, 350}, 101);
  QTest::mouseMove(Env().imgMap, HexPoint(target));
  QTest::mousePress(Env().imgMap, Qt::LeftButton, {}, HexPoint(target));
  QTest::mouseMove(Env().imgMap, HexPoint(target) + QPoint(1, 0));
  QTest::mouseRelease(Env().imgMap, Qt::LeftButton, {}, HexPoint(target) + QPoint(1, 0));
  ASSERT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 4");
  // The step ends with the release, so the next edit (deleting the copies) is a step of its own.
  EXPECT_EQ(doc.History().Position(), 1u);
  const std::vector<uint8_t> pasted = doc.Snapshot();
  QTest::keyClick(Env().KeyControl, Qt::Key_Delete);
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 2");

  Key(Qt::Key_Z);
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 4");
  EXPECT_EQ(doc.Snapshot(), pasted);
  Key(Qt::Key_Z);
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_EQ(doc.Snapshot(), Expected("BUILT.MAP").Bytes());
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  Key(Qt::Key_Y);
  EXPECT_EQ(doc.Snapshot(), pasted);
  EXPECT_TRUE(mdi->btnSave->isEnabled());
}

TEST_F(ClipboardFixture, AClipFromTheOtherGameIsRefusedWithAMessage) {
  Open(WriteMap("two.map", TwoElevationMap()));
  mapdoc::CObjSet& objects = Env().Document().Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) { objects.Select(r.Pos()); });
  Key(Qt::Key_C);
  // A map of the first game does not take it.
  gamekit::MapBuilder old(19);
  old.Name("OLD.MAP").Elevations(1);
  Open(WriteMap("old.map", old));
  Key(Qt::Key_V);
  EXPECT_FALSE(Env().Controller().Paste().Pasting());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Zorvil");
  EXPECT_EQ(messages.messages[0].text,
            "The clipboard holds a copy from a Cindral 2 map; it cannot be pasted into a Cindral 1 map.");
}

}  // namespace
}  // namespace zorvil::core
