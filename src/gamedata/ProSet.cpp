/*
 * Holds one table of prototypes per object type and fills its elements on demand. LoadPro masks
 * and checks the type and index, updates the used mark and its count, then passes an element not
 * yet loaded to ReadProFile, which takes the bytes from the files read ahead or else from the
 * game-file lookup. The subtype queries go through LoadPro first, so asking for a subtype also
 * marks the prototype as used.
 */
#include "gamedata/ProSet.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "gamedata/Bytes.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Utilites.h"

namespace zorvil::gamedata {

uint32_t CPro::Field32(size_t offset) const { return Holds(offset, 4) ? ReadBE32(ProData.data() + offset) : 0; }

uint16_t CPro::Field16(size_t offset) const { return Holds(offset, 2) ? ReadBE16(ProData.data() + offset) : 0; }

CProSet::CProSet(CUtilites& utilites, const CListFiles& lists, const CLog& log)
    : m_utilites(utilites), m_lists(lists), m_log(log) {
  try {
    // Line n of a list is element n, so a list of 3 lines gets 4 elements. The tables are not
    // resized afterwards, which keeps pointers from Element valid for the set's life.
    for (int type = 0; type < kProtoTypeCount; ++type) m_tables[type].resize(m_lists.ProtoLists[type].size() + 1);
    m_failed = false;
  } catch (const std::bad_alloc&) {
    // Leaves the failed flag set; the start-up sequence reports it.
  }
}

const CPro* CProSet::Element(uint32_t type, uint32_t index) const {
  type &= 0xFF;
  index &= 0xFFFF;
  if (type >= static_cast<uint32_t>(kProtoTypeCount) || index >= m_tables[type].size()) return nullptr;
  return &m_tables[type][index];
}

CPro* CProSet::Find(uint32_t type, uint32_t index) {
  return const_cast<CPro*>(std::as_const(*this).Element(type, index));
}

uint32_t CProSet::ListCount(uint32_t type) const {
  type &= 0xFF;
  if (type >= static_cast<uint32_t>(kProtoTypeCount) || m_tables[type].empty()) return 0;
  return static_cast<uint32_t>(m_tables[type].size() - 1);
}

void CProSet::LoadPro(uint32_t type, uint32_t index, bool markUsed) {
  type &= 0xFF;
  index &= 0xFFFF;
  if (index == 0) return;
  CPro* pro = Find(type, index);
  if (pro == nullptr) return;

  // Counted on the change from unmarked to marked, so repeated calls add nothing. This comes
  // before the loaded check, so a prototype already in memory still gets its mark.
  if (!pro->Used && markUsed) ++UsedCount[type];
  pro->Used = pro->Used || markUsed;
  if (pro->m_loaded) return;
  ReadProFile(type, index, *pro);
}

std::optional<std::string> CProSet::ProPath(const CListFiles::ProtoTextLists& lists, uint32_t type, uint32_t index) {
  type &= 0xFF;
  index &= 0xFFFF;
  if (index == 0 || type >= static_cast<uint32_t>(kProtoTypeCount)) return std::nullopt;
  // The list file is read once; should its lines be fewer than the table,
  // the prototype has no file name and cannot be found.
  const std::vector<std::string>& lines = lists[type];
  if (index > lines.size()) return std::nullopt;
  return std::string("proto\\") + kListTypeNames[type] + "\\" + lines[index - 1];
}

void CProSet::ReadProFile(uint32_t type, uint32_t index, CPro& pro) {
  m_log.Write("Need PRO file for ObjType = " + std::to_string(type) + ", ObjID = \"" + std::to_string(index) + "\"");
  // A table longer than its list (never after construction) names no file.
  const std::string path =
      ProPath(m_lists.ProtoLists, type, index).value_or(std::string("proto\\") + kListTypeNames[type] + "\\");

  if (const auto ahead = m_prefetched.find(path); ahead != m_prefetched.end()) {
    pro.ProData = std::move(ahead->second);
    // The entry is used up: its bytes were moved out, and m_loaded keeps LoadPro from reading this
    // prototype again.
    m_prefetched.erase(ahead);
    const std::string size = std::to_string(pro.ProData.size());
    m_log.Write("Loaded PRO file \"" + path + "\" load " + size + " of " + size + " bytes.\n");
    pro.m_loaded = true;
    return;
  }

  const GameFileHandle file = m_utilites.OpenGameFile(path);
  if (file == kInvalidGameFile) {
    // m_loaded stays false, so the next LoadPro tries again; the used mark and count set there
    // remain.
    m_log.Write("Cannot open file \"" + path + "\"");
    return;
  }
  const uint32_t size = m_utilites.GetGameFileSize(file);
  std::vector<uint8_t> data;
  try {
    data.resize(size);
  } catch (const std::exception&) {
    // The handle must be closed on this way out too; the element stays unloaded.
    m_utilites.CloseGameFile(file);
    m_log.Write("Not enough memory for PRO file \"" + path + "\" of " + std::to_string(size) + " bytes.");
    return;
  }
  uint32_t bytesRead = 0;
  if (size > 0) m_utilites.ReadGameFile(file, data.data(), size, bytesRead);
  m_log.Write("Loaded PRO file \"" + path + "\" load " + std::to_string(bytesRead) + " of " + std::to_string(size) +
              " bytes.\n");
  m_utilites.CloseGameFile(file);

  // Keep only what was read, so field reads see the file's real end.
  data.resize(std::min(bytesRead, size));
  pro.ProData = std::move(data);
  pro.m_loaded = true;
}

uint32_t CProSet::GetProSubtype(uint32_t type, uint32_t index) { return FindProSubtype(type, index).value_or(0); }

std::optional<uint32_t> CProSet::FindProSubtype(uint32_t type, uint32_t index) {
  LoadPro(type, index, true);
  const CPro* pro = Find(type, index);
  // A subtype needs 36 bytes (0x20 + 4). The check tells a stored 0 from the 0 that Field32 gives
  // for missing bytes.
  if (pro == nullptr || !pro->Loaded() || !pro->Holds(0x20, 4)) return std::nullopt;
  return pro->Subtype();
}

void CProSet::ResetProUsage() {
  // Marks and counts are cleared together, since LoadPro counts only prototypes not yet marked.
  for (std::vector<CPro>& table : m_tables) {
    for (CPro& pro : table) pro.Used = false;
  }
  UsedCount.fill(0);
}

}  // namespace zorvil::gamedata
