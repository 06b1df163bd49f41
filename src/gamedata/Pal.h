#pragma once
// CPal: the game's palette "color.pal", read once on the first map opening,
// kept as an 8-bit bitmap description with 256 colours and as ready 32-bit
// colours for look-ups.

#include <array>
#include <cstdint>

namespace zorvil::gamedata {

class CUtilites;

// The platform's 8-bit bitmap description, byte for byte: a 40-byte header
// followed by 256 colour entries of blue, green, red and a zero byte.
struct BitmapInfoHeader {
  uint32_t Size = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t Planes = 0;
  uint16_t BitCount = 0;
  uint32_t Compression = 0;
  uint32_t SizeImage = 0;
  int32_t XPelsPerMeter = 0;
  int32_t YPelsPerMeter = 0;
  uint32_t ClrUsed = 0;
  uint32_t ClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct RgbQuad {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Reserved = 0;
};
static_assert(sizeof(RgbQuad) == 4);

struct BitmapInfo256 {
  BitmapInfoHeader Header;
  std::array<RgbQuad, 256> Colors;
};
static_assert(sizeof(BitmapInfo256) == 40 + 256 * 4);

class CPal {
 public:
  static constexpr uint32_t kRawSize = 768;

  // Reads the first 768 bytes of "color.pal" through the game-file lookup.
  // Not found: Failed(), every colour black. A file shorter than 768 bytes is
  // not a failure: the bytes that are missing read as 0, so the entries they
  // belong to lose those channels (wholly missing entries are black);
  // BytesRead() tells how much was there.
  explicit CPal(CUtilites& utilites);

  bool Failed() const { return m_failed; }
  uint32_t BytesRead() const { return m_bytesRead; }

  // Colour of a palette index as 0x00RRGGBB. Entry 0 is always black.
  uint32_t GetColor(uint8_t index) const { return m_colors[index]; }
  const std::array<uint32_t, 256>& Colors() const { return m_colors; }

  // Header size 40, planes 1, 8 bits per pixel, everything else 0; callers set
  // width and height before each use.
  BitmapInfo256 PalBitmapInfo{};
  // The bytes as read (zeros past the end of a short file).
  std::array<uint8_t, kRawSize> RawPalette{};

 private:
  std::array<uint32_t, 256> m_colors{};
  uint32_t m_bytesRead = 0;
  bool m_failed = false;
};

}  // namespace zorvil::gamedata
