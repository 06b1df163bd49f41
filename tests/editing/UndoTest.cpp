// The undo snapshot through the safe writer: a good write holds the map as
// held, a failed one leaves no snapshot at all (neither the new one, half
// written, nor the older one, which would bring back a stale map).
#include "editing/Undo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mapdoc/FailingFileOps.h"
#include "mapdoc/MapFixtures.h"
#include "support/TestSupport.h"

namespace zorvil::editing {
namespace {

using mapdoc::testing::FailingFileOps;
using mapdoc::testing::FailureCase;
using mapdoc::testing::MapBuilder;
using mapdoc::testing::MapObject;

TEST(UndoTest, ASnapshotIsWrittenWholeOrNotAtAll) {
  MapBuilder built(20);
  built.Name("UNDO.MAP").Elevations(1).Add(0, MapObject::Wall(1).At(1, 1));
  mapdoc::MapDocument doc(mapdoc::Prototypes{built.SubtypeLookup(), {}});
  mapdoc::testing::LoadBuilt(doc, built);
  uint32_t number = 0;
  doc.Objects().First(0, number);
  doc.Objects().Select();  // the snapshot keeps selection marks as held
  testing::TempDir dir;
  const std::filesystem::path path = dir / "Undo" / "undo.dat";

  ASSERT_FALSE(WriteUndoSnapshot(doc, path));  // the folder is made
  EXPECT_EQ(ReadUndoSnapshot(path), doc.Snapshot());

  for (const FailureCase& c : mapdoc::testing::FailureCases()) {
    SCOPED_TRACE(c.name);
    testing::WriteFile(path, std::string("an older snapshot"));
    FailingFileOps ops(c.step, c.error);
    const std::optional<std::string> error = WriteUndoSnapshot(doc, path, ops);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "Cannot save map \"" + path.string() + "\": " + std::strerror(c.error));
    EXPECT_FALSE(ReadUndoSnapshot(path));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Undo"));
  }
}

}  // namespace
}  // namespace zorvil::editing
