#pragma once
// Loading the prototypes a map uses, and the prototype look-ups the map
// document is given.

#include <functional>

#include "mapdoc/ObjSet.h"
#include "mapdoc/Prototypes.h"

namespace zorvil::gamedata {
class CLog;
class CProSet;
}  // namespace zorvil::gamedata

namespace zorvil::core {

class TfrmMDI;

// Subtypes and new-record fields from the main window's prototype set (none
// while it does not exist).
mapdoc::Prototypes PrototypesOf(TfrmMDI& mdi);

// Walks every object of every present elevation, inventory entries included,
// and loads its prototype marked in use; `step` is called after each record.
// Log lines per record: "CHECK: Object Num:N Child Count:M", and for a
// prototype index 0 "[Error] Incorrect object ID for loaded PRO file of object
// num:N, ObjID:0" followed by an empty line.
void LoadMapPrototypes(mapdoc::CObjSet& objects, gamedata::CProSet& proSet, const gamedata::CLog& log,
                       const std::function<void()>& step);

}  // namespace zorvil::core
