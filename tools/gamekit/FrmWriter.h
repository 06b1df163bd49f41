#pragma once
// Writer of FRM sprite files, for test fixtures, the editor's marker sprites
// and the demo game's art, plus a small pixel canvas for drawing such art in
// code.
//
// FRM layout (big-endian): 8 bytes not read by the editor (written as version
// 4, frames per second, action frame), frames per direction (16 bits), six
// shift x and six shift y (16 bits signed), six direction offsets into the
// frame data (32 bits), the size of the frame data (32 bits), then the frame
// data from byte 62. Each frame: width, height (16 bits), pixel block size
// (32 bits), offset x, offset y (16 bits signed), then width x height palette
// indexes row by row from the top.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorvil::gamekit {

struct FrmFrame {
  uint16_t width = 0;
  uint16_t height = 0;
  int16_t offsetX = 0;
  int16_t offsetY = 0;
  std::vector<uint8_t> pixels;  // width x height palette indexes, top row first
  // The pixel block size written into the frame header; by default pixels.size().
  std::optional<uint32_t> sizeField;
};

struct FrmSprite {
  uint16_t framesPerSecond = 10;
  uint16_t actionFrame = 0;
  std::array<int16_t, 6> shiftX{};
  std::array<int16_t, 6> shiftY{};
  // One list of frames per direction: 1 direction (offsets of directions 1 to 5
  // written as 0) or up to 6. Every direction must hold the same number of frames.
  std::vector<std::vector<FrmFrame>> directions;
  // The data-size word; by default the true size of the frame data.
  std::optional<uint32_t> dataSizeField;
};

// A frame of w x h pixels all of one palette index.
FrmFrame SolidFrame(uint16_t width, uint16_t height, uint8_t index, int16_t offsetX = 0, int16_t offsetY = 0);

// The whole FRM file. A sprite with no direction or directions of different frame counts is a programming error
// (throws std::invalid_argument).
std::vector<uint8_t> WriteFrm(const FrmSprite& sprite);

// One direction as a per-direction file (".fr0" to ".fr5"): a one-direction
// FRM holding that direction's frames, with its shift in the slot of
// direction 0 and, as the game's own files do, the data-size word of the whole
// set rather than of this file.
std::vector<uint8_t> WriteFrmDirection(const FrmSprite& sprite, int direction);

// Offsets of the file's parts, for tests that break files on purpose.
inline constexpr size_t kFrmFramesPerDirectionAt = 8;
inline constexpr size_t kFrmShiftXAt = 10;
inline constexpr size_t kFrmShiftYAt = 22;
inline constexpr size_t kFrmDirectionOffsetsAt = 34;
inline constexpr size_t kFrmDataSizeAt = 58;
inline constexpr size_t kFrmHeaderSize = 62;
inline constexpr size_t kFrmFrameHeaderSize = 12;

// A palette-indexed picture for drawing sprite art in code; index 0 is transparent.
// Drawing outside the canvas is clipped.
class PixelCanvas {
 public:
  PixelCanvas(int width, int height, uint8_t background = 0);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  uint8_t At(int x, int y) const;
  void Set(int x, int y, uint8_t index);

  void FillRect(int x, int y, int w, int h, uint8_t index);
  void FrameRect(int x, int y, int w, int h, uint8_t index);
  void Line(int x0, int y0, int x1, int y1, uint8_t index);
  // The diamond inscribed in the box (x, y, w, h): corners at the middles of the box's edges.
  void FillDiamond(int x, int y, int w, int h, uint8_t index);
  // The pointed-top hexagon of the editor's hex grid inscribed in the box (x, y, w, h): top and bottom points
  // at the middle of the box, vertical sides from a quarter to three quarters of the height.
  void FillHexagon(int x, int y, int w, int h, uint8_t index);
  void HexagonOutline(int x, int y, int w, int h, uint8_t index);
  // One cell of a hex grid: the hexagon's two upper slopes and its left side.
  // Cells drawn at the grid's spacing (w apart in a row, rows offset by half
  // a width and 3/4 of a height) close each other's outlines with single lines.
  void HexagonGridCell(int x, int y, int w, int h, uint8_t index);
  // Every pixel of index `from` inside the box whose (x + y) is odd becomes `to`: a checkerboard shading.
  void Checker(int x, int y, int w, int h, uint8_t from, uint8_t to);

  FrmFrame ToFrame(int16_t offsetX = 0, int16_t offsetY = 0) const;

 private:
  // The hexagon's left and right edge at row y of the box, inclusive; false above or below it.
  static bool HexRowSpan(int w, int h, int row, int& left, int& right);

  int m_width;
  int m_height;
  std::vector<uint8_t> m_pixels;
};

}  // namespace zorvil::gamekit
