#pragma once
// The text form of a map: `map dump` writes it, `map build` reads it back.
// It is line-oriented and stable (nothing but the map's bytes and the
// prototypes' record kinds go into it), headings at the left margin and their
// items indented, so that a diff names the section or object of each change.
// It holds every byte: reading the dump of a map gives the same model, and so
// the same bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "maptext/MapModel.h"

namespace zorvil::maptext {

inline constexpr const char* kTextFirstLine = "zorvil map dump 2";

// ---- Texts shared by the dump, the diff and the merge's conflict lines.

std::string Hex32(uint32_t value);   // "0x" and eight lower-case digits
std::string Signed(uint32_t value);  // the word as a signed decimal number
// The 16 bytes of the name field in double quotes, without its trailing zero
// bytes; quotes, backslashes and bytes outside printable ASCII escaped (\xHH).
std::string QuotedName(std::span<const uint8_t> name);
// "0 1 2": the present elevations.
std::string ElevationList(gamedata::ElevationSet elevations);
// A header word as the dump names it: "version", "local vars", ... or "[0x34]".
// The map's settings by the names `map set` takes, spaced ("entrance elevation").
std::string HeaderWordName(size_t offset);
// A header word's value: the map's settings (entrance, script, light, ...) as
// numbers, the entrance with its "(column,row)"; other words in hexadecimal.
std::string HeaderFieldText(size_t offset, uint32_t value);
// The words the dump shows in hexadecimal (identifiers, flags, the selection
// mark's word); every other word as a signed decimal number.
std::string FieldValue(int kind, size_t offset, uint32_t value);
// The name of the record word at `offset`: the properties window's label, or "[0x..]" past its rows.
std::string FieldName(int kind, uint32_t length, size_t offset);
// "object elevation 0 hex 1005 (5,5) proto 0x00000001 [Type: ITEMS; SubType: Drug]";
// an inventory entry: "entry amount 3 proto 0x00000003 [...]".
std::string HeadingText(bool entry, uint32_t amount, int elevation, int32_t hex, uint32_t proto, int kind);

// ---- The text form.

std::string DumpText(const MapModel& model);

// A text that cannot be read: the line (1-based) and what was expected there.
struct TextError {
  int line = 0;
  std::string message;
};
// Reads the text form. Headings that repeat a record's words (its elevation,
// hex and prototype) are not built from: the record's words are; where they
// disagree a warning naming the line is added to `warnings`.
std::optional<TextError> ParseText(const std::string& text, MapModel& model, std::vector<TextError>& warnings);

}  // namespace zorvil::maptext
