#include "mapdoc/MapDocument.h"

#include <fcntl.h>
#include <unistd.h>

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
  std::optional<std::string> error = ReadParts(bytes, label, onSection);
  if (error) return error;
  m_modified = false;
  m_undoAvailable = false;
  m_history.Reset(*this);
  return std::nullopt;
}

std::optional<std::string> MapDocument::RestoreBytes(std::span<const uint8_t> bytes, const std::string& label) {
  return ReadParts(bytes, label, {});
}

std::optional<std::string> MapDocument::ReadParts(std::span<const uint8_t> bytes, const std::string& label,
                                                  const SectionCallback& onSection) {
  try {
    // Header, variables, tiles, scripts and objects, in file order from one reader.
    gamedata::BeReader reader(bytes);
    CMap map;
    map.Read(reader);
    auto parts = std::make_unique<Parts>(map, m_prototypes);
    if (onSection) onSection(Section::Tiles);
    parts->tiles.Read(reader, uint32_t(map.TileColumns() * map.TileRows()));
    if (onSection) onSection(Section::Objects);
    parts->objects.Read(reader);
    parts->tiles.SetSpriteLoader(m_spriteLoader);
    m_parts = std::move(parts);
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

std::optional<std::string> MapDocument::WriteFile(const std::filesystem::path& path) const {
  if (!m_parts) return "Cannot save map \"" + path.string() + "\": no map is loaded";
  return WriteFileReplacing(path, Snapshot());
}

std::optional<std::string> MapDocument::Save(const std::filesystem::path& path) {
  if (!m_parts) return "Cannot save map \"" + path.string() + "\": no map is loaded";
  // Changes not yet ended as a step become one, so that the saved state is a
  // position of the history; the flags change only when the save succeeds.
  const bool modified = m_modified;
  CommitStep();
  m_modified = modified;
  const CMap before = m_parts->map;
  m_parts->map.SetNameFromPath(path.string());
  m_parts->tiles.ClearFloorSelection();
  m_parts->tiles.ClearRoofSelection();
  m_parts->objects.DeselectAll();
  std::optional<std::string> error = WriteFile(path);
  if (error) {
    m_parts->map = before;
    return error;
  }
  m_modified = false;
  m_undoAvailable = false;
  m_history.MarkSaved(*this);
  return std::nullopt;
}

bool MapDocument::CommitStep() {
  if (!m_parts) return false;
  const bool step = m_history.Commit(*this);
  m_modified = !m_history.AtSavedState();
  return step;
}

bool MapDocument::UndoStep() {
  if (!m_parts) return false;
  CommitStep();
  const std::optional<EditHistory::Applied> applied = m_history.Undo(*this);
  if (!applied) return false;
  StepTaken(*applied);
  return true;
}

bool MapDocument::RedoStep() {
  if (!m_parts) return false;
  CommitStep();
  const std::optional<EditHistory::Applied> applied = m_history.Redo(*this);
  if (!applied) return false;
  StepTaken(*applied);
  return true;
}

void MapDocument::StepTaken(const EditHistory::Applied& applied) {
  m_modified = !m_history.AtSavedState();
  m_undoAvailable = false;
  if (!applied.objects) return;
  // The top-level objects whose bytes (or whose inventory's) the step wrote.
  // Both the records and the ranges ascend.
  CObjSet& objects = m_parts->objects;
  std::vector<RecordPos> touched;
  size_t next = 0;
  RecordPos top = 0;
  objects.ForEachRecord([&](const RecordView& record) {
    if (!record.IsInventoryEntry()) top = record.Pos();
    const size_t begin = record.IsInventoryEntry() ? record.Pos() - 4 : record.Pos();
    const size_t end = record.Pos() + record.Length();
    while (next < applied.ranges.size() && applied.ranges[next].second <= begin) ++next;
    if (next < applied.ranges.size() && applied.ranges[next].first < end && (touched.empty() || touched.back() != top))
      touched.push_back(top);
  });
  for (const RecordPos pos : touched) objects.Select(pos);
}

std::optional<std::string> WriteFileReplacing(const std::filesystem::path& named, std::span<const uint8_t> bytes) {
  const std::string target = named.string();
  auto failure = [&target](const std::string& reason) { return "Cannot save map \"" + target + "\": " + reason; };
  // Through a symbolic link the file it points to is replaced (its folder
  // takes the temporary file), and the link stays a link.
  std::filesystem::path path = named;
  {
    std::error_code linkError;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, linkError); ++hops) {
      const std::filesystem::path to = std::filesystem::read_symlink(path, linkError);
      if (linkError) break;
      path = to.is_absolute() ? to : path.parent_path() / to;
    }
  }
  std::filesystem::path temp = path;
  temp += ".saving-" + std::to_string(::getpid());

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failure(std::strerror(errno));
  size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += size_t(n);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  std::error_code ec;
  if (error == 0) {
    // A replaced file keeps its permissions.
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status)) std::filesystem::permissions(temp, status.permissions(), ec);
    ec.clear();
    std::filesystem::rename(temp, path, ec);
    if (!ec) return std::nullopt;
    const std::string reason = ec.message();
    std::filesystem::remove(temp, ec);
    return failure(reason);
  }
  std::filesystem::remove(temp, ec);
  return failure(std::strerror(error));
}

}  // namespace zorvil::mapdoc
