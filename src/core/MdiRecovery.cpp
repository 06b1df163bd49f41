// The main window's part in crash recovery: the open map's recovery file is
// written after edits (at most once a minute, never during a drag) with the
// journal of every step beside it, both removed when the map is saved or its
// changes are discarded, and offered back (the journal replayed) when the map
// is opened again.
#include <QDir>
#include <QTimer>
#include <chrono>

#include "core/Main.h"
#include "core/Mdi.h"
#include "editing/Recovery.h"
#include "mainwindow/FileDialogs.h"

namespace zorvil::core {

void TfrmMDI::NoteMapState() {
  if (m_opening || frmEnv == nullptr || !frmEnv->HasMap() || !m_recovery->Enabled()) return;
  if (frmEnv->Document().Modified()) {
    m_recovery->Changed();
    KeepRecovery();
  } else if (m_recovery->Written()) {
    // Back to the map as saved: the kept copy is of no use.
    m_recovery->Discard();
    m_recoveryTimer->stop();
  }
}

void TfrmMDI::KeepRecovery() {
  if (m_opening || frmEnv == nullptr || !frmEnv->HasMap() || !m_recovery->Pending()) return;
  if (!frmEnv->Document().Modified()) return;
  // Not in the middle of an edit (a drag holds one from press to release):
  // its commit comes back here.
  if (frmEnv->Document().EditOpen()) return;
  const auto now = editing::CRecovery::Clock::now();
  std::optional<std::string> journalError;
  if (const std::optional<std::string> error = m_recovery->WriteIfDue(frmEnv->Document(), now, &journalError)) {
    m_log->Write("Cannot write recovery file: " + *error);
  }
  if (journalError) m_log->Write(*journalError);
  if (const auto wait = m_recovery->TimeUntilDue(now)) {
    m_recoveryTimer->start(std::chrono::ceil<std::chrono::milliseconds>(*wait));
  } else {
    m_recoveryTimer->stop();
  }
}

bool TfrmMDI::OfferRecovery(const QString& path, std::optional<MapContents>& restored) {
  const std::filesystem::path map = path.toStdString();
  const std::optional<std::filesystem::path> file = m_recovery->Offered(map);
  if (!file) return true;
  switch (Dialogs().AskRestore(this, QDir::toNativeSeparators(path))) {
    case mainwindow::RestoreAnswer::Restore: {
      std::string error;
      std::optional<std::vector<uint8_t>> bytes = editing::CRecovery::Read(*file, error);
      if (!bytes) {
        m_log->Write(error);
        m_services.messages->Show("Error", error);
        return false;
      }
      m_log->Write("Restore map \"" + map.string() + "\" from \"" + file->string() + "\".");
      restored = MapContents{std::move(*bytes), *file, {}, m_recovery->JournalFor(map)};
      // Without its journal the copy alone is restored.
      if (std::optional<std::vector<uint8_t>> journal = m_recovery->ReadJournal(map, error)) {
        restored->journal = std::move(*journal);
      } else {
        m_log->Write(error);
      }
      return true;
    }
    case mainwindow::RestoreAnswer::Discard:
      m_recovery->Remove(map);
      return true;
    case mainwindow::RestoreAnswer::Cancel:
      break;
  }
  return false;
}

void TfrmMDI::JournalSteps() {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  frmEnv->Document().SetStepListener([this](mapdoc::MapDocument::StepNotice notice) {
    if (m_opening || frmEnv == nullptr || !m_recovery->Enabled()) return;
    if (const std::optional<std::string> error =
            m_recovery->Journal(frmEnv->Document(), notice, editing::CRecovery::Clock::now())) {
      m_log->Write(*error);
    }
    SyncJournal(false);
  });
}

void TfrmMDI::SyncJournal(bool atOnce) {
  const auto now = editing::CRecovery::Clock::now();
  if (const std::optional<std::string> error = m_recovery->SyncJournal(now, atOnce)) m_log->Write(*error);
  if (const auto wait = m_recovery->TimeUntilSync(now)) {
    m_journalTimer->start(std::chrono::ceil<std::chrono::milliseconds>(*wait));
  } else {
    m_journalTimer->stop();
  }
}

void TfrmMDI::RecoveryMapRenamed(const QString& path) {
  if (m_recovery->MapPath() == std::filesystem::path(path.toStdString())) return;
  m_recovery->Discard();
  m_recovery->SetMap(path.toStdString());
  NoteMapState();
}

}  // namespace zorvil::core
