/*
 * Searches the open map's objects while the user types and lists the hits, from which one can be
 * visited or all those of one elevation selected. Edits in the fields, a new document and record
 * changes all lead to Search, which rebuilds m_hits and the rows together. Row i of the list
 * always stands for m_hits[i], and the other methods rely on that. The document is used through a
 * raw pointer and a subscription, so SetDocument must be given another document or null before the
 * current one is destroyed.
 */
#include "mainwindow/FindDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "mapdoc/MapDocument.h"

namespace zorvil::mainwindow {

namespace {

// Game text (ANSI code page bytes) shown, and typed text made game text, as the other windows do.
QString GameText(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }
// One byte per character, the reverse of GameText, so typed text can be compared with the bytes of
// game text.
std::string TypedText(const QLineEdit* edit) { return edit->text().toLatin1().toStdString(); }

QString ProtoText(uint32_t protoId) {
  // Ten characters and the terminating zero fit easily: 14 becomes "0x0000000E".
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", protoId);
  return text;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* hint) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(hint);
  edit->setClearButtonEnabled(true);
  return edit;
}

}  // namespace

TfrmFind::TfrmFind(QWidget* parent) : QDialog(parent) {
  setObjectName("frmFind");
  setWindowTitle(kCaption);
  // Modeless, so the map can be edited while the list is open; this is why the hits have to follow
  // record changes.
  setModal(false);

  auto* form = new QFormLayout;
  edProto = MakeEdit(this, "edProto", "14 or 0x02000004");
  form->addRow("Prototype", edProto);
  edName = MakeEdit(this, "edName", "any part of the name");
  form->addRow("Name", edName);
  edType = MakeEdit(this, "edType", "items, items:container, scenery/ladder up ...");
  form->addRow("Type", edType);
  edScript = MakeEdit(this, "edScript", "list index or a part of the script's name");
  form->addRow("Script", edScript);
  edHexes = MakeEdit(this, "edHexes", "23111, 111,115 or 100,100-120,130");
  form->addRow("Hexes", edHexes);
  cbElevation = new QComboBox(this);
  cbElevation->setObjectName("cbElevation");
  cbElevation->addItem("All elevations");
  cbElevation->addItem("Shown elevation");
  form->addRow("On", cbElevation);

  lvResults = new QTreeWidget(this);
  lvResults->setObjectName("lvResults");
  lvResults->setColumnCount(kColumnCount);
  lvResults->setHeaderLabels({"Elevation", "Hex", "Name", "Prototype", "Script"});
  lvResults->setRootIsDecorated(false);
  lvResults->setUniformRowHeights(true);
  lvResults->setSelectionMode(QAbstractItemView::SingleSelection);
  lvResults->header()->setStretchLastSection(true);
  lvResults->setMinimumSize(560, 240);

  lblMessage = new QLabel(this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->setWordWrap(true);
  btnSelectAll = new QPushButton("Select all found", this);
  btnSelectAll->setObjectName("btnSelectAll");
  // QDialog makes its push buttons auto-default, and Enter would then press one of them instead of
  // going to a hit.
  btnSelectAll->setAutoDefault(false);
  btnClose = new QPushButton("Close", this);
  btnClose->setObjectName("btnClose");
  btnClose->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblMessage, 1);
  buttons->addWidget(btnSelectAll);
  buttons->addWidget(btnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(lvResults, 1);
  layout->addLayout(buttons);

  // Connected after all widgets exist, because Search reads every field and writes to the list,
  // label and button.
  for (QLineEdit* edit : {edProto, edName, edType, edScript, edHexes})
    connect(edit, &QLineEdit::textChanged, this, [this] { Search(); });
  connect(cbElevation, &QComboBox::currentIndexChanged, this, [this] { Search(); });
  connect(lvResults, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { GoToRow(lvResults->indexOfTopLevelItem(item)); });
  connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAllFound(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  // With no document yet, this puts up the "No map is open." message and disables the select
  // button.
  Search();
}

// The listener captures this window, so it must be removed before the window is gone.
TfrmFind::~TfrmFind() { Unsubscribe(); }

void TfrmFind::Unsubscribe() {
  // 0 stands for no subscription, which makes a second call harmless.
  if (m_doc != nullptr && m_listener != 0) m_doc->Unsubscribe(m_listener);
  m_listener = 0;
}

void TfrmFind::SetDocument(mapdoc::MapDocument* doc, std::unique_ptr<find::FindNames> names) {
  // Must run while m_doc still points to the document that issued the listener.
  Unsubscribe();
  // Another map's list starts with no row chosen.
  m_hits.clear();
  lvResults->clear();
  m_doc = doc;
  // Names are kept only together with a document; Search needs both.
  m_names = doc != nullptr ? std::move(names) : nullptr;
  // Hits hold keys into the objects: every change of the records searches again.
  if (m_doc != nullptr) {
    m_listener = m_doc->Subscribe([this](unsigned changes) {
      // Changes without the records bit are ignored, and a hidden window does not search. Its hits
      // can therefore be out of date, which GoToRow allows for by looking the key up again.
      if ((changes & mapdoc::kChangeRecords) != 0 && isVisible()) Search();
    });
  }
  Search();
}

void TfrmFind::Search() {
  // The list is made again after every edit: the chosen row stays with its object.
  std::optional<mapdoc::RecordKey> chosen;
  const int current = lvResults->indexOfTopLevelItem(lvResults->currentItem());
  // Copies the key before the hits are cleared. Without a current item the index is -1 and nothing
  // is remembered.
  if (current >= 0 && size_t(current) < m_hits.size()) chosen = m_hits[size_t(current)].key;
  m_hits.clear();
  lvResults->clear();
  btnSelectAll->setEnabled(false);
  if (m_doc == nullptr || !m_doc->HasMap() || m_names == nullptr) {
    lblMessage->setText("No map is open.");
    return;
  }
  std::optional<int> elevation;
  // Left unset, the elevation does not narrow the query; that is also the case when no m_shown
  // callback is there to ask.
  if (cbElevation->currentIndex() == kShownElevation && m_shown) elevation = m_shown();
  const find::FindTexts texts{TypedText(edProto), TypedText(edName), TypedText(edType), TypedText(edScript),
                              TypedText(edHexes)};
  const find::Parsed<find::FindQuery> query = find::QueryFromTexts(texts, elevation);
  // A field that cannot be understood, perhaps because it is half typed, leaves the list empty and
  // shows the parser's message.
  if (!query) {
    lblMessage->setText(GameText(query.error));
    return;
  }
  m_hits = find::FindObjects(m_doc->Objects(), *query.value, *m_names);
  QList<QTreeWidgetItem*> rows;
  rows.reserve(qsizetype(m_hits.size()));
  for (const find::FindHit& hit : m_hits) {
    const QString hex = QString("%1 (%2, %3)").arg(hit.hex).arg(hit.Column()).arg(hit.Row());
    // The name is inserted last, so a '%1' inside it is not taken for a placeholder. A negative
    // index leaves the cell empty.
    const QString script =
        hit.scriptIndex < 0 ? QString() : QString("%1 %2").arg(hit.scriptIndex).arg(GameText(hit.scriptName));
    rows.append(new QTreeWidgetItem(
        QStringList{QString::number(hit.elevation), hex, GameText(hit.name), ProtoText(hit.protoId), script}));
  }
  // Rows go in as one batch in the order of m_hits, and sorting is not switched on; reordering
  // them would break the link between row and hit.
  lvResults->addTopLevelItems(rows);
  // If the chosen object no longer matches, no row is picked here.
  for (size_t i = 0; chosen && i < m_hits.size(); ++i) {
    if (m_hits[i].key == *chosen) lvResults->setCurrentItem(lvResults->topLevelItem(int(i)));
  }
  // The last column is left out because it stretches to fill the rest of the width.
  for (int c = 0; c < kColumnCount - 1; ++c) lvResults->resizeColumnToContents(c);
  btnSelectAll->setEnabled(!m_hits.empty());
  lblMessage->setText(m_hits.size() == 1 ? QString("1 object found.")
                                         : QString("%1 objects found.").arg(m_hits.size()));
}

QString TfrmFind::Message() const { return lblMessage->text(); }

void TfrmFind::GoToRow(int row) {
  // Also turns away -1 for an item that is not in the list, and row 0 of an empty list.
  if (row < 0 || size_t(row) >= m_hits.size()) return;
  // A copy, not a reference: the callback may change the map, and the Search that follows would
  // replace m_hits while the hit is still in use.
  const find::FindHit hit = m_hits[size_t(row)];
  if (m_doc == nullptr || !m_doc->Objects().Find(hit.key)) {
    // The object went meanwhile: the list is brought up to date instead.
    Search();
    return;
  }
  if (m_goTo) m_goTo(hit);
}

void TfrmFind::SelectAllFound() {
  if (m_hits.empty() || !m_select) return;
  // A selection covers one elevation. The shown one is preferred if it has hits, else that of the
  // first hit is taken: with hits on elevations 0, 0 and 2, showing 2 selects one object, while
  // showing 1 selects the two on 0.
  const int shown = m_shown ? m_shown() : m_hits.front().elevation;
  const bool anyShown =
      std::any_of(m_hits.begin(), m_hits.end(), [&](const find::FindHit& h) { return h.elevation == shown; });
  const int elevation = anyShown ? shown : m_hits.front().elevation;
  std::vector<mapdoc::RecordKey> keys;
  for (const find::FindHit& hit : m_hits)
    if (hit.elevation == elevation) keys.push_back(hit.key);
  const size_t count = keys.size();
  m_select(elevation, keys);
  // Written after the callback, since a Search set off by it would replace the text with its own
  // count.
  lblMessage->setText(QString("%1 selected on elevation %2.")
                          .arg(count == 1 ? QString("1 object") : QString("%1 objects").arg(count))
                          .arg(elevation));
}

void TfrmFind::keyPressEvent(QKeyEvent* event) {
  // Enter in a field goes to the hit picked in the list (or the first); it never closes the window.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // With no current row this falls back to 0, the first hit.
    const int row = lvResults->currentItem() != nullptr ? lvResults->indexOfTopLevelItem(lvResults->currentItem()) : 0;
    GoToRow(row);
    return;
  }
  // Other keys keep QDialog's handling, so Escape still closes the window.
  QDialog::keyPressEvent(event);
}

}  // namespace zorvil::mainwindow
