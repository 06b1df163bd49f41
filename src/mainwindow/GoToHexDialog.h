#pragma once
// TfrmGoToHex: the "Go to hex" window. A hex number or column,row and an
// elevation of the map; Go centres the map window on that hex and marks it
// for a moment. A text that names no hex of the map is refused with the
// reason in the window, which stays open.

#include <QDialog>
#include <functional>

#include "find/Find.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorvil::mainwindow {

class TfrmGoToHex : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Go to hex";

  explicit TfrmGoToHex(QWidget* parent = nullptr);

  // The elevations the map has and the one shown, which the elevation box starts from.
  void SetElevations(gamedata::ElevationSet present, int shown);
  // Called with the hex Go names.
  void SetGoToCallback(std::function<void(const find::GoToTarget&)> callback) { m_goTo = std::move(callback); }
  // Goes to the hex typed; true when it named one (the window then closes).
  bool Go();
  QString Message() const;

  QLineEdit* edHex = nullptr;
  QComboBox* cbElevation = nullptr;  // item data = elevation
  QLabel* lblMessage = nullptr;
  QPushButton* btnGo = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  gamedata::ElevationSet m_present;
  std::function<void(const find::GoToTarget&)> m_goTo;
};

}  // namespace zorvil::mainwindow
