#include "mapdoc/MapDocument.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "FailingFileOps.h"
#include "MapFixtures.h"
#include "support/TestSupport.h"

namespace zorvil::mapdoc::testing {
namespace {

using zorvil::testing::ReadFile;
using zorvil::testing::TempDir;
using zorvil::testing::WriteFile;

// Everything a real map carries, for one version and elevation count.
MapBuilder RichMap(uint32_t version, int elevations, bool detachedScript) {
  MapBuilder map(version);
  map.Name("RICH.MAP").Elevations(elevations).GlobalVars({1, 2, 3}).LocalVars({0xFFFFFFFF, 5});
  map.HeaderWord(0x14, 0x11223344).HeaderWord(0x24, 7).HeaderWord(0x2C, 0x55).HeaderWord(0xE8, 0x99);
  map.Floor(0, 0, 0, 10).Roof(0, 99, 99, 11).Floor(elevations - 1, 50, 50, 12);
  map.Script(0, 1, 4).Script(1, 2, 5).Script(2, 3, 6).Script(4, 0, 7);
  for (uint32_t i = 0; i < 17; ++i) map.Script(3, i, int32_t(i + 20));
  if (detachedScript) map.Script(3, 30, -1);
  const int last = elevations - 1;
  // Elevation 0 stays empty when there are several: empty blocks before full ones.
  if (elevations == 1) map.Add(0, MapObject::Wall(1).At(0, 0));
  map.Add(
      last,
      MapObject::Critter(3)
          .At(10, 10)
          .Facing(2)
          .Script(0x04000000, 7)
          .Holding(2, MapObject::Item(ItemSubtype::Ammo, 4))
          .Holding(1, MapObject::Item(ItemSubtype::Container, 5).Holding(3, MapObject::Item(ItemSubtype::Drug, 6))));
  map.Add(last,
          MapObject::Item(ItemSubtype::Container, 5).At(11, 10).Holding(1, MapObject::Item(ItemSubtype::Weapon, 7)));
  map.Add(last, MapObject::ExitGrid(17).At(12, 10).Word(0x58, 42).Word(0x64, 3));
  map.Add(last, MapObject::Scenery(ScenerySubtype::LadderDown, 8).At(13, 10).Word(0x58, 0x1234));
  map.Add(last, MapObject::Scenery(ScenerySubtype::LadderUp, 9).At(14, 10));
  map.Add(last, MapObject::Scenery(ScenerySubtype::Portal, 10).At(15, 10).Word(0x58, 1));
  map.Add(last, MapObject::Scenery(ScenerySubtype::Elevator, 11).At(16, 10));
  map.Add(last, MapObject::Item(ItemSubtype::Key, 12).AtHex(0));
  return map;
}

TEST(MapDocumentTest, UnchangedMapsAreWrittenBackByteForByte) {
  for (uint32_t version : {19u, 20u}) {
    for (int elevations = 1; elevations <= 3; ++elevations) {
      SCOPED_TRACE("version " + std::to_string(version) + ", " + std::to_string(elevations) + " elevations");
      // A detached script entry too: unedited, the section is written as read.
      const MapBuilder read = RichMap(version, elevations, true);
      const MapBuilder& expected = read;
      MapDocument doc(Prototypes{read.SubtypeLookup(), {}});
      LoadBuilt(doc, read);
      EXPECT_EQ(doc.Map().ElevationCount(), elevations);
      EXPECT_EQ(doc.Snapshot(), expected.Bytes());

      TempDir dir;
      ASSERT_FALSE(doc.Save(dir / "rich.map"));
      EXPECT_EQ(ReadFile(dir / "rich.map"), expected.Bytes());  // the name field was RICH.MAP already
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
    }
  }
}

TEST(MapDocumentTest, EveryElevationLayoutOpensEditsAndSavesByteForByte) {
  // Every combination of the three elevation bits but the one that leaves none
  // (0x05: bit 0 says nothing), with and without the zero counts of the
  // missing elevations after the last present one.
  for (const uint32_t flags : {0x00u, 0x02u, 0x04u, 0x06u, 0x08u, 0x0Au, 0x0Cu, 0x05u}) {
    for (const bool absentCounts : {true, false}) {
      SCOPED_TRACE("flags " + std::to_string(flags) + (absentCounts ? "" : ", ending after the last block"));
      const gamedata::ElevationSet present = gamedata::ElevationSet::FromFlags(flags);
      MapBuilder built(20);
      built.Flags(flags).AbsentElevationCounts(absentCounts).Name("LAYERS.MAP");
      for (int e = 0; e < 3; ++e) {
        if (!present.Has(e)) continue;
        built.Floor(e, e, 10 + e, uint16_t(20 + e)).Roof(e, 99, 99, uint16_t(30 + e));
        built.Add(e, MapObject::Critter(3).At(10 + e, 10).Holding(1, MapObject::Item(ItemSubtype::Ammo, 4)));
        built.Add(e, MapObject::Wall(1).At(20, 20 + e));
      }
      MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
      LoadBuilt(doc, built);
      ASSERT_TRUE(SameBytes(doc.Snapshot(), built.Bytes()));
      EXPECT_EQ(doc.Objects().AbsentCountWords(), absentCounts ? 2 - present.Last() : 0);
      EXPECT_EQ(doc.Objects().TrailingBytes(), 0u);

      for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(doc.Map().HasElevation(e), present.Has(e)) << e;
        EXPECT_EQ(doc.Tiles().GetFloor(e, 100 * e + 10 + e), present.Has(e) ? 20 + e : 1) << e;
        const std::vector<Visit> visits = Walk(doc.Objects(), e);
        ASSERT_EQ(visits.size(), present.Has(e) ? 3u : 0u) << e;
        for (const Visit& v : visits) EXPECT_EQ(doc.Objects().View(v.pos)->Word(0x28), uint32_t(e));
        // Objects and tiles go only where the map has the elevation.
        EXPECT_EQ(doc.Objects().AddObject(50, 50, e, 3, 2, 0), present.Has(e)) << e;
        doc.Tiles().SetFloor(60, 60, e, 99);
      }
      const std::vector<uint8_t> edited = doc.Snapshot();
      const size_t tileBytes = size_t(present.Count()) * 40000;
      const MapLayout layout = built.Layout();
      EXPECT_EQ(edited.size(), built.Bytes().size() + size_t(present.Count()) * 88);
      EXPECT_EQ(layout.scripts - layout.tiles, tileBytes);

      MapDocument again(Prototypes{built.SubtypeLookup(), {}});
      ASSERT_FALSE(again.LoadBytes(edited, "edited.map"));
      EXPECT_EQ(again.Snapshot(), edited);
      for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(again.Objects().Count(e), present.Has(e) ? 3u : 0u) << e;
        EXPECT_EQ(again.Tiles().GetFloor(60, 100 * e + 60), present.Has(e) ? 99 : 1) << e;
      }
      EXPECT_EQ(again.Objects().AbsentCountWords(), doc.Objects().AbsentCountWords());
    }
  }
}

TEST(MapDocumentTest, AMissingElevationWithObjectsIsRefused) {
  MapBuilder built(20);
  built.Flags(0x04).Add(1, MapObject::Wall(1).At(1, 1));
  EXPECT_EQ(Refusal(built),
            "Cannot read map \"bad.map\": the objects section gives 1 object(s) to elevation 1, which the map leaves "
            "out (elevation flags 0x04)");
  // Elevation 2 of a flags-0x04 map needs the count word of elevation 1 before it.
  built = MapBuilder(20);
  built.Flags(0x04);
  std::vector<uint8_t> bytes = built.Bytes();
  bytes.resize(built.Layout().elevationCounts[1]);
  EXPECT_EQ(Refusal(built, bytes),
            "Cannot read map \"bad.map\": the objects section ends before the object count of elevation 1");
}

TEST(MapDocumentTest, SnapshotLoadsBackToTheSameMap) {
  const MapBuilder built = RichMap(20, 3, false);
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  doc.Tiles().SetFloor(1, 2, 1, 77);
  ASSERT_TRUE(doc.Objects().AddObject(40, 40, 2, 3, 1, 0));
  const std::vector<uint8_t> snapshot = doc.Snapshot();
  MapDocument copy(Prototypes{built.SubtypeLookup(), {}});
  ASSERT_FALSE(copy.LoadBytes(snapshot, "undo.dat"));
  EXPECT_EQ(copy.Snapshot(), snapshot);
  EXPECT_EQ(copy.Tiles().GetFloor(1, 102), 77);
}

// The selection marks are not written, and the selection stays as it was.
TEST(MapDocumentTest, SaveWritesTheNameAndNoSelectionAndKeepsTheSelection) {
  MapBuilder built(20);
  built.Name("OLD.MAP").Elevations(1).Add(0, MapObject::Wall(1).At(1, 1));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  uint32_t number = 0;
  doc.Objects().First(0, number);
  doc.Objects().Select();
  doc.Tiles().SelectArea(gamedata::TileLayer::Floor, 0, 0, 5, 5);
  TempDir dir;
  ASSERT_FALSE(doc.Save(dir / "village.map"));
  EXPECT_EQ(doc.Objects().SelectedCount(), 1);
  EXPECT_EQ(doc.Tiles().SelectionKind(), CTileSet::kFloorSelection);
  EXPECT_EQ(doc.Map().Name(), "VILLAGE.MAP");
  MapBuilder expected(20);
  expected.Name("VILLAGE.MAP").Elevations(1).Add(0, MapObject::Wall(1).At(1, 1));
  EXPECT_EQ(ReadFile(dir / "village.map"), expected.Bytes());
}

TEST(MapDocumentTest, FailedSaveReportsTheFileAndKeepsTheOldOne) {
  MapBuilder built(20);
  built.Name("KEEP.MAP").Elevations(1);
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  TempDir dir;

  // The folder does not exist.
  const auto missing = dir / "nowhere" / "a.map";
  std::optional<std::string> error = doc.Save(missing);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "Cannot save map \"" + missing.string() + "\": No such file or directory");
  EXPECT_EQ(doc.Map().Name(), "KEEP.MAP");  // the name field is put back

  // The target cannot be replaced (a folder with contents stands there).
  const auto blocked = dir / "blocked.map";
  std::filesystem::create_directory(blocked);
  WriteFile(blocked / "inside", std::string("x"));
  error = doc.WriteFile(blocked);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("Cannot save map \"" + blocked.string() + "\": "), std::string::npos) << *error;
  EXPECT_EQ(ReadFile(blocked / "inside"), std::vector<uint8_t>{'x'});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left

  // An existing map is replaced only by a complete file and keeps its permissions.
  const auto existing = dir / "old.map";
  WriteFile(existing, std::string("old contents"));
  std::filesystem::permissions(existing, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_FALSE(doc.WriteFile(existing));
  EXPECT_EQ(ReadFile(existing), built.Bytes());
  EXPECT_EQ(std::filesystem::status(existing).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each step of the safe writer fails in turn, over an existing map and for a
// new one: the file on disk is as it was, nothing else is left in the folder,
// and the map in memory is still the edited, modified map.
TEST(MapDocumentTest, AFailedStepOfTheSaveLeavesTheOldFileAndTheMapAsTheyWere) {
  MapBuilder built(20);
  built.Name("OLD.MAP").Elevations(1).Add(0, MapObject::Wall(1).At(1, 1));
  MapBuilder onDisk(20);
  onDisk.Name("VILLAGE.MAP").Elevations(1).Floor(0, 5, 5, 3);
  for (const FailureCase& c : FailureCases()) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (existing ? ", over an existing map" : ", a new map"));
      MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
      LoadBuilt(doc, built);
      EditFloor(doc, 9);
      const std::vector<uint8_t> before = doc.Snapshot();
      TempDir dir;
      const auto target = dir / "village.map";
      if (existing) WriteFile(target, onDisk.Bytes());

      FailingFileOps ops(c.step, c.error);
      const std::optional<std::string> error = doc.Save(target, ops);
      ASSERT_TRUE(error);
      EXPECT_EQ(*error, "Cannot save map \"" + target.string() + "\": " + std::strerror(c.error));
      if (existing) {
        EXPECT_EQ(ReadFile(target), onDisk.Bytes());
      }
      EXPECT_EQ(FilesIn(dir.Path()), existing ? std::vector<std::string>{"village.map"} : std::vector<std::string>{});
      EXPECT_EQ(doc.Snapshot(), before);
      EXPECT_EQ(doc.Map().Name(), "OLD.MAP");
      EXPECT_TRUE(doc.Modified());  // Save stays enabled
    }
  }
}

TEST(MapDocumentTest, TheSaveSyncsTheFolderAfterTheRenameAndKeepsTheOldMapUntilThen) {
  MapBuilder built(20);
  built.Name("VILLAGE.MAP").Elevations(1).Add(0, MapObject::Wall(1).At(1, 1));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  TempDir dir;
  const auto target = dir / "village.map";
  WriteFile(target, std::string("old contents"));
  FailingFileOps ops;
  ASSERT_FALSE(doc.Save(target, ops));
  EXPECT_EQ(ops.calls, (std::vector<std::string>{"CreateTemp", "Write", "Sync", "Close", "Link", "Rename", "SyncFolder",
                                                 "Remove"}));
  EXPECT_EQ(ReadFile(target), built.Bytes());
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"village.map"});

  // A file system without hard links still takes the save.
  WriteFile(target, std::string("old contents"));
  FailingFileOps noLinks(FailingFileOps::Step::Link, EPERM);
  ASSERT_FALSE(doc.Save(target, noLinks));
  EXPECT_EQ(ReadFile(target), built.Bytes());
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"village.map"});
}

TEST(MapDocumentTest, SavingThroughALinkWritesTheLinkedMapAndKeepsTheLink) {
  MapBuilder built(20);
  built.Name("LINKED.MAP").Elevations(1);
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  TempDir dir;
  std::filesystem::create_directories(dir / "store" / "maps");
  const auto target = dir / "store" / "maps" / "linked.map";
  WriteFile(target, std::string("old contents"));
  // A relative link to a relative link: both are followed.
  std::filesystem::create_symlink("store/maps/linked.map", dir / "middle.map");
  std::filesystem::create_symlink("middle.map", dir / "linked.map");
  ASSERT_FALSE(doc.Save(dir / "linked.map"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "linked.map"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "middle.map"));
  EXPECT_EQ(ReadFile(target), built.Bytes());
  // No temporary file left beside the link or the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "store" / "maps"), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

// The replaced map keeps its owner, group and extended attributes (as far as
// the user may set them: a test run as root sets any owner).
TEST(MapDocumentTest, ASaveKeepsTheOwnerGroupAndExtendedAttributes) {
  MapBuilder built(20);
  built.Name("OWNED.MAP").Elevations(1);
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  TempDir dir;
  const auto target = dir / "owned.map";
  WriteFile(target, std::string("old contents"));
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
  }
  const char note[] = "kept";
  const bool attributes = ::setxattr(target.c_str(), "user.zorvil.note", note, 4, 0) == 0;
  struct stat before {};
  ASSERT_EQ(::stat(target.c_str(), &before), 0);

  ASSERT_FALSE(doc.Save(target));
  EXPECT_EQ(ReadFile(target), built.Bytes());
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (root) {
    EXPECT_EQ(after.st_uid, 1234u);
  }
  if (attributes) {
    char value[8] = {};
    EXPECT_EQ(::getxattr(target.c_str(), "user.zorvil.note", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
  }
}

// A map with a second hard link is rewritten in place, so both names see the
// new bytes; a rewrite that fails puts the old bytes back, and nothing is left
// beside the map either way.
TEST(MapDocumentTest, AMapWithSeveralHardLinksIsRewrittenSoEveryLinkSeesTheSave) {
  MapBuilder built(20);
  built.Name("LINKED.MAP").Elevations(1).Add(0, MapObject::Wall(1).At(1, 1));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  LoadBuilt(doc, built);
  TempDir dir;
  const auto target = dir / "linked.map";
  const auto other = dir / "other-name.map";
  const std::string oldContents = "old contents, longer than nothing at all";
  struct Case {
    FailingFileOps::Step step;
    bool saved;
    const char* name;
  };
  const Case kCases[] = {
      {FailingFileOps::Step::None, true, "the rewrite succeeds"},
      {FailingFileOps::Step::OpenExisting, false, "the file cannot be opened for the rewrite"},
      {FailingFileOps::Step::FirstTruncate, false, "the rewrite fails after writing the new bytes"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(target);
    std::filesystem::remove(other);
    WriteFile(target, oldContents);
    std::filesystem::create_hard_link(target, other);
    FailingFileOps ops(c.step, EIO);
    const std::optional<std::string> error = doc.Save(target, ops);
    EXPECT_EQ(!error, c.saved);
    const std::vector<uint8_t> expected =
        c.saved ? built.Bytes() : std::vector<uint8_t>(oldContents.begin(), oldContents.end());
    EXPECT_EQ(ReadFile(target), expected);
    EXPECT_EQ(ReadFile(other), expected);
    EXPECT_EQ(std::filesystem::hard_link_count(target), 2u);
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"linked.map", "other-name.map"}));
  }
}

TEST(MapDocumentTest, RefusedMapLeavesTheHeldMapAsItWas) {
  MapBuilder good(20);
  good.Name("GOOD.MAP").Elevations(1).Add(0, MapObject::Wall(1).At(1, 1));
  MapDocument doc(Prototypes{good.SubtypeLookup(), {}});
  LoadBuilt(doc, good);
  EXPECT_EQ(doc.Objects().Total(), 1u);
  int notices = 0;
  doc.Subscribe([&notices](unsigned) { ++notices; });

  MapBuilder bad(20);
  bad.Elevations(1).Add(0, MapObject::Wall(1).At(1, 1)).Add(0, MapObject::Item(ItemSubtype::Drug, 99).Unlisted());
  EXPECT_TRUE(doc.LoadBytes(bad.Bytes(), "bad.map"));
  EXPECT_EQ(doc.Map().Name(), "GOOD.MAP");
  EXPECT_EQ(doc.Snapshot(), good.Bytes());
  EXPECT_EQ(notices, 0);

  TempDir dir;
  const std::optional<std::string> missing = doc.Load(dir / "absent.map");
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, "Cannot open map \"" + (dir / "absent.map").string() + "\": No such file or directory");
  WriteFile(dir / "short.map", std::vector<uint8_t>(10, 0));
  EXPECT_EQ(doc.Load(dir / "short.map").value_or(""),
            "Cannot read map \"" + (dir / "short.map").string() + "\": file ends inside the map header at offset 0");
  EXPECT_EQ(doc.Map().Name(), "GOOD.MAP");
}

// Damaged copies of a rich map are refused or loaded, never read past their end;
// a loaded one can be walked, edited and written.
TEST(MapDocumentTest, DamagedMapsNeverReadOutsideTheirBytes) {
  const MapBuilder built = RichMap(19, 3, true);
  const std::vector<uint8_t> bytes = built.Bytes();
  const size_t objects = built.Layout().objects;
  auto exercise = [&](const std::vector<uint8_t>& damaged) {
    MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
    if (doc.LoadBytes(damaged, "damaged.map")) return;
    for (int e = 0; e < doc.Map().ElevationCount(); ++e) Walk(doc.Objects(), e);
    doc.Objects().AddObject(1, 1, 0, 3, 1, 0);
    EXPECT_FALSE(doc.Snapshot().empty());
  };
  for (size_t cut = objects - 2000; cut < bytes.size(); cut += 7)
    exercise(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
  uint32_t seed = 12345;
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> damaged = bytes;
    for (int flips = 0; flips < 3; ++flips) {
      seed = seed * 1103515245u + 12345u;
      damaged[objects + (seed >> 8) % (bytes.size() - objects)] = uint8_t(seed >> 3);
    }
    exercise(damaged);
  }
}

TEST(MapDocumentTest, ModifiedAndDeleteSnapshotFollowEditsLoadsAndSaves) {
  MapBuilder built(20);
  built.Elevations(1).Add(0, MapObject::Wall(1).At(1, 1));
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  EXPECT_FALSE(doc.Modified());
  EXPECT_FALSE(doc.DeleteSnapshotKept());
  LoadBuilt(doc, built);
  EXPECT_FALSE(doc.Modified());

  // A deletion offers the snapshot; any later edit gives it up.
  EditFloor(doc, 7, 3, true);
  EXPECT_TRUE(doc.Modified());
  EXPECT_TRUE(doc.DeleteSnapshotKept());
  EditFloor(doc, 8);
  EXPECT_TRUE(doc.Modified());
  EXPECT_FALSE(doc.DeleteSnapshotKept());

  // A failed save or a refused load changes neither flag.
  EditFloor(doc, 9, 3, true);
  TempDir dir;
  EXPECT_TRUE(doc.Save(dir / "nowhere" / "a.map"));
  EXPECT_TRUE(doc.LoadBytes(std::vector<uint8_t>(10, 0), "short.map"));
  EXPECT_TRUE(doc.Modified());
  EXPECT_TRUE(doc.DeleteSnapshotKept());

  // A successful save clears both, and so does every successful load.
  ASSERT_FALSE(doc.Save(dir / "a.map"));
  EXPECT_FALSE(doc.Modified());
  EXPECT_FALSE(doc.DeleteSnapshotKept());
  for (int load = 0; load < 2; ++load) {
    EditFloor(doc, uint16_t(10 + load), 3, true);
    ASSERT_TRUE(doc.Modified() && doc.DeleteSnapshotKept());
    if (load == 0) {
      ASSERT_FALSE(doc.Load(dir / "a.map"));
    } else {
      ASSERT_FALSE(doc.LoadBytes(built.Bytes(), "snapshot"));
    }
    EXPECT_FALSE(doc.Modified()) << load;
    EXPECT_FALSE(doc.DeleteSnapshotKept()) << load;
  }
}

// The deletion snapshot read back as the editor's Undo button does: the map
// as it stood before the deletion, in one scope that becomes a step.
void RestoreSnapshot(MapDocument& doc, const std::vector<uint8_t>& snapshot) {
  EditScope edit(doc, "Restore deleted", kChangeAll);
  ASSERT_FALSE(doc.RestoreBytes(snapshot, "undofile"));
  doc.Objects().DeselectAll();
  edit.Commit();
}

// A restore that writes exactly the bytes of the map's file makes the map
// unmodified (that position is the saved state); any other byte, or a map
// whose file bytes are not known, leaves it modified.
TEST(MapDocumentTest, ARestoreBackToTheFilesBytesIsNotAModification) {
  MapBuilder built(20);
  built.Elevations(1).Add(0, MapObject::Wall(1).At(1, 1)).Add(0, MapObject::Wall(1).At(3, 1));
  TempDir dir;
  const std::filesystem::path path = dir / "a.map";
  WriteFile(path, built.Bytes());
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  ASSERT_FALSE(doc.Load(path));
  const auto deleteFirst = [&doc] {
    const std::vector<uint8_t> snapshot = doc.Snapshot();
    EditScope edit(doc, "Delete 1 object", kChangeRecords);
    uint32_t number = 0;
    doc.Objects().First(0, number);
    doc.Objects().Select();
    doc.Objects().DeleteSelected();
    edit.KeepDeleteSnapshot();
    edit.Commit();
    return snapshot;
  };

  // Loaded, deleted, restored: the file's bytes again, not modified; the saved position follows.
  std::vector<uint8_t> snapshot = deleteFirst();
  ASSERT_TRUE(doc.Modified());
  RestoreSnapshot(doc, snapshot);
  EXPECT_EQ(doc.FileBytes(), ReadFile(path));
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.SavedPosition(), doc.History().Position());
  // Undo and redo of the restore: modified, then not.
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Modified());
  ASSERT_TRUE(doc.Redo());
  EXPECT_FALSE(doc.Modified());

  // An edit before the deletion: the restore leads back to the edit, not to the file.
  EditFloor(doc, 7);
  snapshot = deleteFirst();
  RestoreSnapshot(doc, snapshot);
  EXPECT_NE(doc.FileBytes(), ReadFile(path));
  EXPECT_TRUE(doc.Modified());
  // Saved, deleted and restored: the saved file's bytes, not modified.
  ASSERT_FALSE(doc.Save(path));
  snapshot = deleteFirst();
  RestoreSnapshot(doc, snapshot);
  EXPECT_EQ(doc.FileBytes(), ReadFile(path));
  EXPECT_FALSE(doc.Modified());

  // A snapshot that differs from the file by one byte (an older one left behind) stays a modification.
  std::vector<uint8_t> stale = doc.Snapshot();
  stale[0xE8] ^= 1;  // a header word the editor carries unchanged
  deleteFirst();
  RestoreSnapshot(doc, stale);
  EXPECT_TRUE(doc.Modified());
  // A restore given up changes nothing.
  {
    EditScope edit(doc, kChangeAll);
    ASSERT_FALSE(doc.RestoreBytes(ReadFile(path), "undofile"));
  }
  EXPECT_TRUE(doc.Modified());

  // Bytes read from elsewhere (a recovery copy) are not the file's: a restore never makes them unmodified.
  ASSERT_FALSE(doc.LoadBytes(ReadFile(path), "copy"));
  doc.MarkUnsaved();
  snapshot = deleteFirst();
  RestoreSnapshot(doc, snapshot);
  EXPECT_TRUE(doc.Modified());
  ASSERT_FALSE(doc.Load(path));
  doc.MarkUnsaved();
  snapshot = deleteFirst();
  RestoreSnapshot(doc, snapshot);
  EXPECT_TRUE(doc.Modified());
}

TEST(MapDocumentTest, TileSpriteLoaderReachesLoadedMaps) {
  MapBuilder built(20);
  built.Elevations(1);
  MapDocument doc(Prototypes{built.SubtypeLookup(), {}});
  std::vector<uint16_t> asked;
  doc.SetTileSpriteLoader([&](uint16_t n) { asked.push_back(n); });
  LoadBuilt(doc, built);
  doc.Tiles().SetFloor(1, 1, 0, 42);
  EXPECT_EQ(asked, std::vector<uint16_t>{42});
}

}  // namespace
}  // namespace zorvil::mapdoc::testing
