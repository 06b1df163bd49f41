/*
 * Collects a map version and a set of elevations in a modal dialog. The check boxes drive
 * UpdateOK, which enables OK by what Choice reads from the controls. Ask resets the controls, runs
 * the dialog and returns Choice again, so the controls themselves hold the state between these
 * steps.
 */
#include "mainwindow/NewMapDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvil::mainwindow {

TfrmNewMap::TfrmNewMap(QWidget* parent) : QDialog(parent) {
  setObjectName("frmNewMap");
  setWindowTitle(kCaption);
  auto* form = new QFormLayout;
  cbVersion = new QComboBox(this);
  cbVersion->setObjectName("cbVersion");
  cbVersion->addItem("Cindral 1 (map version 19)", 19u);
  cbVersion->addItem("Cindral 2 (map version 20)", 20u);
  form->addRow("Game", cbVersion);
  auto* elevations = new QHBoxLayout;
  for (int e = 0; e < 3; ++e) {
    auto* box = new QCheckBox(QString::number(e), this);
    box->setObjectName(QString("cbNewElevation%1").arg(e));
    // Ticked before toggled is connected: UpdateOK uses btnOK, which is still null here.
    box->setChecked(true);
    cbElevations[size_t(e)] = box;
    elevations->addWidget(box);
    connect(box, &QCheckBox::toggled, this, [this] { UpdateOK(); });
  }
  form->addRow("Elevations", elevations);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOK = buttons->button(QDialogButtonBox::Ok);
  btnOK->setObjectName("btnOK");
  btnCancel = buttons->button(QDialogButtonBox::Cancel);
  btnCancel->setObjectName("btnCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(buttons);
}

NewMapChoice TfrmNewMap::Choice() const {
  uint32_t absent = 0;
  for (int e = 0; e < 3; ++e) {
    // A cleared box sets its absent flag, 2, 4 or 8; with only elevation 0 ticked the flags are 4
    // + 8 = 12.
    if (!cbElevations[size_t(e)]->isChecked()) absent |= 2u << e;
  }
  return {cbVersion->currentData().toUInt(), gamedata::ElevationSet::FromFlags(absent)};
}

void TfrmNewMap::UpdateOK() { btnOK->setEnabled(!Choice().elevations.Empty()); }

std::optional<NewMapChoice> TfrmNewMap::Ask(uint32_t version) {
  // Any version other than 19 starts from the second entry.
  cbVersion->setCurrentIndex(version == 19 ? 0 : 1);
  for (QCheckBox* box : cbElevations) box->setChecked(true);
  // Boxes that were ticked already send no toggled, so the button is brought up to date here.
  UpdateOK();
  // An empty set counts as a cancel even if the dialog was accepted.
  if (exec() != QDialog::Accepted || Choice().elevations.Empty()) return std::nullopt;
  return Choice();
}

}  // namespace zorvil::mainwindow
