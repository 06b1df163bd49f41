#pragma once
// InventoryEditor: the inventory panel beside the map and the editing of the
// selected object's inventory. It keeps the panel's state (owner, listed
// entries, picked row, scroll position), picks a row, adds the palette pick to
// the owner's inventory, removes an entry (the deletion snapshot written
// first) and changes an entry's amount. The tools reset the panel after every
// selection change; the map window draws it and its buttons call it.

#include <array>
#include <cstdint>
#include <optional>

#include "editing/EditState.h"
#include "editing/ToolHost.h"
#include "editing/ToolResources.h"
#include "view/InventoryPanel.h"

namespace zorvil::editing {

// The inventory panel's state: whose entries it lists, the entries its rows
// showed when last drawn, the row the user picked and the first entry listed
// (its scroll position). Entries and owner are held by key, so an edit that
// rebuilds the objects section never leaves the panel pointing into it.
struct InventoryPanelState {
  std::optional<mapdoc::RecordKey> owner;
  std::array<mapdoc::RecordKey, view::kInventoryMaxRows> rows{};
  int selectedRow = -1;  // -1: none
  // The entry of the picked row.
  std::optional<mapdoc::RecordKey> selectedEntry;
  int firstEntry = -1;     // -1 after a reset: from the first entry
  int elevation = 0;       // the elevation the panel was reset for, where its owner is looked for
  bool described = false;  // the status bar shows the picked entry's description
};

class InventoryEditor {
 public:
  // `state`: the tools' state, read for the palette pick and the last picked object.
  InventoryEditor(const ToolResources& resources, ToolHost& host, const EditState& state);

  const InventoryPanelState& Panel() const { return m_panel; }

  // Forgets the panel's owner, rows, picked row and scroll position; the
  // owner is then looked for on the shown elevation. Done after every
  // selection change, add and remove.
  void ResetInventoryPanel();
  // Draws the panel of `rows` rows (InventoryRows of its height) from the
  // panel state and keeps the entries its rows show; returns what the scroll
  // bar shows.
  view::InventoryScroll DrawInventory(drawing::Surface& surface, int rows);
  // The scroll bar moved: the entries from position - rows on are listed.
  void ScrollInventory(int position, int rows);
  // A mouse button went down at panel height y: the row's entry (none
  // beyond the listed entries) is picked, made the current record and its
  // description shown in the name panel.
  void SelectInventoryRow(int y);
  // Adds an item of the palette pick (INVENTORY counting as ITEMS) to the
  // owner's inventory as its first entry, amount 1, when CanAddToInventory.
  void AddToInventory();
  // Writes the deletion snapshot, then removes the picked entry with its amount.
  void RemoveInventoryEntry();
  // The picked entry's amount, what the value change dialog starts from; nullopt without a picked entry.
  std::optional<int32_t> SelectedAmount() const;
  // Stores the amount the value change dialog gave for the picked entry; 0
  // (the dialog cancelled) or the amount it has already changes nothing.
  void ChangeAmount(int newAmount);

  // Add to inventory: one object selected, the last one picked an item
  // container or a critter, an item picked in the ITEMS or INVENTORY tab.
  bool CanAddToInventory() const;
  // Change count and Del: a row of the inventory panel picked and its entry still there.
  bool CanChangeAmount() const;
  bool CanRemoveInventoryEntry() const;

 private:
  // Clears the status bar's description of the picked inventory entry, if shown.
  void ForgetInventoryDescription();
  // The picked inventory entry, when it is still there.
  std::optional<mapdoc::RecordView> SelectedInventoryEntry() const;

  ToolResources m_res;
  ToolHost& m_host;
  const EditState& m_state;
  InventoryPanelState m_panel;
};

}  // namespace zorvil::editing
