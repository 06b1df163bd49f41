// Editing through the real widgets: the palette, the map panel and Save.
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "core/EditorFixture.h"
#include "drawing/Geometry.h"
#include "editing/EditState.h"
#include "editing/Undo.h"
#include "properts/Properts.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/EditScope.h"
#include "gamedata/Pal.h"
#include "gamedata/ProSet.h"

namespace zorvil::core {
namespace {

struct EditingFixture : EditorFixture {
  std::filesystem::path path;
  void SetUp() override {
    EditorFixture::SetUp();
    path = WriteMap("two.map", TwoElevationMap());
    Open(path);
    ASSERT_NE(mdi->frmEnv, nullptr);
    ASSERT_TRUE(Env().HasMap());
  }
  // Clicks the palette cell c of the shown tab.
  void PickCell(int c) { QTest::mouseClick(Env().imgObj, Qt::LeftButton, {}, QPoint(45 + 85 * c, 40)); }
  // The map as Save writes it: the file's name in the name field.
  gamekit::MapBuilder Expected() {
    gamekit::MapBuilder map = TwoElevationMap();
    map.Name("TWO.MAP");
    return map;
  }
};

TEST_F(EditingFixture, APickedSceneryObjectIsPlacedWhereTheMapIsClickedAndSaved) {
  Env().tabc->setCurrentIndex(view::kTabScenery);
  PickCell(0);
  EXPECT_EQ(Env().Edit().pick, (editing::PalettePick{view::kTabScenery, 1}));
  EXPECT_EQ(Env().Box().Tool(), editing::kToolDrawObjects);
  EXPECT_TRUE(mdi->toolButtons[editing::kToolDrawObjects]->isChecked());
  EXPECT_FALSE(mdi->btnSave->isEnabled());

  const QPoint at(300, 350);
  const drawing::Point hex = drawing::ScreenToHex(at.x(), at.y(), Env().View().scrollX, Env().View().scrollY);
  ASSERT_GT(gamedata::HexNumber(hex.x, hex.y), gamedata::HexNumber(102, 100));  // placed after the map's two objects
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, at);
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 3");
  mdi->btnSave->click();
  EXPECT_FALSE(mdi->btnSave->isEnabled());

  gamekit::MapBuilder expected = Expected();
  const gamedata::CPro& pro = *mdi->ProSet()->Element(2, 1);
  expected.Add(0, gamekit::MapObject::Scenery(gamekit::ScenerySubtype::Generic, 1)
                      .At(hex.x, hex.y)
                      .Frm(0x02000000 | pro.FidLow())
                      .Flags(pro.Flags()));
  EXPECT_EQ(testing::ReadFile(path), expected.Bytes());
}

// The fixture's object art lists name "blank.frm", which no folder holds: the
// map's item and scenery object are drawn as placeholders on their hexes.
TEST_F(EditingFixture, ObjectsWithoutArtArePlaceholdersPickedDeletedAndHiddenByTheirButton) {
  const auto placeholderAt = [&](int column, int row) {
    const drawing::Point c = drawing::HexToScreen(column, row);
    return QPoint(c.x - Env().View().scrollX, c.y - Env().View().scrollY - 8);
  };
  const QPoint item = placeholderAt(100, 100);
  const QPoint scenery = placeholderAt(102, 100);
  const uint32_t grass = mdi->Pal()->GetColor(kGrassIndex);
  const auto pixel = [&](QPoint p) { return Env().MapSurface().Pixel(p.x(), p.y()) & drawing::kRgbMask; };
  const uint32_t fill = pixel(item);
  EXPECT_NE(fill, grass);
  EXPECT_EQ(pixel(scenery), fill);
  ASSERT_TRUE(mdi->btnPlaceholders->isChecked());

  mdi->toolButtons[editing::kToolSelectObjects]->click();
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, item);
  EXPECT_EQ(Env().Document().Objects().SelectedCount(), 1);
  QTest::keyClick(Env().KeyControl, Qt::Key_Delete);
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 1");
  EXPECT_EQ(pixel(item), grass);

  // Hidden by their button, placeholders are neither drawn nor picked; shown again, both.
  QTest::mouseClick(mdi->btnPlaceholders, Qt::LeftButton);
  EXPECT_EQ(pixel(scenery), grass);
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, scenery);
  EXPECT_EQ(Env().Document().Objects().SelectedCount(), 0);
  QTest::mouseClick(mdi->btnPlaceholders, Qt::LeftButton);
  EXPECT_EQ(pixel(scenery), fill);
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, scenery);
  EXPECT_EQ(Env().Document().Objects().SelectedCount(), 1);
}

TEST_F(EditingFixture, APickedTileIsDrawnWithThePreviewAndExactlyOneFloorWordChanges) {
  Env().tabc->setCurrentIndex(view::kTabTiles);
  EXPECT_EQ(Env().sb->minimum(), 0);
  PickCell(3);  // tile 3, stone
  EXPECT_EQ(Env().Box().Tool(), editing::kToolDrawFloor);
  const QPoint at(330, 250);
  const drawing::Point tile = drawing::ScreenToTile(at.x(), at.y(), Env().View().scrollX, Env().View().scrollY);
  ASSERT_GT(tile.x, 0);  // a grass tile
  // The preview: the pointer's tile drawn in stone before any click.
  QTest::mouseMove(Env().imgMap, at);
  const drawing::Point corner = drawing::TileToScreen(tile.x, tile.y);
  const uint32_t stone = mdi->Pal()->GetColor(kStoneIndex);
  EXPECT_EQ(Env().MapSurface().Pixel(corner.x - Env().View().scrollX + 40, corner.y - Env().View().scrollY + 18),
            stone);
  EXPECT_FALSE(mdi->btnSave->isEnabled());

  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, at);
  mdi->btnSave->click();
  gamekit::MapBuilder expected = Expected();
  expected.Floor(0, tile.x, tile.y, 3);
  EXPECT_EQ(testing::ReadFile(path), expected.Bytes());
}

TEST_F(EditingFixture, ThePaletteTabsModesAndScrollBarFollowTheMap) {
  // In map-entries mode a tab the map does not use shows nothing.
  Env().btnLocal->click();
  Env().tabc->setCurrentIndex(view::kTabWalls);
  EXPECT_FALSE(Env().sb->isEnabled());
  EXPECT_EQ(Env().Palette().EntryAt(45), -1);
  // The map's scenery prototype is listed in that mode.
  Env().tabc->setCurrentIndex(view::kTabScenery);
  EXPECT_EQ(Env().Palette().EntryAt(45), 1);
  Env().btnWorld->click();
  Env().tabc->setCurrentIndex(view::kTabTiles);
  EXPECT_EQ(Env().Palette().EntryAt(45 + 85 * 2), 2);
  // Clicking right of the last cell does nothing.
  PickCell(7);
  EXPECT_EQ(Env().Edit().pick.number, -1);
  EXPECT_EQ(Env().Box().Tool(), editing::kToolHand);
}

TEST_F(EditingFixture, KeyPShowsTheTileUnderThePointerAmongAllTiles) {
  Env().btnLocal->click();
  Env().tabc->setCurrentIndex(view::kTabTiles);
  const QPoint at(330, 250);
  QTest::mouseMove(Env().imgMap, at);
  const drawing::Point tile = drawing::ScreenToTile(at.x(), at.y(), Env().View().scrollX, Env().View().scrollY);
  ASSERT_EQ(Env().Document().Tiles().GetFloor(tile.x, tile.y), 2);
  QTest::keyClick(Env().KeyControl, Qt::Key_P);
  EXPECT_TRUE(Env().Palette().WorldMode());
  EXPECT_TRUE(Env().btnWorld->isChecked());
  // Tile 2 is shown, labelled green.
  bool green = false;
  const drawing::Surface& palette = Env().PaletteSurface();
  for (int y = 66; y < palette.Height() && !green; ++y) {
    for (int x = 45 + 85 * 2 - 40; x < 45 + 85 * 2 + 40 && !green; ++x) green = palette.Pixel(x, y) == drawing::kGreen;
  }
  EXPECT_TRUE(green);
}

TEST_F(EditingFixture, PropertiesDeleteAndUndoThroughTheWindows) {
  // The item is selected (its art is not in the fixture's game, so no click could pick it).
  mapdoc::CObjSet& objects = Env().Document().Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(100, 100)) objects.Select(r.Pos());
  });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  // The properties window is made when first shown.
  EXPECT_EQ(mdi->frmProperties, nullptr);
  QTest::keyClick(Env().KeyControl, Qt::Key_Return);
  ASSERT_NE(mdi->frmProperties, nullptr);
  EXPECT_TRUE(mdi->frmProperties->isVisible());
  // Row 2 is the x offset: 5 typed and applied.
  mdi->frmProperties->lv->setCurrentItem(mdi->frmProperties->lv->topLevelItem(2));
  mdi->frmProperties->ed->clear();
  QTest::keyClicks(mdi->frmProperties->ed, "5");
  mdi->frmProperties->sb1->click();
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  // Delete the item with its key, then Undo brings it back.
  QTest::keyClick(Env().KeyControl, Qt::Key_Delete);
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 1");
  mdi->btnUndo->click();
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 2");
  EXPECT_EQ(Env().PanelText(editing::kSelectedPanel), "Selected: 0");
  mdi->btnSave->click();
  gamekit::MapBuilder moved(20);
  moved.Name("TWO.MAP").Elevations(2).GlobalVars({7}).LocalVars({1, 2});
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      moved.Floor(0, x, y, x == 0 ? 3 : 2);
      moved.Floor(1, x, y, 3);
    }
  }
  moved.Add(0, gamekit::MapObject::Item(gamekit::ItemSubtype::Misc, 1).At(100, 100).Offset(5, 0));
  moved.Add(0, gamekit::MapObject::Scenery(gamekit::ScenerySubtype::Generic, 1).At(102, 100));
  EXPECT_EQ(testing::ReadFile(path), moved.Bytes());
}

TEST_F(EditingFixture, CtrlZUndoesEditsToTheLoadedBytesAndCtrlYRedoesThem) {
  mapdoc::MapDocument& doc = Env().Document();
  auto bytes = [&doc] {
    doc.Objects().DeselectAll();
    return doc.Snapshot();
  };
  const std::vector<uint8_t> loaded = bytes();
  // A scenery object placed, a tile drawn, a field applied in the properties window, the item deleted.
  Env().tabc->setCurrentIndex(view::kTabScenery);
  PickCell(0);
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, QPoint(300, 350));
  Env().tabc->setCurrentIndex(view::kTabTiles);
  PickCell(3);
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, QPoint(330, 250));
  mapdoc::CObjSet& objects = doc.Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(100, 100)) objects.Select(r.Pos());
  });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  QTest::keyClick(Env().KeyControl, Qt::Key_Return);
  mdi->frmProperties->lv->setCurrentItem(mdi->frmProperties->lv->topLevelItem(2));
  mdi->frmProperties->ed->clear();
  QTest::keyClicks(mdi->frmProperties->ed, "5");
  mdi->frmProperties->sb1->click();
  QTest::keyClick(Env().KeyControl, Qt::Key_Delete);
  EXPECT_EQ(doc.History().Position(), 4u);
  const std::vector<uint8_t> edited = bytes();
  ASSERT_NE(edited, loaded);

  for (int i = 0; i < 4; ++i) QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(bytes(), loaded);
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 2");
  for (int i = 0; i < 4; ++i) QTest::keyClick(Env().KeyControl, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(bytes(), edited);
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 2");  // one placed, one deleted
}

TEST_F(EditingFixture, CtrlCountsAsHeldOnlyWhileTheMouseSaysSo) {
  // The boulder's hex takes no other blocking object unless Ctrl is held.
  Env().tabc->setCurrentIndex(view::kTabScenery);
  PickCell(0);
  const drawing::Point at = drawing::HexToScreen(102, 100);
  const QPoint boulder(at.x - Env().View().scrollX, at.y - Env().View().scrollY);
  // Ctrl went down on the map, but its release went to a dialog opened meanwhile.
  QTest::keyPress(Env().KeyControl, Qt::Key_Control, Qt::ControlModifier);
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, boulder);
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 2");
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  // Held while clicking, it lets the object onto the hex.
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, Qt::ControlModifier, boulder);
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 3");
}

TEST_F(EditingFixture, AShiftMoveWhoseReleaseWasLostEndsAtTheNextPress) {
  mdi->toolButtons[editing::kToolSelectObjects]->click();
  mapdoc::CObjSet& objects = Env().Document().Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) { objects.Select(r.Pos()); });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  QTest::keyPress(Env().KeyControl, Qt::Key_Shift, Qt::ShiftModifier);
  ASSERT_EQ(Env().Box().Tool(), editing::kToolMoveObjects);
  // Shift's release went to a dialog: a plain drag draws a band, it moves nothing.
  QTest::mousePress(Env().imgMap, Qt::LeftButton, {}, QPoint(200, 200));
  QTest::mouseMove(Env().imgMap, QPoint(260, 240));
  QTest::mouseMove(Env().imgMap, QPoint(330, 290));
  QTest::mouseRelease(Env().imgMap, Qt::LeftButton, {}, QPoint(330, 290));
  EXPECT_EQ(Env().Box().Tool(), editing::kToolSelectObjects);
  EXPECT_FALSE(mdi->btnSave->isEnabled());
}

TEST_F(EditingFixture, UncoveringTheMapPaintsItsSurfaceWithoutARedraw) {
  const int redraws = Env().RedrawCount();
  const int paints = Env().imgMap->PaintCount();
  Env().imgMap->repaint();
  EXPECT_GT(Env().imgMap->PaintCount(), paints);
  EXPECT_EQ(Env().RedrawCount(), redraws);
}

TEST_F(EditingFixture, APannedMapIsShownAsItWasDrawn) {
  // A hand drag moves the picture in steps (kept turned round in the
  // surface's buffer); the panel shows it in order, pixel for pixel.
  mdi->toolButtons[editing::kToolHand]->click();
  QTest::mousePress(Env().imgMap, Qt::LeftButton, {}, QPoint(300, 300));
  for (const QPoint to : {QPoint(283, 310), QPoint(250, 331), QPoint(262, 290)}) QTest::mouseMove(Env().imgMap, to);
  ASSERT_TRUE(Env().Renderer().LastRedrawMoved());
  const QImage shown = Env().imgMap->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const drawing::Surface& drawn = Env().MapSurface();
  ASSERT_GE(shown.width(), drawn.Width());
  for (int y = 0; y < drawn.Height(); ++y) {
    for (int x = 0; x < drawn.Width(); ++x) {
      ASSERT_EQ(shown.pixel(x, y) & drawing::kRgbMask, drawn.Pixel(x, y)) << x << "," << y;
    }
  }
  QTest::mouseRelease(Env().imgMap, Qt::LeftButton, {}, QPoint(262, 290));
}

TEST_F(EditingFixture, CtrlSSavesAModifiedMapFromTheMapsKeys) {
  Env().tabc->setCurrentIndex(view::kTabTiles);
  PickCell(3);
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, QPoint(330, 250));
  ASSERT_TRUE(mdi->btnSave->isEnabled());
  QTest::keyClick(Env().KeyControl, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_NE(testing::ReadFile(path), TwoElevationMap().Bytes());
  // Ctrl+Shift+S asks for a new name.
  dialogs.answers.push_back(QString::fromStdString((dir / "maps" / "copy.map").string()));
  QTest::keyClick(Env().KeyControl, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(std::filesystem::exists(dir / "maps" / "copy.map"));
}

// Unsaved changes are asked about before Open replaces the map and before the main window closes.
TEST_F(EditingFixture, UnsavedChangesAreNeverDroppedSilently) {
  const std::filesystem::path other = WriteMap("other.map", TwoElevationMap());
  const auto modify = [&] {
    Env().Document().MarkUnsaved();
    ASSERT_TRUE(mdi->btnSave->isEnabled());
  };
  struct Case {
    mainwindow::SaveAnswer answer;
    bool replaced;
    bool saved;
  };
  const Case cases[] = {{mainwindow::SaveAnswer::Cancel, false, false},
                        {mainwindow::SaveAnswer::Discard, true, false},
                        {mainwindow::SaveAnswer::Save, true, true}};
  for (const Case& c : cases) {
    Open(path);
    const std::vector<uint8_t> before = testing::ReadFile(path);
    modify();
    Env().Document().Map().SetNameFromPath("CHANGED.MAP");  // a change Save would write
    dialogs.saveQuestions.clear();
    dialogs.saveAnswers = {c.answer};
    Open(other);
    EXPECT_EQ(dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(Env().FileName().endsWith("other.map"), c.replaced);
    EXPECT_EQ(testing::ReadFile(path) != before, c.saved);
    if (!c.replaced) {
      EXPECT_TRUE(mdi->btnSave->isEnabled());
    }
  }
  // An unmodified map is replaced without a question.
  dialogs.saveQuestions.clear();
  Open(path);
  EXPECT_TRUE(dialogs.saveQuestions.empty());

  // Closing the main window: Cancel keeps it, and so does a Save that fails.
  modify();
  dialogs.saveAnswers = {mainwindow::SaveAnswer::Cancel};
  EXPECT_FALSE(mdi->close());
  // A folder full of files where the map was: the save cannot replace it.
  std::filesystem::remove(path);
  testing::WriteFile(path / "inside", std::string("x"));
  dialogs.saveAnswers = {mainwindow::SaveAnswer::Save};
  EXPECT_FALSE(mdi->close());
  EXPECT_EQ(messages.messages.back().caption, "Error");
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  dialogs.saveAnswers = {mainwindow::SaveAnswer::Discard};
  EXPECT_TRUE(mdi->close());
}

TEST_F(EditingFixture, TheHiddenNoneButtonNeverShowsAndTheDirectionLabelHasItsHint) {
  EXPECT_FALSE(mdi->btnNone->isVisible());
  EXPECT_EQ(mdi->btnNone->width() > 0 && mdi->btnNone->isVisibleTo(mdi->tbPaint), false);
  EXPECT_EQ(Env().lblDir->toolTip(), "Current object rotation [0...5]");
  EXPECT_EQ(Env().lblDir->parentWidget(), Env().ObjectPanel);
}

// With objects selected, < and > turn them even while the palette's pick is a
// tile (as after drawing a floor).
TEST_F(EditingFixture, RotateTurnsTheSelectionWhileThePickIsATile) {
  gamekit::FrmSprite sprite;
  sprite.directions.assign(6, {gamekit::SolidFrame(20, 20, kStoneIndex)});
  // The scenery object's art is entry 1 of the list: a sprite of six directions.
  testing::WriteFile(Data() / "art/scenery/scenery.lst", gamekit::LstText({"blank.frm", "turn.frm"}));
  testing::WriteFile(Data() / "art/scenery/turn.frm", gamekit::WriteFrm(sprite));
  // A new editor: the sprite cache of the first one remembers the sprite as missing.
  mdi.reset();
  MakeEditor();
  Open(path);
  ASSERT_TRUE(Env().HasMap());
  Env().tabc->setCurrentIndex(view::kTabTiles);
  PickCell(2);
  mapdoc::CObjSet& objects = Env().Document().Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(102, 100)) objects.Select(r.Pos());
  });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  Env().btnRotateRight->click();
  QTest::keyClick(Env().KeyControl, Qt::Key_Greater);
  uint32_t direction = 0;
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(102, 100)) direction = r.GetDirection();
  });
  EXPECT_EQ(direction, 2u);
  EXPECT_TRUE(mdi->btnSave->isEnabled());
}

// While the preset list has the focus it takes its own keys (arrows, typing);
// the map keeps the rest (Delete deletes the selection).
TEST_F(EditingFixture, ThePresetListTakesItsOwnKeysAndTheMapTheRest) {
  testing::WriteFile(dir / "DrawObject.ini", std::string("[Rocks]\nIDList=1\n[Bushes]\nIDList=1\n[Trees]\nIDList=1\n"));
  mdi.reset();
  MakeEditor();
  Open(path);
  ASSERT_EQ(mdi->PresetObj->count(), 3);
  mdi->PresetObj->setFocus();
  QTest::keyClick(mdi->PresetObj, Qt::Key_Down);
  EXPECT_EQ(mdi->PresetObj->currentIndex(), 1);
  QTest::keyClicks(mdi->PresetObj, "T");
  EXPECT_EQ(mdi->PresetObj->currentIndex(), 2);
  mapdoc::CObjSet& objects = Env().Document().Objects();
  uint32_t number = 0;
  objects.First(0, number);
  objects.Select();
  Env().Controller().Selection().RefreshAfterSelectionChange();
  QTest::keyClick(mdi->PresetObj, Qt::Key_Delete);
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 1");
}

// The map window offers no close, minimise or maximise of its own (the main
// window's commands open and close maps), and it stays shown.
TEST_F(EditingFixture, TheMapWindowHasNoTitleBarButtonsOfItsOwn) {
  const Qt::WindowFlags flags = Env().windowFlags();
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(Env().systemMenu(), nullptr);
  EXPECT_FALSE(Env().close());
  EXPECT_TRUE(Env().isVisible());
}

// The palette's "Map" mode follows placements and deletions: the scenery
// object deleted leaves nothing to list, Ctrl+Z brings its prototype back.
TEST_F(EditingFixture, MapModeFollowsDeletionsAndUndo) {
  Env().tabc->setCurrentIndex(view::kTabScenery);
  Env().btnLocal->click();
  ASSERT_FALSE(Env().Palette().WorldMode());
  EXPECT_EQ(Env().Palette().LastEntry(), 1);
  mapdoc::CObjSet& objects = Env().Document().Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(102, 100)) objects.Select(r.Pos());
  });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  QTest::keyClick(Env().KeyControl, Qt::Key_Delete);
  EXPECT_EQ(Env().Palette().LastEntry(), 0);
  EXPECT_EQ(Env().Palette().CellEntry(0), -1);
  QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Env().Palette().LastEntry(), 1);
  EXPECT_EQ(Env().Palette().CellEntry(0), 1);
}

// The properties window goes with its map window: the next map opens without it.
TEST_F(EditingFixture, ThePropertiesWindowIsHiddenWhenItsMapWindowGoes) {
  mapdoc::CObjSet& objects = Env().Document().Objects();
  uint32_t number = 0;
  objects.First(0, number);
  objects.Select();
  Env().Controller().Selection().RefreshAfterSelectionChange();
  QTest::keyClick(Env().KeyControl, Qt::Key_Return);
  ASSERT_TRUE(mdi->frmProperties->isVisible());
  Open(WriteMap("next.map", TwoElevationMap()));
  ASSERT_TRUE(mdi->frmEnv != nullptr && Env().HasMap());
  EXPECT_FALSE(mdi->frmProperties->isVisible());
}

// A value typed into the properties window but not applied survives edits of
// other things on the map; applying the value the word already holds is no
// edit: no history step, and the deletion snapshot stays for the Undo button.
TEST_F(EditingFixture, ThePropertiesWindowKeepsTypedTextAndAnUnchangedApplyIsNoEdit) {
  mapdoc::MapDocument& doc = Env().Document();
  mapdoc::CObjSet& objects = doc.Objects();
  // A scenery object placed, not selected.
  Env().tabc->setCurrentIndex(view::kTabScenery);
  PickCell(0);
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, QPoint(300, 350));
  // The fixture's scenery object deleted: a deletion snapshot is kept.
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(102, 100)) objects.Select(r.Pos());
  });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  QTest::keyClick(Env().KeyControl, Qt::Key_Delete);
  ASSERT_TRUE(mdi->btnUndo->isEnabled());
  std::optional<mapdoc::RecordPos> placed;
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() != gamedata::HexNumber(100, 100)) placed = r.Pos();
  });
  ASSERT_TRUE(placed && doc.DeleteSnapshotKept());
  const mapdoc::RecordKey other = *objects.KeyOf(*placed);
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(100, 100)) objects.Select(r.Pos());
  });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  QTest::keyClick(Env().KeyControl, Qt::Key_Return);
  editing::TfrmProperties& props = *mdi->frmProperties;
  props.lv->setCurrentItem(props.lv->topLevelItem(2));

  // The x offset applied unchanged.
  const size_t steps = doc.History().Position();
  props.ed->clear();
  QTest::keyClicks(props.ed, "0");
  props.sb1->click();
  EXPECT_EQ(doc.History().Position(), steps);
  EXPECT_TRUE(doc.DeleteSnapshotKept());
  EXPECT_TRUE(mdi->btnUndo->isEnabled());
  EXPECT_FALSE(props.sb1->isEnabled());

  // "7" typed, then another object's record edited: the text stays.
  props.ed->clear();
  QTest::keyClicks(props.ed, "7");
  {
    mapdoc::EditScope edit(doc);
    objects.WriteField(objects.Find(other)->Pos(), 0x08, 3);
    edit.Commit();
  }
  ASSERT_EQ(doc.History().Position(), steps + 1);
  EXPECT_EQ(props.ed->text(), "7");
  EXPECT_TRUE(props.sb1->isEnabled());
  props.sb1->click();
  EXPECT_EQ(props.lv->topLevelItem(2)->text(1), "0x00000007");  // hex unless asked for decimal
  // Undoing the shown object's own edit refreshes its values.
  QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(props.lv->topLevelItem(2)->text(1), "0x00000000");
}

// With several objects selected the properties window shows the words they
// share; an edit of one of them elsewhere and an undo of it (the selection
// kept) refresh the values but leave the chosen row chosen.
TEST_F(EditingFixture, ThePropertiesWindowOfSeveralObjectsKeepsTheChosenRow) {
  mapdoc::MapDocument& doc = Env().Document();
  mapdoc::CObjSet& objects = doc.Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) { objects.Select(r.Pos()); });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  QTest::keyClick(Env().KeyControl, Qt::Key_Return);
  editing::TfrmProperties& props = *mdi->frmProperties;
  ASSERT_EQ(props.windowTitle(), "Multiple selection: 2 objects");
  props.lv->setCurrentItem(props.lv->topLevelItem(2));
  const auto chosen = [&props] { return props.lv->indexOfTopLevelItem(props.lv->currentItem()); };

  // The y offsets of both set elsewhere, to different values: the word is mixed now, row 2 stays chosen.
  std::optional<mapdoc::RecordKey> scenery;
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(102, 100)) scenery = r.Key();
  });
  ASSERT_TRUE(scenery);
  {
    mapdoc::EditScope edit(doc);
    std::vector<mapdoc::RecordPos> both;
    objects.ForEachObject(0, [&](const mapdoc::RecordView& r) { both.push_back(r.Pos()); });
    for (const mapdoc::RecordPos pos : both) objects.WriteField(pos, 0x0C, pos == objects.Find(*scenery)->Pos() ? 3 : 4);
    edit.Commit();
  }
  EXPECT_EQ(props.lv->topLevelItem(3)->text(1), "(mixed)");
  EXPECT_EQ(chosen(), 2);
  EXPECT_EQ(props.ed->text(), "0x00000000");
  // Undone with Ctrl+Z: both are selected again, the word is shared again, the row still chosen.
  QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(objects.SelectedCount(), 2);
  EXPECT_EQ(props.lv->topLevelItem(3)->text(1), "0x00000000");
  EXPECT_EQ(chosen(), 2);
  // Another selection is another thing to look at: no row is chosen.
  objects.DeselectAll();
  objects.Select(objects.Find(*scenery)->Pos());
  Env().Controller().Selection().RefreshAfterSelectionChange();
  EXPECT_EQ(chosen(), -1);
}

// The Undo button brings back the map as its file holds it: the title loses
// its modified mark and Save is disabled; after an edit it keeps them.
TEST_F(EditingFixture, TheUndoButtonBringingBackTheFilesMapLeavesItUnmodified) {
  mapdoc::MapDocument& doc = Env().Document();
  mapdoc::CObjSet& objects = doc.Objects();
  const auto deleteScenery = [&] {
    objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (r.RawHex() == gamedata::HexNumber(102, 100)) objects.Select(r.Pos());
    });
    Env().Controller().Selection().RefreshAfterSelectionChange();
    QTest::keyClick(Env().KeyControl, Qt::Key_Delete);
    ASSERT_TRUE(mdi->btnUndo->isEnabled());
  };
  ASSERT_FALSE(mdi->windowTitle().contains('*'));
  deleteScenery();
  EXPECT_TRUE(mdi->windowTitle().startsWith("two.map*"));
  mdi->btnUndo->click();
  EXPECT_EQ(doc.FileBytes(), testing::ReadFile(path));
  EXPECT_TRUE(mdi->windowTitle().startsWith("two.map - ")) << mdi->windowTitle().toStdString();
  EXPECT_FALSE(mdi->btnSave->isEnabled());

  // An edit before the deletion: the restore leads back to the edit, which the file does not hold.
  QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(doc.FileBytes(), testing::ReadFile(path));
  {
    mapdoc::EditScope edit(doc);
    objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (r.RawHex() == gamedata::HexNumber(100, 100)) objects.WriteField(r.Pos(), 0x08, 5);
    });
    edit.Commit();
  }
  deleteScenery();
  mdi->btnUndo->click();
  EXPECT_NE(doc.FileBytes(), testing::ReadFile(path));
  EXPECT_TRUE(mdi->windowTitle().startsWith("two.map*"));
  EXPECT_TRUE(mdi->btnSave->isEnabled());
}

// Two editors started in one folder each keep their own deletion snapshot,
// named for their map and process beside the recovery files: each Undo button
// brings back its own map, one editor ending leaves the other's snapshot, and
// the start folder gets no snapshot folder.
TEST_F(EditingFixture, EveryEditorKeepsItsOwnDeletionSnapshotBesideTheRecoveryFiles) {
  const auto deleteFirst = [](TfrmEnv& env) {
    mapdoc::CObjSet& objects = env.Document().Objects();
    uint32_t number = 0;
    objects.First(0, number);
    objects.Select();
    env.Controller().Selection().RefreshAfterSelectionChange();
    QTest::keyClick(env.KeyControl, Qt::Key_Delete);
  };
  std::unique_ptr<TfrmMDI> first = std::move(mdi);
  const auto otherPath = WriteMap("other.map", TwoElevationMap().Add(
                                                     0, gamekit::MapObject::Item(gamekit::ItemSubtype::Misc, 1).At(104, 100)));
  MakeEditor();
  Open(otherPath);
  ASSERT_TRUE(mdi->frmEnv != nullptr && Env().HasMap());
  // Nothing deleted yet: no snapshot, so the Undo button cannot be pressed.
  EXPECT_FALSE(mdi->btnUndo->isEnabled());
  EXPECT_FALSE(mdi->acRestoreDeleted->isEnabled());
  const std::vector<uint8_t> otherBefore = Env().Document().Snapshot();
  const std::vector<uint8_t> firstBefore = first->frmEnv->Document().Snapshot();

  deleteFirst(*first->frmEnv);
  deleteFirst(Env());
  EXPECT_TRUE(first->btnUndo->isEnabled());
  EXPECT_TRUE(mdi->btnUndo->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(dir / "Undo"));
  const auto snapshots = [&] {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RecoveryDir()))
      count += entry.path().filename().string().find(".undo-" + std::to_string(::getpid())) != std::string::npos;
    return count;
  };
  EXPECT_EQ(snapshots(), 2u);

  first->btnUndo->click();
  EXPECT_EQ(first->frmEnv->Document().Snapshot(), firstBefore);
  mdi->btnUndo->click();
  EXPECT_EQ(Env().Document().Snapshot(), otherBefore);

  // An editor that ends takes its snapshot with it, and only its own.
  deleteFirst(Env());
  first.reset();
  mdi->btnUndo->click();
  EXPECT_EQ(Env().Document().Snapshot(), otherBefore);
  mdi.reset();
  EXPECT_EQ(snapshots(), 0u);
}

// A snapshot left by an editor that no longer runs is removed at the next start.
TEST_F(EditorFixture, SnapshotsOfEditorsThatNoLongerRunAreRemovedAtStart) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const auto stale = editing::DeleteSnapshotFile(RecoveryDir(), dir / "maps" / "a.map", gone);
  const auto running = editing::DeleteSnapshotFile(RecoveryDir(), dir / "maps" / "a.map", ::getppid());
  testing::WriteFile(stale, std::string("stale"));
  testing::WriteFile(running, std::string("kept"));
  mdi.reset();
  MakeEditor();
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(running));
}

}  // namespace
}  // namespace zorvil::core
