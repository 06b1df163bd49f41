/*
 * Ties a map's object records to the game's prototype files, both to load them and to mark which
 * are in use. The read-ahead loads the same map into a document of its own on a helper thread and
 * keeps the raw files by path. Start launches that walk and Take joins it. The results are plain
 * members without a lock, so nothing else may touch them in between.
 */
#include "mapdoc/MapPrototypes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "gamedata/Utilites.h"

namespace zorvil::mapdoc {

namespace {

// "CHECK: Object Num:" number " Child Count:" count, made in `buffer`: one such line per record of the map.
std::string_view CheckLine(std::array<char, 64>& buffer, uint32_t number, uint32_t left) {
  // The longest line takes 18 + 10 + 13 + 10 = 51 characters, with two ten-digit numbers, so 64
  // bytes are enough. The view returned points into the buffer and is good until the next call
  // overwrites it.
  constexpr std::string_view kNum = "CHECK: Object Num:";
  constexpr std::string_view kCount = " Child Count:";
  char* out = std::copy(kNum.begin(), kNum.end(), buffer.data());
  out = std::to_chars(out, buffer.data() + buffer.size(), number).ptr;
  out = std::copy(kCount.begin(), kCount.end(), out);
  out = std::to_chars(out, buffer.data() + buffer.size(), left).ptr;
  return {buffer.data(), size_t(out - buffer.data())};
}

}  // namespace

Prototypes PrototypesOf(gamedata::CProSet& prototypes) {
  Prototypes access;
  // Both callbacks hold the set by reference, so it must outlive the access returned and its
  // copies.
  access.subtype = [&prototypes](uint32_t type, uint32_t index) { return prototypes.FindProSubtype(type, index); };
  access.fields = [&prototypes](uint32_t type, uint32_t index) {
    prototypes.LoadPro(type, index, false);
    ProtoFields fields;
    // Without an element for the prototype the fields keep their defaults.
    if (const gamedata::CPro* pro = prototypes.Element(type, index)) {
      fields.fidLow = pro->FidLow();
      fields.flags = pro->Flags();
      fields.aiPacket = pro->AiPacket();
      fields.team = pro->Team();
      fields.maxHitPoints = pro->MaxHitPoints();
    }
    return fields;
  };
  return access;
}

void LoadMapPrototypes(const CMap& map, CObjSet& objects, gamedata::CProSet& prototypes, const gamedata::CLog& log,
                       const std::function<void()>& progress) {
  std::array<char, 64> line{};
  for (int e = 0; e < CObjSet::kMaxElevations; ++e) {
    if (!map.HasElevation(e)) continue;
    uint32_t number = 0;
    uint32_t left = 0;
    // First and Next move a cursor inside the object set, and GetProtoId reads the record it
    // stands on. The numbering starts again on each elevation.
    for (auto pos = objects.First(e, number); pos; pos = objects.Next(number, left, e)) {
      log.Write(CheckLine(line, number, left));
      const TypedId pid = objects.GetProtoId();
      if (pid.index != 0) {
        prototypes.LoadPro(pid.type, pid.index, true);
      } else {
        log.Write("[Error] Incorrect object ID for loaded PRO file of object num:" + std::to_string(number) +
                  ", ObjID:" + std::to_string(pid.index) + "\n");
      }
      if (progress) progress();
    }
  }
}

PrototypeReadAhead::PrototypeReadAhead(const gamedata::CUtilites& files) : m_files(files) {}

// Destroying a std::thread that is still joinable ends the program, and the helper works on this
// object's members, so it is joined first.
PrototypeReadAhead::~PrototypeReadAhead() { Take(); }

void PrototypeReadAhead::Start(const std::filesystem::path& map, const gamedata::CListFiles* lists) {
  Take();
  // hardware_concurrency may also give 0 for "not known", which counts as too few.
  if (std::thread::hardware_concurrency() < 2) return;
  if (!m_side || !m_side->SameFolders(m_files)) m_side = m_files.SideLookup();
  const gamedata::CListFiles::ProtoTextLists* given = lists != nullptr ? &lists->ProtoLists : nullptr;
  try {
    // The path is captured by value because the caller's may be gone while the helper runs. An
    // exception leaving the thread function would end the program, hence the catch inside.
    m_helper = std::thread([this, map, given] {
      try {
        Run(map, given);
      } catch (...) {
        // Nothing read ahead: the loading reads every file itself.
        m_found.clear();
        m_learned.clear();
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: nothing is read ahead.
  }
}

std::unordered_map<std::string, std::vector<uint8_t>> PrototypeReadAhead::Take(const gamedata::CListFiles* lists) {
  // After the join the helper's writes are visible here and its members can be moved out.
  if (m_helper.joinable()) m_helper.join();
  std::unordered_map<std::string, std::vector<uint8_t>> found = std::exchange(m_found, {});
  Known learned = std::exchange(m_learned, {});
  const std::optional<gamedata::CListFiles::ProtoTextLists> ownLists = std::exchange(m_ownLists, std::nullopt);
  const bool sameFolders = m_side != nullptr && m_side->SameFolders(m_files);
  const bool sameLists = !ownLists || (lists != nullptr && ownLists == lists->ProtoLists);
  if (!sameFolders || !sameLists) return {};
  // Subtypes are remembered only past the check above, since the walk skips the files of known
  // prototypes.
  m_known.merge(learned);
  return found;
}

void PrototypeReadAhead::Run(const std::filesystem::path& map, const gamedata::CListFiles::ProtoTextLists* lists) {
  gamedata::CUtilites::LookupBatch batch(*m_side);
  if (lists == nullptr) lists = &m_ownLists.emplace(gamedata::CListFiles::ReadProtoLists(*m_side));
  // A prototype's file, read once: its subtype (from then on remembered), and its bytes kept to hand over.
  const auto read = [&](uint32_t type, uint32_t index) -> std::optional<uint32_t> {
    // Keys use the low 8 bits of the type and the low 16 of the index, so index 0x10005 and index
    // 5 share one entry.
    type &= 0xFF;
    index &= 0xFFFF;
    const auto key = std::make_pair(type, index);
    if (const auto known = m_known.find(key); known != m_known.end()) return known->second;
    if (const auto learned = m_learned.find(key); learned != m_learned.end()) return learned->second;
    const std::optional<std::string> path = gamedata::CProSet::ProPath(*lists, type, index);
    if (!path) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = m_side->ReadWholeGameFile(*path);
    // A file not found is looked for again by the loading itself (and logged there).
    if (!bytes) return std::nullopt;
    gamedata::CPro pro;
    pro.ProData = std::move(*bytes);
    const std::optional<uint32_t> subtype =
        pro.Holds(gamedata::CPro::kSubtypeField, 4) ? std::optional<uint32_t>(pro.Subtype()) : std::nullopt;
    m_learned.emplace(key, subtype);
    // The bytes are moved out last, because the subtype above is read from them.
    m_found.emplace(*path, std::move(pro.ProData));
    return subtype;
  };
  MapDocument walked(Prototypes{[&](uint32_t type, uint32_t index) { return read(type, index); }, {}});
  // Loading already calls read for the subtypes it needs, so a map that fails halfway still leaves
  // the files found up to there.
  if (walked.Load(map)) return;
  walked.Objects().ForEachRecord([&](const RecordView& record) {
    const TypedId pid = record.GetProtoId();
    if (pid.index != 0) read(pid.type, pid.index);
  });
}

void MarkMapPrototypes(const MapDocument& document, gamedata::CProSet& prototypes) {
  // The marks are cleared before the map check, so with no map open none stay marked.
  prototypes.ResetProUsage();
  if (!document.HasMap()) return;
  document.Objects().ForEachRecord([&](const RecordView& record) {
    const TypedId pid = record.GetProtoId();
    if (pid.index != 0) prototypes.LoadPro(pid.type, pid.index, true);
  });
}

void LoadMapPrototypes(MapDocument& document, gamedata::CProSet& prototypes, const gamedata::CLog& log,
                       const std::function<void()>& progress) {
  if (!document.HasMap()) return;
  LoadMapPrototypes(document.Map(), document.Objects(), prototypes, log, progress);
}

}  // namespace zorvil::mapdoc
