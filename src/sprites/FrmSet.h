#pragma once
// CFrmSet: the sprite cache. One slot for every sprite the game's art lists
// can name, filled from its FRM file on first use and kept for the life of
// the main window; the rules that turn an object's art identifier into a file
// and a slot (critter animation files included); the editor's marker sprites;
// the loading of everything an opened map shows; and which prototypes are
// drawn as blocker markers.
//
// Slots by type (the art list of the type has `entries` lines):
//   0 items, 2 scenery, 3 walls, 4 tiles, 5 misc, 6 inven: entries + 1, the art index
//   1 critters: (entries + 1) x 216, one per (list index, animation suffix)
//   7 intrface: entries + 1 but at least 20; slots 7 to 19 hold the markers
// A slot's CFrame is made when the slot is first loaded; asking for a slot
// that was never loaded, or one outside the arrays, gives an empty sprite that
// draws nothing.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/MapTypes.h"
#include "mapdoc/TileSet.h"
#include "sprites/Frame.h"
#include "sprites/Markers.h"

namespace zorvil::gamedata {
class CListFiles;
}
namespace zorvil::mapdoc {
class CObjSet;
}

namespace zorvil::sprites {

class CFrmSet {
 public:
  // Art types (kCritters, kTiles, kIntrface, ...), each with an array of sprites.
  using enum gamedata::ObjectType;
  static constexpr uint32_t kTypeCount = gamedata::kArtTypeCount;
  // Suffix positions 1 to 215 of a critter list entry; position 0 holds an
  // animation file whose suffix is not in the list.
  static constexpr size_t kCritterSlotsPerEntry = 216;
  static constexpr size_t kMarkerSlotCount = 20;

  // Blocker kinds, also the visibility flags of their marker layers.
  static constexpr int kNotBlocker = 0;
  static constexpr int kExitGridBlocker = 7;
  static constexpr int kSaiBlocker = 8;
  static constexpr int kWallBlocker = 9;
  static constexpr int kSceneryBlocker = 10;
  static constexpr int kLightBlocker = 11;
  static constexpr int kScrollBlocker = 12;
  static constexpr int kSelfBlockZone = 13;  // every object that blocks its hex
  static constexpr int kObjectHex = 18;      // the object-hex mark on the hex grid

  // Marker slots in the intrface array that have no blocker kind of their own.
  static constexpr size_t kHexGridSlot = 15;
  static constexpr size_t kHexCursorSlot = 19;

  // Called with the progress count: 0 when a map's art starts loading, then
  // after each roof tile and each object. The editor hands it to the progress
  // window and lets pending window messages through.
  using ProgressCallback = std::function<void(int count)>;

  // Sizes the arrays from the art lists. `colours` are the palette's colours
  // (CPal::Colors()); markers and "badimage.frm" not found by the game file
  // lookup are read from `markerFolder` (empty: nowhere else).
  CFrmSet(gamedata::CUtilites& utilites, const gamedata::CLog& log, const gamedata::CListFiles& lists,
          const ColourTable& colours, std::filesystem::path markerFolder = ::zorvil::sprites::MarkerFolder());
  ~CFrmSet();
  CFrmSet(const CFrmSet&) = delete;
  CFrmSet& operator=(const CFrmSet&) = delete;

  // True only when the arrays could not be made.
  bool Failed() const { return m_failed; }

  // Clears the in-use marks and counters of types 0 to 6; the markers keep theirs.
  void ResetUsage();

  // Marks the slot in use when `countAsUse` (the type's counter grows the first
  // time) and, unless its sprite is loaded already, loads the FRM file at
  // `path` into it. A type or slot outside the arrays is ignored. A bare file
  // name (no folder) not found by the game file lookup is read from the marker
  // folder. Log lines: "Cannot open file ...", "Load FRM file ...", "Failed to
  // init FRM file ...".
  void LoadSprite(const std::string& path, uint32_t type, size_t slot, bool countAsUse);

  // Tile number n of the tile list, counted as in use: what the tile layers
  // ask for before they store a tile. A number outside the list is ignored.
  void LoadTileSprite(uint16_t n);
  // LoadTileSprite as the tile layers' hook.
  mapdoc::CTileSet::SpriteLoader TileSpriteLoader();

  // The first part of LoadMapArt, begun early: marks and queues the marker
  // sprites and the sprite of every floor and roof tile, and starts reading
  // them on a helper thread while the caller goes on (with the map's
  // prototypes, say). Until LoadMapArt for the same tiles finishes it, the
  // frames queued are the helper's: any other load, ResetUsage or a new start
  // first stops it. Nothing is logged before LoadMapArt.
  void StartMapArt(const mapdoc::CTileSet& tiles);

  // Loads the marker sprites, the sprite of every floor and roof tile and of
  // every object of every present elevation (inventory entries included), all
  // counted as in use. Roof numbers outside the tile list are logged
  // ("WARNING: Roof tile ID ...") and skipped; floor numbers and object art
  // indexes outside their lists are logged likewise and skipped. The files
  // are read on two threads where the machine has them (the second through a
  // side lookup of its own); the log lines come in the order of the walk.
  // After StartMapArt for the same tiles, the tiles' part is not walked again.
  void LoadMapArt(const mapdoc::CTileSet& tiles, mapdoc::CObjSet& objects, const ProgressCallback& progress = {});

  // Turns a critter's path "art\critters\" + list entry into its animation
  // file's path and `slot` (the entry's list index on entry) into the slot of
  // (list index, suffix). The critter art identifier `frmId` carries the list
  // index in bits 0-11, the weapon code in 12-15, the animation code in 16-23
  // and the direction code in 28-30. Shows a message box (caption "Zorvil")
  // for an entry whose alias is not a number, for codes without animation
  // letters (both: path emptied, false returned: the object is ignored) and
  // for a suffix that is not a known one (the path keeps it; the slot becomes
  // the entry's position-0 slot).
  bool CritterArtPath(std::string& path, uint32_t frmId, size_t& slot);

  // The cache slot of a critter art identifier, as CritterArtPath gives it for
  // the object's own list entry, without message boxes; nullopt when the
  // object is ignored (index outside the list, bad entry, no animation letters).
  std::optional<size_t> CritterSlot(uint32_t frmId);

  // Loads the sprite of one object's art identifier, counted as in use, as
  // LoadMapArt does for every object of a map: for an object placed or first
  // picked after the map was loaded. Quietly false for an identifier outside
  // the art lists or a critter entry that CritterSlot ignores; otherwise
  // whether the sprite is loaded now.
  bool LoadObjectArt(uint32_t frmId);

  // The blocker kind of a prototype (object type, prototype number): 7 to 12, or 0.
  static int BlockerKind(uint32_t type, uint32_t protoNumber);
  // The marker's slot in the intrface array for a blocker kind (7 to 13, 18),
  // the variant for objects that let shots or light through; nullopt for other kinds.
  static std::optional<size_t> MarkerSprite(int kind, bool variant);

  // The two animation letters of a weapon code and an animation code, or
  // nullopt when the codes name no animation.
  static std::optional<std::array<char, 2>> CritterSuffixLetters(uint32_t weaponCode, uint32_t animationCode);

  // The sprite of a slot; an empty, not loaded sprite for a slot never loaded or outside the arrays.
  const CFrame& Frame(uint32_t type, size_t slot) const;
  // Number of slots of a type (0 for types above 7).
  size_t SlotCount(uint32_t type) const;
  bool InUse(uint32_t type, size_t slot) const;
  // How many slots of the type are marked in use.
  int UsedCount(uint32_t type) const { return type < kTypeCount ? m_usedCount[type] : 0; }

  // The placeholder drawn for an object whose sprite is missing (PlaceholderFrm in the marker colours).
  const CFrame& Placeholder() const { return m_placeholder; }

  // A number that changes with every attempt to load a sprite into a slot,
  // never the same for two caches: whatever keeps what it learnt from the
  // sprites (sizes, which are loaded, the sprites themselves) knows by a
  // changed number that it must look again.
  uint64_t ArtGeneration() const { return m_artGeneration; }

  const std::filesystem::path& MarkerFolderPath() const { return m_markerFolder; }
  // The file lookup the cache loads through (ArtPath of list entries).
  gamedata::CUtilites& Utilites() { return m_utilites; }

 private:
  // The suffix position (1 to 215, 0 when not in the list) of the codes of an
  // identifier, or -1 when they name no animation.
  int SuffixPosition(uint32_t frmId);
  // What a critter list entry says about its alias: none, a list index, or bad.
  struct Alias {
    enum Kind : uint8_t { Unknown, None, Index, Bad } kind = Unknown;
    uint32_t index = 0;
  };
  const Alias& AliasOf(size_t listIndex);
  static Alias ParseAlias(const std::string& entry);
  static bool UsesAlias(uint32_t animationCode);

  // Marks the slot (see LoadSprite) and gives its sprite when that still needs
  // loading, else nullptr. nullptr too for a slot outside the arrays.
  // A slot whose sprite is `beingRead` is only marked (nullptr).
  CFrame* MarkSlot(uint32_t type, size_t slot, bool countAsUse, bool beingRead = false);
  void LoadInto(CFrame& frame, const std::string& path);
  // Where a sprite's file is looked for when the game's files lack it: the
  // marker folder for a bare file name, nowhere (empty) for a game path.
  std::filesystem::path FallbackFolder(const std::string& path) const;
  // A map's art being read (StartMapArt to the end of LoadMapArt).
  class ArtReading;
  // Ends a map's art started and not finished: the files read so far are
  // logged, the rest stay unread (and are queued again by the next LoadMapArt).
  void StopMapArt();
  void LoadMarkers();

  gamedata::CUtilites& m_utilites;
  // The helper thread's lookup on the same folders, made at the first map's art and kept.
  std::unique_ptr<gamedata::CUtilites> m_sideFiles;
  std::unique_ptr<ArtReading> m_reading;
  const gamedata::CLog& m_log;
  const gamedata::CListFiles& m_lists;
  ColourTable m_colours;
  ColourTable m_markerColours;  // MarkerColourTable(m_colours), worked out once per palette
  std::filesystem::path m_markerFolder;
  bool m_failed = true;

  std::array<std::vector<std::unique_ptr<CFrame>>, kTypeCount> m_frames;
  std::array<int, kTypeCount> m_usedCount{};
  uint64_t m_artGeneration = 0;
  CFrame m_empty;
  CFrame m_placeholder;

  std::vector<Alias> m_aliases;            // by critter list index
  std::vector<int16_t> m_suffixPositions;  // by (weapon, animation, direction) code; -2 not yet known
};

}  // namespace zorvil::sprites
