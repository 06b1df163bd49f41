// The three-way merge of maps (map merge): a table of (base, ours, theirs)
// towns, each result checked in bytes and by reopening; the tool's exit codes
// and side file; and git merging two branches through the merge driver.
#include "maptext/MapMerge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "maptext/MapText.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"
#include "tools/TownMaps.h"

namespace zorvil {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::Town;
using testing::TownEdit;

// Loads the bytes with the town's prototypes and makes the model from the bytes and the opened
// document together. Each town in these tests goes through here, so the merge works on maps that
// were read, not on models put together by hand.
maptext::MapModel ModelOf(const std::vector<uint8_t>& bytes) {
  mapdoc::MapDocument document(testing::TownProtos());
  const std::optional<std::string> error = document.LoadBytes(bytes, "map");
  // The streamed part runs only when the check fails, so the error is dereferenced only when it
  // holds a message.
  EXPECT_FALSE(error) << *error;
  return maptext::ModelOf(bytes, document);
}

// Merges three towns; the merged bytes, which must reopen.
std::vector<uint8_t> Merge(const TownEdit& base, const TownEdit& ours, const TownEdit& theirs, maptext::Prefer prefer,
                           std::vector<std::string>& conflicts) {
  // The order of the arguments matters: base, ours, theirs. The base is what tells a change from a
  // value that was already there.
  const maptext::MergeResult merged = maptext::MergeMaps(ModelOf(Town(base).Bytes()), ModelOf(Town(ours).Bytes()),
                                                         ModelOf(Town(theirs).Bytes()), prefer);
  // Assigned, not appended, so a caller may pass the same vector to one merge after another.
  conflicts = merged.conflicts;
  std::vector<uint8_t> bytes;
  const std::optional<maptext::ModelError> error = maptext::MapBytes(merged.model, testing::TownProtos(), bytes);
  EXPECT_FALSE(error) << error->message;
  mapdoc::MapDocument reopened(testing::TownProtos());
  // LoadBytes returns an error or nothing, so an empty result means that the merged bytes opened
  // as a map.
  EXPECT_FALSE(reopened.LoadBytes(bytes, "merged"));
  return bytes;
}

// The heading a conflict line starts with, spelled as in the map's text form. A hex number is row
// * 200 + column: 5 * 200 + 5 = 1005 here, and 5 * 200 + 8 = 1008 for the ladder.
const std::string kWeapon = "object elevation 0 hex 1005 (5,5) proto 0x00000004 [Type: ITEMS; SubType: Weapon]";
const std::string kLadder = "object elevation 1 hex 1008 (8,5) proto 0x02000001 [Type: SCENERY; SubType: Ladder Down]";

// One row of the table. The base is not listed because it is the plain town, Town({}), for each
// row.
struct MergeCase {
  const char* name;
  TownEdit ours;
  TownEdit theirs;
  TownEdit merged;                          // what the merge makes (OURS' values on conflicts)
  std::vector<std::string> conflicts = {};  // empty: a clean merge
  TownEdit theirsPreferred = {};            // with --prefer theirs, for conflicts
};

// A floor edit of a single tile: column x, row y, tile number n.
std::map<std::pair<int, int>, uint16_t> Tile(int x, int y, uint16_t n) { return {{{x, y}, n}}; }

// A field left out of an edit keeps the plain town's value. Changes to different fields, tiles or
// objects combine, and equal changes on both sides count as one. Two different values for one
// field or tile conflict: flags 0x10 against 0x20 give 0x10, or 0x20 when theirs is preferred.
// Deleting an object that the other side changed is a conflict about the whole object, so
// preferring theirs brings the ladder back with its flags 0x20. A move is a changed field of the
// same object, not a deletion and an addition.
const MergeCase kMergeCases[] = {
    {"disjoint object edits", {.weaponFlags = 0x10}, {.ladderFlags = 0x20}, {.weaponFlags = 0x10, .ladderFlags = 0x20}},
    {"the same edit twice", {.weaponFlags = 0x10}, {.weaponFlags = 0x10}, {.weaponFlags = 0x10}},
    {"deleted on one side, changed on the other",
     {.ladder = false},
     {.ladderFlags = 0x20},
     {.ladder = false},
     {kLadder + ": object: base present, ours deleted, theirs changed"},
     {.ladderFlags = 0x20}},
    {"objects added on both sides at different hexes",
     {.drugColumns = {40}},
     {.drugColumns = {10}},
     {.drugColumns = {10, 40}}},
    {"the same object added on both sides", {.drugColumns = {40}}, {.drugColumns = {40}}, {.drugColumns = {40}}},
    {"tile edits in different rows",
     {.floor = Tile(10, 10, 7)},
     {.floor = Tile(10, 20, 8)},
     {.floor = {{{10, 10}, 7}, {{10, 20}, 8}}}},
    {"a header field on one side", {}, {.header34 = 0xABCD}, {.header34 = 0xABCD}},
    {"a conflicting field",
     {.weaponFlags = 0x10},
     {.weaponFlags = 0x20},
     {.weaponFlags = 0x10},
     {kWeapon + ": [0x24] Object Flags: base 0x00000000, ours 0x00000010, theirs 0x00000020"},
     {.weaponFlags = 0x20}},
    {"a conflicting tile",
     {.floor = Tile(3, 3, 7)},
     {.floor = Tile(3, 3, 8)},
     {.floor = Tile(3, 3, 7)},
     {"floor elevation 0 (3,3): tile: base 1, ours 7, theirs 8"},
     {.floor = Tile(3, 3, 8)}},
    {"moved on one side, changed on the other",
     {.weaponColumn = 6},
     {.weaponFlags = 0x10},
     {.weaponFlags = 0x10, .weaponColumn = 6}},
    {"an inventory amount and the owner's field",
     {.ammo = 4},
     {.critterHitPoints = 30},
     {.ammo = 4, .critterHitPoints = 30}},
    {"an entry removed on one side", {.ammo = 0}, {.critterHitPoints = 30}, {.ammo = 0, .critterHitPoints = 30}},
    {"a variable and a script", {.scriptIndex = 8}, {.global1 = 4}, {.global1 = 4, .scriptIndex = 8}},
};

TEST(MapMergeTest, MergesTakeEachSidesChangesAndListConflicts) {
  for (const MergeCase& c : kMergeCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> conflicts;
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would try to print both maps
    // byte by byte.
    EXPECT_TRUE(Merge({}, c.ours, c.theirs, maptext::Prefer::Ours, conflicts) == Town(c.merged).Bytes());
    // Checks the number, the order and the full wording of the lines; for a clean case the list
    // must be empty.
    EXPECT_THAT(conflicts, ElementsAreArray(c.conflicts));
    // Clean cases leave theirsPreferred at its default, the plain town, so the comparison below
    // would fail for them.
    if (c.conflicts.empty()) continue;
    EXPECT_TRUE(Merge({}, c.ours, c.theirs, maptext::Prefer::Theirs, conflicts) == Town(c.theirsPreferred).Bytes());
  }
}

// A side unchanged from the base gives the other side's bytes, odd ones included.
TEST(MapMergeTest, AnUnchangedSideGivesTheOtherSidesBytes) {
  gamekit::MapBuilder odd = Town();
  // Makes the object total disagree with the objects listed and puts three bytes after the map's
  // end. A merge that recounted or dropped the tail would not give these bytes back.
  odd.Total(9).Trailing({1, 2, 3});
  const std::vector<uint8_t> bytes = odd.Bytes();
  const maptext::MapModel base = ModelOf(Town().Bytes());
  std::vector<uint8_t> merged;
  // Runs the merge with the odd map first as ours, then as theirs, since either side may be the
  // unchanged one.
  for (const bool oddIsOurs : {true, false}) {
    const maptext::MapModel side = ModelOf(bytes);
    // The base model is passed twice, as the base and as the side without changes.
    const maptext::MergeResult result =
        maptext::MergeMaps(base, oddIsOurs ? side : base, oddIsOurs ? base : side, maptext::Prefer::Ours);
    EXPECT_TRUE(result.conflicts.empty());
    // The same vector is filled in both rounds, so the comparison below would also fail if
    // MapBytes added to what it already holds.
    ASSERT_FALSE(maptext::MapBytes(result.model, testing::TownProtos(), merged));
    EXPECT_TRUE(merged == bytes);
  }
}

// Each test gets its own fixture, and so its own folder with a fresh town game. File names without
// a folder in the words of Run are looked up in that folder.
struct MapMergeToolTest : ::testing::Test {
  testing::TempDir dir;
  MapMergeToolTest() { testing::WriteTownGame(dir.Path()); }
  testing::ToolResult Run(const std::vector<std::string>& words) const {
    return testing::RunTool(words, dir.Path(), dir.Path(), dir / "settings.ini");
  }
};

// Pins the exit codes: 0 for a finished merge, 1 when conflicts were left at ours, 2 for a map
// that cannot be read or a wrong command line.
TEST_F(MapMergeToolTest, ExitCodesAndTheConflictFile) {
  testing::WriteFile(dir / "base.map", Town().Bytes());
  testing::WriteFile(dir / "ours.map", Town({.weaponFlags = 0x10}).Bytes());
  // Theirs holds one change that conflicts, the weapon's flags, and one that does not, the missing
  // ladder. The result must take the second even where the first is turned down.
  testing::WriteFile(dir / "theirs.map", Town({.weaponFlags = 0x20, .ladder = false}).Bytes());

  testing::ToolResult r = Run({"map", "merge", "base.map", "ours.map", "theirs.map", "-o", "out.map"});
  EXPECT_EQ(r.code, 1);
  const std::string line = kWeapon + ": [0x24] Object Flags: base 0x00000000, ours 0x00000010, theirs 0x00000020";
  EXPECT_THAT(r.err, HasSubstr("conflict (ours kept): " + line + "\n"));
  // The side file is named after the output and holds the bare conflict lines, without the prefix
  // that the error output puts before them.
  EXPECT_EQ(testing::ReadText(dir / "out.map.conflicts"), line + "\n");
  EXPECT_TRUE(testing::ReadFile(dir / "out.map") == Town({.weaponFlags = 0x10, .ladder = false}).Bytes());

  r = Run({"map", "merge", "base.map", "ours.map", "theirs.map", "-o", "out.map", "--prefer", "theirs"});
  // The same conflict is now decided by the option, so the run counts as a success.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(testing::ReadFile(dir / "out.map") == Town({.weaponFlags = 0x20, .ladder = false}).Bytes());

  // The merge driver's form writes into OURS.
  r = Run({"map", "merge", "base.map", "ours.map", "base.map"});
  // With base.map as THEIRS too, nothing is merged in, and ours.map must hold the same bytes after
  // the run as before it.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(testing::ReadFile(dir / "ours.map") == Town({.weaponFlags = 0x10}).Bytes());

  // A map that cannot be read: nothing is written.
  testing::WriteFile(dir / "bad.map", std::vector<uint8_t>(10, 0));
  r = Run({"map", "merge", "base.map", "bad.map", "theirs.map", "-o", "none.map"});
  EXPECT_EQ(r.code, 2);
  EXPECT_THAT(r.err, HasSubstr("Cannot read map \"bad.map\""));
  EXPECT_FALSE(std::filesystem::exists(dir / "none.map"));
  // Too few maps and an unknown word after --prefer are usage errors and share the code 2 with the
  // unreadable map.
  EXPECT_EQ(Run({"map", "merge", "base.map", "ours.map"}).code, 2);
  EXPECT_EQ(Run({"map", "merge", "base.map", "ours.map", "theirs.map", "--prefer", "mine"}).code, 2);
}

// The README's recipe in a scratch repository: two branches each change one
// object and one tile of the same map; git merges them through the driver,
// and git diff shows the map as text.
TEST_F(MapMergeToolTest, GitMergesTwoBranchesThroughTheDriver) {
  // The shell returns a nonzero status when git cannot be run, and the test is then skipped
  // instead of failed.
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
  const std::filesystem::path repo = dir / "repo";
  std::filesystem::create_directories(repo);
  const auto q = [](const std::filesystem::path& p) { return testing::ShellQuoted(p.string()); };
  // Quoting is nested: the tool's path is quoted inside the driver command, that command inside
  // the script, and the script inside bash -c. Each shell, git's own included, takes off one
  // layer.
  const std::string tool = testing::ShellQuoted(ZORVIL_TOOL);
  // Git starts the tool inside the repository, so the folder of the town game has to be named.
  const std::string start = " --start " + q(dir.Path());
  testing::WriteFile(repo / "town.map", Town().Bytes());
  testing::WriteFile(dir / "ours.map", Town({.weaponFlags = 0x10, .floor = Tile(10, 10, 7)}).Bytes());
  testing::WriteFile(dir / "theirs.map", Town({.ladderFlags = 0x20, .floor = Tile(10, 20, 8)}).Bytes());
  // With set -e the first failing step ends the script, a merge with conflicts included. HOME and
  // GIT_CONFIG_NOSYSTEM keep the user's and the machine's git settings out. Git replaces %O, %A
  // and %B with files holding the base, ours and theirs, and takes the result from %A, which is
  // why no -o is given; %P is the map's path in the repository and names the side file. After the
  // merge HEAD~1 is the tip of ours.
  const std::string script =
      "set -e; cd " + q(repo) + "; export HOME=" + q(dir.Path()) +
      " GIT_CONFIG_NOSYSTEM=1 ZORVIL_SETTINGS=" + q(dir / "settings.ini") + " XDG_RUNTIME_DIR=" + q(dir / "runtime") +
      "; mkdir -p \"$XDG_RUNTIME_DIR\"; chmod 700 \"$XDG_RUNTIME_DIR\""
      "; git init -q -b main; git config user.name Designer; git config user.email designer@example.org"
      "; echo '*.map diff=zorvil-map merge=zorvil-map' > .gitattributes"
      "; git config diff.zorvil-map.textconv " +
      testing::ShellQuoted(tool + " map dump" + start) +
      "; git config merge.zorvil-map.name 'Zorvil maps, object by object'"
      "; git config merge.zorvil-map.driver " +
      testing::ShellQuoted(tool + " map merge" + start + " %O %A %B --conflicts %P.conflicts") +
      "; git add . && git commit -q -m base"
      "; git checkout -q -b ours; cp " +
      q(dir / "ours.map") +
      " town.map; git commit -q -am ours"
      "; git checkout -q -b theirs main; cp " +
      q(dir / "theirs.map") +
      " town.map; git commit -q -am theirs"
      "; git checkout -q ours; git merge -q -m merged theirs"
      "; git diff HEAD~1 HEAD -- town.map > " +
      q(dir / "diff.txt");
  const std::string run = "bash -c " + testing::ShellQuoted(script) + " >" + q(dir / "git.txt") + " 2>&1";
  // On failure the message is all that git and the tool wrote, taken from git.txt.
  ASSERT_EQ(std::system(run.c_str()), 0) << testing::ReadText(dir / "git.txt");
  EXPECT_TRUE(testing::ReadFile(repo / "town.map") ==
              Town({.weaponFlags = 0x10, .ladderFlags = 0x20, .floor = {{{10, 10}, 7}, {{10, 20}, 8}}}).Bytes());
  // A clean merge leaves no side file.
  EXPECT_FALSE(std::filesystem::exists(repo / "town.map.conflicts"));
  // Against OURS, the merge brought THEIRS' ladder flags and tile, shown as dump text.
  const std::string diff = testing::ReadText(dir / "diff.txt");
  EXPECT_THAT(diff, HasSubstr("-  [0x24] Object Flags: 0x00000000\n+  [0x24] Object Flags: 0x00000020\n"));
  // Row 20 holds 10 + 1 + 89 = 100 tiles. The 7 in row 10 was already in ours, so it is not part
  // of this diff.
  EXPECT_THAT(diff, HasSubstr("+  20: 10x1 8 89x1\n"));
}

}  // namespace
}  // namespace zorvil
