#pragma once
// A sprite of the demo game before it becomes an FRM file: frames per
// direction with the per-direction shift and per-frame offsets that place them
// on the map the way the renderer does (bottom centre of the frame at the hex
// centre, moved by the direction's shift; an animation's frame offsets add up).

#include <array>
#include <cstdint>
#include <vector>

#include "gamekit/DemoCanvas.h"

namespace zorvil::gamekit::demo {

struct SpriteFrame {
  int width = 0;
  int height = 0;
  int offsetX = 0;
  int offsetY = 0;
  std::vector<uint8_t> pixels;  // width * height palette indexes, top row first
};

struct DemoSprite {
  int framesPerDirection = 1;
  // One or six directions, each with framesPerDirection frames.
  std::vector<std::vector<SpriteFrame>> directions;
  std::array<int, 6> shiftX{};
  std::array<int, 6> shiftY{};
};

// A sprite whose pictures were drawn around an anchor at local (0, 0): each
// direction's shift puts frame 0 where it was drawn, and the frame offsets
// (each relative to the frame before, the first 0) put every later frame where
// it was drawn once they are added up. All directions need the same frame count.
DemoSprite SpriteFromPictures(const std::vector<std::vector<Picture>>& directions);

// A one-frame sprite drawn with its top-left corner where the renderer puts it
// (tiles): no shift, no offsets.
DemoSprite PlainSprite(const Picture& picture);

}  // namespace zorvil::gamekit::demo
