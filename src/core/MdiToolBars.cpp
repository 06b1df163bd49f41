// The main window's tool bars: the file commands, the tools, the paint tools
// with the draw presets, and the visibility of the map's layers.
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QMdiArea>
#include <QShortcut>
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
  QStyle* s = style();
  tb = AddBar(this, "tb", "File");
  btnNewMap = AddButton(tb, "btnNewMap", s->standardIcon(QStyle::SP_FileIcon), "New map", "New map (Ctrl+N)");
  connect(btnNewMap, &QToolButton::clicked, this, &TfrmMDI::btnNewMapClick);
  btnOpen = AddButton(tb, "btnOpen", s->standardIcon(QStyle::SP_DialogOpenButton), "Open", "Open map file");
  btnSave = AddButton(tb, "btnSave", s->standardIcon(QStyle::SP_DialogSaveButton), "Save", "Save");
  btnSaveAs = AddButton(tb, "btnSaveAs", s->standardIcon(QStyle::SP_DriveFDIcon), "Save As", "Save As ...");
  btnMapProperties = AddButton(tb, "btnMapProperties", s->standardIcon(QStyle::SP_FileDialogInfoView),
                               "Map properties", "Map properties: entrance, map script, variables, elevations");
  btnConfig =
      AddButton(tb, "btnConfig", s->standardIcon(QStyle::SP_FileDialogDetailedView), "Configuration", "Configuration");
  btnAbout = AddButton(tb, "btnAbout", s->standardIcon(QStyle::SP_MessageBoxInformation), "About", "About zorvil");
  btnMapProperties->setEnabled(false);
  connect(btnMapProperties, &QToolButton::clicked, this, &TfrmMDI::ShowMapProperties);
  btnSave->setEnabled(false);
  btnSaveAs->setEnabled(false);
  connect(btnOpen, &QToolButton::clicked, this, &TfrmMDI::btnOpenClick);
  connect(btnSave, &QToolButton::clicked, this, &TfrmMDI::btnSaveClick);
  connect(btnSaveAs, &QToolButton::clicked, this, &TfrmMDI::btnSaveAsClick);
  connect(btnConfig, &QToolButton::clicked, this, &TfrmMDI::btnConfigClick);
  connect(btnAbout, &QToolButton::clicked, this, &TfrmMDI::btnAboutClick);
  // The map check's ignore marks live beside the recovery files, in the per-user state folder.
  const std::filesystem::path& recovery = m_services.recoveryDir;
  problems = std::make_unique<ProblemsController>(
      *this, recovery.empty() ? std::filesystem::path() : recovery.parent_path() / "ignored-problems");

  // Tools: undo, then group 2 of which exactly one is down (the hand at start).
  tbcurs = AddBar(this, "tbcurs", "Tools");
  btnUndo = AddButton(tbcurs, "btnUndo", mainwindow::ButtonPicture(mainwindow::ButtonIcon::Undo), "Undo",
                      "Undo last delete operation");
  connect(btnUndo, &QToolButton::clicked, this, &TfrmMDI::btnUndoClick);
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

  for (QToolBar* bar : {tbcurs, tbPaint, tbVis}) bar->hide();

  // The desktop's file keys, wherever the focus is; the map window's focus
  // holder takes them itself and goes through the same commands.
  const auto shortcut = [this](const QKeySequence& keys, void (TfrmMDI::*command)()) {
    auto* s = new QShortcut(keys, this);
    s->setContext(Qt::ApplicationShortcut);
    connect(s, &QShortcut::activated, this, command);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), &TfrmMDI::btnNewMapClick);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), &TfrmMDI::btnOpenClick);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmMDI::btnSaveClick);
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TfrmMDI::btnSaveAsClick);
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
  return flags;
}

void TfrmMDI::ToolButtonClick(editing::ToolMode tool) {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  frmEnv->Controller().ToolButton(tool);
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

void TfrmMDI::ToggleVisibilityButton(view::Visibility flag) {
  const int index = mainwindow::VisibilityButtonIndex(flag);
  if (index < 0) return;
  visButtons[size_t(index)]->toggle();
  VisibilityButtonClick(size_t(index));
}

void TfrmMDI::PressVisibilityButton(view::Visibility flag) {
  const int index = mainwindow::VisibilityButtonIndex(flag);
  if (index < 0) return;
  visButtons[size_t(index)]->setChecked(true);
  VisibilityButtonClick(size_t(index));
}

void TfrmMDI::btnHEXClick() { VisibilityButtonClick(size_t(mainwindow::VisibilityButtonIndex(view::kShowHexGrid))); }

void TfrmMDI::btnObjSelfBlockClick() {
  VisibilityButtonClick(size_t(mainwindow::VisibilityButtonIndex(view::kShowSelfBlockZones)));
}

void TfrmMDI::BlockerButtonClick(size_t index) {
  if (index >= blockerButtons.size() || frmEnv == nullptr || !frmEnv->HasMap()) return;
  if (blockerButtons[index]->isChecked()) {
    frmEnv->Controller().SelectBlockerTool(index);
  } else {
    frmEnv->Controller().BlockerToolOff();
  }
}

void TfrmMDI::PressNone() { btnNone->setChecked(true); }

void TfrmMDI::ReleaseRandomButton() { btnDrawRndObj->setChecked(false); }

void TfrmMDI::btnDrawRndObjClick() {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  frmEnv->Controller().SetRandomDrawing(btnDrawRndObj->isChecked());
}

void TfrmMDI::PresetObjChange(int index) {
  // Another preset matters only while random drawing is on.
  if (frmEnv == nullptr || !frmEnv->HasMap() || !btnDrawRndObj->isChecked() || index < 0) return;
  frmEnv->Controller().PresetChanged(index);
}

int TfrmMDI::ChosenPreset() const { return PresetObj->currentIndex(); }

int32_t TfrmMDI::PickFromPreset(int index) {
  if (index < 0 || size_t(index) >= m_presets.size()) return -1;
  return m_presets[size_t(index)].Pick(m_random);
}

void TfrmMDI::btnUndoClick() {
  // Pressed when undo is not available, it does nothing.
  if (frmEnv == nullptr || !frmEnv->HasMap()) return;
  frmEnv->Controller().RestoreDeleteSnapshot();
  NoteMapState();
}

void TfrmMDI::ShowProperties() {
  if (frmProperties != nullptr) frmProperties->ShowProperties();
}

void TfrmMDI::UpdateCommandStates() {
  const mapdoc::MapDocument* doc = frmEnv != nullptr && frmEnv->HasMap() ? &frmEnv->Document() : nullptr;
  btnSave->setEnabled(editing::CanSave(doc));
  btnSaveAs->setEnabled(editing::CanSaveAs(doc));
  btnMapProperties->setEnabled(doc != nullptr);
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
  UpdateCommandStates();
}

void TfrmMDI::AddMapWindow(TfrmEnv* window) { mdiArea->addSubWindow(window); }

void TfrmMDI::MapWindowClosed() {
  for (QToolBar* bar : {tbcurs, tbPaint, tbVis}) bar->hide();
  ShowToolPressed(editing::kToolHand);
  btnSave->setEnabled(false);
  btnSaveAs->setEnabled(false);
  if (problems) problems->MapChanged();
  btnMapProperties->setEnabled(false);
}

}  // namespace zorvil::core
