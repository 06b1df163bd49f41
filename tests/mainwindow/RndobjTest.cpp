/*
 * Checks the presets of random objects from the list text up to the loaded file. The lower tests
 * split a list and draw from it. The loading tests write a small DrawObject.ini into a temporary
 * folder, call LoadDrawPresets and compare its parallel names and presets. Bad numbers come back
 * through the messages object and unreadable lines through the optional log callback, so both
 * channels are looked at.
 */
#include "mainwindow/Rndobj.h"

#include <gtest/gtest.h>

#include <map>

#include "support/TestSupport.h"

namespace zorvil::mainwindow {
namespace {

TEST(RndobjTest, SplitsLikeADelimitedStringList) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  // Spaces and tabs separate items as commas do, but the space after a comma adds no item: "5, 5,
  // 7" gives three, not five. Two commas in a row or a comma at the end do give an empty item, and
  // quotes keep "4 5" whole.
  const Case cases[] = {
      {"5, 5, 7", {"5", "5", "7"}},
      {"  1,2", {"1", "2"}},
      {"1 2\t3", {"1", "2", "3"}},
      {"1,,2", {"1", "", "2"}},
      {"1,", {"1", ""}},
      {"\"4 5\",6", {"4 5", "6"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitDelimited(c.text), c.items) << c.text;
}

TEST(RndobjTest, PickDrawsEachPositionWithEqualChance) {
  CRandomObj preset("5, 5, 7");
  // The fixed seed makes the 3000 draws repeatable.
  std::mt19937 random(1);
  std::map<int32_t, int> counts;
  for (int i = 0; i < 3000; ++i) ++counts[preset.Pick(random)];
  EXPECT_EQ(counts.size(), 2u);
  // Two of the three positions hold 5, so about 2000 of 3000 draws give it; a draw over distinct
  // numbers would give about 1500 and fail.
  EXPECT_NEAR(counts[5] / 3000.0, 2.0 / 3.0, 0.05);
  // A list with no items has nothing to draw and gives -1.
  EXPECT_EQ(CRandomObj("   ").Pick(random), -1);
}

TEST(RndobjTest, LoadsPresetsInFileOrderWithMissingListsAsMinusOne) {
  testing::TempDir dir;
  testing::WriteFile(
      dir / "DrawObject.ini",
      std::string("[Rocks]\r\nIDList=12,13\r\n[Empty]\r\nOther=1\r\n[Bushes]\r\nIDList=0\r\n[A]\r\nIDList=$20\r\n"));
  testing::RecordingMessages messages;
  const DrawPresets presets = LoadDrawPresets(dir / "DrawObject.ini", messages);
  EXPECT_EQ(presets.names, (std::vector<std::string>{"Rocks", "Empty", "Bushes", "A"}));
  ASSERT_EQ(presets.presets.size(), 4u);
  // $20 is read as hexadecimal, 32. A section without IDList and one whose list is 0 both end up
  // as the single number -1.
  EXPECT_EQ(presets.presets[0].Numbers(), (std::vector<int32_t>{12, 13}));
  EXPECT_EQ(presets.presets[1].Numbers(), (std::vector<int32_t>{-1}));
  EXPECT_EQ(presets.presets[2].Numbers(), (std::vector<int32_t>{-1}));
  EXPECT_EQ(presets.presets[3].Numbers(), (std::vector<int32_t>{32}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST(RndobjTest, BadItemsAreReportedOnceAndSkipped) {
  testing::TempDir dir;
  testing::WriteFile(dir / "DrawObject.ini", std::string("[A]\nIDList=1,two,3,\n[B]\nIDList=4,,5\n"));
  testing::RecordingMessages messages;
  const DrawPresets presets = LoadDrawPresets(dir / "DrawObject.ini", messages);
  // Only 'two' is reported. The empty items, after the last comma in A and between the commas in
  // B, are dropped without a message.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "'two' is not a valid integer value");
  EXPECT_EQ(presets.presets[0].Numbers(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(presets.presets[1].Numbers(), (std::vector<int32_t>{4, 5}));
}

// A byte-order mark before the first section does not cost that section, and
// lines that cannot be read are logged with their numbers and skipped.
TEST(RndobjTest, AByteOrderMarkIsSkippedAndUnreadableLinesAreLogged) {
  testing::TempDir dir;
  testing::WriteFile(dir / "DrawObject.ini",
                     std::string("\xEF\xBB\xBF[Rocks]\r\nIDList=12,13\r\nno value here\r\n[Broken\r\nIDList=9\r\n"
                                 "[Bushes]\r\nIDList=7\r\n"));
  testing::RecordingMessages messages;
  std::vector<std::string> logged;
  const DrawPresets presets =
      LoadDrawPresets(dir / "DrawObject.ini", messages, [&](const std::string& line) { logged.push_back(line); });
  EXPECT_EQ(presets.names, (std::vector<std::string>{"Rocks", "Bushes"}));
  ASSERT_EQ(presets.presets.size(), 2u);
  // The 9 under the unclosed [Broken header must not reach Rocks, the last section that was read:
  // everything up to the next good header is skipped.
  EXPECT_EQ(presets.presets[0].Numbers(), (std::vector<int32_t>{12, 13}));
  EXPECT_EQ(logged, (std::vector<std::string>{"DrawObject.ini: line 3 cannot be read: no value here",
                                              "DrawObject.ini: line 4 cannot be read: [Broken",
                                              "DrawObject.ini: line 5 cannot be read: IDList=9"}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST(RndobjTest, MissingFileGivesNoPresets) {
  testing::RecordingMessages messages;
  // A file that is not there is an ordinary case: empty presets and no message.
  const DrawPresets presets = LoadDrawPresets("/nonexistent/DrawObject.ini", messages);
  EXPECT_TRUE(presets.names.empty());
  EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace zorvil::mainwindow
