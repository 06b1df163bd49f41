#pragma once
// Numbers typed by the user or written in the editor's own text files,
// converted the way the editor has always converted them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvil::gamedata {

// Leading blanks, an optional sign, then decimal digits or hexadecimal digits
// after "$", "x", "X", "0x" or "0X". Decimal values must fit in 32 signed
// bits, hexadecimal ones in 32 bits. The value's 32 bits, or nullopt for
// anything else (an empty text, other characters, a value too large).
std::optional<uint32_t> ParseInteger(std::string_view text);

// The same number as a signed 32-bit integer (hexadecimal values above
// 0x7FFFFFFF read as negative, as their bits say).
std::optional<int32_t> ParseSignedInteger(std::string_view text);

// "'TEXT' is not a valid integer value".
std::string NotAnInteger(std::string_view text);

}  // namespace zorvil::gamedata
