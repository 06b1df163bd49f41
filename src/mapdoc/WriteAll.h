#pragma once
// Writing a whole buffer through the safe writer's file calls.

#include <cstddef>
#include <cstdint>
#include <span>

#include "mapdoc/SafeFile.h"

namespace zorvil::mapdoc {

// Writes all of `bytes` at the descriptor's position, going on after
// interrupted and partial writes. Returns 0 or the errno value of the failure
// (ENOSPC for a device that takes nothing more); `done` says how much was written.
int WriteAll(SafeFileOps& ops, int fd, std::span<const uint8_t> bytes, size_t& done);

}  // namespace zorvil::mapdoc
