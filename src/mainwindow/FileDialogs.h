#pragma once
// The open and save dialogs of map files, the question before unsaved
// changes would be lost and the offer of a map's recovery file, behind a small
// interface so that tests can answer them. The editor shows Qt's dialogs.

#include <QString>
#include <optional>

class QWidget;

namespace zorvil::mainwindow {

struct FileDialogRequest {
  QString title;
  QString filter;         // Qt form: "Cindral 1&2 map file (*.map)"
  QString startFile;      // a folder, or a file whose folder and name are offered
  QString defaultSuffix;  // added to a typed name without one (save only)
};

// The answers to "save the changes first?".
enum class SaveAnswer { Save, Discard, Cancel };
// The answers to "restore the changes kept in the recovery file?".
enum class RestoreAnswer { Restore, Discard, Cancel };

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Asks whether the modified map `fileName` is to be saved before it is
  // replaced or closed: Save, Discard, or Cancel (everything stays as it was).
  virtual SaveAnswer AskSaveChanges(QWidget* parent, const QString& fileName) = 0;
  // Asks, before the map `fileName` is opened, whether the unsaved changes its
  // recovery file holds are to be restored: Restore (the map as kept there),
  // Discard (the recovery file goes, the map opens as saved) or Cancel (nothing opens).
  virtual RestoreAnswer AskRestore(QWidget* parent, const QString& fileName) = 0;
  // The chosen file's full path, or nullopt when cancelled. Open accepts only
  // existing files; Save asks before replacing an existing file.
  virtual std::optional<QString> OpenFile(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFile(QWidget* parent, const FileDialogRequest& request) = 0;
};

class QtFileDialogs : public FileDialogs {
 public:
  SaveAnswer AskSaveChanges(QWidget* parent, const QString& fileName) override;
  RestoreAnswer AskRestore(QWidget* parent, const QString& fileName) override;
  std::optional<QString> OpenFile(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileDialogRequest& request) override;
};

}  // namespace zorvil::mainwindow
