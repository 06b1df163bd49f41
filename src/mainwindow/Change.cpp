#include "mainwindow/Change.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gamedata/IntegerText.h"

namespace zorvil::mainwindow {

TfmChange::TfmChange(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("fmChange");
  setWindowTitle("Change items count");
  setFixedSize(201, 59);
  setModal(true);

  edValue = new QLineEdit(this);
  edValue->setObjectName("edValue");
  // Room for every value an amount can hold, as shown ("4294967295") or typed ("-2147483648").
  edValue->setMaxLength(kMaxTextLength);
  edValue->setText("1");
  QFont font = edValue->font();
  font.setBold(true);
  edValue->setFont(font);
  edValue->setStyleSheet("QLineEdit { background: black; color: lime; }");
  edValue->setGeometry(8, 8, 90, 22);

  btnUp = new QToolButton(this);
  btnUp->setObjectName("UpDown1Up");
  btnUp->setArrowType(Qt::UpArrow);
  btnUp->setGeometry(98, 8, 16, 11);
  btnUp->setAutoRepeat(true);
  btnDown = new QToolButton(this);
  btnDown->setObjectName("UpDown1Down");
  btnDown->setArrowType(Qt::DownArrow);
  btnDown->setGeometry(98, 19, 16, 11);
  btnDown->setAutoRepeat(true);
  connect(btnUp, &QToolButton::clicked, this, [this] { Step(1); });
  connect(btnDown, &QToolButton::clicked, this, [this] { Step(-1); });

  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnOK->setGeometry(122, 6, 73, 22);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setGeometry(122, 31, 73, 22);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// A value as the dialog shows it: its 32 bits unsigned.
QString Shown(int value) { return QString::number(static_cast<uint32_t>(value)); }

}  // namespace

int TfmChange::Ask(int value) {
  m_initial = value;
  edValue->setText(Shown(value));
  edValue->deselect();
  m_result = value;
  m_position = std::clamp(value, kMinimum, kMaximum);
  edValue->setFocus();
  return exec() == QDialog::Accepted ? m_result : 0;
}

bool TfmChange::TakeText() {
  // The shown text left as it was is the value given, whatever its spelling.
  if (edValue->text() == Shown(m_initial)) {
    m_result = m_initial;
    return true;
  }
  const std::optional<int32_t> typed = gamedata::ParseSignedInteger(edValue->text().toStdString());
  if (typed) {
    m_result = *typed;
    return true;
  }
  m_result = m_initial;
  edValue->setText(Shown(m_initial));
  m_position = std::clamp(m_initial, kMinimum, kMaximum);
  return false;
}

void TfmChange::done(int result) {
  // Every way of closing (OK, Cancel, Enter, Escape) first takes the typed
  // value; text that is no number keeps the dialog open.
  if (!TakeText()) return;
  QDialog::done(result);
}

void TfmChange::closeEvent(QCloseEvent* event) {
  if (!TakeText()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TfmChange::Step(int delta) {
  const std::optional<int32_t> typed = gamedata::ParseSignedInteger(edValue->text().toStdString());
  const int base = typed ? std::clamp(*typed, kMinimum, kMaximum) : m_position;
  m_position = std::clamp(base + delta, kMinimum, kMaximum);
  edValue->setText(QString::number(m_position));
}

}  // namespace zorvil::mainwindow
