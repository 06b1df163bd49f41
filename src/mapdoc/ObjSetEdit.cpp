// CObjSet: selection and the operations that insert or remove records. Every
// insertion or removal builds a new section image from the old one and ends
// with a complete walk that re-establishes the elevation blocks.
#include <algorithm>

#include "mapdoc/ObjSet.h"

namespace zorvil::mapdoc {

namespace {
constexpr uint32_t kNone = 0xFFFFFFFF;
}  // namespace

// ---- Selection ---------------------------------------------------------------

bool CObjSet::SelectedAt(size_t pos) const {
  return pos + kSelectionByte < m_image.size() && m_image[pos + kSelectionByte] != 0;
}

bool CObjSet::IsSelected() const { return m_cursor && SelectedAt(*m_cursor); }

// Selection applies to top-level records: inventory entries are never placed
// on the map, so the mouse tools cannot pick them and deletion ignores them.
void CObjSet::SelectRecord(size_t pos, bool entry) {
  if (entry || pos + kSelectionByte >= m_image.size()) return;
  m_lastSelected = pos;
  if (m_image[pos + kSelectionByte] != 0) return;
  m_image[pos + kSelectionByte] = 1;
  ++m_selectedCount;
}

void CObjSet::DeselectRecord(size_t pos) {
  if (!SelectedAt(pos)) return;
  m_image[pos + kSelectionByte] = 0;
  if (m_selectedCount > 0) --m_selectedCount;
  if (m_selectedCount == 0) m_lastSelected.reset();
}

void CObjSet::Select() {
  if (m_cursor) SelectRecord(*m_cursor, m_cursorIsEntry);
}

void CObjSet::Deselect() {
  if (m_cursor) DeselectRecord(*m_cursor);
}

void CObjSet::Select(RecordPos pos) {
  if (const RecordInfo* record = FindRecord(pos)) SelectRecord(record->pos, record->entry);
}

void CObjSet::Deselect(RecordPos pos) {
  if (const RecordInfo* record = FindRecord(pos)) DeselectRecord(record->pos);
}

void CObjSet::DeselectAll() {
  if (m_selectedCount == 0) return;
  for (const RecordInfo& r : m_records) DeselectRecord(r.pos);
}

std::optional<RecordKey> CObjSet::LastSelectedKey() const {
  if (!m_lastSelected) return std::nullopt;
  return KeyOf(*m_lastSelected);
}

// ---- Editing by position -----------------------------------------------------

void CObjSet::WriteField(RecordPos pos, size_t offset, uint32_t value) {
  const RecordInfo* record = FindRecord(pos);
  if (!record || offset > record->length || record->length - offset < 4) return;
  gamedata::WriteBE32(m_image.data() + record->pos + offset, value);
}

bool CObjSet::WriteFieldChecked(RecordPos pos, size_t offset, uint32_t value) {
  const RecordInfo* record = FindRecord(pos);
  if (!record || offset > record->length || record->length - offset < 4) return false;
  uint8_t* word = m_image.data() + record->pos + offset;
  const uint32_t old = gamedata::ReadBE32(word);
  gamedata::WriteBE32(word, value);
  // The walk must get through, and every elevation's block must still end
  // where it did: a record read with another length that the bytes after it
  // happen to fit would otherwise pass.
  const WalkLayout oldLayout = SavedLayout();
  bool readable = Scan(m_spareRecords, nullptr) && m_tail == oldLayout.tail;
  for (int e = 0; readable && e < kMaxElevations; ++e)
    readable = m_blocks[size_t(e)].countPos == oldLayout.blocks[size_t(e)].countPos;
  if (!readable) {
    gamedata::WriteBE32(word, old);
    RestoreLayout(oldLayout);
    return false;
  }
  TakeRecords({});
  // The records after the edited one may have been read differently: the
  // cursor, the last selected record and the selected count follow the new walk.
  if (m_cursor) {
    const RecordInfo* current = FindRecord(*m_cursor);
    if (current)
      m_cursorIsEntry = current->entry;
    else
      m_cursor.reset();
  }
  if (m_lastSelected) {
    const RecordInfo* last = FindRecord(*m_lastSelected);
    if (!last || last->entry) m_lastSelected.reset();
  }
  m_selectedCount = int(std::count_if(m_records.begin(), m_records.end(), [this](const RecordInfo& r) {
    return !r.entry && m_image[r.pos + kSelectionByte] != 0;
  }));
  return true;
}

void CObjSet::SetHex(RecordPos pos, int32_t column, int32_t row) {
  WriteField(pos, kHexField, uint32_t(gamedata::HexNumber(column, row)));
}

void CObjSet::SetDirection(RecordPos pos, uint32_t direction) { WriteField(pos, kDirectionField, direction); }

void CObjSet::SetAmount(RecordPos pos, uint32_t amount) {
  const RecordInfo* record = FindRecord(pos);
  if (!record || !record->entry || record->pos < 4) return;
  gamedata::WriteBE32(m_image.data() + record->pos - 4, amount);
}

// ---- New records ---------------------------------------------------------------

std::vector<uint8_t> CObjSet::BuildRecord(int32_t hex, uint32_t direction, int elevation, uint32_t type,
                                          uint32_t number) const {
  const std::optional<uint32_t> length = RecordLength(type, number);
  if (!length) return {};
  const ProtoFields proto = m_prototypes.fields ? m_prototypes.fields(type, number) : ProtoFields{};
  std::vector<uint8_t> record(*length, 0);
  auto set = [&record](size_t offset, uint32_t value) { gamedata::WriteBE32(record.data() + offset, value); };
  set(kHexField, uint32_t(hex));
  set(kDirectionField, direction);
  set(kFrmField, (type << 24) + proto.fidLow);
  set(kFlagsField, proto.flags);
  set(kElevationField, uint32_t(elevation));
  set(kProtoField, (type << 24) + (number & 0xFFFF));
  set(kUnknown6Field, kNone);
  set(kScriptIdField, kNone);
  set(kScriptIndexField, kNone);
  if (type == kCritters) {
    set(kAiPacketField, proto.aiPacket);
    set(kTeamField, proto.team);
    set(kCritterUnknownField, kNone);
    set(kHitPointsField, proto.maxHitPoints);
  }
  return record;
}

// ---- Rebuilding --------------------------------------------------------------

size_t CObjSet::BlockEnd(int elevation) const {
  return elevation < m_elevations.Last() ? m_blocks[size_t(elevation) + 1].countPos : m_tail;
}

bool CObjSet::Rebuild(const std::vector<Splice>& splices, const std::vector<Patch>& patches) {
  // Where a position of the old image lands in the new one, or none when removed.
  auto mapPosition = [&splices](size_t pos) -> std::optional<size_t> {
    long long shift = 0;
    for (const Splice& s : splices) {
      if (pos >= s.pos && pos < s.pos + s.removeLength) return std::nullopt;
      if (s.pos + s.removeLength <= pos) shift += (long long)s.insert.size() - (long long)s.removeLength;
    }
    return size_t((long long)pos + shift);
  };

  size_t newLength = m_image.size();
  for (const Splice& s : splices) newLength = newLength - s.removeLength + s.insert.size();
  std::vector<uint8_t>& image = m_spareImage;
  image.clear();
  if (image.capacity() < newLength) image.reserve(newLength + newLength / 8);  // room for the next edits
  size_t from = 0;
  for (const Splice& s : splices) {
    image.insert(image.end(), m_image.begin() + long(from), m_image.begin() + long(s.pos));
    image.insert(image.end(), s.insert.begin(), s.insert.end());
    from = s.pos + s.removeLength;
  }
  image.insert(image.end(), m_image.begin() + long(from), m_image.end());
  for (const Patch& p : patches) {
    if (const std::optional<size_t> at = mapPosition(p.pos); at && *at + 4 <= image.size())
      gamedata::WriteBE32(image.data() + *at, p.value);
  }

  // Keep the old state until the new image has passed a complete walk.
  const WalkLayout old = SavedLayout();
  m_image.swap(m_spareImage);
  if (!Scan(m_spareRecords, nullptr)) {
    m_image.swap(m_spareImage);
    RestoreLayout(old);
    return false;
  }
  TakeRecords(splices);
  m_total = WordAt(0);
  m_cursor.reset();
  if (m_lastSelected) m_lastSelected = mapPosition(*m_lastSelected);
  // The selected count follows the marks that survived.
  m_selectedCount = int(std::count_if(m_records.begin(), m_records.end(), [this](const RecordInfo& r) {
    return !r.entry && m_image[r.pos + kSelectionByte] != 0;
  }));
  return true;
}

bool CObjSet::AddObject(int32_t column, int32_t row, int elevation, uint32_t type, uint32_t number,
                        uint32_t direction) {
  if (!m_elevations.Has(elevation)) return false;
  if (!Rescan()) return false;
  const std::vector<RecordInfo>& records = m_records;
  const int32_t hex = gamedata::HexNumber(column, row);
  std::vector<uint8_t> record = BuildRecord(hex, direction, elevation, type, number);
  if (record.empty()) return false;

  // Before the first top-level object of the elevation standing on a greater
  // hex (after its predecessor's inventory), else at the end of the block.
  size_t at = BlockEnd(elevation);
  for (const RecordInfo& r : records) {
    if (r.elevation == elevation && !r.entry && int32_t(WordAt(r.pos + kHexField)) > hex) {
      at = r.pos;
      break;
    }
  }
  const Block& block = m_blocks[size_t(elevation)];
  return Rebuild({{at, 0, std::move(record)}}, {{0, m_total + 1}, {block.countPos, block.count + 1}});
}

bool CObjSet::AddToInventory(RecordPos container, int elevation, uint32_t type, uint32_t number) {
  if (!Rescan()) return false;
  const RecordInfo* owner = FindRecord(container);
  // Only a record whose field 0x48 the walk follows can take entries.
  if (!owner || !owner->ownsInventory) return false;
  const std::vector<uint8_t> record = BuildRecord(-1, 0, elevation, type, number);
  if (record.empty()) return false;
  std::vector<uint8_t> insert(4, 0);
  gamedata::WriteBE32(insert.data(), 1);  // the amount
  insert.insert(insert.end(), record.begin(), record.end());
  const uint32_t count = WordAt(owner->pos + kInventoryField);
  return Rebuild({{owner->pos + owner->length, 0, std::move(insert)}},
                 {{owner->pos + kInventoryField, count + 1}, {owner->pos + kContainerMarkField, 10}});
}

bool CObjSet::DeleteSelected() {
  if (!Rescan()) return false;
  const std::vector<RecordInfo>& records = m_records;
  std::vector<Splice> splices;
  std::array<uint32_t, kMaxElevations> removed{};
  uint32_t removedTotal = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const RecordInfo& r = records[i];
    if (r.entry || m_image[r.pos + kSelectionByte] == 0) continue;
    // The owner and everything up to the next top-level record of its elevation.
    size_t j = i + 1;
    while (j < records.size() && records[j].entry && records[j].elevation == r.elevation) ++j;
    const size_t end =
        j < records.size() && records[j].elevation == r.elevation ? records[j].pos : BlockEnd(r.elevation);
    splices.push_back({r.pos, end - r.pos, {}});
    ++removed[r.elevation];
    ++removedTotal;
  }
  if (splices.empty()) return false;
  std::vector<Patch> patches{{0, m_total - removedTotal}};
  for (int e = 0; e < kMaxElevations; ++e) {
    if (removed[size_t(e)] > 0)
      patches.push_back({m_blocks[size_t(e)].countPos, m_blocks[size_t(e)].count - removed[size_t(e)]});
  }
  return Rebuild(splices, patches);
}

bool CObjSet::RemoveInventoryEntry(RecordPos entry) {
  if (!Rescan()) return false;
  const std::vector<RecordInfo>& records = m_records;
  const auto it = std::find_if(records.begin(), records.end(), [entry](const RecordInfo& r) { return r.pos == entry; });
  if (it == records.end() || !it->entry) return false;
  // The entry, its amount, and the entries it holds itself (a container that
  // is the last entry of an inventory has entries of its own).
  std::vector<uint32_t> removedOwners{it->pos};
  auto next = it + 1;
  while (next != records.end() && next->entry && next->elevation == it->elevation &&
         std::find(removedOwners.begin(), removedOwners.end(), next->owner) != removedOwners.end()) {
    removedOwners.push_back(next->pos);
    ++next;
  }
  size_t end = BlockEnd(it->elevation);
  if (next != records.end() && next->elevation == it->elevation) end = next->pos - (next->entry ? 4 : 0);
  const size_t start = it->pos - 4;
  const uint32_t owner = it->owner;
  return Rebuild({{start, end - start, {}}}, {{owner + kInventoryField, WordAt(owner + kInventoryField) - 1}});
}

bool CObjSet::AttachScript(RecordPos record, uint32_t index) {
  const std::optional<RecordPos> cursor = m_cursor;
  const bool cursorIsEntry = m_cursorIsEntry;
  if (!SetCurrent(record)) return false;
  if (index != GetScriptListIndex()) {
    uint32_t id = GetScriptId();
    // A new instance when the object has none, or when its identifier refers
    // to no held entry (one detached and dropped by an earlier save), so that
    // the attachment reaches the file.
    if (index != CScriptBuf::kNoScript && (id == CScriptBuf::kNoScript || !m_scripts.HasScript(id)))
      id = m_scripts.CreateScript(GetProtoId().type == kCritters ? CScriptBuf::kCritterKind : CScriptBuf::kObjectKind);
    m_scripts.SetScriptIndex(id, index);
    SetScriptId(id);
    SetScriptListIndex(index);
  }
  m_cursor = cursor;
  m_cursorIsEntry = cursorIsEntry;
  return true;
}

// ---- The whole image -------------------------------------------------------------

void CObjSet::WriteUnselectedTo(std::vector<uint8_t>& out) const {
  m_scripts.WriteTo(out);
  const size_t at = out.size();
  out.insert(out.end(), m_image.begin(), m_image.end());
  for (const RecordInfo& r : m_records) {
    if (r.length > kSelectionByte) out[at + r.pos + kSelectionByte] = 0;
  }
}

void CObjSet::UnselectedImage(std::vector<uint8_t>& out) const {
  out.assign(m_image.begin(), m_image.end());
  for (const RecordInfo& r : m_records) {
    if (r.length > kSelectionByte) out[r.pos + kSelectionByte] = 0;
  }
}

void CObjSet::Layout(std::vector<uint32_t>& starts, std::vector<uint32_t>& countWords) const {
  countWords.clear();
  countWords.push_back(0);
  for (int e = 0; e <= m_elevations.Last(); ++e) countWords.push_back(uint32_t(m_blocks[size_t(e)].countPos));
  std::sort(countWords.begin(), countWords.end());
  countWords.erase(std::unique(countWords.begin(), countWords.end()), countWords.end());
  starts.clear();
  starts.reserve(m_records.size() + countWords.size() + 2);
  // Records and count words both ascend; the count words are merged in below.
  for (const RecordInfo& r : m_records) starts.push_back(r.entry ? r.pos - 4 : r.pos);
  const size_t records = starts.size();
  starts.insert(starts.end(), countWords.begin(), countWords.end());
  starts.push_back(uint32_t(m_tail));
  starts.push_back(uint32_t(m_image.size()));
  std::inplace_merge(starts.begin(), starts.begin() + long(records), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
}

bool CObjSet::ReplaceImage(std::vector<uint8_t> image, std::span<const ImageEdit> edits) {
  if (image.size() < 4) return false;
  const WalkLayout old = SavedLayout();
  m_image.swap(image);
  if (!Scan(m_spareRecords, nullptr)) {
    m_image.swap(image);
    RestoreLayout(old);
    return false;
  }
  std::vector<Splice> splices;
  splices.reserve(edits.size());
  for (const ImageEdit& e : edits) splices.push_back({e.pos, e.oldLength, std::vector<uint8_t>(e.newLength)});
  TakeRecords(splices);
  m_spareImage = std::move(image);
  m_total = WordAt(0);
  m_cursor.reset();
  m_lastSelected.reset();
  m_selectedCount = int(std::count_if(m_records.begin(), m_records.end(), [this](const RecordInfo& r) {
    return !r.entry && m_image[r.pos + kSelectionByte] != 0;
  }));
  return true;
}

}  // namespace zorvil::mapdoc
