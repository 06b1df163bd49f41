/*
 * Holds the tables that describe the tool bar buttons and the lookups between buttons and what
 * they control. ToolButtonOf searches by tool and VisibilityButtonIndex by flag, while
 * FlagsFromButtons goes the other way and turns button states into view flags. Row position
 * carries meaning: the index of a visibility row is also the index of its button's state, so
 * reordering rows changes what callers' indexes refer to.
 */
#include "mainwindow/ToolModes.h"

namespace zorvil::mainwindow {

using namespace view;
using namespace editing;

// The first row doubles as the fallback of ToolButtonOf. More rows than kToolCount would not
// compile, while fewer would leave trailing entries with null names.
const std::array<ToolButtonInfo, kToolCount> kToolButtons = {{
    {"btnhand", "Switch to 'move' mode. Use mouse middle button for move map. ", kToolHand, ButtonIcon::Hand},
    {"btnmove", "Move objects. [Shift] key for moved selected objects.", kToolMoveObjects, ButtonIcon::Move},
    {"btnselect3", "Switch to 'select floor'", kToolSelectFloor, ButtonIcon::SelectFloor},
    {"btnselect2", "Switch to select object. [Ctrl] key - multi select object. [Alt] key - deselect object.",
     kToolSelectObjects, ButtonIcon::SelectObjects},
    {"btnselect1", "Switch to 'select roof'", kToolSelectRoof, ButtonIcon::SelectRoof},
    {"btnpen1", "Switch to 'draw floor'. [Space]", kToolDrawFloor, ButtonIcon::PenFloor},
    {"btnpen2", "Switch to 'draw objects'. [Space]", kToolDrawObjects, ButtonIcon::PenObjects},
    {"btnpen3", "Switch to 'draw roof'. [Space]", kToolDrawRoof, ButtonIcon::PenRoof},
}};

// Each group number is used once, and -16 is left out because it is kBlockerGroup. A row has
// either a caption or an icon other than None. The size 16 is repeated in the header's declaration
// and in the parameter of FlagsFromButtons, so adding a row means changing them all.
const std::array<VisibilityButtonInfo, 16> kVisibilityButtons = {{
    {"btnFloor", "", "Show/hide floor", -1, true, kShowFloor, ButtonIcon::Floor},
    {"btnRoof", "", "Show/hide roof", -2, true, kShowRoof, ButtonIcon::Roof},
    {"btnItems", "", "Show/hide items", -3, true, kShowItems, ButtonIcon::Items},
    {"btnCritters", "", "Show/hide critters", -4, true, kShowCritters, ButtonIcon::Critters},
    {"btnScenery", "", "Show/hide scenery", -5, true, kShowScenery, ButtonIcon::Scenery},
    {"btnWalls", "", "Show/hide walls", -6, true, kShowWalls, ButtonIcon::Walls},
    {"btnMisc", "", "Show/hide misc", -7, true, kShowMisc, ButtonIcon::Misc},
    {"btnHEX", "HEX", "Show/hide hex grid. Hot key 'H'", -17, false, kShowHexGrid, ButtonIcon::None},
    {"btnEGBlock", "EG", "Show/hide exit grid blockers", -8, false, kShowExitGrids, ButtonIcon::None},
    {"btnSaiBlock", "SAI", "Show/hide close blockers", -9, false, kShowSaiBlockers, ButtonIcon::None},
    {"btnWallBlock", "W", "Show/hide wall blockers", -10, false, kShowWallBlockers, ButtonIcon::None},
    {"btnObjBlock", "S", "Show/hide ground blockers", -11, false, kShowSceneryBlockers, ButtonIcon::None},
    {"btnLightBlock", "L", "Show/hide lights", -12, false, kShowLights, ButtonIcon::None},
    {"btnScrollBlock", "", "Show/hide scroll blockers", -13, false, kShowScrollBlockers, ButtonIcon::ScrollBlock},
    {"btnObjSelfBlock", "", "Show/hide hex blockers zone. Hot key 'B' ", -14, false, kShowSelfBlockZones,
     ButtonIcon::HexBlockZone},
    {"btnBlockTop", "", "Show all blockers on top objects.", -15, true, kBlockersOnTop, ButtonIcon::BlockTop},
}};

// The captions "S" and "W" each occur twice, with bold marking the full block variant, so a
// caption alone does not identify a button.
const std::array<BlockerButtonInfo, 5> kBlockerButtons = {{
    {"btnDrawSFBlock", "S", true, "Draw scenery full block."},
    {"btnDrawSBlock", "S", false, "Draw scenery block (with flags ThruLight and Thru Shoots)"},
    {"btnDrawSAI", "SAI", false, "Draw SAI move block."},
    {"btnDrawWFBlock", "W", true, "Draw  wall full block."},
    {"btnDrawWBlock", "W", false, "Draw wall block (with flags ThruLight and Thru Shoots)."},
}};

const ToolButtonInfo& ToolButtonOf(ToolMode tool) {
  for (const ToolButtonInfo& info : kToolButtons) {
    if (info.tool == tool) return info;
  }
  // A tool without a row gets the btnhand entry instead of an error. The returned reference points
  // into the static table and stays valid while the program runs.
  return kToolButtons[0];
}

// Scans in row order, so kShowHexGrid gives 7 and kBlockersOnTop gives 15. Check for -1 before
// using the result as an array index.
int VisibilityButtonIndex(view::Visibility flag) {
  for (size_t i = 0; i < kVisibilityButtons.size(); ++i) {
    if (kVisibilityButtons[i].flag == flag) return int(i);
  }
  return -1;
}

view::VisibilityFlags FlagsFromButtons(const std::array<bool, 16>& downStates) {
  // A flag that has no button keeps this value-initialised state. downStates is read in row order,
  // not flag order: downStates[7] sets kShowHexGrid.
  view::VisibilityFlags flags{};
  // Every flag, the markers' order among them, is what its button shows.
  for (size_t i = 0; i < kVisibilityButtons.size(); ++i) flags[kVisibilityButtons[i].flag] = downStates[i];
  return flags;
}

}  // namespace zorvil::mainwindow
