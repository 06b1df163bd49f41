#pragma once
// The render game opened as the editor opens a map: the shared resources
// over it, the renderer, and the map document with its art loaded.

#include <memory>
#include <utility>

#include "mapdoc/MapDocument.h"
#include "view/GameSession.h"
#include "view/MapRenderer.h"
#include "view/RenderGame.h"

namespace zorvil::testing::render {

struct RenderSession : GameSession {
  explicit RenderSession(int width = 640, int height = 480,
                         const std::function<void(const std::filesystem::path&)>& writeGame = WriteRenderGame)
      : GameSession(writeGame) {
    renderer = std::make_unique<view::CMapRenderer>(*frames, *lists, view);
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

  view::ViewState& View() { return view; }
  uint32_t At(int x, int y) const { return std::as_const(*renderer).MapSurface().Pixel(x, y); }

  // What the renderer draws: the view state stands before it, as the map window keeps its own.
  view::ViewState view;
  std::unique_ptr<view::CMapRenderer> renderer;
  std::unique_ptr<mapdoc::MapDocument> doc;
};

}  // namespace zorvil::testing::render
