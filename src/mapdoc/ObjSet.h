#pragma once
// CObjSet: the objects section of a map held as one byte image exactly as in
// the file, walked record by record with one cursor, together with the
// scripts section (CScriptBuf) that precedes it in the file. Besides the
// cursor, every record found by the last complete walk can be read through a
// RecordView and edited by position, without moving the cursor, and named by a
// RecordKey that survives rebuilds.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gamedata/Bytes.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/Prototypes.h"
#include "mapdoc/RecordView.h"
#include "mapdoc/ScriptBuf.h"

namespace zorvil::mapdoc {

class CObjSet {
 public:
  static constexpr int kMaxElevations = gamedata::ElevationSet::kMaxElevations;
  static constexpr uint32_t kCommonSize = 0x58;  // fields shared by every record
  // Record kinds: the layouts a record can have. Items take kinds 0 to 6 by
  // their subtype, scenery 8 to 13 by theirs.
  enum RecordKindNumber : int {
    kItemRecords = 0,  // + the item subtype
    kCritterRecord = 7,
    kSceneryRecords = 8,  // + the scenery subtype
    kWallRecord = 14,
    kExitGridRecord = 15,
    kMiscRecord = 16,
  };
  static constexpr int kRecordKinds = 17;

  // Object types (top byte of prototype and art identifiers), also reachable as CObjSet::kItems and so on.
  using enum gamedata::ObjectType;

  CObjSet(uint32_t mapVersion, gamedata::ElevationSet elevations, Prototypes prototypes);
  // Elevations 0 to elevationCount - 1.
  CObjSet(uint32_t mapVersion, int elevationCount, Prototypes prototypes)
      : CObjSet(mapVersion, gamedata::ElevationSet::FirstOf(elevationCount), std::move(prototypes)) {}

  // Reads the scripts section and then the objects section up to the end of
  // the reader's data, `reader.Offset()` being the section's file position.
  // Checks every record with a complete walk and clears selection marks
  // already set in the file. Throws FormatError or
  // MapReadError for a map that cannot be read; nothing is kept then.
  void Read(gamedata::BeReader& reader);

  CScriptBuf& Scripts() { return m_scripts; }
  const CScriptBuf& Scripts() const { return m_scripts; }

  // ---- Walking. A walk over elevation e: inventoryLeft = 0; First(e, n);
  // while a record is returned, visit it and call Next(n, inventoryLeft, e).
  // The object number is the 1-based number of the current top-level object;
  // inventoryLeft counts the entries of the current owner still to come.

  // The first record of the elevation, or none when it has no objects.
  std::optional<RecordPos> First(int elevation, uint32_t& objectNumber);
  // The record after the cursor's in the same elevation, or none at its end
  // (also when the records no longer have a readable length).
  std::optional<RecordPos> Next(uint32_t& objectNumber, uint32_t& inventoryLeft, int elevation);
  // Moves the cursor to a record position found by a walk since the last
  // rebuild; false (cursor unchanged) for any other position.
  bool SetCurrent(RecordPos position);
  std::optional<RecordPos> Current() const { return m_cursor; }

  // Appends the scripts section, then the section image as held.
  void WriteTo(std::vector<uint8_t>& out) const;
  // The same with every record's selection mark cleared, as a map file holds it.
  void WriteUnselectedTo(std::vector<uint8_t>& out) const;

  // ---- The section.
  uint32_t Total() const { return m_total; }
  uint32_t Count(int elevation) const;
  gamedata::ElevationSet Elevations() const { return m_elevations; }
  bool HasElevation(int elevation) const { return m_elevations.Has(elevation); }
  uint32_t MapVersion() const { return m_version; }
  std::span<const uint8_t> Image() const { return m_image; }
  size_t SectionLength() const { return m_image.size(); }
  // File position of the objects section when it was read.
  size_t SectionFilePosition() const { return m_filePosition; }
  // The count words (each 0) of the missing elevations after the last present
  // one that the section holds: the game writes them, but a map may end without.
  int AbsentCountWords() const { return m_absentCounts; }
  // Bytes after those count words, carried unchanged.
  size_t TrailingBytes() const { return m_image.size() - m_tail - 4 * size_t(m_absentCounts); }
  // Inventory entries met by the last complete walk.
  size_t InventoryEntryCount() const;

  // ---- Fields of the current record (big-endian in the image). Reads give 0
  // and writes do nothing when there is no current record.
  uint32_t ReadWord(uint32_t index) const;
  void WriteWord(uint32_t index, uint32_t value);
  HexPosition GetHex() const;
  void SetHex(int32_t column, int32_t row);  // (-1, -1) stores -1
  int32_t RawHex() const { return int32_t(Field(kHexField)); }
  int32_t GetOffsetX() const { return int32_t(Field(kOffsetXField)); }
  int32_t GetOffsetY() const { return int32_t(Field(kOffsetYField)); }
  uint32_t GetFrameNumber() const { return Field(kFrameField); }
  uint32_t GetDirection() const { return Field(kDirectionField); }
  void SetDirection(uint32_t direction) { SetField(kDirectionField, direction); }
  // Type in bits 24-31; index in bits 0-7 for critters, 0-15 otherwise.
  TypedId GetFrmId() const;
  void SetFrmId(uint32_t type, uint32_t index);
  uint32_t RawFrmId() const { return Field(kFrmField); }
  uint32_t GetFlags() const { return Field(kFlagsField); }
  void SetFlags(uint32_t flags) { SetField(kFlagsField, flags); }
  uint32_t GetElevation() const { return Field(kElevationField); }
  void SetElevation(uint32_t elevation) { SetField(kElevationField, elevation); }
  TypedId GetProtoId() const;
  void SetProtoId(uint32_t type, uint32_t number);
  uint32_t GetScriptId() const { return Field(kScriptIdField); }
  void SetScriptId(uint32_t id) { SetField(kScriptIdField, id); }
  uint32_t GetScriptListIndex() const { return Field(kScriptIndexField); }
  void SetScriptListIndex(uint32_t index) { SetField(kScriptIndexField, index); }
  uint32_t GetInventoryCount() const { return Field(kInventoryField); }
  // Whether the current record is an inventory entry, as the walk that
  // reached it knows (not guessed from its hex number).
  bool IsInventoryEntry() const { return m_cursor.has_value() && m_cursorIsEntry; }
  // The amount word before an inventory entry; 0 for a top-level record.
  uint32_t GetAmount() const;
  void SetAmount(uint32_t amount);

  // The record length of a prototype, or none when it has no defined length
  // (object type above 5, item subtype above 6, scenery subtype above 5, or a
  // prototype that cannot be found).
  std::optional<uint32_t> RecordLength(uint32_t type, uint32_t number) const;
  // The current record's length in the image (+ 4 for an entry's amount); 0 when undefined.
  uint32_t CurrentLength() const;
  // The record kind 0-16 of the current record, or -1 when it has none.
  int RecordKind() const;
  // The record kind of the record at a position found by the last complete walk, or -1.
  int RecordKind(RecordPos pos) const;
  static const char* RecordKindCaption(int kind);
  // SectionFilePosition() + the cursor's position.
  size_t FileOffset() const;

  // ---- Reading without the cursor. Views and keys come from the last complete
  // walk (every load and rebuild ends with one).

  // Visits the top-level records (not inventory entries) of an elevation in walk order, as RecordView.
  template <typename Visit>
  void ForEachObject(int elevation, Visit&& visit) const {
    if (!m_elevations.Has(elevation)) return;
    const size_t end = m_firstRecord[size_t(elevation) + 1];
    for (size_t i = m_firstRecord[size_t(elevation)]; i < end; ++i) {
      if (!m_records[i].entry) visit(ViewOf(m_records[i]));
    }
  }
  // Every record of the last complete walk (entries included), in walk order.
  template <typename Visit>
  void ForEachRecord(Visit&& visit) const {
    for (const RecordInfo& r : m_records) visit(ViewOf(r));
  }
  // nullopt for a position the last walk did not find.
  std::optional<RecordView> View(RecordPos pos) const;
  // nullopt once the record is gone (or for a key that never named one).
  std::optional<RecordView> Find(RecordKey key) const;
  std::optional<RecordKey> KeyOf(RecordPos pos) const;
  // The inventory entries directly held by a record, in order (not the entries
  // of a container among them); empty for an unknown position.
  std::vector<RecordView> Entries(RecordPos owner) const;

  // ---- Selection and editing (the selection flag is the first byte of word 0x3C).
  // Select and Deselect act on the cursor's record; the overloads taking a
  // position act on that record and do nothing for a position the last walk
  // did not find. Counting and status texts are the same for both.
  void Select();
  void Deselect();
  void Select(RecordPos pos);
  void Deselect(RecordPos pos);
  bool IsSelected() const;
  void DeselectAll();
  int SelectedCount() const { return m_selectedCount; }
  std::optional<RecordPos> LastSelected() const { return m_lastSelected; }
  std::optional<RecordKey> LastSelectedKey() const;

  // Editing one record by position, without the cursor; each does nothing for
  // a position the last walk did not find.
  void SetHex(RecordPos pos, int32_t column, int32_t row);  // (-1, -1) stores -1
  void SetDirection(RecordPos pos, uint32_t direction);
  // Writes the word at a byte offset of the record; nothing when the word is not inside the record.
  void WriteField(RecordPos pos, size_t offset, uint32_t value);
  // The amount word before an inventory entry; nothing for a top-level record.
  void SetAmount(RecordPos pos, uint32_t amount);
  // Writes a word that may decide how the section is walked (the prototype
  // identifier, the inventory count) and walks the section again. When the
  // walk fails, the old value is put back and false returned, so the section
  // stays readable; false too for a position or offset outside the records.
  bool WriteFieldChecked(RecordPos pos, size_t offset, uint32_t value);

  // Each rebuild returns false and changes nothing when it cannot be done
  // (no defined record length, an elevation that is not present, a position
  // that is not a suitable record). Record positions are stale afterwards.
  bool AddObject(int32_t column, int32_t row, int elevation, uint32_t type, uint32_t number, uint32_t direction);
  bool AddToInventory(RecordPos container, int elevation, uint32_t type, uint32_t number);
  bool DeleteSelected();
  bool RemoveInventoryEntry(RecordPos entry);
  // Attaches script list index `index` (or -1 to detach) to a record.
  bool AttachScript(RecordPos record, uint32_t index);
  // Inserts whole objects into elevation `elevation` in one rebuild. Each
  // element holds one top-level record followed by its inventory entries as
  // they stand in an image (an amount word before each entry's record); each
  // goes where AddObject would put a record of its hex (word 0x04), several on
  // one place in ascending hex order. Returns the positions of every inserted
  // record, entries included, in image order; nullopt (nothing changed) for
  // an elevation that is not present, an element shorter than a record, or
  // bytes the walk cannot read.
  std::optional<std::vector<RecordPos>> InsertObjects(int elevation, const std::vector<std::vector<uint8_t>>& objects);

  // ---- The whole image, for the edit history.
  // The section image with every record's selection mark cleared, into `out`.
  void UnselectedImage(std::vector<uint8_t>& out) const;
  // Where the last complete walk found the parts of the image to begin,
  // ascending: the total word, each present elevation's count word, each
  // record (an inventory entry at its amount word), the bytes after the last
  // block and the end of the image. `countWords` gets the count words alone
  // (the total and the elevations' counts).
  void Layout(std::vector<uint32_t>& starts, std::vector<uint32_t>& countWords) const;
  // A replaced range of the image: `oldLength` bytes at `pos` became `newLength` bytes.
  struct ImageEdit {
    size_t pos;
    size_t oldLength;
    size_t newLength;
  };
  // Takes `image` in place of the section image, from which it differs by
  // `edits` (ascending old positions, not overlapping), and walks it. Records
  // outside the edits keep their keys; the cursor and the last selected record
  // are cleared and the selection is what the image's marks say. False, with
  // the held image kept, when the new image cannot be walked.
  bool ReplaceImage(std::vector<uint8_t> image, std::span<const ImageEdit> edits);

  // The record the editor builds for a prototype (zero-filled but for the
  // fields it sets), or empty when the prototype has no defined length.
  std::vector<uint8_t> BuildRecord(int32_t hex, uint32_t direction, int elevation, uint32_t type,
                                   uint32_t number) const;

 private:
  // One record met by a complete walk.
  struct RecordInfo {
    uint32_t pos;
    uint32_t id;      // the record's key; 0 until the walk's records are given their keys
    uint32_t length;  // the record without an entry's amount
    uint32_t owner;   // the record whose inventory holds an entry; kNoOwner for top-level records
    uint32_t objectNumber;
    uint8_t elevation;
    bool entry;
    bool ownsInventory;  // its field 0x48 decided the entries that follow
  };
  static constexpr uint32_t kNoOwner = 0xFFFFFFFF;
  static constexpr uint32_t kNoRecord = 0xFFFFFFFF;

  struct Block {
    size_t countPos = 0;
    size_t start = 0;
    uint32_t count = 0;
  };

  // Where a walk stands: the current record and the counters of Next.
  struct WalkState {
    int elevation = 0;
    size_t cursor = 0;
    uint32_t objectNumber = 1;
    uint32_t inventoryLeft = 0;
    uint32_t entryNumber = 0;    // for messages: the entry's number within its owner's inventory
    size_t owner = 0;            // the record whose field 0x48 decides the entries to come
    bool tookInventory = false;  // the last Advance took the current record's field 0x48
  };
  // What the walk needs of a record: its length and where it comes from.
  struct Shape {
    uint32_t length;
    uint32_t type;
    uint32_t number;
    uint32_t subtype;  // items and scenery only
  };
  enum class WalkResult { Record, End, Error };

  uint32_t Field(size_t offset) const;
  void SetField(size_t offset, uint32_t value);
  uint32_t WordAt(size_t pos) const { return gamedata::ReadBE32(m_image.data() + pos); }

  // The length of the record at `pos`, checked to lie inside the image; on
  // failure `error` (when given) says why, naming the record by `state`.
  std::optional<Shape> CheckedShape(size_t pos, const WalkState& state, std::string* error) const;
  std::optional<Shape> ShapeOf(uint32_t type, uint32_t number, std::string* problem) const;
  std::optional<Shape> CurrentShape() const;
  static int KindOf(const Shape& shape);
  // From the current record to the next one; at an elevation's end the block
  // of the next present elevation is noted and End returned.
  WalkResult Advance(WalkState& state, const Shape& current, std::string* error);
  // Enters elevation e at the count word at `countPos`.
  bool EnterBlock(int elevation, size_t countPos, std::string* error);
  // A complete walk of all present elevations: establishes the blocks and the
  // tail and lists every record; false with `error` when a record is unreadable.
  bool Scan(std::vector<RecordInfo>& records, std::string* error);

  // A rebuild: splices on the old image (positions ascending, not overlapping)
  // and 32-bit words patched at old positions outside the removed ranges.
  struct Splice {
    size_t pos;
    size_t removeLength;
    std::vector<uint8_t> insert;
  };
  struct Patch {
    size_t pos;
    uint32_t value;
  };
  bool Rebuild(const std::vector<Splice>& splices, const std::vector<Patch>& patches);
  // A complete walk of the image as it stands (field edits may have changed
  // the layout since the last one); records at unchanged positions keep their
  // keys. False, with the records and blocks as they were, when it fails.
  bool Rescan();
  // Gives the freshly walked records in m_spareRecords the keys of the records
  // in m_records that they continue (old positions moved through the splices),
  // fresh keys to the others, then makes them the current records.
  void TakeRecords(const std::vector<Splice>& splices);
  const RecordInfo* FindRecord(RecordPos pos) const;
  RecordView ViewOf(const RecordInfo& r) const {
    return RecordView(m_image, r.pos, r.length, r.id, r.elevation, r.entry);
  }
  void SelectRecord(size_t pos, bool entry);
  void DeselectRecord(size_t pos);
  bool SelectedAt(size_t pos) const;
  size_t BlockEnd(int elevation) const;

  CScriptBuf m_scripts;
  std::vector<uint8_t> m_image;
  size_t m_filePosition = 0;
  uint32_t m_version;
  gamedata::ElevationSet m_elevations;
  Prototypes m_prototypes;
  uint32_t m_total = 0;
  std::array<Block, kMaxElevations> m_blocks{};
  size_t m_tail = 0;       // where the bytes after the last present block begin
  int m_absentCounts = 0;  // count words of missing elevations at m_tail
  // What a walk finds of the section's layout, kept to be put back when a walk of changed bytes fails.
  struct WalkLayout {
    std::array<Block, kMaxElevations> blocks;
    size_t tail;
    int absentCounts;
  };
  WalkLayout SavedLayout() const { return {m_blocks, m_tail, m_absentCounts}; }
  void RestoreLayout(const WalkLayout& layout) {
    m_blocks = layout.blocks;
    m_tail = layout.tail;
    m_absentCounts = layout.absentCounts;
  }
  std::vector<RecordInfo> m_records;  // every record, by position, from the last complete walk
  // Where each elevation's records begin in m_records (the last entry: where they end).
  std::array<size_t, kMaxElevations + 1> m_firstRecord{};
  std::vector<uint32_t> m_keyIndex;  // key id -> index in m_records, or kNoRecord
  uint32_t m_nextId = 1;
  // Buffers kept for the next rebuild, so that repeated edits reuse memory
  // instead of mapping fresh pages for every new image.
  std::vector<uint8_t> m_spareImage;
  std::vector<RecordInfo> m_spareRecords;

  std::optional<RecordPos> m_cursor;
  bool m_cursorIsEntry = false;
  int m_selectedCount = 0;
  std::optional<RecordPos> m_lastSelected;
};

}  // namespace zorvil::mapdoc
