/*
 * Checks the main window from its construction to its configuration and About dialogs. Each test
 * builds a TfrmMDI from services that point into a temporary folder, so settings, log and data
 * lookups stay there and messages are recorded instead of shown. Files the window reads at the
 * start have to be written before it is made. Modal dialogs are answered by a zero timer set
 * before the click that opens them, because that click returns only after the dialog has closed.
 */
#include "core/Mdi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <QCheckBox>
#include <QPushButton>

#include "config/Config.h"
#include "mainwindow/About.h"
#include "mainwindow/Change.h"
#include "mainwindow/Info.h"
#include "support/TestSupport.h"

namespace zorvil::core {
namespace {

// The window gets a pointer to the recorder here, so the fixture has to outlive it; the tests keep
// the window in a local variable, which is gone before the fixture is.
struct MdiFixture : ::testing::Test {
  testing::TempDir dir;
  testing::RecordingMessages messages;

  // The services of an editor in the fixture's folder; `folders` answers the folder picker.
  MdiServices Services(gamedata::FolderPicker* folders = nullptr) {
    MdiServices services;
    services.messages = &messages;
    services.folders = folders;
    services.settingsFile = dir / "settings.ini";
    services.exeDir = dir.Path();
    services.logFallbackDir = dir / "fallback";
    return services;
  }
  std::unique_ptr<TfrmMDI> Make() { return std::make_unique<TfrmMDI>(Services()); }
};

// A folder picker that gives the queued folders.
struct QueuedFolders : gamedata::FolderPicker {
  // Gives the folders in order, one per call. An empty string, returned once the queue has run
  // out, stands for no folder picked.
  std::string BrowseForFolder(const std::string&) override {
    if (folders.empty()) return {};
    std::string folder = folders.front();
    folders.erase(folders.begin());
    return folder;
  }
  std::vector<std::string> folders;
};

TEST_F(MdiFixture, TheConfigurationButtonStoresTheChoicesAndPointsTheOpenDialog) {
  testing::ScopedCurrentDir cwd(dir.Path());
  // Declared before the window, which holds a pointer to it, and so destroyed after it.
  QueuedFolders folders;
  auto mdi = std::make_unique<TfrmMDI>(Services(&folders));
  std::filesystem::create_directories(dir / "mydata");
  folders.folders = {(dir / "mydata").string()};
  // The dialog is modal: its answers come once it shows.
  QTimer::singleShot(0, [&] {
    // Browse takes the queued folder into the data folder field; the choices are stored with OK.
    mdi->frmConfig->btnBrowse2Click();
    mdi->frmConfig->cbAllow->setChecked(true);
    mdi->frmConfig->btnOK->click();
  });
  mdi->btnConfig->click();
  EXPECT_TRUE(mdi->Utilites().AllowBlockedPlacement);
  EXPECT_EQ(mdi->OpenDialogFolder().toStdString(), (dir / "mydata").string() + "/maps");
  // A second settings object reads the file afresh, which shows that the folder was written and
  // not just kept in memory.
  gamedata::CUtilites reread(messages, dir / "settings.ini");
  reread.ReadSettings();
  EXPECT_EQ(reread.DataDir, (dir / "mydata").string());
}

// Folders given for one run (on the command line) are shown but not stored by
// an OK that changed nothing; a folder changed in the dialog is stored alone.
TEST_F(MdiFixture, OkStoresOnlyWhatWasChangedNotTheFoldersOfThisRun) {
  testing::ScopedCurrentDir cwd(dir.Path());
  QueuedFolders folders;
  MdiServices services = Services(&folders);
  // These two stand for folders given for this run. The dialog must show them, yet they must not
  // reach the settings file unless the user changes them there.
  services.gameDir = (dir / "run-game").string();
  services.dataDir = (dir / "run-data").string();
  auto mdi = std::make_unique<TfrmMDI>(services);
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(mdi->frmConfig->edGameDir->text().toStdString(), (dir / "run-game").string());
    mdi->frmConfig->btnOK->click();
  });
  mdi->btnConfig->click();
  {
    gamedata::CUtilites reread(messages, dir / "settings.ini");
    reread.ReadSettings();
    EXPECT_NE(reread.GameDir, (dir / "run-game").string());
    EXPECT_NE(reread.DataDir, (dir / "run-data").string());
  }

  std::filesystem::create_directories(dir / "mydata");
  folders.folders = {(dir / "mydata").string()};
  // The data folder alone is changed this time. The same OK must store it and still leave the
  // run's game folder out.
  QTimer::singleShot(0, [&] {
    mdi->frmConfig->btnBrowse2Click();
    mdi->frmConfig->btnOK->click();
  });
  mdi->btnConfig->click();
  gamedata::CUtilites reread(messages, dir / "settings.ini");
  reread.ReadSettings();
  EXPECT_NE(reread.GameDir, (dir / "run-game").string());
  EXPECT_EQ(reread.DataDir, (dir / "mydata").string());
}

TEST_F(MdiFixture, TheNameListsAdvanceTheProgressCountOncePerList) {
  testing::ScopedCurrentDir cwd(dir.Path());
  auto mdi = Make();
  // A value that the count would not reach by itself, so a run that stops at the palette can be
  // seen to leave it alone.
  mdi->ProgressCount = 99;
  mdi->InitResources();  // fails at the palette: no lists read
  EXPECT_EQ(mdi->ProgressCount, 99);
  testing::WriteFile(dir / "color.pal", std::vector<uint8_t>(768, 0));  // found in the start folder
  mdi->InitResources();
  // The count starts again from zero, 8 + 6 = 14, and is not added to the 99 set above.
  EXPECT_EQ(mdi->ProgressCount, 14);  // eight art lists and six prototype lists
}

TEST_F(MdiFixture, StartsWithOnlyTheFileToolBarUsable) {
  testing::ScopedCurrentDir cwd(dir.Path());
  // Written before the window is made, which reads it while being built. Only the game folder is
  // given, so the open dialog's folder is derived from it: /g becomes /g/data/maps.
  testing::WriteFile(dir / "settings.ini", std::string("[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Vesk\\zorvil\\GamePath=/g\n"
                                                       "SOFTWARE\\Vesk\\zorvil\\ConvertStrings=1\n"));
  auto mdi = Make();
  EXPECT_TRUE(mdi->windowTitle().startsWith("Zorvil "));
  EXPECT_TRUE(mdi->windowTitle().contains(ZORVIL_VERSION));
  EXPECT_TRUE(mdi->btnOpen->isEnabled());
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_FALSE(mdi->btnSaveAs->isEnabled());
  EXPECT_TRUE(mdi->btnConfig->isEnabled());
  EXPECT_EQ(mdi->btnOpen->toolTip(), "Open map file");
  EXPECT_EQ(mdi->btnAbout->toolTip(), "About zorvil");
  // The window has not been shown, so isVisible would be false for any tool bar in it. isHidden
  // tells whether the bar itself is hidden.
  EXPECT_TRUE(mdi->tbcurs->isHidden());
  EXPECT_TRUE(mdi->tbVis->isHidden());
  EXPECT_TRUE(mdi->tbPaint->isHidden());
  EXPECT_EQ(mdi->OpenDialogFolder(), "/g/data/maps");
  EXPECT_EQ(mdi->Cursor(kCursorCross).shape(), Qt::CrossCursor);
  EXPECT_EQ(mdi->Cursor(kCursorPen).shape(), Qt::BitmapCursor);
  EXPECT_TRUE(std::filesystem::exists(dir / "zorvil.log"));
  EXPECT_TRUE(messages.messages.empty());

  mdi->FormCreate();
  EXPECT_TRUE(mdi->isMaximized());
}

TEST_F(MdiFixture, PresetsFillTheListAndABadItemDoesNotStopTheStart) {
  testing::ScopedCurrentDir cwd(dir.Path());
  // "1x3" is not a number and the second section has no IDList. The bad item costs one message but
  // its preset still gets into the list, and the section without numbers ends up with the single
  // value -1.
  testing::WriteFile(dir / "DrawObject.ini", std::string("[Rocks]\nIDList=12, 1x3\n[Nothing]\n"));
  auto mdi = Make();
  ASSERT_EQ(mdi->PresetObj->count(), 2);
  EXPECT_EQ(mdi->PresetObj->itemText(0), "Rocks");
  EXPECT_EQ(mdi->PresetObj->itemText(1), "Nothing");
  EXPECT_EQ(mdi->PresetObj->currentIndex(), 0);
  EXPECT_EQ(mdi->Presets()[1].Numbers(), (std::vector<int32_t>{-1}));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "'1x3' is not a valid integer value");
}

TEST_F(MdiFixture, SmallWindowsExistFromTheStartAndAboutShowsTheVersion) {
  testing::ScopedCurrentDir cwd(dir.Path());
  auto mdi = Make();
  ASSERT_NE(mdi->fmChange, nullptr);
  ASSERT_NE(mdi->frmInfo, nullptr);
  // Both windows are created with the main window and stay hidden until they are needed.
  EXPECT_FALSE(mdi->fmChange->isVisible());
  EXPECT_FALSE(mdi->frmInfo->isVisible());

  QString shown;
  // The text is copied out while the box is open, since the box no longer exists once the click
  // returns. Accepting it is what lets the click return.
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<mainwindow::TAboutBox*>(QApplication::activeModalWidget());
    ASSERT_NE(about, nullptr);
    shown = about->ProductName->text();
    about->accept();
  });
  mdi->btnAbout->click();
  EXPECT_EQ(shown, mainwindow::ProductNameText(ZORVIL_VERSION));
  EXPECT_TRUE(shown.startsWith("Vesk Zorvil2 v. "));
  EXPECT_EQ(mdi->findChildren<mainwindow::TAboutBox*>().size(), 0);  // freed after closing
}

}  // namespace
}  // namespace zorvil::core
