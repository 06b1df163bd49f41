#pragma once
// Predicates of the commands that act on the map document: the main window
// sets every command's enabled state from them in one place.

#include "mapdoc/MapDocument.h"

namespace zorvil::editing {

// Save: a map is open and differs from what was last read or saved.
inline bool CanSave(const mapdoc::MapDocument* doc) { return doc != nullptr && doc->HasMap() && doc->Modified(); }
// Save As: a map is open.
inline bool CanSaveAs(const mapdoc::MapDocument* doc) { return doc != nullptr && doc->HasMap(); }
// Undo and redo a step of the edit history: a map is open and has a step done / undone.
inline bool CanUndoStep(const mapdoc::MapDocument* doc) { return doc != nullptr && doc->CanUndoStep(); }
inline bool CanRedoStep(const mapdoc::MapDocument* doc) { return doc != nullptr && doc->CanRedoStep(); }

}  // namespace zorvil::editing
