#pragma once
// A game to read from for the reader tests: a start folder (the current
// directory while the test runs) holding loose game files, and the settings
// object whose lookup finds them. Data and game folders exist but are empty.

#include <algorithm>
#include <memory>
#include <string>

#include "gamedata/Log.h"
#include "gamedata/Utilites.h"
#include "support/TestSupport.h"

namespace zorvil::gamedata {

struct GameFolder {
  testing::TempDir dir;
  testing::ScopedCurrentDir cwd{dir.Path()};
  testing::RecordingMessages messages;
  CUtilites utilites{messages, dir / "settings.ini"};

  GameFolder() {
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "game");
    utilites.DataDir = (dir / "data").string();
    utilites.GameDir = (dir / "game").string();
  }

  // The file system path of a game path ("proto\items\items.lst") in the start folder.
  std::filesystem::path Loose(std::string gamePath) const {
    std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
    return dir.Path() / gamePath;
  }
  template <typename Bytes>
  void Put(const std::string& gamePath, const Bytes& bytes) const {
    testing::WriteFile(Loose(gamePath), bytes);
  }
};

}  // namespace zorvil::gamedata
