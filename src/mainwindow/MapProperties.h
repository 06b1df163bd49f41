#pragma once
// TfrmMapProperties: the "Map properties" window. It shows the open map's own
// settings (the entrance as hex and as column and row, its elevation and
// direction, the map script, the variable counts, the light, the map number
// and the elevations that exist) and makes each change as one step of the
// map's edit history. A value the map cannot take is refused with the reason
// in the window; shrinking a variable array or removing an elevation that
// holds something asks first.

#include <QDialog>
#include <array>
#include <functional>

#include "mapdoc/MapSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace zorvil::gamedata {
class CListFiles;
}
namespace zorvil::mapdoc {
class MapDocument;
}

namespace zorvil::mainwindow {

class TfrmMapProperties : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Map properties";

  explicit TfrmMapProperties(QWidget* parent = nullptr);

  // The map shown (null: none, every control disabled) and the script list
  // its script is picked from (null: only "None" and the map's own number).
  void SetDocument(mapdoc::MapDocument* doc, const gamedata::CListFiles* lists);
  // Called after every change the window made to the map.
  void SetChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }
  // Asks a yes/no question (default: a message box); tests answer it.
  void SetConfirm(std::function<bool(const QString& question)> confirm) { m_confirm = std::move(confirm); }
  mapdoc::MapDocument* Document() const { return m_doc; }
  // Shows the map's settings as they stand.
  void Refresh();

  // The last refusal or question's outcome, as shown at the window's foot.
  QString Message() const;

  QSpinBox* edEntrance = nullptr;
  QSpinBox* edColumn = nullptr;
  QSpinBox* edRow = nullptr;
  QComboBox* cbEntranceElevation = nullptr;  // present elevations; item data = elevation
  QSpinBox* edDirection = nullptr;
  QComboBox* cbScript = nullptr;  // "None" (0), then the script list; item data = header value
  QSpinBox* edLocalVars = nullptr;
  QSpinBox* edGlobalVars = nullptr;
  QSpinBox* edLight = nullptr;
  QSpinBox* edMapNumber = nullptr;
  std::array<QCheckBox*, 3> cbElevations{};
  QLabel* lblMessage = nullptr;

 private:
  // Sets a field, asking first when a variable count shrinks; shows a refusal.
  void Apply(mapdoc::HeaderField field, int64_t value);
  void ApplyElevations();
  void Done(const std::optional<std::string>& refusal);
  mapdoc::SettingsLimits Limits() const;

  mapdoc::MapDocument* m_doc = nullptr;
  const gamedata::CListFiles* m_lists = nullptr;
  std::function<void()> m_changed;
  std::function<bool(const QString&)> m_confirm;
  bool m_refreshing = false;
};

}  // namespace zorvil::mainwindow
