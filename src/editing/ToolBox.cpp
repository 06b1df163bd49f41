// The tool box: the switch rule, the pan, the key table and the Paint bar's group.
#include "editing/ToolBox.h"

#include <algorithm>

#include "editing/BlockerTools.h"
#include "editing/ToolController.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapDocument.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

ToolBox::ToolBox(ToolResources resources, ToolHost& host, DrawSettings& settings)
    : m_res(std::move(resources)),
      m_host(host),
      m_settings(settings),
      m_tools(std::make_unique<ToolController>(m_res, host, settings, *this)) {}

ToolBox::~ToolBox() = default;

int ToolBox::Subscribe(Listener listener) {
  const int id = m_nextListener++;
  listener(m_state);
  m_listeners.emplace_back(id, std::move(listener));
  return id;
}

void ToolBox::Unsubscribe(int id) {
  std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void ToolBox::Announce() {
  // A listener may take itself away while it is told: walk a copy.
  const std::vector<std::pair<int, Listener>> listeners = m_listeners;
  for (const auto& [id, listener] : listeners) listener(m_state);
}

// ---- Switching -------------------------------------------------------------------

int ToolBox::Cursor() const { return m_tools->ToolOf(m_state.tool).Cursor(); }

void ToolBox::SetScreenCursor(int cursor) {
  m_screenCursor = cursor;
  m_host.SetScreenCursor(cursor);
}

void ToolBox::Enter(ToolMode tool) {
  if (tool != m_state.tool) {
    m_tools->ToolOf(m_state.tool).Leave();
    m_state.tool = tool;
    m_tools->ToolOf(tool).Enter();
  }
  Announce();
}

void ToolBox::Switch(ToolMode button) { Apply(button, Tool()); }

void ToolBox::Apply(ToolMode button, int from) {
  const ToolSwitch change = PlanToolSwitch(button, from);
  if (change.unchanged) {
    // The tool bar shows the tool in force again (its button was clicked down already).
    Announce();
    return;
  }
  if (change.releaseRandom) SetRandomDrawing(false);
  SelectionEditor& tools = m_tools->Selection();
  if (change.clearAll) {
    tools.ClearAllSelections();
  } else {
    if (change.clearFloor) tools.ClearFloorSelection(false);
    if (change.clearRoof) tools.ClearRoofSelection(change.redrawAfterRoof);
    if (change.deselectObjects) tools.DeselectAll(true);
  }
  Enter(change.tool);
}

void ToolBox::Show(ToolMode tool) { Enter(tool); }

void ToolBox::SelectInsteadOfDraw() {
  switch (Tool()) {
    case kToolDrawRoof:
      Switch(kToolSelectRoof);
      break;
    case kToolDrawObjects:
      // As from the hand tool, so that selecting objects clears the tile selections.
      Apply(kToolSelectObjects, kToolHand);
      if (m_state.blocker >= 0) {
        ReleasePaintGroup();
        BlockerToolOff();
      }
      break;
    case kToolDrawFloor:
      Switch(kToolSelectFloor);
      break;
    default:
      break;
  }
}

// ---- The pan ------------------------------------------------------------------------

void ToolBox::BeginPan() {
  if (m_panning) return;
  if (m_state.tool == kToolHand) SetScreenCursor(kCursorHandTake);
  m_panning = true;
}

void ToolBox::EndPan() {
  m_panning = false;
  if (m_screenCursor == kCursorHandTake) SetScreenCursor(kCursorDefault);
}

void ToolBox::ButtonReleased(Button button) {
  if (button == Button::Right && m_shiftMove) {
    Show(kToolSelectObjects);
    SetScreenCursor(kCursorDefault);
  }
  if (button == Button::Left && m_shiftLetGo) {
    // Shift was let go during a Shift move: the move ended as a move, the select tool returns.
    m_shiftLetGo = false;
    m_shiftMove = false;
    if (Tool() == kToolMoveObjects) Show(kToolSelectObjects);
    SetScreenCursor(kCursorDefault);
  }
}

// ---- Keys --------------------------------------------------------------------

void ToolBox::KeyDown(int key, unsigned modifiers) {
  view::ViewState& view = m_res.view;
  ToolController& tools = *m_tools;
  ObjectCommands& commands = tools.Commands();
  const bool ctrl = (modifiers & kModCtrl) != 0;
  const int selected = m_res.doc.Objects().SelectedCount();
  switch (key) {
    case kKeyEscape:
      // Esc ends a paste and any drag going on the same way.
      tools.Paste().CancelPaste();
      tools.CancelDrag();
      break;
    case kKeyReturn:
    case kKeyEnter:
      if (selected > 0) m_host.ShowProperties();
      break;
    case kKeyDelete:
      if (commands.CanDelete()) commands.Delete();  // what the popup's Delete does: objects and a tile rectangle
      break;
    case kKeyB:
      m_host.SetVisibility(view::kShowSelfBlockZones, !view.Visible(view::kShowSelfBlockZones));
      break;
    case kKeyH:
      m_host.SetVisibility(view::kShowHexGrid, !view.Visible(view::kShowHexGrid));
      break;
    case kKeyP:
      if (commands.CanShowTileInPalette()) m_host.PaletteChanged(PaletteChange::kTileUnderPointer);
      break;
    case kKeyF5:
      if (selected > 0) commands.SelectionReport();
      break;
    case kKeyZ:
      // Ctrl+Z undoes a step, Ctrl+Shift+Z redoes one, as Ctrl+Y does.
      if (ctrl) {
        if ((modifiers & kModShift) != 0) {
          commands.Redo();
        } else {
          commands.Undo();
        }
      }
      break;
    case kKeyY:
      if (ctrl) commands.Redo();
      break;
    case kKeyComma:
    case kKeyLess:
      commands.Rotate(true);
      break;
    case kKeyPeriod:
    case kKeyGreater:
      commands.Rotate(false);
      break;
    case kKeyShift:
      // Holding Shift over a selection turns dragging into moving it.
      if (!tools.Dragging() && Tool() == kToolSelectObjects && selected > 0) {
        SetScreenCursor(kCursorMove);
        m_shiftMove = true;
        Show(kToolMoveObjects);
        if (view.Visible(view::kShowHexGrid)) m_host.Redraw(true);
      }
      break;
    case kKeySpace:
      if (Tool() == kToolSelectRoof) {
        Switch(kToolDrawRoof);
      } else if (Tool() == kToolSelectObjects || Tool() == kToolMoveObjects) {
        Switch(kToolDrawObjects);
      } else if (Tool() == kToolSelectFloor) {
        Switch(kToolDrawFloor);
      }
      break;
    // The arrows move the picture by the same panel pixels at every zoom.
    case kKeyLeft:
      view.scrollX -= view.WorldSpan(ctrl ? 64 : 32);
      m_host.Redraw(false);
      break;
    case kKeyUp:
      view.scrollY -= view.WorldSpan(ctrl ? 64 : 12);
      m_host.Redraw(false);
      break;
    case kKeyRight:
      view.scrollX += view.WorldSpan(ctrl ? 64 : 32);
      m_host.Redraw(false);
      break;
    case kKeyDown:
      view.scrollY += view.WorldSpan(ctrl ? 64 : 12);
      m_host.Redraw(false);
      break;
    default:
      break;
  }
}

void ToolBox::KeyUp(int key, unsigned) {
  switch (key) {
    case kKeyShift:
      if (m_shiftMove && Tool() == kToolMoveObjects && m_tools->Dragging()) {
        // A move that has started ends as a move, at the button's release.
        m_shiftLetGo = true;
        return;
      }
      if (m_shiftMove && Tool() == kToolMoveObjects) {
        Show(kToolSelectObjects);
        SetScreenCursor(kCursorDefault);
        if (m_res.view.Visible(view::kShowHexGrid)) m_tools->Placement().PlacementPreview(false, -1);
      }
      m_shiftMove = false;
      break;
    default:
      break;
  }
}

// ---- The Paint bar --------------------------------------------------------------------

void ToolBox::ReleasePaintGroup() {
  m_state.blocker = -1;
  m_state.randomDrawing = false;
  Announce();
}

void ToolBox::SelectBlockerTool(size_t index) {
  if (index >= kBlockerTools.size()) return;
  const BlockerTool& blocker = kBlockerTools[index];
  EditState& edit = m_tools->State();
  // The tool's markers become visible.
  m_host.SetVisibility(blocker.markerFlag, true);
  m_tools->Placement().SetDrawingDirection(0);
  edit.presetIndex = -1;
  edit.pick = {blocker.type, blocker.number};
  m_res.sources.protos.LoadPro(uint32_t(blocker.type), uint32_t(blocker.number), false);
  view::EntrySprite(m_res.sources, blocker.type, blocker.number);
  // One button of the group down raises the others.
  m_state.blocker = int(index);
  m_state.randomDrawing = false;
  Switch(kToolDrawObjects);
  m_host.PaletteChanged(PaletteChange::kPick);
}

void ToolBox::BlockerToolOff() {
  EditState& edit = m_tools->State();
  m_tools->Placement().SetDrawingDirection(0);
  edit.presetIndex = -1;
  edit.pick.number = -1;
  m_state.blocker = -1;
  Announce();
  m_host.PaletteChanged(PaletteChange::kPick);
}

void ToolBox::SetRandomDrawing(bool on) {
  EditState& edit = m_tools->State();
  m_tools->Placement().SetDrawingDirection(0);
  if (on) {
    // btnDrawRndObj shares its group with the blocker buttons: one going down raises the other.
    m_state.blocker = -1;
    m_state.randomDrawing = true;
    const int index = m_settings.ChosenPreset();
    if (index < 0) {
      Announce();
      return;
    }
    edit.presetIndex = index;
    m_tools->Placement().NextPresetObject(index);
    Switch(kToolDrawObjects);
    return;
  }
  const bool wasDown = m_state.randomDrawing;
  m_state.randomDrawing = false;
  if (edit.presetIndex != -1) {
    // The pick returns to what the palette itself shows.
    edit.presetIndex = -1;
    edit.pick = {edit.paletteTab, edit.paletteEntry};
    m_host.PaletteChanged(PaletteChange::kPick);
  }
  if (wasDown) Announce();
}

void ToolBox::PresetChanged(int index) {
  if (index < 0) return;
  Switch(kToolDrawObjects);
  m_tools->State().presetIndex = index;
  m_tools->Placement().NextPresetObject(index);
}

}  // namespace zorvil::editing
