#pragma once
// TfrmProperties: the object properties window. A tool window that stays on
// top and is shown without blocking; it shows the single selected object of
// the map given to it (CPropertiesModel), or the words several selected
// objects share, and turns its controls' events into
// the model's edits. The main window creates it once, the map window calls
// FollowDocument after every change of records or selection, whether it is
// shown or not.

#include <QWidget>
#include <array>
#include <functional>

#include "editing/PropertsModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QToolButton;
class QTreeWidget;

namespace zorvil::gamedata {
class CUtilites;
class UserMessages;
}  // namespace zorvil::gamedata

namespace zorvil::editing {

class TfrmProperties : public QWidget {
  Q_OBJECT

 public:
  // `messages` shows the boxes of refused values.
  TfrmProperties(PropertiesSources sources, gamedata::UserMessages& messages, QWidget* parent = nullptr);

  // The map whose selection is shown (null: none); refreshes.
  void SetDocument(mapdoc::MapDocument* doc);
  // The settings store that keeps the "Hex value properties" choice (null:
  // none; the window shows hex and remembers nothing). Sets the box from it.
  void SetSettings(gamedata::CUtilites* utilites);
  // Rebuilds the rows, fills the values and the header part from the selection.
  void Refresh();
  // After a change of the map: rebuilds only when the selection or the shown
  // object changed, so a value typed but not yet applied survives other edits.
  void FollowDocument();
  // The game texts' code page changed: the script list and the texts are shown again.
  void TextsChanged();
  // Shows the window without blocking and brings it to the front.
  void ShowProperties();
  // Called after every edit the window made to the map (values, flags,
  // script): the map window redraws fully and updates its command states.
  void SetMapChangedCallback(std::function<void()> callback) { m_mapChanged = std::move(callback); }

  CPropertiesModel& Model() { return m_model; }

  // The form's controls.
  QTreeWidget* lv = nullptr;
  QStatusBar* sb = nullptr;
  QLabel* sbPanel = nullptr;  // the status bar's one panel: the kind caption
  QLineEdit* ed = nullptr;
  QToolButton* sb1 = nullptr;  // apply
  QToolButton* sb2 = nullptr;  // revert
  QCheckBox* cbHex = nullptr;
  QLabel* lblMSG1 = nullptr;
  QPlainTextEdit* lblMSG2 = nullptr;
  QLabel* lbl1 = nullptr;
  QComboBox* cbScript = nullptr;
  QPlainTextEdit* lblScriptDesc = nullptr;
  std::array<QCheckBox*, kFlagCount> flags{};  // flag1 .. flag32

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void lvSelectItem();
  void sb1Click();
  void sb2Click();
  void cbHexClick();
  void cbScriptChange(int index);
  void FlagClick(int bit);  // bit 0-31: the box flag1 .. flag32 clicked

  void FillScripts();
  void FillRows();
  void FillValues();
  void FillHeader();
  void ShowScriptDescription(int item);
  // Widens the columns to the longest field name and value and keeps both in view.
  void FitColumns();
  int SelectedRow() const;
  void MapChanged();
  // Keeps what the window shows now, for FollowDocument to compare with.
  void RememberShown();

  CPropertiesModel m_model;
  gamedata::UserMessages& m_messages;
  gamedata::CUtilites* m_utilites = nullptr;
  std::function<void()> m_mapChanged;
  bool m_updating = false;  // set while the window itself sets the flag boxes
  // Set while the window's own edit goes to the map: the change notice that
  // edit raises does not refresh the window under the row being edited.
  bool m_editing = false;
  std::vector<uint32_t> m_shown;  // the model's ShownState at the last fill
  std::vector<uint32_t> m_shownIds;  // the identities of the objects shown then, ascending
};

}  // namespace zorvil::editing
