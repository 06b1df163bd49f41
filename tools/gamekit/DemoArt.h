#pragma once
// The demo game's art, drawn procedurally: every art list of the game as
// named sprites in list order.

#include <string>
#include <vector>

#include "gamekit/DemoSprite.h"

namespace zorvil::gamekit::demo {

struct ArtFile {
  std::string name;  // the file name as the art list spells it
  DemoSprite sprite;
  // Written as one file per direction: name + "0" .. name + "5" (name ends in ".fr").
  bool perDirection = false;
};

// Floor and roof tiles, 80 x 36 diamonds; entries 0 and 1 are the grid
// pictures of "no tile".
std::vector<ArtFile> TileArt();
// Wall pieces of both orientations; entries 22 and 23 are the wall blocker pictures.
std::vector<ArtFile> WallArt();
// Scenery in list order before the filler lines (see DemoContent).
std::vector<ArtFile> SceneryArt();
// The door of six frames that swings open in a wall running along tile y
// (DOOR01.FRM) or tile x (DOOR02.FRM); its frame offsets add up to where the
// open door stands.
ArtFile DoorArt(bool alongY);
// The bookshelf and the exit-grid blocker picture, named at fixed list lines.
ArtFile BookshelfArt();
ArtFile ExitGridBlockerArt();
// Items as they lie on the ground; entry 0 is the picture of an unknown object.
std::vector<ArtFile> ItemArt();
// Inventory pictures of the items, in the same order.
std::vector<ArtFile> InvenArt();
// Misc objects: exit grids, markers; entry 12 is the scroll blocker picture.
std::vector<ArtFile> MiscArt();
// Interface pictures (buttons and frames), at least twenty.
std::vector<ArtFile> InterfaceArt();

// One critter art list entry with its animation files.
struct CritterArt {
  std::string listLine;             // "NAME,ALIAS,FLAG"
  std::vector<ArtFile> animations;  // file names: base name + suffix, e.g. "hmguardaa.frm"
};
std::vector<CritterArt> CritterArtSet();

}  // namespace zorvil::gamekit::demo
