// The checks of the map as a whole: the objects section, the header's
// entrance and script, the tile layers and the script entries.
#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>

#include "drawing/Geometry.h"
#include "gamedata/Bytes.h"
#include "mapcheck/CheckContext.h"
#include "mapdoc/MapSettings.h"

namespace zorvil::mapcheck {

namespace {

using std::to_string;

// A setting's header word as the file holds it (the offsets are the map settings' own).
uint32_t Setting(const mapdoc::CMap& map, mapdoc::HeaderField field) {
  // Returns the raw unsigned word; a caller that wants a signed reading, such as the entrance hex,
  // casts it.
  return gamedata::ReadBE32(map.Header().data() + mapdoc::InfoOf(field).offset);
}

// Elevation and direction stay unsigned so that one upper-bound test also catches negative words:
// -1 reads as 4294967295. The hex is signed because the grid test and the messages take it so.
struct Entrance {
  int32_t hex;
  uint32_t elevation;
  uint32_t direction;
};
Entrance EntranceOf(const mapdoc::CMap& map) {
  return {int32_t(Setting(map, mapdoc::HeaderField::Entrance)), Setting(map, mapdoc::HeaderField::EntranceElevation),
          Setting(map, mapdoc::HeaderField::EntranceDirection)};
}
bool OnMap(const mapdoc::CMap& map, const Entrance& e) {
  // The range test comes first, so that the cast to int and HasElevation see only small numbers.
  return e.elevation < uint32_t(gamedata::ElevationSet::kMaxElevations) && map.HasElevation(int(e.elevation)) &&
         gamedata::HexNumberOnGrid(e.hex);
}
// Where a problem of the entrance is reported: its elevation and hex where they exist.
int ElevationOrNone(const mapdoc::CMap& map, const Entrance& e) {
  return e.elevation < 3 && map.HasElevation(int(e.elevation)) ? int(e.elevation) : kNoElevation;
}
// The hex under the middle of tile (x, y): where a tile's problem is shown.
int32_t HexUnderTile(int x, int y) {
  // Goes by way of the screen: the tile's corner, moved by half the tile image's width and height,
  // is turned back into a hex.
  const drawing::Point corner = drawing::TileToScreen(x, y);
  const drawing::Point hex =
      drawing::ScreenToHex(corner.x + drawing::kTileImageWidth / 2, corner.y + drawing::kTileImageHeight / 2, 0, 0);
  return gamedata::HexNumber(hex.x, hex.y);
}

// A hex off the grid is reported as none, so that an entrance problem never points at a place that
// does not exist.
int32_t HexOrNone(const Entrance& e) { return gamedata::HexNumberOnGrid(e.hex) ? e.hex : kNoHexGiven; }

}  // namespace

// The two tests are independent, and one map can fail both. With a total of 12 and elevations that
// hold 5 and 6, the first reports 12 against 11.
void CheckSectionFit(const CheckContext& c, ProblemSink& sink) {
  const mapdoc::CObjSet& objects = c.parts.objects;
  uint32_t sum = 0;
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) {
    if (objects.HasElevation(e)) sum += objects.Count(e);
  }
  if (objects.Total() != sum) {
    sink.AddAt(kNoElevation, kNoHexGiven,
               {"its total says " + to_string(objects.Total()) + " objects, its elevations hold " + to_string(sum)});
  }
  if (const size_t trailing = objects.TrailingBytes(); trailing != 0) {
    sink.AddAt(kNoElevation, kNoHexGiven,
               {to_string(trailing) + " byte(s) after the last elevation's objects belong to no record"});
  }
}

void CheckMapScript(const CheckContext& c, ProblemSink& sink) {
  const uint32_t line = Setting(c.parts.map, mapdoc::HeaderField::Script);  // 1-based line; 0: none
  // Lines count from 1, so the line equal to the count is still good: with 10 entries, 10 passes
  // and 11 is reported. CheckObjectScript works with an index from 0 and tests with >= instead.
  if (line != 0 && line > c.game.ScriptCount()) {
    // Printed as signed, so a word of all one bits reads -1 and not 4294967295.
    sink.AddAt(kNoElevation, kNoHexGiven, {to_string(int32_t(line)), to_string(c.game.ScriptCount())});
  }
}

void CheckEntranceBlocked(const CheckContext& c, ProblemSink& sink) {
  const Entrance e = EntranceOf(c.parts.map);
  // An entrance off the map is left to CheckEntranceOffMap, so the two checks never report the
  // same entrance.
  if (!OnMap(c.parts.map, e)) return;
  // Takes the first blocking object in walk order; further blockers on the hex are not named.
  const CheckedRecord* blocker = c.FindOnHex(int(e.elevation), e.hex, [](const CheckedRecord& r) { return r.blocks; });
  if (blocker != nullptr) sink.AddAt(int(e.elevation), e.hex, {c.NameOf(*blocker)});
}

void CheckEntranceOffMap(const CheckContext& c, ProblemSink& sink) {
  const mapdoc::CMap& map = c.parts.map;
  const Entrance e = EntranceOf(map);
  // The elevation is judged first, and the hex only on an elevation the map has, so there is at
  // most one problem here. In this branch a good hex is still passed on as the place.
  if (e.elevation >= 3 || !map.HasElevation(int(e.elevation))) {
    sink.AddAt(kNoElevation, HexOrNone(e),
               {"elevation " + to_string(int32_t(e.elevation)) + " is not in the map, which has " +
                mapdoc::ElevationListText(map.Elevations())});
  } else if (!gamedata::HexNumberOnGrid(e.hex)) {
    sink.AddAt(int(e.elevation), kNoHexGiven, {"hex " + to_string(e.hex) + " is outside 0 to 39999"});
  }
}

void CheckEntranceDirection(const CheckContext& c, ProblemSink& sink) {
  const Entrance e = EntranceOf(c.parts.map);
  if (e.direction > mapdoc::kMaxDirection) {
    // The direction is judged even when the entrance is off the map; the two helpers then leave
    // out whichever part of the place does not exist.
    sink.AddAt(ElevationOrNone(c.parts.map, e), HexOrNone(e), {to_string(int32_t(e.direction))});
  }
}

// Reports once for each missing tile number in each layer of each elevation, with a count of its
// uses, so a floor covered with one bad tile gives one problem and not hundreds.
void CheckTileArt(const CheckContext& c, ProblemSink& sink) {
  const mapdoc::CTileSet& tiles = c.parts.tiles;
  const uint32_t count = c.game.ArtListCount(gamedata::kTiles);
  if (count == 0) return;  // a game without a tile list says nothing about its tiles
  struct Use {
    int x;
    int y;
    int times;
  };
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) {
    if (!tiles.HasElevation(e)) continue;
    for (const bool roof : {false, true}) {
      std::map<uint16_t, Use> missing;  // by tile number: where first met, how often
      for (int y = 0; y < gamedata::kTileRowsPerElevation; ++y) {
        // GetFloor and GetRoof take rows that run on through the elevations, one block after
        // another. The row within the elevation, y, is kept apart because the place shown is
        // worked out from it.
        const int row = e * gamedata::kTileRowsPerElevation + y;
        for (int x = 0; x < gamedata::kTileColumns; ++x) {
          const uint16_t n = roof ? tiles.GetRoof(x, row) : tiles.GetFloor(x, row);
          if (n == mapdoc::CTileSet::kNoTile) continue;
          const ArtInfo* art = c.game.Art(gamedata::kTiles, n);
          if (art != nullptr && art->found) continue;
          // try_emplace leaves an existing entry alone, so the first place met is kept. The count
          // starts at 0 and the next line adds one for each use, the first included: three uses
          // give 3.
          auto [it, fresh] = missing.try_emplace(n, Use{x, y, 0});
          ++it->second.times;
        }
      }
      // std::map goes through the tile numbers in rising order, so the list does not depend on
      // where the tiles lie.
      for (const auto& [n, use] : missing) {
        const ArtInfo* art = c.game.Art(gamedata::kTiles, n);
        // The tests must run in this order, since a null art has no fields to read. The last case
        // needs no test of its own: only tiles with no art or with art not found came into the
        // map.
        const std::string why = art == nullptr ? "past the list's " + to_string(count) + " entries"
                                : !art->listed ? "an empty list entry"
                                               : "the file " + c.game.ArtName(gamedata::kTiles, n) + " is missing";
        sink.AddAt(e, HexUnderTile(use.x, use.y), {roof ? "Roof" : "Floor", to_string(n), why, to_string(use.times)});
      }
    }
  }
}

void CheckUnusedScript(const CheckContext& c, ProblemSink& sink) {
  std::unordered_set<uint32_t> attached;
  // The records include inventory entries, so a script attached to a carried item counts as used.
  for (const CheckedRecord& r : c.records) attached.insert(r.view.GetScriptId());
  const mapdoc::CScriptBuf& scripts = c.parts.objects.Scripts();
  // Byte offset 12: the script's list index is the fourth word of an entry, and its identifier is
  // the first.
  constexpr size_t kIndexWord = 3 * 4;
  // Only object and critter entries belong to objects; the other kinds stand alone.
  for (const int kind : {mapdoc::CScriptBuf::kObjectKind, mapdoc::CScriptBuf::kCritterKind}) {
    for (uint32_t i = 0; i < scripts.EntryCount(kind); ++i) {
      const std::span<const uint8_t> entry = scripts.Entry(kind, i);
      // Passes over an entry of fewer than 16 bytes before either word is read, which keeps both
      // reads inside the entry.
      if (entry.size() < kIndexWord + 4) continue;
      const uint32_t id = gamedata::ReadBE32(entry.data());
      const uint32_t index = gamedata::ReadBE32(entry.data() + kIndexWord);
      // Objects are matched by the entry's identifier, not by the list index: two entries may run
      // the same script, and each needs an object of its own.
      if (index == mapdoc::CScriptBuf::kNoScript || attached.count(id) != 0) continue;
      // "0x", eight digits and the closing zero take 11 of the 16 bytes.
      char idText[16];
      std::snprintf(idText, sizeof idText, "0x%08X", id);
      const std::string& name = c.game.ScriptName(index);
      // A script without a known name is given by number alone, as in "script 57".
      sink.AddAt(kNoElevation, kNoHexGiven,
                 {idText, "script " + to_string(index) + (name.empty() ? std::string() : " " + name)});
    }
  }
}

}  // namespace zorvil::mapcheck
