/*
 * Turns a typed hex and a chosen elevation into a target for a callback. SetElevations fills the
 * elevation box and keeps the set of present elevations; Go later hands that set, the text and the
 * chosen entry to find::ParseGoToHex, so SetElevations has to run first and again when the map's
 * elevations change. A refusal leaves the dialog open with its reason.
 */
#include "mainwindow/GoToHexDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace zorvil::mainwindow {

TfrmGoToHex::TfrmGoToHex(QWidget* parent) : QDialog(parent) {
  setObjectName("frmGoToHex");
  setWindowTitle(kCaption);
  auto* form = new QFormLayout;
  edHex = new QLineEdit(this);
  edHex->setObjectName("edHex");
  edHex->setPlaceholderText("23111 or 111,115");
  form->addRow("Hex", edHex);
  cbElevation = new QComboBox(this);
  cbElevation->setObjectName("cbElevation");
  form->addRow("Elevation", cbElevation);
  lblMessage = new QLabel(this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->setWordWrap(true);
  btnGo = new QPushButton("Go", this);
  btnGo->setObjectName("btnGo");
  btnGo->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnGo);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(lblMessage);
  layout->addLayout(buttons);
  connect(btnGo, &QPushButton::clicked, this, [this] { Go(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A refusal speaks of the text as it was when Go ran, so an edit removes it.
  connect(edHex, &QLineEdit::textChanged, lblMessage, &QLabel::clear);
}

void TfrmGoToHex::SetElevations(gamedata::ElevationSet present, int shown) {
  m_present = present;
  const QSignalBlocker block(cbElevation);
  cbElevation->clear();
  for (int e = 0; e < gamedata::ElevationSet::kMaxElevations; ++e) {
    if (present.Has(e)) cbElevation->addItem(QString::number(e), e);
  }
  // findData gives -1 when the shown elevation is not listed, and max turns that into the first
  // entry. With 0 and 2 present, shown 2 picks row 1 and shown 1 picks row 0.
  cbElevation->setCurrentIndex(std::max(0, cbElevation->findData(shown)));
  lblMessage->clear();
}

bool TfrmGoToHex::Go() {
  // An empty box has no current data; -1 then stands for no elevation.
  const int elevation = cbElevation->currentData().isValid() ? cbElevation->currentData().toInt() : -1;
  const find::Parsed<find::GoToTarget> target =
      find::ParseGoToHex(edHex->text().toLatin1().toStdString(), elevation, m_present);
  if (!target) {
    lblMessage->setText(QString::fromLatin1(target.error.c_str()));
    return false;
  }
  if (m_goTo) m_goTo(*target.value);
  accept();
  return true;
}

QString TfrmGoToHex::Message() const { return lblMessage->text(); }

}  // namespace zorvil::mainwindow
