#pragma once
// The prototypes the map target's documents see, with no game files: an
// item's subtype is its number modulo 8 and a scenery object's its number
// modulo 7 (the last value of each has no record length), and a prototype
// number with bit 15 set cannot be found. The seeds choose their numbers by
// the same rule.

#include <cstdint>
#include <optional>

#include "mapdoc/Prototypes.h"

namespace zorvil::fuzz {

inline std::optional<uint32_t> FuzzSubtype(uint32_t type, uint32_t number) {
  if (number & 0x8000) return std::nullopt;
  if (type == 0) return number % 8;
  if (type == 2) return number % 7;
  return 0;
}

inline mapdoc::Prototypes FuzzPrototypes() {
  mapdoc::Prototypes prototypes;
  prototypes.subtype = FuzzSubtype;
  prototypes.fields = [](uint32_t type, uint32_t number) {
    mapdoc::ProtoFields fields;
    fields.fidLow = static_cast<uint16_t>(number);
    fields.flags = type == 1 ? 0x2000u : 0u;
    fields.aiPacket = number % 5;
    fields.team = number % 3;
    fields.maxHitPoints = 10 + number % 90;
    return fields;
  };
  return prototypes;
}

}  // namespace zorvil::fuzz
