/*
 * Turns a record kind and a word's row number into the text shown for it, and says how many rows a
 * record has. Rows 0 to 21 come from one table shared by every kind; later rows come from a second
 * table picked by kind. RowCount gives the range of rows to ask RowLabel for, so both rest on the
 * same two tables.
 */
#include "mapdoc/RecordLabels.h"

#include <algorithm>
#include <array>

#include "mapdoc/ObjSet.h"

namespace zorvil::mapdoc {

namespace {

// The index is the byte offset divided by 4, so the order must follow the record: "[0x2C] Proto
// ID" sits at 0x2C / 4 = 11.
constexpr std::array<const char*, kCommonRows> kCommonLabels{"[0x00] Unknown1",           "[0x04] Object Hex Position",
                                                             "[0x08] X offset",           "[0x0C] Y offset",
                                                             "[0x10] Unknown4",           "[0x14] Unknown5",
                                                             "[0x18] Frame Number",       "[0x1C] Object direction",
                                                             "[0x20] Object FRM ID",      "[0x24] Object Flags",
                                                             "[0x28] Map Level",          "[0x2C] Proto ID",
                                                             "[0x30] Unknown6",           "[0x34] Unknown7",
                                                             "[0x38] Unknown8",           "[0x3C] Unknown9",
                                                             "[0x40] PID of Map Scripts", "[0x44] Script ID",
                                                             "[0x48] Sub Items Count",    "[0x4C] Unknown10",
                                                             "[0x50] Unknown11",          "[0x54] Unknown12"};

// The labels of the words after 0x54, per record kind.
struct ExtraRows {
  // Entries of labels from count on are null pointers, so count must be checked before one is
  // read.
  int count;
  std::array<const char*, kMaxExtraRows> labels;
};
// Indexed by record kind, so a row's place here is its meaning: weapon is kind 3.
constexpr std::array<ExtraRows, CObjSet::kRecordKinds> kExtraRows{{
    {0, {}},                                             // armor
    {0, {}},                                             // container
    {0, {}},                                             // drug
    {2, {"[0x58] Ammo count", "[0x5C] Ammo proto ID"}},  // weapon
    {1, {"[0x58] Amount of ammo"}},                      // ammo
    {1, {"[0x58] Unknown1"}},                            // misc item
    {1, {"[0x58] Unknown1"}},                            // key
    {10,
     {"[0x58] Unknown1", "[0x5C] Unknown2", "[0x60] Unknown3", "[0x64] Unknown4", "[0x68] Packet AI", "[0x6C] Team ID",
      "[0x70] Unknown5", "[0x74] Current Hit points", "[0x78] Unknown6", "[0x7C] Unknown7"}},
    {1, {"[0x58] Unknown1"}},                     // portal
    {2, {"[0x58] Unknown1", "[0x5C] Unknown2"}},  // stairs
    {2, {"[0x58] Unknown1", "[0x5C] Unknown2"}},  // elevator
    {2, {"[0x58] Unknown1", "[0x5C] Unknown2"}},  // ladder down
    {2, {"[0x58] Unknown1", "[0x5C] Unknown2"}},  // ladder up
    {0, {}},                                      // generic scenery
    {0, {}},                                      // walls
    {4, {"[0x58] Map ID", "[0x5C] Player position", "[0x60] Map elevation", "[0x64] Player direction"}},
    {0, {}},  // generic misc
}};

}  // namespace

// Kind matters only from row 22 on, so a bad kind still gets the common labels. Row 23 of kind 3
// is extra label 23 - 22 = 1, "[0x5C] Ammo proto ID".
std::string RowLabel(int kind, int row) {
  if (row < 0) return {};
  if (row < kCommonRows) return kCommonLabels[size_t(row)];
  if (kind < 0 || kind >= CObjSet::kRecordKinds) return {};
  const ExtraRows& extra = kExtraRows[size_t(kind)];
  // Without the count test a std::string would be built from a null pointer.
  return row - kCommonRows < extra.count ? extra.labels[size_t(row - kCommonRows)] : "";
}

// A weapon names 2 extra words, but a record just 4 bytes longer than kCommonSize holds one,
// giving 22 + 1 = 23 rows.
int RowCount(int kind, uint32_t length) {
  if (kind < 0 || kind >= CObjSet::kRecordKinds) return kCommonRows;
  // The comparison keeps the unsigned subtraction from wrapping on a short record; the division
  // drops a partial last word.
  const uint32_t held = length > CObjSet::kCommonSize ? (length - CObjSet::kCommonSize) / 4 : 0;
  return kCommonRows + int(std::min<uint32_t>(uint32_t(kExtraRows[size_t(kind)].count), held));
}

}  // namespace zorvil::mapdoc
