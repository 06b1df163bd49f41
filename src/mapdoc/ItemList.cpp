/*
 * Walks the objects of each present elevation through the document's shared object cursor: First
 * and Next move it, and the getters then read the object it stands on.
 */
#include "mapdoc/ItemList.h"

namespace zorvil::mapdoc {

std::string ItemListText(MapDocument& document, gamedata::CProSet& prototypes, const gamedata::CMsg& messages) {
  std::string text;
  if (!document.HasMap()) return text;
  CObjSet& objects = document.Objects();
  for (int e = 0; e < CObjSet::kMaxElevations; ++e) {
    if (!document.Map().HasElevation(e)) continue;
    text += "------ Map Level: " + std::to_string(e) + " ------\r\n";
    uint32_t number = 0;
    uint32_t left = 0;
    for (auto pos = objects.First(e, number); pos; pos = objects.Next(number, left, e)) {
      const TypedId pid = objects.GetProtoId();
      if (pid.type != CObjSet::kItems) continue;
      if (prototypes.FindProSubtype(pid.type, pid.index) == gamedata::kContainer) continue;
      const uint32_t amount = objects.GetAmount();
      // An inventory entry with amount 0 is listed as "Ground" too; amount 3 gives "x3" and a tab.
      text += objects.IsInventoryEntry() && amount != 0 ? "x" + std::to_string(amount) + "\t" : std::string("Ground\t");
      prototypes.LoadPro(pid.type, pid.index, false);
      const gamedata::CPro* pro = prototypes.Element(pid.type, pid.index);
      // An item whose prototype is not loaded keeps its line, with nothing after the tab.
      if (pro && pro->Loaded()) text += messages.GetMsg(pid.type, pro->NameMsg());
      text += "\r\n";
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace zorvil::mapdoc
