#pragma once
// ToolController: the map window's tools without widgets, owned by the
// ToolBox that holds the tool in force and reads the keys. It takes the map
// panel's mouse events as plain values, each with its buttons and modifiers,
// hands them to the tool acting (tools/Tools.h; the paste tool while a clip
// follows the pointer) and holds the drag a left press starts, with one edit
// scope beside it so that a whole drag is one step. The editing operations
// live in their own classes, reached from here: the selection, placing and
// painting with their previews, the object commands, paste and the inventory.
//
// A middle-button drag pans in every tool; a drag held at the panel's edge
// scrolls the view toward it.

#include <array>
#include <memory>
#include <optional>

#include "editing/EditState.h"
#include "editing/InventoryEditor.h"
#include "editing/ObjectCommands.h"
#include "editing/PlacementEditor.h"
#include "editing/SelectionEditor.h"
#include "editing/ToolHost.h"
#include "editing/ToolResources.h"
#include "editing/tools/PasteTool.h"
#include "editing/tools/Tool.h"
#include "mapdoc/EditScope.h"

namespace zorvil::editing {

class ToolBox;

class ToolController {
 public:
  // How far a drag held at the map panel's edge scrolls the view per pointer
  // event (the window repeats the last one while it is held there).
  static constexpr int kEdgeScrollX = 32;
  static constexpr int kEdgeScrollY = 24;

  // `box`: the tool box that owns these tools and holds the tool in force.
  ToolController(ToolResources resources, ToolHost& host, DrawSettings& settings, ToolBox& box);
  ~ToolController();
  ToolController(const ToolController&) = delete;
  ToolController& operator=(const ToolController&) = delete;

  EditState& State() { return m_state; }
  const EditState& State() const { return m_state; }
  const ToolResources& Resources() const { return m_res; }
  ToolHost& Host() const { return m_host; }
  DrawSettings& Settings() const { return m_settings; }
  ToolBox& Box() const { return m_box; }

  // ---- The map panel's mouse. Click is the platform's click notification,
  // raised on a left release inside the panel (at `at`) before Release.
  void Press(const MouseInput& input);
  void Move(const MouseInput& input);
  void Release(const MouseInput& input);
  void Click(drawing::Point at, unsigned modifiers = kModNone);
  // The map panel's size: a drag (move, band, paste preview) held at or
  // beyond its edge scrolls the view toward it and goes on from the last
  // point inside. 0 x 0 (the default) turns that off.
  void SetPanelSize(int width, int height);
  // Whether the last pointer event held a drag at the panel's edge.
  bool AtPanelEdge() const { return m_atEdge; }
  // Whether panel point `at` lies on the panel (always, with no size given).
  bool InsidePanel(drawing::Point at) const;
  // The pointer left the panel: previews drawn over the map go. A pan goes
  // on (the pointer is held by the panel while a button is down) and ends
  // with the middle button's release wherever it happens.
  void Leave();
  // Whether a left-button drag is going on, from its press to its release.
  bool Dragging() const { return m_drag != nullptr; }
  // Ends a drag going on (and a pan) as if it never was: its edits are put back.
  void CancelDrag();

  // ---- The editing operations.
  SelectionEditor& Selection() { return m_selection; }
  PlacementEditor& Placement() { return m_placement; }
  ObjectCommands& Commands() { return m_commands; }
  PasteTool& Paste() { return m_paste; }
  InventoryEditor& Inventory() { return m_inventory; }
  // The class of tool bar tool `mode`.
  Tool& ToolOf(ToolMode mode) { return *m_toolClasses[size_t(mode)]; }

 private:
  // The tool the mouse goes to: the paste tool while pasting, else the tool box's.
  Tool& Acting();
  // The left release ends the drag's edit as one step.
  void EndDragEdit();

  ToolResources m_res;
  ToolHost& m_host;
  DrawSettings& m_settings;
  ToolBox& m_box;
  EditState m_state;
  SelectionEditor m_selection{*this};
  PlacementEditor m_placement{*this};
  ObjectCommands m_commands{*this};
  PasteTool m_paste{*this};
  InventoryEditor m_inventory{m_res, m_host, m_state};
  std::array<std::unique_ptr<Tool>, kToolCount> m_toolClasses;
  int m_panelWidth = 0;
  int m_panelHeight = 0;
  bool m_atEdge = false;
  bool m_rightDown = false;
  // The drag of the left press going on, and its edit, from the press to the release.
  std::unique_ptr<Drag> m_drag;
  std::optional<mapdoc::EditScope> m_dragEdit;
  // The middle button's pan, from its press to its release.
  std::unique_ptr<Drag> m_pan;
};

}  // namespace zorvil::editing
