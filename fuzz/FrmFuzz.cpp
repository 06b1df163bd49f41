// FRM sprites: the input is the file. A loaded sprite must lay out every
// frame inside its atlas, and every frame is drawn from the atlas onto a
// small surface the way the renderer draws objects.

#include <string>

#include "FuzzSupport.h"
#include "drawing/Surface.h"
#include "sprites/Frame.h"

using namespace zorvil;

namespace {

// Multiplying by 0x010101 copies the index into the three low bytes, so index 200 gives 0xC8C8C8.
sprites::ColourTable GreyColours() {
  sprites::ColourTable colours{};
  for (uint32_t i = 0; i < colours.size(); ++i) colours[i] = i * 0x010101u;
  return colours;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const sprites::ColourTable colours = GreyColours();
  sprites::CFrame frame;
  const std::optional<std::string> error = frame.Load({data, size}, colours);
  // Exactly one may hold, an error text or a loaded sprite; equal values mean both or neither.
  if (error.has_value() == frame.Loaded()) fuzz::Fail("a load that is neither refused nor loaded");
  if (!frame.Loaded()) return 0;

  const drawing::Surface* atlas = frame.Surface();
  if (atlas == nullptr || atlas->Width() != frame.AtlasWidth() || atlas->Height() != frame.AtlasHeight()) {
    fuzz::Fail("the atlas size");
  }
  drawing::Surface target(64, 48);
  // Both loops also try -1 and the count itself, so the accessors must answer out-of-range indexes
  // with a box that still passes the atlas check. The limit of 64 bounds the time a file claiming
  // many frames can take.
  for (int d = -1; d <= frame.Directions(); ++d) {
    (void)frame.ShiftX(d);
    (void)frame.ShiftY(d);
    for (int f = -1; f <= frame.FramesPerDirection() && f < 64; ++f) {
      const int w = frame.FrameWidth(d, f);
      const int h = frame.FrameHeight(d, f);
      const int x = frame.AtlasX(d, f);
      const int y = frame.AtlasY(d, f);
      if (w < 0 || h < 0 || x < 0 || y < 0 || x + w > atlas->Width() || y + h > atlas->Height()) {
        fuzz::Fail("a frame outside the atlas");
      }
      if (frame.RowPadding(d, f) < 0 || frame.RowPadding(d, f) > 3) fuzz::Fail("a row padding");
      // In a 5 x 4 frame these are (0,0), (4,3), (2,2), (-1,0) and (5,4); the last two lie outside
      // it.
      for (const auto& [px, py] : {std::pair{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}, {-1, 0}, {w, h}}) {
        (void)frame.PixelAt(px, py, d, f);
      }
      (void)frame.CentrePixel(d, f);
      // The frame's bottom centre goes to shift plus offset. With both 0, a 5 x 4 frame lands at
      // -2, -4, wholly above the target, so the blit has to clip.
      target.BltKeyed(frame.ShiftX(d) + frame.FrameOffsetX(d, f) - w / 2,
                      frame.ShiftY(d) + frame.FrameOffsetY(d, f) - h, *atlas, {x, y, w, h});
    }
  }
  if (const drawing::Surface* overlay = frame.SelectionOverlay(frame.FrameWidth(0, 0), frame.FrameHeight(0, 0))) {
    if (overlay->Width() != frame.FrameWidth(0, 0)) fuzz::Fail("the selection overlay's width");
  }
  return 0;
}
