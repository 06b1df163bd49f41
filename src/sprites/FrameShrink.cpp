// CFrame's shrunk atlases: the sprite made smaller once for drawing the map below full size.
#include <algorithm>

#include "sprites/Frame.h"

namespace zorvil::sprites {

namespace {

int ShrunkSide(int side, int factor) { return (side + factor - 1) / factor; }

// The average colour of the opaque pixels of the block of `src` at (x, y) of
// `size` x `size` pixels clipped to `w` x `h` from (x0, y0); 0 when all are transparent.
uint32_t BlockColour(const drawing::Surface& src, int x0, int y0, int w, int h, int x, int y, int size) {
  uint32_t r = 0, g = 0, b = 0, count = 0;
  for (int j = y; j < std::min(y + size, h); ++j) {
    const uint32_t* row = src.Row(y0 + j) + x0;
    for (int i = x; i < std::min(x + size, w); ++i) {
      const uint32_t v = row[i];
      if (v == drawing::kColourKey) continue;
      r += (v >> 16) & 0xFF;
      g += (v >> 8) & 0xFF;
      b += v & 0xFF;
      ++count;
    }
  }
  if (count == 0) return drawing::kColourKey;
  const uint32_t colour = ((r / count) << 16) | ((g / count) << 8) | (b / count);
  // An opaque block never turns into the colour key.
  return colour == drawing::kColourKey ? 0x000001 : colour;
}

}  // namespace

const ShrunkAtlas* CFrame::Shrunk(int factor) const {
  const auto slot = std::find(kShrinkFactors.begin(), kShrinkFactors.end(), factor);
  if (!Loaded() || slot == kShrinkFactors.end()) return nullptr;
  std::unique_ptr<ShrunkAtlas>& kept = m_shrunk[size_t(slot - kShrinkFactors.begin())];
  if (kept) return kept.get();

  auto shrunk = std::make_unique<ShrunkAtlas>();
  shrunk->factor = factor;
  shrunk->frames.resize(m_frames.size());
  // The layout of the atlas: a row per direction, its frames left to right.
  int width = 0, height = 0;
  for (int d = 0; d < m_directions; ++d) {
    int x = 0, rowHeight = 0;
    for (int f = 0; f < m_framesPerDirection; ++f) {
      const FrameData& frame = m_frames[size_t(d * m_framesPerDirection + f)];
      const drawing::Rect at{x, height, ShrunkSide(frame.width, factor), ShrunkSide(frame.height, factor)};
      shrunk->frames[size_t(d * m_framesPerDirection + f)] = at;
      x += at.w;
      rowHeight = std::max(rowHeight, at.h);
    }
    width = std::max(width, x);
    height += rowHeight;
  }
  shrunk->surface = drawing::Surface(std::max(width, 1), std::max(height, 1));
  for (size_t i = 0; i < m_frames.size(); ++i) {
    const FrameData& frame = m_frames[i];
    const drawing::Rect& at = shrunk->frames[i];
    for (int j = 0; j < at.h; ++j) {
      for (int k = 0; k < at.w; ++k) {
        const uint32_t colour = BlockColour(*m_atlas, frame.atlasX, frame.atlasY, frame.width, frame.height, k * factor,
                                            j * factor, factor);
        if (colour != drawing::kColourKey) shrunk->surface.SetPixel(at.x + k, at.y + j, colour);
      }
    }
  }
  kept = std::move(shrunk);
  return kept.get();
}

drawing::Rect CFrame::ShrunkFrame(const ShrunkAtlas& atlas, int d, int f) const {
  if (!Loaded() || atlas.frames.empty() || atlas.frames.size() != m_frames.size()) return {};
  if (d < 0 || d >= m_directions || f < 0 || f >= m_framesPerDirection) return atlas.frames[0];
  return atlas.frames[size_t(d * m_framesPerDirection + f)];
}

}  // namespace zorvil::sprites
