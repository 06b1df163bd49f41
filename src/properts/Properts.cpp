#include "properts/Properts.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gamedata/TextCodePage.h"
#include "gamedata/UserMessages.h"
#include "mapdoc/ObjSet.h"

namespace zorvil::editing {

using gamedata::GameText;

namespace {

QPlainTextEdit* ReadOnlyMemo(const char* name, const char* hint, QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  memo->setToolTip(hint);
  memo->setMaximumHeight(60);
  return memo;
}

}  // namespace

TfrmProperties::TfrmProperties(PropertiesSources sources, gamedata::UserMessages& messages, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_model(sources), m_messages(messages) {
  setObjectName("frmProperties");
  setWindowTitle("Properties");

  // The scroll box on the left: name, description, script and the flag boxes.
  auto* scrbox = new QScrollArea(this);
  scrbox->setObjectName("scrbox");
  scrbox->setWidgetResizable(true);
  auto* left = new QWidget(scrbox);
  auto* leftLayout = new QVBoxLayout(left);
  lblMSG1 = new QLabel(left);
  lblMSG1->setObjectName("lblMSG1");
  QFont bold = lblMSG1->font();
  bold.setBold(true);
  lblMSG1->setFont(bold);
  lblMSG2 = ReadOnlyMemo("lblMSG2", "Object description.", left);
  lbl1 = new QLabel("Script name:", left);
  lbl1->setObjectName("lbl1");
  cbScript = new QComboBox(left);
  cbScript->setObjectName("cbScript");
  cbScript->setMaxVisibleItems(40);
  FillScripts();
  lblScriptDesc = ReadOnlyMemo("lblScriptDesc", "Script description.", left);
  auto* flagGrid = new QGridLayout;
  for (int k = 1; k <= kFlagCount; ++k) {
    auto* box = new QCheckBox(FlagCaption(k), left);
    box->setObjectName(QString("flag%1").arg(k));
    // Boxes 1 to 16 form the left column, 17 to 32 the right one.
    flagGrid->addWidget(box, (k - 1) % 16, (k - 1) / 16);
    connect(box, &QCheckBox::clicked, this, [this, k] { FlagClick(k - 1); });
    flags[size_t(k - 1)] = box;
  }
  leftLayout->addWidget(lblMSG1);
  leftLayout->addWidget(lblMSG2);
  leftLayout->addWidget(lbl1);
  leftLayout->addWidget(cbScript);
  leftLayout->addWidget(lblScriptDesc);
  leftLayout->addLayout(flagGrid);
  leftLayout->addStretch();
  scrbox->setWidget(left);
  // As wide as its contents, so that no flag caption is cut off.
  scrbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrbox->setMinimumWidth(left->sizeHint().width() + scrbox->verticalScrollBar()->sizeHint().width() +
                          2 * scrbox->frameWidth());

  // The record's words, the edit panel and the status bar on the right.
  lv = new QTreeWidget(this);
  lv->setObjectName("lv");
  lv->setHeaderLabels({"Name", "Value"});
  // The columns are at least as wide as they always were, and wider where
  // the font needs it: every field name and every value is read whole.
  lv->setColumnWidth(0, 130);
  lv->setColumnWidth(1, 80);
  lv->setRootIsDecorated(false);
  lv->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv->setUniformRowHeights(true);

  auto* pn = new QWidget(this);
  pn->setObjectName("pn");
  auto* pnLayout = new QHBoxLayout(pn);
  pnLayout->setContentsMargins(0, 0, 0, 0);
  ed = new QLineEdit(pn);
  ed->setObjectName("ed");
  ed->installEventFilter(this);
  sb1 = new QToolButton(pn);
  sb1->setObjectName("sb1");
  sb1->setText(QString(QChar(0x2714)));  // a check mark
  sb1->setStyleSheet("color: green;");
  sb1->setToolTip("Apply");
  sb2 = new QToolButton(pn);
  sb2->setObjectName("sb2");
  sb2->setText(QString(QChar(0x2718)));  // a cross
  sb2->setStyleSheet("color: red;");
  sb2->setToolTip("Revert");
  sb1->setEnabled(false);
  sb2->setEnabled(false);
  cbHex = new QCheckBox("Hex value properties", pn);
  cbHex->setObjectName("cbHex");
  // Identifiers, flags and prototype numbers read best in hexadecimal.
  cbHex->setChecked(true);
  pnLayout->addWidget(ed, 1);
  pnLayout->addWidget(sb1);
  pnLayout->addWidget(sb2);
  pnLayout->addWidget(cbHex);

  sb = new QStatusBar(this);
  sb->setObjectName("sb");
  sb->setSizeGripEnabled(false);
  sbPanel = new QLabel(sb);
  sbPanel->setObjectName("sbPanel");
  // At least the panel's 120 pixels; wider, so that "Type: SCENERY; SubType: Ladder Down" is read whole.
  sbPanel->setMinimumWidth(120);
  sb->addWidget(sbPanel, 1);

  auto* right = new QVBoxLayout;
  right->addWidget(lv, 1);
  right->addWidget(pn);
  right->addWidget(sb);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(scrbox);
  layout->addLayout(right, 1);
  FitColumns();
  resize(std::max(560, minimumSizeHint().width()), 520);

  connect(lv, &QTreeWidget::currentItemChanged, this, [this] { lvSelectItem(); });
  connect(sb1, &QToolButton::clicked, this, [this] { sb1Click(); });
  connect(sb2, &QToolButton::clicked, this, [this] { sb2Click(); });
  connect(cbHex, &QCheckBox::clicked, this, [this] { cbHexClick(); });
  connect(cbScript, &QComboBox::activated, this, [this](int index) { cbScriptChange(index); });
  Refresh();
}

void TfrmProperties::FitColumns() {
  // The longest label of any kind, so the window keeps its width from object
  // to object; measured once, as the rows are filled on every refresh.
  const QFontMetrics metrics = lv->fontMetrics();
  int names = 0;
  for (int kind = 0; kind < mapdoc::CObjSet::kRecordKinds; ++kind) {
    for (int row = 0; row < kCommonRows + kMaxExtraRows; ++row)
      names = std::max(names, metrics.horizontalAdvance(QString::fromLatin1(RowLabel(kind, row).c_str())));
  }
  const int values = std::max({metrics.horizontalAdvance("0x00000000"), metrics.horizontalAdvance("-2147483648"),
                               metrics.horizontalAdvance(kMixedValue)});
  // The item's own margins on both sides, with room to spare.
  const int margin = 2 * (lv->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lv) + 1) + 12;
  lv->setColumnWidth(0, std::max(lv->columnWidth(0), names + margin));
  lv->setColumnWidth(1, std::max(lv->columnWidth(1), values + margin));
  lv->setMinimumWidth(lv->columnWidth(0) + lv->columnWidth(1) + lv->verticalScrollBar()->sizeHint().width() +
                      2 * lv->frameWidth());
  // The edit box shows any value whole too.
  ed->setMinimumWidth(ed->fontMetrics().horizontalAdvance("-2147483648") + margin);
}

void TfrmProperties::SetSettings(gamedata::CUtilites* utilites) {
  m_utilites = utilites;
  cbHex->setChecked(m_utilites == nullptr || ReadHexValues(*m_utilites));
  Refresh();
}

void TfrmProperties::SetDocument(mapdoc::MapDocument* doc) {
  m_model.SetDocument(doc);
  Refresh();
}

void TfrmProperties::FillScripts() {
  cbScript->clear();
  for (const std::string& item : m_model.ScriptItems()) cbScript->addItem(GameText(item));
}

void TfrmProperties::TextsChanged() {
  FillScripts();
  Refresh();
}

void TfrmProperties::ShowProperties() {
  show();
  raise();
  activateWindow();
}

// ---- Refresh ---------------------------------------------------------------------------

void TfrmProperties::Refresh() {
  if (m_editing) return;
  m_model.Refresh();
  FillRows();
  FillValues();
  FillHeader();
  RememberShown();
}

namespace {

// The identities of the objects the model shows, ascending: the same objects
// in another record order (moved, put back by an undo) are the same.
std::vector<uint32_t> ShownIds(const CPropertiesModel& model) {
  std::vector<uint32_t> ids;
  for (const mapdoc::RecordKey& key : model.ShownKeys()) ids.push_back(key.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

void TfrmProperties::RememberShown() {
  m_shown = m_model.ShownState();
  m_shownIds = ShownIds(m_model);
}

void TfrmProperties::FollowDocument() {
  if (m_editing) return;
  const std::vector<uint32_t> before = m_shown;
  const std::vector<uint32_t> beforeIds = m_shownIds;
  m_model.Refresh();
  if (m_model.ShownState() == before) return;
  // The same object, or the same several objects, changed (an edit elsewhere,
  // a move, an undo that kept the selection): the row being looked at stays chosen.
  const bool sameObjects = !beforeIds.empty() && ShownIds(m_model) == beforeIds;
  const int row = SelectedRow();
  Refresh();
  if (sameObjects && row >= 0 && row < lv->topLevelItemCount()) lv->setCurrentItem(lv->topLevelItem(row));
}

void TfrmProperties::FillRows() {
  ed->clear();
  sbPanel->clear();
  lv->clear();
  // One object, or the words several selected objects share.
  if (m_model.Rows() == 0) return;
  QList<QTreeWidgetItem*> rows;
  for (int row = 0; row < m_model.Rows(); ++row)
    rows.append(new QTreeWidgetItem(QStringList{QString::fromLatin1(m_model.Label(row).c_str()), QString()}));
  lv->addTopLevelItems(rows);
  sbPanel->setText(QString::fromLatin1(m_model.StatusCaption().c_str()));
  if (const std::string caption = m_model.WindowCaption(); !caption.empty())
    setWindowTitle(QString::fromLatin1(caption.c_str()));
}

void TfrmProperties::FillValues() {
  sb1->setEnabled(false);
  sb2->setEnabled(false);
  // A new prototype may have changed how many words the record holds.
  if (lv->topLevelItemCount() != m_model.Rows()) {
    const int row = SelectedRow();
    FillRows();
    if (row >= 0 && row < lv->topLevelItemCount()) lv->setCurrentItem(lv->topLevelItem(row));
  }
  const bool hex = cbHex->isChecked();
  for (int row = 0; row < lv->topLevelItemCount(); ++row)
    lv->topLevelItem(row)->setText(1, QString::fromStdString(m_model.ValueText(row, hex)));
}

void TfrmProperties::FillHeader() {
  const bool one = m_model.HasObject();
  // Flags can be set for one object or for several at once; a bit that
  // differs among them shows half ticked.
  const bool editable = m_model.CanEdit();
  m_updating = true;
  const uint32_t word = m_model.Flags();
  const uint32_t mixed = m_model.MixedFlags();
  for (int bit = 0; bit < kFlagCount; ++bit) {
    QCheckBox* box = flags[size_t(bit)];
    box->setEnabled(editable);
    const bool half = editable && (mixed >> bit & 1u) != 0;
    box->setTristate(half);
    box->setCheckState(half ? Qt::PartiallyChecked
                            : (editable && (word >> bit & 1u) != 0 ? Qt::Checked : Qt::Unchecked));
  }
  m_updating = false;
  cbScript->setEnabled(one);
  const int item = one ? m_model.ScriptItem() : 0;
  cbScript->setCurrentIndex(item);
  ShowScriptDescription(item);
  lblMSG1->setText(GameText(m_model.Heading()));
  lblMSG2->setPlainText(GameText(m_model.Description()));
}

void TfrmProperties::ShowScriptDescription(int item) {
  lblScriptDesc->setPlainText(GameText(m_model.ScriptDescription(item)));
}

// ---- Events ------------------------------------------------------------------------------

int TfrmProperties::SelectedRow() const {
  QTreeWidgetItem* item = lv->currentItem();
  return item ? lv->indexOfTopLevelItem(item) : -1;
}

void TfrmProperties::lvSelectItem() {
  sb1->setEnabled(false);
  sb2->setEnabled(false);
  QTreeWidgetItem* item = lv->currentItem();
  // A word that differs among the selected objects: an empty box to type the value for all.
  const bool mixed = item && !m_model.SharedValue(SelectedRow());
  ed->setText(item && !mixed ? item->text(1) : QString());
  ed->setPlaceholderText(mixed ? QString(kMixedValue) : QString());
}

bool TfrmProperties::eventFilter(QObject* watched, QEvent* event) {
  // Typing in the edit box, only while a row is selected: Enter applies,
  // Escape reverts, and after any key both buttons are enabled.
  if (watched == ed && event->type() == QEvent::KeyPress && SelectedRow() >= 0) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool escape = key == Qt::Key_Escape;
    if (enter) sb1Click();
    if (escape) sb2Click();
    sb1->setEnabled(true);
    sb2->setEnabled(true);
    if (enter || escape) return true;  // other keys go on to the edit box
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmProperties::sb1Click() {
  const int row = SelectedRow();
  if (row < 0) return;
  const QString text = ed->text();
  // Nothing typed over a mixed word: each object keeps its own.
  if (text.trimmed().isEmpty() && !m_model.SharedValue(row)) {
    lvSelectItem();
    return;
  }
  m_editing = true;
  const CPropertiesModel::ApplyResult result = m_model.Apply(row, text.toStdString());
  m_editing = false;
  if (!result.error.empty()) m_messages.Show(kMessageCaption, result.error);
  if (!result.changed) {
    // An unchanged value: the edit box shows the word again, the buttons go off.
    if (result.error.empty()) lvSelectItem();
    return;
  }
  FillValues();
  RememberShown();
  MapChanged();
}

void TfrmProperties::sb2Click() {
  if (SelectedRow() >= 0) lvSelectItem();
}

void TfrmProperties::cbHexClick() {
  if (m_utilites) WriteHexValues(*m_utilites, cbHex->isChecked());
  Refresh();
}

void TfrmProperties::cbScriptChange(int index) {
  ShowScriptDescription(index);
  m_editing = true;
  const bool chosen = m_model.ChooseScript(index);
  m_editing = false;
  if (!chosen) return;
  FillValues();
  RememberShown();
  MapChanged();
}

void TfrmProperties::FlagClick(int bit) {
  if (m_updating || !m_model.CanEdit() || bit < 0 || bit >= kFlagCount) return;
  QCheckBox* box = flags[size_t(bit)];
  // A half-ticked box, clicked, sets the bit of every object; it is a plain box from then on.
  const bool on = box->checkState() != Qt::Unchecked;
  box->setTristate(false);
  box->setChecked(on);
  m_editing = true;
  const bool set = m_model.SetFlagBit(bit, on);
  m_editing = false;
  if (!set) return;
  FillValues();
  RememberShown();
  MapChanged();
}

void TfrmProperties::MapChanged() {
  if (m_mapChanged) m_mapChanged();
}

}  // namespace zorvil::editing
