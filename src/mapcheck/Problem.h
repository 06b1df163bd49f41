#pragma once
// One problem the map check found: its stable code, how bad it is, where it
// is (elevation, hex and the record it concerns) and one sentence about it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mapdoc/RecordView.h"

namespace zorvil::mapcheck {

// Error: the game is likely to misbehave. Warning: probably a mistake. Note: worth a look.
enum class Severity { Error = 0, Warning = 1, Note = 2 };

// "error", "warning", "note".
const char* SeverityName(Severity severity);
// The severity a name gives ("error", "warning", "note"), or nullopt.
std::optional<Severity> SeverityFromName(std::string_view name);

inline constexpr int kNoElevation = -1;
inline constexpr int32_t kNoHexGiven = -1;

struct Problem {
  std::string code;  // "E01", stable across versions
  Severity severity = Severity::Error;
  int elevation = kNoElevation;  // kNoElevation for the map as a whole
  int32_t hex = kNoHexGiven;     // the object's hex (its owner's for an inventory entry); kNoHexGiven when none
  mapdoc::RecordKey key;         // the record it concerns; invalid for map-wide problems
  uint32_t protoId = 0;          // the record's prototype identifier (0 for none): part of the ignore mark
  std::string text;              // one sentence, ending with a full stop

  friend bool operator==(const Problem&, const Problem&) = default;
};

// "CODE elevation hex protoId": what names a problem across loads of its map
// (record keys do not survive a reload).
std::string IgnoreMark(const Problem& problem);

}  // namespace zorvil::mapcheck
