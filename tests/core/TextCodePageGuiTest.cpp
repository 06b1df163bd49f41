// The text code page chosen in the configuration dialog: stored in the
// settings and shown at once by the windows that show game texts.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/EditorFixture.h"
#include "properts/Properts.h"
#include "gamedata/MapTypes.h"
#include "gamedata/TextCodePage.h"
#include "config/Config.h"

namespace zorvil::core {
namespace {

TEST_F(EditorFixture, TheChosenTextCodePageShowsAtOnceAndIsStored) {
  // The item's name and description in windows-1251: "Дом", "Камень".
  testing::WriteFile(Data() / "text/english/game/pro_item.msg",
                     gamekit::MsgText({{0, "\xC4\xEE\xEC", ""}, {1, "\xCA\xE0\xEC\xE5\xED\xFC", ""}}));
  mdi.reset();
  MakeEditor();
  mdi->Utilites().ConvertStrings = false;  // the texts are ANSI bytes as they stand
  Open(WriteMap("two.map", TwoElevationMap()));
  ASSERT_TRUE(Env().HasMap());
  mapdoc::CObjSet& objects = Env().Document().Objects();
  objects.ForEachObject(0, [&](const mapdoc::RecordView& r) {
    if (r.RawHex() == gamedata::HexNumber(100, 100)) objects.Select(r.Pos());
  });
  Env().Controller().Selection().RefreshAfterSelectionChange();
  QTest::keyClick(Env().KeyControl, Qt::Key_Return);
  editing::TfrmProperties& props = *mdi->frmProperties;
  Env().SetPanelText(editing::kNamePanel, "\xC4\xEE\xEC");
  // The default page is windows-1252.
  EXPECT_EQ(props.lblMSG1->text(), QString::fromUtf16(u"\u00C4\u00EE\u00EC"));

  QTimer::singleShot(0, [&] {
    QComboBox* pages = mdi->frmConfig->cbCodePage;
    EXPECT_EQ(pages->currentData().toString(), "windows-1252");
    const int cyrillic = pages->findData("windows-1251");
    ASSERT_GE(cyrillic, 0);
    pages->setCurrentIndex(cyrillic);
    mdi->frmConfig->btnOK->click();
  });
  mdi->btnConfig->click();
  EXPECT_EQ(props.lblMSG1->text(), QString::fromUtf16(u"\u0414\u043E\u043C"));
  EXPECT_EQ(props.lblMSG2->toPlainText(), QString::fromUtf16(u"\u041A\u0430\u043C\u0435\u043D\u044C"));
  EXPECT_EQ(Env().PanelText(editing::kNamePanel), QString::fromUtf16(u"\u0414\u043E\u043C"));

  // Stored: the next editor starts with it.
  mdi.reset();
  gamedata::SetGameTextCodePage("CP1252");
  MakeEditor();
  EXPECT_EQ(gamedata::GameTextDecoder().CodePage(), "windows-1251");
  EXPECT_EQ(mdi->Utilites().AnsiCodePage, "windows-1251");
}

}  // namespace
}  // namespace zorvil::core
