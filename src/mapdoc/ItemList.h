#pragma once
// The item list of a map: per elevation, every item on the ground or in an
// inventory (containers left out) with its amount and name, as the
// information window shows it.

#include <string>

#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::mapdoc {

// "------ Map Level: 0 ------\r\n", then "Ground\t" or "x3\t" and the item's
// name per item, and an empty line after each elevation. Loads the items'
// prototypes as needed; moves the object cursor.
std::string ItemListText(MapDocument& document, gamedata::CProSet& prototypes, const gamedata::CMsg& messages);

}  // namespace zorvil::mapdoc
