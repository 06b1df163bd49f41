#include "gamekit/MarkerArt.h"

namespace zorvil::gamekit {

namespace {

// A one-frame, one-direction sprite centred on its hex.
std::vector<uint8_t> HexSprite(const PixelCanvas& canvas) {
  FrmSprite sprite;
  sprite.shiftY[0] = static_cast<int16_t>(kMarkerHeight / 2);
  sprite.directions = {{canvas.ToFrame()}};
  return WriteFrm(sprite);
}

// A blocker marker: the hexagon filled with the kind's colour and outlined in
// white; the variant shows the fill as a checkerboard, half see-through.
std::vector<uint8_t> BlockerMarker(uint8_t fill, bool variant) {
  PixelCanvas c(kMarkerWidth, kMarkerHeight);
  c.FillHexagon(0, 0, kMarkerWidth, kMarkerHeight, fill);
  if (variant) c.Checker(0, 0, kMarkerWidth, kMarkerHeight, fill, 0);
  c.HexagonOutline(0, 0, kMarkerWidth, kMarkerHeight, kMarkerWhite);
  return HexSprite(c);
}

// The zone of an object that blocks its hex: a two-pixel ring; the variant is a broken ring.
std::vector<uint8_t> ZoneMarker(bool variant) {
  PixelCanvas c(kMarkerWidth, kMarkerHeight);
  c.HexagonOutline(0, 0, kMarkerWidth, kMarkerHeight, kMarkerOrange);
  c.HexagonOutline(2, 1, kMarkerWidth - 4, kMarkerHeight - 2, kMarkerOrange);
  if (variant) {
    for (int x = 0; x < kMarkerWidth; ++x) {
      if ((x / 3) % 2 == 1) c.FillRect(x, 0, 1, kMarkerHeight, 0);
    }
  }
  return HexSprite(c);
}

std::vector<uint8_t> GridCell() {
  PixelCanvas c(kMarkerWidth, kMarkerHeight);
  c.HexagonGridCell(0, 0, kMarkerWidth, kMarkerHeight, kMarkerLightGrey);
  return HexSprite(c);
}

std::vector<uint8_t> ObjectHex() {
  PixelCanvas c(kMarkerWidth, kMarkerHeight);
  c.FillHexagon(0, 0, kMarkerWidth, kMarkerHeight, kMarkerDarkGrey);
  c.HexagonOutline(0, 0, kMarkerWidth, kMarkerHeight, kMarkerLightGrey);
  return HexSprite(c);
}

// The hex cursor: a white outline two pixels thick, hollow, so the hex's content shows.
std::vector<uint8_t> CursorHex() {
  PixelCanvas c(kMarkerWidth, kMarkerHeight);
  c.HexagonOutline(0, 0, kMarkerWidth, kMarkerHeight, kMarkerWhite);
  c.HexagonOutline(1, 1, kMarkerWidth - 2, kMarkerHeight - 2, kMarkerWhite);
  return HexSprite(c);
}

// Shown in the palette for art that cannot be loaded: a red cross in a white box.
std::vector<uint8_t> BadImage() {
  constexpr int kSize = 40;
  PixelCanvas c(kSize, kSize);
  c.FrameRect(0, 0, kSize, kSize, kMarkerWhite);
  for (int t = 0; t < 3; ++t) {
    c.Line(4 + t, 4, kSize - 5, kSize - 5 - t, kMarkerRed);
    c.Line(4, 4 + t, kSize - 5 - t, kSize - 5, kMarkerRed);
    c.Line(kSize - 5 - t, 4, 4, kSize - 5 - t, kMarkerRed);
    c.Line(kSize - 5, 4 + t, 4 + t, kSize - 5, kMarkerRed);
  }
  FrmSprite sprite;
  sprite.directions = {{c.ToFrame()}};
  return WriteFrm(sprite);
}

}  // namespace

void ApplyMarkerColours(PalEntries& entries) {
  for (const MarkerColour& c : kMarkerColours) entries[c.index] = {c.red, c.green, c.blue};
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> MarkerFiles() {
  return {
      {"exitgrid.frm", BlockerMarker(kMarkerGreen, false)},
      {"saiblock.frm", BlockerMarker(kMarkerMagenta, false)},
      {"wallblock.frm", BlockerMarker(kMarkerRed, false)},
      {"wallblockF.frm", BlockerMarker(kMarkerRed, true)},
      {"objblock.frm", BlockerMarker(kMarkerBlue, false)},
      {"objblockF.frm", BlockerMarker(kMarkerBlue, true)},
      {"light.frm", BlockerMarker(kMarkerYellow, false)},
      {"scrblock.frm", BlockerMarker(kMarkerCyan, false)},
      {"selfblock.frm", ZoneMarker(false)},
      {"selfblockF.frm", ZoneMarker(true)},
      {"HEX.frm", GridCell()},
      {"objhex.frm", ObjectHex()},
      {"cursorhex.frm", CursorHex()},
      {"badimage.frm", BadImage()},
  };
}

}  // namespace zorvil::gamekit
