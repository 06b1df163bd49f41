#pragma once
// CFrame: one FRM sprite file decoded for drawing. It holds the geometry of
// every direction and frame, each frame's pixels as palette indexes (for hit
// testing and colour sampling) and one atlas surface on which all frames are
// laid out in the palette's colours, black being transparent.
//
// Atlas layout: one row per direction, top to bottom; within a row the
// direction's frames left to right, each at the running x; a row is as tall as
// its tallest frame, the atlas as wide as the widest row.
//
// Drawing a frame (d, f) of an object standing on a hex, as the renderer does:
//   w = FrameWidth(d, f), h = FrameHeight(d, f)
//   x = hexCentre.x + ShiftX(d) + object offset x - scroll x - w / 2 (floor)
//   y = hexCentre.y + ShiftY(d) + object offset y - scroll y - h
//   target.BltKeyed(x, y, *Surface(), {AtlasX(d, f), AtlasY(d, f), w, h});
// A CFrame without an atlas (never loaded, or its file was refused) answers 0
// or nullptr to every query. A direction d >= Directions() or a frame
// f >= FramesPerDirection() (or a negative one) answers for direction 0,
// frame 0; the per-direction queries answer for direction 0.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drawing/Surface.h"

namespace zorvil::gamedata {
class CUtilites;
class CLog;
}  // namespace zorvil::gamedata

namespace zorvil::sprites {

// 256 colours 0x00RRGGBB by palette index, as CPal::Colors() gives them.
using ColourTable = std::array<uint32_t, 256>;

// Byte offsets of the FRM file format.
inline constexpr size_t kFrmHeaderSize = 62;       // the frame data starts here
inline constexpr size_t kFrmFrameHeaderSize = 12;  // width, height, size, offset x, offset y
// Largest atlas accepted: each side fits the 16-bit atlas positions, and at
// most 16 Mi pixels (64 MiB). Larger ones come only from broken files.
inline constexpr int kMaxAtlasSide = 32767;
inline constexpr int64_t kMaxAtlasPixels = int64_t{1} << 24;

// A sprite shrunk for drawing the map below full size: every frame 1/factor
// as large (sides rounded up), each pixel the average colour of the opaque
// pixels of its factor x factor block and transparent only where the whole
// block is, so thin lines and tile edges never break up. Frames are laid out
// as in the atlas (a row per direction).
struct ShrunkAtlas {
  int factor = 1;
  drawing::Surface surface;
  std::vector<drawing::Rect> frames;  // by frame index: direction x frames per direction + frame
};

class CFrame {
 public:
  CFrame();
  ~CFrame();
  CFrame(const CFrame&) = delete;
  CFrame& operator=(const CFrame&) = delete;
  CFrame(CFrame&&) noexcept;
  CFrame& operator=(CFrame&&) noexcept;

  // Decodes an FRM file: geometry, pixels, atlas in the given colours
  // (index 0 and every colour equal to 0 are transparent). Returns nullopt when
  // loaded, or the reason the file was refused; a refused file leaves the
  // CFrame not loaded. The file's data-size word is not trusted: every
  // direction offset and frame is judged against the bytes actually present
  // after the header. Refused: a header cut short, no frames per direction, a
  // direction offset or frame outside the data, a pixel block smaller than
  // width x height, an empty or oversized atlas.
  std::optional<std::string> Load(std::span<const uint8_t> bytes, const ColourTable& colours);

  enum class LoadResult { Loaded, NotFound, Refused };
  // Reads `path` through the game file lookup (and, when not found there and
  // `fallbackFolder` is given, the file of the same name in that folder, drawn
  // with `fallbackColours` when given), loads it, names the sprite after the
  // file and writes the log line:
  //   Cannot open file "PATH"                       not found
  //   Load FRM file "PATH" directions: D frames: F  loaded
  //   Failed to init FRM file "PATH"                refused (LoadError() tells why)
  LoadResult LoadGameFile(gamedata::CUtilites& files, const std::string& path, const ColourTable& colours,
                          const gamedata::CLog& log, const std::filesystem::path& fallbackFolder = {},
                          const ColourTable* fallbackColours = nullptr);
  // The same, with the log line given back instead of written: this touches
  // nothing but the frame, `files` and the colour tables, so frames may be
  // read side by side on several threads, each with a lookup of its own.
  LoadResult ReadGameFile(gamedata::CUtilites& files, const std::string& path, const ColourTable& colours,
                          std::string& logLine, const std::filesystem::path& fallbackFolder = {},
                          const ColourTable* fallbackColours = nullptr);

  // Back to the empty, not loaded state (the in-use flag is kept).
  void Reset();

  bool Loaded() const { return m_atlas != nullptr; }
  const std::string& LoadError() const { return m_loadError; }

  // The file name without its directory ('\\' or '/').
  const std::string& Name() const { return m_name; }
  void SetName(const std::string& path);

  // Set by the sprite cache when the sprite is loaded for the open map.
  bool InUse() const { return m_inUse; }
  void SetInUse(bool inUse) { m_inUse = inUse; }

  int Directions() const;
  int FramesPerDirection() const;
  int AtlasWidth() const;
  int AtlasHeight() const;

  // The atlas, or nullptr when not loaded.
  const drawing::Surface* Surface() const { return m_atlas.get(); }
  int FrameWidth(int d, int f) const;
  int FrameHeight(int d, int f) const;
  // Bytes added to each stored row to reach a multiple of 4.
  int RowPadding(int d, int f) const;
  int AtlasX(int d, int f) const;
  int AtlasY(int d, int f) const;
  int FrameOffsetX(int d, int f) const;
  int FrameOffsetY(int d, int f) const;
  int ShiftX(int d) const;
  int ShiftY(int d) const;

  // The palette index at (x, y) counted from the frame's top-left corner; 0
  // outside the frame or when the frame has no pixels.
  uint8_t PixelAt(int x, int y, int d, int f) const;
  // The palette index at column w / 2 of row h / 2 counted from the bottom; 0 when the frame has no pixels.
  uint8_t CentrePixel(int d, int f) const;

  // The w x h selection overlay: black (transparent) with a one-pixel aqua
  // frame around the edge and a hatched aqua frame one pixel inside it. Made
  // on first use and kept until a different size is asked for; nullptr when
  // not loaded or w or h is not positive.
  const drawing::Surface* SelectionOverlay(int w, int h) const;

  // The sprite shrunk by 2, 4 or 8 (kShrinkFactors), made on first use and
  // kept with the sprite until it is loaded again or reset, so that drawing
  // below full size scales nothing per frame. nullptr when not loaded or for
  // another factor.
  static constexpr std::array<int, 3> kShrinkFactors{2, 4, 8};
  const ShrunkAtlas* Shrunk(int factor) const;
  // Where frame (d, f) lies in a shrunk atlas of this sprite (numbers out of
  // range as for the atlas); empty when the atlas is not this sprite's.
  drawing::Rect ShrunkFrame(const ShrunkAtlas& atlas, int d, int f) const;

 private:
  struct FrameData {
    int width = 0;
    int height = 0;
    int padding = 0;
    int atlasX = 0;
    int atlasY = 0;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<uint8_t> pixels;  // bottom-up rows of width + padding bytes
  };

  // The filling steps, in order.
  void AllocateDirections(int directions, int framesPerDirection);
  void StoreFramePixels(int d, int f, std::span<const uint8_t> filePixels);
  bool BuildSurface(int atlasWidth, int atlasHeight, const ColourTable& colours);

  // Frame (d, f), or frame (0, 0) for numbers out of range; nullptr when not loaded.
  const FrameData* Find(int d, int f) const;
  int DirectionIndex(int d) const;

  std::string m_name;
  bool m_inUse = false;
  int m_framesPerDirection = 0;
  int m_directions = 0;
  int m_atlasWidth = 0;
  int m_atlasHeight = 0;
  std::array<int, 6> m_shiftX{};
  std::array<int, 6> m_shiftY{};
  std::vector<FrameData> m_frames;  // direction-major: d * framesPerDirection + f
  std::unique_ptr<drawing::Surface> m_atlas;
  mutable std::unique_ptr<drawing::Surface> m_overlay;
  mutable std::array<std::unique_ptr<ShrunkAtlas>, kShrinkFactors.size()> m_shrunk;
  std::string m_loadError;
};

}  // namespace zorvil::sprites
