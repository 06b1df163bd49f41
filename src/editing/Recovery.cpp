#include "editing/Recovery.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "gamedata/Locations.h"
#include "mapdoc/EditJournal.h"
#include "mapdoc/WriteAll.h"

namespace zorvil::editing {

namespace {

constexpr size_t kMaxNameLength = 200;
constexpr const char* kSuffix = ".recovery";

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
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[size_t(i)] = kDigits[value & 0xF];
  return text;
}

std::filesystem::path AbsoluteMapPath(const std::filesystem::path& mapPath) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(mapPath, error);
  if (error) absolute = mapPath;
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
    name = hash + "-" + name.substr(name.size() - (kMaxNameLength - hash.size() - 1));
  }
  return name + kSuffix;
}

CRecovery::CRecovery(std::filesystem::path folder, mapdoc::SafeFileOps& ops)
    : m_folder(std::move(folder)), m_ops(ops) {}

CRecovery::~CRecovery() { CloseJournal(); }

std::filesystem::path CRecovery::FileFor(const std::filesystem::path& mapPath) const {
  if (!Enabled() || mapPath.empty()) return {};
  return m_folder / RecoveryFileName(mapPath);
}

std::filesystem::path CRecovery::JournalFor(const std::filesystem::path& mapPath) const {
  std::filesystem::path file = FileFor(mapPath);
  if (!file.empty()) file += ".journal";
  return file;
}

void CRecovery::SetMap(const std::filesystem::path& mapPath) {
  CloseJournal();
  m_map = mapPath;
  m_pending = false;
  m_written = false;
  m_lastWrite.reset();
}

void CRecovery::Changed() {
  if (Enabled() && !m_map.empty() && !Journaling()) m_pending = true;
}

std::optional<std::string> CRecovery::Journal(const mapdoc::MapDocument& doc, mapdoc::MapDocument::StepNotice notice,
                                              Clock::time_point now) {
  if (!Enabled() || m_map.empty()) return std::nullopt;
  if (!Journaling() || notice == mapdoc::MapDocument::StepNotice::Restarted) {
    // The steps no longer follow on from the copy: a new copy starts a new journal.
    CloseJournal();
    m_pending = true;
    return std::nullopt;
  }
  m_record.clear();
  if (!mapdoc::EditJournal::AppendRecord(doc, notice, m_record)) return std::nullopt;
  std::optional<std::string> error = Append(m_record);
  if (error) return error;
  ++m_journalSteps;
  if (m_journalSteps >= kJournalStepBound || m_journalBytes >= kJournalByteBound) m_pending = true;
  if (now - m_lastSync >= kSyncInterval) return SyncJournal(now, true);
  return std::nullopt;
}

std::optional<CRecovery::Clock::duration> CRecovery::TimeUntilSync(Clock::time_point now) const {
  if (!Journaling() || !m_unsynced) return std::nullopt;
  if (now - m_lastSync >= kSyncInterval) return Clock::duration::zero();
  return m_lastSync + kSyncInterval - now;
}

std::optional<std::string> CRecovery::SyncJournal(Clock::time_point now, bool atOnce) {
  if (!Journaling() || !m_unsynced || (!atOnce && now - m_lastSync < kSyncInterval)) return std::nullopt;
  m_lastSync = now;
  if (const int error = m_ops.Sync(m_journalFd)) {
    GiveUpJournal();
    return Failed(std::strerror(error));
  }
  m_unsynced = false;
  return std::nullopt;
}

std::optional<std::string> CRecovery::Append(std::span<const uint8_t> bytes) {
  size_t done = 0;
  const int error = mapdoc::WriteAll(m_ops, m_journalFd, bytes, done);
  m_journalBytes += done;
  m_unsynced = m_unsynced || done > 0;
  if (error != 0) {
    // A record cut short stays at the journal's end, where a replay leaves it out.
    GiveUpJournal();
    return Failed(std::strerror(error));
  }
  m_failureTold = false;
  return std::nullopt;
}

void CRecovery::StartJournal(const mapdoc::MapDocument& doc, std::span<const uint8_t> base, Clock::time_point now,
                             std::optional<std::string>* error) {
  CloseJournal();
  const std::filesystem::path file = JournalFor(m_map);
  int fd = -1;
  // Emptied in place: until its new header is there it names no copy, and a
  // journal of the copy before cannot pass for one of this copy.
  if (const int failure = m_ops.CreateTemp(file, std::nullopt, fd)) {
    std::optional<std::string> reason = Failed(std::strerror(failure));
    if (error != nullptr) *error = reason;
    return;
  }
  m_journalFd = fd;
  m_journalSteps = 0;
  m_journalBytes = 0;
  m_unsynced = false;
  m_lastSync = now;
  // The header and the history the copy holds, in one write.
  m_record = mapdoc::EditJournal::Header(base);
  mapdoc::EditJournal::AppendHistory(doc, kJournalHistoryBytes, m_record);
  std::optional<std::string> reason = Append(m_record);
  // These need no sync: a journal that loses them is ignored, and the copy holds the map.
  m_unsynced = false;
  m_journalBytes = 0;
  if (error != nullptr) *error = reason;
}

void CRecovery::GiveUpJournal() {
  CloseJournal();
  m_pending = true;
}

void CRecovery::CloseJournal() {
  if (m_journalFd >= 0) m_ops.Close(m_journalFd);
  m_journalFd = -1;
  m_journalSteps = 0;
  m_journalBytes = 0;
  m_unsynced = false;
}

std::optional<std::string> CRecovery::Failed(const std::string& reason) {
  if (m_failureTold) return std::nullopt;
  m_failureTold = true;
  return "Cannot write recovery journal \"" + JournalFor(m_map).string() + "\": " + reason;
}

bool CRecovery::Due(Clock::time_point now) const {
  return m_pending && (!m_lastWrite || now - *m_lastWrite >= kInterval);
}

std::optional<CRecovery::Clock::duration> CRecovery::TimeUntilDue(Clock::time_point now) const {
  if (!m_pending) return std::nullopt;
  if (Due(now)) return Clock::duration::zero();
  return *m_lastWrite + kInterval - now;
}

std::optional<std::string> CRecovery::WriteIfDue(const mapdoc::MapDocument& doc, Clock::time_point now,
                                                 std::optional<std::string>* journalError) {
  if (!Due(now) || !doc.HasMap()) return std::nullopt;
  m_lastWrite = now;
  std::error_code ignored;
  std::filesystem::create_directories(m_folder, ignored);
  const std::filesystem::path file = FileFor(m_map);
  const std::vector<uint8_t> copy = doc.Snapshot();
  if (std::optional<std::string> error = mapdoc::WriteFileReplacing(file, copy, m_ops)) return error;
  m_pending = false;
  m_written = true;
  StartJournal(doc, copy, now, journalError);
  return std::nullopt;
}

void CRecovery::Discard() {
  CloseJournal();
  if (!m_map.empty()) Remove(m_map);
  m_pending = false;
  m_written = false;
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
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "Cannot read recovery file \"" + file.string() + "\": " + std::strerror(errno);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<uint8_t>> CRecovery::ReadJournal(const std::filesystem::path& mapPath,
                                                           std::string& error) const {
  const std::filesystem::path file = JournalFor(mapPath);
  std::error_code missing;
  if (file.empty() || !std::filesystem::exists(file, missing)) return std::vector<uint8_t>{};
  return Read(file, error);
}

void CRecovery::Remove(const std::filesystem::path& mapPath) {
  const std::filesystem::path file = FileFor(mapPath);
  if (file.empty()) return;
  if (mapPath == m_map) CloseJournal();
  std::error_code ignored;
  std::filesystem::remove(JournalFor(mapPath), ignored);
  std::filesystem::remove(file, ignored);
  if (mapPath == m_map) m_written = false;
}

}  // namespace zorvil::editing
