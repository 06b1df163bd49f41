/*
 * Checks CUtilites::DDErrorText, the mapping from 32-bit error codes to message text, from three
 * sides: exact wording, the fallback for absent codes, and which codes have a row. The calls need
 * no object and the tests share only constants, so they can run in any order. A code dropped from
 * the table, or one added at offsets 0 to 720 of the facility, fails the coverage test until the
 * lists here agree with it. Wording is pinned only for the codes in kExactRows.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "gamedata/Utilites.h"

namespace zorvil::gamedata {
namespace {

// The coverage test takes any other non-empty text as proof that a code has a row, so a row worded
// like this would count as missing.
constexpr const char* kUnknown = "Unknown error.";

struct Case {
  uint32_t code;
  const char* text;
};

// Rows whose wording the log must carry exactly, spelling slips and missing full stops included.
constexpr Case kExactRows[] = {
    {0x80004001u, "Action not supported."},
    {0x80004005u, "Generic failure."},
    {0x8007000Eu, "DirectDraw does not have enough memory to perform the operation."},
    {0x80070057u, "One or more of the parameters passed to the callback function are incorrect."},
    {0x88760005u, "This object is already initialized"},
    {0x887600B4u,
     "Operation could not be carried out because there is no alpha accleration hardware present or available."},
    {0x8876017Cu, "DirectDraw does not have enough memory to perform the operation."},
    {0x887601C2u,
     "Access to this surface is being refused because the surface is gone. The DIRECTDRAWSURFACE object representing "
     "this surface should have Restore called on it."},
    {0x88760235u, "software emulation not available."},
    {0x887602BBu, "Surfaces created by one direct draw device cannot be used directly by another direct draw device."},
    {0x887600CDu, "no clip list available"},
};

TEST(DDErrorText, KnownRowsAreWordForWord) {
  for (const Case& c : kExactRows) {
    EXPECT_EQ(CUtilites::DDErrorText(c.code), c.text) << std::hex << c.code;
  }
}

TEST(DDErrorText, SystemOutOfMemoryAndVideoOutOfMemoryShareOneText) {
  EXPECT_EQ(CUtilites::DDErrorText(0x8007000Eu), CUtilites::DDErrorText(0x8876017Cu));
}

TEST(DDErrorText, AbsentCodesAreUnknown) {
  // Near misses matter here: 0x887602BA is offset 698, between the listed 697 and 699, and
  // 0x08760005 is the listed 0x88760005 without its top bit, so the whole 32-bit value has to be
  // compared.
  for (const uint32_t code : {0x00000000u, 0x887600CEu, 0x88760000u, 0x887602BCu, 0x887602BAu, 0x80004002u, 0x8007000Du,
                              0xFFFFFFFFu, 0x00000001u, 0x08760005u}) {
    EXPECT_EQ(CUtilites::DDErrorText(code), kUnknown) << std::hex << code;
  }
}

// The offsets within the device's facility (0x88760000 + n) that the table covers.
constexpr std::array<uint32_t, 114> kFacilityOffsets{
    5,   10,  20,  40,  55,  90,  95,  100, 110, 120, 130, 145, 150, 160, 170, 180, 181, 182, 205, 210, 212, 215, 220,
    222, 225, 230, 240, 250, 255, 260, 270, 280, 290, 310, 316, 317, 320, 330, 335, 340, 350, 360, 380, 382, 384, 387,
    400, 410, 420, 430, 435, 440, 450, 460, 470, 480, 490, 510, 520, 521, 537, 540, 542, 560, 561, 562, 563, 564, 565,
    566, 567, 568, 569, 570, 571, 572, 573, 574, 575, 576, 577, 578, 579, 580, 581, 582, 583, 584, 585, 586, 587, 588,
    589, 590, 591, 592, 600, 601, 602, 603, 620, 630, 640, 660, 680, 690, 691, 692, 693, 694, 695, 696, 697, 699,
};
constexpr std::array<uint32_t, 5> kGeneralCodes{0x80004001u, 0x80004005u, 0x800401F0u, 0x8007000Eu, 0x80070057u};

TEST(DDErrorText, CoversExactlyTheListedCodes) {
  std::set<uint32_t> listed(kGeneralCodes.begin(), kGeneralCodes.end());
  for (const uint32_t n : kFacilityOffsets) listed.insert(0x88760000u + n);
  // 114 offsets and 5 general codes make 119 distinct values; a repeated entry would shrink the
  // set and stop the test here.
  ASSERT_EQ(listed.size(), 119u);

  for (const uint32_t code : listed) {
    const std::string text = CUtilites::DDErrorText(code);
    EXPECT_NE(text, kUnknown) << std::hex << code;
    EXPECT_FALSE(text.empty()) << std::hex << code;
  }

  // Every code of the facility's range that is not listed falls through, as do the neighbours of the general codes.
  for (uint32_t n = 0; n <= 720; ++n) {
    // The sweep runs 21 offsets past 699, the last listed one, to catch rows beyond the end.
    const uint32_t code = 0x88760000u + n;
    if (listed.count(code) == 0) {
      EXPECT_EQ(CUtilites::DDErrorText(code), kUnknown) << std::hex << code;
    }
  }
  for (const uint32_t code : kGeneralCodes) {
    // None of the five codes is next to another; the count check keeps the test right should
    // adjacent codes be listed.
    for (const uint32_t neighbour : {code - 1, code + 1}) {
      if (listed.count(neighbour) == 0) {
        EXPECT_EQ(CUtilites::DDErrorText(neighbour), kUnknown) << std::hex << neighbour;
      }
    }
  }
}

}  // namespace
}  // namespace zorvil::gamedata
