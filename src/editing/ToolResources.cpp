// The operations the tools and the inventory editor share.
#include "editing/ToolResources.h"

#include "editing/Undo.h"
#include "gamedata/Log.h"
#include "gamedata/MapTypes.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapdoc/EditScope.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"
#include "view/ObjectLook.h"

namespace zorvil::editing {

std::string ObjectName(const ToolResources& res, int kind, uint32_t number) {
  if (res.messages == nullptr) return {};
  const gamedata::CPro* pro = res.sources.protos.Element(uint32_t(kind), number);
  if (pro == nullptr) return {};
  // The kind chooses both the prototype and the message set; the text's number comes from the
  // prototype, not from `number`.
  return res.messages->GetMsg(uint32_t(kind), pro->NameMsg());
}

void WriteDeleteSnapshot(const ToolResources& res, mapdoc::EditScope& edit) {
  // Takes the document as it stands now, so this must be called before anything is deleted.
  if (const std::optional<std::string> error = WriteUndoSnapshot(res.doc, res.undoFile)) {
    // The deletion happens all the same; a later restore finds no snapshot.
    if (res.log != nullptr) res.log->Write("Cannot write undofile: " + *error);
  }
  // Runs after a failed write too, when WriteUndoSnapshot has already tried to remove the older
  // file.
  edit.KeepDeleteSnapshot();
}

void LoadCritterArt(const ToolResources& res, uint32_t frmId) {
  sprites::CFrmSet& frames = res.sources.frames;
  if (gamedata::ArtType(frmId) != sprites::CFrmSet::kCritters) return;
  const std::optional<size_t> slot = frames.CritterSlot(frmId);
  // An id without a slot is skipped, and a slot already in use is not loaded again, so callers can
  // ask before every lookup.
  if (slot && !frames.InUse(sprites::CFrmSet::kCritters, *slot)) frames.LoadObjectArt(frmId);
}

const sprites::CFrame* ObjectSprite(const ToolResources& res, const mapdoc::RecordView& record) {
  const view::ObjectFields object = view::ObjectFields::Of(record);
  // Must come before the lookup below, which reads the same frame set.
  LoadCritterArt(res, object.frmId);
  return view::ObjectSprite(res.sources.frames, object);
}

std::optional<view::ObjectLook> PickLook(const ToolResources& res, const mapdoc::RecordView& record) {
  const view::ObjectFields object = view::ObjectFields::Of(record);
  const view::ViewState& view = res.view;
  // Tested before the art is loaded, so a hidden critter costs no load.
  if (!view::ObjectShown(object, view)) return std::nullopt;
  LoadCritterArt(res, object.frmId);
  return view::LookOf(res.sources.frames, object, view.Visible(view::kShowPlaceholders));
}

}  // namespace zorvil::editing
