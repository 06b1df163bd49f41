#pragma once
// The names the editor gives the words of an object record: the properties
// window shows them as its rows, and the map dump and diff name fields by them.

#include <cstdint>
#include <string>

namespace zorvil::mapdoc {

inline constexpr int kCommonRows = 22;  // the words 0x00 to 0x54 of every record
inline constexpr int kMaxExtraRows = 10;

// The label of word `row` (byte offset 4 * row) of a record of kind `kind`
// (0-16, CObjSet::RecordKind); empty outside the kind's rows.
std::string RowLabel(int kind, int row);
// Words named for a record of kind `kind` and `length` bytes: the 22 common
// ones and the kind's extra ones, as many as the record holds.
int RowCount(int kind, uint32_t length);

}  // namespace zorvil::mapdoc
