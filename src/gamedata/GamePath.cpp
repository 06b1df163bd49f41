#include "gamedata/GamePath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

namespace zorvil::gamedata {

namespace {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

namespace {

constexpr uint8_t UpperOf(unsigned c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 0x20);
  switch (c) {
    case 0x9A:
      return 0x8A;  // s caron
    case 0x9C:
      return 0x8C;  // oe
    case 0x9E:
      return 0x8E;  // z caron
    case 0xFF:
      return 0x9F;  // y diaeresis
    default:
      return static_cast<uint8_t>(c);
  }
}

constexpr std::array<uint8_t, 256> MakeUpperTable() {
  std::array<uint8_t, 256> table{};
  for (unsigned c = 0; c < 256; ++c) table[c] = UpperOf(c);
  return table;
}

constexpr std::array<uint8_t, 256> kAnsiUpper = MakeUpperTable();

}  // namespace

uint8_t AnsiUpperChar(uint8_t c) { return kAnsiUpper[c]; }

void AnsiUpperInto(std::string_view text, char* out) {
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(kAnsiUpper[static_cast<uint8_t>(text[i])]);
}

std::string AnsiUpper(std::string_view text) {
  std::string out(text.size(), '\0');
  AnsiUpperInto(text, out.data());
  return out;
}

std::optional<std::vector<std::string>> SplitGamePath(std::string_view path) {
  while (!path.empty() && static_cast<uint8_t>(path.back()) <= 0x20) path.remove_suffix(1);
  if (path.empty() || path.front() == '\\' || path.front() == '/') return std::nullopt;
  if (path.size() >= 2 && path[1] == ':') return std::nullopt;  // drive letter
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of("\\/", start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

std::string JoinGamePath(const std::vector<std::string>& components) {
  std::string out;
  for (const std::string& part : components) {
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

std::optional<std::string> FolderCache::FindFile(const std::string& base, const std::vector<std::string>& components,
                                                 Check check) {
  if (base.empty() || components.empty()) return std::nullopt;
  return FindFrom(base, components, 0, check);
}

namespace {

// `name` inside the folder `dir` (not empty), as the path operator joins them.
std::string Child(const std::string& dir, const std::string& name) {
  std::string path;
  path.reserve(dir.size() + 1 + name.size());
  path = dir;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace

FolderCache::Kind FolderCache::KindOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Kind::Missing;
  if (S_ISDIR(st.st_mode)) return Kind::Dir;
  if (S_ISREG(st.st_mode)) return Kind::File;
  return Kind::Other;
}

// Depth first: when two spellings of a folder exist side by side ("PROTO" and
// "proto"), the file may lie under either of them. Names and their kinds come
// from the folder's listing. A listing that names what is looked for is taken
// as it is (unless every level is to be checked); one that does not is
// checked against the folder's modification time first, so a file added
// since is found.
std::optional<std::string> FolderCache::FindFrom(const std::string& dir, const std::vector<std::string>& components,
                                                 size_t index, Check check) {
  const bool last = index + 1 == components.size();
  const Kind wanted = last ? Kind::File : Kind::Dir;
  const std::string& name = components[index];
  const std::string key = AsciiLower(name);

  const Listing* listing = ListingOf(dir, check == Check::EveryLevel, check == Check::EveryLevel);
  if (listing == nullptr) {
    // A folder that may be passed through but not listed: only the exact spelling can be found.
    const std::string exact = Child(dir, name);
    if (KindOf(exact) != wanted) return std::nullopt;
    if (last) return exact;
    return FindFrom(exact, components, index + 1, check);
  }
  const auto search = [&](const Listing& from) -> std::optional<std::string> {
    const auto it = from.names.find(key);
    if (it == from.names.end()) return std::nullopt;
    // Listings are nodes of the cache: they stay in place while deeper folders are listed.
    const std::vector<Entry>& entries = it->second;
    const auto kindOf = [&](const Entry& entry) {
      return entry.kind != Kind::Unknown ? entry.kind : KindOf(Child(dir, entry.name));
    };
    // The exact spelling first, then the others in byte order.
    for (const bool exact : {true, false}) {
      for (const Entry& entry : entries) {
        if ((entry.name == name) != exact || kindOf(entry) != wanted) continue;
        std::string path = Child(dir, entry.name);
        if (last) return path;
        if (std::optional<std::string> found = FindFrom(path, components, index + 1, check)) return found;
      }
    }
    return std::nullopt;
  };
  if (std::optional<std::string> found = search(*listing)) return found;
  if (check == Check::EveryLevel) return std::nullopt;
  const int64_t before = listing->modifiedNs;
  listing = ListingOf(dir, true);
  if (listing == nullptr || listing->modifiedNs == before) return std::nullopt;
  return search(*listing);
}

void FolderCache::BeginBatch() {
  if (m_batchDepth++ == 0) m_batch = ++m_lastBatch;
}

void FolderCache::EndBatch() {
  if (m_batchDepth > 0 && --m_batchDepth == 0) m_batch = 0;
}

const FolderCache::Listing* FolderCache::ListingOf(const std::string& dir, bool checked, bool always) {
  if (!checked || (m_batch != 0 && !always)) {
    const auto known = m_listings.find(dir);
    if (known != m_listings.end() && known->second.modifiedNs != 0 &&
        (!checked || known->second.checkedInBatch == m_batch)) {
      return &known->second;
    }
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  const int64_t modified = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  Listing& listing = m_listings[dir];
  listing.checkedInBatch = m_batch;
  if (listing.modifiedNs == modified && modified != 0) return &listing;
  listing.names.clear();
  listing.modifiedNs = 0;
  DIR* handle = ::opendir(dir.c_str());
  if (handle == nullptr) return nullptr;
  listing.modifiedNs = modified;
  while (const dirent* entry = ::readdir(handle)) {
    const std::string real = entry->d_name;
    if (real == "." || real == "..") continue;
    // The kind as the folder tells it; links and file systems that do not tell are asked when needed.
    const Kind kind = entry->d_type == DT_DIR                                  ? Kind::Dir
                      : entry->d_type == DT_REG                                ? Kind::File
                      : entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN ? Kind::Unknown
                                                                               : Kind::Other;
    listing.names[AsciiLower(real)].push_back({real, kind});
  }
  ::closedir(handle);
  for (auto& [key, names] : listing.names) {
    std::sort(names.begin(), names.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  }
  return &listing;
}

}  // namespace zorvil::gamedata
