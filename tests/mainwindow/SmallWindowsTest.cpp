// The information window and the about box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "mainwindow/About.h"
#include "mainwindow/Info.h"

namespace zorvil::mainwindow {
namespace {

TEST(SmallWindowsTest, InfoReplacesItsTextEachTime) {
  TfrmInfo info;
  EXPECT_FALSE(info.isVisible());
  info.ShowText("first\tlist");
  // The second call must replace the first text, not append to it. ShowText also makes the window
  // visible, and the tab stays in the text as given.
  info.ShowText("second\tlist");
  EXPECT_TRUE(info.isVisible());
  EXPECT_EQ(info.windowTitle(), "Items map info");
  EXPECT_EQ(info.Memo->toPlainText(), "second\tlist");
  EXPECT_TRUE(info.Memo->isReadOnly());
}

TEST(SmallWindowsTest, AboutNamesTheVersionInFourParts) {
  struct Case {
    const char* version;
    const char* text;
  };
  const Case cases[] = {
      {"1.2.3.4", "Vesk Zorvil2 v. 1.2.3.4."},
      {"0.1.0", "Vesk Zorvil2 v. 0.1.0.0."},
      {"", "Vesk Zorvil2 v. 0.0.0.0."},
  };
  for (const Case& c : cases) EXPECT_EQ(ProductNameText(c.version), c.text) << c.version;
  TAboutBox about("0.1.0");
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.ProductName->text(), "Vesk Zorvil2 v. 0.1.0.0.");
}

}  // namespace
}  // namespace zorvil::mainwindow
