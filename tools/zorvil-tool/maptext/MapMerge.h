#pragma once
// The three-way merge of maps: what OURS and THEIRS each changed from BASE,
// put together. Header words and variables are merged by name, tiles by
// their floor and roof halves, scripts by entry (matched by identifier),
// objects by identity: matched per elevation by hex and prototype, then,
// among those left over, by prototype and the most words alike (a moved or
// edited object), and merged word by word with their inventories.
// A change on one side is taken; the same change on both sides once; two
// different changes to one word, tile half, header field or inventory are a
// conflict, resolved with OURS' value unless THEIRS is preferred.

#include <string>
#include <vector>

#include "maptext/MapModel.h"

namespace zorvil::maptext {

enum class Prefer { Ours, Theirs };

struct MergeResult {
  MapModel model;
  // One line per conflict: where (elevation, hex, object), the field, and
  // the three values: "...: [0x24] Object Flags: base 0x00000000, ours 0x00000010, theirs 0x00000020".
  std::vector<std::string> conflicts;
};

MergeResult MergeMaps(const MapModel& base, const MapModel& ours, const MapModel& theirs, Prefer prefer);

}  // namespace zorvil::maptext
