/*
 * Connects the prototype set to map documents, through look-up callbacks that query it on demand
 * and a walk over a map's records that loads what they name.
 */
#include "core/MapPrototypes.h"

#include <string>

#include "core/Mdi.h"
#include "gamedata/Log.h"
#include "gamedata/ProSet.h"

namespace zorvil::core {

// Both callbacks keep a reference to the main window, so it must outlive the returned object.
mapdoc::Prototypes PrototypesOf(TfrmMDI& mdi) {
  mapdoc::Prototypes prototypes;
  prototypes.subtype = [&mdi](uint32_t type, uint32_t index) -> std::optional<uint32_t> {
    // Fetched at every call, so the callbacks may be made before the set exists.
    gamedata::CProSet* proSet = mdi.ProSet();
    if (proSet == nullptr) return std::nullopt;
    return proSet->FindProSubtype(type, index);
  };
  prototypes.fields = [&mdi](uint32_t type, uint32_t index) {
    mapdoc::ProtoFields fields;
    gamedata::CProSet* proSet = mdi.ProSet();
    if (proSet == nullptr) return fields;
    // False loads without the in-use mark that LoadMapPrototypes sets.
    proSet->LoadPro(type, index, false);
    // Without an element the defaults go back unchanged.
    if (const gamedata::CPro* pro = proSet->Element(type, index)) {
      fields.fidLow = pro->FidLow();
      fields.flags = pro->Flags();
      fields.aiPacket = pro->AiPacket();
      fields.team = pro->Team();
      fields.maxHitPoints = pro->MaxHitPoints();
    }
    return fields;
  };
  return prototypes;
}

void LoadMapPrototypes(mapdoc::CObjSet& objects, gamedata::CProSet& proSet, const gamedata::CLog& log,
                       const std::function<void()>& step) {
  for (int elevation = 0; elevation < objects.ElevationCount(); ++elevation) {
    uint32_t objectNumber = 0;
    uint32_t inventoryLeft = 0;
    for (std::optional<mapdoc::RecordPos> record = objects.First(elevation, objectNumber); record;
         record = objects.Next(objectNumber, inventoryLeft, elevation)) {
      log.Write("CHECK: Object Num:" + std::to_string(objectNumber) + " Child Count:" + std::to_string(inventoryLeft));
      // GetProtoId takes no position: it relies on the record First or Next has just reached.
      const mapdoc::TypedId proto = objects.GetProtoId();
      if (proto.index != 0) {
        proSet.LoadPro(proto.type, proto.index, true);
      } else {
        log.Write("[Error] Incorrect object ID for loaded PRO file of object num:" + std::to_string(objectNumber) +
                  ", ObjID:" + std::to_string(proto.index) + "\n");
      }
      // Runs for index 0 too, and may be empty.
      if (step) step();
    }
  }
}

}  // namespace zorvil::core
