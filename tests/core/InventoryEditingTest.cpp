// The inventory panel through the real widgets: a container picked, an item
// added by a double click on the INVENTORY tab, recounted, removed and undone.
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/EditorFixture.h"
#include "editing/EditState.h"
#include "gamedata/ProSet.h"
#include "mainwindow/Change.h"

namespace zorvil::core {
namespace {

struct InventoryFixture : EditorFixture {
  std::filesystem::path path;
  void SetUp() override {
    EditorFixture::SetUp();
    // Items 2 is a container.
    testing::WriteFile(Data() / "proto/items/items.lst", gamekit::LstText({"00000001.pro", "00000002.pro"}));
    testing::WriteFile(Data() / "proto/items/00000002.pro", gamekit::ProBuilder(0, 2).Subtype(1).Bytes());
    path = WriteMap("chest.map", ChestMap());
    Open(path);
    ASSERT_TRUE(Env().HasMap());
  }
  static gamekit::MapBuilder ChestMap() {
    gamekit::MapBuilder map(20);
    map.Name("CHEST.MAP").Elevations(1);
    map.Add(0, gamekit::MapObject::Item(gamekit::ItemSubtype::Container, 2).At(100, 100));
    return map;
  }
  // The chest selected as a click on it would (its art is not in the fixture's game).
  void SelectChest() {
    mapdoc::CObjSet& objects = Env().Document().Objects();
    objects.ForEachObject(0, [&](const mapdoc::RecordView& r) { objects.Select(r.Pos()); });
    Env().Edit().lastSelectedType = view::kTabItems;
    Env().Edit().lastSelectedProto = 2;
    Env().Controller().Selection().RefreshAfterSelectionChange();
  }
};

TEST_F(InventoryFixture, AddCountRemoveAndUndoThroughThePanel) {
  SelectChest();
  EXPECT_FALSE(Env().btnAdd->isEnabled());
  EXPECT_FALSE(Env().sbINV->isEnabled());
  Env().tabc->setCurrentIndex(view::kTabInventory);
  QTest::mouseClick(Env().imgObj, Qt::LeftButton, {}, QPoint(45, 40));  // item 1
  EXPECT_EQ(Env().Box().Tool(), editing::kToolHand);                     // the INVENTORY tab switches no tool
  ASSERT_TRUE(Env().btnAdd->isEnabled());
  QTest::mouseDClick(Env().imgObj, Qt::LeftButton, {}, QPoint(45, 40));
  EXPECT_EQ(Env().Document().Objects().InventoryEntryCount(), 1u);
  EXPECT_TRUE(mdi->btnSave->isEnabled());

  // Row 0 picked: Count and Del offered; the count becomes 7.
  QTest::mouseClick(Env().imgInv, Qt::LeftButton, {}, QPoint(40, 20));
  ASSERT_TRUE(Env().btnChange->isEnabled());
  QTimer::singleShot(0, [&] {
    mdi->fmChange->edValue->setText("7");
    mdi->fmChange->btnOK->click();
  });
  Env().btnChange->click();

  // Del, then Undo brings the entry back with its count.
  Env().btnRemove->click();
  EXPECT_EQ(Env().Document().Objects().InventoryEntryCount(), 0u);
  mdi->btnUndo->click();
  EXPECT_EQ(Env().Document().Objects().InventoryEntryCount(), 1u);

  mdi->btnSave->click();
  const gamedata::CPro& item = *mdi->ProSet()->Element(0, 1);
  gamekit::MapBuilder expected(20);
  expected.Name("CHEST.MAP").Elevations(1);
  expected.Add(
      0,
      gamekit::MapObject::Item(gamekit::ItemSubtype::Container, 2)
          .At(100, 100)
          .Word(0x4C, 10)
          .Holding(7, gamekit::MapObject::Item(gamekit::ItemSubtype::Misc, 1).Frm(item.FidLow()).Flags(item.Flags())));
  EXPECT_EQ(testing::ReadFile(path), expected.Bytes());
}

// The status bar's description of a picked entry goes with the pick: when the
// entry is removed, and when the selection changes.
TEST_F(InventoryFixture, ThePickedEntrysDescriptionGoesWithThePick) {
  testing::WriteFile(Data() / "text/english/game/pro_item.msg",
                     gamekit::MsgText({{0, "Rock", ""}, {1, "A grey rock.", ""}}));
  mdi.reset();
  MakeEditor();
  Open(path);
  ASSERT_TRUE(Env().HasMap());
  SelectChest();
  Env().tabc->setCurrentIndex(view::kTabInventory);
  QTest::mouseDClick(Env().imgObj, Qt::LeftButton, {}, QPoint(45, 40));
  ASSERT_EQ(Env().Document().Objects().InventoryEntryCount(), 1u);
  const auto pick = [&] {
    QTest::mouseClick(Env().imgInv, Qt::LeftButton, {}, QPoint(40, 20));
    return Env().PanelText(editing::kNamePanel);
  };
  ASSERT_EQ(pick(), "A grey rock.");
  Env().btnRemove->click();
  EXPECT_EQ(Env().PanelText(editing::kNamePanel), "");
  mdi->btnUndo->click();
  EXPECT_EQ(Env().PanelText(editing::kNamePanel), "");
  SelectChest();
  ASSERT_EQ(pick(), "A grey rock.");
  Env().Document().Objects().DeselectAll();
  Env().Controller().Selection().RefreshAfterSelectionChange();
  EXPECT_EQ(Env().PanelText(editing::kNamePanel), "");
}

TEST_F(InventoryFixture, ADoubleClickOnTheItemsTabOnlyPicks) {
  SelectChest();
  Env().tabc->setCurrentIndex(view::kTabItems);
  QTest::mouseDClick(Env().imgObj, Qt::LeftButton, {}, QPoint(45, 40));
  EXPECT_EQ(Env().Edit().pick, (editing::PalettePick{view::kTabItems, 1}));
  EXPECT_EQ(Env().Document().Objects().InventoryEntryCount(), 0u);
}

}  // namespace
}  // namespace zorvil::core
