// The demo game read as the check reads a game: its maps have no errors, and
// the game's own facts (prototypes, art, scripts) come through CheckGame::Load.
#include <gtest/gtest.h>

#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "gamekit/DemoGame.h"
#include "mapcheck/FolderCheck.h"
#include "support/TestSupport.h"

namespace zorvil::mapcheck {
namespace {

// The parameter is the game, 1 or 2, for which WriteDemoGame writes its files.
class DemoCheckTest : public ::testing::TestWithParam<int> {};

TEST_P(DemoCheckTest, DemoMapsHaveNoErrors) {
  zorvil::testing::TempDir dir;
  gamekit::demo::WriteDemoGame(dir / "game", {GetParam(), dir / "start"});
  zorvil::testing::RecordingMessages messages;
  gamedata::CUtilites utilites(messages, dir / "settings.ini");
  // The folders are set before the lists, prototypes and names are built, because all of these
  // take this settings object.
  utilites.StartDir = (dir / "start").string();
  utilites.GameDir = (dir / "game").string();
  utilites.DataDir = (dir / "game" / "data").string();
  const gamedata::CLog log{std::filesystem::path()};
  const gamedata::CListFiles lists(utilites);
  gamedata::CProSet prototypes(utilites, lists, log);
  const gamedata::CMsg names(utilites);
  const std::unique_ptr<CheckGame> game = CheckGame::Load(utilites, lists, prototypes, names);

  // What Load read: names, subtypes, art files with their frames, the script list.
  ASSERT_GT(game->ProtoListCount(gamedata::kItems), 0u);
  const ProtoInfo* first = game->Proto(gamedata::kItems, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->found);
  EXPECT_TRUE(first->subtype.has_value());
  EXPECT_FALSE(first->name.empty());
  EXPECT_GT(game->ScriptCount(), 0u);
  const ArtInfo* art = game->Art(gamedata::kScenery, 1);
  ASSERT_NE(art, nullptr);
  EXPECT_TRUE(art->found);
  EXPECT_GT(art->framesPerDirection, 0);

  std::vector<std::filesystem::path> missing;
  const std::vector<std::filesystem::path> maps = CollectMapFiles({dir / "game" / "data" / "maps"}, missing);
  // Without this lower bound a folder with no maps would pass, since the loop below would have
  // nothing to look at.
  ASSERT_GE(maps.size(), 3u);
  for (const FileResult& result : CheckFiles(maps, *game, 2)) {
    EXPECT_TRUE(result.readable) << result.path;
    for (const Problem& p : result.problems) {
      EXPECT_NE(p.severity, Severity::Error) << result.path << ": " << p.code << " " << p.text;
      // Warnings fail the test as errors do; only problems of a lower severity, the notes, may
      // remain in a demo map.
      if (p.severity == Severity::Warning) ADD_FAILURE() << result.path << ": " << p.code << " " << p.text;
    }
  }
}

// Runs the whole test once for each game, each time in its own temporary folder.
INSTANTIATE_TEST_SUITE_P(BothGames, DemoCheckTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace zorvil::mapcheck
