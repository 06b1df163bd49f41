/*
 * Checks how CPal turns color.pal into 256 colours. Each test puts a palette file, or none, into
 * its own game folder, builds a CPal from that folder and compares the packed 0x00RRGGBB colours,
 * the bitmap description and the raw bytes. The constructor does the reading, so the file has to
 * be in place before the object is made.
 */
#include "gamedata/Pal.h"

#include <gtest/gtest.h>

#include <cstring>

#include "GameFolder.h"
#include "gamekit/PalWriter.h"

namespace zorvil::gamedata {
namespace {

using gamekit::GreyPalette;
using gamekit::PalBytes;

TEST(PalTest, ScalesIntensitiesByFiveAndSaturates) {
  GameFolder game;
  gamekit::PalEntries entries = GreyPalette();
  entries[0] = {63, 63, 63};  // entry 0 stays black whatever the file says
  entries[1] = {63, 0, 32};
  // Each component is multiplied by 5 and capped at 255. 51 gives exactly 255 and 50 gives 250
  // (0xFA), the two sides of the cap, while 63 in entry 1 would give 315 and becomes 0xFF.
  entries[2] = {255, 51, 50};
  entries[255] = {1, 2, 3};
  std::vector<uint8_t> file = PalBytes(entries);
  file.resize(file.size() + 32768, 0x7F);  // whatever follows the 768 bytes is not read
  game.Put("color.pal", file);

  const CPal pal(game.utilites);
  ASSERT_FALSE(pal.Failed());
  EXPECT_EQ(pal.BytesRead(), 768u);
  EXPECT_EQ(pal.GetColor(0), 0x000000u);
  EXPECT_EQ(pal.GetColor(1), 0x00FF00A0u);
  EXPECT_EQ(pal.GetColor(2), 0x00FFFFFAu);
  EXPECT_EQ(pal.GetColor(255), 0x00050A0Fu);
  EXPECT_EQ(pal.GetColor(40), 0x00323232u);  // grey 10
  for (int i = 0; i < 256; ++i) {
    const RgbQuad& q = pal.PalBitmapInfo.Colors[i];
    EXPECT_EQ(pal.Colors()[i], (uint32_t{q.Red} << 16) | (uint32_t{q.Green} << 8) | q.Blue) << i;
    EXPECT_EQ(q.Reserved, 0) << i;
  }
  // The raw copy keeps the unscaled file bytes, including the 63s of entry 0 whose colour is
  // forced to black.
  EXPECT_EQ(std::memcmp(pal.RawPalette.data(), file.data(), 768), 0);
}

TEST(PalTest, HeaderIsAnEightBitDescriptionWithoutSize) {
  GameFolder game;
  gamekit::PalEntries entries = GreyPalette();
  entries[1] = {1, 2, 3};
  game.Put("color.pal", PalBytes(entries));
  const CPal pal(game.utilites);

  // Blue, green, red, zero for every entry, right after the 40-byte header.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&pal.PalBitmapInfo);
  // Entry 1 starts at 40 + 1 * 4 = 44. The file holds 1, 2, 3 as red, green, blue, so the scaled
  // values stand here in reverse order.
  EXPECT_EQ((std::vector<uint8_t>(bytes + 44, bytes + 48)), (std::vector<uint8_t>{15, 10, 5, 0}));
  const BitmapInfoHeader& h = pal.PalBitmapInfo.Header;
  EXPECT_EQ(h.Size, 40u);
  EXPECT_EQ(h.Planes, 1);
  EXPECT_EQ(h.BitCount, 8);
  EXPECT_EQ(h.Width, 0);
  EXPECT_EQ(h.Height, 0);
  EXPECT_EQ(h.Compression + h.SizeImage + h.ClrUsed + h.ClrImportant, 0u);
  EXPECT_EQ(h.XPelsPerMeter + h.YPelsPerMeter, 0);
}

TEST(PalTest, MissingPaletteFails) {
  GameFolder game;
  const CPal pal(game.utilites);
  EXPECT_TRUE(pal.Failed());
  for (uint32_t c : pal.Colors()) EXPECT_EQ(c, 0u);
}

TEST(PalTest, ShortPaletteKeepsWhatIsThereAndLeavesTheRestBlack) {
  GameFolder game;
  // Entries 0..2 whole, then only the red byte of entry 3.
  game.Put("color.pal", std::vector<uint8_t>{9, 9, 9, 10, 20, 30, 1, 2, 3, 40});
  const CPal pal(game.utilites);
  EXPECT_FALSE(pal.Failed());
  EXPECT_EQ(pal.BytesRead(), 10u);
  EXPECT_EQ(pal.GetColor(1), 0x00326496u);
  EXPECT_EQ(pal.GetColor(2), 0x00050A0Fu);
  EXPECT_EQ(pal.GetColor(3), 0x00C80000u);
  for (int i = 4; i < 256; ++i) EXPECT_EQ(pal.GetColor(static_cast<uint8_t>(i)), 0u) << i;

  // An empty file still opens, so it is no failure as a missing one is; only BytesRead() shows
  // that nothing was there.
  GameFolder empty;
  empty.Put("color.pal", std::vector<uint8_t>{});
  const CPal none(empty.utilites);
  EXPECT_FALSE(none.Failed());
  EXPECT_EQ(none.BytesRead(), 0u);
  EXPECT_EQ(none.GetColor(255), 0u);
}

}  // namespace
}  // namespace zorvil::gamedata
