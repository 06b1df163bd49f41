#pragma once
// TfrmConfig: the modal dialog "Zorvil configuration", where the user points
// the editor at the game's installation and at a local data folder and sets
// two options. The main window creates it once and shows it from its
// configuration button.
//
// OK stores the folders, the string conversion option and the text code page
// in the settings store, each only when it was changed in the dialog. The
// conversion option, the code page and the placement option take effect at once;
// the folders in use stay as they are until the next start of the editor, so
// one run never mixes the archives, lists and prototypes of two games (the
// dialog says so). The caller learns from FoldersChanged whether a restart is
// pending and from StoredDataDir where the newly chosen maps are.

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zorvil::gamedata {

class CUtilites;

class TfrmConfig : public QDialog {
  Q_OBJECT

 public:
  // Folders are chosen through utilites.BrowseForFolder, messages go to utilites.Messages().
  explicit TfrmConfig(CUtilites& utilites, QWidget* parent = nullptr);

  // Fills the controls and shows the dialog modally; true when it was closed with OK.
  bool ShowConfig();
  // The filling step of ShowConfig alone: the folders as last stored (at the
  // first showing the ones in use), the conversion option from the settings,
  // and the archive list. `cbAllow` keeps the state it was left in.
  void FillControls();
  // Lists the *.dat files (any case) of the folder in edGameDir with their
  // sizes in bytes, sorted by name; empty when the folder has none or cannot be read.
  void FillDatList();
  // The code page list: the system's, the common 8-bit pages and, when it is
  // none of them, the stored one; the stored one chosen.
  void FillCodePages();

  // Whether the folders last stored by OK differ from the folders in use in
  // this run, which is when a restart is needed for them to apply.
  bool FoldersChanged() const;
  // The folders last stored by OK (before any OK: the ones in use).
  const std::string& StoredGameDir() const { return m_storedGameDir; }
  const std::string& StoredDataDir() const { return m_storedDataDir; }

  // Whether the last OK changed the text code page (the caller shows every text again).
  bool CodePageChanged() const { return m_codePageChanged; }

  // Whether `folder` is a file-system root, which is refused as a game or data folder.
  static bool IsRootFolder(const std::string& folder);

  // The form's handlers.
  void btnBrowseClick();
  void btnBrowse2Click();
  void btnOKClick();

  // The form's controls.
  QGroupBox* gb1 = nullptr;
  QLineEdit* edGameDir = nullptr;
  QPushButton* btnBrowse = nullptr;
  QLabel* lbl1 = nullptr;
  QTreeWidget* lvDAT = nullptr;
  QGroupBox* gb2 = nullptr;
  QLineEdit* edDataDir = nullptr;
  QPushButton* btnBrowse2 = nullptr;
  QGroupBox* gb3 = nullptr;
  QCheckBox* cbAllow = nullptr;
  QCheckBox* chb = nullptr;
  QLabel* lblCodePage = nullptr;
  QComboBox* cbCodePage = nullptr;  // item data: the setting's value
  QLabel* lblRestart = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QLabel* lblZorvilSilver = nullptr;
  QLabel* lblZorvilGray = nullptr;

 private:
  // Asks for a folder until the answer is not a root; empty when cancelled.
  std::string ChooseFolder(const std::string& title);

  CUtilites& m_utilites;
  bool m_stored = false;  // whether m_storedGameDir and m_storedDataDir are set
  std::string m_storedGameDir;
  std::string m_storedDataDir;
  bool m_shownConvert = false;  // the conversion option as the dialog last showed it
  bool m_codePageChanged = false;
  int m_shownCodePage = -1;  // the code page item the dialog last showed
};

}  // namespace zorvil::gamedata
