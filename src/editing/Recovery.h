#pragma once
// Crash recovery: while a map has unsaved changes, a copy of it is kept in a
// recovery file of its own in the per-user state folder, written through the
// safe writer after the first edit and then at most once a minute while edits
// go on. Saving the map or discarding its changes removes the file; opening a
// map whose recovery file is not older than the map offers it back.
//
// Beside the copy lies a journal of the edit steps made since it was written
// (mapdoc::EditJournal): each finished step, undo or redo is appended with one
// write and made durable at most every second (at once when asked, as when the
// editor loses the focus). The copy is written again, and the journal started
// afresh, when the journal has grown past its bound, at most once a minute; a
// journal that cannot be written is given up and the copy goes on alone.
//
// The class decides from the times it is given; the window owns the timers and
// says when the map may have changed and when a drag holds writes back.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mapdoc/MapDocument.h"
#include "mapdoc/SafeFile.h"

namespace zorvil::editing {

// $XDG_STATE_HOME/zorvil/recovery, else $HOME/.local/state/zorvil/recovery;
// empty when neither variable is set (no recovery).
std::filesystem::path DefaultRecoveryFolder();

// The recovery file's name for the map at `mapPath`: the map's absolute,
// normalised path with every byte other than A-Z a-z 0-9 . _ - written as %XX,
// then ".recovery" ("/maps/a b.map" gives "%2Fmaps%2Fa%20b.map.recovery").
// A name that would pass 200 bytes keeps its last part behind a 16-digit hash
// of the whole path. The name never holds a "/", so it stays in its folder.
std::string RecoveryFileName(const std::filesystem::path& mapPath);

class CRecovery {
 public:
  using Clock = std::chrono::steady_clock;
  // Later writes wait this long after the previous one.
  static constexpr std::chrono::seconds kInterval{60};
  // The journal is made durable at most this often.
  static constexpr std::chrono::seconds kSyncInterval{1};
  // Past either bound the copy is written again and the journal started afresh.
  static constexpr size_t kJournalByteBound = size_t{4} << 20;
  static constexpr size_t kJournalStepBound = 1000;
  // How much of the history a new journal starts with, so that undo reaches past the copy.
  static constexpr size_t kJournalHistoryBytes = size_t{1} << 20;

  // `folder` empty: recovery is off and nothing is ever written or offered.
  explicit CRecovery(std::filesystem::path folder, mapdoc::SafeFileOps& ops = mapdoc::SystemFileOps());
  ~CRecovery();
  CRecovery(const CRecovery&) = delete;
  CRecovery& operator=(const CRecovery&) = delete;

  bool Enabled() const { return !m_folder.empty(); }
  const std::filesystem::path& Folder() const { return m_folder; }
  // The recovery file of the map at `mapPath` (empty when recovery is off).
  std::filesystem::path FileFor(const std::filesystem::path& mapPath) const;
  // The journal beside it (the recovery file's name and ".journal").
  std::filesystem::path JournalFor(const std::filesystem::path& mapPath) const;

  // The map whose changes are kept from now on (empty: none). Nothing is
  // pending for it yet and the next write may come at once.
  void SetMap(const std::filesystem::path& mapPath);
  const std::filesystem::path& MapPath() const { return m_map; }

  // The map may have changed (an edit was made): a write of the copy is
  // pending, unless a journal is going, which has the change already.
  void Changed();
  // What the document's history just did. With a journal going, the step is
  // appended with one write; a journal past its bound, or a history that
  // started afresh, calls for a new copy. Without a journal a new copy is
  // pending. Returns the reason when the journal cannot be written, once:
  // the journal is given up, the copy goes on, and later failures are quiet
  // until a journal write succeeds again.
  std::optional<std::string> Journal(const mapdoc::MapDocument& doc, mapdoc::MapDocument::StepNotice notice,
                                     Clock::time_point now);
  // Whether a journal is being written (the copy was written and the journal beside it is good).
  bool Journaling() const { return m_journalFd >= 0; }
  // The steps appended since the copy was written, and their bytes.
  size_t JournalSteps() const { return m_journalSteps; }
  size_t JournalBytes() const { return m_journalBytes; }
  // How long until the journal's appended bytes are due to be made durable
  // (zero when they are); nullopt when nothing waits.
  std::optional<Clock::duration> TimeUntilSync(Clock::time_point now) const;
  // Makes the journal durable when bytes wait and the last sync is a second
  // old, or at once with `atOnce`. Returns a failure's reason as Journal does.
  std::optional<std::string> SyncJournal(Clock::time_point now, bool atOnce);
  bool Pending() const { return m_pending; }
  // Whether this object wrote the current map's recovery file and it is still there.
  bool Written() const { return m_written; }
  // A change is pending and no write happened in the last kInterval.
  bool Due(Clock::time_point now) const;
  // How long until Due() (zero when it is); nullopt when nothing is pending.
  std::optional<Clock::duration> TimeUntilDue(Clock::time_point now) const;

  // Writes the map's snapshot to its recovery file when Due(now) and starts
  // its journal afresh. Whether it succeeds or fails, the next write waits
  // kInterval; a failure keeps the change pending and returns the reason (the
  // old recovery file intact). A journal that cannot be started is given up
  // (its reason logged through `journalError`, once, as Journal says).
  std::optional<std::string> WriteIfDue(const mapdoc::MapDocument& doc, Clock::time_point now,
                                        std::optional<std::string>* journalError = nullptr);

  // The map was saved or its changes were discarded: its recovery file and journal go.
  void Discard();

  // The recovery file to offer when the map at `mapPath` is opened: it exists
  // and is not older than the map (or the map is gone).
  std::optional<std::filesystem::path> Offered(const std::filesystem::path& mapPath) const;
  // A recovery file's bytes, or the reason they cannot be read.
  static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& file, std::string& error);
  // The journal of the map at `mapPath`: empty when there is none; nullopt
  // with the reason when it is there but cannot be read.
  std::optional<std::vector<uint8_t>> ReadJournal(const std::filesystem::path& mapPath, std::string& error) const;
  // Removes the recovery file and the journal of the map at `mapPath`.
  void Remove(const std::filesystem::path& mapPath);

 private:
  // Writes all of `bytes` to the journal; on failure gives the journal up.
  std::optional<std::string> Append(std::span<const uint8_t> bytes);
  void StartJournal(const mapdoc::MapDocument& doc, std::span<const uint8_t> base, Clock::time_point now,
                    std::optional<std::string>* error);
  // Closes the journal (the file stays) and calls for a new copy.
  void GiveUpJournal();
  void CloseJournal();
  // A failure's reason, the first time since the last success.
  std::optional<std::string> Failed(const std::string& reason);

  std::filesystem::path m_folder;
  mapdoc::SafeFileOps& m_ops;
  std::filesystem::path m_map;
  bool m_pending = false;
  bool m_written = false;
  std::optional<Clock::time_point> m_lastWrite;

  int m_journalFd = -1;
  size_t m_journalSteps = 0;
  size_t m_journalBytes = 0;
  bool m_unsynced = false;
  Clock::time_point m_lastSync{};
  bool m_failureTold = false;
  std::vector<uint8_t> m_record;  // reused for each record
};

}  // namespace zorvil::editing
