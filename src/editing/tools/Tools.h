#pragma once
// The tools of the tool bar, one class each: the hand, the three select
// tools, the three draw tools and the move tool. The paste tool, which takes
// the mouse from any of them while a clip follows the pointer, has its own
// header (PasteTool.h).

#include <memory>

#include "editing/tools/Tool.h"

namespace zorvil::editing {

// Drags the view with the pointer; the middle button's pan in every tool is the same drag.
class HandTool : public Tool {
 public:
  using Tool::Tool;
  ToolMode Mode() const override { return kToolHand; }
  std::unique_ptr<Drag> Press(const MouseInput& input) override;
  // The view follows the pointer from `at` until the drag ends.
  std::unique_ptr<Drag> Pan(drawing::Point at);
};

// Picks objects by point (the pixel test at the size drawn) and by rubber
// band; Ctrl adds, Ctrl or Alt on a selected object takes it away.
class SelectObjectsTool : public Tool {
 public:
  using Tool::Tool;
  ToolMode Mode() const override { return kToolSelectObjects; }
  std::unique_ptr<Drag> Press(const MouseInput& input) override;
  // The hex cursor under the pointer when the hex grid is shown.
  void Hover(const MouseInput& input) override;
};

// Selects a floor or roof tile rectangle by a band (a click: one tile).
class SelectTilesTool : public Tool {
 public:
  SelectTilesTool(ToolController& tools, ToolMode mode) : Tool(tools), m_mode(mode) {}
  ToolMode Mode() const override { return m_mode; }
  std::unique_ptr<Drag> Press(const MouseInput& input) override;

 private:
  ToolMode m_mode;
};

// Paints the picked floor or roof tile while the button is held and dragged;
// Shift+click fills the connected area of the same tile.
class DrawTilesTool : public Tool {
 public:
  DrawTilesTool(ToolController& tools, ToolMode mode) : Tool(tools), m_mode(mode) {}
  ToolMode Mode() const override { return m_mode; }
  std::unique_ptr<Drag> Press(const MouseInput& input) override;
  // The picked tile and its outline under the pointer.
  void Hover(const MouseInput& input) override;

 private:
  ToolMode m_mode;
};

// Places an object of the palette pick (a blocker tool's, a preset's) with a
// click; its ghost follows the pointer, tinted where a click would be refused.
class DrawObjectsTool : public Tool {
 public:
  using Tool::Tool;
  ToolMode Mode() const override { return kToolDrawObjects; }
  std::unique_ptr<Drag> Press(const MouseInput& input) override;
  void Hover(const MouseInput& input) override;
};

// Moves the selected objects hex by hex with the pointer.
class MoveTool : public Tool {
 public:
  using Tool::Tool;
  ToolMode Mode() const override { return kToolMoveObjects; }
  std::unique_ptr<Drag> Press(const MouseInput& input) override;
};

}  // namespace zorvil::editing
