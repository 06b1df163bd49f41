// The palette: the input is "color.pal".

#include "FuzzSupport.h"
#include "gamedata/Pal.h"

using namespace zorvil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchGame game;
  game.Put("color.pal", {data, size});
  const gamedata::CPal palette(game.Utilites());
  if (palette.Failed()) fuzz::Fail("a palette that is there was not found");
  // Input longer than kRawSize counts only up to that size.
  if (palette.BytesRead() != std::min<size_t>(size, gamedata::CPal::kRawSize)) fuzz::Fail("the palette's byte count");
  if (palette.GetColor(0) != 0) fuzz::Fail("colour 0 is not black");
  for (uint32_t colour : palette.Colors()) {
    if (colour > 0xFFFFFF) fuzz::Fail("a colour beyond 24 bits");
  }
  // BytesRead() is the index of the first byte the input did not supply, so an empty input checks
  // the whole table and one of kRawSize bytes or more checks nothing here.
  for (size_t i = palette.BytesRead(); i < gamedata::CPal::kRawSize; ++i) {
    if (palette.RawPalette[i] != 0) fuzz::Fail("bytes past a short palette are not 0");
  }
  return 0;
}
