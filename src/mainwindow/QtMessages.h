#pragma once
// The editor's message boxes and folder picker: Qt dialogs behind the
// interfaces that the lower layers report through.

#include <QWidget>

#include "gamedata/UserMessages.h"

namespace zorvil::mainwindow {

class QtUserMessages : public gamedata::UserMessages {
 public:
  explicit QtUserMessages(QWidget* parent = nullptr) : m_parent(parent) {}
  void SetParent(QWidget* parent) { m_parent = parent; }
  // A modal box with one OK button; "Error" gets the critical icon.
  void Show(const std::string& caption, const std::string& text) override;

 private:
  QWidget* m_parent;
};

class QtFolderPicker : public gamedata::FolderPicker {
 public:
  explicit QtFolderPicker(QWidget* parent = nullptr) : m_parent(parent) {}
  std::string BrowseForFolder(const std::string& title) override;

 private:
  QWidget* m_parent;
};

}  // namespace zorvil::mainwindow
