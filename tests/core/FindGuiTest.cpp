// Find and Go to hex through the real windows, on the demo town: the hits
// follow the typed text, a double click shows and selects the object on its
// elevation, "Select all found" selects one elevation's hits, and Go to hex
// centres the view on the hex and marks it for a moment.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "EditorFixture.h"
#include "drawing/Geometry.h"
#include "gamekit/DemoGame.h"
#include "mainwindow/FindDialog.h"
#include "mainwindow/GoToHexDialog.h"
#include "view/MapRenderer.h"

namespace zorvil::core {
namespace {

struct FindGuiTest : EditorFixture {
  std::filesystem::path game;
  void SetUp() override {
    game = dir / "demo";
    gamekit::demo::WriteDemoGame(game, {.version = 2, .startFolder = {}});
    MakeEditorFor(game);
    Open(game / "data" / "maps" / "demotown.map");
    ASSERT_TRUE(Env().HasMap());
  }

  mainwindow::TfrmFind& Find() {
    QTest::keyClick(Env().KeyControl, Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(mdi->frmFind, nullptr);
    return *mdi->frmFind;
  }
  // The hexes the list shows, as "elevation hex".
  static std::vector<std::string> Listed(const mainwindow::TfrmFind& find) {
    std::vector<std::string> rows;
    for (int i = 0; i < find.lvResults->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = find.lvResults->topLevelItem(i);
      rows.push_back((item->text(mainwindow::TfrmFind::kColElevation) + " " +
                      item->text(mainwindow::TfrmFind::kColHex).section(' ', 0, 0))
                         .toStdString());
    }
    return rows;
  }
  std::vector<int32_t> SelectedHexes(int elevation) {
    std::vector<int32_t> hexes;
    Env().Document().Objects().ForEachObject(elevation, [&](const mapdoc::RecordView& r) {
      if (r.IsSelected()) hexes.push_back(r.RawHex());
    });
    std::sort(hexes.begin(), hexes.end());
    return hexes;
  }
  // The panel point where hex (column, row) is drawn.
  drawing::Point OnPanel(int column, int row) {
    const drawing::Point at = drawing::HexToScreen(column, row);
    return {at.x - Env().View().scrollX, at.y - Env().View().scrollY};
  }
  drawing::Point PanelCentre() { return {Env().imgMap->width() / 2, Env().imgMap->height() / 2}; }
  // The room around the panel's centre, where a found object is shown, on the screen.
  QRect FoundObjectRoom() {
    const drawing::Point c = PanelCentre();
    const QPoint centre = Env().imgMap->mapToGlobal(QPoint(c.x, c.y));
    const int room = TfrmMDI::kFoundObjectRoom;
    return {centre - QPoint(room, room), QSize(2 * room, 2 * room)};
  }
  // Whether the mark's colour is drawn around the panel's centre.
  bool MarkDrawn() {
    const drawing::Point c = PanelCentre();
    for (int y = c.y - 20; y <= c.y + 20; ++y) {
      for (int x = c.x - 32; x <= c.x + 32; ++x) {
        if (Env().MapSurface().Pixel(x, y) == view::kMarkedHexColour) return true;
      }
    }
    return false;
  }
};

TEST_F(FindGuiTest, TheHitsFollowTheTypedText) {
  mainwindow::TfrmFind& find = Find();
  EXPECT_TRUE(find.isVisible());
  EXPECT_EQ(find.Message().toStdString(), "Type what to find: a prototype, a name, a type, a script or hexes.");
  QTest::keyClicks(find.edName, "che");
  EXPECT_EQ(Listed(find), (std::vector<std::string>{"0 18493", "2 19906"}));
  EXPECT_EQ(find.lvResults->topLevelItem(0)->text(mainwindow::TfrmFind::kColName), "Chest");
  EXPECT_EQ(find.lvResults->topLevelItem(0)->text(mainwindow::TfrmFind::kColProto), "0x00000004");
  EXPECT_EQ(find.Message(), "2 objects found.");
  QTest::keyClicks(find.edName, "x");
  EXPECT_TRUE(Listed(find).empty());
  EXPECT_EQ(find.Message(), "0 objects found.");
  find.edName->clear();
  // Criteria together, on the shown elevation only.
  QTest::keyClicks(find.edType, "critters");
  QTest::keyClicks(find.edScript, "3");
  EXPECT_EQ(Listed(find), (std::vector<std::string>{"0 19289", "0 19300", "1 19099"}));
  find.cbElevation->setCurrentIndex(mainwindow::TfrmFind::kShownElevation);
  EXPECT_EQ(Listed(find), (std::vector<std::string>{"0 19289", "0 19300"}));
  // A field that cannot be read says why and finds nothing.
  find.edHexes->setText("40000");
  EXPECT_TRUE(Listed(find).empty());
  EXPECT_EQ(find.Message(), "Hex 40000 is not on the map: hex numbers run from 0 to 39999.");
  EXPECT_FALSE(find.btnSelectAll->isEnabled());
}

TEST_F(FindGuiTest, ADoubleClickShowsTheObjectOnItsElevationAndSelectsIt) {
  mainwindow::TfrmFind& find = Find();
  QTest::keyClicks(find.edName, "chest");
  ASSERT_EQ(Listed(find).size(), 2u);
  // The list lays its rows out when it is next painted; the window is shown now.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&find));
  const QRect row = find.lvResults->visualItemRect(find.lvResults->topLevelItem(1));
  ASSERT_FALSE(row.isEmpty());
  // A double click as the platform gives it: a click, then the second press.
  QTest::mouseClick(find.lvResults->viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseDClick(find.lvResults->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(Env().View().elevation, 2);
  EXPECT_EQ(SelectedHexes(2), std::vector<int32_t>{19906});
  EXPECT_TRUE(SelectedHexes(0).empty());
  EXPECT_EQ(Env().Box().Tool(), editing::kToolSelectObjects);
  EXPECT_EQ(OnPanel(19906 % 200, 19906 / 200), PanelCentre());
  EXPECT_EQ(Env().PanelText(editing::kSelectedPanel), "Selected: 1");
  // The list stays as it was, so the next hit is one double click away.
  EXPECT_EQ(Listed(find).size(), 2u);
  // An edit makes the list search again; the chosen row stays with its object.
  ASSERT_TRUE(Env().Controller().Selection().MoveSelected(2, 0));
  ASSERT_EQ(Listed(find).size(), 2u);
  EXPECT_EQ(find.lvResults->indexOfTopLevelItem(find.lvResults->currentItem()), 1);
  EXPECT_EQ(Listed(find)[1], "2 19908");
}

// The Find window opens clear of the middle of the map panel, where a hit is
// shown; moved over it, it stays until a hit is shown and then makes way.
TEST_F(FindGuiTest, TheFindWindowLeavesTheObjectItShowsInView) {
  // A main window of a designer's size (the test screen is smaller than the Find window needs).
  mdi->showNormal();
  mdi->resize(1500, 950);
  QApplication::processEvents();
  mainwindow::TfrmFind& find = Find();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&find));
  EXPECT_FALSE(find.frameGeometry().intersects(FoundObjectRoom()))
      << find.frameGeometry().x() << "," << find.frameGeometry().y() << " " << find.frameGeometry().width() << "x"
      << find.frameGeometry().height();
  EXPECT_TRUE(mdi->frameGeometry().contains(find.frameGeometry()));
  // Opened for the first time it stands in a corner of the map panel, off the menus and tool bars.
  const QRect panel(Env().imgMap->mapToGlobal(QPoint(0, 0)), Env().imgMap->size());
  EXPECT_TRUE(panel.contains(find.frameGeometry()));
  find.move(FoundObjectRoom().center() - QPoint(find.width() / 2, find.height() / 2));
  QTest::keyClicks(find.edName, "chest");
  ASSERT_TRUE(find.frameGeometry().intersects(FoundObjectRoom()));
  // Enter goes to the first hit.
  QTest::keyClick(find.edName, Qt::Key_Return);
  EXPECT_EQ(OnPanel(18493 % 200, 18493 / 200), PanelCentre());
  EXPECT_FALSE(find.frameGeometry().intersects(FoundObjectRoom()));
  // Closed and opened again, it is where it was.
  const QPoint at = find.pos();
  find.btnClose->click();
  EXPECT_EQ(Find().pos(), at);
}

// A Find window left open follows the map opened next: it searches that map
// with the fields as they stand, and its hits go to that map's objects.
TEST_F(FindGuiTest, AFindWindowLeftOpenSearchesTheMapOpenedNext) {
  mainwindow::TfrmFind& find = Find();
  // Every object of the map.
  QTest::keyClicks(find.edHexes, "0,0-199,199");
  const auto objectCount = [this] {
    size_t count = 0;
    for (int e = 0; e < 3; ++e) Env().Document().Objects().ForEachObject(e, [&](const mapdoc::RecordView&) { ++count; });
    return count;
  };
  ASSERT_EQ(Listed(find).size(), objectCount());
  const size_t town = objectCount();
  Open(game / "data" / "maps" / "outpost.map");
  ASSERT_TRUE(Env().HasMap());
  EXPECT_TRUE(find.isVisible());
  EXPECT_EQ(find.Document(), &Env().Document());
  ASSERT_NE(objectCount(), town);
  EXPECT_EQ(Listed(find).size(), objectCount());
  QTest::keyClick(find.edName, Qt::Key_Return);
  EXPECT_EQ(Env().PanelText(editing::kSelectedPanel), "Selected: 1");
  // A map that cannot be opened: nothing to search.
  testing::WriteFile(dir / "broken.map", std::vector<uint8_t>(10, 0));
  Open(dir / "broken.map");
  EXPECT_EQ(find.Message(), "No map is open.");
  EXPECT_TRUE(Listed(find).empty());
}

TEST_F(FindGuiTest, SelectAllFoundSelectsTheHitsOfOneElevation) {
  mainwindow::TfrmFind& find = Find();
  QTest::keyClicks(find.edName, "guard");
  ASSERT_EQ(Listed(find), (std::vector<std::string>{"0 19289", "0 19300", "0 20078", "1 19099"}));
  // On the shown elevation when hits stand there ...
  find.btnSelectAll->click();
  EXPECT_EQ(SelectedHexes(0), (std::vector<int32_t>{19289, 19300, 20078}));
  EXPECT_EQ(find.Message(), "3 objects selected on elevation 0.");
  // ... else on the first hit's, which is then shown.
  find.edHexes->setText("19099");
  find.btnSelectAll->click();
  EXPECT_EQ(Env().View().elevation, 1);
  EXPECT_EQ(SelectedHexes(1), std::vector<int32_t>{19099});
  EXPECT_TRUE(SelectedHexes(0).empty());
  EXPECT_EQ(find.Message(), "1 object selected on elevation 1.");
}

TEST_F(FindGuiTest, GoToHexCentresTheViewAndMarksTheHexForAMoment) {
  QTest::keyClick(Env().KeyControl, Qt::Key_G, Qt::ControlModifier);
  ASSERT_NE(mdi->frmGoToHex, nullptr);
  mainwindow::TfrmGoToHex& go = *mdi->frmGoToHex;
  EXPECT_TRUE(go.isVisible());
  // A hex off the map is refused with the reason; the window stays.
  QTest::keyClicks(go.edHex, "40000");
  go.btnGo->click();
  EXPECT_EQ(go.Message(), "Hex 40000 is not on the map: hex numbers run from 0 to 39999.");
  EXPECT_TRUE(go.isVisible());
  go.edHex->setText("111, 115");
  go.cbElevation->setCurrentIndex(go.cbElevation->findData(1));
  QTest::keyClick(go.edHex, Qt::Key_Return);
  EXPECT_FALSE(go.isVisible());
  EXPECT_EQ(Env().View().elevation, 1);
  EXPECT_EQ(OnPanel(111, 115), PanelCentre());
  EXPECT_EQ(Env().View().markedHex, (drawing::Point{111, 115}));
  // The mark is drawn around the hex, and goes after a moment.
  EXPECT_TRUE(MarkDrawn());
  QTRY_VERIFY_WITH_TIMEOUT(!Env().View().markedHex.has_value(), 5000);
  EXPECT_FALSE(MarkDrawn());
}

}  // namespace
}  // namespace zorvil::core
