#pragma once
// MapDocument: one map file in memory (header, tile layers, scripts and
// objects), loaded from one buffer in file order and written back by one
// writer that Save, Save As and the undo snapshot share.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mapdoc/EditHistory.h"
#include "mapdoc/Map.h"
#include "mapdoc/ObjSet.h"
#include "mapdoc/SafeFile.h"
#include "mapdoc/TileSet.h"

namespace zorvil::mapdoc {

class MapDocument {
 public:
  explicit MapDocument(Prototypes prototypes);
  ~MapDocument();
  MapDocument(const MapDocument&) = delete;
  MapDocument& operator=(const MapDocument&) = delete;

  // The sections a load reads after the header, announced as each begins.
  enum class Section { Tiles, Objects };
  using SectionCallback = std::function<void(Section)>;

  // Reads a map file. On failure returns the reason, naming the file, and
  // keeps whatever map the document held before.
  std::optional<std::string> Load(const std::filesystem::path& path, const SectionCallback& onSection = {});
  // The same from bytes (a file's contents or a snapshot); `label` names them in the error text.
  std::optional<std::string> LoadBytes(std::span<const uint8_t> bytes, const std::string& label,
                                       const SectionCallback& onSection = {});

  // Reads a map from bytes in place of the one held, as the undo snapshot is
  // read back: like LoadBytes, but the edit history and the edit state stay
  // (the next CommitStep makes the change a step).
  std::optional<std::string> RestoreBytes(std::span<const uint8_t> bytes, const std::string& label);

  bool HasMap() const { return m_parts != nullptr; }
  // The parts of the loaded map; only while HasMap().
  CMap& Map() { return m_parts->map; }
  const CMap& Map() const { return m_parts->map; }
  CTileSet& Tiles() { return m_parts->tiles; }
  const CTileSet& Tiles() const { return m_parts->tiles; }
  CObjSet& Objects() { return m_parts->objects; }
  const CObjSet& Objects() const { return m_parts->objects; }

  // Given to every map loaded from now on (and to the one held).
  void SetStatusCallback(StatusCallback callback);
  void SetTileSpriteLoader(CTileSet::SpriteLoader loader);
  const Prototypes& PrototypeAccess() const { return m_prototypes; }

  // The complete map file as held: header, variables, tiles, scripts, objects.
  std::vector<uint8_t> Snapshot() const;
  // The same without the editor's selection marks: what a saved map holds.
  std::vector<uint8_t> FileBytes() const;
  // Writes FileBytes() to `path` through the safe writer (WriteFileReplacing);
  // on failure returns the reason and leaves any existing file intact.
  std::optional<std::string> WriteFile(const std::filesystem::path& path, SafeFileOps& ops = SystemFileOps()) const;
  // The editor's Save: the name field becomes the file name of `path`, then
  // WriteFile; the selection stays as it is (its marks are not written). When the write fails the name field
  // is put back and both flags stay as they were; a successful save clears
  // Modified() and UndoAvailable().
  std::optional<std::string> Save(const std::filesystem::path& path, SafeFileOps& ops = SystemFileOps());

  // ---- Edit state, from which the Save and Undo commands are enabled. A
  // successful Load or LoadBytes clears both flags.
  bool Modified() const { return m_modified; }
  // Whether the undo snapshot holds the map as it was before the last deletion
  // and nothing has changed the map since.
  bool UndoAvailable() const { return m_undoAvailable; }
  // Every edit: the map is modified and the undo snapshot is given up.
  void MarkModified() {
    m_modified = true;
    m_undoAvailable = false;
  }
  void SetModified(bool modified) { m_modified = modified; }
  void SetUndoAvailable(bool available) { m_undoAvailable = available; }

  // ---- The edit history. A load starts it afresh; a save marks where it stands.
  const EditHistory& History() const { return m_history; }
  void SetHistoryLimit(size_t bytes) { m_history.SetLimit(bytes); }
  // Ends a step: what changed since the last one becomes a step. Modified()
  // then says whether the map differs from its last saved state, which is
  // where the steps done lead. False when nothing changed.
  bool CommitStep();
  bool CanUndoStep() const { return HasMap() && m_history.CanUndo(); }
  bool CanRedoStep() const { return HasMap() && m_history.CanRedo(); }
  // Ends the step in progress, then undoes the last step / redoes the next
  // one. The objects it put back are then the selection (untouched when it
  // changed no object). Either is an edit: the undo snapshot is given up.
  // False when there was no step to take.
  bool UndoStep();
  bool RedoStep();

  // What the history just did, told to the step listener: a step ended, the
  // last one undone, the next one redone, or the history started afresh
  // under a map read in with other layers (its steps no longer follow on).
  enum class StepNotice { Done, Undone, Redone, Restarted };
  using StepListener = std::function<void(StepNotice)>;
  // One listener (empty: none), called after the history has changed.
  void SetStepListener(StepListener listener) { m_stepListener = std::move(listener); }

 private:
  // The recovery journal rebuilds the history of a restored map.
  friend class EditJournal;

  // Reads the map's parts from bytes in place of those held; nothing else changes.
  std::vector<uint8_t> Bytes(bool withSelection) const;
  std::optional<std::string> ReadParts(std::span<const uint8_t> bytes, const std::string& label,
                                       const SectionCallback& onSection);
  // After an undo or redo: the objects it wrote are selected, the edit state follows.
  // Undoes or redoes one step (after ending any open one).
  bool TakeStep(std::optional<EditHistory::Applied> (EditHistory::*direction)(MapDocument&));
  void StepTaken(const EditHistory::Applied& applied);

  struct Parts {
    Parts(const CMap& m, const Prototypes& prototypes) : map(m), objects(m.Version(), m.Elevations(), prototypes) {}
    CMap map;
    CTileSet tiles;
    CObjSet objects;
  };
  Prototypes m_prototypes;
  StatusCallback m_status;
  CTileSet::SpriteLoader m_spriteLoader;
  std::unique_ptr<Parts> m_parts;
  EditHistory m_history;
  StepListener m_stepListener;
  bool m_modified = false;
  bool m_undoAvailable = false;
};

}  // namespace zorvil::mapdoc
