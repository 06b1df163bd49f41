/*
 * Edits the header settings of a map document through a form. A control's signal leads to Apply or
 * ApplyElevations, which drop changes that need no action, ask before values or contents are lost,
 * and call the mapdoc setters. Done then shows the outcome, and Refresh reloads every control from
 * the document, so the document and not the form holds the truth. Because Refresh writes to the
 * same controls that report edits, signal blockers and m_refreshing keep its writes from coming
 * back as edits.
 */
#include "mainwindow/MapProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gamedata/ListFiles.h"
#include "gamedata/TextCodePage.h"
#include "mapdoc/MapDocument.h"

namespace zorvil::mainwindow {

namespace {

using mapdoc::HeaderField;

QSpinBox* MakeSpin(QWidget* parent, const char* name, int minimum, int maximum) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(minimum, maximum);
  // One change per value the designer settles on (Enter, leaving the box, an arrow click), not per key.
  spin->setKeyboardTracking(false);
  return spin;
}

// The description of a script list line: what follows its ';' up to a '#',
// trimmed; none without a ';'.
QString ScriptDescription(const std::string& line) {
  const size_t semicolon = line.find(';');
  if (semicolon == std::string::npos) return {};
  // The comment part runs to the '#'; without one, find gives npos and substr keeps the whole
  // rest.
  std::string text = line.substr(semicolon + 1);
  text = text.substr(0, text.find('#'));
  return gamedata::GameText(gamedata::LstName(text));
}

// Shows a value without emitting valueChanged. A value outside the spin box's range appears as the
// nearest bound, while the map keeps its own; clamping in 64 bits comes before the cast to int, so
// a large value cannot wrap.
void SetSpin(QSpinBox* spin, int64_t value) {
  const QSignalBlocker block(spin);
  spin->setValue(int(std::clamp<int64_t>(value, spin->minimum(), spin->maximum())));
}

}  // namespace

TfrmMapProperties::TfrmMapProperties(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMapProperties");
  setWindowTitle(kCaption);
  // The default question is a message box; SetConfirm replaces it.
  m_confirm = [this](const QString& question) {
    return QMessageBox::question(this, kCaption, question) == QMessageBox::Yes;
  };

  auto* form = new QFormLayout;
  edEntrance = MakeSpin(this, "edEntrance", 0, mapdoc::kMaxHex);
  edColumn = MakeSpin(this, "edColumn", 0, gamedata::kMapHexes - 1);
  edRow = MakeSpin(this, "edRow", 0, gamedata::kMapHexes - 1);
  auto* place = new QHBoxLayout;
  place->addWidget(edEntrance);
  place->addWidget(new QLabel("Column", this));
  place->addWidget(edColumn);
  place->addWidget(new QLabel("Row", this));
  place->addWidget(edRow);
  form->addRow("Entrance hex", place);
  cbEntranceElevation = new QComboBox(this);
  cbEntranceElevation->setObjectName("cbEntranceElevation");
  form->addRow("Entrance elevation", cbEntranceElevation);
  edDirection = MakeSpin(this, "edDirection", 0, int(mapdoc::kMaxDirection));
  form->addRow("Entrance direction", edDirection);
  cbScript = new QComboBox(this);
  cbScript->setObjectName("cbScript");
  form->addRow("Map script", cbScript);
  edLocalVars = MakeSpin(this, "edLocalVars", 0, int(mapdoc::kMaxVariables));
  form->addRow("Local variables", edLocalVars);
  edGlobalVars = MakeSpin(this, "edGlobalVars", 0, int(mapdoc::kMaxVariables));
  form->addRow("Global variables", edGlobalVars);
  edLight = MakeSpin(this, "edLight", 0, INT32_MAX);
  form->addRow("Light", edLight);
  edMapNumber = MakeSpin(this, "edMapNumber", -1, INT32_MAX);
  // A spin box shows its special text at its minimum, so -1 reads as "None".
  edMapNumber->setSpecialValueText("None");
  form->addRow("Map number", edMapNumber);
  auto* elevations = new QHBoxLayout;
  for (int e = 0; e < 3; ++e) {
    auto* box = new QCheckBox(QString::number(e), this);
    box->setObjectName(QString("cbElevation%1").arg(e));
    cbElevations[size_t(e)] = box;
    elevations->addWidget(box);
    // clicked is sent for the user's action and not for setChecked, so Refresh can tick the boxes
    // without starting a change. The combo boxes below use activated for the same reason.
    connect(box, &QCheckBox::clicked, this, [this] { ApplyElevations(); });
  }
  form->addRow("Elevations", elevations);
  lblMessage = new QLabel(this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->setWordWrap(true);
  lblMessage->setStyleSheet("color: #b00000");
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(lblMessage);

  auto field = [this](QSpinBox* spin, HeaderField f) {
    connect(spin, &QSpinBox::valueChanged, this, [this, f](int value) { Apply(f, value); });
  };
  field(edEntrance, HeaderField::Entrance);
  field(edDirection, HeaderField::EntranceDirection);
  field(edLocalVars, HeaderField::LocalVars);
  field(edGlobalVars, HeaderField::GlobalVars);
  field(edLight, HeaderField::Light);
  field(edMapNumber, HeaderField::MapNumber);
  // Column and row are a second view of the entrance hex. A change to either one builds the hex
  // from both and goes through the same field, after which Refresh brings all three boxes into
  // step.
  auto hexFromParts = [this] {
    Apply(HeaderField::Entrance, int64_t{edColumn->value()} + int64_t{gamedata::kMapHexes} * edRow->value());
  };
  connect(edColumn, &QSpinBox::valueChanged, this, hexFromParts);
  connect(edRow, &QSpinBox::valueChanged, this, hexFromParts);
  connect(cbEntranceElevation, &QComboBox::activated, this,
          [this](int index) { Apply(HeaderField::EntranceElevation, cbEntranceElevation->itemData(index).toInt()); });
  connect(cbScript, &QComboBox::activated, this,
          [this](int index) { Apply(HeaderField::Script, cbScript->itemData(index).toLongLong()); });
  Refresh();
}

void TfrmMapProperties::SetDocument(mapdoc::MapDocument* doc, const gamedata::CListFiles* lists) {
  // Both pointers are borrowed: they must stay valid until another call replaces them.
  m_doc = doc;
  m_lists = lists;
  lblMessage->clear();
  Refresh();
}

QString TfrmMapProperties::Message() const { return lblMessage->text(); }

mapdoc::SettingsLimits TfrmMapProperties::Limits() const {
  mapdoc::SettingsLimits limits;
  // Without a script list, or with an empty one, the limits keep their default script count.
  if (m_lists != nullptr && !m_lists->ScriptsList.empty()) limits.scriptCount = uint32_t(m_lists->ScriptsList.size());
  return limits;
}

void TfrmMapProperties::Refresh() {
  const bool hasMap = m_doc != nullptr && m_doc->HasMap();
  // The search for children is recursive and takes in labels too. The message label stays enabled
  // so that its text remains readable without a map.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w != lblMessage) w->setEnabled(hasMap);
  }
  // Without a map the controls keep their last values, merely disabled.
  if (!hasMap) return;
  // While this is set, Apply and ApplyElevations return at once. Nothing between here and the
  // reset at the end may return early, or the window would ignore later edits.
  m_refreshing = true;
  const mapdoc::CMap& map = m_doc->Map();
  auto value = [&map](HeaderField f) { return mapdoc::HeaderFieldValue(map, f); };
  const int64_t hex = value(HeaderField::Entrance);
  SetSpin(edEntrance, hex);
  // An entrance outside the map's hexes has no column or row, so both boxes show 0.
  SetSpin(edColumn, hex >= 0 && hex <= mapdoc::kMaxHex ? gamedata::HexColumn(int32_t(hex)) : 0);
  SetSpin(edRow, hex >= 0 && hex <= mapdoc::kMaxHex ? gamedata::HexRow(int32_t(hex)) : 0);
  SetSpin(edDirection, value(HeaderField::EntranceDirection));
  SetSpin(edLocalVars, value(HeaderField::LocalVars));
  SetSpin(edGlobalVars, value(HeaderField::GlobalVars));
  SetSpin(edLight, value(HeaderField::Light));
  SetSpin(edMapNumber, value(HeaderField::MapNumber));
  {
    // Clearing and refilling moves the current index, which must not be reported as a choice.
    const QSignalBlocker block(cbEntranceElevation);
    cbEntranceElevation->clear();
    for (int e = 0; e < 3; ++e) {
      if (map.HasElevation(e)) cbEntranceElevation->addItem(QString("Elevation %1").arg(e), e);
    }
    const int64_t elevation = value(HeaderField::EntranceElevation);
    int index = cbEntranceElevation->findData(int(elevation));
    if (index < 0) {
      // A value the map does not have is shown as it stands, so that it is not changed unasked.
      cbEntranceElevation->addItem(QString("%1 (not present)").arg(elevation), int(elevation));
      index = cbEntranceElevation->count() - 1;
    }
    cbEntranceElevation->setCurrentIndex(index);
  }
  {
    const QSignalBlocker block(cbScript);
    cbScript->clear();
    cbScript->addItem("None", qint64{0});
    if (m_lists != nullptr) {
      for (size_t i = 0; i < m_lists->ScriptsList.size(); ++i) {
        const std::string& line = m_lists->ScriptsList[i];
        const QString name = gamedata::GameText(gamedata::LstName(line));
        const QString comment = ScriptDescription(line);
        const QString text = QString("%1: %2").arg(i + 1).arg(name) + (comment.isEmpty() ? "" : " - " + comment);
        // The header value is the list index plus one, because 0 means no script: the first line
        // of the list is stored as 1.
        cbScript->addItem(text, qint64(i + 1));
      }
    }
    const int64_t script = value(HeaderField::Script);
    int index = cbScript->findData(qint64{script});
    if (index < 0) {
      // A number beyond the list gets an entry of its own, so the box still shows the map's real
      // value. With ten scripts, a header value of 15 reads "15 (not in the script list)".
      cbScript->addItem(QString("%1 (not in the script list)").arg(script), qint64{script});
      index = cbScript->count() - 1;
    }
    cbScript->setCurrentIndex(index);
  }
  for (int e = 0; e < 3; ++e) {
    const QSignalBlocker block(cbElevations[size_t(e)]);
    cbElevations[size_t(e)]->setChecked(map.HasElevation(e));
  }
  m_refreshing = false;
}

void TfrmMapProperties::Apply(HeaderField field, int64_t value) {
  if (m_refreshing || m_doc == nullptr || !m_doc->HasMap()) return;
  const int64_t old = mapdoc::HeaderFieldValue(m_doc->Map(), field);
  // An unchanged value ends here, so it neither reaches the setter nor calls the changed callback.
  if (old == value) return;
  // Only a smaller variable count asks, since the values at the end go with it: from 10 to 7 the
  // question names the last 3.
  if ((field == HeaderField::LocalVars || field == HeaderField::GlobalVars) && value < old) {
    const QString which = field == HeaderField::LocalVars ? "local" : "global";
    const QString question = QString("Drop the last %1 %2 variable(s) and their values?").arg(old - value).arg(which);
    if (!m_confirm(question)) {
      lblMessage->setText(QString("The %1 variables were kept.").arg(which));
      // Puts the old count back into the spin box, which still shows the refused one. Refresh
      // leaves the message alone.
      Refresh();
      return;
    }
  }
  Done(mapdoc::SetHeaderField(*m_doc, field, value, Limits()));
}

void TfrmMapProperties::ApplyElevations() {
  if (m_refreshing || m_doc == nullptr || !m_doc->HasMap()) return;
  uint32_t absent = 0;
  for (int e = 0; e < 3; ++e) {
    // The flags mark absent elevations, with bit values 2, 4 and 8 for elevations 0, 1 and 2.
    // Clearing just box 1 gives 4.
    if (!cbElevations[size_t(e)]->isChecked()) absent |= 2u << e;
  }
  const gamedata::ElevationSet wanted = gamedata::ElevationSet::FromFlags(absent);
  for (int e = 0; e < 3; ++e) {
    // Asks once for each present elevation that is to go and holds something. Nothing is changed
    // until the loop has ended, so one "no" keeps all elevations, including those already agreed
    // to, and Refresh ticks their boxes again.
    if (m_doc->Map().HasElevation(e) && !wanted.Has(e) && mapdoc::ElevationHasContent(*m_doc, e) &&
        !m_confirm(QString("Elevation %1 holds objects or tiles. Remove it with them?").arg(e))) {
      lblMessage->setText(QString("Elevation %1 was kept.").arg(e));
      Refresh();
      return;
    }
  }
  Done(mapdoc::SetElevations(*m_doc, wanted));
}

// Ends each attempted change. Refresh runs after a refusal too, so the control returns to the
// map's value; after a success it runs before the callback, which thus finds the window up to
// date.
void TfrmMapProperties::Done(const std::optional<std::string>& refusal) {
  lblMessage->setText(refusal ? QString::fromStdString(*refusal) : QString());
  Refresh();
  if (!refusal && m_changed) m_changed();
}

}  // namespace zorvil::mainwindow
