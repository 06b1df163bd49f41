#pragma once
// The five blocker tools: each turns the draw-objects tool into one that
// places a fixed blocker prototype and shows that blocker's marker layer.

#include <array>
#include <cstdint>

#include "gamedata/MapTypes.h"
#include "view/ViewState.h"

namespace zorvil::editing {

struct BlockerTool {
  view::Visibility markerFlag;  // the marker layer shown when the tool goes down
  int type;                     // the object type placed: scenery or walls
  int32_t number;               // the prototype placed
};

// In tool bar order: scenery full block, scenery block, SAI move block, wall full block, wall block.
inline constexpr std::array<BlockerTool, 5> kBlockerTools{{
    {view::kShowSceneryBlockers, gamedata::kScenery, 128},
    {view::kShowSceneryBlockers, gamedata::kScenery, 67},
    {view::kShowSaiBlockers, gamedata::kScenery, 344},
    {view::kShowWallBlockers, gamedata::kWalls, 621},
    {view::kShowWallBlockers, gamedata::kWalls, 622},
}};

}  // namespace zorvil::editing
