#pragma once
// What the editing classes work on: the map document, the renderer, the shared
// game resources, the message texts for the names of picked objects, the log
// and the deletion snapshot's file; and the few operations on them that the
// tools and the inventory editor share.

#include <cstdint>
#include <filesystem>
#include <string>

#include "view/Palette.h"

namespace zorvil::gamedata {
class CLog;
class CMsg;
}  // namespace zorvil::gamedata
namespace zorvil::mapdoc {
class EditScope;
class MapDocument;
}  // namespace zorvil::mapdoc
namespace zorvil::view {
class CMapRenderer;
}

namespace zorvil::editing {

// The map document, the renderer (view state, redraws and the primitives the
// previews draw with), the shared game resources, the message texts for the
// names of picked objects, the log for the selection report and the deletion
// snapshot's file (messages and log may be null).
struct ToolResources {
  mapdoc::MapDocument& doc;
  view::CMapRenderer& renderer;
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

}  // namespace zorvil::editing
