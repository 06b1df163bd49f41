// The operations the tools and the inventory editor share.
#include "editing/ToolResources.h"

#include "editing/Undo.h"
#include "gamedata/Log.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapdoc/EditScope.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::editing {

std::string ObjectName(const ToolResources& res, int kind, uint32_t number) {
  if (res.messages == nullptr) return {};
  const gamedata::CPro* pro = res.sources.protos.Element(uint32_t(kind), number);
  if (pro == nullptr) return {};
  return res.messages->GetMsg(uint32_t(kind), pro->NameMsg());
}

void WriteDeleteSnapshot(const ToolResources& res, mapdoc::EditScope& edit) {
  if (const std::optional<std::string> error = WriteUndoSnapshot(res.doc, res.undoFile)) {
    // The deletion happens all the same; a later restore finds no snapshot.
    if (res.log != nullptr) res.log->Write("Cannot write undofile: " + *error);
  }
  edit.KeepDeleteSnapshot();
}

}  // namespace zorvil::editing
