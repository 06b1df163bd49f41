/*
 * Turns sprites into the bytes of FRM files and draws palette-indexed pictures to fill them. Both
 * writers check the sprite's shape, then lay out frame data, and make the header last because it
 * holds sizes taken from that data. Each canvas shape ends in PixelCanvas::Set, which drops pixels
 * outside the canvas, so a shape may hang over the edge. ToFrame copies the finished picture into
 * a frame for a sprite's direction list.
 */
#include "gamekit/FrmWriter.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "gamedata/Bytes.h"

namespace zorvil::gamekit {

using gamedata::WriteBE16;
using gamedata::WriteBE32;

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.resize(out.size() + 2);
  WriteBE16(out.data() + out.size() - 2, v);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.resize(out.size() + 4);
  WriteBE32(out.data() + out.size() - 4, v);
}

void PutFrame(std::vector<uint8_t>& out, const FrmFrame& f) {
  Put16(out, f.width);
  Put16(out, f.height);
  // An override changes this word alone: the pixels are still written in full, so the two can be
  // made to disagree.
  Put32(out, f.sizeField.value_or(static_cast<uint32_t>(f.pixels.size())));
  Put16(out, static_cast<uint16_t>(f.offsetX));
  Put16(out, static_cast<uint16_t>(f.offsetY));
  out.insert(out.end(), f.pixels.begin(), f.pixels.end());
}

std::vector<uint8_t> DirectionData(const std::vector<FrmFrame>& frames) {
  std::vector<uint8_t> data;
  for (const FrmFrame& f : frames) PutFrame(data, f);
  return data;
}

// The header has six slots for offsets and shifts, so a seventh direction would run past the
// arrays. It has a single frame count, so all lists must be equally long; lists that are all empty
// pass.
void CheckShape(const FrmSprite& sprite) {
  if (sprite.directions.empty() || sprite.directions.size() > 6) {
    throw std::invalid_argument("an FRM sprite has 1 to 6 directions");
  }
  for (const auto& d : sprite.directions) {
    if (d.size() != sprite.directions[0].size()) throw std::invalid_argument("FRM directions differ in frame count");
  }
}

// Order and widths matter to readers that use fixed positions: 4 + 2 + 2 + 2 + 12 + 12 + 24 + 4 =
// 62 bytes.
std::vector<uint8_t> Header(const FrmSprite& sprite, uint16_t frames, const std::array<int16_t, 6>& shiftX,
                            const std::array<int16_t, 6>& shiftY, const std::array<uint32_t, 6>& offsets,
                            uint32_t dataSize) {
  std::vector<uint8_t> out;
  Put32(out, 4);  // version
  Put16(out, sprite.framesPerSecond);
  Put16(out, sprite.actionFrame);
  Put16(out, frames);
  for (const int16_t v : shiftX) Put16(out, static_cast<uint16_t>(v));
  for (const int16_t v : shiftY) Put16(out, static_cast<uint16_t>(v));
  for (const uint32_t v : offsets) Put32(out, v);
  Put32(out, dataSize);
  return out;
}

}  // namespace

FrmFrame SolidFrame(uint16_t width, uint16_t height, uint8_t index, int16_t offsetX, int16_t offsetY) {
  FrmFrame f;
  f.width = width;
  f.height = height;
  f.offsetX = offsetX;
  f.offsetY = offsetY;
  // Widened first, because two 16-bit values multiply as int, which 65535 x 65535 would overflow.
  f.pixels.assign(size_t{width} * height, index);
  return f;
}

std::vector<uint8_t> WriteFrm(const FrmSprite& sprite) {
  CheckShape(sprite);
  std::vector<uint8_t> data;
  std::array<uint32_t, 6> offsets{};
  for (size_t d = 0; d < sprite.directions.size(); ++d) {
    // Counted from the start of the frame data, not of the file. With one 10 x 5 frame per
    // direction a part takes 12 + 50 bytes, so the offsets run 0, 62, 124.
    offsets[d] = static_cast<uint32_t>(data.size());
    const std::vector<uint8_t> part = DirectionData(sprite.directions[d]);
    data.insert(data.end(), part.begin(), part.end());
  }
  std::vector<uint8_t> out =
      Header(sprite, static_cast<uint16_t>(sprite.directions[0].size()), sprite.shiftX, sprite.shiftY, offsets,
             sprite.dataSizeField.value_or(static_cast<uint32_t>(data.size())));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> WriteFrmDirection(const FrmSprite& sprite, int direction) {
  CheckShape(sprite);
  if (direction < 0 || static_cast<size_t>(direction) >= sprite.directions.size()) {
    throw std::invalid_argument("no such FRM direction");
  }
  // With three directions of 62 bytes each, the size word says 186 although only 62 bytes of frame
  // data follow.
  size_t wholeSize = 0;
  for (const auto& d : sprite.directions) wholeSize += DirectionData(d).size();
  const std::vector<uint8_t> data = DirectionData(sprite.directions[static_cast<size_t>(direction)]);
  std::array<int16_t, 6> shiftX{}, shiftY{};
  shiftX[0] = sprite.shiftX[static_cast<size_t>(direction)];
  shiftY[0] = sprite.shiftY[static_cast<size_t>(direction)];
  std::vector<uint8_t> out = Header(sprite, static_cast<uint16_t>(sprite.directions[0].size()), shiftX, shiftY, {},
                                    sprite.dataSizeField.value_or(static_cast<uint32_t>(wholeSize)));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// The pixel buffer is sized from the clamped members, so they must stay declared before it. A
// negative size gives an empty canvas.
PixelCanvas::PixelCanvas(int width, int height, uint8_t background)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(size_t(m_width) * size_t(m_height), background) {}

uint8_t PixelCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
}

void PixelCanvas::Set(int x, int y, uint8_t index) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = index;
}

void PixelCanvas::FillRect(int x, int y, int w, int h, uint8_t index) {
  for (int j = std::max(y, 0); j < std::min(y + h, m_height); ++j) {
    for (int i = std::max(x, 0); i < std::min(x + w, m_width); ++i) Set(i, j, index);
  }
}

void PixelCanvas::FrameRect(int x, int y, int w, int h, uint8_t index) {
  // Without this a width of 0 would still draw the side columns, at x and x - 1.
  if (w <= 0 || h <= 0) return;
  FillRect(x, y, w, 1, index);
  FillRect(x, y + h - 1, w, 1, index);
  FillRect(x, y, 1, h, index);
  FillRect(x + w - 1, y, 1, h, index);
}

// Bresenham's line, both ends included. e2 is taken before either step so that both tests see the
// same error and a diagonal step can happen. From (0,0) to (3,1) it sets (0,0), (1,0), (2,1) and
// (3,1).
void PixelCanvas::Line(int x0, int y0, int x1, int y1, uint8_t index) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, index);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void PixelCanvas::FillDiamond(int x, int y, int w, int h, uint8_t index) {
  if (w <= 0 || h <= 0) return;
  // Row j (pixel centre j + 0.5) spans the half-width that the diamond has at that height.
  for (int j = 0; j < h; ++j) {
    const double fromEdge = std::min(j + 0.5, h - (j + 0.5));
    // In a box of 8 x 4, row 0 has half-width 1 and fills columns 3 to 4; row 1 has half-width 3
    // and fills 1 to 6.
    const double half = (w / 2.0) * fromEdge / (h / 2.0);
    const int left = static_cast<int>(w / 2.0 - half + 0.5);
    const int right = static_cast<int>(w / 2.0 + half + 0.5) - 1;
    for (int i = left; i <= right; ++i) Set(x + i, y + j, index);
  }
}

// In a box of 32 x 16 the quarter is 4: row 0 gives columns 14 to 17, row 3 gives 2 to 29, and
// rows 4 to 11 the full 0 to 31. A very narrow hexagon can have empty tip rows, which also return
// false.
bool PixelCanvas::HexRowSpan(int w, int h, int row, int& left, int& right) {
  if (row < 0 || row >= h || w <= 0) return false;
  // Points at (w/2, 0) and (w/2, h); vertical sides from h/4 to 3h/4.
  const double quarter = h / 4.0;
  const double fromEdge = std::min(row + 0.5, h - (row + 0.5));
  const double half = fromEdge >= quarter ? w / 2.0 : (w / 2.0) * fromEdge / quarter;
  left = static_cast<int>(w / 2.0 - half + 0.5);
  right = static_cast<int>(w / 2.0 + half + 0.5) - 1;
  return left <= right;
}

void PixelCanvas::FillHexagon(int x, int y, int w, int h, uint8_t index) {
  for (int j = 0; j < h; ++j) {
    int left = 0, right = -1;
    if (!HexRowSpan(w, h, j, left, right)) continue;
    for (int i = left; i <= right; ++i) Set(x + i, y + j, index);
  }
}

void PixelCanvas::HexagonOutline(int x, int y, int w, int h, uint8_t index) {
  // Every pixel of the filled hexagon that has a side neighbour outside it.
  const auto inside = [w, h](int i, int j) {
    int left = 0, right = -1;
    return HexRowSpan(w, h, j, left, right) && i >= left && i <= right;
  };
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (inside(i, j) && (!inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1))) {
        Set(x + i, y + j, index);
      }
    }
  }
}

void PixelCanvas::HexagonGridCell(int x, int y, int w, int h, uint8_t index) {
  const auto inside = [w, h](int i, int j) {
    int left = 0, right = -1;
    return HexRowSpan(w, h, j, left, right) && i >= left && i <= right;
  };
  const int sideEnd = h - h / 4;  // the lower slopes belong to the cells below
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (!inside(i, j)) continue;
      // The test upwards finds both upper slopes. The test to the left finds the side, but would
      // also pick the lower left slope, hence the limit at sideEnd.
      if (!inside(i, j - 1) || (j < sideEnd && !inside(i - 1, j))) Set(x + i, y + j, index);
    }
  }
}

void PixelCanvas::Checker(int x, int y, int w, int h, uint8_t from, uint8_t to) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      // Parity comes from canvas coordinates, not from the box, so the pattern runs on unbroken
      // across adjoining boxes.
      if (((i + j) & 1) != 0 && At(i, j) == from && i >= 0 && j >= 0 && i < m_width && j < m_height) Set(i, j, to);
    }
  }
}

FrmFrame PixelCanvas::ToFrame(int16_t offsetX, int16_t offsetY) const {
  FrmFrame f;
  f.width = static_cast<uint16_t>(m_width);
  f.height = static_cast<uint16_t>(m_height);
  f.offsetX = offsetX;
  f.offsetY = offsetY;
  f.pixels = m_pixels;
  return f;
}

}  // namespace zorvil::gamekit
