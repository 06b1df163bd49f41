/*
 * Keeps a copy of an edited map on disk in a file named after the map's path, so that unsaved work
 * can be offered again later. An edit only marks the copy as pending; WriteIfDue does the writing,
 * once the wait since the last attempt is over. The caller passes in the current time and has to
 * call again, because nothing here runs by itself. Discard and Remove delete the copy, while
 * Offered compares file times to decide whether it is worth showing.
 */
#include "editing/Recovery.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "gamedata/Locations.h"

namespace zorvil::editing {

namespace {

constexpr size_t kMaxNameLength = 200;
constexpr const char* kSuffix = ".recovery";

// Plain ranges keep the result independent of the locale. '%' is not kept, so a literal "%20" in a
// path becomes "%2520" and cannot be mistaken for an escaped space.
bool KeptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// 64-bit FNV-1a.
uint64_t Hash(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string Hex(uint64_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(size_t(digits), '0');
  // Fills from the lowest four bits backwards, so 0x2F with two digits gives "2F"; bits beyond
  // `digits` are dropped.
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[size_t(i)] = kDigits[value & 0xF];
  return text;
}

std::filesystem::path AbsoluteMapPath(const std::filesystem::path& mapPath) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(mapPath, error);
  if (error) absolute = mapPath;
  // Normalising works on the text alone: "maps/../a.map" and "a.map" share one name, but symbolic
  // links are not followed.
  return absolute.lexically_normal();
}

}  // namespace

std::filesystem::path DefaultRecoveryFolder() {
  const std::filesystem::path state = gamedata::StateFolder();
  return state.empty() ? state : state / "recovery";
}

std::string RecoveryFileName(const std::filesystem::path& mapPath) {
  const std::string full = AbsoluteMapPath(mapPath).string();
  std::string name;
  name.reserve(full.size() * 3);
  for (const unsigned char c : full) {
    if (KeptAsIs(c)) {
      name += char(c);
    } else {
      name += '%';
      name += Hex(c, 2);
    }
  }
  if (name.size() > kMaxNameLength) {
    // The end of the path names the map best; the hash tells long paths apart.
    const std::string hash = Hex(Hash(full), 16);
    // Keeps 200 - 16 - 1 = 183 characters of the tail. The cut may split a %XX group, and the
    // suffix comes on top, making 209 in all.
    name = hash + "-" + name.substr(name.size() - (kMaxNameLength - hash.size() - 1));
  }
  return name + kSuffix;
}

CRecovery::CRecovery(std::filesystem::path folder, mapdoc::SafeFileOps& ops)
    : m_folder(std::move(folder)), m_ops(ops) {}

std::filesystem::path CRecovery::FileFor(const std::filesystem::path& mapPath) const {
  if (!Enabled() || mapPath.empty()) return {};
  return m_folder / RecoveryFileName(mapPath);
}

// Forgets the state of the previous map but leaves its recovery file on disk.
void CRecovery::SetMap(const std::filesystem::path& mapPath) {
  m_map = mapPath;
  m_pending = false;
  m_written = false;
  m_lastWrite.reset();
}

void CRecovery::Changed() {
  if (Enabled() && !m_map.empty()) m_pending = true;
}

bool CRecovery::Due(Clock::time_point now) const {
  return m_pending && (!m_lastWrite || now - *m_lastWrite >= kInterval);
}

std::optional<CRecovery::Clock::duration> CRecovery::TimeUntilDue(Clock::time_point now) const {
  if (!m_pending) return std::nullopt;
  if (Due(now)) return Clock::duration::zero();
  // Pending but not due means m_lastWrite is set, so it can be read. Written at 10 s and asked at
  // 25 s, this gives 45 s.
  return *m_lastWrite + kInterval - now;
}

std::optional<std::string> CRecovery::WriteIfDue(const mapdoc::MapDocument& doc, Clock::time_point now) {
  if (!Due(now) || !doc.HasMap()) return std::nullopt;
  // Set before the write, so a failed attempt also waits the full interval instead of being
  // retried on each call. The early return below leaves m_pending set.
  m_lastWrite = now;
  std::error_code ignored;
  std::filesystem::create_directories(m_folder, ignored);
  const std::filesystem::path file = FileFor(m_map);
  if (std::optional<std::string> error = mapdoc::WriteFileReplacing(file, doc.Snapshot(), m_ops)) return error;
  m_pending = false;
  m_written = true;
  return std::nullopt;
}

void CRecovery::Discard() {
  if (!m_map.empty()) Remove(m_map);
  m_pending = false;
  m_written = false;
  // With no last write, the next edit after a save is due at once.
  m_lastWrite.reset();
}

std::optional<std::filesystem::path> CRecovery::Offered(const std::filesystem::path& mapPath) const {
  const std::filesystem::path file = FileFor(mapPath);
  if (file.empty()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto kept = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  const auto saved = std::filesystem::last_write_time(mapPath, error);
  // Times that cannot tell the two apart offer the copy: asking costs less than losing work.
  if (!error && kept < saved) return std::nullopt;
  return file;
}

std::optional<std::vector<uint8_t>> CRecovery::Read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "Cannot open recovery file \"" + file.string() + "\": " + std::strerror(errno);
    return std::nullopt;
  }
  // The extra parentheses make this a variable; without them it would declare a function.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "Cannot read recovery file \"" + file.string() + "\": " + std::strerror(errno);
    return std::nullopt;
  }
  return bytes;
}

void CRecovery::Remove(const std::filesystem::path& mapPath) {
  const std::filesystem::path file = FileFor(mapPath);
  if (file.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (mapPath == m_map) m_written = false;
}

}  // namespace zorvil::editing
