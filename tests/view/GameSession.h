#pragma once
// A game written into a temporary folder and the editor's shared resources
// over it: settings pointing at the folder, the log, palette, name lists,
// sprite cache and prototype set.

#include <functional>
#include <memory>

#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Pal.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "sprites/FrmSet.h"
#include "support/TestSupport.h"

namespace zorvil::testing::render {

struct GameSession {
  // `writeGame` writes the game's files into the folder it is given.
  explicit GameSession(const std::function<void(const std::filesystem::path&)>& writeGame) {
    writeGame(dir.Path());
    utilites.StartDir = dir.Path().string();
    utilites.DataDir = (dir / "data").string();
    utilites.GameDir = (dir / "game").string();
    pal = std::make_unique<gamedata::CPal>(utilites);
    lists = std::make_unique<gamedata::CListFiles>(utilites);
    frames = std::make_unique<sprites::CFrmSet>(utilites, log, *lists, pal->Colors(), std::filesystem::path{});
    protos = std::make_unique<gamedata::CProSet>(utilites, *lists, log);
  }

  uint32_t Colour(uint8_t index) const { return pal->GetColor(index); }

  TempDir dir;
  RecordingMessages messages;
  gamedata::CUtilites utilites{messages, dir / "settings.ini"};
  gamedata::CLog log{dir / "zorvil.log"};
  std::unique_ptr<gamedata::CPal> pal;
  std::unique_ptr<gamedata::CListFiles> lists;
  std::unique_ptr<sprites::CFrmSet> frames;
  std::unique_ptr<gamedata::CProSet> protos;
};

}  // namespace zorvil::testing::render
