#pragma once
// A game folder and one of its maps read as the editor reads them, with the
// texts a search needs: the name lists, prototypes and message files.

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "find/Find.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/MapPrototypes.h"
#include "support/TestSupport.h"

namespace zorvil::testing {

struct FindSession {
  // The game in `gameDir` (its data folder beside it as `data`), started in
  // `startDir`; throws std::runtime_error when the map cannot be read.
  FindSession(const std::filesystem::path& gameDir, const std::filesystem::path& startDir,
              const std::filesystem::path& map) {
    utilites = std::make_unique<gamedata::CUtilites>(messages, startDir / "settings.ini");
    utilites->StartDir = startDir.string();
    utilites->GameDir = gameDir.string();
    utilites->DataDir = (gameDir / "data").string();
    lists = std::make_unique<gamedata::CListFiles>(*utilites);
    prototypes = std::make_unique<gamedata::CProSet>(*utilites, *lists, log);
    texts = std::make_unique<gamedata::CMsg>(*utilites);
    document = std::make_unique<mapdoc::MapDocument>(mapdoc::PrototypesOf(*prototypes));
    if (auto error = document->Load(map)) throw std::runtime_error(*error);
  }

  find::FindNames Names() { return find::FindNames(*prototypes, *texts, *lists); }
  const mapdoc::CObjSet& Objects() const { return document->Objects(); }

  RecordingMessages messages;
  std::unique_ptr<gamedata::CUtilites> utilites;
  gamedata::CLog log{std::filesystem::path()};
  std::unique_ptr<gamedata::CListFiles> lists;
  std::unique_ptr<gamedata::CProSet> prototypes;
  std::unique_ptr<gamedata::CMsg> texts;
  std::unique_ptr<mapdoc::MapDocument> document;
};

}  // namespace zorvil::testing
