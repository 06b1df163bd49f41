#pragma once
// Game texts (prototype names and descriptions, list names and comments,
// message lines) are bytes of an 8-bit code page: the one the game was made
// with. The editor shows them through one decoder, set from the editor's
// `AnsiCodePage` setting (the configuration dialog's "Text code page") and
// changed at once when the designer picks another.

#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zorvil::gamedata {

// The setting's value that stands for the system's own code page (the locale's).
inline constexpr const char* kSystemCodePage = "System";

// The code pages the configuration dialog offers besides the system's.
const std::vector<std::string>& CommonCodePages();

// The iconv name of a code page setting: the locale's character set for
// "System" (or an empty setting), else the setting itself.
std::string IconvCodePage(const std::string& codePage);

// Turns bytes of one code page into text. Single-byte code pages go through a
// table of the upper half worked out once (with iconv); a byte the page does
// not define shows as U+FFFD. A code page iconv does not know falls back to
// ISO-8859-1 (Valid is false); UTF-8 (a system locale's usual set) is decoded as such.
class TextDecoder {
 public:
  explicit TextDecoder(const std::string& codePage = kSystemCodePage);
  QString Decode(std::string_view bytes) const;
  bool Valid() const { return m_valid; }
  const std::string& CodePage() const { return m_codePage; }

 private:
  std::string m_codePage;
  bool m_valid = false;
  bool m_utf8 = false;
  std::array<char16_t, 128> m_upper{};  // bytes 0x80..0xFF
};

// The decoder every game text shown goes through; ISO-8859-1 until set.
const TextDecoder& GameTextDecoder();
void SetGameTextCodePage(const std::string& codePage);
// Game text bytes as shown, by the chosen code page.
inline QString GameText(std::string_view bytes) { return GameTextDecoder().Decode(bytes); }

}  // namespace zorvil::gamedata
