#include "mapdoc/ScriptBuf.h"

#include <gtest/gtest.h>

#include "MapFixtures.h"

namespace zorvil::mapdoc::testing {
namespace {

// The scripts section of a built map, and the reader standing at its start.
std::vector<uint8_t> ScriptsSection(const MapBuilder& built) {
  const std::vector<uint8_t> bytes = built.Bytes();
  const MapLayout layout = built.Layout();
  return std::vector<uint8_t>(bytes.begin() + long(layout.scripts), bytes.begin() + long(layout.objects));
}

CScriptBuf ReadScripts(const std::vector<uint8_t>& section, size_t* end = nullptr) {
  gamedata::BeReader reader(section);
  CScriptBuf scripts;
  scripts.Read(reader);
  if (end) *end = reader.Offset();
  return scripts;
}

std::vector<uint8_t> Written(const CScriptBuf& scripts) {
  std::vector<uint8_t> out;
  scripts.WriteTo(out);
  return out;
}

TEST(ScriptBufTest, FiveZeroCountsAreTwentyBytes) {
  const std::vector<uint8_t> section = ScriptsSection(MapBuilder(20).Elevations(1));
  ASSERT_EQ(section.size(), 20u);
  EXPECT_EQ(Written(ReadScripts(section)), section);
}

TEST(ScriptBufTest, SlotSizesFollowTheKindsAndTheSectionIsWrittenBackInBlocks) {
  // Every kind, a full block of 16 in kind 4 and 17 entries (two blocks) in kind 1.
  MapBuilder built(20);
  built.Elevations(1).Script(0, 0, 5, {{1, 0x0A0B0C0D}, {15, 7}}).Script(2, 3, 6, {{16, 0x12345678}});
  for (uint32_t i = 0; i < 17; ++i) built.Script(1, i, int32_t(100 + i), {{17, i}});
  for (uint32_t i = 0; i < 16; ++i) built.Script(4, i, 200);
  built.Script(3, 41, 9);
  const std::vector<uint8_t> section = ScriptsSection(built);
  size_t end = 0;
  const CScriptBuf scripts = ReadScripts(section, &end);
  EXPECT_EQ(end, section.size());
  EXPECT_EQ(scripts.EntryCount(0), 1u);
  EXPECT_EQ(scripts.EntryCount(1), 17u);
  EXPECT_EQ(scripts.EntryCount(2), 1u);
  EXPECT_EQ(scripts.EntryCount(3), 1u);
  EXPECT_EQ(scripts.EntryCount(4), 16u);
  EXPECT_EQ(scripts.HighestNumber(1), 16);
  EXPECT_EQ(scripts.HighestNumber(3), 41);
  EXPECT_EQ(scripts.Entry(1, 16).size(), 72u);
  EXPECT_EQ(Word({scripts.Entry(1, 16).begin(), scripts.Entry(1, 16).end()}, 17 * 4), 16u);
  EXPECT_EQ(Word({scripts.Entry(2, 0).begin(), scripts.Entry(2, 0).end()}, 16 * 4), 0x12345678u);
  EXPECT_EQ(Written(scripts), section);

  // Kind 4 (16 entries): count, sixteen entries, footer 16, 0 and nothing more.
  const std::vector<uint8_t> out = Written(scripts);
  const size_t kind4 = out.size() - (4 + 16 * 64 + 8);
  EXPECT_EQ(Word(out, kind4), 16u);
  EXPECT_EQ(Word(out, out.size() - 8), 16u);
  EXPECT_EQ(Word(out, out.size() - 4), 0u);
}

TEST(ScriptBufTest, SeventeenEntriesGetAFilledSecondBlock) {
  MapBuilder built(20);
  built.Elevations(1);
  for (uint32_t i = 0; i < 17; ++i) built.Script(3, i, 1);
  const std::vector<uint8_t> out = Written(ReadScripts(ScriptsSection(built)));
  // Kinds 0-2 (three zero counts), then kind 3.
  size_t at = 12;
  EXPECT_EQ(Word(out, at), 17u);
  at += 4 + 16 * 64;
  EXPECT_EQ(Word(out, at), 16u);
  EXPECT_EQ(Word(out, at + 4), 0u);
  at += 8 + 64;
  for (size_t i = 0; i < 15 * 64; ++i) ASSERT_EQ(out[at + i], 0xCC) << i;
  at += 15 * 64;
  EXPECT_EQ(Word(out, at), 1u);
  EXPECT_EQ(Word(out, at + 4), 0u);
  EXPECT_EQ(Word(out, at + 8), 0u);  // kind 4
  EXPECT_EQ(out.size(), at + 12);
}

TEST(ScriptBufTest, DetachedEntriesAreDroppedOnceTheSectionChanges) {
  MapBuilder withDetached(20);
  withDetached.Elevations(1).Script(3, 0, 4).Script(3, 1, -1).Script(3, 2, 8);
  CScriptBuf scripts = ReadScripts(ScriptsSection(withDetached));
  EXPECT_EQ(scripts.EntryCount(3), 3u);
  EXPECT_EQ(scripts.LiveCount(3), 2u);
  // Unchanged, the section goes out as read.
  EXPECT_EQ(Written(scripts), ScriptsSection(withDetached));

  // Detaching one more writes the live entries only; the numbers of the rest stay.
  scripts.SetScriptIndex(0x03000000, CScriptBuf::kNoScript);
  MapBuilder last(20);
  last.Elevations(1).Script(3, 2, 8);
  EXPECT_EQ(Written(scripts), ScriptsSection(last));
}

TEST(ScriptBufTest, CreateScriptNumbersAboveTheHighestAndBindsByIdentifier) {
  MapBuilder built(20);
  built.Elevations(1).Script(3, 41, 2).Script(3, 7, 3);
  CScriptBuf scripts = ReadScripts(ScriptsSection(built));
  EXPECT_EQ(scripts.CreateScript(4), 0x04000000u);  // a kind with no entries starts at 0
  EXPECT_EQ(scripts.CreateScript(3), 0x0300002Au);  // 41 + 1
  EXPECT_EQ(scripts.HighestNumber(3), 42);
  const auto created = scripts.Entry(3, 2);
  EXPECT_EQ(Word({created.begin(), created.end()}, 0), 0x0300002Au);
  EXPECT_EQ(Word({created.begin(), created.end()}, 12), 0xFFFFFFFFu);
  EXPECT_EQ(scripts.LiveCount(3), 2u);  // created entries are detached until bound

  scripts.SetScriptIndex(0x0300002A, 17);
  EXPECT_EQ(Word({scripts.Entry(3, 2).begin(), scripts.Entry(3, 2).end()}, 12), 17u);
  EXPECT_EQ(scripts.LiveCount(3), 3u);
  EXPECT_TRUE(scripts.HasScript(0x03000007));
  EXPECT_FALSE(scripts.HasScript(0x04000007));
  EXPECT_EQ(scripts.CreateScript(5), CScriptBuf::kNoScript);
}

TEST(ScriptBufTest, SlotsOfAnotherKindAndSurplusSlotsAreSkipped) {
  MapBuilder built(20);
  // Kind 3 says 2 but its block holds three entries, the middle one with first byte 4.
  built.Elevations(1).Script(3, 0, 1).Script(3, 1, 2, {{0, 0x04000001}}).Script(3, 2, 3).ScriptCount(3, 2);
  const CScriptBuf scripts = ReadScripts(ScriptsSection(built));
  ASSERT_EQ(scripts.EntryCount(3), 2u);
  EXPECT_EQ(Word({scripts.Entry(3, 1).begin(), scripts.Entry(3, 1).end()}, 0), 0x03000002u);
  EXPECT_EQ(scripts.EntryCount(4), 0u);
}

// Leftover bytes in empty slots, and an empty slot whose first byte makes it
// 72 bytes long, survive until an entry changes; then the section is written
// with live entries, 0xCC fillers and footers.
TEST(ScriptBufTest, LeftoverFillerBytesAreKeptUntilAnEntryChanges) {
  MapBuilder built(20);
  built.Elevations(1).Script(0, 1, 5);
  std::vector<uint8_t> section = ScriptsSection(built);
  // Kind 0: its count, the entry (64 bytes), then 15 filler slots of 64 bytes.
  const size_t fillers = 4 + 64;
  for (size_t i = 0; i < 15 * 64; ++i) section[fillers + i] = uint8_t(0x40 + i % 7);
  section[fillers] = 1;  // the first empty slot is 72 bytes long
  section.insert(section.begin() + long(fillers + 64), {9, 8, 7, 6, 5, 4, 3, 2});
  size_t end = 0;
  CScriptBuf scripts = ReadScripts(section, &end);
  EXPECT_EQ(end, section.size());
  EXPECT_TRUE(scripts.AsRead());
  EXPECT_EQ(Written(scripts), section);

  scripts.SetScriptIndex(0x00000001, 5);  // the same index: nothing changes
  EXPECT_EQ(Written(scripts), section);
  scripts.SetScriptIndex(0x00000001, 7);
  MapBuilder changed(20);
  changed.Elevations(1).Script(0, 1, 7);
  EXPECT_EQ(Written(scripts), ScriptsSection(changed));
}

TEST(ScriptBufTest, CountsAndBlocksBeyondTheDataAreRefused) {
  MapBuilder built(20);
  built.Elevations(1).Script(2, 0, 1);
  const std::vector<uint8_t> bytes = built.Bytes();
  const MapLayout layout = built.Layout();
  // Ends inside kind 2's block.
  std::string refusal =
      Refusal(built, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(layout.scripts + 8 + 500)));
  EXPECT_NE(refusal.find("the scripts of kind 2"), std::string::npos) << refusal;
  // Ends inside the count words.
  refusal = Refusal(built, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(layout.scripts + 2)));
  EXPECT_NE(refusal.find("file ends inside the scripts of kind 0"), std::string::npos) << refusal;
  // A count far beyond the file.
  refusal = Refusal(MapBuilder(20).Elevations(1).ScriptCount(1, 0x10000000));
  EXPECT_NE(refusal.find("count too large for the scripts of kind 1"), std::string::npos) << refusal;
  // A count of 17 with one block.
  refusal = Refusal(MapBuilder(20).Elevations(1).Script(0, 0, 1).ScriptCount(0, 17));
  EXPECT_NE(refusal.find("the scripts of kind 0"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
