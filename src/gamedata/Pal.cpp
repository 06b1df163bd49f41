#include "gamedata/Pal.h"

#include <algorithm>

#include "gamedata/Utilites.h"

namespace zorvil::gamedata {

namespace {

// The file's intensities (0..63 in the game's palettes) scaled to 0..255;
// larger values saturate instead of wrapping round.
uint8_t Intensity(uint8_t raw) { return static_cast<uint8_t>(std::min(5 * uint32_t{raw}, uint32_t{255})); }

}  // namespace

CPal::CPal(CUtilites& utilites) {
  const GameFileHandle file = utilites.OpenGameFile("color.pal");
  if (file == kInvalidGameFile) {
    m_failed = true;
    return;
  }
  utilites.ReadGameFile(file, RawPalette.data(), kRawSize, m_bytesRead);
  utilites.CloseGameFile(file);
  m_bytesRead = std::min(m_bytesRead, kRawSize);
  std::fill(RawPalette.begin() + m_bytesRead, RawPalette.end(), uint8_t{0});

  // Entry 0 is the colour key of every sprite and stays black.
  for (size_t i = 1; i < PalBitmapInfo.Colors.size(); ++i) {
    RgbQuad& c = PalBitmapInfo.Colors[i];
    c.Red = Intensity(RawPalette[3 * i]);
    c.Green = Intensity(RawPalette[3 * i + 1]);
    c.Blue = Intensity(RawPalette[3 * i + 2]);
    m_colors[i] = (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
  }

  BitmapInfoHeader& h = PalBitmapInfo.Header;
  h.Size = sizeof(BitmapInfoHeader);
  h.Planes = 1;
  h.BitCount = 8;
}

}  // namespace zorvil::gamedata
