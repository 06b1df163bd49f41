/*
 * Turns the bytes of a loaded map into an editable MapModel and back again. ModelOf copies header,
 * variables, tiles, scripts and objects out of a document and keeps counts, footers and totals as
 * explicit values only where they disagree with what the lists themselves imply. MapBytes lays a
 * model out in file order, works the implied values out afresh, then loads its own output and
 * compares the two. An error found while writing travels as a thrown ModelError up to MapBytes,
 * which returns it with the output emptied.
 */
#include "maptext/MapModel.h"

#include <stdexcept>

#include "gamedata/Bytes.h"
#include "mapdoc/ObjSet.h"
#include "mapdoc/RecordView.h"
#include "mapdoc/ScriptBuf.h"

namespace zorvil::maptext {

namespace {

using mapdoc::CScriptBuf;

// The first game's reader gives the 600th object of an elevation one entry
// more than its field 0x48 says when its prototype number is 146.
constexpr uint32_t kExtraEntryObject = 600;
constexpr uint32_t kExtraEntryProto = 146;
constexpr size_t kBlockSlots = CScriptBuf::kSlotsPerBlock;

// True for a slot that WriteScripts would produce by itself as padding, so dropping it from the
// end of a list loses nothing.
bool IsFillerSlot(const ScriptSlot& slot) {
  if (slot.entry || slot.bytes.size() != CScriptBuf::kFillerSlotSize) return false;
  for (const uint8_t b : slot.bytes)
    if (b != CScriptBuf::kFiller) return false;
  return true;
}

// ---- Reading a loaded map into the model.

Record RecordOf(std::span<const uint8_t> section, const mapdoc::CObjSet& objects, const mapdoc::RecordView& view) {
  Record record;
  const auto bytes = section.subspan(view.Pos(), view.Length());
  record.bytes.assign(bytes.begin(), bytes.end());
  // The amount of an entry is the word just before its record, outside the view's own range.
  // WriteRecord puts it back in the same place.
  if (view.IsInventoryEntry()) record.amount = gamedata::ReadBE32(section.data() + view.Pos() - 4);
  record.kind = objects.RecordKind(view.Pos());
  // Each entry may hold entries of its own, so the tree of records is as deep as the inventories
  // are nested.
  for (const mapdoc::RecordView& entry : objects.Entries(view.Pos()))
    record.entries.push_back(RecordOf(section, objects, entry));
  return record;
}

// Marks the records whose word 0x48 is not the count worked out from their entries.
void MarkFixedCounts(Record& record, bool topOrLast, uint32_t version, uint32_t objectNumber,
                     const mapdoc::Prototypes& prototypes) {
  // A word that agrees with the entries stays unmarked, so the writer adjusts it when entries are
  // added or removed. With three entries and a stored 5 the record is marked, and the 5 is written
  // back unchanged.
  if (HoldsInventory(record, topOrLast, prototypes))
    record.fixedCount = record.Word(mapdoc::kInventoryField) != CountedInventory(record, version, objectNumber);
  // Entries keep the number of their top-level object, and only the final one passes as last.
  // WriteRecord hands down the same arguments, so both directions work out the same count.
  for (size_t i = 0; i < record.entries.size(); ++i)
    MarkFixedCounts(record.entries[i], i + 1 == record.entries.size(), version, objectNumber, prototypes);
}

// The scripts section as its reader takes it: per kind the count, then blocks
// of 16 slots, each slot's size decided by its first byte, and an 8-byte footer.
void ReadScripts(gamedata::BeReader& reader, MapModel& model) {
  for (int k = 0; k < kScriptKinds; ++k) {
    ScriptKind& kind = model.scripts[size_t(k)];
    const uint32_t count = reader.U32("script count");
    // Rounds up to whole blocks: 17 scripts take 2 blocks, none take 0. The 64-bit sum keeps a
    // count near the top of the 32-bit range from wrapping to a small number.
    const uint64_t blocks = (uint64_t{count} + kBlockSlots - 1) / kBlockSlots;
    uint32_t held = 0;
    for (uint64_t b = 0; b < blocks; ++b) {
      uint32_t inBlock = 0;
      for (size_t s = 0; s < kBlockSlots; ++s) {
        // The first byte is looked at without moving the reader, because it decides how many bytes
        // the slot takes.
        reader.Require(1, "script slot");
        const uint8_t first = reader.Data()[reader.Offset()];
        const auto bytes = reader.Bytes(CScriptBuf::SlotSize(first), "script slot");
        ScriptSlot slot;
        // Once the count is used up, a further slot with the kind's first byte is leftover data
        // and is kept as raw bytes.
        slot.entry = first == k && held < count;
        slot.bytes.assign(bytes.begin(), bytes.end());
        if (slot.entry) {
          ++held;
          ++inBlock;
        }
        kind.slotList.push_back(std::move(slot));
      }
      const uint32_t used = reader.U32("script block footer");
      const uint32_t zero = reader.U32("script block footer");
      // A footer is stored only if it differs from the number of entries in its block followed by
      // zero, which is what the writer puts there by default.
      if (used != inBlock || zero != 0) kind.footers.push_back({size_t(b), used, zero, 0});
    }
    // Fewer entries than the count claims is possible, more is not, as the test above stops at the
    // count.
    if (held != count) kind.count = count;
    // The filler that ends the last block is implied, unless that block's footer is given.
    const bool lastFooter = !kind.footers.empty() && kind.footers.back().block + 1 == blocks;
    // Trimming stops at the start of the last block; filler in earlier blocks stays listed because
    // later slots depend on its place.
    if (blocks > 0 && !lastFooter) {
      while (kind.slotList.size() > (blocks - 1) * kBlockSlots && IsFillerSlot(kind.slotList.back())) kind.slotList.pop_back();
    }
  }
}

// ---- Writing.

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t word[4];
  gamedata::WriteBE32(word, value);
  out.insert(out.end(), word, word + 4);
}

[[noreturn]] void Fail(int line, std::string message) { throw ModelError{line, std::move(message)}; }

// The prefix, eight digits and the closing zero take 11 of the 12 characters.
std::string ProtoText(uint32_t pid) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08x", pid);
  return text;
}

// Where the writer put one record: compared with the reader's walk afterwards.
struct Placed {
  int line;
  // Counted from the start of the objects section and past an entry's amount word, to match what
  // RecordView::Pos gives.
  uint32_t pos;
  uint32_t length;
  int elevation;
  bool entry;
};

// Appends the scripts and objects sections to a buffer that already holds header, variables and
// tiles. The section offset must be set after WriteScripts and before WriteObjects, because the
// placed positions are measured from it. The references must outlive the writer, and a failure
// leaves the buffer half written.
struct Writer {
  const MapModel& model;
  const mapdoc::Prototypes& prototypes;
  mapdoc::CObjSet lengths;  // the record length rule of this map's version
  std::vector<uint8_t>& out;
  size_t section = 0;  // where the objects section begins
  std::vector<Placed> placed;

  void WriteScripts() {
    for (int k = 0; k < kScriptKinds; ++k) {
      const ScriptKind& kind = model.scripts[size_t(k)];
      uint32_t entries = 0;
      for (const ScriptSlot& slot : kind.slotList) entries += slot.entry ? 1 : 0;
      // A stated count may exceed the listed entries, but not fall below them, or the reader would
      // stop taking slots as entries too early.
      const uint32_t count = kind.count.value_or(entries);
      if (count < entries)
        Fail(kind.line, "scripts kind " + std::to_string(k) + " has the count " + std::to_string(count) +
                            " but lists " + std::to_string(entries) + " entries");
      // Raw slots use up room as well as entries: a count of 17 gives 2 blocks, so up to 32 slots
      // of either sort fit.
      const size_t blocks = (size_t{count} + kBlockSlots - 1) / kBlockSlots;
      if (kind.slotList.size() > blocks * kBlockSlots)
        Fail(kind.slotList[blocks * kBlockSlots].line, "scripts kind " + std::to_string(k) + ": " +
                                                        std::to_string(blocks) + " block(s) of 16 slots hold " +
                                                        std::to_string(count) + " entries; this slot is one too many");
      AppendWord(out, count);
      uint32_t taken = 0;
      for (size_t b = 0; b < blocks; ++b) {
        uint32_t inBlock = 0;
        for (size_t s = b * kBlockSlots; s < (b + 1) * kBlockSlots; ++s) {
          // Puts back the filler that ReadScripts trimmed from the end of the list.
          if (s >= kind.slotList.size()) {
            out.insert(out.end(), CScriptBuf::kFillerSlotSize, CScriptBuf::kFiller);
            continue;
          }
          const ScriptSlot& slot = kind.slotList[s];
          // An empty slot is treated as starting with 0, so for kind 0 it is left to the size
          // checks to turn it down.
          const uint8_t first = slot.bytes.empty() ? 0 : slot.bytes[0];
          if (slot.entry && (first != k || slot.bytes.size() != CScriptBuf::EntrySize(k)))
            Fail(slot.line,
                 "a script of kind " + std::to_string(k) + " has an identifier whose top byte is " + std::to_string(k));
          // The reader takes a slot's length from its first byte, so a wrong size here would shift
          // everything after it.
          if (!slot.entry && slot.bytes.size() != CScriptBuf::SlotSize(first))
            Fail(slot.line, "a slot starting with byte " + std::to_string(first) + " is " +
                                std::to_string(CScriptBuf::SlotSize(first)) + " bytes long, not " +
                                std::to_string(slot.bytes.size()));
          // With a count of 2, a raw slot of this kind is refused until two entries have been
          // written, and accepted after them, just as ReadScripts keeps it.
          if (!slot.entry && first == k && taken < count)
            Fail(slot.line, "this slot starts with byte " + std::to_string(k) +
                                " and would be read as a script of the kind: write it as an entry");
          if (slot.entry) {
            ++taken;
            ++inBlock;
          }
          out.insert(out.end(), slot.bytes.begin(), slot.bytes.end());
        }
        uint32_t used = inBlock;
        uint32_t zero = 0;
        // If two footers name the same block, the later one wins.
        for (const ScriptFooter& f : kind.footers) {
          if (f.block == b) {
            used = f.used;
            zero = f.zero;
          }
        }
        AppendWord(out, used);
        AppendWord(out, zero);
      }
      // The loop above never reaches such a footer, so without this check its values would be
      // dropped silently.
      for (const ScriptFooter& f : kind.footers)
        if (f.block >= blocks) Fail(f.line, "this footer belongs to no block of the kind");
    }
  }

  // Writes a record followed at once by its entries, depth first, so an entry's own inventory
  // comes before the next entry. The object number is that of the top-level object, counted from 1
  // within its elevation.
  void WriteRecord(const Record& r, int elevation, bool entry, bool topOrLast, uint32_t objectNumber) {
    const uint32_t pid = r.ProtoId();
    // The top byte of the prototype id is the type and the low 16 bits the number: 0x01000005 is
    // type 1, number 5.
    const std::optional<uint32_t> length = lengths.RecordLength(pid >> 24, pid & 0xFFFF);
    if (!length) Fail(r.line, "prototype " + ProtoText(pid) + " cannot be found or has no record layout");
    if (r.bytes.size() != *length)
      Fail(r.line, "a record of prototype " + ProtoText(pid) + " is " + std::to_string(*length) + " bytes (" +
                       std::to_string(*length / 4) + " words); this one has " + std::to_string(r.bytes.size() / 4) +
                       " words");
    const bool owner = HoldsInventory(r, topOrLast, prototypes);
    if (!owner && !r.entries.empty())
      Fail(r.line,
           "only critters and containers hold inventory entries, and a container inside an inventory only "
           "as its last entry");
    if (entry) AppendWord(out, r.amount);
    // Must come after the amount word and before the record's bytes, so that the buffer's size is
    // the record's own position.
    placed.push_back({r.line, uint32_t(out.size() - section), uint32_t(r.bytes.size()), elevation, entry});
    const size_t at = out.size();
    out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    // The count is patched in the output only; the model is left as it was. A fixed count goes out
    // as it stands in the record's bytes.
    if (owner && !r.fixedCount)
      gamedata::WriteBE32(out.data() + at + mapdoc::kInventoryField,
                          CountedInventory(r, model.Version(), objectNumber));
    for (size_t i = 0; i < r.entries.size(); ++i) {
      const bool last = i + 1 == r.entries.size();
      // HoldsInventory accepts a critter at any place in the list, so its place has to be checked
      // here. A container that is not last is refused only if it has entries, by the check above
      // when its own turn comes.
      if (!last && (r.entries[i].ProtoId() >> 24) == gamedata::kCritters)
        Fail(r.entries[i].line, "a critter inside an inventory must be its last entry (its own inventory follows it)");
      WriteRecord(r.entries[i], elevation, true, last, objectNumber);
    }
  }

  void WriteObjects() {
    const gamedata::ElevationSet elevations = model.Elevations();
    uint32_t sum = 0;
    for (int e = 0; e < kElevations; ++e) sum += uint32_t(model.objects[size_t(e)].size());
    AppendWord(out, model.total.value_or(sum));
    // An absent elevation below the last one still gets a count word: a map with elevations 0 and
    // 2 writes three counts, the middle one 0.
    for (int e = 0; e <= elevations.Last(); ++e) {
      const std::vector<Record>& records = model.objects[size_t(e)];
      if (!elevations.Has(e) && !records.empty())
        Fail(records.front().line, "elevation " + std::to_string(e) + " is not in the map (header flags)");
      AppendWord(out, uint32_t(records.size()));
      for (size_t i = 0; i < records.size(); ++i) WriteRecord(records[i], e, false, true, uint32_t(i + 1));
    }
    for (int e = elevations.Last() + 1; e < kElevations; ++e) {
      if (!model.objects[size_t(e)].empty())
        Fail(model.objects[size_t(e)].front().line,
             "elevation " + std::to_string(e) + " is not in the map (header flags)");
    }
    // Elevations after the last one normally have no count word. The model may ask for zero counts
    // there, at most one for each such elevation; if the last possible elevation is present, only
    // 0 is accepted.
    if (model.absentCounts < 0 || model.absentCounts > kElevations - 1 - elevations.Last())
      Fail(0, "the map has " + std::to_string(kElevations - 1 - elevations.Last()) +
                  " missing elevation(s) after its last one, not " + std::to_string(model.absentCounts));
    for (int i = 0; i < model.absentCounts; ++i) AppendWord(out, 0);
    out.insert(out.end(), model.trailing.begin(), model.trailing.end());
  }
};

// Reads the written map back and compares the walk with the records as placed.
void CheckReadBack(const Writer& w, const MapModel& model, const mapdoc::Prototypes& prototypes) {
  // Loading the output with the real reader catches layouts that pass the writer's checks one by
  // one but are walked differently as a whole.
  mapdoc::MapDocument document(prototypes);
  if (const std::optional<std::string> error = document.LoadBytes(w.out, "built map"))
    Fail(0, "the map cannot be read back: " + *error);
  const mapdoc::CObjSet& objects = document.Objects();
  size_t i = 0;
  std::optional<int> wrong;
  objects.ForEachRecord([&](const mapdoc::RecordView& view) {
    // The walk goes on after a mismatch, so the first one is kept and the rest ignored; later
    // records are likely to be off as a consequence.
    if (wrong) return;
    // The reader found more records than were written, so the last one written gets the blame.
    if (i >= w.placed.size()) {
      wrong = w.placed.empty() ? 0 : w.placed.back().line;
      return;
    }
    const Placed& p = w.placed[i++];
    if (view.Pos() != p.pos || view.Length() != p.length || view.IsInventoryEntry() != p.entry ||
        view.Elevation() != p.elevation)
      wrong = p.line;
  });
  // The reader stopped short: the first record it did not reach is reported.
  if (!wrong && i != w.placed.size()) wrong = w.placed[i].line;
  if (wrong)
    Fail(*wrong,
         "the map's reader would not read this record as it is listed (an inventory count given as fixed "
         "that does not fit the entries)");
  // The record walk says nothing about scripts, so their numbers per kind are compared separately.
  for (int k = 0; k < kScriptKinds; ++k) {
    uint32_t entries = 0;
    for (const ScriptSlot& slot : model.scripts[size_t(k)].slotList) entries += slot.entry ? 1 : 0;
    if (objects.Scripts().EntryCount(k) != entries)
      Fail(model.scripts[size_t(k)].line, "the map's reader would take " +
                                              std::to_string(objects.Scripts().EntryCount(k)) + " scripts of kind " +
                                              std::to_string(k) + ", not the " + std::to_string(entries) + " listed");
  }
}

}  // namespace

// A word that does not lie wholly inside the record reads as 0, and SetWord ignores a write to
// one, so a short record is never overrun.
uint32_t Record::Word(size_t offset) const {
  return offset + 4 <= bytes.size() ? gamedata::ReadBE32(bytes.data() + offset) : 0;
}

void Record::SetWord(size_t offset, uint32_t value) {
  if (offset + 4 <= bytes.size()) gamedata::WriteBE32(bytes.data() + offset, value);
}

// Unlike Record::Word there is no range check: the offset must leave four bytes inside the header.
uint32_t MapModel::HeaderWord(size_t offset) const { return gamedata::ReadBE32(header.data() + offset); }
void MapModel::SetHeaderWord(size_t offset, uint32_t value) { gamedata::WriteBE32(header.data() + offset, value); }

// A critter holds an inventory wherever it stands, a container only as a top-level object or as
// the last entry of its list. Without a subtype lookup no item counts as a container.
bool HoldsInventory(const Record& record, bool topOrLast, const mapdoc::Prototypes& prototypes) {
  const uint32_t pid = record.ProtoId();
  const uint32_t type = pid >> 24;
  if (type == gamedata::kCritters) return true;
  if (type != gamedata::kItems || !topOrLast || !prototypes.subtype) return false;
  return prototypes.subtype(type, pid & 0xFFFF) == gamedata::kContainer;
}

// The value word 0x48 should have for these entries. It is normally their number; for the special
// object of a version 1 map it is one less, so 4 entries give 3. Only the low 16 bits of the
// prototype id are compared, not the type.
uint32_t CountedInventory(const Record& record, uint32_t version, uint32_t objectNumber) {
  const bool extra = version == gamedata::kMapVersion1 && objectNumber == kExtraEntryObject &&
                     (record.ProtoId() & 0xFFFF) == kExtraEntryProto;
  return uint32_t(record.entries.size()) - (extra ? 1u : 0u);
}

// The bytes must be the ones the document was loaded from, since positions taken from the document
// are used to index them.
MapModel ModelOf(std::span<const uint8_t> bytes, const mapdoc::MapDocument& document) {
  MapModel model;
  const mapdoc::CMap& map = document.Map();
  std::copy(map.Header().begin(), map.Header().end(), model.header.begin());
  const auto words = [](const std::vector<uint8_t>& raw) {
    std::vector<uint32_t> values(raw.size() / 4);
    for (size_t i = 0; i < values.size(); ++i) values[i] = gamedata::ReadBE32(raw.data() + 4 * i);
    return values;
  };
  model.globals = words(map.GlobalVariables());
  model.locals = words(map.LocalVariables());
  const std::span<const uint8_t> tileBytes = document.Tiles().Words();
  const gamedata::ElevationSet elevations = map.Elevations();
  for (int e = 0; e < kElevations; ++e) {
    // Tile layers are stored back to back for present elevations only: with elevations 0 and 2 in
    // the map, elevation 2 is layer 1. Absent ones keep an empty list, which MapBytes insists on.
    const int layer = elevations.IndexOf(e);
    if (layer < 0) continue;
    std::vector<uint32_t>& tiles = model.tiles[size_t(e)];
    tiles.resize(kTileWords);
    for (size_t i = 0; i < kTileWords; ++i)
      tiles[i] = gamedata::ReadBE32(tileBytes.data() + (size_t(layer) * kTileWords + i) * 4);
  }
  const mapdoc::CObjSet& objects = document.Objects();
  // The scripts follow the header, both variable lists and the tiles, so their start is the sum of
  // those sizes.
  const size_t scriptsStart =
      kHeaderSize + map.GlobalVariables().size() + map.LocalVariables().size() + tileBytes.size();
  // The reader's data ends where the objects section begins, so a bad script count cannot make it
  // read objects as scripts.
  gamedata::BeReader reader(bytes.first(objects.SectionFilePosition()), scriptsStart);
  ReadScripts(reader, model);

  const std::span<const uint8_t> section = bytes.subspan(objects.SectionFilePosition());
  uint32_t sum = 0;
  for (int e = 0; e < kElevations; ++e) {
    objects.ForEachObject(e, [&](const mapdoc::RecordView& view) {
      model.objects[size_t(e)].push_back(RecordOf(section, objects, view));
    });
    std::vector<Record>& records = model.objects[size_t(e)];
    // Done in a second pass over the finished records, numbered from 1 as in WriteObjects.
    for (size_t i = 0; i < records.size(); ++i)
      MarkFixedCounts(records[i], true, map.Version(), uint32_t(i + 1), document.PrototypeAccess());
    sum += uint32_t(records.size());
  }
  // Left unset when it agrees, so that the total follows the lists after objects are added or
  // removed.
  if (objects.Total() != sum) model.total = objects.Total();
  model.absentCounts = objects.AbsentCountWords();
  const auto trailing = section.last(objects.TrailingBytes());
  model.trailing.assign(trailing.begin(), trailing.end());
  return model;
}

// Returns nothing on success. On a ModelError the output is left empty, so a caller never sees a
// partly built map.
std::optional<ModelError> MapBytes(const MapModel& model, const mapdoc::Prototypes& prototypes,
                                   std::vector<uint8_t>& out) {
  out.clear();
  const gamedata::ElevationSet elevations = model.Elevations();
  if (elevations.Empty()) return ModelError{0, "the header flags leave out every elevation"};
  try {
    Writer w{model, prototypes, mapdoc::CObjSet(model.Version(), elevations, prototypes), out, 0, {}};
    out.insert(out.end(), model.header.begin(), model.header.end());
    // The list sizes replace whatever counts the model's header holds, so changing a variable list
    // needs no header edit. The header was appended first, which is why header offsets work on the
    // output directly.
    gamedata::WriteBE32(out.data() + mapdoc::CMap::kLocalCountWord, uint32_t(model.locals.size()));
    gamedata::WriteBE32(out.data() + mapdoc::CMap::kGlobalCountWord, uint32_t(model.globals.size()));
    for (const uint32_t v : model.globals) AppendWord(out, v);
    for (const uint32_t v : model.locals) AppendWord(out, v);
    for (int e = 0; e < kElevations; ++e) {
      const std::vector<uint32_t>& tiles = model.tiles[size_t(e)];
      // Tiles and header flags must agree: an absent elevation has no tiles, a present one exactly
      // kTileWords of them.
      if (!elevations.Has(e)) {
        if (!tiles.empty()) Fail(0, "elevation " + std::to_string(e) + " has tiles but is not in the map");
        continue;
      }
      if (tiles.size() != kTileWords) Fail(0, "elevation " + std::to_string(e) + " lacks its tiles");
      for (const uint32_t v : tiles) AppendWord(out, v);
    }
    w.WriteScripts();
    // Taken after the scripts and before the first object word, so positions match those of the
    // reader's walk.
    w.section = out.size();
    w.WriteObjects();
    CheckReadBack(w, model, prototypes);
  } catch (const ModelError& e) {
    out.clear();
    return e;
  }
  return std::nullopt;
}

}  // namespace zorvil::maptext
