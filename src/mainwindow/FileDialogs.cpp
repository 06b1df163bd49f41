/*
 * Asks the user for map files and for decisions about unsaved changes, using Qt's modal dialogs.
 * OpenFile and SaveFile share Run and differ in the accept mode; the two questions turn the
 * pressed button into an enum. Nothing is saved, discarded or restored here: the caller acts on
 * the answer.
 */
#include "mainwindow/FileDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zorvil::mainwindow {

namespace {

std::optional<QString> Run(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.title, request.startFile, request.filter);
  dialog.setAcceptMode(mode);
  // Opening demands one existing file; saving must also accept a name that does not exist yet.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  // QFileDialog asks before replacing a file unless told not to.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace

std::optional<QString> QtFileDialogs::OpenFile(QWidget* parent, const FileDialogRequest& request) {
  return Run(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileDialogs::SaveFile(QWidget* parent, const FileDialogRequest& request) {
  return Run(parent, request, QFileDialog::AcceptSave);
}

// Save is the default button, so Enter saves. Escape or closing the box counts as Cancel, and the
// last return also covers that case.
SaveAnswer QtFileDialogs::AskSaveChanges(QWidget* parent, const QString& fileName) {
  const QMessageBox::StandardButton answer =
      QMessageBox::question(parent, "Zorvil", QStringLiteral("Save the changes to \"%1\"?").arg(fileName),
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveAnswer::Save;
  if (answer == QMessageBox::Discard) return SaveAnswer::Discard;
  return SaveAnswer::Cancel;
}

RestoreAnswer QtFileDialogs::AskRestore(QWidget* parent, const QString& fileName) {
  QMessageBox box(QMessageBox::Question, "Zorvil",
                  QStringLiteral("\"%1\" has unsaved changes from an editing session that ended without saving "
                                 "them. Restore these changes?")
                      .arg(fileName),
                  QMessageBox::NoButton, parent);
  // These buttons have texts of their own, so exec's return value does not identify them as
  // standard buttons; the pointers are kept and compared with clickedButton. The box owns the
  // buttons, so the comparison has to happen before it goes out of scope.
  QPushButton* restore = box.addButton("Restore", QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton("Discard", QMessageBox::DestructiveRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(restore);
  box.exec();
  if (box.clickedButton() == restore) return RestoreAnswer::Restore;
  if (box.clickedButton() == discard) return RestoreAnswer::Discard;
  // Reached by the Cancel button and by Escape, so dismissing the box never picks Restore or
  // Discard.
  return RestoreAnswer::Cancel;
}

}  // namespace zorvil::mainwindow
