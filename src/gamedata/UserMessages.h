#pragma once
// What lower layers need from the user interface: message boxes and the folder
// picker. The editor shows Qt dialogs; tests record the calls and answer them.

#include <string>

namespace zorvil::gamedata {

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  // A message box with the given caption ("Error", "Zorvil", ...), text and an OK button.
  virtual void Show(const std::string& caption, const std::string& text) = 0;
};

class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  // The chosen folder's path, or empty when the user cancels.
  virtual std::string BrowseForFolder(const std::string& title) = 0;
};

}  // namespace zorvil::gamedata
