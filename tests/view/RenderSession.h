#pragma once
// The render game opened as the editor opens a map: settings pointing at a
// temporary folder holding the game, the log, palette, name lists, sprite
// cache and renderer, and the map document with its art loaded.

#include <memory>

#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Pal.h"
#include "gamedata/Utilites.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"
#include "view/RenderGame.h"

namespace zorvil::testing::render {

struct RenderSession {
  explicit RenderSession(int width = 640, int height = 480) {
    WriteRenderGame(dir.Path());
    utilites.StartDir = dir.Path().string();
    utilites.DataDir = (dir / "data").string();
    utilites.GameDir = (dir / "game").string();
    pal = std::make_unique<gamedata::CPal>(utilites);
    lists = std::make_unique<gamedata::CListFiles>(utilites);
    frames = std::make_unique<sprites::CFrmSet>(utilites, log, *lists, pal->Colors(), std::filesystem::path{});
    renderer = std::make_unique<view::CMapRenderer>(*frames, *lists);
    renderer->SetMapArea(width, height);
    renderer->CreateSurface(width, height);
  }

  // Loads the map and its art and gives it to the renderer; false when the map
  // is refused. Record lengths come from the map's own prototypes unless given.
  bool Open(const gamekit::MapBuilder& map) { return Open(map, mapdoc::Prototypes{map.SubtypeLookup(), {}}); }
  bool Open(const gamekit::MapBuilder& map, mapdoc::Prototypes prototypes) {
    renderer->SetDocument(nullptr, nullptr);
    doc = std::make_unique<mapdoc::MapDocument>(std::move(prototypes));
    if (doc->LoadBytes(map.Bytes(), "test.map")) return false;
    doc->SetTileSpriteLoader(frames->TileSpriteLoader());
    frames->ResetUsage();
    frames->LoadMapArt(doc->Tiles(), doc->Objects());
    renderer->SetDocument(&doc->Tiles(), &doc->Objects());
    return true;
  }

  view::ViewState& View() { return renderer->View(); }
  uint32_t Colour(uint8_t index) const { return pal->GetColor(index); }
  uint32_t At(int x, int y) const { return renderer->MapSurface().Pixel(x, y); }

  TempDir dir;
  RecordingMessages messages;
  gamedata::CUtilites utilites{messages, dir / "settings.ini"};
  gamedata::CLog log{dir / "zorvil.log"};
  std::unique_ptr<gamedata::CPal> pal;
  std::unique_ptr<gamedata::CListFiles> lists;
  std::unique_ptr<sprites::CFrmSet> frames;
  std::unique_ptr<view::CMapRenderer> renderer;
  std::unique_ptr<mapdoc::MapDocument> doc;
};

}  // namespace zorvil::testing::render
