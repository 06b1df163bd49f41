#pragma once
// TfrmFind: the "Find objects" window. Its fields ask for a prototype (number
// or identifier), a part of a name, a type and subtype, a script (list index
// or a part of its name) and a hex range, on the shown elevation or all; the
// list of hits follows as the fields are typed. A double click (or Enter) on
// a hit goes to it; "Select all found" selects the hits of one elevation.
// The search itself is find::FindObjects; this window only shows it.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "find/Find.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorvil::mapdoc {
class MapDocument;
}

namespace zorvil::mainwindow {

class TfrmFind : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Find objects";
  // The list's columns.
  enum Column { kColElevation, kColHex, kColName, kColProto, kColScript, kColumnCount };
  // cbElevation's entries.
  enum ElevationChoice { kAllElevations = 0, kShownElevation = 1 };

  explicit TfrmFind(QWidget* parent = nullptr);
  ~TfrmFind() override;

  // The map searched and the game texts its names come from (null document:
  // none, the window says so and finds nothing). The window follows the
  // document's changes until it is given another.
  void SetDocument(mapdoc::MapDocument* doc, std::unique_ptr<find::FindNames> names);
  mapdoc::MapDocument* Document() const { return m_doc; }
  // The elevation the map window shows, for "Shown elevation".
  void SetShownElevation(std::function<int()> shown) { m_shown = std::move(shown); }
  // Going to a hit: the map window shows its elevation, centres on it and selects it.
  void SetGoToCallback(std::function<void(const find::FindHit&)> callback) { m_goTo = std::move(callback); }
  // "Select all found": the objects of one elevation become the selection.
  void SetSelectCallback(std::function<void(int elevation, const std::vector<mapdoc::RecordKey>&)> callback) {
    m_select = std::move(callback);
  }

  // Runs the search the fields ask for and lists the hits.
  void Search();
  const std::vector<find::FindHit>& Hits() const { return m_hits; }
  // The count, a refusal's reason, or what the last selection did.
  QString Message() const;
  // Goes to the hit of list row `row`.
  void GoToRow(int row);
  // Selects the hits on the shown elevation, or when none stands there, those
  // on the elevation of the first hit; says which in the message.
  void SelectAllFound();

  QLineEdit* edProto = nullptr;
  QLineEdit* edName = nullptr;
  QLineEdit* edType = nullptr;
  QLineEdit* edScript = nullptr;
  QLineEdit* edHexes = nullptr;
  QComboBox* cbElevation = nullptr;
  QTreeWidget* lvResults = nullptr;
  QLabel* lblMessage = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Unsubscribe();

  mapdoc::MapDocument* m_doc = nullptr;
  int m_listener = 0;
  std::unique_ptr<find::FindNames> m_names;
  std::function<int()> m_shown;
  std::function<void(const find::FindHit&)> m_goTo;
  std::function<void(int, const std::vector<mapdoc::RecordKey>&)> m_select;
  std::vector<find::FindHit> m_hits;
};

}  // namespace zorvil::mainwindow
