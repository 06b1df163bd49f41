#pragma once
// The five blocker tools: each turns the draw-objects tool into one that
// places a fixed blocker prototype and shows that blocker's marker layer.

#include <array>
#include <cstdint>

#include "view/ViewState.h"

namespace zorvil::editing {

struct BlockerTool {
  view::Visibility markerFlag;  // the marker layer shown when the tool goes down
  int kind;                     // 2 scenery, 3 walls
  int32_t number;               // the prototype placed
};

// In tool bar order: scenery full block, scenery block, SAI move block, wall full block, wall block.
inline constexpr std::array<BlockerTool, 5> kBlockerTools{{
    {view::kShowSceneryBlockers, 2, 128},
    {view::kShowSceneryBlockers, 2, 67},
    {view::kShowSaiBlockers, 2, 344},
    {view::kShowWallBlockers, 3, 621},
    {view::kShowWallBlockers, 3, 622},
}};

}  // namespace zorvil::editing
