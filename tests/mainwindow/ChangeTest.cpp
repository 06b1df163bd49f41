/*
 * Drives the amount dialog while it is open. Ask() blocks until the dialog closes, so each test
 * first queues its key strokes and clicks with Script(), and the event loop inside Ask() then runs
 * them. Ask() returns the accepted number, or 0 after Cancel.
 */
#include "mainwindow/Change.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

namespace zorvil::mainwindow {
namespace {

// Runs the steps one after another while the dialog's modal loop runs.
void Script(std::vector<std::function<void()>> steps) {
  // The steps run after this function has returned, so the list and the position live in shared
  // objects held by the closure. Steps that capture a test's locals by reference need Ask() to run
  // while those locals exist.
  auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
  auto index = std::make_shared<size_t>(0);
  auto runNext = std::make_shared<std::function<void()>>();
  *runNext = [shared, index, runNext] {
    if (*index >= shared->size()) return;
    (*shared)[(*index)++]();
    // Queued only once the step has returned, which gives the event loop a turn between two steps.
    QTimer::singleShot(0, *runNext);
  };
  QTimer::singleShot(0, *runNext);
}

void Type(TfmChange& dialog, const QString& text) {
  // Typed keys replace selected text; without this, typing 12 after a 5 could give 512.
  dialog.edValue->selectAll();
  QTest::keyClicks(dialog.edValue, text);
}

TEST(ChangeTest, AskReturnsTheTypedValueOrZero) {
  TfmChange dialog;
  EXPECT_EQ(dialog.windowTitle(), "Change items count");

  struct Case {
    int initial;
    QString typed;  // empty: leave the text
    bool ok;
    int expected;
  };
  // A leading $ marks a hexadecimal number, so $10 is 16. An accepted 0 and a cancelled dialog
  // give the same result.
  const Case cases[] = {
      {5, "", true, 5},  {5, "12", true, 12}, {5, "$10", true, 16},
      {5, "0", true, 0}, {5, "-3", true, -3}, {5, "12", false, 0},
      // Amounts of more than six digits are shown whole and come back unchanged from OK.
      {1234567, "", true, 1234567}, {-1, "", true, -1}, {5, "-2147483648", true, INT32_MIN},
      {1234567, "7654321", true, 7654321},
  };
  for (const Case& c : cases) {
    Script({[&] {
              // The field shows the amount as an unsigned 32-bit number: -1 appears as 4294967295,
              // and OK turns it back into -1.
              EXPECT_EQ(dialog.edValue->text(), QString::number(static_cast<uint32_t>(c.initial)));
              if (!c.typed.isEmpty()) Type(dialog, c.typed);
            },
            [&] { (c.ok ? dialog.btnOK : dialog.btnCancel)->click(); }});
    EXPECT_EQ(dialog.Ask(c.initial), c.expected) << c.typed.toStdString();
  }
}

TEST(ChangeTest, TextThatIsNoNumberComesBackAndKeepsTheDialogOpen) {
  TfmChange dialog;
  // Starts as false and is checked after Ask(), so the test also fails if the step that sets it
  // never runs.
  bool stillOpen = false;
  Script({[&] { Type(dialog, "abc"); }, [&] { dialog.btnOK->click(); },
          [&] {
            stillOpen = dialog.isVisible();
            EXPECT_EQ(dialog.edValue->text(), "7");
            Type(dialog, "x");
          },
          [&] { QTest::keyClick(&dialog, Qt::Key_Escape); },  // still no number: stays open
          [&] {
            EXPECT_TRUE(dialog.isVisible());
            dialog.btnCancel->click();
          }});
  EXPECT_EQ(dialog.Ask(7), 0);
  EXPECT_TRUE(stillOpen);
}

TEST(ChangeTest, ArrowsStayWithinTheRange) {
  TfmChange dialog;
  Script({[&] {
            // The arrows stop at 1 and 32767, though typed values may lie outside that range, as
            // 0, -3 and 7654321 do above.
            dialog.btnDown->click();
            EXPECT_EQ(dialog.edValue->text(), "1");
            dialog.btnUp->click();
            EXPECT_EQ(dialog.edValue->text(), "2");
            Type(dialog, "32767");
            dialog.btnUp->click();
            EXPECT_EQ(dialog.edValue->text(), "32767");
          },
          [&] { QTest::keyClick(dialog.edValue, Qt::Key_Return); }});
  EXPECT_EQ(dialog.Ask(1), 32767);
}

}  // namespace
}  // namespace zorvil::mainwindow
