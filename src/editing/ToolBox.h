#pragma once
// ToolBox: the map window's tool in force and everything that switches it. It
// applies the tool buttons' switch rule (PlanToolSwitch), keeps the tool in
// force while a middle-button drag pans, holds the Paint bar's group (a
// blocker tool or random preset drawing), reads the keys (the key table) and
// tells its listeners the state after every change, so that the tool bar and
// the Tools menu show it. The tools (ToolController) ask it to switch, as a
// right press in a draw tool does, without passing through the windows.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editing/EditState.h"
#include "editing/ToolHost.h"
#include "editing/ToolMode.h"
#include "editing/ToolResources.h"

namespace zorvil::editing {

class ToolController;

// What the tool bar shows: the tool in force and the Paint bar's group.
struct ToolBoxState {
  ToolMode tool = kToolHand;
  int blocker = -1;            // the blocker tool down (index into kBlockerTools), -1 for none
  bool randomDrawing = false;  // btnDrawRndObj down
  friend bool operator==(const ToolBoxState&, const ToolBoxState&) = default;
};

class ToolBox {
 public:
  using Listener = std::function<void(const ToolBoxState&)>;

  ToolBox(ToolResources resources, ToolHost& host, DrawSettings& settings);
  ~ToolBox();
  ToolBox(const ToolBox&) = delete;
  ToolBox& operator=(const ToolBox&) = delete;

  // The tools the map panel's mouse and the commands go to.
  ToolController& Tools() { return *m_tools; }

  // What the tool bar shows.
  const ToolBoxState& State() const { return m_state; }
  // The tool acting on the mouse: the hand while a middle-button drag pans.
  ToolMode Tool() const { return m_panning ? kToolHand : m_state.tool; }
  // The cursor over the map panel: the tool in force's.
  int Cursor() const;
  // A listener is told the state at once and after every change; the number
  // returned takes it away again.
  int Subscribe(Listener listener);
  void Unsubscribe(int id);

  // A tool button's click (or its Tools menu entry): the switch rule.
  void Switch(ToolMode button);
  // The tool comes without the switch rule (change mode, a Shift move).
  void Show(ToolMode tool);
  // A right press in a draw tool goes to the matching select tool.
  void SelectInsteadOfDraw();

  // The middle-button pan: the hand acts until the middle button's release,
  // wherever that happens; the tool in force stays shown.
  void BeginPan();
  void EndPan();
  bool Panning() const { return m_panning; }

  // The key table (key codes as EditState's KeyCode).
  void KeyDown(int key, unsigned modifiers);
  void KeyUp(int key, unsigned modifiers);
  // Holding Shift over a selection made the select tool move (until Shift is
  // let go, or the drag going on then ends).
  bool ShiftMove() const { return m_shiftMove; }
  // A mouse button's release on the map panel, after the tools took it: a
  // Shift move whose Shift was let go during the drag ends with it.
  void ButtonReleased(Button button);
  // The cursor of the whole screen while a drag holds the pointer
  // (kCursorDefault gives the normal cursors back).
  void SetScreenCursor(int cursor);

  // The Paint bar. A blocker button went down (index into kBlockerTools) or was released.
  void SelectBlockerTool(size_t index);
  void BlockerToolOff();
  // btnDrawRndObj's new down state; the preset list's choice while it is down.
  void SetRandomDrawing(bool on);
  void PresetChanged(int index);
  // Another pick took over: the blocker and random buttons go up, no action run.
  void ReleasePaintGroup();

 private:
  // The switch rule for `button` as if coming from tool `from`.
  void Apply(ToolMode button, int from);
  // `tool` comes into force: the tool leaving and the one coming are told.
  void Enter(ToolMode tool);
  void Announce();

  ToolResources m_res;
  ToolHost& m_host;
  DrawSettings& m_settings;
  std::unique_ptr<ToolController> m_tools;
  ToolBoxState m_state;
  bool m_panning = false;
  bool m_shiftMove = false;
  bool m_shiftLetGo = false;  // Shift let go during a Shift move's drag: the select tool returns at the release
  int m_screenCursor = kCursorDefault;
  int m_nextListener = 0;
  std::vector<std::pair<int, Listener>> m_listeners;
};

}  // namespace zorvil::editing
