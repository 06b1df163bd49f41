#pragma once
// The map document and the prototype set together: the prototype access a
// map needs, and the load stage that reads the prototype of every object.

#include <functional>

#include "gamedata/Log.h"
#include "gamedata/ProSet.h"
#include "mapdoc/Map.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/ObjSet.h"

namespace zorvil::mapdoc {

// Subtypes through CProSet::FindProSubtype (which loads and marks the
// prototype), and the fields of new records from the loaded prototype.
Prototypes PrototypesOf(gamedata::CProSet& prototypes);

// Walks every object of every present elevation, inventory entries included,
// and loads its prototype marked as used, logging each record
// ("CHECK: Object Num:1 Child Count:0"); an object with prototype index 0 is
// logged as an error and skipped. `progress` is called once per record.
void LoadMapPrototypes(const CMap& map, CObjSet& objects, gamedata::CProSet& prototypes, const gamedata::CLog& log,
                       const std::function<void()>& progress);
void LoadMapPrototypes(MapDocument& document, gamedata::CProSet& prototypes, const gamedata::CLog& log,
                       const std::function<void()>& progress);

// Marks as used exactly the prototypes the map's records (inventory entries
// included) use now, quietly, after placements and deletions: the palette's
// "Map" mode lists what is in use.
void MarkMapPrototypes(const MapDocument& document, gamedata::CProSet& prototypes);

}  // namespace zorvil::mapdoc
