#pragma once
// The palette game with the editor's shared resources over it.

#include "view/GameSession.h"
#include "view/Palette.h"
#include "view/RenderGame.h"

namespace zorvil::testing::render {

struct PaletteSession : GameSession {
  PaletteSession() : GameSession(WritePaletteGame) {}

  view::PaletteSources Sources() { return {*frames, *protos, *lists}; }
};

}  // namespace zorvil::testing::render
