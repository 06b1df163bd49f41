// Game file lookup on CUtilites: loose files in the start and data folders
// first, then the three archives of the game folder; reading through whichever
// was found; text lists and code page conversion.
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <new>
#include <unordered_map>

#include "gamedata/DatFile.h"
#include "gamedata/GamePath.h"
#include "gamedata/TextCodePage.h"
#include "gamedata/Utilites.h"

namespace zorvil::gamedata {

// What the lookup keeps beside the archives: the folder listings of the loose
// file search and the descriptors of loose files opened and not yet closed,
// with their sizes when opened (loose game files are only read).
struct GameFileState {
  FolderCache folders;
  std::unordered_map<int, uint64_t> looseFiles;
};

void GameFileDeleter::operator()(TDatFile* archive) const { delete archive; }
void GameFileDeleter::operator()(GameFileState* state) const {
  if (state == nullptr) return;
  for (const auto& [fd, size] : state->looseFiles) ::close(fd);
  delete state;
}

namespace {

// The archive `name` in the game folder, its name matched ignoring case. An
// archive that is not there still gives an object, one that finds nothing.
std::unique_ptr<TDatFile, GameFileDeleter> MakeArchive(FolderCache& folders, const std::string& gameDir,
                                                       const std::string& name) {
  std::filesystem::path path;
  if (!gameDir.empty()) {
    const std::optional<std::string> found = folders.FindFile(gameDir, {name});
    path = found ? std::filesystem::path(*found) : std::filesystem::path(gameDir) / name;
  }
  return std::unique_ptr<TDatFile, GameFileDeleter>(new TDatFile(path));
}

// The descriptor of a regular file and its size, or -1.
int OpenLooseFile(const std::string& path, uint64_t& size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = static_cast<uint64_t>(st.st_size);
  return fd;
}

}  // namespace

void CUtilites::CloseGameFiles() {
  PatchDat.reset();
  MasterDat.reset();
  CritterDat.reset();
  m_gameFiles.reset();
}

TDatFile* CUtilites::ArchiveOf(GameFileHandle h) const {
  if (h == kInvalidGameFile) return nullptr;
  for (TDatFile* archive : {PatchDat.get(), MasterDat.get(), CritterDat.get()}) {
    if (archive != nullptr && archive->Handle() != -1 && archive->Handle() == h) return archive;
  }
  return nullptr;
}

GameFileHandle CUtilites::OpenGameFile(const std::string& path) {
  const GameFileHandle h = LookUpGameFile(path);
  // A side lookup tells the recorder of the lookup it was made from, whose thread may be reading too.
  if (const LookupRecorder& recorder = m_recordsFor->m_lookupRecorder) {
    static std::mutex recording;
    const std::lock_guard<std::mutex> lock(recording);
    recorder(path, h != kInvalidGameFile);
  }
  return h;
}

std::unique_ptr<CUtilites> CUtilites::SideLookup() const {
  auto side = std::make_unique<CUtilites>(m_messages, m_settingsFile);
  side->StartDir = StartDir;
  side->GameDir = GameDir;
  side->DataDir = DataDir;
  side->m_recordsFor = m_recordsFor;
  return side;
}

bool CUtilites::SameFolders(const CUtilites& other) const {
  return StartDir == other.StartDir && GameDir == other.GameDir && DataDir == other.DataDir;
}

GameFileState& CUtilites::GameFiles() {
  if (!m_gameFiles) m_gameFiles.reset(new GameFileState);
  return *m_gameFiles;
}

CUtilites::LookupBatch::LookupBatch(CUtilites& utilites) : m_utilites(utilites) {
  m_utilites.GameFiles().folders.BeginBatch();
}

CUtilites::LookupBatch::~LookupBatch() { m_utilites.GameFiles().folders.EndBatch(); }

GameFileHandle CUtilites::LookUpGameFile(const std::string& path) {
  GameFileState& state = GameFiles();
  // The archives come into being once, bound to the game folder of the first lookup.
  if (!PatchDat) PatchDat = MakeArchive(state.folders, GameDir, "patch000.dat");
  if (!MasterDat) MasterDat = MakeArchive(state.folders, GameDir, "master.dat");
  if (!CritterDat) CritterDat = MakeArchive(state.folders, GameDir, "critter.dat");

  const std::optional<std::vector<std::string>> parts = SplitGamePath(path);
  if (!parts) return kInvalidGameFile;
  for (const std::string* base : {&StartDir, &DataDir}) {
    if (base->empty()) continue;
    // A file taken from a listing made earlier may be gone since: then every folder on the way is looked at again.
    for (const FolderCache::Check check : {FolderCache::Check::WhenMissing, FolderCache::Check::EveryLevel}) {
      const std::optional<std::string> file = state.folders.FindFile(*base, *parts, check);
      if (!file) break;
      uint64_t size = 0;
      const int fd = OpenLooseFile(*file, size);
      if (fd >= 0) {
        state.looseFiles[fd] = size;
        return fd;
      }
    }
  }
  const std::string gamePath = JoinGamePath(*parts);
  for (TDatFile* archive : {PatchDat.get(), MasterDat.get(), CritterDat.get()}) {
    const intptr_t found = archive->FindFile(gamePath);
    if (found != TDatFile::kNotFound) return found;
  }
  return kInvalidGameFile;
}

void CUtilites::SeekGameFile(GameFileHandle h, int32_t distance, int origin) {
  if (TDatFile* archive = ArchiveOf(h)) {
    archive->Seek(distance, origin);
    return;
  }
  if (!m_gameFiles || !m_gameFiles->looseFiles.contains(static_cast<int>(h))) return;
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence >= 0) ::lseek(static_cast<int>(h), distance, whence);
}

void CUtilites::ReadGameFile(GameFileHandle h, void* buffer, uint32_t count, uint32_t& bytesRead) {
  if (TDatFile* archive = ArchiveOf(h)) {
    bytesRead = 0;
    archive->Read(buffer, count, bytesRead);
    return;
  }
  bytesRead = 0;
  if (!m_gameFiles || !m_gameFiles->looseFiles.contains(static_cast<int>(h)) || buffer == nullptr) return;
  auto* out = static_cast<uint8_t*>(buffer);
  while (bytesRead < count) {
    const ssize_t got = ::read(static_cast<int>(h), out + bytesRead, count - bytesRead);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytesRead += static_cast<uint32_t>(got);
  }
}

uint32_t CUtilites::GetGameFileSize(GameFileHandle h, uint32_t* high) {
  if (high != nullptr) *high = 0;
  if (TDatFile* archive = ArchiveOf(h)) return archive->GetEntrySize();
  if (!m_gameFiles) return 0;
  const auto loose = m_gameFiles->looseFiles.find(static_cast<int>(h));
  if (loose == m_gameFiles->looseFiles.end()) return 0;
  const uint64_t size = loose->second;
  if (high != nullptr) *high = static_cast<uint32_t>(size >> 32);
  return static_cast<uint32_t>(size);
}

bool CUtilites::CloseGameFile(GameFileHandle h) {
  if (ArchiveOf(h) != nullptr) return true;
  if (!m_gameFiles || m_gameFiles->looseFiles.erase(static_cast<int>(h)) == 0) return false;
  return ::close(static_cast<int>(h)) == 0;
}

std::optional<std::vector<uint8_t>> CUtilites::ReadWholeGameFile(const std::string& path) {
  const GameFileHandle h = OpenGameFile(path);
  if (h == kInvalidGameFile) return std::nullopt;
  uint32_t high = 0;
  const uint32_t size = GetGameFileSize(h, &high);
  std::optional<std::vector<uint8_t>> bytes;
  if (high == 0) {
    try {
      bytes.emplace(size);
      uint32_t got = 0;
      ReadGameFile(h, bytes->data(), size, got);
      bytes->resize(got);
    } catch (const std::bad_alloc&) {
      bytes.reset();
    }
  }
  CloseGameFile(h);
  return bytes;
}

std::string CUtilites::ArtPath(uint32_t type, const std::string& name) const {
  const uint32_t index = type & 0xFF;
  const std::string typeName = index < ArtTypeNames.size() ? ArtTypeNames[index] : std::string();
  return "art\\" + typeName + "\\" + name;
}

void CUtilites::LoadTextList(const std::string& path, std::vector<std::string>& lines) {
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeGameFile(path);
  if (!bytes) return;
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  text = text.substr(0, text.find('\0'));
  lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

void CUtilites::OemToAnsiInPlace(std::string& text) const {
  if (text.empty()) return;
  const std::string to = IconvCodePage(AnsiCodePage) + "//TRANSLIT";
  iconv_t cd = ::iconv_open(to.c_str(), OemCodePage.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  std::string out;
  out.reserve(text.size());
  char* in = text.data();
  size_t inLeft = text.size();
  char buffer[256];
  while (inLeft > 0) {
    char* o = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = ::iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buffer, static_cast<size_t>(o - buffer));
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      // A byte without an equivalent (or not valid in the OEM page): '?' and go on.
      out += '?';
      ++in;
      --inLeft;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  ::iconv_close(cd);
  text = std::move(out);
}

}  // namespace zorvil::gamedata
