/*
 * Keeps a map's scripts section as one packed run of entries per kind, and turns it to and from
 * the file's blocks of slots. Read also stores the section's exact bytes, and WriteTo repeats them
 * as long as m_asRead holds; a change to the entries clears it and the blocks are then built anew.
 * An entry whose index word is kNoScript is detached: it stays in memory but is not saved.
 * WriteState and ReadState carry the whole buffer, detached entries included.
 */
#include "mapdoc/ScriptBuf.h"

#include <string>

#include "mapdoc/ByteRuns.h"

namespace zorvil::mapdoc {

namespace {
// Byte offset of an entry's fourth word, the script index.
constexpr size_t kIndexWord = 3 * 4;

bool ValidKind(int kind) { return kind >= 0 && kind < CScriptBuf::kKinds; }
}  // namespace

// Parses into a local buffer and moves it over this one last, so an exception on the way leaves
// the old scripts in place.
void CScriptBuf::Read(gamedata::BeReader& reader) {
  CScriptBuf read;
  const size_t start = reader.Offset();
  for (int k = 0; k < kKinds; ++k) {
    const std::string what = "the scripts of kind " + std::to_string(k);
    const uint32_t count = reader.U32(what.c_str());
    read.m_kinds[size_t(k)].fileCount = count;
    if (count == 0) continue;
    // Every block takes at least 16 slots of 64 bytes and its footer.
    const uint64_t blocks = (uint64_t{count} + kSlotsPerBlock - 1) / kSlotsPerBlock;
    // Blocks are rounded up: 17 scripts take (17 + 15) / 16 = 2. The check stands before
    // ReserveKind so that a false count is caught before memory is set aside for it.
    reader.RequireItems(blocks, kSlotsPerBlock * kFillerSlotSize + kFooterSize, what.c_str());
    read.ReserveKind(k, count);
    for (uint64_t b = 0; b < blocks; ++b) {
      for (uint32_t s = 0; s < kSlotsPerBlock; ++s) {
        // The slot's first byte decides its size, so it is peeked at before the slot is taken.
        reader.Require(1, what.c_str());
        const uint8_t first = reader.Data()[reader.Offset()];
        const auto slot = reader.Bytes(SlotSize(first), what.c_str());
        // Slots led by another byte are filler; those past the count are dropped too.
        if (first == k && read.m_kinds[size_t(k)].count < count) read.AddEntry(slot, k);
      }
      reader.Skip(kFooterSize, what.c_str());  // used slots, then 0: not needed for reading
    }
  }
  const std::span<const uint8_t> section = reader.Data().subspan(start, reader.Offset() - start);
  read.m_read.assign(section.begin(), section.end());
  // Must follow the loop, since AddEntry clears the flag.
  read.m_asRead = true;
  *this = std::move(read);
}

void CScriptBuf::ReserveKind(int kind, uint32_t count) {
  if (!ValidKind(kind)) return;
  m_kinds[size_t(kind)].entries.reserve(m_kinds[size_t(kind)].entries.size() + size_t{count} * EntrySize(kind));
}

// Bytes beyond EntrySize are cut off. The highest number seen is tracked because CreateScript
// numbers from it.
void CScriptBuf::AddEntry(std::span<const uint8_t> entry, int kind) {
  if (!ValidKind(kind) || entry.size() < EntrySize(kind)) return;
  m_asRead = false;
  Kind& k = m_kinds[size_t(kind)];
  k.entries.insert(k.entries.end(), entry.begin(), entry.begin() + EntrySize(kind));
  const int32_t number = gamedata::ReadBE16(entry.data() + 2);
  if (number > k.highest) k.highest = number;
  ++k.count;
}

// The id has the kind in its top byte: kind 3 with highest number 6 gives 0x03000007. The entry
// starts detached, so it is not saved until SetScriptIndex gives it an index.
uint32_t CScriptBuf::CreateScript(int kind) {
  if (!ValidKind(kind)) return kNoScript;
  m_asRead = false;
  Kind& k = m_kinds[size_t(kind)];
  const uint32_t number = uint32_t(k.highest + 1);
  const uint32_t id = (uint32_t(kind) << 24) + number;
  const size_t at = k.entries.size();
  k.entries.resize(at + EntrySize(kind), 0);
  gamedata::WriteBE32(k.entries.data() + at, id);
  gamedata::WriteBE32(k.entries.data() + at + kIndexWord, kNoScript);
  k.highest = int32_t(number);
  ++k.count;
  return id;
}

// Goes on after a match, so duplicates of an id all change. Setting the index already held keeps
// the bytes as read valid; passing kNoScript detaches the script.
void CScriptBuf::SetScriptIndex(uint32_t id, uint32_t index) {
  const int kind = int(id >> 24);
  if (!ValidKind(kind)) return;
  Kind& k = m_kinds[size_t(kind)];
  const size_t size = EntrySize(kind);
  for (size_t at = 0; at < k.entries.size(); at += size) {
    if (gamedata::ReadBE32(k.entries.data() + at) != id) continue;
    if (gamedata::ReadBE32(k.entries.data() + at + kIndexWord) != index) m_asRead = false;
    gamedata::WriteBE32(k.entries.data() + at + kIndexWord, index);
  }
}

// Detached scripts are found as well.
bool CScriptBuf::HasScript(uint32_t id) const {
  const int kind = int(id >> 24);
  if (!ValidKind(kind)) return false;
  const Kind& k = m_kinds[size_t(kind)];
  const size_t size = EntrySize(kind);
  for (size_t at = 0; at < k.entries.size(); at += size) {
    if (gamedata::ReadBE32(k.entries.data() + at) == id) return true;
  }
  return false;
}

// The span points into the entries vector, so adding a script can invalidate it. Detached entries
// count in i.
std::span<const uint8_t> CScriptBuf::Entry(int kind, uint32_t i) const {
  if (!ValidKind(kind) || i >= m_kinds[size_t(kind)].count) return {};
  return std::span<const uint8_t>(m_kinds[size_t(kind)].entries).subspan(size_t{i} * EntrySize(kind), EntrySize(kind));
}

// Must use the same test as the skip in WriteTo, which writes this number as the kind's count.
uint32_t CScriptBuf::LiveCount(int kind) const {
  if (!ValidKind(kind)) return 0;
  const Kind& k = m_kinds[size_t(kind)];
  const size_t size = EntrySize(kind);
  uint32_t live = 0;
  for (size_t at = 0; at < k.entries.size(); at += size) {
    if (gamedata::ReadBE32(k.entries.data() + at + kIndexWord) != kNoScript) ++live;
  }
  return live;
}

void CScriptBuf::WriteTo(std::vector<uint8_t>& out) const {
  if (m_asRead) {
    out.insert(out.end(), m_read.begin(), m_read.end());
    return;
  }
  auto appendWord = [&out](uint32_t value) {
    uint8_t word[4];
    gamedata::WriteBE32(word, value);
    out.insert(out.end(), word, word + 4);
  };
  for (int kind = 0; kind < kKinds; ++kind) {
    const Kind& k = m_kinds[size_t(kind)];
    const size_t size = EntrySize(kind);
    const uint32_t live = LiveCount(kind);
    appendWord(live);
    uint32_t inBlock = 0;
    for (size_t at = 0; at < k.entries.size(); at += size) {
      if (gamedata::ReadBE32(k.entries.data() + at + kIndexWord) == kNoScript) continue;  // detached: dropped
      out.insert(out.end(), k.entries.begin() + long(at), k.entries.begin() + long(at + size));
      // With 17 live scripts, 16 fill a block with footer 16, 0; the last one is followed by 15
      // fillers and footer 1, 0.
      if (++inBlock == kSlotsPerBlock) {
        appendWord(kSlotsPerBlock);
        appendWord(0);
        inBlock = 0;
      }
    }
    // Zero here means the last block was just closed or nothing is live; an extra block would
    // break the count Read derives.
    if (inBlock > 0) {
      out.insert(out.end(), size_t{kSlotsPerBlock - inBlock} * kFillerSlotSize, kFiller);
      appendWord(inBlock);
      appendWord(0);
    }
  }
}

// Counts bytes in use, not the vectors' spare capacity.
size_t CScriptBuf::HeldBytes() const {
  size_t bytes = sizeof(*this) + m_read.size();
  for (const Kind& kind : m_kinds) bytes += kind.entries.size();
  return bytes;
}

// Per kind: count, file count, highest number, entries; then the bytes as read
// and whether they are what a save writes.
void CScriptBuf::WriteState(std::vector<uint8_t>& out) const {
  // ReadState takes the fields in this same order, so the two must change together.
  for (const Kind& kind : m_kinds) {
    PutBE32(out, kind.count);
    PutBE32(out, kind.fileCount);
    PutBE32(out, uint32_t(kind.highest));
    PutRun(out, kind.entries);
  }
  PutRun(out, m_read);
  out.push_back(m_asRead ? 1 : 0);
}

void CScriptBuf::ReadState(gamedata::BeReader& reader) {
  CScriptBuf state;
  for (int k = 0; k < kKinds; ++k) {
    Kind& kind = state.m_kinds[size_t(k)];
    kind.count = reader.U32("script count");
    kind.fileCount = reader.U32("script file count");
    kind.highest = reader.I32("highest script number");
    // Taken before the run is read, so the error points at its start.
    const size_t at = reader.Offset();
    kind.entries = TakeRun(reader, "script entries");
    // Entry trusts count for its bounds, so a mismatch must not get through. The product is 64-bit
    // so that a huge count cannot wrap into a match.
    if (kind.entries.size() != uint64_t{kind.count} * EntrySize(k))
      throw gamedata::FormatError("script entries do not match their count", at);
  }
  state.m_read = TakeRun(reader, "scripts as read");
  state.m_asRead = reader.U8("scripts as read flag") != 0;
  *this = std::move(state);
}

}  // namespace zorvil::mapdoc
