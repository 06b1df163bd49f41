// The properties window end to end: the real widgets driven with Qt Test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "editing/PropertsFixture.h"
#include "properts/Properts.h"

namespace zorvil::editing::testing {
namespace {

struct PropertsWindowTest : ::testing::Test {
  PropertsWindowTest() {
    map.Elevations(1).Add(0, render::Critter().At(100, 100)).Add(0, render::Wall().AtHex(20101));
    EXPECT_TRUE(game.Open(map));
    window.SetDocument(game.doc.get());
    window.SetMapChangedCallback([this] { ++mapChanges; });
  }

  // Selects the row and types the text into the edit box, then Enter.
  void Type(int row, const QString& text) {
    window.lv->setCurrentItem(window.lv->topLevelItem(row));
    window.ed->clear();
    QTest::keyClicks(window.ed, text);
    QTest::keyClick(window.ed, Qt::Key_Return);
  }
  QString ValueText(int row) { return window.lv->topLevelItem(row)->text(1); }

  PropertsGame game;
  MapBuilder map{20};
  TfrmProperties window{game.Sources(), game.messages};
  int mapChanges = 0;
};

TEST_F(PropertsWindowTest, ShowsTheSelectedCritter) {
  EXPECT_EQ(window.objectName(), "frmProperties");
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.lblMSG1->text(), "None selected");
  EXPECT_FALSE(window.cbScript->isEnabled());
  EXPECT_EQ(window.cbScript->count(), 4);

  game.Select(0);
  window.Refresh();
  ASSERT_EQ(window.lv->topLevelItemCount(), 32);
  EXPECT_EQ(window.lv->topLevelItem(31)->text(0), "[0x7C] Unknown7");
  EXPECT_EQ(window.sbPanel->text(), "Type: CRITTERS");
  EXPECT_EQ(window.windowTitle(),
            QString("Guard [0x%1] at 20100").arg(window.Model().SharedValue(11).value_or(0), 8, 16, QChar('0')));
  EXPECT_EQ(window.lblMSG1->text(), "Guard");
  EXPECT_EQ(window.lblMSG2->toPlainText(), "A guard of the gate.");
  // Hexadecimal unless asked for decimal.
  EXPECT_TRUE(window.cbHex->isChecked());
  EXPECT_EQ(ValueText(1), "0x00004e84");
  window.cbHex->click();
  EXPECT_EQ(ValueText(1), "20100");
  EXPECT_TRUE(window.flags[0]->isEnabled());
  EXPECT_EQ(window.flags[4]->text(), "No Block");

  // A second object selected: the words both records have, no script.
  game.Select(1);
  window.Refresh();
  EXPECT_EQ(window.lblMSG1->text(), "Multiple selection");
  EXPECT_EQ(window.lv->topLevelItemCount(), kCommonRows);
  EXPECT_TRUE(window.flags[4]->isEnabled());
  EXPECT_FALSE(window.cbScript->isEnabled());
  EXPECT_EQ(window.windowTitle(), "Multiple selection: 2 objects");
  game.Deselect(1);
  window.Refresh();
  EXPECT_EQ(window.lblMSG1->text(), "Guard");
}

TEST_F(PropertsWindowTest, TypedValuesFlagsAndScriptsEditTheMap) {
  game.Select(0);
  window.cbHex->click();  // decimal

  // Selecting a row copies its value; typing enables apply and revert.
  window.lv->setCurrentItem(window.lv->topLevelItem(2));
  EXPECT_EQ(window.ed->text(), "0");
  EXPECT_FALSE(window.sb1->isEnabled());
  QTest::keyClicks(window.ed, "7");
  EXPECT_TRUE(window.sb1->isEnabled());
  QTest::keyClick(window.ed, Qt::Key_Escape);
  EXPECT_EQ(window.ed->text(), "0");

  Type(2, "$10");
  EXPECT_EQ(ValueText(2), "16");
  Type(3, "0x10");
  EXPECT_EQ(ValueText(3), "16");
  EXPECT_EQ(mapChanges, 2);
  EXPECT_TRUE(game.doc->Modified());

  // Letters: the error box, nothing stored.
  Type(3, "abc");
  ASSERT_EQ(game.messages.messages.size(), 1u);
  EXPECT_EQ(game.messages.messages[0].text, "'abc' is not a valid integer value");
  EXPECT_EQ(ValueText(3), "16");
  EXPECT_EQ(mapChanges, 2);

  // Ticking "No Block" shows in row 9 at once.
  window.flags[4]->click();
  EXPECT_EQ(ValueText(kFlagsRow), "16");
  EXPECT_EQ(mapChanges, 3);

  // A script for the critter: a new instance of kind 4.
  window.cbScript->setCurrentIndex(1);
  emit window.cbScript->activated(1);
  EXPECT_EQ(window.lblScriptDesc->toPlainText(), "Guards the gate");
  EXPECT_EQ(ValueText(16), QString::number(0x04000000));
  EXPECT_EQ(ValueText(17), "0");
  EXPECT_EQ(mapChanges, 4);

  MapBuilder expected(20);
  expected.Elevations(1).Script(4, 0, 0);
  expected.Add(0, render::Critter().At(100, 100).Offset(16, 16).Flags(0x10).Script(0x04000000, 0));
  expected.Add(0, render::Wall().AtHex(20101));
  EXPECT_EQ(game.Saved(), expected.Bytes());
}

TEST_F(PropertsWindowTest, SeveralObjectsAreSetAtOnce) {
  game.Select(1);
  window.Refresh();
  window.flags[4]->click();  // the wall alone: "No Block"
  game.Select(0);
  window.Refresh();
  window.cbHex->click();  // decimal

  // The bit only one of them has is half ticked; the hexes differ.
  EXPECT_EQ(window.flags[4]->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(window.flags[5]->checkState(), Qt::Unchecked);
  EXPECT_EQ(ValueText(1), "(mixed)");
  window.lv->setCurrentItem(window.lv->topLevelItem(1));
  EXPECT_EQ(window.ed->text(), "");
  EXPECT_EQ(window.ed->placeholderText(), "(mixed)");
  QTest::keyClick(window.ed, Qt::Key_Return);  // nothing typed: each keeps its own
  EXPECT_TRUE(game.messages.messages.empty());
  EXPECT_EQ(ValueText(1), "(mixed)");

  const int changes = mapChanges;
  window.flags[4]->click();
  EXPECT_EQ(window.flags[4]->checkState(), Qt::Checked);
  EXPECT_EQ(ValueText(kFlagsRow), "16");
  EXPECT_EQ(game.doc->UndoLabel(), "Change Flags of 2 objects");
  window.flags[4]->click();  // a plain box now: cleared for both
  EXPECT_EQ(window.flags[4]->checkState(), Qt::Unchecked);
  EXPECT_EQ(ValueText(kFlagsRow), "0");
  Type(6, "3");
  EXPECT_EQ(ValueText(6), "3");
  EXPECT_EQ(game.doc->UndoLabel(), "Change Frame Number of 2 objects");
  EXPECT_EQ(mapChanges, changes + 3);

  MapBuilder expected(20);
  expected.Elevations(1).Add(0, render::Critter().At(100, 100).Word(0x18, 3));
  expected.Add(0, render::Wall().AtHex(20101).Word(0x18, 3));
  EXPECT_EQ(game.Saved(), expected.Bytes());
}

TEST_F(PropertsWindowTest, TheHexChoiceIsRemembered) {
  game.Select(0);
  window.SetSettings(&game.utilites);
  EXPECT_TRUE(window.cbHex->isChecked());  // nothing stored yet: hex
  EXPECT_EQ(ValueText(kFlagsRow), "0x00000000");

  window.cbHex->click();
  EXPECT_EQ(ValueText(1), "20100");
  {
    TfrmProperties again(game.Sources(), game.messages);
    again.SetDocument(game.doc.get());
    again.SetSettings(&game.utilites);
    EXPECT_FALSE(again.cbHex->isChecked());
    EXPECT_EQ(again.lv->topLevelItem(1)->text(1), "20100");
  }
  window.cbHex->click();
  TfrmProperties third(game.Sources(), game.messages);
  third.SetSettings(&game.utilites);
  EXPECT_TRUE(third.cbHex->isChecked());
  EXPECT_TRUE(game.messages.messages.empty());
}

// Every field name, every value and every flag caption is read whole in the
// window as it first opens, whichever kind of object it shows.
TEST_F(PropertsWindowTest, FieldNamesAreShownWhole) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (size_t object : {0u, 1u}) {
    SCOPED_TRACE(object);
    game.Objects().DeselectAll();
    game.Select(object);
    for (bool hex : {true, false}) {
      if (window.cbHex->isChecked() != hex) window.cbHex->click();
      window.Refresh();
      QApplication::processEvents();
      ASSERT_GT(window.lv->topLevelItemCount(), 0);
      const QAbstractItemView& view = *window.lv;
      EXPECT_LE(view.sizeHintForColumn(0), window.lv->columnWidth(0));
      EXPECT_LE(view.sizeHintForColumn(1), window.lv->columnWidth(1));
      // Both columns fit the list without a sideways scroll.
      EXPECT_LE(window.lv->columnWidth(0) + window.lv->columnWidth(1), window.lv->viewport()->width());
      for (int row = 0; row < window.lv->topLevelItemCount(); ++row) {
        const QString label = window.lv->topLevelItem(row)->text(0);
        EXPECT_LT(window.lv->fontMetrics().horizontalAdvance(label), window.lv->columnWidth(0)) << label.toStdString();
      }
    }
  }
  EXPECT_GT(window.ed->width(), window.ed->fontMetrics().horizontalAdvance("-2147483648"));
  // The flag boxes: the scroll box shows its contents' full width.
  const auto* scrbox = window.findChild<QScrollArea*>("scrbox");
  ASSERT_NE(scrbox, nullptr);
  EXPECT_GE(scrbox->viewport()->width(), scrbox->widget()->sizeHint().width());
  for (QCheckBox* box : window.flags) EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
}

}  // namespace
}  // namespace zorvil::editing::testing
