/*
 * Checks how bytes of game text become a QString under a named code page. A TextDecoder is built
 * from the page name and tells through Valid() whether it knows the page. GameText instead uses
 * one shared page that SetGameTextCodePage replaces; it stays in force until the next call, so a
 * test that relies on it has to set it first.
 */
#include "gamedata/TextCodePage.h"

#include <gtest/gtest.h>

namespace zorvil::gamedata {
namespace {

// Well-known letters of every page the configuration dialog offers.
TEST(TextCodePage, EveryOfferedPageDecodesItsKnownLetters) {
  struct Case {
    const char* page;
    uint8_t byte;
    char16_t expected;
  };
  const Case kCases[] = {
      {"windows-1250", 0x8A, u'\u0160'},  // S caron
      {"windows-1250", 0xB9, u'\u0105'},  // a ogonek
      {"windows-1251", 0xC0, u'\u0410'},  // Cyrillic A
      {"windows-1251", 0xFF, u'\u044F'},  // Cyrillic ya
      {"windows-1252", 0x80, u'\u20AC'},  // euro sign
      {"windows-1252", 0xE9, u'\u00E9'},  // e acute
      {"windows-1252", 0x81, u'\uFFFD'},  // undefined in the page
      {"windows-1253", 0xC1, u'\u0391'},  // Greek Alpha
      {"windows-1254", 0xF0, u'\u011F'},  // g breve
      {"windows-1257", 0xE0, u'\u0105'},  // a ogonek
      {"ISO-8859-1", 0xE9, u'\u00E9'},   {"ISO-8859-2", 0xB1, u'\u0105'}, {"ISO-8859-5", 0xB0, u'\u0410'},
      {"ISO-8859-15", 0xA4, u'\u20AC'},  {"KOI8-R", 0xC1, u'\u0430'},  // Cyrillic a
      {"KOI8-U", 0xA4, u'\u0454'},                                     // Ukrainian ie
      {"CP437", 0x82, u'\u00E9'},        {"CP437", 0xDB, u'\u2588'},   // full block
      {"CP850", 0x9B, u'\u00F8'},                                      // o slash
      {"CP852", 0xA5, u'\u0105'},        {"CP866", 0x80, u'\u0410'},
  };
  for (const Case& c : kCases) {
    const TextDecoder decoder(c.page);
    EXPECT_TRUE(decoder.Valid()) << c.page;
    // The byte under test stands between two ASCII characters, which shows that its neighbours
    // survive. The array has no terminator, so its length is passed explicitly.
    const char bytes[] = {'A', char(c.byte), '~'};
    EXPECT_EQ(decoder.Decode(std::string_view(bytes, 3)), QString("A") + QChar(c.expected) + QChar(u'~'))
        << c.page << " byte " << int(c.byte);
  }
  // Covers each page on offer, even one added to the list without a row in the table above.
  for (const std::string& page : CommonCodePages()) EXPECT_TRUE(TextDecoder(page).Valid()) << page;
}

TEST(TextCodePage, AnUnknownPageShowsLatin1AndUtf8IsDecodedWhole) {
  const TextDecoder unknown("NO-SUCH-PAGE");
  EXPECT_FALSE(unknown.Valid());
  // Latin-1 maps each byte to the code point of the same number, so 0xE9 becomes U+00E9.
  EXPECT_EQ(unknown.Decode("caf\xE9"), QString::fromUtf16(u"caf\u00E9"));
  const TextDecoder utf8("UTF-8");
  EXPECT_TRUE(utf8.Valid());
  // Two bytes form one character here: the low bits of 0xC3 and 0xA9 join to 0xE9.
  EXPECT_EQ(utf8.Decode("caf\xC3\xA9"), QString::fromUtf16(u"caf\u00E9"));
  EXPECT_EQ(TextDecoder("windows-1251").Decode(""), QString());
}

TEST(TextCodePage, GameTextFollowsTheChosenPage) {
  SetGameTextCodePage("windows-1251");
  EXPECT_EQ(GameText("\xC4\xEE\xEC"), QString::fromUtf16(u"\u0414\u043E\u043C"));
  SetGameTextCodePage("windows-1252");
  // The same three bytes as before, so the difference comes from the page alone and the switch has
  // to take effect at once.
  EXPECT_EQ(GameText("\xC4\xEE\xEC"), QString::fromUtf16(u"\u00C4\u00EE\u00EC"));
  EXPECT_EQ(GameTextDecoder().CodePage(), "windows-1252");
}

}  // namespace
}  // namespace zorvil::gamedata
