/*
 * Turns typed number text into 32 bits and builds the message for text that fails. ParseInteger
 * strips blanks, sign and prefix in that order, then accumulates digits under a limit chosen from
 * base and sign. ParseSignedInteger only reinterprets its result.
 */
#include "gamedata/IntegerText.h"

namespace zorvil::gamedata {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<uint32_t> ParseInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Rejects a bare sign or prefix such as "-" or "$"; a lone "0" still has its digit here.
  if (i == text.size()) return std::nullopt;
  // Decimal numbers span the signed range; hexadecimal ones every 32-bit pattern.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * uint64_t(base) + uint64_t(digit);
    // Checking after each digit keeps value within 32 bits before the next multiplication, so the
    // 64-bit product cannot wrap however long the text is.
    if (value > limit) return std::nullopt;
  }
  const uint32_t bits = uint32_t(value);
  // Negation is modulo 2^32: "-5" gives 0xFFFFFFFB.
  return negative ? uint32_t(0u - bits) : bits;
}

std::optional<int32_t> ParseSignedInteger(std::string_view text) {
  const std::optional<uint32_t> bits = ParseInteger(text);
  if (!bits) return std::nullopt;
  return int32_t(*bits);
}

std::string NotAnInteger(std::string_view text) { return "'" + std::string(text) + "' is not a valid integer value"; }

}  // namespace zorvil::gamedata
