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
  // One read of the file's size, then whatever more a file that grew meanwhile still gives.
  std::vector<uint8_t> bytes;
  std::error_code sizeError;
  const uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (!sizeError && size > 0) {
    bytes.resize(size_t(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    bytes.resize(size_t(in.gcount()));
  }
  if (!in.bad() && !in.eof()) bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return "Cannot read map \"" + path.string() + "\": " + std::strerror(errno);
  std::optional<std::string> error = LoadBytes(bytes, path.string(), onSection);
  if (!error) m_fileBytes = std::move(bytes);
  return error;
}

std::optional<std::string> MapDocument::LoadBytes(std::span<const uint8_t> bytes, const std::string& label,
                                                  const SectionCallback& onSection) {
  std::optional<std::string> error = ReadParts(bytes, label, onSection);
  if (error) return error;
  m_modified = false;
  m_deleteSnapshotKept = false;
  // Bytes from elsewhere (a recovery copy) need not be those of the map's file.
  m_fileBytes.clear();
  m_history.Reset(*this);
  return std::nullopt;
}

std::optional<std::string> MapDocument::RestoreBytes(std::span<const uint8_t> bytes, const std::string& label) {
  std::optional<std::string> error = ReadParts(bytes, label, {});
  if (!error && m_openScopes > 0) m_restoredInScope = true;
  return error;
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
    parts->tiles.Read(reader, map.Elevations());
    if (onSection) onSection(Section::Objects);
    parts->objects.Read(reader);
    parts->tiles.SetSpriteLoader(m_spriteLoader);
    if (m_parts) {
      // Read into the parts already held, so that whoever draws or walks them
      // (the renderer, the windows) keeps valid references.
      m_parts->map = parts->map;
      m_parts->tiles = std::move(parts->tiles);
      m_parts->objects = std::move(parts->objects);
    } else {
      m_parts = std::move(parts);
    }
    return std::nullopt;
  } catch (const std::exception& e) {
    return "Cannot read map \"" + label + "\": " + e.what();
  }
}

void MapDocument::SetTileSpriteLoader(CTileSet::SpriteLoader loader) {
  m_spriteLoader = std::move(loader);
  if (m_parts) m_parts->tiles.SetSpriteLoader(m_spriteLoader);
}

std::vector<uint8_t> MapDocument::Snapshot() const { return Bytes(true); }
std::vector<uint8_t> MapDocument::FileBytes() const { return Bytes(false); }

std::vector<uint8_t> MapDocument::Bytes(bool withSelection) const {
  std::vector<uint8_t> out;
  if (!m_parts) return out;
  out.reserve(CMap::kHeaderSize + m_parts->map.GlobalVariables().size() + m_parts->map.LocalVariables().size() +
              m_parts->tiles.Words().size() + m_parts->objects.SectionLength() + 1024);
  m_parts->map.WriteTo(out);
  m_parts->tiles.WriteTo(out);
  if (withSelection) {
    m_parts->objects.WriteTo(out);
  } else {
    m_parts->objects.WriteUnselectedTo(out);
  }
  return out;
}

std::optional<std::string> MapDocument::WriteFile(const std::filesystem::path& path, SafeFileOps& ops) const {
  if (!m_parts) return "Cannot save map \"" + path.string() + "\": no map is loaded";
  return WriteFileReplacing(path, FileBytes(), ops);
}

std::optional<std::string> MapDocument::Save(const std::filesystem::path& path, SafeFileOps& ops) {
  if (!m_parts) return "Cannot save map \"" + path.string() + "\": no map is loaded";
  // Changes not yet ended as a step become one, so that the saved state is a
  // position of the history; the flags change only when the save succeeds.
  const bool modified = m_modified;
  CommitStep();
  m_modified = modified;
  const CMap before = m_parts->map;
  m_parts->map.SetNameFromPath(path.string());
  std::vector<uint8_t> bytes = FileBytes();
  std::optional<std::string> error = WriteFileReplacing(path, bytes, ops);
  if (error) {
    m_parts->map = before;
    Announce(kChangeSelection);
    return error;
  }
  m_fileBytes = std::move(bytes);
  m_modified = false;
  m_deleteSnapshotKept = false;
  m_history.MarkSaved(*this);
  Announce(kChangeSelection | kChangeHeader | kChangeModified);
  return std::nullopt;
}

bool MapDocument::CommitStep(const std::string& label) {
  if (!m_parts) return false;
  const bool step = PushStep(label);
  m_modified = !m_history.AtSavedState();
  return step;
}

bool MapDocument::PushStep(const std::string& label) {
  const size_t generation = m_history.Generation();
  const bool step = m_history.Commit(*this, label);
  if (m_stepListener && step) m_stepListener(StepNotice::Done);
  if (m_stepListener && generation != m_history.Generation()) m_stepListener(StepNotice::Restarted);
  return step;
}

void MapDocument::MarkUnsaved() {
  if (!m_parts) return;
  m_fileBytes.clear();
  m_history.ForgetSaved();
  m_modified = true;
  Announce(kChangeModified);
}

int MapDocument::Subscribe(ChangeListener listener) {
  m_listeners.emplace_back(m_nextListener, std::move(listener));
  return m_nextListener++;
}

void MapDocument::Unsubscribe(int id) {
  std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void MapDocument::Announce(unsigned changes) {
  if (changes == 0) return;
  // A listener may unsubscribe while being told: the list is walked as it stood.
  const std::vector<std::pair<int, ChangeListener>> listeners = m_listeners;
  for (const auto& [id, listener] : listeners) {
    if (listener) listener(changes);
  }
}

void MapDocument::CloseScope(bool commit, unsigned changes, bool keepDeleteSnapshot, const std::string& label) {
  if (m_openScopes > 0) --m_openScopes;
  if (!commit) {
    // A scope dropped inside another leaves its changes to the outer one.
    if (m_openScopes > 0) return;
    // Every change since the last step goes, those of committed inner scopes with them.
    m_pendingChanges = 0;
    m_pendingKeepSnapshot = false;
    m_pendingLabel.clear();
    m_restoredInScope = false;
    if (!m_parts) return;
    if (const std::optional<EditHistory::Applied> applied = m_history.Discard(*this)) {
      SelectWritten(*applied);
      Announce(kChangeTiles | kChangeRecords | kChangeSelection | kChangeHeader);
    }
    return;
  }
  m_pendingChanges |= changes;
  m_pendingKeepSnapshot = m_pendingKeepSnapshot || keepDeleteSnapshot;
  if (m_openScopes > 0) {
    if (m_pendingLabel.empty()) m_pendingLabel = label;
    return;
  }
  // The outermost scope's own label names the step, else the first inner one's.
  const std::string stepLabel = label.empty() ? m_pendingLabel : label;
  m_pendingLabel.clear();
  unsigned told = m_pendingChanges | kChangeModified;
  const bool touched = m_pendingChanges != 0 || m_pendingKeepSnapshot;
  const bool keepSnapshot = m_pendingKeepSnapshot;
  m_pendingChanges = 0;
  m_pendingKeepSnapshot = false;
  const bool step = m_parts && PushStep(stepLabel);
  // A scope that said it touches nothing (a drag that only selected) is no
  // edit unless bytes changed after all.
  if (!touched) {
    if (!step) return;
    told = kChangeAll;
  }
  m_deleteSnapshotKept = keepSnapshot;
  if (m_parts) m_modified = !m_history.AtSavedState();
  // A map read back whole (the deletion snapshot restored) may be the map as
  // its file holds it although the history took other steps to get there:
  // then this position is the saved state. Only equal bytes say so.
  const bool restored = m_restoredInScope;
  m_restoredInScope = false;
  if (restored && m_modified && !m_fileBytes.empty() && FileBytes() == m_fileBytes) {
    m_history.MarkSaved(*this);
    m_modified = false;
  }
  Announce(told);
}

bool MapDocument::Undo() {
  if (!m_parts || m_openScopes > 0) return false;
  CommitStep();
  return m_history.CanUndo() && GoToStep(m_history.Position() - 1);
}

bool MapDocument::Redo() {
  if (!m_parts || m_openScopes > 0) return false;
  CommitStep();
  return m_history.CanRedo() && GoToStep(m_history.Position() + 1);
}

bool MapDocument::GoToStep(size_t position) {
  if (!m_parts || m_openScopes > 0) return false;
  CommitStep();
  if (position > m_history.StepCount()) return false;
  bool taken = false;
  while (m_history.Position() != position) {
    const bool back = m_history.Position() > position;
    const std::optional<EditHistory::Applied> applied = back ? m_history.Undo(*this) : m_history.Redo(*this);
    // A step that cannot be taken stops the walk where it stands.
    if (!applied) break;
    taken = true;
    SelectWritten(*applied);
    if (m_stepListener) m_stepListener(back ? StepNotice::Undone : StepNotice::Redone);
  }
  if (!taken) return false;
  m_modified = !m_history.AtSavedState();
  m_deleteSnapshotKept = false;
  Announce(kChangeAll);
  return true;
}

std::string MapDocument::UndoLabel() const {
  return CanUndo() ? m_history.Label(m_history.Position() - 1) : std::string();
}

std::string MapDocument::RedoLabel() const { return CanRedo() ? m_history.Label(m_history.Position()) : std::string(); }

std::vector<std::string> MapDocument::StepLabels() const {
  std::vector<std::string> labels;
  labels.reserve(m_history.StepCount());
  for (size_t i = 0; i < m_history.StepCount(); ++i) labels.push_back(m_history.Label(i));
  return labels;
}

void MapDocument::SelectWritten(const EditHistory::Applied& applied) {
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

}  // namespace zorvil::mapdoc
