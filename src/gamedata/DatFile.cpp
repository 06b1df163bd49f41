#include "gamedata/DatFile.h"

#include "gamedata/PackedFile.h"

namespace zorvil::gamedata {

TDatFile::TDatFile(const std::filesystem::path& path) : m_file(path) {}
TDatFile::~TDatFile() = default;
intptr_t TDatFile::FindFile(const std::string&) {
  m_openMember.reset();
  return kNotFound;
}
intptr_t TDatFile::OpenEntry(size_t) { return kNotFound; }
bool TDatFile::Seek(int32_t, int) { return false; }
bool TDatFile::Read(void*, uint32_t, uint32_t&) { return false; }
uint32_t TDatFile::GetEntrySize() const { return 0; }
DatEntry TDatFile::Entry(size_t) const { return {}; }

}  // namespace zorvil::gamedata
