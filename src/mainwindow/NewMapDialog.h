#pragma once
// TfrmNewMap: the "New map" dialog. It asks the game version of the map and
// which elevations it has (at least one); the file is asked for afterwards
// by the save dialog.

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>

#include "gamedata/MapTypes.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace zorvil::mainwindow {

struct NewMapChoice {
  uint32_t version = 20;
  gamedata::ElevationSet elevations;
};

class TfrmNewMap : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "New map";

  explicit TfrmNewMap(QWidget* parent = nullptr);

  // Shows the dialog modally, starting from `version` (19 or 20) and every
  // elevation; the choice when closed with OK.
  std::optional<NewMapChoice> Ask(uint32_t version);
  // The choice the controls show.
  NewMapChoice Choice() const;

  QComboBox* cbVersion = nullptr;  // item data: the map version
  std::array<QCheckBox*, 3> cbElevations{};
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void UpdateOK();
};

}  // namespace zorvil::mainwindow
