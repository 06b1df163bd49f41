/*
 * Checks the set of problems a user has marked as ignored: how a mark is matched to a problem, and
 * how the set is written to its file, read back and removed.
 */
#include "mapcheck/IgnoreMarks.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace zorvil::mapcheck {
namespace {

// Elevation and prototype are fixed, so two samples are the same problem exactly when code and hex
// agree.
Problem Sample(const std::string& code, int32_t hex) {
  Problem p;
  p.code = code;
  p.elevation = 1;
  p.hex = hex;
  p.protoId = 0x03000001;
  return p;
}

TEST(IgnoreMarksTest, MarksSurviveASaveAndLoadAndAnEmptySetRemovesTheFile) {
  zorvil::testing::TempDir dir;
  const std::filesystem::path file = dir / "state" / "town.map.ignored";
  IgnoreMarks marks;
  EXPECT_TRUE(marks.Load(file));  // no file yet: no marks
  marks.Set(Sample("W03", 803), true);
  marks.Set(Sample("W01", 9), true);
  // The folder "state" does not exist yet, so Save has to create it along with the file.
  ASSERT_TRUE(marks.Save(file));

  IgnoreMarks read;
  ASSERT_TRUE(read.Load(file));
  EXPECT_EQ(read.Size(), 2u);
  EXPECT_TRUE(read.Has(Sample("W03", 803)));
  EXPECT_FALSE(read.Has(Sample("W03", 804)));  // another place is another problem

  read.Set(Sample("W03", 803), false);
  read.Set(Sample("W01", 9), false);
  // Saving an empty set succeeds by deleting the file, which Load then treats as no marks.
  ASSERT_TRUE(read.Save(file));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(IgnoreMarksTest, AFileThatCannotBeWrittenLeavesTheOldOne) {
  zorvil::testing::TempDir dir;
  const std::filesystem::path file = dir / "town.map.ignored";
  IgnoreMarks marks;
  marks.Set(Sample("E01", 1), true);
  ASSERT_TRUE(marks.Save(file));
  // The temporary file's name is taken by a folder: the write fails.
  std::filesystem::create_directories(file.string() + ".tmp");
  marks.Set(Sample("E02", 2), true);
  EXPECT_FALSE(marks.Save(file));
  IgnoreMarks read;
  // The file still holds E01 alone, although the set in memory already has both marks.
  ASSERT_TRUE(read.Load(file));
  EXPECT_EQ(read.Size(), 1u);
}

}  // namespace
}  // namespace zorvil::mapcheck
