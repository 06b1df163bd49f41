#pragma once
// What the map document needs to know about prototypes, given to it by the
// layer that owns the prototype set: record lengths depend on the subtype of
// item and scenery prototypes, and new records copy a few prototype fields.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

namespace zorvil::mapdoc {

// The subtype of prototype `index` of object type `type`, or nullopt when the
// prototype cannot be found (or its file is too short to hold one).
using SubtypeLookup = std::function<std::optional<uint32_t>(uint32_t type, uint32_t index)>;

// The prototype fields copied into a record the editor builds.
struct ProtoFields {
  uint16_t fidLow = 0;        // PRO 0x0A: low 16 bits of the art identifier
  uint32_t flags = 0;         // PRO 0x14
  uint32_t aiPacket = 0;      // PRO 0x24, critters
  uint32_t team = 0;          // PRO 0x28, critters
  uint32_t maxHitPoints = 0;  // PRO 0x4C + 0xD8, critters
};
using ProtoFieldsLookup = std::function<ProtoFields(uint32_t type, uint32_t index)>;

struct Prototypes {
  SubtypeLookup subtype;
  ProtoFieldsLookup fields;  // may be empty: new records then get zero prototype fields
};

// A map that cannot be read: the text says what is wrong and where.
class MapReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zorvil::mapdoc
