#pragma once
// Crash recovery: while a map has unsaved changes, a copy of it is kept in a
// recovery file of its own in the per-user state folder, written through the
// safe writer after the first edit and then at most once a minute while edits
// go on. Saving the map or discarding its changes removes the file; opening a
// map whose recovery file is not older than the map offers it back.
//
// The class decides from the times it is given; the window owns the timer and
// says when the map may have changed and when a drag holds writes back.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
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

  // `folder` empty: recovery is off and nothing is ever written or offered.
  explicit CRecovery(std::filesystem::path folder, mapdoc::SafeFileOps& ops = mapdoc::SystemFileOps());

  bool Enabled() const { return !m_folder.empty(); }
  const std::filesystem::path& Folder() const { return m_folder; }
  // The recovery file of the map at `mapPath` (empty when recovery is off).
  std::filesystem::path FileFor(const std::filesystem::path& mapPath) const;

  // The map whose changes are kept from now on (empty: none). Nothing is
  // pending for it yet and the next write may come at once.
  void SetMap(const std::filesystem::path& mapPath);
  const std::filesystem::path& MapPath() const { return m_map; }

  // The map may have changed (an edit was made): a write is pending.
  void Changed();
  bool Pending() const { return m_pending; }
  // Whether this object wrote the current map's recovery file and it is still there.
  bool Written() const { return m_written; }
  // A change is pending and no write happened in the last kInterval.
  bool Due(Clock::time_point now) const;
  // How long until Due() (zero when it is); nullopt when nothing is pending.
  std::optional<Clock::duration> TimeUntilDue(Clock::time_point now) const;

  // Writes the map's snapshot to its recovery file when Due(now). Whether it
  // succeeds or fails, the next write waits kInterval; a failure keeps the
  // change pending and returns the reason (the old recovery file intact).
  std::optional<std::string> WriteIfDue(const mapdoc::MapDocument& doc, Clock::time_point now);

  // The map was saved or its changes were discarded: its recovery file goes.
  void Discard();

  // The recovery file to offer when the map at `mapPath` is opened: it exists
  // and is not older than the map (or the map is gone).
  std::optional<std::filesystem::path> Offered(const std::filesystem::path& mapPath) const;
  // A recovery file's bytes, or the reason they cannot be read.
  static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& file, std::string& error);
  // Removes the recovery file of the map at `mapPath`.
  void Remove(const std::filesystem::path& mapPath);

 private:
  std::filesystem::path m_folder;
  mapdoc::SafeFileOps& m_ops;
  std::filesystem::path m_map;
  bool m_pending = false;
  bool m_written = false;
  std::optional<Clock::time_point> m_lastWrite;
};

}  // namespace zorvil::editing
