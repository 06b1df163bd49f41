#pragma once
// EditHistory: the steps by which a map can be undone and redone. It keeps
// the map's sections as they stood at the last step (header and variables,
// tile words, scripts, the objects image without selection marks); ending a
// step compares the document with them and keeps only what changed: the
// bytes of the changed tile words and object records, before and after, and
// the header or the scripts whole when they changed. Undo and redo write
// those bytes back. The steps' bytes are bounded; the oldest steps go first.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mapdoc/Map.h"
#include "mapdoc/ScriptBuf.h"

namespace zorvil::mapdoc {

class MapDocument;

class EditHistory {
 public:
  // What the steps may hold together before the oldest are dropped.
  static constexpr size_t kDefaultLimit = size_t{256} << 20;

  // What an undo or redo put back into the objects image: the ranges it
  // wrote, as [begin, end) positions of the image after it.
  struct Applied {
    bool objects = false;  // the objects image was replaced
    std::vector<std::pair<size_t, size_t>> ranges;
  };

  // What a step is called where it has no name of its own.
  static constexpr const char* kDefaultLabel = "Edit";

  explicit EditHistory(size_t limit = kDefaultLimit) : m_limit(limit) {}

  // Forgets every step and takes the document's map as it stands as the
  // state of the last save. Without a map the history stays empty.
  void Reset(const MapDocument& doc);
  // Ends a step: what changed in the document since the last step becomes a
  // new step, and steps undone before it are dropped. False when nothing
  // changed (selection marks and tile selections do not count). `label`
  // names the step (kDefaultLabel when empty).
  bool Commit(const MapDocument& doc, const std::string& label = {});
  bool CanUndo() const { return m_position > 0; }
  bool CanRedo() const { return m_position < m_steps.size(); }
  // Puts the document back as it was before the last step / after the next
  // one. The document must hold no change made since the last Commit. Nothing
  // happens (nullopt) when there is no such step.
  std::optional<Applied> Undo(MapDocument& doc);
  std::optional<Applied> Redo(MapDocument& doc);

  // Puts the document back as it was at the last step, forgetting every
  // change made since (an edit given up). Nothing happens (nullopt) when
  // nothing changed or the change cannot be put back.
  std::optional<Applied> Discard(MapDocument& doc);

  // The document was saved as it stands: this position is the saved state,
  // and the header (whose name field a save may change) is taken as it is.
  void MarkSaved(const MapDocument& doc);
  // No position is the saved state any more (the map differs from its file).
  void ForgetSaved() { m_saved.reset(); }
  // Whether the steps done lead exactly to the saved state.
  bool AtSavedState() const { return m_saved == m_position; }
  // The position that is the saved state, when one is.
  std::optional<size_t> SavedPosition() const { return m_saved; }
  // The name of step `index` (0 the oldest held); empty beyond the steps.
  std::string Label(size_t index) const;

  size_t StepCount() const { return m_steps.size(); }
  // Steps done (undoable); StepCount() - Position() can be redone.
  size_t Position() const { return m_position; }
  // Memory the steps hold, in bytes.
  size_t StepBytes() const { return m_bytes; }
  size_t Limit() const { return m_limit; }
  void SetLimit(size_t bytes);
  // Counts the times the history started afresh (a load, or a map of other
  // layers read in), so that a listener can tell its steps no longer follow on.
  size_t Generation() const { return m_generation; }

 private:
  // The recovery journal writes steps as they are kept here and replays them.
  friend class EditJournal;

  // Bytes replaced at one place: `before` at `oldPos` of the section as it
  // was, `after` at `newPos` of the section as it became.
  struct Change {
    uint32_t oldPos = 0;
    uint32_t newPos = 0;
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
  };
  struct Step {
    // Before and after, held apart: most steps change neither.
    std::unique_ptr<std::pair<CMap, CMap>> map;
    std::unique_ptr<std::pair<CScriptBuf, CScriptBuf>> scripts;
    std::vector<Change> tiles;
    std::vector<Change> objects;  // ascending, not overlapping
    // A step that changed which elevations exist: the map files before and
    // after, whole (the other members are then empty).
    std::unique_ptr<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> files;
    std::string label;  // what the step is called ("Move 12 objects")
    size_t bytes = 0;
  };

  std::optional<Applied> Apply(MapDocument& doc, const Step& step, bool forward);
  // Takes the document's sections as they stand as those of the last step.
  void TakeSections(const MapDocument& doc);
  // The map file made of the sections held as of the last step.
  std::vector<uint8_t> HeldFile() const;
  // What a step holds in memory, counted against the limit.
  static size_t Weigh(const Step& step);
  // What changed in the document since the last step, taken as a step (not
  // yet pushed); the document as it stands becomes the state the next step
  // starts from. Nullopt when nothing changed.
  std::optional<Step> TakeChanges(const MapDocument& doc);
  void Push(Step step);
  void Trim();
  // The changes between two objects images of different lengths, their
  // layouts (CObjSet::Layout) given.
  void DiffObjects(std::vector<Change>& out) const;

  size_t m_limit;
  bool m_ready = false;
  std::deque<Step> m_steps;
  size_t m_position = 0;
  std::optional<size_t> m_saved = 0;  // none once the saved state is no longer reachable
  size_t m_bytes = 0;
  size_t m_generation = 0;

  // The sections as of the last step.
  CMap m_map;
  CScriptBuf m_scripts;
  std::vector<uint8_t> m_tiles;
  std::vector<uint8_t> m_image;  // selection marks cleared
  std::vector<uint32_t> m_starts, m_counts;
  // The document's image and layout while a step is compared (kept for reuse).
  std::vector<uint8_t> m_current;
  std::vector<uint32_t> m_currentStarts, m_currentCounts;
};

}  // namespace zorvil::mapdoc
