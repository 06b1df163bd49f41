/*
 * Checks how settings are read from and written to an INI file with registry-style keys, and how a
 * critter file name is matched to a suffix number. Store() writes the INI text, ReadSettings()
 * fills the public fields from it, and the Reg functions handle single values. Errors go to a
 * RecordingMessages object, so a test can count them and can also prove that a case stays silent.
 */
#include "gamedata/Utilites.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace zorvil::gamedata {
namespace {

using testing::RecordingMessages;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

// A settings store and a start folder of its own for each test.
struct SettingsFixture : ::testing::Test {
  TempDir dir;
  // Built from dir, so it has to be declared after it.
  std::filesystem::path ini = dir / "settings.ini";
  RecordingMessages messages;

  void Store(const std::string& text) { WriteFile(ini, text); }
};

TEST_F(SettingsFixture, FirstRunGivesDefaultsWithoutMessages) {
  // StartDir is taken from the current folder, so the test moves into its own one first.
  ScopedCurrentDir cwd(dir.Path());
  CUtilites u(messages, ini);
  u.ReadSettings();
  EXPECT_EQ(u.StartDir, dir.Path().string());
  EXPECT_EQ(u.GameDir, "");
  // Without a data path the folder is GameDir plus "/data", and GameDir is empty here.
  EXPECT_EQ(u.DataDir, "/data");
  EXPECT_TRUE(u.ConvertStrings);
  EXPECT_FALSE(u.AllowBlockedPlacement);
  EXPECT_EQ(u.OemCodePage, "CP437");
  EXPECT_EQ(u.AnsiCodePage, "CP1252");
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SettingsFixture, GamePathWithoutDataPathDerivesDataDir) {
  Store("[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Vesk\\zorvil\\GamePath=/games/c2\nSOFTWARE\\Vesk\\zorvil\\ConvertStrings=0\n");
  CUtilites u(messages, ini);
  u.ReadSettings();
  EXPECT_EQ(u.GameDir, "/games/c2");
  EXPECT_EQ(u.DataDir, "/games/c2/data");
  EXPECT_FALSE(u.ConvertStrings);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SettingsFixture, GameKeyAloneSuppliesGameDirAndNothingIsWrittenBack) {
  Store("[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Tolvastra\\Cindral2\\1.0\\DestPath=/opt/cindral2\n");
  const std::string before = testing::ReadText(ini);
  CUtilites u(messages, ini);
  u.ReadSettings();
  EXPECT_EQ(u.GameDir, "/opt/cindral2");
  EXPECT_EQ(u.DataDir, "/opt/cindral2/data");
  EXPECT_TRUE(u.ConvertStrings);  // no editor key: default without a message
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(testing::ReadText(ini), before);
}

TEST_F(SettingsFixture, EditorKeyWithoutConvertStringsShowsOneErrorAndReadsTrue) {
  Store("[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Vesk\\zorvil\\GamePath=/g\nSOFTWARE\\Vesk\\zorvil\\DataPath=/d\n");
  CUtilites u(messages, ini);
  u.ReadSettings();
  EXPECT_EQ(u.DataDir, "/d");
  EXPECT_TRUE(u.ConvertStrings);
  // A missing ConvertStrings is an error only when the editor key exists, as it does here through
  // its two paths. Without that key the same default is used silently.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Error");
}

TEST_F(SettingsFixture, WritesRoundTripWithTheirKinds) {
  CUtilites u(messages, ini);
  // The comma checks that the value comes back as one string and is not split into a list.
  EXPECT_TRUE(u.RegWriteString(kEditorKey, "GamePath", "/games/with, comma"));
  EXPECT_TRUE(u.RegWriteBool(kEditorKey, "ConvertStrings", false));
  EXPECT_EQ(u.RegReadString(kEditorKey, "GamePath"), "/games/with, comma");
  EXPECT_FALSE(u.RegReadBool(kEditorKey, "ConvertStrings"));
  EXPECT_NE(testing::ReadText(ini).find("ConvertStrings=0"), std::string::npos);

  // A boolean of another kind is an error inside an existing key.
  EXPECT_TRUE(u.RegWriteString(kEditorKey, "Flag", "yes"));
  // The text is not interpreted as a boolean; the result is the default true, along with the one
  // message counted below.
  EXPECT_TRUE(u.RegReadBool(kEditorKey, "Flag"));
  EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(SettingsFixture, WriteToUnwritableStoreFailsWithAMessage) {
  // A plain file where the parent folder should be makes the path impossible to create, whatever
  // rights the user running the test has.
  WriteFile(dir / "blocked", std::string("a file where a folder should be"));
  CUtilites u(messages, dir / "blocked" / "settings.ini");
  EXPECT_FALSE(u.RegWriteString(kEditorKey, "GamePath", "/g"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Error");
}

TEST(CritterSuffixTest, FindsFirstOfEqualEntriesIgnoringCase) {
  struct Case {
    const char* name;
    int expected;
  };
  // 0 is the answer for a name without a match, such as the empty one. The last character of the
  // extension counts as well: bb.fr1 is found, BB.FR2 is not.
  const Case cases[] = {{"DF.FRM", 126}, {"bb.fr1", 23}, {"BH.FR5", 67}, {"BB.FR2", 0}, {"BJ.FRM", 0},
                        {"AA.FRM", 1},   {"rp.frm", 215}, {"", 0},        {"ZZ.FRM", 0}};
  for (const Case& c : cases) EXPECT_EQ(CUtilites::FindCritterSuffix(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace zorvil::gamedata
