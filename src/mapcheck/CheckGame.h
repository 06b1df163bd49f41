#pragma once
// CheckGame: what the map check needs to know of a game, read once and then
// only read, so that several maps can be checked at the same time against it:
// every prototype's presence, subtype, flags and name, every art list entry's
// presence and frame count, and the script list's length.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/MapTypes.h"
#include "mapdoc/Prototypes.h"

namespace zorvil::gamedata {
class CUtilites;
class CListFiles;
class CProSet;
class CMsg;
}  // namespace zorvil::gamedata

namespace zorvil::mapcheck {

struct ProtoInfo {
  bool found = false;               // its PRO file was found and read
  std::optional<uint32_t> subtype;  // items and scenery: offset 0x20, when the file holds it
  uint32_t flags = 0;               // offset 0x14
  std::string name;                 // its name from the type's message file; may be empty
};

struct ArtInfo {
  bool listed = false;         // the list has a non-empty entry for it
  bool found = false;          // its file was found (critters: the entry's standing animation, "aa.frm")
  int framesPerDirection = 0;  // from the file's header; 0 when unknown
};

class CheckGame {
 public:
  // Reads every prototype of the lists (through `prototypes`, which loads
  // them), every art list entry's file header and the names. Missing files
  // are facts about the game, not failures.
  static std::unique_ptr<CheckGame> Load(gamedata::CUtilites& utilites, const gamedata::CListFiles& lists,
                                         gamedata::CProSet& prototypes, const gamedata::CMsg& messages);
  // A game with nothing in it (no lists): every prototype is unknown.
  CheckGame() = default;

  // The prototype (type 0..5, number 1..list length), or nullptr outside the lists.
  const ProtoInfo* Proto(uint32_t type, uint32_t number) const;
  uint32_t ProtoListCount(uint32_t type) const { return type < m_protos.size() ? uint32_t(m_protos[type].size()) : 0; }
  // The art of list index `index` of art type `type`, or nullptr outside the list.
  const ArtInfo* Art(uint32_t type, uint32_t index) const;
  uint32_t ArtListCount(uint32_t type) const { return type < m_art.size() ? uint32_t(m_art[type].size()) : 0; }
  const std::string& ArtName(uint32_t type, uint32_t index) const;
  uint32_t ScriptCount() const { return uint32_t(m_scripts.size()); }
  const std::string& ScriptName(uint32_t index) const;

  // Record lengths for reading maps against this game, safe to use from several threads.
  mapdoc::Prototypes MapPrototypes() const;

  // "Rusty key (item 12)", or "item 12" when the prototype has no name.
  std::string ObjectName(uint32_t type, uint32_t number) const;

  // For tests and the benchmark: a game built in code.
  void SetProto(uint32_t type, uint32_t number, ProtoInfo info);
  void SetArt(uint32_t type, uint32_t index, std::string name, ArtInfo info);
  void SetScripts(std::vector<std::string> names) { m_scripts = std::move(names); }

 private:
  std::array<std::vector<ProtoInfo>, gamedata::kProtoTypeCount> m_protos;  // element n - 1 is number n
  std::array<std::vector<ArtInfo>, gamedata::kProtoTypeCount> m_art;       // items to misc, by list index
  std::array<std::vector<std::string>, gamedata::kProtoTypeCount> m_artNames;
  std::vector<std::string> m_scripts;
};

// "item", "critter", "scenery", "wall", "tile", "misc"; "type N" above.
std::string TypeWord(uint32_t type);

}  // namespace zorvil::mapcheck
