/*
 * Runs a modal settings dialog for the game folder, the local data folder and the text and
 * placement options. ShowConfig fills the controls and runs the dialog; OK compares the folders
 * and text options with the values they were filled from and writes only the differences to the
 * settings store. New folders go into the dialog's own stored copies and leave those in CUtilites
 * alone, while the text options change CUtilites at once. Cancel closes the dialog without writing
 * anything.
 */
#include "config/Config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "gamedata/TextCodePage.h"
#include "gamedata/Utilites.h"

namespace zorvil::gamedata {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRootRefused = "Cannot be main directory";
constexpr const char* kBrowseHint = "Click to browse";

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 0x7F become where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A code page name as iconv compares it: upper case, "windows-125x" as "CP125x".
std::string CodePageKey(const std::string& name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
  // The prefix is 8 characters long, so "windows-1251" becomes "WINDOWS-1251" and then "CP1251",
  // the same key that "cp1251" gives.
  if (key.rfind("WINDOWS-", 0) == 0) key = "CP" + key.substr(8);
  return key;
}

QPushButton* BrowseButton(QWidget* parent) {
  auto* button = new QPushButton("...", parent);
  button->setToolTip(kBrowseHint);
  // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter on a focused
  // browse button would open the folder chooser instead of pressing OK.
  button->setAutoDefault(false);
  button->setFixedWidth(button->fontMetrics().horizontalAdvance("...") + 16);
  return button;
}

QLineEdit* FolderEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // Read-only stops typing but not setText, so a new folder can come only from the browse buttons
  // and has passed the root check in ChooseFolder.
  edit->setReadOnly(true);
  return edit;
}

// The decorative name at the bottom left: the silver label one pixel up and
// left of the one in button-text colour, which gives an embossed look.
QWidget* EmbossedName(QWidget* parent, QLabel*& silver, QLabel*& gray) {
  auto* holder = new QWidget(parent);
  QFont font("Arial Black");
  font.setPixelSize(20);
  font.setBold(true);
  font.setItalic(true);
  silver = new QLabel("Zorvil", holder);
  gray = new QLabel("Zorvil", holder);
  for (QLabel* label : {silver, gray}) {
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // The labels are in no layout, so they must size themselves; the holder's size below is taken
    // from the result.
    label->adjustSize();
  }
  silver->setStyleSheet("color: silver; background: transparent;");
  gray->setForegroundRole(QPalette::ButtonText);
  gray->setStyleSheet("background: transparent;");
  silver->move(0, 0);
  gray->move(1, 1);
  // The gray label was created later and would otherwise be drawn on top of the silver one.
  silver->raise();
  holder->setFixedSize(gray->width() + 2, gray->height() + 2);
  return holder;
}

}  // namespace

// Builds and connects the controls but leaves the stored values to FillControls. Qt's parent
// ownership deletes the widgets, so nothing here is freed by hand.
TfrmConfig::TfrmConfig(CUtilites& utilites, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_utilites(utilites) {
  setObjectName("frmConfig");
  setWindowTitle("Zorvil configuration");
  setModal(true);

  gb1 = new QGroupBox(" Cindral location ", this);
  edGameDir = FolderEdit(gb1);
  btnBrowse = BrowseButton(gb1);
  lbl1 = new QLabel("Dat files", gb1);
  lvDAT = new QTreeWidget(gb1);
  lvDAT->setRootIsDecorated(false);
  lvDAT->setItemsExpandable(false);
  lvDAT->setSelectionMode(QAbstractItemView::SingleSelection);
  lvDAT->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvDAT->setHeaderLabels({"File Name", "Size"});
  lvDAT->header()->resizeSection(0, 120);
  lvDAT->header()->resizeSection(1, 80);
  lvDAT->header()->setStretchLastSection(true);
  lvDAT->setMinimumHeight(121);
  auto* gameRow = new QHBoxLayout;
  gameRow->addWidget(edGameDir);
  gameRow->addWidget(btnBrowse);
  auto* gameBox = new QVBoxLayout(gb1);
  gameBox->addLayout(gameRow);
  gameBox->addWidget(lbl1);
  gameBox->addWidget(lvDAT);

  gb2 = new QGroupBox(" Local data location ", this);
  edDataDir = FolderEdit(gb2);
  btnBrowse2 = BrowseButton(gb2);
  auto* dataRow = new QHBoxLayout(gb2);
  dataRow->addWidget(edDataDir);
  dataRow->addWidget(btnBrowse2);

  gb3 = new QGroupBox("Options", this);
  cbAllow = new QCheckBox("Allow placed objects on blocked hex by another objects", gb3);
  cbAllow->setToolTip("If the option is not set, then you can place the object by holding down the Ctrl key.");
  chb = new QCheckBox("Strings conversion from OEM to ANSI", gb3);
  chb->setToolTip("Set this checkbox if strings in MSG-files are OEM encoded.");
  lblCodePage = new QLabel("Text code page:", gb3);
  cbCodePage = new QComboBox(gb3);
  cbCodePage->setObjectName("cbCodePage");
  cbCodePage->setToolTip("The code page of the game's texts (names, descriptions, lists, messages).");
  lblCodePage->setBuddy(cbCodePage);
  auto* codePageRow = new QHBoxLayout;
  codePageRow->addWidget(lblCodePage);
  codePageRow->addWidget(cbCodePage, 1);
  auto* options = new QVBoxLayout(gb3);
  options->addWidget(cbAllow);
  options->addWidget(chb);
  options->addLayout(codePageRow);

  lblRestart = new QLabel("A changed game or data folder applies at the next start of the editor.", this);
  lblRestart->setWordWrap(true);

  btnOK = new QPushButton("&OK", this);
  btnOK->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setAutoDefault(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(EmbossedName(this, lblZorvilSilver, lblZorvilGray), 0, Qt::AlignBottom);
  bottom->addStretch(1);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);

  auto* form = new QVBoxLayout(this);
  // The only stretch in the form: extra height goes to the archive list, and the other rows keep
  // theirs.
  form->addWidget(gb1, 1);
  form->addWidget(gb2);
  form->addWidget(gb3);
  form->addWidget(lblRestart);
  form->addLayout(bottom);

  connect(btnBrowse, &QPushButton::clicked, this, &TfrmConfig::btnBrowseClick);
  connect(btnBrowse2, &QPushButton::clicked, this, &TfrmConfig::btnBrowse2Click);
  connect(btnOK, &QPushButton::clicked, this, &TfrmConfig::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  resize(sizeHint().expandedTo(QSize(402, 371)));
}

// The folders and text options are filled again on each call, so changes left in them by a
// cancelled run do not come back.
bool TfrmConfig::ShowConfig() {
  FillControls();
  return exec() == QDialog::Accepted;
}

void TfrmConfig::FillControls() {
  // The copies are taken from CUtilites only once. After an OK they may hold folders meant for the
  // next start while CUtilites still has the ones in use, and copying again would show the old
  // folders.
  if (!m_stored) {
    m_storedGameDir = m_utilites.GameDir;
    m_storedDataDir = m_utilites.DataDir;
    m_stored = true;
  }
  edGameDir->setText(QString::fromStdString(m_storedGameDir));
  edDataDir->setText(QString::fromStdString(m_storedDataDir));
  chb->setChecked(m_utilites.ConvertStrings);
  // Remembered so that btnOKClick can tell a change made in the dialog from the value it was
  // opened with.
  m_shownConvert = m_utilites.ConvertStrings;
  FillCodePages();
  FillDatList();
}

void TfrmConfig::FillCodePages() {
  cbCodePage->clear();
  // The text shows which page the system setting resolves to, but the item's data stays
  // kSystemCodePage, and the data is what btnOKClick stores.
  cbCodePage->addItem(QString("System (%1)").arg(QString::fromStdString(IconvCodePage(kSystemCodePage))),
                      QString(kSystemCodePage));
  for (const std::string& page : CommonCodePages())
    cbCodePage->addItem(QString::fromStdString(page), QString::fromStdString(page));
  // The stored page is chosen; one the list does not name is added to it.
  const std::string stored = m_utilites.AnsiCodePage;
  int index = -1;
  for (int i = 0; i < cbCodePage->count() && index < 0; ++i) {
    // Comparing keys rather than spellings lets a stored "windows-1251" select an item named
    // "CP1251" instead of adding a second one.
    if (CodePageKey(cbCodePage->itemData(i).toString().toStdString()) == CodePageKey(stored)) index = i;
  }
  if (index < 0) {
    cbCodePage->addItem(QString::fromStdString(stored), QString::fromStdString(stored));
    index = cbCodePage->count() - 1;
  }
  cbCodePage->setCurrentIndex(index);
  m_shownCodePage = index;
}

// Lists the archives of the folder shown in the edit, not of the stored one, so a newly chosen
// folder can be looked at before OK.
void TfrmConfig::FillDatList() {
  lvDAT->clear();
  const std::string folder = edGameDir->text().toStdString();
  if (folder.empty()) return;

  struct Archive {
    std::string name;
    std::uintmax_t size;
  };
  std::vector<Archive> archives;
  // With an error code, a missing or unreadable folder ends the loop and leaves an empty or
  // partial list; the throwing forms, a range-based for included, would let an exception out of
  // the dialog.
  std::error_code error;
  fs::directory_iterator it(fs::path(folder), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    if (Lower(path.extension().string()) != ".dat") continue;
    // Kept apart from the loop's own error, so that a file whose size cannot be read is skipped
    // without ending the listing.
    std::error_code entryError;
    if (!it->is_regular_file(entryError)) continue;
    const std::uintmax_t size = it->file_size(entryError);
    if (entryError) continue;
    archives.push_back({path.filename().string(), size});
  }
  // Directory order is unspecified, so the names are sorted without regard to case. The exact name
  // breaks ties: "A.DAT" and "a.dat" can both exist on a case-sensitive file system, and "A.DAT"
  // then comes first.
  std::sort(archives.begin(), archives.end(), [](const Archive& a, const Archive& b) {
    return std::make_pair(Lower(a.name), a.name) < std::make_pair(Lower(b.name), b.name);
  });
  for (const Archive& archive : archives) {
    auto* row = new QTreeWidgetItem(lvDAT);
    row->setText(0, QString::fromStdString(archive.name));
    row->setText(1, QString::number(static_cast<qulonglong>(archive.size)));
  }
}

// Tells whether the folders saved for the next start differ from those this run uses. It is false
// before the first fill, when there are no copies to compare, and false again once the original
// folders are chosen back.
bool TfrmConfig::FoldersChanged() const {
  return m_stored && (m_storedGameDir != m_utilites.GameDir || m_storedDataDir != m_utilites.DataDir);
}

bool TfrmConfig::IsRootFolder(const std::string& folder) {
  if (folder.empty()) return false;
  // Normalising first catches roots written indirectly: "/games/.." becomes "/", which has a root
  // directory and nothing after it, while "/games" keeps "games" as its relative path and is
  // accepted. The test works on the text alone and does not look at the disk.
  const fs::path path = fs::path(folder).lexically_normal();
  return path.has_root_directory() && path.relative_path().empty();
}

// Asks again after each refused root folder. An empty result is not a root, so it ends the loop
// and the callers take it as no choice.
std::string TfrmConfig::ChooseFolder(const std::string& title) {
  for (;;) {
    std::string folder = m_utilites.BrowseForFolder(title);
    if (!IsRootFolder(folder)) return folder;
    m_utilites.Messages().Show("Error", kRootRefused);
  }
}

void TfrmConfig::btnBrowseClick() {
  const std::string folder = ChooseFolder("Select Cindral directory");
  if (folder.empty()) return;
  // The edit must be set before the list is filled, because FillDatList reads the folder from it.
  edGameDir->setText(QString::fromStdString(folder));
  FillDatList();
}

void TfrmConfig::btnBrowse2Click() {
  const std::string folder = ChooseFolder("Select local data directory");
  if (folder.empty()) return;
  edDataDir->setText(QString::fromStdString(folder));
}

void TfrmConfig::btnOKClick() {
  // The folders are stored for the next start; this run keeps the ones it
  // opened its game files from. Only what was changed in the dialog is
  // written, so folders given for one run (on the command line) stay out of
  // the settings store.
  const std::string gameDir = edGameDir->text().toStdString();
  if (gameDir != m_storedGameDir) {
    // The copy is updated along with the settings store, so reopening the dialog shows the new
    // folder and FoldersChanged reports it.
    m_storedGameDir = gameDir;
    m_utilites.RegWriteString(kEditorKey, "GamePath", m_storedGameDir);
  }
  const std::string dataDir = edDataDir->text().toStdString();
  if (dataDir != m_storedDataDir) {
    m_storedDataDir = dataDir;
    m_utilites.RegWriteString(kEditorKey, "DataPath", m_storedDataDir);
  }
  // Keeps a later FillControls from overwriting the copies with the folders in use.
  m_stored = true;
  if (chb->isChecked() != m_shownConvert) {
    m_utilites.ConvertStrings = chb->isChecked();
    m_utilites.RegWriteBool(kEditorKey, "ConvertStrings", m_utilites.ConvertStrings);
  }
  // Compares positions in the list, so picking another page and then going back counts as no
  // change. The flag is set anew at each OK.
  m_codePageChanged = cbCodePage->currentIndex() != m_shownCodePage;
  if (m_codePageChanged) {
    m_utilites.AnsiCodePage = cbCodePage->currentData().toString().toStdString();
    m_utilites.RegWriteString(kEditorKey, "AnsiCodePage", m_utilites.AnsiCodePage);
    SetGameTextCodePage(m_utilites.AnsiCodePage);
  }
  m_utilites.AllowBlockedPlacement = cbAllow->isChecked();
  accept();
}

}  // namespace zorvil::gamedata
