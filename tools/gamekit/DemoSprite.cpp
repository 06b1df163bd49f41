#include "gamekit/DemoSprite.h"

#include <stdexcept>

namespace zorvil::gamekit::demo {

namespace {

// A picture's placement as the renderer computes it: x = anchor + shift +
// offsets - floor(w / 2), y = anchor + shift + offsets - h. These are the
// shift and summed offsets that reproduce the picture's drawn position.
int PlaceX(const Picture& p) { return p.left + p.width / 2; }
int PlaceY(const Picture& p) { return p.top + p.height; }

SpriteFrame FrameOf(const Picture& picture) {
  SpriteFrame frame;
  if (picture.Empty()) {
    // An empty picture still needs a pixel so the frame is a real frame.
    frame.width = frame.height = 1;
    frame.pixels = {0};
    return frame;
  }
  frame.width = picture.width;
  frame.height = picture.height;
  frame.pixels = picture.pixels;
  return frame;
}

}  // namespace

DemoSprite SpriteFromPictures(const std::vector<std::vector<Picture>>& directions) {
  if (directions.empty() || directions.size() > 6 || directions[0].empty())
    throw std::logic_error("a sprite needs one to six directions of at least one frame");
  DemoSprite sprite;
  sprite.framesPerDirection = int(directions[0].size());
  for (size_t d = 0; d < directions.size(); ++d) {
    const std::vector<Picture>& pictures = directions[d];
    if (int(pictures.size()) != sprite.framesPerDirection)
      throw std::logic_error("every direction of a sprite needs the same number of frames");
    sprite.shiftX[d] = PlaceX(pictures[0]);
    sprite.shiftY[d] = PlaceY(pictures[0]);
    std::vector<SpriteFrame> frames;
    int sumX = 0, sumY = 0;
    for (const Picture& picture : pictures) {
      SpriteFrame frame = FrameOf(picture);
      const int wantX = PlaceX(picture) - sprite.shiftX[d];
      const int wantY = PlaceY(picture) - sprite.shiftY[d];
      frame.offsetX = wantX - sumX;
      frame.offsetY = wantY - sumY;
      sumX = wantX, sumY = wantY;
      frames.push_back(std::move(frame));
    }
    sprite.directions.push_back(std::move(frames));
  }
  return sprite;
}

DemoSprite PlainSprite(const Picture& picture) {
  DemoSprite sprite;
  sprite.directions.push_back({FrameOf(picture)});
  return sprite;
}

}  // namespace zorvil::gamekit::demo
