/*
 * Holds the objects section of a map as one byte image, finds where each record lies, and reads
 * and changes fields directly in those bytes. No record stores its own length, so ShapeOf derives
 * it from the prototype, CheckedShape tests it against the image, and Advance steps to the next
 * record or count word. Scan repeats this over the whole section, and TakeRecords turns the result
 * into the lists behind lookups by position and key. First and Next take the same steps with one
 * cursor. Plain field writes leave those lists alone, so changing a prototype or inventory count
 * calls for a new walk.
 */
#include "mapdoc/ObjSet.h"

#include <algorithm>
#include <cstdio>

namespace zorvil::mapdoc {

namespace {

// Record lengths by subtype; ladders (scenery 3 and 4) are 4 bytes shorter in a version-1 map.
constexpr std::array<uint32_t, gamedata::kItemSubtypeCount> kItemLengths{88, 88, 88, 96, 92, 92, 92};
// Both tables count the 0x58 bytes shared by every record plus the subtype's own words: 96 is two
// extra words, 88 is none. The amount word before an inventory entry is not included.
constexpr std::array<uint32_t, gamedata::kScenerySubtypeCount> kSceneryLengths{92, 96, 96, 96, 96, 88};
// In a version-1 map the 600th top-level object of an elevation, when it has
// prototype number 146, holds one inventory entry more than its field 0x48 says.
constexpr uint32_t kVersion1ExtraObject = 600;
constexpr uint32_t kVersion1ExtraProto = 146;

// Indexed by record kind, so the order must follow RecordKindNumber: seven item subtypes,
// critters, six scenery subtypes, then walls, exit grids and other misc.
constexpr std::array<const char*, CObjSet::kRecordKinds> kKindCaptions{"Type: ITEMS; SubType: Armor",
                                                                       "Type: ITEMS; SubType: Container",
                                                                       "Type: ITEMS; SubType: Drug",
                                                                       "Type: ITEMS; SubType: Weapon",
                                                                       "Type: ITEMS; SubType: Ammo",
                                                                       "Type: ITEMS; SubType: Misc",
                                                                       "Type: ITEMS; SubType: Key",
                                                                       "Type: CRITTERS",
                                                                       "Type: SCENERY; SubType: Portal",
                                                                       "Type: SCENERY; SubType: Stairs",
                                                                       "Type: SCENERY; SubType: Elevator",
                                                                       "Type: SCENERY; SubType: Ladder Down",
                                                                       "Type: SCENERY; SubType: Ladder Up",
                                                                       "Type: SCENERY; SubType: Generic",
                                                                       "Type: WALLS",
                                                                       "Type: MISC; SubType: Exit Grid",
                                                                       "Type: MISC; SubType: Generic"};

std::string Hex8(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

}  // namespace

// An empty set is replaced by elevation 0 alone, so the walks, which run up to Last(), have a
// present elevation to end on.
CObjSet::CObjSet(uint32_t mapVersion, gamedata::ElevationSet elevations, Prototypes prototypes)
    : m_version(mapVersion),
      m_elevations(elevations.Empty() ? gamedata::ElevationSet::FirstOf(1) : elevations),
      m_prototypes(std::move(prototypes)) {}

// ---- Reading -----------------------------------------------------------------

void CObjSet::Read(gamedata::BeReader& reader) {
  // Everything is read into a separate object and moved over as the last step, so a throw on the
  // way leaves this one as it was. It also means that the cursor, the selection and the key
  // numbering start afresh after a load.
  CObjSet read(m_version, m_elevations, m_prototypes);
  read.m_scripts.Read(reader);
  read.m_filePosition = reader.Offset();
  // The total is read through WordAt, which does no bounds check, so the first four bytes must be
  // known to exist.
  reader.Require(4, "the objects section");
  const auto rest = reader.Bytes(reader.Remaining(), "the objects section");
  read.m_image.assign(rest.begin(), rest.end());
  read.m_total = read.WordAt(0);
  std::string error;
  if (!read.Scan(read.m_spareRecords, &error)) throw MapReadError(error);
  read.TakeRecords({});  // keys 1, 2, ... in walk order
  // Selection marks are the editor's own; any left in the file are cleared so
  // that the selected count and the marks agree.
  for (const RecordInfo& r : read.m_records) read.m_image[r.pos + kSelectionByte] = 0;

  *this = std::move(read);
}

// Critters, walls, tiles and misc records get their length from type and number alone; items and
// scenery need their subtype looked up. The texts given to `fail` are clauses, because
// CheckedShape puts them after "has prototype 0x..., ".
std::optional<CObjSet::Shape> CObjSet::ShapeOf(uint32_t type, uint32_t number, std::string* problem) const {
  auto fail = [problem](std::string text) -> std::optional<Shape> {
    if (problem) *problem = std::move(text);
    return std::nullopt;
  };
  switch (type) {
    case kCritters:
      return Shape{128, type, number, 0};
    case kWalls:
      return Shape{88, type, number, 0};
    case kTiles:
    case kMisc:
      return Shape{gamedata::IsExitGridNumber(number) ? 104u : 88u, type, number, 0};
    case kItems:
    case kScenery: {
      // Without a lookup function every item and scenery record counts as not found, and a walk
      // stops at the first one.
      const std::optional<uint32_t> subtype = m_prototypes.subtype ? m_prototypes.subtype(type, number) : std::nullopt;
      if (!subtype) return fail("which cannot be found");
      if (type == kItems) {
        if (*subtype >= kItemLengths.size())
          return fail("of item subtype " + std::to_string(*subtype) + ", which has no record layout");
        return Shape{kItemLengths[*subtype], type, number, *subtype};
      }
      if (*subtype >= kSceneryLengths.size())
        return fail("of scenery subtype " + std::to_string(*subtype) + ", which has no record layout");
      const bool ladder = *subtype == gamedata::kLadderDown || *subtype == gamedata::kLadderUp;
      // A ladder takes 92 bytes in a version-1 map and 96 otherwise. Using the wrong length would
      // misplace every record after it.
      return Shape{ladder && m_version == gamedata::kMapVersion1 ? 92u : kSceneryLengths[*subtype], type, number,
                   *subtype};
    }
    default:
      return fail("of object type " + std::to_string(type) + ", which has no record layout");
  }
}

std::optional<CObjSet::Shape> CObjSet::CheckedShape(size_t pos, const WalkState& state, std::string* error) const {
  auto describe = [&] {
    std::string text;
    // At a record, inventoryLeft still includes that record if it is an entry, so a value above 0
    // marks the record itself as an entry.
    if (state.inventoryLeft > 0) text = "inventory entry " + std::to_string(state.entryNumber) + " of ";
    return text + "object " + std::to_string(state.objectNumber) + " of elevation " + std::to_string(state.elevation);
  };
  // Two bounds checks are needed: the prototype word must be inside the image before it can be
  // read, and only that word tells how long the whole record must be.
  if (pos + kProtoField + 4 > m_image.size()) {
    if (error)
      *error = "the objects section ends inside " + describe() + " (file offset " +
               std::to_string(m_filePosition + pos) + ")";
    return std::nullopt;
  }
  const uint32_t pid = WordAt(pos + kProtoField);
  std::string problem;
  // The top byte is the type and the low 16 bits are the number: 0x01000092 is type 1, number 146.
  // Bits 16 to 23 play no part in the lookup.
  const std::optional<Shape> shape = ShapeOf(pid >> 24, pid & 0xFFFF, &problem);
  if (!shape) {
    if (error) *error = describe() + " has prototype " + Hex8(pid) + ", " + problem;
    return std::nullopt;
  }
  if (pos + shape->length > m_image.size()) {
    if (error)
      *error = "the objects section ends inside " + describe() + ", a record of " + std::to_string(shape->length) +
               " bytes at file offset " + std::to_string(m_filePosition + pos);
    return std::nullopt;
  }
  return shape;
}

bool CObjSet::EnterBlock(int elevation, size_t countPos, std::string* error) {
  // Every elevation up to the last present one has its count word; that of a
  // missing elevation is 0 and no records follow it.
  const int last = m_elevations.Last();
  // Notes a block for each elevation passed and stops at the first one with records. If elevation
  // 0 ends at position p, 1 is missing and 2 has three objects, the words at p and p + 4 are read
  // and the records of 2 start at p + 8. Called with an elevation past the last, the loop does not
  // run and `countPos` is already the tail.
  for (int e = elevation; e <= last; ++e) {
    if (countPos + 4 > m_image.size()) {
      if (error) *error = "the objects section ends before the object count of elevation " + std::to_string(e);
      return false;
    }
    const uint32_t count = WordAt(countPos);
    m_blocks[size_t(e)] = {countPos, countPos + 4, count};
    // Records of a missing elevation would never be walked, and their bytes would be taken for
    // later count words, so a count here is an error.
    if (!m_elevations.Has(e) && count != 0) {
      if (error) {
        char flags[8];
        std::snprintf(flags, sizeof flags, "0x%02X", m_elevations.Flags());
        *error = "the objects section gives " + std::to_string(count) + " object(s) to elevation " + std::to_string(e) +
                 ", which the map leaves out (elevation flags " + flags + ")";
      }
      return false;
    }
    if (m_elevations.Has(e) && count != 0) return true;
    countPos += 4;  // an empty or missing elevation is its count word alone
  }
  // Reached only when no further present elevation has records, so a complete walk sets the tail
  // at its very end.
  m_tail = countPos;
  // The count words of the missing elevations after the last present one, when
  // the map has them (each 0; anything else is carried as trailing bytes).
  m_absentCounts = 0;
  for (int e = last + 1; e < kMaxElevations && countPos + 4 <= m_image.size() && WordAt(countPos) == 0; ++e) {
    countPos += 4;
    ++m_absentCounts;
  }
  return true;
}

CObjSet::WalkResult CObjSet::Advance(WalkState& s, const Shape& current, std::string* error) {
  // The current entry is counted in inventoryLeft, so it comes off first; what remains are the
  // entries after it.
  if (s.inventoryLeft > 0) --s.inventoryLeft;
  // A critter, or a container that is not followed by entries of an enclosing
  // inventory, is followed by as many entries as its field 0x48 says.
  s.tookInventory = current.type == kCritters ||
                    (current.type == kItems && current.subtype == gamedata::kContainer && s.inventoryLeft == 0);
  // Take a critter with two entries, a weapon and then a container whose field 0x48 is 3. The
  // critter sets inventoryLeft to 2, the weapon lowers it to 1, and the container lowers it to 0
  // and then sets it to 3, becoming the owner of those three. If the container came first, 1 would
  // be left, its field would be ignored and the weapon would follow.
  if (s.tookInventory) {
    s.inventoryLeft = WordAt(s.cursor + kInventoryField);
    if (m_version == gamedata::kMapVersion1 && s.objectNumber == kVersion1ExtraObject &&
        current.number == kVersion1ExtraProto)
      ++s.inventoryLeft;
    s.owner = s.cursor;
  }
  // The cursor stands on a record, not on its amount word, so four more bytes are skipped when an
  // entry follows. A critter at 8 with an inventory has its first entry's amount at 136 and that
  // entry's record at 140.
  const size_t next = s.cursor + current.length + (s.inventoryLeft > 0 ? 4 : 0);
  if (s.objectNumber == m_blocks[size_t(s.elevation)].count && s.inventoryLeft == 0) {
    // The elevation is finished: `next` is the next elevation's count word.
    if (!EnterBlock(s.elevation + 1, next, error)) return WalkResult::Error;
    return WalkResult::End;
  }
  // Entries share the object number of the top-level record they belong to; the number moves on
  // only when no entries are left.
  if (s.inventoryLeft == 0) {
    ++s.objectNumber;
    s.entryNumber = 0;
  } else {
    ++s.entryNumber;
  }
  s.cursor = next;
  return WalkResult::Record;
}

// Fills `records` as it goes and overwrites the blocks in place, so a failed walk leaves both half
// done. Callers pass m_spareRecords, which keeps m_records whole.
bool CObjSet::Scan(std::vector<RecordInfo>& records, std::string* error) {
  records.clear();
  m_blocks = {};
  if (!EnterBlock(0, 4, error)) return false;
  for (int e = 0; e <= m_elevations.Last(); ++e) {
    // This block has been filled by the time it is reached: EnterBlock notes the first ones, and
    // Advance notes the following ones when it finishes an elevation.
    const Block block = m_blocks[size_t(e)];
    if (!m_elevations.Has(e) || block.count == 0) continue;
    WalkState s;
    s.elevation = e;
    s.cursor = block.start;
    for (;;) {
      const std::optional<Shape> shape = CheckedShape(s.cursor, s, error);
      if (!shape) return false;
      // Must be taken before Advance, which lowers inventoryLeft. Whether the record owns an
      // inventory is known only afterwards, so that is filled in later.
      const bool entry = s.inventoryLeft > 0;
      records.push_back({uint32_t(s.cursor), 0, shape->length, entry ? uint32_t(s.owner) : kNoOwner, s.objectNumber,
                         uint8_t(e), entry, false});
      const WalkResult result = Advance(s, *shape, error);
      records.back().ownsInventory = s.tookInventory;
      if (result == WalkResult::Error) return false;
      if (result == WalkResult::End) break;
    }
  }
  return true;
}

// ---- Walking -----------------------------------------------------------------

uint32_t CObjSet::Count(int elevation) const {
  return m_elevations.Has(elevation) ? m_blocks[size_t(elevation)].count : 0;
}

// When there are no records the cursor stays where it was, though `objectNumber` has already been
// set to 1.
std::optional<RecordPos> CObjSet::First(int elevation, uint32_t& objectNumber) {
  objectNumber = 1;
  if (!m_elevations.Has(elevation) || m_blocks[size_t(elevation)].count == 0) return std::nullopt;
  m_cursor = m_blocks[size_t(elevation)].start;
  m_cursorIsEntry = false;
  return m_cursor;
}

std::optional<RecordPos> CObjSet::Next(uint32_t& objectNumber, uint32_t& inventoryLeft, int elevation) {
  if (!m_cursor || !m_elevations.Has(elevation)) return std::nullopt;
  // The walk's state is rebuilt from the cursor and the caller's counters, so these must belong to
  // the cursor's record and elevation; the end is found by comparing `objectNumber` with the
  // block's count.
  WalkState s;
  s.elevation = elevation;
  s.cursor = *m_cursor;
  s.objectNumber = objectNumber;
  s.inventoryLeft = inventoryLeft;
  const std::optional<Shape> shape = CheckedShape(s.cursor, s, nullptr);
  WalkResult step = WalkResult::Error;
  if (shape) step = Advance(s, *shape, nullptr);
  objectNumber = s.objectNumber;
  inventoryLeft = s.inventoryLeft;
  if (step != WalkResult::Record) {
    // After the end there is no current record: field reads give 0 and writes do nothing until
    // First or SetCurrent places the cursor again.
    m_cursor.reset();
    return std::nullopt;
  }
  m_cursor = s.cursor;
  m_cursorIsEntry = inventoryLeft > 0;
  return m_cursor;
}

// Binary search works because Scan appends records in image order. Only the exact start of a
// record matches, and the pointer lasts until the next TakeRecords.
const CObjSet::RecordInfo* CObjSet::FindRecord(RecordPos pos) const {
  const auto it = std::lower_bound(m_records.begin(), m_records.end(), pos,
                                   [](const RecordInfo& r, RecordPos p) { return r.pos < p; });
  return it != m_records.end() && it->pos == pos ? &*it : nullptr;
}

bool CObjSet::SetCurrent(RecordPos position) {
  const RecordInfo* record = FindRecord(position);
  if (!record) return false;
  m_cursor = position;
  m_cursorIsEntry = record->entry;
  return true;
}

bool CObjSet::Rescan() {
  // Scan changes the blocks and the tail while it walks, so they are saved to be put back if it
  // fails.
  const WalkLayout old = SavedLayout();
  if (!Scan(m_spareRecords, nullptr)) {
    RestoreLayout(old);
    return false;
  }
  TakeRecords({});
  return true;
}

void CObjSet::TakeRecords(const std::vector<Splice>& splices) {
  // Old records and splices both ascend by position, and so do the old
  // positions' new places: one merge pass pairs them with the new records.
  size_t splice = 0;
  long long shift = 0;
  size_t next = 0;  // the first new record not yet paired
  for (const RecordInfo& old : m_records) {
    // Splices that end at or before the old record move it by their net growth. With 92 bytes
    // removed at 100, the record at 192 is looked for at 100. A pure insertion at a record's own
    // position also counts, pushing that record behind the new bytes.
    while (splice < splices.size() && splices[splice].pos + splices[splice].removeLength <= old.pos) {
      shift += (long long)splices[splice].insert.size() - (long long)splices[splice].removeLength;
      ++splice;
    }
    if (splice < splices.size() && old.pos >= splices[splice].pos) continue;  // removed
    const long long moved = (long long)old.pos + shift;
    while (next < m_spareRecords.size() && (long long)m_spareRecords[next].pos < moved) ++next;
    if (next < m_spareRecords.size() && (long long)m_spareRecords[next].pos == moved)
      m_spareRecords[next++].id = old.id;
  }
  for (RecordInfo& r : m_spareRecords) {
    if (r.id == 0) r.id = m_nextId++;
  }
  m_records.swap(m_spareRecords);

  // Sized by the ids given so far, not by the number of records, and rebuilt each time, so keys of
  // removed records lead to kNoRecord. Fresh ids must be given before this.
  m_keyIndex.assign(m_nextId, kNoRecord);
  // The loop runs backwards so that the lowest index of each elevation is written last and stays.
  // With five records on elevation 0, none on 1 and three on 2, the start of 1 is first 8 and then
  // lowered to 5, which gives it the empty range 5 to 5.
  m_firstRecord.fill(m_records.size());
  for (size_t i = m_records.size(); i-- > 0;) {
    m_keyIndex[m_records[i].id] = uint32_t(i);
    m_firstRecord[m_records[i].elevation] = i;
  }
  // An elevation without records begins where the next one does.
  for (int e = kMaxElevations - 1; e >= 0; --e)
    m_firstRecord[size_t(e)] = std::min(m_firstRecord[size_t(e)], m_firstRecord[size_t(e) + 1]);
}

std::optional<RecordView> CObjSet::View(RecordPos pos) const {
  const RecordInfo* record = FindRecord(pos);
  if (!record) return std::nullopt;
  return ViewOf(*record);
}

std::optional<RecordView> CObjSet::Find(RecordKey key) const {
  if (!key.Valid() || key.id >= m_keyIndex.size() || m_keyIndex[key.id] == kNoRecord) return std::nullopt;
  return ViewOf(m_records[m_keyIndex[key.id]]);
}

std::optional<RecordKey> CObjSet::KeyOf(RecordPos pos) const {
  const RecordInfo* record = FindRecord(pos);
  if (!record) return std::nullopt;
  return RecordKey{record->id};
}

std::vector<RecordView> CObjSet::Entries(RecordPos owner) const {
  std::vector<RecordView> entries;
  const RecordInfo* record = FindRecord(owner);
  if (!record) return entries;
  // An owner's entries follow it; the entries of a container among them come last.
  for (const RecordInfo* r = record + 1; r != m_records.data() + m_records.size() && r->entry; ++r) {
    // Entries of a nested container lie in the same run but name that container as owner, so they
    // are passed over here and found by asking for the container.
    if (r->owner == owner) entries.push_back(ViewOf(*r));
  }
  return entries;
}

size_t CObjSet::InventoryEntryCount() const {
  return size_t(std::count_if(m_records.begin(), m_records.end(), [](const RecordInfo& r) { return r.entry; }));
}

void CObjSet::WriteTo(std::vector<uint8_t>& out) const {
  m_scripts.WriteTo(out);
  out.insert(out.end(), m_image.begin(), m_image.end());
}

// ---- Fields ------------------------------------------------------------------

uint32_t CObjSet::Field(size_t offset) const {
  // The offset is checked against the end of the image, not of the record, so the caller has to
  // keep it inside the record.
  if (!m_cursor || *m_cursor + offset + 4 > m_image.size()) return 0;
  return WordAt(*m_cursor + offset);
}

void CObjSet::SetField(size_t offset, uint32_t value) {
  if (!m_cursor || *m_cursor + offset + 4 > m_image.size()) return;
  gamedata::WriteBE32(m_image.data() + *m_cursor + offset, value);
}

uint32_t CObjSet::ReadWord(uint32_t index) const { return Field(size_t{index} * 4); }
void CObjSet::WriteWord(uint32_t index, uint32_t value) { SetField(size_t{index} * 4, value); }

HexPosition CObjSet::GetHex() const {
  const int32_t hex = RawHex();
  return {gamedata::HexColumn(hex), gamedata::HexRow(hex)};
}

void CObjSet::SetHex(int32_t column, int32_t row) { SetField(kHexField, uint32_t(gamedata::HexNumber(column, row))); }

TypedId CObjSet::GetFrmId() const { return SplitFrmId(RawFrmId()); }

// Replaces the whole word, clearing bits 16 to 23: type 1 with index 0x10005 is stored as
// 0x01000005.
void CObjSet::SetFrmId(uint32_t type, uint32_t index) { SetField(kFrmField, (type << 24) + (index & 0xFFFF)); }

TypedId CObjSet::GetProtoId() const { return SplitProtoId(Field(kProtoField)); }

void CObjSet::SetProtoId(uint32_t type, uint32_t number) { SetField(kProtoField, (type << 24) + (number & 0xFFFF)); }

uint32_t CObjSet::GetAmount() const {
  if (!IsInventoryEntry() || *m_cursor < 4) return 0;
  return WordAt(*m_cursor - 4);
}

void CObjSet::SetAmount(uint32_t amount) {
  if (!IsInventoryEntry() || *m_cursor < 4) return;
  gamedata::WriteBE32(m_image.data() + *m_cursor - 4, amount);
}

std::optional<uint32_t> CObjSet::RecordLength(uint32_t type, uint32_t number) const {
  const std::optional<Shape> shape = ShapeOf(type, number, nullptr);
  if (!shape) return std::nullopt;
  return shape->length;
}

// Reads the prototype from the image rather than from the record list, so a prototype written
// since the last walk already counts.
std::optional<CObjSet::Shape> CObjSet::CurrentShape() const {
  if (!m_cursor || *m_cursor + kProtoField + 4 > m_image.size()) return std::nullopt;
  const uint32_t pid = WordAt(*m_cursor + kProtoField);
  return ShapeOf(pid >> 24, pid & 0xFFFF, nullptr);
}

uint32_t CObjSet::CurrentLength() const {
  const std::optional<Shape> shape = CurrentShape();
  if (!shape) return 0;
  // A weapon at top level gives 96, as an inventory entry 100.
  return shape->length + (IsInventoryEntry() ? 4 : 0);
}

// ShapeOf has already limited the subtypes, so the sums stay within their groups: scenery subtype
// 4 gives 8 + 4 = 12, "Ladder Up". Tiles have a length but no kind and give -1.
int CObjSet::KindOf(const Shape& shape) {
  switch (shape.type) {
    case kItems:
      return kItemRecords + int(shape.subtype);
    case kCritters:
      return kCritterRecord;
    case kScenery:
      return kSceneryRecords + int(shape.subtype);
    case kWalls:
      return kWallRecord;
    case kMisc:
      return gamedata::IsExitGridNumber(shape.number) ? kExitGridRecord : kMiscRecord;
    default:
      return -1;
  }
}

int CObjSet::RecordKind() const {
  const std::optional<Shape> shape = CurrentShape();
  return shape ? KindOf(*shape) : -1;
}

int CObjSet::RecordKind(RecordPos pos) const {
  const RecordInfo* record = FindRecord(pos);
  if (!record) return -1;
  const uint32_t pid = WordAt(record->pos + kProtoField);
  const std::optional<Shape> shape = ShapeOf(pid >> 24, pid & 0xFFFF, nullptr);
  return shape ? KindOf(*shape) : -1;
}

const char* CObjSet::RecordKindCaption(int kind) {
  // An unknown kind gives an empty text and not null, so the -1 of RecordKind can be passed
  // straight in.
  return kind >= 0 && kind < kRecordKinds ? kKindCaptions[size_t(kind)] : "";
}

size_t CObjSet::FileOffset() const { return m_filePosition + m_cursor.value_or(0); }

}  // namespace zorvil::mapdoc
