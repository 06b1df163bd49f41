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

// What a change notice says changed, as bits.
enum DocChange : unsigned {
  kChangeTiles = 1u << 0,
  kChangeRecords = 1u << 1,
  kChangeSelection = 1u << 2,
  kChangeHeader = 1u << 3,
  kChangeModified = 1u << 4,  // the modified state or the deletion snapshot's availability
};
// Everything a step of the history or a new map may change.
inline constexpr unsigned kChangeAll =
    kChangeTiles | kChangeRecords | kChangeSelection | kChangeHeader | kChangeModified;
using ChangeListener = std::function<void(unsigned changes)>;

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

  // Reads a map from bytes in place of the one held, as the deletion snapshot
  // is read back: like LoadBytes, but the edit history and the edit state stay
  // (done inside an EditScope, whose commit makes the change a step). When
  // the map read back writes exactly the bytes of its file as last loaded or
  // saved, that step is the saved state and the map is not modified.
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
  // Modified() and DeleteSnapshotKept().
  std::optional<std::string> Save(const std::filesystem::path& path, SafeFileOps& ops = SystemFileOps());

  // ---- Edit state, from which the Save and Undo commands are enabled. A
  // successful Load or LoadBytes clears both; only the document writes them.
  bool Modified() const { return m_modified; }
  // Whether the deletion snapshot (the tool bar's Undo button) holds the map
  // as it was before the last deletion and nothing has changed the map since.
  bool DeleteSnapshotKept() const { return m_deleteSnapshotKept; }
  // The map differs from its file although no step says so (a map restored
  // from its recovery file): modified until saved.
  void MarkUnsaved();

  // ---- Change notices: one per finished edit scope, undo, redo, save or
  // announced selection change (a load raises none). Listeners are called in subscription order.
  int Subscribe(ChangeListener listener);
  void Unsubscribe(int id);
  // The selection marks were changed (outside an edit scope): the listeners hear of it.
  void AnnounceSelection() { Announce(kChangeSelection); }

  // ---- The edit history. A load starts it afresh; a save marks where it stands.
  const EditHistory& History() const { return m_history; }
  void SetHistoryLimit(size_t bytes) { m_history.SetLimit(bytes); }
  // Ends a step without an edit scope: what changed since the last one
  // becomes a step and Modified() says whether the map differs from its last
  // saved state. False when nothing changed. Edits use EditScope instead.
  // `label` names the step (EditHistory::kDefaultLabel when empty).
  bool CommitStep(const std::string& label = {});
  bool CanUndo() const { return HasMap() && m_history.CanUndo() && m_openScopes == 0; }
  bool CanRedo() const { return HasMap() && m_history.CanRedo() && m_openScopes == 0; }
  // Undoes the last step / redoes the next one. The objects it put back are
  // then the selection (untouched when it changed no object). Either gives the
  // deletion snapshot up. False when there was no step to take or an edit
  // scope is open (a drag is going on).
  bool Undo();
  bool Redo();
  // Takes the history to `position` (steps done; 0 undoes them all), undoing
  // or redoing one step after another, each told to the step listener, with
  // one change notice at the end. The objects the steps put back are
  // selected. False when nothing was taken (no such position, already there,
  // or an edit scope is open).
  bool GoToStep(size_t position);
  // The names of the step Undo would take and the one Redo would take; empty when there is none.
  std::string UndoLabel() const;
  std::string RedoLabel() const;
  // Every step held, the oldest first; History().Position() of them are done.
  std::vector<std::string> StepLabels() const;
  // The position of the history that is the map as last saved (or loaded), when one is.
  std::optional<size_t> SavedPosition() const { return m_history.SavedPosition(); }
  // Whether an edit scope is open (a drag holds one from press to release).
  bool EditOpen() const { return m_openScopes > 0; }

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
  friend class EditScope;
  // Makes what changed since the last step a step of the history and tells the step listener.
  bool PushStep(const std::string& label);
  // After an undo, redo or discard: the objects whose bytes it wrote are selected.
  void SelectWritten(const EditHistory::Applied& applied);
  void Announce(unsigned changes);
  // EditScope's side: the outermost scope's commit ends the step.
  void OpenScope() { ++m_openScopes; }
  void CloseScope(bool commit, unsigned changes, bool keepDeleteSnapshot, const std::string& label);

  struct Parts {
    Parts(const CMap& m, const Prototypes& prototypes) : map(m), objects(m.Version(), m.Elevations(), prototypes) {}
    CMap map;
    CTileSet tiles;
    CObjSet objects;
  };
  Prototypes m_prototypes;
  CTileSet::SpriteLoader m_spriteLoader;
  std::unique_ptr<Parts> m_parts;
  EditHistory m_history;
  StepListener m_stepListener;
  bool m_modified = false;
  bool m_deleteSnapshotKept = false;
  // The bytes of the map's file as Load read them or Save wrote them; empty
  // when the map came from elsewhere (a recovery copy) or is marked unsaved.
  std::vector<uint8_t> m_fileBytes;
  // RestoreBytes read a map in the open scope: its commit compares with m_fileBytes.
  bool m_restoredInScope = false;
  // Scopes open, and what the committed inner ones changed (told at the outermost commit).
  int m_openScopes = 0;
  unsigned m_pendingChanges = 0;
  bool m_pendingKeepSnapshot = false;
  std::string m_pendingLabel;  // the first label of a committed inner scope
  std::vector<std::pair<int, ChangeListener>> m_listeners;
  int m_nextListener = 1;
};

}  // namespace zorvil::mapdoc
