// The Problems panel through the real windows: Check map on a map with three
// problems, a double click that goes to one (its elevation, its object
// selected), a deletion that clears it, and an ignore mark that outlives the
// map window.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include "EditorFixture.h"
#include "core/ProblemsController.h"
#include "mainwindow/ProblemsPanel.h"

namespace zorvil::core {
namespace {

using gamekit::ItemSubtype;
using gamekit::MapObject;

struct ProblemsTest : EditorFixture {
  void SetUp() override {
    EditorFixture::SetUp();
    // Art for every object type, so that only the problems below are found.
    gamekit::FrmSprite sprite;
    sprite.directions = {{gamekit::SolidFrame(8, 8, kStoneIndex)}};
    for (const char* type : {"items", "critters", "scenery", "walls", "misc"}) {
      testing::WriteFile(Data() / "art" / type / "blank.frm", gamekit::WriteFrm(sprite));
    }
  }

  // Elevation 0: two rocks on one hex (W01); elevation 1: a rock naming
  // script 7 of a one-line script list (E07); the entrance faces 9 (W06).
  gamekit::MapBuilder ThreeProblems() {
    gamekit::MapBuilder map(20);
    map.Name("PROBLEMS.MAP").Elevations(2).HeaderWord(0x14, 20100).HeaderWord(0x1C, 9);
    const auto rock = [] { return MapObject::Item(ItemSubtype::Misc, 1).Frm(0).Flags(0x10); };
    map.Add(0, rock().At(100, 100));
    map.Add(0, rock().At(100, 100));
    map.Add(1, rock().At(90, 80).Script(0x03000001, 7));
    return map;
  }

  mainwindow::ProblemsPanel& Panel() { return *mdi->problems->panel; }
  static void Settle() { QCoreApplication::processEvents(); }

  QTreeWidgetItem* Row(const QString& code) {
    QTreeWidget* tree = Panel().tree;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
      for (int c = 0; c < tree->topLevelItem(g)->childCount(); ++c) {
        QTreeWidgetItem* item = tree->topLevelItem(g)->child(c);
        if (item->text(1) == code && !item->isHidden()) return item;
      }
    }
    return nullptr;
  }
  QString Counts() { return mdi->problems->StatusLabel()->text(); }
};

TEST_F(ProblemsTest, CheckGoToFixAndIgnore) {
  Open(WriteMap("problems.map", ThreeProblems()));
  ASSERT_NE(mdi->frmEnv, nullptr);
  EXPECT_TRUE(Panel().isHidden());
  // The map popup offers the check as well as the tool bar button.
  ASSERT_FALSE(Env().popupMap->actions().isEmpty());
  EXPECT_EQ(Env().popupMap->actions().last()->text(), "Check map");

  mdi->problems->btnCheck->click();
  EXPECT_TRUE(Panel().isVisible());
  ASSERT_EQ(Panel().Problems().size(), 3u);
  EXPECT_EQ(Panel().tree->topLevelItem(0)->text(0), "Errors (1)");
  EXPECT_EQ(Panel().tree->topLevelItem(1)->text(0), "Warnings (2)");
  EXPECT_EQ(Counts(), "Errors: 1  Warnings: 2");

  // The filter hides the rows that do not match.
  QTest::keyClicks(Panel().filter, "entrance");
  EXPECT_EQ(Row("W01"), nullptr);
  ASSERT_NE(Row("W06"), nullptr);
  Panel().filter->clear();

  // A double click on the error: elevation 1 is shown, the rock is selected.
  QTreeWidgetItem* error = Row("E07");
  ASSERT_NE(error, nullptr);
  QTreeWidget* tree = Panel().tree;
  tree->scrollToItem(error);
  const QPoint at = tree->visualItemRect(error).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(Env().View().elevation, 1);
  mapdoc::CObjSet& objects = Env().Document().Objects();
  ASSERT_EQ(objects.SelectedCount(), 1);
  EXPECT_EQ(objects.View(*objects.LastSelected())->GetScriptListIndex(), 7u);

  // Deleting it is a step: the list follows.
  QTest::keyClick(Env().KeyControl, Qt::Key_Delete);
  Settle();
  EXPECT_EQ(Row("E07"), nullptr);
  EXPECT_EQ(Panel().Problems().size(), 2u);
  EXPECT_EQ(Counts(), "Errors: 0  Warnings: 2");

  // The entrance warning ignored: out of the counts and the list, kept for the map.
  tree->setCurrentItem(Row("W06"));
  Panel().btnIgnore->click();
  EXPECT_EQ(Row("W06"), nullptr);
  EXPECT_EQ(Counts(), "Errors: 0  Warnings: 1");
  Panel().showIgnored->click();
  ASSERT_NE(Row("W06"), nullptr);
  EXPECT_TRUE(Row("W06")->text(0).endsWith(" (ignored)"));
  const std::filesystem::path marks = dir / "state" / "ignored-problems";
  ASSERT_TRUE(std::filesystem::exists(marks));
  EXPECT_FALSE(std::filesystem::is_empty(marks));

  // Opened again (the deletion not saved), the mark still holds.
  Open(dir / "maps" / "problems.map");
  Settle();
  EXPECT_EQ(Panel().Problems().size(), 3u);
  EXPECT_EQ(Counts(), "Errors: 1  Warnings: 1");
}

}  // namespace
}  // namespace zorvil::core
