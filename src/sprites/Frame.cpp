/*
 * Turns the bytes of an FRM sprite into per-frame palette indexes and one coloured atlas, then
 * answers geometry, pixel and overlay queries from them. Reading a game file finds the bytes, on
 * disk in a fallback folder if need be, and hands them to the decoder, which checks the header,
 * stores each frame's pixels, lays the frames out and paints the atlas last. The existence of the
 * atlas is the loaded state, so a decode that fails at any step is wound back to empty. The query
 * methods test for it first and answer 0 or nullptr without it.
 */
#include "sprites/Frame.h"

#include <fstream>
#include <iterator>

#include "gamedata/Bytes.h"
#include "gamedata/Log.h"
#include "gamedata/Utilites.h"

namespace zorvil::sprites {

using gamedata::BeReader;
using gamedata::FormatError;

namespace {

// Gives nullopt only when the file cannot be opened. An empty file comes back as an empty vector,
// which the decoder then refuses, so the caller sees Refused and not NotFound.
std::optional<std::vector<uint8_t>> ReadPlainFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FrameName(int d, int f) { return "direction " + std::to_string(d) + " frame " + std::to_string(f); }

// Where the header keeps frames per direction and the direction offsets.
constexpr size_t kFramesPerDirectionAt = 8;
// Follows from the read order in Load: 8 bytes skipped, 2 for the frame count and 12 + 12 for the
// shifts make 34. Six 4-byte offsets and the 4-byte size word then bring the total to
// kFrmHeaderSize, 62. Both positions serve only to tell where an error lies.
constexpr size_t kDirectionOffsetsAt = 34;

}  // namespace

CFrame::CFrame() = default;
CFrame::~CFrame() = default;
// The atlas pointer moves along, so the source is left not loaded although its plain counts keep
// their values. Queries must therefore test Loaded() and not the counts.
CFrame::CFrame(CFrame&&) noexcept = default;
CFrame& CFrame::operator=(CFrame&&) noexcept = default;

// The name stays as it is too. The overlay and shrunk atlases have to go with the atlas, because
// Shrunk() hands out a kept copy without checking that it still matches. Pointers taken earlier
// from Surface(), SelectionOverlay() or Shrunk() are dead after this.
void CFrame::Reset() {
  m_framesPerDirection = 0;
  m_directions = 0;
  m_atlasWidth = 0;
  m_atlasHeight = 0;
  m_shiftX = {};
  m_shiftY = {};
  m_frames.clear();
  m_atlas.reset();
  m_overlay.reset();
  for (auto& shrunk : m_shrunk) shrunk.reset();
  m_loadError.clear();
}

void CFrame::SetName(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  m_name = cut == std::string::npos ? path : path.substr(cut + 1);
}

std::optional<std::string> CFrame::Load(std::span<const uint8_t> bytes, const ColourTable& colours) {
  // The old sprite is dropped before the new bytes are looked at, so a refused file never leaves
  // the previous picture in place.
  Reset();
  try {
    BeReader r(bytes);
    r.Skip(8, "FRM header");
    const uint16_t frames = r.U16("frames per direction");
    std::array<int16_t, 6> shiftX{}, shiftY{};
    // The words are read unsigned and reinterpreted as signed: 0xFFFE becomes -2.
    for (int16_t& v : shiftX) v = static_cast<int16_t>(r.U16("shift x"));
    for (int16_t& v : shiftY) v = static_cast<int16_t>(r.U16("shift y"));
    std::array<uint32_t, 6> offsets{};
    for (uint32_t& v : offsets) v = r.U32("direction offset");
    // The data-size word is not trusted: files of one direction of a set carry
    // the size of the whole set, some tools write 0. What counts is what is there.
    r.Skip(4, "frame data size");
    const size_t dataSize = r.Remaining();

    if (frames == 0) throw FormatError("no frames per direction", kFramesPerDirectionAt);
    // Every frame needs at least its header: a count larger than that is a broken file, not an allocation.
    r.RequireItems(frames, kFrmFrameHeaderSize, "frames per direction");
    // Direction 0 always counts, since offset 0 is a valid start of the frame data; for the others
    // 0 means absent. Offsets 0, 500, 1000, 0, 0, 0 give 3 directions, all zeros give 1.
    int directions = 1;
    for (size_t d = 1; d < 6; ++d) directions += offsets[d] != 0;

    AllocateDirections(directions, frames);
    // All six shifts are kept even when fewer directions exist; DirectionIndex keeps queries to
    // the directions present.
    for (int d = 0; d < 6; ++d) {
      m_shiftX[static_cast<size_t>(d)] = shiftX[static_cast<size_t>(d)];
      m_shiftY[static_cast<size_t>(d)] = shiftY[static_cast<size_t>(d)];
    }

    for (int d = 0; d < directions; ++d) {
      const uint64_t start = offsets[static_cast<size_t>(d)];
      if (start > dataSize) {
        throw FormatError("offset of direction " + std::to_string(d) + " (" + std::to_string(start) +
                              ") outside the frame data of " + std::to_string(dataSize) + " bytes",
                          kDirectionOffsetsAt + 4 * static_cast<size_t>(d));
      }
      // Direction offsets count from the end of the header, so the header size is added to get a
      // position in the file.
      BeReader fr(bytes, kFrmHeaderSize + static_cast<size_t>(start));
      for (int f = 0; f < frames; ++f) {
        const size_t at = fr.Offset();
        const uint16_t width = fr.U16("frame width");
        const uint16_t height = fr.U16("frame height");
        const uint32_t size = fr.U32("frame pixel block size");
        const int16_t offsetX = static_cast<int16_t>(fr.U16("frame offset x"));
        const int16_t offsetY = static_cast<int16_t>(fr.U16("frame offset y"));
        // Widened before multiplying: 65535 x 65535 does not fit in the int that two uint16_t
        // values would be promoted to.
        const uint64_t needed = uint64_t{width} * height;
        if (size < needed) {
          throw FormatError(FrameName(d, f) + ": pixel block of " + std::to_string(size) + " bytes for " +
                                std::to_string(width) + " x " + std::to_string(height) + " pixels",
                            at);
        }
        if (size > fr.Remaining()) {
          throw FormatError(
              FrameName(d, f) + ": pixel block of " + std::to_string(size) + " bytes beyond the end of the file", at);
        }
        // The whole stated block is consumed so that the next frame header is read from the right
        // place; bytes beyond width x height are passed over and not stored.
        const std::span<const uint8_t> block = fr.Bytes(size, "frame pixels");
        FrameData& frame = m_frames[static_cast<size_t>(d * frames + f)];
        frame.width = width;
        frame.height = height;
        frame.offsetX = offsetX;
        frame.offsetY = offsetY;
        // The width and height must already be in the frame, as the row length is worked out from
        // them.
        StoreFramePixels(d, f, block.first(static_cast<size_t>(needed)));
      }
    }

    // Atlas layout: one row per direction, frames left to right.
    int64_t atlasWidth = 0, atlasHeight = 0;
    for (int d = 0; d < directions; ++d) {
      int64_t x = 0, tallest = 0;
      for (int f = 0; f < frames; ++f) {
        FrameData& frame = m_frames[static_cast<size_t>(d * frames + f)];
        // Sums are kept in 64 bits because up to 65535 wide frames in a row overflow an int. A
        // position that is cut here is never drawn with: the atlas is then over the limit as well
        // and is refused below.
        frame.atlasX = static_cast<int>(std::min<int64_t>(x, kMaxAtlasSide));
        frame.atlasY = static_cast<int>(std::min<int64_t>(atlasHeight, kMaxAtlasSide));
        x += frame.width;
        tallest = std::max<int64_t>(tallest, frame.height);
      }
      atlasHeight += tallest;
      atlasWidth = std::max(atlasWidth, x);
    }
    // Single frames may be empty; only a sprite without any area is refused.
    if (atlasWidth == 0 || atlasHeight == 0) throw FormatError("every frame is empty (no pixels to draw)", 0);
    // Both sides are tested before the product. 8192 x 2048 is exactly 16777216 pixels and passes,
    // 8192 x 2049 does not.
    if (atlasWidth > kMaxAtlasSide || atlasHeight > kMaxAtlasSide || atlasWidth * atlasHeight > kMaxAtlasPixels) {
      throw FormatError("frames too large: an atlas of " + std::to_string(atlasWidth) + " x " +
                            std::to_string(atlasHeight) + " pixels",
                        0);
    }
    if (!BuildSurface(static_cast<int>(atlasWidth), static_cast<int>(atlasHeight), colours)) {
      throw FormatError("the atlas surface cannot be made", 0);
    }
  } catch (const FormatError& e) {
    // Frames stored before the error are thrown away. The message is set after Reset, which would
    // clear it.
    Reset();
    m_loadError = e.what();
    return m_loadError;
  } catch (const std::bad_alloc&) {
    Reset();
    m_loadError = "not enough memory for the frames";
    return m_loadError;
  }
  return std::nullopt;
}

CFrame::LoadResult CFrame::LoadGameFile(gamedata::CUtilites& files, const std::string& path, const ColourTable& colours,
                                        const gamedata::CLog& log, const std::filesystem::path& fallbackFolder,
                                        const ColourTable* fallbackColours) {
  std::string logLine;
  const LoadResult result = ReadGameFile(files, path, colours, logLine, fallbackFolder, fallbackColours);
  log.Write(logLine);
  return result;
}

// When no file is found the frame is left untouched, including a sprite loaded earlier. A refused
// file empties it but still gives it the new name.
CFrame::LoadResult CFrame::ReadGameFile(gamedata::CUtilites& files, const std::string& path, const ColourTable& colours,
                                        std::string& logLine, const std::filesystem::path& fallbackFolder,
                                        const ColourTable* fallbackColours) {
  std::optional<std::vector<uint8_t>> bytes = files.ReadWholeGameFile(path);
  const ColourTable* drawWith = &colours;
  if (!bytes && !fallbackFolder.empty()) {
    // Only the bare file name is looked for there, whatever directories the path names.
    std::string name = path;
    const size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    // An empty name, "." or ".." would lead to a folder instead of a file.
    if (!name.empty() && name != "." && name != "..") bytes = ReadPlainFile(fallbackFolder / name);
    if (fallbackColours != nullptr) drawWith = fallbackColours;
  }
  if (!bytes) {
    logLine = "Cannot open file \"" + path + "\"";
    return LoadResult::NotFound;
  }
  // The returned reason can be ignored, as it is also kept for LoadError() and Loaded() tells the
  // outcome.
  Load(*bytes, *drawWith);
  SetName(path);
  if (!Loaded()) {
    logLine = "Failed to init FRM file \"" + path + "\"";
    return LoadResult::Refused;
  }
  logLine = "Load FRM file \"" + path + "\" directions: " + std::to_string(m_directions) +
            " frames: " + std::to_string(m_framesPerDirection);
  return LoadResult::Loaded;
}

// Must run before StoreFramePixels, which finds its frame through m_framesPerDirection.
void CFrame::AllocateDirections(int directions, int framesPerDirection) {
  m_directions = directions;
  m_framesPerDirection = framesPerDirection;
  m_frames.assign(static_cast<size_t>(directions) * static_cast<size_t>(framesPerDirection), FrameData{});
}

void CFrame::StoreFramePixels(int d, int f, std::span<const uint8_t> filePixels) {
  // An 8-bit bottom-up bitmap: rows padded to a multiple of 4, the file's last row first.
  FrameData& frame = m_frames[static_cast<size_t>(d * m_framesPerDirection + f)];
  const size_t w = static_cast<size_t>(frame.width), h = static_cast<size_t>(frame.height);
  // A width of 5 gets 3 bytes of padding, a width of 8 none; the outer % 4 turns 4 into 0.
  frame.padding = static_cast<int>((4 - w % 4) % 4);
  const size_t rowLength = w + static_cast<size_t>(frame.padding);
  frame.pixels.assign(rowLength * h, 0);
  for (size_t i = 0; i < h; ++i) {
    // With 3 rows, stored row 0 is file row 2. A frame without area ends up with empty pixels,
    // which the pixel queries test for.
    const uint8_t* fileRow = filePixels.data() + (h - 1 - i) * w;
    std::copy(fileRow, fileRow + w, frame.pixels.begin() + static_cast<std::ptrdiff_t>(i * rowLength));
  }
}

// Needs the atlas positions and padding of every frame to be final. The members change only once
// painting is done, so a surface that cannot be made leaves the frame not loaded.
bool CFrame::BuildSurface(int atlasWidth, int atlasHeight, const ColourTable& colours) {
  auto atlas = std::make_unique<drawing::Surface>(atlasWidth, atlasHeight);
  if (atlas->IsEmpty()) return false;
  // Index 0 is always transparent; every other index takes its colour, and a
  // colour of 0 is transparent as well.
  ColourTable table;
  for (size_t i = 0; i < table.size(); ++i) table[i] = colours[i] & drawing::kRgbMask;
  table[0] = drawing::kColourKey;
  for (const FrameData& frame : m_frames) {
    const size_t rowLength = static_cast<size_t>(frame.width + frame.padding);
    for (int y = 0; y < frame.height; ++y) {
      // Undoes the bottom-up storage: the top line y = 0 comes from the last stored row.
      const uint8_t* src = frame.pixels.data() + static_cast<size_t>(frame.height - 1 - y) * rowLength;
      uint32_t* dst = atlas->Row(frame.atlasY + y) + frame.atlasX;
      for (int x = 0; x < frame.width; ++x) dst[x] = table[src[x]];
    }
  }
  m_atlasWidth = atlasWidth;
  m_atlasHeight = atlasHeight;
  m_atlas = std::move(atlas);
  return true;
}

int CFrame::DirectionIndex(int d) const { return d >= 0 && d < m_directions ? d : 0; }

const CFrame::FrameData* CFrame::Find(int d, int f) const {
  if (!Loaded()) return nullptr;
  // Frame 0 exists whenever an atlas does, since Load refuses a count of 0 and always has
  // direction 0.
  if (d < 0 || d >= m_directions || f < 0 || f >= m_framesPerDirection) return &m_frames[0];
  return &m_frames[static_cast<size_t>(d * m_framesPerDirection + f)];
}

int CFrame::Directions() const { return Loaded() ? m_directions : 0; }
int CFrame::FramesPerDirection() const { return Loaded() ? m_framesPerDirection : 0; }
int CFrame::AtlasWidth() const { return Loaded() ? m_atlasWidth : 0; }
int CFrame::AtlasHeight() const { return Loaded() ? m_atlasHeight : 0; }

int CFrame::FrameWidth(int d, int f) const {
  const FrameData* p = Find(d, f);
  return p ? p->width : 0;
}
int CFrame::FrameHeight(int d, int f) const {
  const FrameData* p = Find(d, f);
  return p ? p->height : 0;
}
int CFrame::RowPadding(int d, int f) const {
  const FrameData* p = Find(d, f);
  return p ? p->padding : 0;
}
int CFrame::AtlasX(int d, int f) const {
  const FrameData* p = Find(d, f);
  return p ? p->atlasX : 0;
}
int CFrame::AtlasY(int d, int f) const {
  const FrameData* p = Find(d, f);
  return p ? p->atlasY : 0;
}
int CFrame::FrameOffsetX(int d, int f) const {
  const FrameData* p = Find(d, f);
  return p ? p->offsetX : 0;
}
int CFrame::FrameOffsetY(int d, int f) const {
  const FrameData* p = Find(d, f);
  return p ? p->offsetY : 0;
}
int CFrame::ShiftX(int d) const { return Loaded() ? m_shiftX[static_cast<size_t>(DirectionIndex(d))] : 0; }
int CFrame::ShiftY(int d) const { return Loaded() ? m_shiftY[static_cast<size_t>(DirectionIndex(d))] : 0; }

// The bounds are those of the frame Find settles on, so with d or f out of range they are frame
// (0, 0)'s.
uint8_t CFrame::PixelAt(int x, int y, int d, int f) const {
  const FrameData* p = Find(d, f);
  if (p == nullptr || p->pixels.empty() || x < 0 || y < 0 || x >= p->width || y >= p->height) return 0;
  const size_t rowLength = static_cast<size_t>(p->width + p->padding);
  // For a frame 5 wide and 10 high with padding 3, pixel (2, 0) is at 9 x 8 + 2 = 74.
  return p->pixels[static_cast<size_t>(p->height - 1 - y) * rowLength + static_cast<size_t>(x)];
}

uint8_t CFrame::CentrePixel(int d, int f) const {
  const FrameData* p = Find(d, f);
  if (p == nullptr || p->pixels.empty()) return 0;
  const size_t rowLength = static_cast<size_t>(p->width + p->padding);
  // No flip here, the row counts from the bottom: a 5 x 10 frame reads row 5, column 2, index 5 x
  // 8 + 2 = 42, which PixelAt calls (2, 4).
  return p->pixels[static_cast<size_t>(p->height / 2) * rowLength + static_cast<size_t>(p->width / 2)];
}

// Asking for another size destroys the overlay returned before, so callers must not hold the
// pointer across calls. Although const, it changes the kept overlay without a lock, so calls on
// one frame must not overlap.
const drawing::Surface* CFrame::SelectionOverlay(int w, int h) const {
  if (!Loaded() || w <= 0 || h <= 0) return nullptr;
  if (m_overlay && m_overlay->Width() == w && m_overlay->Height() == h) return m_overlay.get();
  m_overlay.reset();
  auto overlay = std::make_unique<drawing::Surface>(w, h);
  if (overlay->IsEmpty()) return nullptr;
  overlay->FrameRect({0, 0, w, h}, drawing::kAqua);
  // Inset by one pixel on each side: an 80 x 36 overlay gets its hatched frame at (1, 1), 78 x 34.
  overlay->FrameRect({1, 1, w - 2, h - 2}, drawing::kAqua, drawing::FrameStyle::DiagonalHatch);
  m_overlay = std::move(overlay);
  return m_overlay.get();
}

}  // namespace zorvil::sprites
