#pragma once
// Predicates of the commands that act on the map document: the main window
// sets every command's enabled state from them in one place.

#include "gamedata/MapTypes.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::editing {

// Save: a map is open and differs from what was last read or saved.
inline bool CanSave(const mapdoc::MapDocument* doc) { return doc != nullptr && doc->HasMap() && doc->Modified(); }
// Save As: a map is open.
inline bool CanSaveAs(const mapdoc::MapDocument* doc) { return doc != nullptr && doc->HasMap(); }
// Undo and redo a step of the edit history: a map is open and has a step done / undone.
inline bool CanUndo(const mapdoc::MapDocument* doc) { return doc != nullptr && doc->CanUndo(); }
inline bool CanRedo(const mapdoc::MapDocument* doc) { return doc != nullptr && doc->CanRedo(); }

// Copy and Cut: a floor or roof rectangle is selected, or an object on the grid
// of the shown elevation.
inline bool CanCopy(const mapdoc::MapDocument* doc, int elevation) {
  if (doc == nullptr || !doc->HasMap()) return false;
  if (doc->Tiles().SelectionKind() != mapdoc::CTileSet::kNoSelection) return true;
  if (doc->Objects().SelectedCount() == 0) return false;
  bool any = false;
  doc->Objects().ForEachObject(elevation, [&any](const mapdoc::RecordView& r) {
    any = any || (r.IsSelected() && gamedata::HexNumberOnGrid(r.RawHex()));
  });
  return any;
}
inline bool CanCut(const mapdoc::MapDocument* doc, int elevation) { return CanCopy(doc, elevation); }
// Paste: a map is open and the clipboard holds a map clip.
inline bool CanPaste(const mapdoc::MapDocument* doc, bool clipOnClipboard) {
  return doc != nullptr && doc->HasMap() && clipOnClipboard;
}

}  // namespace zorvil::editing
