/*
 * Builds an in-memory picture of a game's prototypes, art and scripts, and answers lookups from
 * it. Load walks the lists once, reading prototypes through CProSet and art headers through
 * CUtilites; afterwards the const lookups touch only the stored tables. A missing file leaves a
 * default entry in place, so positions keep matching the game's lists. SetProto and SetArt fill
 * the same tables by hand and must not run while other threads are reading.
 */
#include "mapcheck/CheckGame.h"

#include <array>

#include "gamedata/Bytes.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"

namespace zorvil::mapcheck {

namespace {

constexpr size_t kFrmHeaderBytes = 10;  // version, frames per second, action frame, frames per direction
// The frame count is the last two of the ten header bytes, so reading just those ten is enough.
constexpr size_t kFramesPerDirectionAt = 8;

// Returned by reference when a name lookup is out of range, so it has to outlive every call; a
// local string would dangle.
const std::string kEmpty;

// The file's presence and its frames per direction, read from its header alone.
ArtInfo ReadArtHeader(gamedata::CUtilites& utilites, const std::string& path) {
  ArtInfo info;
  // Set before the file is opened, so a listed entry whose file is missing comes back as listed
  // but not found.
  info.listed = true;
  const gamedata::GameFileHandle h = utilites.OpenGameFile(path);
  if (h == gamedata::kInvalidGameFile) return info;
  info.found = true;
  std::array<uint8_t, kFrmHeaderBytes> header{};
  uint32_t read = 0;
  utilites.ReadGameFile(h, header.data(), uint32_t(header.size()), read);
  // A file shorter than ten bytes still counts as found, but its frame count stays 0. The value is
  // big-endian: bytes 00 0A mean 10.
  if (read == header.size()) info.framesPerDirection = gamedata::ReadBE16(header.data() + kFramesPerDirectionAt);
  utilites.CloseGameFile(h);
  return info;
}

}  // namespace

std::string TypeWord(uint32_t type) {
  static constexpr std::array<const char*, gamedata::kProtoTypeCount> kWords{"item", "critter", "scenery",
                                                                             "wall", "tile",    "misc"};
  // The words are in type number order. A number beyond the table is spelled out, so 7 gives "type
  // 7".
  return type < kWords.size() ? kWords[type] : "type " + std::to_string(type);
}

std::unique_ptr<CheckGame> CheckGame::Load(gamedata::CUtilites& utilites, const gamedata::CListFiles& lists,
                                           gamedata::CProSet& prototypes, const gamedata::CMsg& messages) {
  auto game = std::make_unique<CheckGame>();
  for (uint32_t type = 0; type < uint32_t(gamedata::kProtoTypeCount); ++type) {
    const uint32_t count = prototypes.ListCount(type);
    std::vector<ProtoInfo>& table = game->m_protos[type];
    // Creates an entry for every number up front; those whose prototype does not load keep found
    // == false.
    table.resize(count);
    // Prototype numbers start at 1, table positions at 0.
    for (uint32_t number = 1; number <= count; ++number) {
      prototypes.LoadPro(type, number, false);
      const gamedata::CPro* pro = prototypes.Element(type, number);
      if (pro == nullptr || !pro->Loaded()) continue;
      ProtoInfo& info = table[number - 1];
      info.found = true;
      // For other types, or when Holds refuses the four bytes, the subtype stays empty, and
      // MapPrototypes passes that on as nullopt.
      if ((type == gamedata::kItems || type == gamedata::kScenery) && pro->Holds(gamedata::CPro::kSubtypeField, 4)) {
        info.subtype = pro->Subtype();
      }
      info.flags = pro->Flags();
      info.name = messages.GetMsg(type, pro->NameMsg());
    }
  }
  for (uint32_t type = 0; type < uint32_t(gamedata::kProtoTypeCount); ++type) {
    const std::vector<std::string>& list = lists.ArtLists[type];
    game->m_art[type].resize(list.size());
    game->m_artNames[type].resize(list.size());
    for (size_t index = 0; index < list.size(); ++index) {
      std::string name = gamedata::LstName(list[index]);
      // Skipping leaves the default entry with listed == false, so the indexes of later entries do
      // not shift.
      if (name.empty()) continue;
      // A critter entry names a set of animation files ("name,alias"); its
      // standing animation stands for the set.
      const std::string file = type == gamedata::kCritters ? name.substr(0, name.find(',')) + "aa.frm" : name;
      // A critter entry "abc,def" opens "abcaa.frm". Without a comma, find returns npos and substr
      // keeps the whole name.
      game->m_art[type][index] = ReadArtHeader(utilites, utilites.ArtPath(type, file));
      // Moved only after the file name has been derived from it; the stored name keeps its alias
      // part.
      game->m_artNames[type][index] = std::move(name);
    }
  }
  game->m_scripts.reserve(lists.ScriptsList.size());
  // Blank lines are stored too, so a script's index remains its line position in the list.
  for (const std::string& line : lists.ScriptsList) game->m_scripts.push_back(gamedata::LstName(line));
  return game;
}

const ProtoInfo* CheckGame::Proto(uint32_t type, uint32_t number) const {
  // Number 0 must be rejected before the subtraction below, which would wrap around. A non-null
  // result only means the number is listed; check found to learn whether its file was read.
  if (type >= m_protos.size() || number == 0 || number > m_protos[type].size()) return nullptr;
  return &m_protos[type][number - 1];
}

const ArtInfo* CheckGame::Art(uint32_t type, uint32_t index) const {
  // Art indexes start at 0, unlike prototype numbers.
  if (type >= m_art.size() || index >= m_art[type].size()) return nullptr;
  return &m_art[type][index];
}

const std::string& CheckGame::ArtName(uint32_t type, uint32_t index) const {
  if (type >= m_artNames.size() || index >= m_artNames[type].size()) return kEmpty;
  return m_artNames[type][index];
}

const std::string& CheckGame::ScriptName(uint32_t index) const {
  // An empty result can mean an index past the end or a blank list line; compare with ScriptCount
  // to tell them apart.
  return index < m_scripts.size() ? m_scripts[index] : kEmpty;
}

mapdoc::Prototypes CheckGame::MapPrototypes() const {
  mapdoc::Prototypes access;
  // The callback captures this, so the CheckGame must outlive the returned Prototypes and any
  // document that uses them.
  access.subtype = [this](uint32_t type, uint32_t number) -> std::optional<uint32_t> {
    const ProtoInfo* info = Proto(type, number);
    return info != nullptr ? info->subtype : std::nullopt;
  };
  return access;
}

std::string CheckGame::ObjectName(uint32_t type, uint32_t number) const {
  const std::string id = TypeWord(type) + " " + std::to_string(number);
  const ProtoInfo* info = Proto(type, number);
  // An unlisted number also falls back to the plain id; type 9, number 4 gives "type 9 4".
  return info != nullptr && !info->name.empty() ? info->name + " (" + id + ")" : id;
}

void CheckGame::SetProto(uint32_t type, uint32_t number, ProtoInfo info) {
  if (type >= m_protos.size() || number == 0) return;
  // Grows the list as needed: setting number 5 in an empty game also creates 1 to 4 as not found.
  // Growing can move the entries, which invalidates pointers obtained from Proto.
  if (m_protos[type].size() < number) m_protos[type].resize(number);
  m_protos[type][number - 1] = std::move(info);
}

void CheckGame::SetArt(uint32_t type, uint32_t index, std::string name, ArtInfo info) {
  if (type >= m_art.size()) return;
  // Both tables grow together because each lookup checks only the size of its own table.
  if (m_art[type].size() <= index) {
    m_art[type].resize(index + 1);
    m_artNames[type].resize(index + 1);
  }
  m_art[type][index] = info;
  m_artNames[type][index] = std::move(name);
}

}  // namespace zorvil::mapcheck
