#pragma once
// The map document and the prototype set together: the prototype access a
// map needs, and the load stage that reads the prototype of every object.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gamedata/Log.h"
#include "gamedata/ListFiles.h"
#include "gamedata/ProSet.h"
#include "mapdoc/Map.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/ObjSet.h"

namespace zorvil::mapdoc {

// Subtypes through CProSet::FindProSubtype (which loads and marks the
// prototype), and the fields of new records from the loaded prototype.
Prototypes PrototypesOf(gamedata::CProSet& prototypes);

// Walks every object of every present elevation, inventory entries included,
// and loads its prototype marked as used, logging each record
// ("CHECK: Object Num:1 Child Count:0"); an object with prototype index 0 is
// logged as an error and skipped. `progress` is called once per record.
void LoadMapPrototypes(const CMap& map, CObjSet& objects, gamedata::CProSet& prototypes, const gamedata::CLog& log,
                       const std::function<void()>& progress);
void LoadMapPrototypes(MapDocument& document, gamedata::CProSet& prototypes, const gamedata::CLog& log,
                       const std::function<void()>& progress);

// Reads ahead, on a helper thread, the PRO files a map's objects use while
// the game's lists are read and the map's window is made: the map is read
// and walked once on the side (through a side lookup of the game files,
// prototype subtypes from the files it reads) and every prototype file its
// records name is read. The loading itself then takes the files from here
// (CProSet::UsePrefetched): same files, same log lines, same order; what the
// side walk missed is read as before. A prototype handed over once is kept
// by the prototype set for the run and never read ahead again (its subtype
// is remembered here).
class PrototypeReadAhead {
 public:
  // `files` outlives this.
  explicit PrototypeReadAhead(const gamedata::CUtilites& files);
  ~PrototypeReadAhead();
  PrototypeReadAhead(const PrototypeReadAhead&) = delete;
  PrototypeReadAhead& operator=(const PrototypeReadAhead&) = delete;

  // Starts reading ahead for the map file (a read-ahead still running is
  // waited for and dropped). `lists`, when given, outlive the read-ahead and
  // do not change while it runs; without them (the game's lists not read yet)
  // the helper first reads the prototype lists itself.
  void Start(const std::filesystem::path& map, const gamedata::CListFiles* lists);
  // Waits for the read-ahead and gives the files it found, by game path;
  // empty when none runs, and when it read from other folders than `files`
  // names now or read prototype lists of its own that differ from `lists`
  // (then its files may not be those the loading asks for).
  std::unordered_map<std::string, std::vector<uint8_t>> Take(const gamedata::CListFiles* lists = nullptr);

 private:
  using Known = std::map<std::pair<uint32_t, uint32_t>, std::optional<uint32_t>>;
  void Run(const std::filesystem::path& map, const gamedata::CListFiles::ProtoTextLists* lists);

  const gamedata::CUtilites& m_files;
  std::unique_ptr<gamedata::CUtilites> m_side;
  std::thread m_helper;
  // The helper's while it runs:
  std::optional<gamedata::CListFiles::ProtoTextLists> m_ownLists;  // read by the helper when none were given
  std::unordered_map<std::string, std::vector<uint8_t>> m_found;
  Known m_learned;  // subtypes of the files found, remembered once they are handed over
  // Kept between openings: subtypes of prototypes handed over (nullopt: no subtype in the file).
  Known m_known;
};

// Marks as used exactly the prototypes the map's records (inventory entries
// included) use now, quietly, after placements and deletions: the palette's
// "Map" mode lists what is in use.
void MarkMapPrototypes(const MapDocument& document, gamedata::CProSet& prototypes);

}  // namespace zorvil::mapdoc
