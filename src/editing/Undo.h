#pragma once
// The undo snapshot: the whole map as held in memory (selection marks and
// name field as they are), written to one file before a deletion and read
// back in place of the map by Undo.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mapdoc/MapDocument.h"

namespace zorvil::editing {

// Writes the snapshot to `path` through the same safe writer as Save, making
// its folder when it is missing. On failure returns the reason and removes
// any older snapshot file, so that a later restore finds none rather than a
// stale map.
std::optional<std::string> WriteUndoSnapshot(const mapdoc::MapDocument& doc, const std::filesystem::path& path,
                                             mapdoc::SafeFileOps& ops = mapdoc::SystemFileOps());

// The snapshot's bytes, or nullopt when the file cannot be read.
std::optional<std::vector<uint8_t>> ReadUndoSnapshot(const std::filesystem::path& path);

// The snapshot file of one running editor (process `pid`) and one map, in the
// per-user state folder beside the recovery files:
// FOLDER/<the map's recovery file name>.undo-PID. Two editors never share
// one, and an editor restores only a snapshot of the map it has open.
std::filesystem::path DeleteSnapshotFile(const std::filesystem::path& folder, const std::filesystem::path& mapPath,
                                         long pid);
// Removes the snapshot files in `folder` whose editor is no longer running
// (an editor that ended without removing its own, as in a crash).
void RemoveStaleDeleteSnapshots(const std::filesystem::path& folder);

}  // namespace zorvil::editing
