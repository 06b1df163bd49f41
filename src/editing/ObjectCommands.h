#pragma once
// ObjectCommands: the commands on the selection that the popup menu, the tool
// bar, the menus and the keys share: switching between selecting and moving,
// picking an object to draw, opening and closing, rotating, deleting with its
// deletion snapshot and restoring it, copy and cut, the item list, the
// selection report and the edit history; with the predicates that enable them.

#include <cstddef>
#include <optional>
#include <string>

#include "editing/Clipboard.h"
#include "editing/EditState.h"
#include "editing/ToolHost.h"
#include "editing/ToolPart.h"
#include "editing/ToolResources.h"

namespace zorvil::editing {

class ToolBox;
class ToolController;

class ObjectCommands : ToolPart {
 public:
  explicit ObjectCommands(ToolController& tools);

  // Select objects <-> move objects, the tool buttons shown so, their actions not run.
  void ChangeMode();
  // The last picked object's prototype becomes the palette pick; the draw-objects tool.
  void PickObjectToDraw();
  // Opens or closes the last picked item or scenery object (a door, a container).
  void UseObject();
  // Turns the selected objects of the shown elevation one direction, or the drawing direction.
  void Rotate(bool left);
  // Writes the deletion snapshot, then clears the selected floor or roof
  // rectangle to tile 1 and removes the selected objects of every elevation
  // with their inventories.
  void Delete();
  // Puts the map back as the deletion snapshot holds it, when it is kept.
  void RestoreDeleteSnapshot();
  // The item list in the information window.
  void ItemList();
  // One log line for every selected object of every elevation.
  void SelectionReport();

  // The selection as a clip: the selected floor or roof rectangle in the
  // select-floor and select-roof tools, else the selected objects of the
  // shown elevation with their inventories, else a selected rectangle;
  // nullopt when there is nothing to copy.
  std::optional<MapClip> Copy() const;
  // Copy, then what was copied is removed as Delete removes it (the deletion
  // snapshot written first); nullopt, nothing removed, when nothing was copied.
  std::optional<MapClip> Cut();

  // ---- The edit history. Every edit of the tools and commands is one step,
  // a drag's with the button's release, so that a whole drag is one step.
  // Undoes the last step / redoes the next one, a drag going on being
  // cancelled first; the objects it put back are selected.
  void Undo();
  void Redo();
  // Goes back or forward to history position `position` (the History
  // panel), a drag going on being cancelled first.
  void GoToStep(size_t position);

  // ---- Predicates.
  bool CanChangeMode() const;
  bool CanPickObjectToDraw() const;  // also Open/Close object
  bool CanShowTileInPalette() const;
  bool CanShowProperties() const;
  bool CanDelete() const;
  bool CanRestoreDeleteSnapshot() const;
  bool CanUndo() const;
  bool CanRedo() const;

 private:
  // The history's name of a deletion of the selection ("Delete 3 objects", "Cut floor tiles").
  std::string DeletionLabel(const std::string& verb) const;
  // After an undo or redo of a step (`taken`: there was one).
  void StepTaken(bool taken);
};

}  // namespace zorvil::editing
