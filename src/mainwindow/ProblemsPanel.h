#pragma once
// ProblemsPanel: the dockable list of the open map's problems, grouped by
// severity and filterable, with "ignore" marks. It only shows what it is
// given and reports what the designer does with it: a double click (go to the
// problem) and an ignore mark set or cleared.

#include <QDockWidget>
#include <vector>

#include "mapcheck/IgnoreMarks.h"
#include "mapcheck/Problem.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorvil::mainwindow {

class ProblemsPanel : public QDockWidget {
  Q_OBJECT

 public:
  explicit ProblemsPanel(QWidget* parent = nullptr);

  // Shows `problems` (in their order within each severity); those `marks`
  // holds are ignored: left out of the counts and shown only with "Show ignored".
  void SetProblems(std::vector<mapcheck::Problem> problems, const mapcheck::IgnoreMarks& marks);
  // No map: an empty list.
  void Clear();

  // Problems of a severity that are not ignored.
  int Count(mapcheck::Severity severity) const;
  const std::vector<mapcheck::Problem>& Problems() const { return m_problems; }
  // The problem of the current row, or nullptr (a group row, or none).
  const mapcheck::Problem* CurrentProblem() const;

  QLineEdit* filter = nullptr;
  QCheckBox* showIgnored = nullptr;
  QToolButton* btnIgnore = nullptr;
  QTreeWidget* tree = nullptr;

 signals:
  void ProblemActivated(const mapcheck::Problem& problem);
  void IgnoreToggled(const mapcheck::Problem& problem, bool ignored);

 private:
  void Rebuild();
  void ApplyFilter();
  void UpdateIgnoreButton();
  void IgnoreClicked();
  const mapcheck::Problem* ProblemOf(const QTreeWidgetItem* item) const;

  std::vector<mapcheck::Problem> m_problems;
  std::vector<bool> m_ignored;  // by problem
};

}  // namespace zorvil::mainwindow
