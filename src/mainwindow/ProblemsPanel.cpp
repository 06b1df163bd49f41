/*
 * Fills a tree with one group per severity and one row per problem, each row carrying its
 * problem's index in m_problems. m_ignored runs parallel to that vector, so the two must change
 * together, followed by Rebuild, which makes the rows anew and then sets their visibility and the
 * button. Typing in the filter or ticking the box only hides and shows rows that exist. Clicks
 * lead back through ProblemOf to the problem, which goes out in a signal.
 */
#include "mainwindow/ProblemsPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

namespace zorvil::mainwindow {

namespace {

using mapcheck::Severity;

constexpr int kProblemRole = Qt::UserRole;  // the problem's index; -1 on group rows
// The order of the groups in the tree, from top to bottom.
constexpr std::array<Severity, 3> kSeverities{Severity::Error, Severity::Warning, Severity::Note};

QString GroupCaption(Severity severity, int count) {
  static constexpr std::array<const char*, 3> kNames{"Errors", "Warnings", "Notes"};
  // The severity's value is the index here, so the enumerators must be numbered 0 to 2 in the
  // order of these names.
  return QStringLiteral("%1 (%2)").arg(kNames[size_t(severity)]).arg(count);
}

// Leaves out whichever part the problem does not give: elevation 1 with hex 20100 reads "elevation
// 1, hex 20100", the hex alone "hex 20100", and neither "map".
QString Place(const mapcheck::Problem& p) {
  if (p.elevation == mapcheck::kNoElevation && p.hex == mapcheck::kNoHexGiven) return QStringLiteral("map");
  QString text = p.elevation == mapcheck::kNoElevation ? QString() : QStringLiteral("elevation %1").arg(p.elevation);
  if (p.hex != mapcheck::kNoHexGiven) {
    if (!text.isEmpty()) text += QStringLiteral(", ");
    text += QStringLiteral("hex %1").arg(p.hex);
  }
  return text;
}

}  // namespace

ProblemsPanel::ProblemsPanel(QWidget* parent) : QDockWidget(QStringLiteral("Problems"), parent) {
  setObjectName(QStringLiteral("ProblemsPanel"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* row = new QHBoxLayout;
  filter = new QLineEdit(body);
  filter->setObjectName(QStringLiteral("filter"));
  filter->setPlaceholderText(QStringLiteral("Filter (code or words)"));
  filter->setClearButtonEnabled(true);
  showIgnored = new QCheckBox(QStringLiteral("Show ignored"), body);
  showIgnored->setObjectName(QStringLiteral("showIgnored"));
  btnIgnore = new QToolButton(body);
  btnIgnore->setObjectName(QStringLiteral("btnIgnore"));
  btnIgnore->setText(QStringLiteral("Ignore"));
  btnIgnore->setToolTip(QStringLiteral("Ignore this problem on this map (or show it again)"));
  btnIgnore->setEnabled(false);
  row->addWidget(filter, 1);
  row->addWidget(showIgnored);
  row->addWidget(btnIgnore);
  layout->addLayout(row);
  tree = new QTreeWidget(body);
  tree->setObjectName(QStringLiteral("tree"));
  tree->setColumnCount(3);
  tree->setHeaderLabels({QStringLiteral("Problem"), QStringLiteral("Code"), QStringLiteral("Place")});
  tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  tree->header()->setStretchLastSection(false);
  tree->setRootIsDecorated(true);
  tree->setUniformRowHeights(true);
  // A double click is kept for going to a problem, so it must not fold a group as well.
  tree->setExpandsOnDoubleClick(false);
  layout->addWidget(tree, 1);
  setWidget(body);

  connect(filter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  connect(showIgnored, &QCheckBox::toggled, this, [this] { ApplyFilter(); });
  connect(tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateIgnoreButton(); });
  connect(btnIgnore, &QToolButton::clicked, this, [this] { IgnoreClicked(); });
  connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // A group row has no problem, so a double click on it emits nothing.
    if (const mapcheck::Problem* p = ProblemOf(item)) emit ProblemActivated(*p);
  });
  // Comes last because it reads the tree, the filter, the check box and the button. With no
  // problems yet, it leaves all the groups hidden.
  Rebuild();
}

// The marks are read only during this call, into m_ignored; no reference to them is kept.
void ProblemsPanel::SetProblems(std::vector<mapcheck::Problem> problems, const mapcheck::IgnoreMarks& marks) {
  m_problems = std::move(problems);
  m_ignored.assign(m_problems.size(), false);
  for (size_t i = 0; i < m_problems.size(); ++i) m_ignored[i] = marks.Has(m_problems[i]);
  Rebuild();
}

void ProblemsPanel::Clear() {
  m_problems.clear();
  m_ignored.clear();
  Rebuild();
}

int ProblemsPanel::Count(Severity severity) const {
  int count = 0;
  // The condition adds 0 or 1: three errors, one of them ignored, count as 2.
  for (size_t i = 0; i < m_problems.size(); ++i) count += m_problems[i].severity == severity && !m_ignored[i];
  return count;
}

const mapcheck::Problem* ProblemsPanel::ProblemOf(const QTreeWidgetItem* item) const {
  if (item == nullptr) return nullptr;
  const int index = item->data(0, kProblemRole).toInt();
  // The range check turns away group rows (-1) and also rows whose index outlives the list, as
  // when Clear has emptied m_problems and the old tree still stands. The pointer leads into
  // m_problems and is good only until that vector changes.
  return index >= 0 && size_t(index) < m_problems.size() ? &m_problems[size_t(index)] : nullptr;
}

const mapcheck::Problem* ProblemsPanel::CurrentProblem() const { return ProblemOf(tree->currentItem()); }

void ProblemsPanel::Rebuild() {
  // The current row is kept across a refresh when its problem is still there.
  const mapcheck::Problem* current = CurrentProblem();
  const std::string currentMark = current != nullptr ? mapcheck::IgnoreMark(*current) : std::string();
  QTreeWidgetItem* newCurrent = nullptr;
  tree->clear();
  for (const Severity severity : kSeverities) {
    // The count in the caption takes no notice of the filter, so it can differ from the number of
    // rows in view.
    auto* group = new QTreeWidgetItem(tree, {GroupCaption(severity, Count(severity))});
    // Without this the role would be unset and read as 0, and the group would pass for the first
    // problem.
    group->setData(0, kProblemRole, -1);
    group->setFirstColumnSpanned(true);
    for (size_t i = 0; i < m_problems.size(); ++i) {
      const mapcheck::Problem& p = m_problems[i];
      if (p.severity != severity) continue;
      QString text = QString::fromStdString(p.text);
      if (m_ignored[i]) text += QStringLiteral(" (ignored)");
      auto* item = new QTreeWidgetItem(group, {text, QString::fromStdString(p.code), Place(p)});
      item->setData(0, kProblemRole, int(i));
      item->setToolTip(0, text);
      if (m_ignored[i]) {
        for (int c = 0; c < 3; ++c) item->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
      }
      // Where several problems share the mark, the first row made gets the selection.
      if (newCurrent == nullptr && !currentMark.empty() && mapcheck::IgnoreMark(p) == currentMark) newCurrent = item;
    }
    group->setExpanded(true);
  }
  if (newCurrent != nullptr) tree->setCurrentItem(newCurrent);
  // New rows start out visible, so the filter has to be applied again after every rebuild.
  ApplyFilter();
  UpdateIgnoreButton();
}

// The trimmed text is sought as one phrase, not word by word, in the problem's text and its code;
// the place is not searched. Since ignored rows have " (ignored)" in their text, that word finds
// them too while they are shown.
void ProblemsPanel::ApplyFilter() {
  const QString words = filter->text().trimmed();
  for (int g = 0; g < tree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = tree->topLevelItem(g);
    int shown = 0;
    for (int c = 0; c < group->childCount(); ++c) {
      QTreeWidgetItem* item = group->child(c);
      const int index = item->data(0, kProblemRole).toInt();
      // A match does not bring back an ignored row; only the check box does.
      const bool ignoredHidden = m_ignored[size_t(index)] && !showIgnored->isChecked();
      const bool matches = words.isEmpty() || item->text(0).contains(words, Qt::CaseInsensitive) ||
                           item->text(1).contains(words, Qt::CaseInsensitive);
      item->setHidden(ignoredHidden || !matches);
      shown += item->isHidden() ? 0 : 1;
    }
    // A severity with no row left in view loses its caption too.
    group->setHidden(shown == 0);
  }
}

void ProblemsPanel::UpdateIgnoreButton() {
  const mapcheck::Problem* p = CurrentProblem();
  btnIgnore->setEnabled(p != nullptr);
  // CurrentProblem points into m_problems, so the distance from its start is the index into
  // m_ignored.
  const bool ignored = p != nullptr && m_ignored[size_t(p - m_problems.data())];
  btnIgnore->setText(ignored ? QStringLiteral("Unignore") : QStringLiteral("Ignore"));
}

void ProblemsPanel::IgnoreClicked() {
  const mapcheck::Problem* p = CurrentProblem();
  if (p == nullptr) return;
  const size_t index = size_t(p - m_problems.data());
  // A copy, because a receiver of the signal that calls SetProblems would replace the vector that
  // `p` points into.
  const mapcheck::Problem problem = *p;
  m_ignored[index] = !m_ignored[index];
  const bool ignored = m_ignored[index];
  // The panel already shows the new state when the signal goes out. Only m_ignored has changed
  // here; keeping the mark for later is left to the receiver.
  Rebuild();
  emit IgnoreToggled(problem, ignored);
}

}  // namespace zorvil::mainwindow
