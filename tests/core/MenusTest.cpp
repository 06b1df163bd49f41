// The menu bar through the real widgets: every command enabled with its tool
// bar twin, menu entries and keys doing what the buttons do, Open Recent, the
// History panel's jumps checked in bytes, and the title's modified mark.
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "core/EditorFixture.h"
#include "editing/Commands.h"
#include "mainwindow/FindDialog.h"
#include "mainwindow/RecentMaps.h"
#include "mainwindow/ToolModes.h"

namespace zorvil::core {
namespace {

struct MenusFixture : EditorFixture {
  // Clicks palette cell c of the shown tab.
  void PickCell(int c) { QTest::mouseClick(Env().imgObj, Qt::LeftButton, {}, QPoint(45 + 85 * c, 40)); }
  // Places the fixture's rock (items, entry 1) at a map panel point.
  void PlaceRock(QPoint at) {
    Env().tabc->setCurrentIndex(view::kTabItems);
    PickCell(0);
    QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, at);
  }
  std::vector<uint8_t> Bytes() { return Env().Document().FileBytes(); }
  // Selects the object on a hex of elevation 0, as a click would, and tells the windows.
  void Select(int column, int row) {
    mapdoc::CObjSet& objects = Env().Document().Objects();
    objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (r.RawHex() == gamedata::HexNumber(column, row)) objects.Select(r.Pos());
    });
    Env().Controller().Selection().RefreshAfterSelectionChange();
  }
  void ClickHistoryRow(int row) {
    QListWidget* list = mdi->lstHistory;
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
};

// A button is usable when it is enabled and its tool bar is there.
bool Usable(const QToolButton* button) {
  const auto* bar = qobject_cast<const QToolBar*>(button->parentWidget());
  return button->isEnabled() && (bar == nullptr || !bar->isHidden());
}

// In every state of the document, each command is enabled exactly when its
// tool bar button can be used, shows the same check, and the Edit commands
// follow the predicates the popup menu and the keys use.
TEST_F(MenusFixture, EveryCommandIsEnabledWithItsToolBarTwin) {
  const auto map = WriteMap("two.map", TwoElevationMap());
  struct State {
    const char* name;
    std::function<void(MenusFixture&)> make;
  };
  const std::vector<State> states{
      {"no map", [](MenusFixture&) {}},
      {"a map opened", [map](MenusFixture& t) { t.Open(map); }},
      {"an object placed", [](MenusFixture& t) { t.PlaceRock(QPoint(300, 350)); }},
      {"an object selected",
       [](MenusFixture& t) {
         t.mdi->toolButtons[editing::kToolSelectObjects]->click();
         t.Select(100, 100);
       }},
      {"the selection deleted", [](MenusFixture& t) { t.Env().Controller().Commands().Delete(); }},
      {"a step undone", [](MenusFixture& t) { t.Env().Controller().Commands().Undo(); }},
      {"the map saved", [](MenusFixture& t) { t.mdi->btnSave->click(); }},
      {"the hex grid and a blocker tool",
       [](MenusFixture& t) {
         t.mdi->VisibilityButton(view::kShowHexGrid)->click();
         t.mdi->blockerButtons[1]->click();
       }},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    state.make(*this);
    const std::vector<std::pair<QAction*, QToolButton*>> twins{
        {mdi->acNewMap, mdi->btnNewMap},   {mdi->acOpen, mdi->btnOpen},
        {mdi->acSave, mdi->btnSave},       {mdi->acSaveAs, mdi->btnSaveAs},
        {mdi->acConfig, mdi->btnConfig},   {mdi->acAbout, mdi->btnAbout},
        {mdi->acMapProperties, mdi->btnMapProperties}, {mdi->acRestoreDeleted, mdi->btnUndo},
        {mdi->acRandomDraw, mdi->btnDrawRndObj},       {mdi->acEntrance, mdi->btnEntrance}};
    std::vector<std::pair<QAction*, QToolButton*>> all = twins;
    for (size_t i = 0; i < mdi->toolActions.size(); ++i) all.emplace_back(mdi->toolActions[i], mdi->toolButtons[i]);
    for (size_t i = 0; i < mdi->visActions.size(); ++i) all.emplace_back(mdi->visActions[i], mdi->visButtons[i]);
    for (size_t i = 0; i < mdi->blockerActions.size(); ++i)
      all.emplace_back(mdi->blockerActions[i], mdi->blockerButtons[i]);
    for (const auto& [action, button] : all) {
      EXPECT_EQ(action->isEnabled(), Usable(button)) << action->objectName().toStdString();
      if (button->isCheckable()) {
        EXPECT_EQ(action->isChecked(), button->isChecked()) << action->objectName().toStdString();
      }
    }
    const bool map = mdi->frmEnv != nullptr && Env().HasMap();
    const mapdoc::MapDocument* doc = map ? &Env().Document() : nullptr;
    EXPECT_EQ(mdi->acUndo->isEnabled(), editing::CanUndo(doc));
    EXPECT_EQ(mdi->acRedo->isEnabled(), editing::CanRedo(doc));
    if (map) {
      Env().popupMapPopup();
      const editing::ObjectCommands& c = Env().Controller().Commands();
      // The popup's entries are the Edit menu's command objects.
      EXPECT_EQ(Env().piDelete, mdi->acDelete);
      EXPECT_EQ(mdi->acDelete->isEnabled(), c.CanDelete());
      EXPECT_EQ(mdi->acProperties->isEnabled(), c.CanShowProperties());
      EXPECT_EQ(mdi->acCopy->isEnabled(), editing::CanCopy(doc, Env().View().elevation));
      EXPECT_EQ(mdi->acSelectNone->isEnabled(), Env().Controller().Selection().CanSelectNone());
    }
    // Find, go to and zoom work on an open map.
    for (QAction* action : {mdi->acFind, mdi->acGoToHex, mdi->acZoomIn, mdi->acZoomOut, mdi->acActualSize})
      EXPECT_EQ(action->isEnabled(), map) << action->objectName().toStdString();
    // Every entry shows its shortcut where it has one.
    EXPECT_EQ(mdi->acUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  }
}

TEST_F(MenusFixture, MenuEntriesAndKeysDoWhatTheButtonsDo) {
  Open(WriteMap("two.map", TwoElevationMap()));
  // View: the hex grid entry and its key H move the button and the map's flag together.
  const QToolButton* hex = mdi->VisibilityButton(view::kShowHexGrid);
  QAction* hexEntry = mdi->visActions[size_t(mainwindow::VisibilityButtonIndex(view::kShowHexGrid))];
  hexEntry->trigger();
  EXPECT_TRUE(hex->isChecked());
  EXPECT_TRUE(Env().View().Visible(view::kShowHexGrid));
  QTest::keyClick(Env().KeyControl, Qt::Key_H);  // once, not twice
  EXPECT_FALSE(hex->isChecked());
  EXPECT_FALSE(hexEntry->isChecked());
  EXPECT_FALSE(Env().View().Visible(view::kShowHexGrid));

  // Tools: the entry runs the button's action.
  mdi->toolActions[editing::kToolSelectFloor]->trigger();
  EXPECT_EQ(Env().Box().Tool(), editing::kToolSelectFloor);
  EXPECT_TRUE(mdi->toolButtons[editing::kToolSelectFloor]->isChecked());
  mdi->toolButtons[editing::kToolHand]->click();
  EXPECT_TRUE(mdi->toolActions[editing::kToolHand]->isChecked());

  // Edit: Undo and Redo name their steps; each key press takes exactly one step.
  const std::vector<uint8_t> loaded = Bytes();
  PlaceRock(QPoint(300, 350));
  const std::vector<uint8_t> one = Bytes();
  PlaceRock(QPoint(330, 350));
  EXPECT_EQ(mdi->acUndo->text(), "&Undo Place object");
  EXPECT_EQ(mdi->acRedo->text(), "&Redo");
  QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Bytes(), one);
  EXPECT_EQ(mdi->acRedo->text(), "&Redo Place object");
  mdi->acUndo->trigger();
  EXPECT_EQ(Bytes(), loaded);
  EXPECT_FALSE(mdi->acUndo->isEnabled());
  mdi->acRedo->trigger();
  EXPECT_EQ(Bytes(), one);

  // Select all on the shown elevation (the hidden layers' objects are not picked), then none.
  mdi->VisibilityButton(view::kShowScenery)->click();
  mdi->acSelectAll->trigger();
  EXPECT_EQ(Env().Box().Tool(), editing::kToolSelectObjects);
  EXPECT_EQ(Env().Document().Objects().SelectedCount(), 2);  // the map's item and the rock
  EXPECT_EQ(Env().PanelText(editing::kSelectedPanel), "Selected: 2");
  QTest::keyClick(Env().KeyControl, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Env().Document().Objects().SelectedCount(), 0);
  QTest::keyClick(Env().KeyControl, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Env().Document().Objects().SelectedCount(), 2);

  // Delete from the menu is the Del key's deletion, snapshot and all.
  mdi->acDelete->trigger();
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 1");
  EXPECT_EQ(mdi->acUndo->text(), "&Undo Delete 2 objects");
  EXPECT_TRUE(mdi->btnUndo->isEnabled());
  mdi->acRestoreDeleted->trigger();
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 3");

  // The Find key and its menu entry open the one Find window.
  QTest::keyClick(Env().KeyControl, Qt::Key_F, Qt::ControlModifier);
  ASSERT_NE(mdi->frmFind, nullptr);
  EXPECT_TRUE(mdi->frmFind->isVisible());
  mainwindow::TfrmFind* const find = mdi->frmFind;
  mdi->acFind->trigger();
  EXPECT_EQ(mdi->frmFind, find);
  // The zoom entries and keys are the map window's zoom steps.
  mdi->acZoomOut->trigger();
  EXPECT_EQ(Env().CurrentZoom(), (drawing::Zoom{1, 2}));
  QTest::keyClick(Env().KeyControl, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Env().CurrentZoom(), drawing::kFullSize);

  // Help > Keys shows the key table without blocking.
  mdi->acKeys->trigger();
  auto* keys = mdi->findChild<QWidget*>("dlgKeys");
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE(keys->isVisible());
}

TEST(RecentMaps, TheNewestComesFirstOnceAndTheListKeepsTen) {
  std::vector<std::string> list;
  for (int i = 0; i < 12; ++i) list = mainwindow::WithRecentMap(list, "/maps/" + std::to_string(i) + ".map");
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list.front(), "/maps/11.map");
  EXPECT_EQ(list.back(), "/maps/2.map");
  list = mainwindow::WithRecentMap(list, "/maps/5.map");
  EXPECT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0], "/maps/5.map");
  EXPECT_EQ(std::count(list.begin(), list.end(), "/maps/5.map"), 1);
  EXPECT_EQ(mainwindow::WithRecentMap(list, ""), list);
  EXPECT_EQ(mainwindow::WithoutRecentMap(list, "/maps/5.map").size(), 9u);
}

TEST_F(MenusFixture, OpenRecentListsTheLastMapsAndSaysWhenOneIsGone) {
  const auto a = WriteMap("a.map", TwoElevationMap());
  const auto b = WriteMap("b.map", TwoElevationMap());
  const auto c = WriteMap("c.map", TwoElevationMap());
  Open(a);
  Open(b);
  Open(c);
  Open(b);
  EXPECT_EQ(mdi->RecentMaps(), (std::vector<std::string>{b.string(), c.string(), a.string()}));
  std::filesystem::remove(c);

  // The list is in the settings store: an editor started later shows it.
  mdi.reset();
  MakeEditor();
  emit mdi->mnuRecent->aboutToShow();
  const QList<QAction*> entries = mdi->mnuRecent->actions();
  ASSERT_GE(entries.size(), 3);
  EXPECT_TRUE(entries[0]->text().startsWith("&1 "));
  EXPECT_TRUE(entries[0]->text().endsWith("b.map"));
  EXPECT_TRUE(entries[0]->isEnabled());
  EXPECT_TRUE(entries[1]->text().endsWith("c.map  (not found)"));
  EXPECT_FALSE(entries[1]->isEnabled());
  EXPECT_TRUE(entries[2]->text().endsWith("a.map"));

  // A recent entry opens its map as Open does.
  entries[2]->trigger();
  ASSERT_NE(mdi->frmEnv, nullptr);
  EXPECT_EQ(Env().FileName(), QString::fromStdString(a.string()));
  EXPECT_EQ(mdi->RecentMaps().front(), a.string());

  // A map gone after the menu was shown leaves the list, with a message.
  std::filesystem::remove(b);
  mdi->OpenRecent(QString::fromStdString(b.string()));
  EXPECT_EQ(mdi->RecentMaps(), (std::vector<std::string>{a.string(), c.string()}));
  ASSERT_FALSE(messages.messages.empty());
  EXPECT_NE(messages.messages.back().text.find("is no longer there"), std::string::npos);
  EXPECT_EQ(Env().FileName(), QString::fromStdString(a.string()));
}

// The History panel: one row for the map as opened and one per step, the
// saved position marked; a click goes back or forward to that row, and the
// map's bytes are then exactly those it had at that step.
TEST_F(MenusFixture, TheHistoryPanelJumpsToAnyStepInBytes) {
  // Named as Save names it, so that saving changes no byte of the header.
  gamekit::MapBuilder built = TwoElevationMap();
  built.Name("TWO.MAP");
  const auto map = WriteMap("two.map", built);
  Open(map);
  EXPECT_FALSE(mdi->dockHistory->isVisible());  // hidden until asked for
  mdi->acHistory->trigger();
  ASSERT_TRUE(mdi->dockHistory->isVisible());
  std::vector<std::vector<uint8_t>> states{Bytes()};
  PlaceRock(QPoint(300, 350));
  states.push_back(Bytes());
  PlaceRock(QPoint(330, 350));
  states.push_back(Bytes());
  mdi->btnSave->click();
  mdi->toolButtons[editing::kToolSelectObjects]->click();
  Select(100, 100);
  mdi->acDelete->trigger();
  states.push_back(Bytes());

  QListWidget* list = mdi->lstHistory;
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(0)->text(), "Opened map");
  EXPECT_EQ(list->item(1)->text(), "Place object");
  EXPECT_EQ(list->item(2)->text(), "Place object  (saved)");
  EXPECT_EQ(list->item(3)->text(), "Delete 1 object");
  EXPECT_EQ(list->currentRow(), 3);

  for (const int row : {1, 3, 0, 2}) {
    SCOPED_TRACE(row);
    ClickHistoryRow(row);
    EXPECT_EQ(Env().Document().History().Position(), size_t(row));
    EXPECT_EQ(Bytes(), states[size_t(row)]);
    EXPECT_EQ(list->currentRow(), row);
    EXPECT_EQ(mdi->btnSave->isEnabled(), row != 2);  // back at the saved step
  }
  EXPECT_EQ(testing::ReadFile(map), states[2]);
  // Undoing from the keys moves the panel's row with it.
  QTest::keyClick(Env().KeyControl, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(list->currentRow(), 1);
}

TEST_F(MenusFixture, TheTitleMarksAModifiedMapAndTheStatusBarTheElevation) {
  const auto map = WriteMap("two.map", TwoElevationMap());
  EXPECT_EQ(mdi->windowTitle(), MainCaption());
  Open(map);
  EXPECT_EQ(mdi->windowTitle(), "two.map - " + MainCaption());
  const auto* elevation = Env().sbar->findChild<QLabel*>("sbarElevation");
  ASSERT_NE(elevation, nullptr);
  EXPECT_EQ(elevation->text(), "Elevation 0 of 0-1");
  PlaceRock(QPoint(300, 350));
  EXPECT_EQ(mdi->windowTitle(), "two.map* - " + MainCaption());
  EXPECT_TRUE(Env().windowTitle().endsWith("two.map*"));
  mdi->btnSave->click();
  EXPECT_EQ(mdi->windowTitle(), "two.map - " + MainCaption());
  // The mini map's lower band is elevation 1.
  QTest::mouseClick(Env().imgMiniMap, Qt::LeftButton, {}, QPoint(50, 150));
  EXPECT_EQ(Env().View().elevation, 1);
  EXPECT_EQ(elevation->text(), "Elevation 1 of 0-1");
  // The mini map frames the shown elevation's band.
  const auto* band = Env().imgMiniMap->findChild<QWidget*>("frmShownElevation");
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->geometry(), QRect(0, 100, 100, 100));
}

}  // namespace
}  // namespace zorvil::core
