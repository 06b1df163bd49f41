#pragma once
// The properties window's game: the render game with a scripts list, the
// critter's name and description, and prototypes of the kinds whose records
// hold extra words (a weapon and a ladder). A map opened on it as the editor
// opens one, its prototypes loaded.

#include <memory>

#include "editing/PropertsModel.h"
#include "gamedata/Msg.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/MapPrototypes.h"
#include "view/GameSession.h"
#include "view/RenderGame.h"

namespace zorvil::editing::testing {

using gamekit::ItemSubtype;
using gamekit::MapBuilder;
using gamekit::MapObject;
using gamekit::ScenerySubtype;
namespace render = zorvil::testing::render;

inline constexpr uint32_t kWeaponProto = 2;  // items
inline constexpr uint32_t kLadderProto = 2;  // scenery, a ladder down
inline constexpr uint32_t kGuardName = 100;  // the critter's message number

inline void WritePropertsGame(const std::filesystem::path& dir) {
  render::WriteRenderGame(dir);
  const auto put = [&](const std::string& gamePath, const auto& bytes) {
    zorvil::testing::WriteFile(render::Loose(dir, gamePath), bytes);
  };
  put("scripts\\scripts.lst",
      gamekit::LstText({"guard.int ; Guards the gate  # local", "door.int;Opens the door", " plain.int "}));
  put("text\\english\\game\\pro_crit.msg",
      gamekit::MsgText({{kGuardName, "Guard", ""}, {kGuardName + 1, "A guard of the gate.", ""}}));
  put(render::ProtoPath("critters", render::kCritterProto),
      gamekit::ProBuilder(1, render::kCritterProto).NameMsg(kGuardName).Bytes());
  put("proto\\items\\items.lst", gamekit::LstText(render::ProtoList(2)));
  put(render::ProtoPath("items", kWeaponProto), gamekit::ProBuilder(0, kWeaponProto).Subtype(3).Bytes());
  put(render::ProtoPath("scenery", kLadderProto), gamekit::ProBuilder(2, kLadderProto).Subtype(3).Bytes());
}

inline MapObject Weapon() { return MapObject::Item(ItemSubtype::Weapon, kWeaponProto); }
inline MapObject Ladder() { return MapObject::Scenery(ScenerySubtype::LadderDown, kLadderProto); }

struct PropertsGame : render::GameSession {
  PropertsGame() : GameSession(WritePropertsGame), msg(std::make_unique<gamedata::CMsg>(utilites)) {}

  PropertiesSources Sources() const { return {lists.get(), msg.get(), protos.get()}; }

  // Loads the map with its record lengths from the game's prototypes; false when refused.
  bool Open(const MapBuilder& map) {
    doc = std::make_unique<mapdoc::MapDocument>(mapdoc::PrototypesOf(*protos));
    if (doc->LoadBytes(map.Bytes(), "test.map")) return false;
    mapdoc::LoadMapPrototypes(*doc, *protos, log, {});
    return true;
  }

  mapdoc::CObjSet& Objects() { return doc->Objects(); }
  // Selects the top-level object at walk position `index` of elevation 0.
  void Select(size_t index) { Objects().Select(TopLevel(index)); }
  void Deselect(size_t index) { Objects().Deselect(TopLevel(index)); }
  mapdoc::RecordPos TopLevel(size_t index) {
    std::vector<mapdoc::RecordPos> positions;
    Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) { positions.push_back(r.Pos()); });
    return positions.at(index);
  }
  // The document's bytes with every selection cleared, as Save writes them (the name field aside).
  std::vector<uint8_t> Saved() {
    doc->Objects().DeselectAll();
    return doc->Snapshot();
  }

  std::unique_ptr<gamedata::CMsg> msg;
  std::unique_ptr<mapdoc::MapDocument> doc;
};

}  // namespace zorvil::editing::testing
