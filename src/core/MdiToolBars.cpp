// The main window's tool bars: the file commands, the tools, the paint tools
// with the draw presets, and the visibility of the map's layers.
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QMdiArea>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "core/Main.h"
#include "core/Mdi.h"
#include "core/ProblemsController.h"
#include "editing/Commands.h"
#include "properts/Properts.h"
#include "mainwindow/MapProperties.h"
#include "mainwindow/ToolIcons.h"
#include "view/EntranceMarker.h"

namespace zorvil::core {

namespace {

using mainwindow::kBlockerButtons;
using mainwindow::kToolButtons;
using mainwindow::kVisibilityButtons;

QToolButton* AddButton(QToolBar* bar, const QString& name, const QIcon& icon, const QString& text,
                       const QString& hint) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(icon);
  button->setText(text);
  button->setToolTip(hint);
  button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  button->setAutoRaise(true);
  bar->addWidget(button);
  return button;
}

// A button that shows a command object: its click triggers the action, and
// its picture, hint and enabled state are the action's.
QToolButton* AddActionButton(QToolBar* bar, const QString& name, QAction* action) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setDefaultAction(action);
  button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  button->setAutoRaise(true);
  bar->addWidget(button);
  return button;
}

QToolBar* AddBar(QMainWindow* window, const char* name, const char* title) {
  QToolBar* bar = window->addToolBar(QString::fromLatin1(title));
  bar->setObjectName(name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(20, 20));
  return bar;
}

}  // namespace

void TfrmMDI::CreateToolBars() {
  // The file buttons show the menu's command objects (CreateCommands).
  tb = AddBar(this, "tb", "File");
  btnNewMap = AddActionButton(tb, "btnNewMap", acNewMap);
  btnOpen = AddActionButton(tb, "btnOpen", acOpen);
  btnSave = AddActionButton(tb, "btnSave", acSave);
  btnSaveAs = AddActionButton(tb, "btnSaveAs", acSaveAs);
  btnMapProperties = AddActionButton(tb, "btnMapProperties", acMapProperties);
  btnConfig = AddActionButton(tb, "btnConfig", acConfig);
  btnAbout = AddActionButton(tb, "btnAbout", acAbout);
  acMapProperties->setEnabled(false);
  acSave->setEnabled(false);
  acSaveAs->setEnabled(false);
  // The map check's ignore marks live beside the recovery files, in the per-user state folder.
  const std::filesystem::path& recovery = m_services.recoveryDir;
  problems = std::make_unique<ProblemsController>(
      *this, recovery.empty() ? std::filesystem::path() : recovery.parent_path() / "ignored-problems");

  // Tools: undo, then group 2 of which exactly one is down (the hand at start).
  tbcurs = AddBar(this, "tbcurs", "Tools");
  btnUndo = AddActionButton(tbcurs, "btnUndo", acRestoreDeleted);
  tbcurs->addSeparator();
  toolGroup = new QButtonGroup(this);
  toolGroup->setExclusive(true);
  for (const mainwindow::ToolButtonInfo& info : kToolButtons) {
    QToolButton* button = AddButton(tbcurs, info.name, mainwindow::ButtonPicture(info.icon), "", info.hint);
    button->setCheckable(true);
    toolGroup->addButton(button, info.tool);
    toolButtons[static_cast<size_t>(info.tool)] = button;
    const editing::ToolMode tool = info.tool;
    connect(button, &QToolButton::clicked, this, [this, tool] { ToolButtonClick(tool); });
  }
  toolButtons[editing::kToolHand]->setChecked(true);

  // Paint: random preset drawing, the presets, the blocker tools and the
  // hidden btnNone; they share group -16 (at most one down, all may be up).
  tbPaint = AddBar(this, "tbPaint", "Paint");
  btnDrawRndObj = AddButton(tbPaint, "btnDrawRndObj", mainwindow::ButtonPicture(mainwindow::ButtonIcon::RandomDraw), "",
                            "Draw random preset object.");
  btnDrawRndObj->setCheckable(true);
  connect(btnDrawRndObj, &QToolButton::clicked, this, &TfrmMDI::btnDrawRndObjClick);
  PresetObj = new QComboBox(tbPaint);
  PresetObj->setObjectName("PresetObj");
  PresetObj->setToolTip("Presets draw objects.");
  PresetObj->setMinimumContentsLength(12);
  PresetObj->installEventFilter(this);
  tbPaint->addWidget(PresetObj);
  connect(PresetObj, &QComboBox::currentIndexChanged, this, &TfrmMDI::PresetObjChange);
  for (size_t i = 0; i < kBlockerButtons.size(); ++i) {
    const mainwindow::BlockerButtonInfo& info = kBlockerButtons[i];
    QToolButton* button = AddButton(tbPaint, info.name, QIcon(), info.caption, info.hint);
    button->setCheckable(true);
    if (info.bold) {
      QFont font = button->font();
      font.setBold(true);
      button->setFont(font);
    }
    blockerButtons[i] = button;
    connect(button, &QToolButton::clicked, this, [this, i] { BlockerButtonClick(i); });
  }
  // btnNone is never shown: it is not on the tool bar, only in the group.
  btnNone = new QToolButton(tbPaint);
  btnNone->setObjectName("btnNone");
  btnNone->setCheckable(true);
  btnNone->hide();
  for (QToolButton* button : blockerButtons) {
    connect(button, &QToolButton::toggled, this, [this, button](bool down) { BlockerGroupToggled(button, down); });
  }
  connect(btnDrawRndObj, &QToolButton::toggled, this, [this](bool down) { BlockerGroupToggled(btnDrawRndObj, down); });
  connect(btnNone, &QToolButton::toggled, this, [this](bool down) { BlockerGroupToggled(btnNone, down); });

  // Visibility: each button a group of its own, toggled on each click.
  tbVis = AddBar(this, "tbVis", "Visibility");
  for (size_t i = 0; i < kVisibilityButtons.size(); ++i) {
    const mainwindow::VisibilityButtonInfo& info = kVisibilityButtons[i];
    QToolButton* button = AddButton(tbVis, info.name, mainwindow::ButtonPicture(info.icon), info.caption, info.hint);
    button->setCheckable(true);
    button->setChecked(info.initiallyDown);
    visButtons[i] = button;
    connect(button, &QToolButton::clicked, this, [this, i] { VisibilityButtonClick(i); });
  }

  btnEntrance = AddButton(tbVis, "btnEntrance", QIcon(), "EN", "Show/hide the entrance");
  btnEntrance->setCheckable(true);
  btnEntrance->setChecked(true);
  connect(btnEntrance, &QToolButton::clicked, this, &TfrmMDI::btnEntranceClick);

  btnPlaceholders = AddButton(tbVis, "btnPlaceholders", QIcon(), "?",
                              "Show/hide placeholders for objects and tiles whose art is missing");
  btnPlaceholders->setCheckable(true);
  btnPlaceholders->setChecked(true);
  connect(btnPlaceholders, &QToolButton::clicked, this, &TfrmMDI::btnPlaceholdersClick);

  for (QToolBar* bar : {tbcurs, tbPaint, tbVis}) bar->hide();
}

void TfrmMDI::BlockerGroupToggled(QToolButton* button, bool down) {
  if (!down) return;
  // Raising the others only shows them up; their actions do not run.
  for (QToolButton* other : blockerButtons) {
    if (other != button) other->setChecked(false);
  }
  if (btnDrawRndObj != button) btnDrawRndObj->setChecked(false);
  if (btnNone != button) btnNone->setChecked(false);
}

QToolButton* TfrmMDI::VisibilityButton(view::Visibility flag) const {
  const int index = mainwindow::VisibilityButtonIndex(flag);
  return index >= 0 ? visButtons[size_t(index)] : nullptr;
}

view::VisibilityFlags TfrmMDI::ButtonFlags() const {
  std::array<bool, kVisibilityButtons.size()> down{};
  for (size_t i = 0; i < down.size(); ++i) down[i] = visButtons[i]->isChecked();
  view::VisibilityFlags flags = mainwindow::FlagsFromButtons(down);
  flags[view::kShowEntrance] = btnEntrance->isChecked();
  flags[view::kShowPlaceholders] = btnPlaceholders->isChecked();
  return flags;
}

void TfrmMDI::btnPlaceholdersClick() {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  // Picking follows what is shown: hidden placeholders are no longer picked either.
  frmEnv->View().visible[view::kShowPlaceholders] = btnPlaceholders->isChecked();
  frmEnv->Redraw(true);
}

void TfrmMDI::ToolButtonClick(editing::ToolMode tool) {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  frmEnv->Box().Switch(tool);
}

void TfrmMDI::ShowToolPressed(editing::ToolMode tool) { toolButtons[static_cast<size_t>(tool)]->setChecked(true); }

void TfrmMDI::PressTool(editing::ToolMode tool) {
  ShowToolPressed(tool);
  ToolButtonClick(tool);
}

void TfrmMDI::VisibilityButtonClick(size_t index) {
  if (index >= visButtons.size() || frmEnv == nullptr || !frmEnv->HasMap()) return;
  frmEnv->View().visible[size_t(kVisibilityButtons[index].flag)] = visButtons[index]->isChecked();
  frmEnv->Redraw(true);
}

void TfrmMDI::SetVisibilityButton(view::Visibility flag, bool on) {
  const int index = mainwindow::VisibilityButtonIndex(flag);
  if (index < 0) return;
  visButtons[size_t(index)]->setChecked(on);
  VisibilityButtonClick(size_t(index));
}

void TfrmMDI::btnHEXClick() { VisibilityButtonClick(size_t(mainwindow::VisibilityButtonIndex(view::kShowHexGrid))); }

void TfrmMDI::btnObjSelfBlockClick() {
  VisibilityButtonClick(size_t(mainwindow::VisibilityButtonIndex(view::kShowSelfBlockZones)));
}

void TfrmMDI::BlockerButtonClick(size_t index) {
  if (index >= blockerButtons.size() || frmEnv == nullptr || !frmEnv->HasMap()) return;
  if (blockerButtons[index]->isChecked()) {
    frmEnv->Box().SelectBlockerTool(index);
  } else {
    frmEnv->Box().BlockerToolOff();
  }
}

void TfrmMDI::ShowToolBox(const editing::ToolBoxState& state) {
  ShowToolPressed(state.tool);
  // One button of the group down raises the others (BlockerGroupToggled).
  if (state.blocker >= 0 && size_t(state.blocker) < blockerButtons.size()) {
    blockerButtons[size_t(state.blocker)]->setChecked(true);
  } else if (state.randomDrawing) {
    btnDrawRndObj->setChecked(true);
  } else {
    btnNone->setChecked(true);
  }
}

void TfrmMDI::btnDrawRndObjClick() {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  frmEnv->Box().SetRandomDrawing(btnDrawRndObj->isChecked());
}

void TfrmMDI::PresetObjChange(int index) {
  // Another preset matters only while random drawing is on.
  if (frmEnv == nullptr || !frmEnv->HasMap() || !btnDrawRndObj->isChecked() || index < 0) return;
  frmEnv->Box().PresetChanged(index);
}

int TfrmMDI::ChosenPreset() const { return PresetObj->currentIndex(); }

int32_t TfrmMDI::PickFromPreset(int index) {
  if (index < 0 || size_t(index) >= m_presets.size()) return -1;
  return m_presets[size_t(index)].Pick(m_random);
}

void TfrmMDI::btnUndoClick() {
  // Pressed when undo is not available, it does nothing.
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  frmEnv->Controller().Commands().RestoreDeleteSnapshot();
  NoteMapState();
}

void TfrmMDI::ShowProperties() {
  // Made on first use: building its rows and measuring its captions would
  // otherwise cost every first map opening, shown or not.
  if (frmProperties == nullptr) {
    if (!m_lists || !m_msg || !m_proSet) return;
    frmProperties =
        new editing::TfrmProperties({m_lists.get(), m_msg.get(), m_proSet.get()}, *m_services.messages, this);
    frmProperties->SetSettings(m_utilites.get());
    // A map window that edits through it is redrawn and the commands follow.
    frmProperties->SetMapChangedCallback([this] {
      if (frmEnv != nullptr) frmEnv->Redraw(true);
      UpdateCommandStates();
    });
    if (frmEnv != nullptr && frmEnv->HasMap()) frmProperties->SetDocument(&frmEnv->Document());
  }
  frmProperties->ShowProperties();
}

void TfrmMDI::UpdateCommandStates() {
  const mapdoc::MapDocument* doc = frmEnv != nullptr && frmEnv->HasMap() ? &frmEnv->Document() : nullptr;
  // Every command object, the tool bar's buttons showing them among them.
  UpdateMenuStates();
  // A shown Map properties window follows the open map, also one opened since.
  if (frmMapProperties != nullptr && frmMapProperties->isVisible()) {
    mapdoc::MapDocument* open = doc != nullptr ? &frmEnv->Document() : nullptr;
    if (frmMapProperties->Document() != open) {
      frmMapProperties->SetDocument(open, m_lists.get());
    } else {
      frmMapProperties->Refresh();
    }
  }
  NoteMapState();
  if (problems) problems->MapChanged();
}

void TfrmMDI::ShowMapToolBars() {
  for (QToolBar* bar : {tbcurs, tbPaint, tbVis}) bar->show();
}

void TfrmMDI::HideMapToolBars() {
  for (QToolBar* bar : {tbcurs, tbPaint, tbVis}) bar->hide();
}

void TfrmMDI::AddMapWindow(TfrmEnv* window) { mdiArea->addSubWindow(window); }

void TfrmMDI::MapWindowClosed() {
  // While another map opens in its place the bars stay: hiding and showing
  // them again would lay out and paint the whole main window twice. OpenMap
  // hides them when no map comes of it.
  if (!m_opening) HideMapToolBars();
  ShowToolPressed(editing::kToolHand);
  if (problems) problems->MapChanged();
  UpdateMenuStates();
}

}  // namespace zorvil::core
