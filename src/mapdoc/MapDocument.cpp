#include "mapdoc/MapDocument.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace zorvil::mapdoc {

MapDocument::MapDocument(Prototypes prototypes) : m_prototypes(std::move(prototypes)) {}
MapDocument::~MapDocument() = default;

std::optional<std::string> MapDocument::Load(const std::filesystem::path& path, const SectionCallback& onSection) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "Cannot open map \"" + path.string() + "\": " + std::strerror(errno);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return "Cannot read map \"" + path.string() + "\": " + std::strerror(errno);
  return LoadBytes(bytes, path.string(), onSection);
}

std::optional<std::string> MapDocument::LoadBytes(std::span<const uint8_t> bytes, const std::string& label,
                                                  const SectionCallback& onSection) {
  try {
    // Header, variables, tiles, scripts and objects, in file order from one reader.
    gamedata::BeReader reader(bytes);
    CMap map;
    map.Read(reader);
    auto parts = std::make_unique<Parts>(map, m_prototypes);
    if (onSection) onSection(Section::Tiles);
    parts->tiles.Read(reader, map.Elevations());
    if (onSection) onSection(Section::Objects);
    parts->objects.Read(reader);
    parts->tiles.SetSpriteLoader(m_spriteLoader);
    m_parts = std::move(parts);
    m_modified = false;
    m_undoAvailable = false;
    m_parts->objects.SetStatusCallback(m_status);
    if (m_status) m_status(CObjSet::kObjectsPanel, "Objects: " + std::to_string(m_parts->objects.Total()));
    return std::nullopt;
  } catch (const std::exception& e) {
    return "Cannot read map \"" + label + "\": " + e.what();
  }
}

void MapDocument::SetStatusCallback(StatusCallback callback) {
  m_status = std::move(callback);
  if (m_parts) m_parts->objects.SetStatusCallback(m_status);
}

void MapDocument::SetTileSpriteLoader(CTileSet::SpriteLoader loader) {
  m_spriteLoader = std::move(loader);
  if (m_parts) m_parts->tiles.SetSpriteLoader(m_spriteLoader);
}

std::vector<uint8_t> MapDocument::Snapshot() const {
  std::vector<uint8_t> out;
  if (!m_parts) return out;
  out.reserve(CMap::kHeaderSize + m_parts->map.GlobalVariables().size() + m_parts->map.LocalVariables().size() +
              m_parts->tiles.Words().size() + m_parts->objects.SectionLength() + 1024);
  m_parts->map.WriteTo(out);
  m_parts->tiles.WriteTo(out);
  m_parts->objects.WriteTo(out);
  return out;
}

std::optional<std::string> MapDocument::WriteFile(const std::filesystem::path& path, SafeFileOps& ops) const {
  if (!m_parts) return "Cannot save map \"" + path.string() + "\": no map is loaded";
  return WriteFileReplacing(path, Snapshot(), ops);
}

std::optional<std::string> MapDocument::Save(const std::filesystem::path& path, SafeFileOps& ops) {
  if (!m_parts) return "Cannot save map \"" + path.string() + "\": no map is loaded";
  const CMap before = m_parts->map;
  m_parts->map.SetNameFromPath(path.string());
  m_parts->tiles.ClearFloorSelection();
  m_parts->tiles.ClearRoofSelection();
  m_parts->objects.DeselectAll();
  std::optional<std::string> error = WriteFile(path, ops);
  if (error) {
    m_parts->map = before;
    return error;
  }
  m_modified = false;
  m_undoAvailable = false;
  return std::nullopt;
}

}  // namespace zorvil::mapdoc
