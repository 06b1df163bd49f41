#pragma once
// What the editing classes work on: the map document, the renderer, the shared
// game resources, the message texts for the names of picked objects, the log
// and the deletion snapshot's file; and the few operations on them that the
// tools and the inventory editor share.

#include <cstdint>
#include <filesystem>
#include <string>

#include <optional>

#include "view/Palette.h"

namespace zorvil::gamedata {
class CLog;
class CMsg;
}  // namespace zorvil::gamedata
namespace zorvil::mapdoc {
class EditScope;
class MapDocument;
}  // namespace zorvil::mapdoc
namespace zorvil::mapdoc {
class RecordView;
}
namespace zorvil::sprites {
class CFrame;
}
namespace zorvil::view {
class CMapRenderer;
struct ViewState;
struct ObjectLook;
}

namespace zorvil::editing {

// The map document, the renderer (redraws and the primitives the previews
// draw with), the view state the map window owns (the tools scroll and zoom it), the shared game resources, the message
// texts for the names of picked objects, the log for the selection report and the deletion snapshot's file (messages
// and log may be null).
struct ToolResources {
  mapdoc::MapDocument& doc;
  view::CMapRenderer& renderer;
  view::ViewState& view;
  view::PaletteSources sources;
  const gamedata::CMsg* messages = nullptr;
  const gamedata::CLog* log = nullptr;
  std::filesystem::path undoFile;
};

// The name of prototype `number` of object type `kind` from the message
// texts; empty without messages or prototype.
std::string ObjectName(const ToolResources& res, int kind, uint32_t number);

// Delete, Cut and the removal of an inventory entry: the map as it stands goes
// to the deletion snapshot, which stays available after `edit`. A snapshot that
// cannot be written is logged; the deletion goes on all the same.
void WriteDeleteSnapshot(const ToolResources& res, mapdoc::EditScope& edit);

// A critter's animation sprite is loaded when it is first needed (and tried once).
void LoadCritterArt(const ToolResources& res, uint32_t frmId);
// The sprite a record is drawn with when its art is there (its frames and directions), or nullptr.
const sprites::CFrame* ObjectSprite(const ToolResources& res, const mapdoc::RecordView& record);
// How a record looks on the map as drawn, for picking and the band; nullopt
// when it is not shown (its layer hidden, or no art with placeholders hidden).
std::optional<view::ObjectLook> PickLook(const ToolResources& res, const mapdoc::RecordView& record);

}  // namespace zorvil::editing
