/*
 * Puts up modal Qt dialogs over m_parent, converting text between std::string and QString; each
 * call returns once the user has closed the dialog.
 */
#include "mainwindow/QtMessages.h"

#include <QFileDialog>
#include <QMessageBox>

namespace zorvil::mainwindow {

void QtUserMessages::Show(const std::string& caption, const std::string& text) {
  const QMessageBox::Icon icon = caption == "Error" ? QMessageBox::Critical : QMessageBox::Information;
  QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok, m_parent);
  box.exec();
}

std::string QtFolderPicker::BrowseForFolder(const std::string& title) {
  // Cancelling gives an empty string.
  return QFileDialog::getExistingDirectory(m_parent, QString::fromStdString(title)).toStdString();
}

}  // namespace zorvil::mainwindow
