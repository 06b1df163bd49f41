// The tool box without a window: input sequences (modifiers with the events)
// in, the tool in force and the state its listeners are told out.
#include "editing/ToolBox.h"

#include <functional>
#include <vector>

#include "editing/ToolController.h"
#include "editing/ToolFixture.h"

namespace zorvil::editing {
namespace {

using gamekit::MapBuilder;
using testing::render::Tree;

// One elevation, floor on the whole 100 by 100 grid and a single tree on hex (100, 100), so a
// sequence that needs a selection has one object it can pick.
MapBuilder TreeMap() {
  MapBuilder map(20);
  map.Name("TOOLBOX.MAP").Elevations(1);
  for (const uint32_t number : {1u, 2u, 67u, 128u, 344u}) map.Prototype(2, number, 5);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) map.Floor(0, x, y, testing::render::kFloorTile);
  }
  map.Add(0, Tree().At(100, 100));
  return map;
}

struct ToolBoxTest : ToolFixture {
  // Lands five pixels above the hex centre, on the tree's drawing. What the click does depends on
  // the tool in force, so the cases below switch to the select-objects tool first.
  void ClickTree(unsigned mods = kModNone) {
    const drawing::Point c = HexCentre(100, 100);
    LeftClick({c.x, c.y - 5}, mods);
  }
};

TEST_F(ToolBoxTest, AListenerIsToldAtOnceAndAfterEveryChangeUntilItGoes) {
  Open(TreeMap());
  std::vector<ToolBoxState> told;
  // Subscribe calls the listener before it returns, so one state is in `told` already. The lambda
  // holds `told` by reference and must not be called once the vector is gone.
  const int id = box->Subscribe([&](const ToolBoxState& s) { told.push_back(s); });
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], ToolBoxState{});  // the hand, no blocker tool, no random drawing
  box->Switch(kToolSelectFloor);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].tool, kToolSelectFloor);
  box->Unsubscribe(id);
  // This has to be a real change, from select floor to the hand; otherwise an unchanged count of 2
  // would prove nothing about Unsubscribe.
  box->Switch(kToolHand);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(host.announced.back().tool, kToolHand);  // the others are still told
}

// What the tool bar shows after each sequence is what the tool box holds: the
// tool, the blocker button and the random button.
TEST_F(ToolBoxTest, TheToolBarShowsTheToolBoxAfterEverySequence) {
  struct Case {
    const char* name;
    std::function<void(ToolBoxTest&)> steps;
    // In order: the tool, the blocker tool's index (-1 for none) and random drawing.
    ToolBoxState shown;
    // Kept apart from `shown` because a pan lends the mouse to the hand while the tool bar keeps
    // the chosen tool.
    ToolMode acting;  // the tool acting on the mouse
  };
  const std::vector<Case> cases = {
      {"a blocker button", [](ToolBoxTest& t) { t.box->SelectBlockerTool(2); },
       {kToolDrawObjects, 2, false}, kToolDrawObjects},
      {"a right press in the blocker tool",
       [](ToolBoxTest& t) {
         // Leaving by the right button has to clear the blocker index too: it goes from 0 to -1
         // along with the change of tool.
         t.box->SelectBlockerTool(0);
         t.tools->Press({Button::Right, kModNone, {100, 100}});
         t.tools->Release({Button::Right, kModNone, {100, 100}});
       },
       {kToolSelectObjects, -1, false}, kToolSelectObjects},
      {"blocker, random drawing, a palette pick",
       [](ToolBoxTest& t) {
         t.box->SelectBlockerTool(0);
         // The preset is in place before random drawing is switched on. At the end random drawing
         // is still on, while blocker index 0 has given way to -1.
         t.host.chosenPreset = 1;
         t.host.presetNumbers = {2, 2, 2};
         t.box->SetRandomDrawing(true);
         t.tools->Placement().PalettePicked(view::kTabScenery, 1);
       },
       {kToolDrawObjects, -1, true}, kToolDrawObjects},
      {"random drawing, then a draw-floor button",
       [](ToolBoxTest& t) {
         t.host.chosenPreset = 0;
         t.host.presetNumbers = {2};
         t.box->SetRandomDrawing(true);
         // Unlike the palette pick above, choosing the draw-floor tool ends random drawing, so the
         // last field is false.
         t.box->Switch(kToolDrawFloor);
       },
       {kToolDrawFloor, -1, false}, kToolDrawFloor},
      {"blocker, then pick object to draw",
       [](ToolBoxTest& t) {
         t.box->SelectBlockerTool(1);
         // The pick needs a selected object, hence the detour through the select tool. The
         // sequence ends in the draw-objects tool again, but with no blocker index.
         t.box->Switch(kToolSelectObjects);
         t.ClickTree();
         t.tools->Commands().PickObjectToDraw();
       },
       {kToolDrawObjects, -1, false}, kToolDrawObjects},
      {"Shift held over a selection",
       [](ToolBoxTest& t) {
         t.box->Switch(kToolSelectObjects);
         t.ClickTree();
         t.box->KeyDown(kKeyShift, kModShift);
       },
       {kToolMoveObjects, -1, false}, kToolMoveObjects},
      {"Shift held and let go",
       [](ToolBoxTest& t) {
         t.box->Switch(kToolSelectObjects);
         t.ClickTree();
         t.box->KeyDown(kKeyShift, kModShift);
         // The key's release carries the modifiers that are left, here none, and brings the select
         // tool back.
         t.box->KeyUp(kKeyShift, kModNone);
       },
       {kToolSelectObjects, -1, false}, kToolSelectObjects},
      {"a middle-button pan in the draw-floor tool",
       [](ToolBoxTest& t) {
         t.box->Switch(kToolDrawFloor);
         t.tools->Press({Button::Middle, kModNone, {50, 50}});
         // There is no release, so the state is read in mid-pan: draw floor is shown, the hand
         // acts.
         t.tools->Move({Button::None, kModNone, {60, 70}});
       },
       {kToolDrawFloor, -1, false}, kToolHand},
      {"the pan's release",
       [](ToolBoxTest& t) {
         t.box->Switch(kToolDrawFloor);
         t.tools->Press({Button::Middle, kModNone, {50, 50}});
         // The release is left of the panel, at x = -20: a pan must end wherever the button is let
         // go.
         t.tools->Release({Button::Middle, kModNone, {-20, 900}});
       },
       {kToolDrawFloor, -1, false}, kToolDrawFloor},
      {"Space in the select-roof tool",
       [](ToolBoxTest& t) {
         t.box->Switch(kToolSelectRoof);
         t.box->KeyDown(kKeySpace, kModNone);
       },
       {kToolDrawRoof, -1, false}, kToolDrawRoof},
      {"change mode", [](ToolBoxTest& t) {
         t.box->Switch(kToolSelectObjects);
         t.ClickTree();
         t.tools->Commands().ChangeMode();
       },
       {kToolMoveObjects, -1, false}, kToolMoveObjects},
  };
  for (const Case& c : cases) {
    Open(TreeMap());
    c.steps(*this);
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(host.announced.empty()) << c.name;
    EXPECT_EQ(host.announced.back(), c.shown) << c.name;
    // Compared as well as the last announcement, so a change that was made but not told, or told
    // wrongly, fails.
    EXPECT_EQ(box->State(), c.shown) << c.name;
    EXPECT_EQ(box->Tool(), c.acting) << c.name;
  }
}

TEST_F(ToolBoxTest, ARightPressInADrawToolSwitchesWithoutTheWindow) {
  struct Case {
    ToolMode from, to;
  };
  for (const Case c : {Case{kToolDrawFloor, kToolSelectFloor}, Case{kToolDrawRoof, kToolSelectRoof},
                       Case{kToolDrawObjects, kToolSelectObjects}}) {
    Open(TreeMap());
    box->Switch(c.from);
    // No release follows: the press alone must switch the tool, tell the listeners and set the
    // cursor.
    tools->Press({Button::Right, kModNone, {100, 100}});
    EXPECT_EQ(box->Tool(), c.to) << c.from;
    EXPECT_EQ(host.announced.back().tool, c.to) << c.from;
    EXPECT_EQ(host.mapCursor, ToolCursor(c.to)) << c.from;
  }
}

}  // namespace
}  // namespace zorvil::editing
