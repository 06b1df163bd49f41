/*
 * Drives the settings dialog through its own buttons and fields inside a temporary folder, with
 * the folder picker and the message boxes replaced by recording doubles. A test queues the
 * picker's answers, clicks, and then compares the refusals, the picker titles, the controls and
 * the settings held by CUtilites. The answers must be queued before the click that uses them,
 * because an empty queue counts as cancel. Handlers are called directly where no open dialog is
 * needed; OK and Cancel are tested in a dialog shown modally. What was stored is checked by
 * reading the same ini file into a second CUtilites.
 */
#include "config/Config.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <functional>

#include "gamedata/Utilites.h"
#include "gamekit/DatWriter.h"
#include "support/TestSupport.h"

namespace zorvil::gamedata {
namespace {

using testing::RecordingMessages;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

// Answers the folder picker from a queue; cancels (empty) once the queue is used up.
class QueuedPicker : public FolderPicker {
 public:
  std::string BrowseForFolder(const std::string& title) override {
    // Recorded before the queue is looked at, so an opening that ends in cancel is counted too.
    titles.push_back(title);
    if (answers.empty()) return {};
    // Copied out first: pop_front destroys the element that front() refers to.
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<std::string> answers;
  std::vector<std::string> titles;
};

// A settings store, a start folder and the settings in use of their own for each test.
struct ConfigFixture : ::testing::Test {
  // The order of these members matters: cwd, ini, game and data are built from dir, and utilites
  // takes messages and ini. picker stands before utilites, which is given its address, and so
  // outlives it.
  TempDir dir;
  ScopedCurrentDir cwd{dir.Path()};
  std::filesystem::path ini = dir / "settings.ini";
  RecordingMessages messages;
  QueuedPicker picker;
  CUtilites utilites{messages, ini};
  std::filesystem::path game = dir / "game";
  std::filesystem::path data = dir / "data";

  ConfigFixture() {
    std::filesystem::create_directories(game);
    std::filesystem::create_directories(data);
    utilites.GameDir = game.string();
    utilites.DataDir = data.string();
    utilites.ConvertStrings = false;
    utilites.SetFolderPicker(&picker);
  }

  // The archive list as (name, size) pairs in the order shown, so comparing the result checks the
  // sorting as well.
  std::vector<std::pair<std::string, std::string>> Rows(const TfrmConfig& config) const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < config.lvDAT->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = config.lvDAT->topLevelItem(i);
      rows.emplace_back(row->text(0).toStdString(), row->text(1).toStdString());
    }
    return rows;
  }
};

// Shows the dialog modally and runs `inside` once it is open.
bool ShowAndDo(TfrmConfig& config, std::function<void()> inside) {
  // The zero timer fires only once an event loop runs, here the dialog's own. It must be set
  // before ShowConfig, which blocks until the dialog closes; `inside` therefore has to end by
  // clicking OK or Cancel, or the test hangs.
  QTimer::singleShot(0, &config, inside);
  return config.ShowConfig();
}

TEST(ConfigRoot, OnlyFileSystemRootsAreRoots) {
  struct Case {
    const char* folder;
    bool root;
  };
  // The path counts by where it leads: "/games/.." is the root again, while a trailing slash as in
  // "/games/" does not make a folder one. Empty and relative paths are not roots.
  const Case kCases[] = {{"/", true},        {"//", true}, {"/./", true},    {"/games/..", true},   {"/games", false},
                         {"/games/", false}, {"", false},  {"games", false}, {"/games/c2/", false}, {".", false}};
  for (const Case& c : kCases) EXPECT_EQ(TfrmConfig::IsRootFolder(c.folder), c.root) << c.folder;
}

TEST_F(ConfigFixture, RootIsRefusedAndThePickerOpensAgainForEitherFolder) {
  struct Case {
    const char* title;
    std::function<void(TfrmConfig&)> click;
    std::function<QLineEdit*(TfrmConfig&)> edit;
  };
  const Case kCases[] = {
      {"Select Cindral directory", &TfrmConfig::btnBrowseClick, [](TfrmConfig& c) { return c.edGameDir; }},
      {"Select local data directory", &TfrmConfig::btnBrowse2Click, [](TfrmConfig& c) { return c.edDataDir; }},
  };
  const std::string chosen = (dir / "chosen").string();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    // A new dialog for each case, so the folder chosen in one cannot show up in the other.
    TfrmConfig config(utilites);
    config.FillControls();
    const QString before = c.edit(config)->text();
    messages.messages.clear();
    picker.titles.clear();

    // Two roots, then a real folder: two refusals and three pickers.
    picker.answers = {"/", "/", chosen};
    c.click(config);
    ASSERT_EQ(messages.messages.size(), 2u);
    for (const auto& m : messages.messages) {
      EXPECT_EQ(m.caption, "Error");
      EXPECT_EQ(m.text, "Cannot be main directory");
    }
    // Three openings: "/" refused, "/" refused, then the accepted folder, each under the same
    // title.
    EXPECT_EQ(picker.titles, std::vector<std::string>(3, c.title));
    EXPECT_EQ(c.edit(config)->text().toStdString(), chosen);

    // A root and then cancel: one refusal, the folder as it was.
    messages.messages.clear();
    c.edit(config)->setText(before);
    // The refusal opens the picker a second time; the queue is empty by then, which cancels.
    picker.answers = {"/"};
    c.click(config);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(c.edit(config)->text(), before);
  }
}

TEST_F(ConfigFixture, ArchiveListShowsDatFilesOfTheChosenGameFolder) {
  // One archive of each writer's format, so the list is shown to take both.
  const std::vector<uint8_t> master = gamekit::DatWriter2{}.Add("COLOR.PAL", std::string(768, '\1')).Bytes();
  const std::vector<uint8_t> critter = gamekit::DatWriter1{}.Add("ART\\CRITTERS\\A.FRM", "frm").Bytes();
  const std::filesystem::path other = dir / "other";
  WriteFile(other / "master.dat", master);
  WriteFile(other / "CRITTER.DAT", critter);
  WriteFile(other / "readme.txt", std::string("not an archive"));
  // Two near misses: ".dat" in the middle of a name, and below a folder whose name ends in it.
  WriteFile(other / "patch000.dat.bak", std::string("old"));
  std::filesystem::create_directories(other / "saves.dat");

  TfrmConfig config(utilites);
  config.FillControls();
  EXPECT_EQ(config.lvDAT->columnCount(), 2);
  EXPECT_EQ(config.lvDAT->headerItem()->text(0), "File Name");
  EXPECT_EQ(config.lvDAT->headerItem()->text(1), "Size");
  EXPECT_TRUE(Rows(config).empty()) << "the game folder holds no archives";

  picker.answers = {other.string()};
  config.btnBrowseClick();
  // CRITTER.DAT comes before master.dat although it was written second, and its upper-case
  // extension counts. Sizes are plain byte counts.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"CRITTER.DAT", std::to_string(critter.size())},
      {"master.dat", std::to_string(master.size())},
  };
  EXPECT_EQ(Rows(config), expected);

  // Choosing a data folder leaves the list alone; a game folder that is gone empties it.
  picker.answers = {data.string()};
  config.btnBrowse2Click();
  EXPECT_EQ(Rows(config), expected);
  // This folder was never created; the old rows must not stay behind.
  picker.answers = {(dir / "missing").string()};
  config.btnBrowseClick();
  EXPECT_TRUE(Rows(config).empty());
}

TEST_F(ConfigFixture, OkStoresTheSettingsAndKeepsTheFoldersInUseUntilTheNextStart) {
  const std::string newGame = (dir / "newgame").string();
  const std::string newData = (dir / "newdata").string();
  TfrmConfig config(utilites);
  EXPECT_FALSE(config.FoldersChanged());

  const bool accepted = ShowAndDo(config, [&] {
    EXPECT_EQ(config.edGameDir->text().toStdString(), game.string());
    EXPECT_EQ(config.edDataDir->text().toStdString(), data.string());
    EXPECT_FALSE(config.chb->isChecked());
    // Taken in order, so the game folder's button has to be clicked before the data folder's.
    picker.answers = {newGame, newData};
    config.btnBrowse->click();
    config.btnBrowse2->click();
    config.chb->setChecked(true);
    config.cbAllow->setChecked(true);
    config.btnOK->click();
  });
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(messages.messages.empty());

  // Stands for the next start: it knows only what the ini file holds.
  CUtilites next(messages, ini);
  next.ReadSettings();
  EXPECT_EQ(next.GameDir, newGame);
  EXPECT_EQ(next.DataDir, newData);
  EXPECT_TRUE(next.ConvertStrings);
  EXPECT_FALSE(next.AllowBlockedPlacement) << "the placement option is never stored";

  // The running settings keep both folders but take over the two check boxes at once.
  EXPECT_EQ(utilites.GameDir, game.string());
  EXPECT_EQ(utilites.DataDir, data.string());
  EXPECT_TRUE(utilites.ConvertStrings);
  EXPECT_TRUE(utilites.AllowBlockedPlacement);
  EXPECT_TRUE(config.FoldersChanged());
  EXPECT_EQ(config.StoredGameDir(), newGame);
  EXPECT_EQ(config.StoredDataDir(), newData);

  // The next showing offers the stored folders; choosing the ones in use again
  // means no restart is pending.
  const bool again = ShowAndDo(config, [&] {
    EXPECT_EQ(config.edGameDir->text().toStdString(), newGame);
    EXPECT_EQ(config.edDataDir->text().toStdString(), newData);
    EXPECT_TRUE(config.chb->isChecked());
    picker.answers = {game.string(), data.string()};
    config.btnBrowse->click();
    config.btnBrowse2->click();
    config.btnOK->click();
  });
  EXPECT_TRUE(again);
  EXPECT_FALSE(config.FoldersChanged());
}

TEST_F(ConfigFixture, CancelChangesNothingButTheAllowBoxKeepsItsState) {
  const std::string before = testing::ReadText(ini);
  TfrmConfig config(utilites);
  const bool accepted = ShowAndDo(config, [&] {
    EXPECT_FALSE(config.cbAllow->isChecked()) << "unticked at the first showing";
    picker.answers = {(dir / "elsewhere").string()};
    config.btnBrowse->click();
    config.chb->setChecked(true);
    config.cbAllow->setChecked(true);
    config.btnCancel->click();
  });
  EXPECT_FALSE(accepted);
  // The tick made before Cancel stays in the box but does not reach the settings.
  EXPECT_FALSE(utilites.AllowBlockedPlacement);
  EXPECT_FALSE(utilites.ConvertStrings);
  EXPECT_FALSE(config.FoldersChanged());
  EXPECT_EQ(testing::ReadText(ini), before);

  const bool ok = ShowAndDo(config, [&] {
    // Only this box survives the cancelled showing; the folder and the other box are filled from
    // the settings again.
    EXPECT_TRUE(config.cbAllow->isChecked());
    EXPECT_EQ(config.edGameDir->text().toStdString(), game.string());
    EXPECT_FALSE(config.chb->isChecked());
    config.btnOK->click();
  });
  EXPECT_TRUE(ok);
  // OK alone applies the tick left over from the cancelled showing.
  EXPECT_TRUE(utilites.AllowBlockedPlacement);
}

}  // namespace
}  // namespace zorvil::gamedata
