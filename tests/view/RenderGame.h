#pragma once
// A small game for rendering tests, the render command's tests and the
// benchmarks, written into a folder with the gamekit writers: a palette, the
// art and prototype lists, PRO files for the prototypes whose subtype sets a
// record's length, solid-colour FRM sprites (each of its own palette index, so
// a pixel tells which sprite drew it) and the editor's markers.
//
// Every sprite is a solid rectangle; objects and markers have their sizes and
// shifts here so that tests can compute where they land.

#include <filesystem>
#include <string>
#include <vector>

#include "gamekit/FrmWriter.h"
#include "gamekit/MapBuilder.h"
#include "gamekit/PalWriter.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"
#include "sprites/Markers.h"
#include "support/TestSupport.h"

namespace zorvil::testing::render {

// Tile numbers of the tile list.
inline constexpr uint16_t kFloorTile = 2;
inline constexpr uint16_t kRoofTile = 3;
inline constexpr uint16_t kTileEntries = 4;  // grid000, grid001, floor, roof

// Palette indexes of the sprites.
inline constexpr uint8_t kFloorIndex = 10;
inline constexpr uint8_t kRoofIndex = 20;
inline constexpr uint8_t kSceneryIndex = 30;
inline constexpr uint8_t kItemIndex = 40;
inline constexpr uint8_t kCritterIndex = 50;
inline constexpr uint8_t kWallIndex = 60;
inline constexpr uint8_t kMiscIndex = 70;
inline constexpr uint8_t kHexIndex = 79;
// Marker index of the intrface slot s (7 to 19): 80 + s.
inline constexpr uint8_t MarkerIndex(int slot) { return static_cast<uint8_t>(80 + slot); }

// Object sprites: size and direction-0 shift.
struct SpriteSpec {
  const char* path;
  uint16_t width;
  uint16_t height;
  int16_t shiftX;
  int16_t shiftY;
  uint8_t index;
};
inline constexpr SpriteSpec kScenerySprite{"art\\scenery\\tree.frm", 20, 30, 3, -2, kSceneryIndex};
inline constexpr SpriteSpec kItemSprite{"art\\items\\crate.frm", 10, 10, 0, 0, kItemIndex};
inline constexpr SpriteSpec kCritterSprite{"art\\critters\\hmguardaa.frm", 12, 20, 0, 0, kCritterIndex};
inline constexpr SpriteSpec kWallSprite{"art\\walls\\wall.frm", 16, 40, 0, 0, kWallIndex};
inline constexpr SpriteSpec kMiscSprite{"art\\misc\\misc.frm", 8, 8, 0, 0, kMiscIndex};
// Markers: 32 x 16, shifted (0, 8) so that they sit centred on their hex.
inline constexpr int kMarkerWidth = 32;
inline constexpr int kMarkerHeight = 16;

// Prototype numbers. Scenery 1 is a plain (generic) scenery object; the rest
// are the blocker prototypes. Items 1 is a misc item.
inline constexpr uint32_t kTreeProto = 1;
inline constexpr uint32_t kCrateProto = 1;
inline constexpr uint32_t kCritterProto = 1;
inline constexpr uint32_t kWallProto = 1;
inline constexpr uint32_t kMiscProto = 1;

// Art identifiers of the objects (art index 0 of each list).
inline constexpr uint32_t kTreeFid = 0x02000000;
inline constexpr uint32_t kCrateFid = 0x00000000;
inline constexpr uint32_t kCritterFid = 0x01000000;  // entry 0, animation "aa", all directions
inline constexpr uint32_t kWallFid = 0x03000000;
inline constexpr uint32_t kMiscFid = 0x05000000;

inline std::vector<uint8_t> SolidFrm(int w, int h, uint8_t index, int16_t shiftX = 0, int16_t shiftY = 0) {
  gamekit::FrmSprite sprite;
  sprite.shiftX[0] = shiftX;
  sprite.shiftY[0] = shiftY;
  sprite.directions.push_back({gamekit::SolidFrame(uint16_t(w), uint16_t(h), index)});
  return gamekit::WriteFrm(sprite);
}

inline std::filesystem::path Loose(const std::filesystem::path& dir, std::string gamePath) {
  for (char& c : gamePath) {
    if (c == '\\') c = '/';
  }
  return dir / gamePath;
}

// A palette whose entries all differ and none but entry 0 is black.
inline gamekit::PalEntries TestPalette() {
  gamekit::PalEntries entries{};
  for (int i = 1; i < 256; ++i) {
    entries[size_t(i)] = {uint8_t(1 + i % 50), uint8_t(1 + (i * 7) % 50), uint8_t(1 + (i / 50) * 10)};
  }
  return entries;
}

// The lines of a prototype list of `count` entries, "00000001.pro" and so on.
inline std::vector<std::string> ProtoList(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%08d.pro", i);
    lines.push_back(name);
  }
  return lines;
}

inline std::string ProtoPath(const char* type, uint32_t number) {
  char name[16];
  std::snprintf(name, sizeof name, "%08u.pro", number);
  return std::string("proto\\") + type + "\\" + name;
}

// Writes the game into `dir` (used as start or data folder).
inline void WriteRenderGame(const std::filesystem::path& dir) {
  const auto put = [&](const std::string& gamePath, const auto& bytes) { WriteFile(Loose(dir, gamePath), bytes); };
  put("color.pal", gamekit::PalBytes(TestPalette()));

  put("art\\tiles\\tiles.lst", gamekit::LstText({"grid000.frm", "grid001.frm", "floor.frm", "roof.frm"}));
  put("art\\tiles\\floor.frm", SolidFrm(80, 36, kFloorIndex));
  put("art\\tiles\\roof.frm", SolidFrm(80, 36, kRoofIndex));
  put("art\\tiles\\grid000.frm", SolidFrm(80, 36, 1));
  put("art\\tiles\\grid001.frm", SolidFrm(80, 36, 2));  // tile 1: never drawn

  put("art\\scenery\\scenery.lst", gamekit::LstText({"tree.frm"}));
  put("art\\items\\items.lst", gamekit::LstText({"crate.frm"}));
  put("art\\critters\\critters.lst", gamekit::LstText({"hmguard,11,1"}));
  put("art\\walls\\walls.lst", gamekit::LstText({"wall.frm"}));
  put("art\\misc\\misc.lst", gamekit::LstText({"misc.frm"}));
  for (const SpriteSpec& s : {kScenerySprite, kItemSprite, kCritterSprite, kWallSprite, kMiscSprite}) {
    put(s.path, SolidFrm(s.width, s.height, s.index, s.shiftX, s.shiftY));
  }

  // The markers, found by bare file name in this folder.
  for (const sprites::MarkerFile& m : sprites::kMarkerFiles) {
    const uint8_t index = m.slot == 15 ? kHexIndex : MarkerIndex(m.slot);
    put(m.file, SolidFrm(kMarkerWidth, kMarkerHeight, index, 0, kMarkerHeight / 2));
  }

  // Prototypes: the lists reach the blocker numbers; PRO files where a subtype is needed.
  put("proto\\items\\items.lst", gamekit::LstText(ProtoList(1)));
  put(ProtoPath("items", kCrateProto), gamekit::ProBuilder(0, kCrateProto).Subtype(5).Bytes());
  put("proto\\critters\\critters.lst", gamekit::LstText(ProtoList(1)));
  put("proto\\scenery\\scenery.lst", gamekit::LstText(ProtoList(344)));
  for (const uint32_t n : {kTreeProto, 49u, 67u, 128u, 141u, 344u}) {
    put(ProtoPath("scenery", n), gamekit::ProBuilder(2, n).Subtype(5).Bytes());
  }
  put("proto\\walls\\walls.lst", gamekit::LstText(ProtoList(622)));
  put("proto\\misc\\misc.lst", gamekit::LstText(ProtoList(24)));
}

// Objects of the game, ready for a map.
inline gamekit::MapObject Tree() {
  return gamekit::MapObject::Scenery(gamekit::ScenerySubtype::Generic, kTreeProto).Frm(kTreeFid);
}
inline gamekit::MapObject Crate() {
  return gamekit::MapObject::Item(gamekit::ItemSubtype::Misc, kCrateProto).Frm(kCrateFid);
}
inline gamekit::MapObject Critter() { return gamekit::MapObject::Critter(kCritterProto).Frm(kCritterFid); }
inline gamekit::MapObject Wall() { return gamekit::MapObject::Wall(kWallProto).Frm(kWallFid); }
inline gamekit::MapObject Misc() { return gamekit::MapObject::Misc(kMiscProto).Frm(kMiscFid); }
// A blocker of the given prototype (scenery 49, 67, 128, 141, 344; walls 621, 622; misc 5, 12), drawn as its marker.
inline gamekit::MapObject Blocker(uint32_t type, uint32_t number) {
  if (type == 2) return gamekit::MapObject::Scenery(gamekit::ScenerySubtype::Generic, number).Frm(kTreeFid);
  if (type == 3) return gamekit::MapObject::Wall(number).Frm(kWallFid);
  return gamekit::MapObject::Misc(number).Frm(kMiscFid);
}

// ---- The palette game: the render game with longer lists and pictures of
// chosen sizes, for the object palette's tests and benchmark.

inline constexpr int kPaletteTileEntries = 3000;  // entries 4 and up repeat the floor picture

// Scenery art list entries and their pictures.
inline constexpr uint8_t kWideIndex = 31;
inline constexpr uint8_t kTallIndex = 32;
inline constexpr uint8_t kSmallIndex = 33;
inline constexpr uint8_t kSixIndex = 34;
inline constexpr uint8_t kBagIndex = 41;
inline constexpr uint8_t kBadImageIndex = 99;
inline constexpr SpriteSpec kWideSprite{"art\\scenery\\wide.frm", 200, 100, 0, 0, kWideIndex};
inline constexpr SpriteSpec kTallSprite{"art\\scenery\\tall.frm", 50, 124, 0, 0, kTallIndex};
inline constexpr SpriteSpec kSmallSprite{"art\\scenery\\small.frm", 30, 20, 0, 0, kSmallIndex};
inline constexpr SpriteSpec kSixSprite{"art\\scenery\\six.frm", 40, 40, 0, 0, kSixIndex};  // six directions
inline constexpr SpriteSpec kBagSprite{"art\\inven\\bag.frm", 16, 12, 0, 0, kBagIndex};
inline constexpr int kBadImageSide = 24;

// Scenery prototypes: 1 the tree, 2 wide, 3 tall, 4 small, 5 six directions,
// 6 a picture whose file is missing, 7 a sprite number beyond the art list,
// 8 no PRO file; 9 to 48 cycle through the tree, wide, tall, small and six.
inline constexpr uint32_t kWideProto = 2;
inline constexpr uint32_t kTallProto = 3;
inline constexpr uint32_t kSmallProto = 4;
inline constexpr uint32_t kSixProto = 5;
inline constexpr uint32_t kMissingArtProto = 6;
inline constexpr uint32_t kBeyondListProto = 7;
inline constexpr uint32_t kNoFileProto = 8;
inline constexpr uint32_t kLastPictureProto = 48;
// Item prototypes: 1 the crate (no inventory picture), 2 the bag, 3 an inventory picture beyond the list.
inline constexpr uint32_t kBagProto = 2;
inline constexpr uint32_t kBadInvenProto = 3;

inline std::vector<uint8_t> SixDirectionFrm(int w, int h, uint8_t index) {
  gamekit::FrmSprite sprite;
  for (int d = 0; d < 6; ++d) sprite.directions.push_back({gamekit::SolidFrame(uint16_t(w), uint16_t(h), index)});
  return gamekit::WriteFrm(sprite);
}

inline void WritePaletteGame(const std::filesystem::path& dir) {
  WriteRenderGame(dir);
  const auto put = [&](const std::string& gamePath, const auto& bytes) { WriteFile(Loose(dir, gamePath), bytes); };

  std::vector<std::string> tiles{"grid000.frm", "grid001.frm", "floor.frm", "roof.frm"};
  tiles.resize(kPaletteTileEntries, "floor.frm");
  put("art\\tiles\\tiles.lst", gamekit::LstText(tiles));

  put("art\\scenery\\scenery.lst",
      gamekit::LstText({"tree.frm", "wide.frm", "tall.frm", "small.frm", "six.frm", "missing.frm"}));
  for (const SpriteSpec& s : {kWideSprite, kTallSprite, kSmallSprite})
    put(s.path, SolidFrm(s.width, s.height, s.index));
  put(kSixSprite.path, SixDirectionFrm(kSixSprite.width, kSixSprite.height, kSixSprite.index));
  const auto scenery = [&](uint32_t n, uint32_t artIndex) {
    put(ProtoPath("scenery", n), gamekit::ProBuilder(2, n).Subtype(5).Fid(0x02000000 | artIndex).Bytes());
  };
  for (uint32_t n = kWideProto; n <= kMissingArtProto; ++n) scenery(n, n - 1);
  scenery(kBeyondListProto, 999);
  for (uint32_t n = 9; n <= kLastPictureProto; ++n) scenery(n, n % 5);

  put("art\\inven\\inven.lst", gamekit::LstText({"bag.frm"}));
  put(kBagSprite.path, SolidFrm(kBagSprite.width, kBagSprite.height, kBagSprite.index));
  put("proto\\items\\items.lst", gamekit::LstText(ProtoList(3)));
  put(ProtoPath("items", kBagProto), gamekit::ProBuilder(0, kBagProto).Subtype(1).InvenFid(0x06000000).Bytes());
  put(ProtoPath("items", kBadInvenProto),
      gamekit::ProBuilder(0, kBadInvenProto).Subtype(5).InvenFid(0x06000007).Bytes());

  // The critter's animation in all six directions, so that its label shows that critters never carry the count.
  put(kCritterSprite.path, SixDirectionFrm(kCritterSprite.width, kCritterSprite.height, kCritterSprite.index));
  put(ProtoPath("critters", kCritterProto), gamekit::ProBuilder(1, kCritterProto).Fid(kCritterFid).Bytes());

  // Shown for pictures that cannot be loaded; found by bare name in the game folder.
  put(sprites::kBadImageFile, SolidFrm(kBadImageSide, kBadImageSide, kBadImageIndex));
}

// ---- The missing-art game: the render game where some art is absent, as in
// games installed with part of their art.

// Scenery prototype 2: its art list entry "ghost.frm" has no file.
inline constexpr uint32_t kGhostProto = 2;
inline constexpr uint32_t kGhostFid = 0x02000001;
// Tile 4: its list entry "hole.frm" has no file.
inline constexpr uint16_t kHoleTile = 4;

inline void WriteMissingArtGame(const std::filesystem::path& dir) {
  WriteRenderGame(dir);
  const auto put = [&](const std::string& gamePath, const auto& bytes) { WriteFile(Loose(dir, gamePath), bytes); };
  put("art\\tiles\\tiles.lst", gamekit::LstText({"grid000.frm", "grid001.frm", "floor.frm", "roof.frm", "hole.frm"}));
  put("art\\scenery\\scenery.lst", gamekit::LstText({"tree.frm", "ghost.frm"}));
  put(ProtoPath("scenery", kGhostProto), gamekit::ProBuilder(2, kGhostProto).Subtype(5).Fid(kGhostFid).Bytes());
}

inline gamekit::MapObject Ghost() {
  return gamekit::MapObject::Scenery(gamekit::ScenerySubtype::Generic, kGhostProto).Frm(kGhostFid);
}

}  // namespace zorvil::testing::render
