#pragma once
// EditJournal: the steps of a map's edit history written one by one beside
// its recovery copy, so that a crash loses at most the step in progress, and
// read back onto that copy. Every step is written as the history keeps it
// (the bytes it changed, before and after); undoing or redoing one writes
// that step again under its own kind.
//
// The journal, all numbers big-endian:
//   header   "ZJNL", format (u32, 1), size of the base copy (u32), CRC-32 of
//            the base copy (u32)
//   record   kind (u8), payload length (u32), payload, CRC-32 of kind,
//            length and payload (u32). Kinds 1 done, 2 undone, 3 redone: a
//            step taken after the copy was made. Right after the header come
//            the steps of the history the copy already holds, so that undo
//            and redo reach back past it: kind 4, a step done (the newest
//            first), then kind 5, a step undone (the next to redo first).
//   payload  parts (u8: bit 0 header and variables, bit 1 scripts, bit 2
//            both files whole, bit 3 the step's name); with bit 3 the name
//            as length (u32) and bytes; for each
//            part present its state before and after as length (u32) and
//            bytes (the map file's header and variables; the scripts' held
//            state); then the tile changes and the object changes, each as
//            count (u32) and per change: old position, new position (u32),
//            bytes before and bytes after as length (u32) and bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mapdoc/EditHistory.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::mapdoc {

// CRC-32 (the polynomial of zip and PNG), continued from `crc`.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

class EditJournal {
 public:
  static constexpr uint32_t kFormat = 1;
  static constexpr size_t kHeaderSize = 16;
  // Kind, length and checksum around a record's payload.
  static constexpr size_t kRecordFrame = 9;
  enum class Kind : uint8_t { Done = 1, Undone = 2, Redone = 3, KeptDone = 4, KeptUndone = 5 };

  // The journal's header for a base copy of these bytes.
  static std::vector<uint8_t> Header(std::span<const uint8_t> base);
  // Appends to `out` the record of what the document's history just did: the
  // step just ended, undone or redone. False (nothing appended) for a notice
  // that names no step (Restarted) or when the history holds no such step.
  static bool AppendRecord(const MapDocument& doc, MapDocument::StepNotice notice, std::vector<uint8_t>& out);

  // Appends to `out` the records of the history the document holds (the
  // steps done, the newest first, then those undone), as many as fit in
  // `budget` bytes: written after the header when the copy is made.
  static void AppendHistory(const MapDocument& doc, size_t budget, std::vector<uint8_t>& out);

  struct Replayed {
    size_t steps = 0;  // records applied, the history the copy holds among them
    size_t used = 0;   // journal bytes read up to the last record applied; 0 when ignored
    // Why the replay stopped before the journal's end, or why the journal was ignored.
    std::optional<std::string> stopped;
  };
  // `doc` holds the base copy as just loaded from `base`. A journal whose
  // header does not name that copy (size, checksum) is ignored. Otherwise its
  // records are applied in order up to the last whole one whose checksum holds
  // and whose bytes fit the map as it stands: a torn or damaged record and all
  // after it are left out, never half applied. The steps applied are the
  // document's history, so that undo walks back through them. Either way the
  // document is modified and no position of its history is the saved state.
  static Replayed Restore(MapDocument& doc, std::span<const uint8_t> base, std::span<const uint8_t> journal);

 private:
  using Step = EditHistory::Step;
  static void EncodeStep(const Step& step, std::vector<uint8_t>& out);
  // Throws FormatError (or MapReadError) for a payload that is not a step.
  static Step DecodeStep(std::span<const uint8_t> payload);
  // Whether the bytes the step replaces (going forward or back) are those the map holds.
  static bool Fits(const MapDocument& doc, const EditHistory& history, const Step& step, bool forward);
  // Applies one decoded record onto the document and its history; false when
  // it does not fit. The objects of steps done go into the history's image
  // alone (`objectsBehind` set) until Catch up puts that image into the
  // document: one walk of the objects for a run of steps, not one per step.
  static bool Apply(MapDocument& doc, Kind kind, std::span<const uint8_t> payload, bool& objectsBehind);
  static void ApplyDone(MapDocument& doc, const Step& step);
  // False when the history's image cannot be walked.
  static bool CatchUp(MapDocument& doc, bool& objectsBehind);
  static void AppendStep(const Step& step, Kind kind, std::vector<uint8_t>& out);
  // The steps the copy holds, read until the first step taken after it.
  struct Kept {
    std::vector<Step> done;    // the newest first, each undone from the copy as it was read
    std::vector<Step> undone;  // in order, each redone as it was read
  };
  // Takes a kept step: walks the map back (or forward) through it when it fits.
  static bool Keep(MapDocument& doc, Kept& kept, Kind kind, std::span<const uint8_t> payload);
  // Walks the map forward through the kept done steps, back to the copy, and
  // makes them the history (Settle: the undone ones too, walked back).
  static void SettleDone(MapDocument& doc, Kept& kept);
  static void Settle(MapDocument& doc, Kept& kept);
};

}  // namespace zorvil::mapdoc
