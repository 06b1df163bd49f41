// PRO files: the input's first byte picks the object type; the rest is the
// file of that type's first prototype. It is loaded through the prototype
// set, its fields are read, and the map layer's view of it (subtype and the
// fields of a new record) is taken.

#include <string>

#include "FuzzSupport.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapPrototypes.h"

using namespace zorvil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const uint32_t type = in.U8() % gamedata::kProtoTypeCount;
  const std::string folder = std::string("proto\\") + gamedata::kListTypeNames[type] + "\\";
  fuzz::ScratchGame game;
  game.Put(folder + gamedata::kListTypeNames[type] + ".lst", std::string("00000001.pro\r\nmissing.pro\r\n"));
  game.Put(folder + "00000001.pro", in.Rest());
  const gamedata::CListFiles lists(game.Utilites());
  const gamedata::CLog log{std::filesystem::path()};
  gamedata::CProSet prototypes(game.Utilites(), lists, log);
  if (prototypes.Failed() || prototypes.ListCount(type) != 2) fuzz::Fail("the prototype tables");

  prototypes.LoadPro(type, 1, true);
  const gamedata::CPro* pro = prototypes.Element(type, 1);
  if (pro == nullptr || !pro->Loaded() || pro->ProData.size() != in.Rest().size()) fuzz::Fail("the PRO file's bytes");
  const uint32_t fields = pro->NameMsg() ^ pro->Fid() ^ pro->FidLow() ^ pro->Flags() ^ pro->Subtype() ^
                          pro->AiPacket() ^ pro->Team() ^ pro->InvenFidLow() ^ pro->MaxHitPoints();
  (void)fields;
  const std::optional<uint32_t> subtype = prototypes.FindProSubtype(type, 1);
  if (subtype.has_value() != pro->Holds(0x20, 4)) fuzz::Fail("a subtype without the bytes for one");
  if (prototypes.GetProSubtype(type, 1) != subtype.value_or(0)) fuzz::Fail("the two subtype reads disagree");

  // The missing prototype, index 0 and one past the list find nothing.
  for (uint32_t index : {0u, 2u, 3u, 0x10000u}) {
    prototypes.LoadPro(type, index, true);
    if (prototypes.FindProSubtype(type, index).has_value()) fuzz::Fail("a subtype of a prototype that is not there");
  }
  const mapdoc::Prototypes access = mapdoc::PrototypesOf(prototypes);
  if (access.subtype(type, 1) != subtype) fuzz::Fail("the map's subtype lookup");
  if (access.fields) (void)access.fields(type, 1);
  return 0;
}
