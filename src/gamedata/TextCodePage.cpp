/*
 * Turns bytes of game text into characters for Qt. A TextDecoder asks iconv about the 128 upper
 * bytes once, in its constructor, so Decode needs just a table look-up for them; UTF-8 skips the
 * table and is left to Qt. One decoder, held in Current, serves GameTextDecoder, and
 * SetGameTextCodePage replaces its contents when the setting differs.
 */
#include "gamedata/TextCodePage.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace zorvil::gamedata {

namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// The code point of one byte of the page, or U+FFFD when the page leaves it undefined.
char16_t DecodeByte(iconv_t cd, unsigned char byte) {
  char in[1] = {char(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // One character in UTF-32LE takes 4 bytes, so exactly 4 of the 8 must be left; a byte that is
  // undefined or merely begins a longer sequence gives U+FFFD.
  if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || outLeft != sizeof out - 4) return 0xFFFD;
  // Put together lowest byte first, whatever the machine's own order: 16 04 00 00 gives 0x0416.
  const uint32_t code = uint32_t(uint8_t(out[0])) | uint32_t(uint8_t(out[1])) << 8 | uint32_t(uint8_t(out[2])) << 16 |
                        uint32_t(uint8_t(out[3])) << 24;
  return code < 0x10000 ? char16_t(code) : char16_t(0xFFFD);
}

TextDecoder& Current() {
  static TextDecoder decoder("ISO-8859-1");
  return decoder;
}

}  // namespace

const std::vector<std::string>& CommonCodePages() {
  static const std::vector<std::string> pages{"windows-1250", "windows-1251", "windows-1252", "windows-1253",
                                              "windows-1254", "windows-1257", "ISO-8859-1",   "ISO-8859-2",
                                              "ISO-8859-5",   "ISO-8859-15",  "KOI8-R",       "KOI8-U",
                                              "CP437",        "CP850",        "CP852",        "CP866"};
  return pages;
}

std::string IconvCodePage(const std::string& codePage) {
  if (!codePage.empty() && codePage != kSystemCodePage) return codePage;
  const char* set = ::nl_langinfo(CODESET);
  return set != nullptr && *set != '\0' ? set : "ISO-8859-1";
}

TextDecoder::TextDecoder(const std::string& codePage) : m_codePage(codePage) {
  const std::string name = IconvCodePage(codePage);
  const std::string upper = Upper(name);
  if (upper == "UTF-8" || upper == "UTF8") {
    m_utf8 = true;
    m_valid = true;
    return;
  }
  // Filled before iconv is asked, so both early returns below leave a usable table: byte 0xE9
  // reads as U+00E9.
  for (size_t i = 0; i < m_upper.size(); ++i) m_upper[i] = char16_t(0x80 + i);  // ISO-8859-1
  iconv_t cd = ::iconv_open("UTF-32LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  // Only a single-byte page fits the table: every ASCII byte must stand for itself.
  bool singleByte = DecodeByte(cd, 'A') == u'A' && DecodeByte(cd, '~') == u'~';
  // Built apart from m_upper, so a rejected page cannot overwrite the fallback.
  std::array<char16_t, 128> upperHalf{};
  for (size_t i = 0; i < upperHalf.size() && singleByte; ++i) upperHalf[i] = DecodeByte(cd, uint8_t(0x80 + i));
  ::iconv_close(cd);
  if (!singleByte) return;
  m_upper = upperHalf;
  m_valid = true;
}

QString TextDecoder::Decode(std::string_view bytes) const {
  if (m_utf8) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  // One character per byte, so the length is known and the loop writes every uninitialized place.
  QString text(qsizetype(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = uint8_t(bytes[i]);
    out[i] = byte < 0x80 ? QChar(char16_t(byte)) : QChar(m_upper[byte - 0x80]);
  }
  return text;
}

const TextDecoder& GameTextDecoder() { return Current(); }

void SetGameTextCodePage(const std::string& codePage) {
  // Compares the setting as given, not the iconv name it leads to. Assigning in place keeps
  // references from GameTextDecoder valid.
  if (Current().CodePage() != codePage) Current() = TextDecoder(codePage);
}

}  // namespace zorvil::gamedata
