// The menu bar and the command objects it shares with the tool bars, the
// map's popup menu and the keys; Open Recent; the History panel; the window
// title with its modified mark and the shown elevation in the status bar.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Main.h"
#include "core/Mdi.h"
#include "editing/Commands.h"
#include "mainwindow/RecentMaps.h"
#include "mainwindow/ToolIcons.h"

namespace zorvil::core {

namespace {

using mainwindow::kBlockerButtons;
using mainwindow::kToolButtons;
using mainwindow::kVisibilityButtons;

// Gives the Tools menu text of a tool. The ampersand marks the letter that picks the entry while
// the menu is open. CreateMenus asks for it once per row of kToolButtons, so a tool added there
// needs a case here too.
const char* ToolCaption(editing::ToolMode tool) {
  switch (tool) {
    case editing::kToolHand:
      return "&Hand";
    case editing::kToolMoveObjects:
      return "&Move objects";
    case editing::kToolSelectFloor:
      return "Select &floor";
    case editing::kToolSelectObjects:
      return "Select &objects";
    case editing::kToolSelectRoof:
      return "Select &roof";
    case editing::kToolDrawFloor:
      return "Draw f&loor";
    case editing::kToolDrawObjects:
      return "Draw o&bjects";
    case editing::kToolDrawRoof:
      return "Draw r&oof";
  }
  // Reached only by a value with no case above; its menu entry would then show without text.
  return "";
}

// The View menu's names of the visibility buttons, in tbVis order.
constexpr std::array<const char*, kVisibilityButtons.size()> kVisibilityCaptions{
    "&Floor",       "&Roof",         "&Items",          "&Critters",       "&Scenery",         "&Walls",
    "&Misc",        "&Hex grid",     "&Exit grid blockers", "S&AI blockers", "Wa&ll blockers", "&Ground blockers",
    "Li&ghts",      "Scr&oll blockers", "Hex &blocker zones", "Blockers on &top"};

// The Tools menu's names of the blocker tools, in tbPaint order.
constexpr std::array<const char*, kBlockerButtons.size()> kBlockerCaptions{
    "Scenery &full block", "Scenery &block", "S&AI move block", "Wall f&ull block", "Wall b&lock"};

// One line per entry, with a tab between the keys and their meaning; ShowKeys sets the tab stop
// that lines up the second column. The text is written by hand and not derived from the shortcuts
// set in CreateCommands and CreateMenus, so a key changed there has to be changed here as well. It
// is read as Latin-1.
constexpr const char* kKeysText =
    "Ctrl+N, Ctrl+O\tnew map, open\n"
    "Ctrl+S, Ctrl+Shift+S\tsave, save under a new name\n"
    "Ctrl+Q\tquit\n"
    "Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z\tundo the last step; redo it\n"
    "Ctrl+X, Ctrl+C, Ctrl+V\tcut, copy, paste (Esc or a right click cancels a paste)\n"
    "Del\tdelete the selection\n"
    "Ctrl+A, Ctrl+Shift+A\tselect every object of the shown elevation; select nothing\n"
    "Ctrl+F, Ctrl+G\tfind objects; go to a hex\n"
    "Enter\tthe properties window\n"
    "Esc\tcancel a paste, or the drag going on\n"
    "Shift (held)\tdrag the selection hex by hex in the select-objects tool\n"
    "Ctrl / Alt (held with the click or drag)\tadd to / remove from the selection\n"
    "Space\tfrom a select tool to its draw tool\n"
    "arrows, Ctrl+arrows\tscroll the map\n"
    "Ctrl+plus, Ctrl+minus, Ctrl+0\tzoom in, zoom out, actual size\n"
    "< >\trotate the selection, or the drawing direction\n"
    "H, B\thex grid, hex blocker zones\n"
    "P\tthe tile under the pointer in the TILES tab\n"
    "F5\tone log line per selected object\n";

}  // namespace

// Makes the commands that are not checkable; the checkable twins of tool bar buttons come later,
// in CreateMenus. Each action belongs to the main window and is stored in its member, where the
// menus pick it up, so this has to run before CreateMenus.
void TfrmMDI::CreateCommands() {
  QStyle* s = style();
  // Builds one command. The menu shows text, while iconText is the short form for buttons that
  // show the action. The first key in the list is the one the menu displays, the others work
  // silently; an empty list means no key.
  const auto make = [this](const char* name, const QString& text, const QString& iconText, const QString& hint,
                           const QList<QKeySequence>& keys, std::function<void()> run) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setIconText(iconText);
    action->setToolTip(hint);
    action->setShortcuts(keys);
    // Active wherever the focus is in the main window, not only while a menu is open.
    addAction(action);
    // The signal's checked argument is dropped, as these commands have no on and off state.
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
  };
  // Commands on the open map run only while one is open.
  const auto onMap = [this](std::function<void(TfrmEnv&)> run) {
    // frmEnv is read when the command runs, not when it is made, so one action serves every map
    // opened later and does nothing between maps.
    return [this, run = std::move(run)] {
      if (frmEnv != nullptr && frmEnv->HasMap()) run(*frmEnv);
    };
  };

  // File. Its keys work in every window of the editor, as the desktop's file keys do.
  acNewMap = make("acNewMap", "&New map...", "New map", "New map (Ctrl+N)", {QKeySequence(Qt::CTRL | Qt::Key_N)},
                  [this] { btnNewMapClick(); });
  acOpen = make("acOpen", "&Open...", "Open", "Open map file", {QKeySequence(Qt::CTRL | Qt::Key_O)},
                [this] { btnOpenClick(); });
  acSave = make("acSave", "&Save", "Save", "Save", {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { btnSaveClick(); });
  acSaveAs = make("acSaveAs", "Save &As...", "Save As", "Save As ...", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                  [this] { btnSaveAsClick(); });
  // Qt's default context limits a shortcut to the window that holds the action, so these four
  // would be dead while another window of the editor has the focus. Quit keeps the default.
  for (QAction* action : {acNewMap, acOpen, acSave, acSaveAs}) action->setShortcutContext(Qt::ApplicationShortcut);
  acMapProperties = make("acMapProperties", "&Map properties", "Map properties",
                         "Map properties: entrance, map script, variables, elevations", {},
                         [this] { ShowMapProperties(); });
  acConfig = make("acConfig", "&Configuration...", "Configuration", "Configuration", {}, [this] { btnConfigClick(); });
  // Goes through close() so that closeEvent can ask about unsaved changes and the user can still
  // cancel. Ending the application directly would skip that question.
  acQuit = make("acQuit", "&Quit", "Quit", "Quit the editor", {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] { close(); });
  acNewMap->setIcon(s->standardIcon(QStyle::SP_FileIcon));
  acOpen->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
  acSave->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
  acSaveAs->setIcon(s->standardIcon(QStyle::SP_DriveFDIcon));
  // Loaded once: every map window's item information button shows it too.
  m_infoIcon = s->standardIcon(QStyle::SP_FileDialogInfoView);
  acMapProperties->setIcon(m_infoIcon);
  acConfig->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));

  // Edit.
  acUndo = make("acUndo", "&Undo", "Undo", "Undo the last step", {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                onMap([](TfrmEnv& env) { env.Controller().Commands().Undo(); }));
  // Two keys for one command: the menu shows the first, Ctrl+Y, and RunShortcut accepts either.
  acRedo = make("acRedo", "&Redo", "Redo", "Redo the step undone last",
                {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                onMap([](TfrmEnv& env) { env.Controller().Commands().Redo(); }));
  // Not the same as acUndo, though both have the icon text "Undo": this one goes through
  // btnUndoClick to the deletion snapshot, while acUndo steps back in the edit history. It has no
  // key of its own.
  acRestoreDeleted = make("acRestoreDeleted", "Undo last &delete", "Undo", "Undo last delete operation", {},
                          [this] { btnUndoClick(); });
  acRestoreDeleted->setIcon(mainwindow::ButtonPicture(mainwindow::ButtonIcon::Undo));
  // Cut, Copy and Paste take the platform's primary key for the operation instead of a fixed
  // combination.
  acCut = make("acCut", "Cu&t", "Cut", "Cut", {QKeySequence(QKeySequence::Cut)},
               onMap([](TfrmEnv& env) { env.CutClick(); }));
  acCopy = make("acCopy", "&Copy", "Copy", "Copy", {QKeySequence(QKeySequence::Copy)},
                onMap([](TfrmEnv& env) { env.CopyClick(); }));
  acPaste = make("acPaste", "&Paste", "Paste", "Paste", {QKeySequence(QKeySequence::Paste)},
                 onMap([](TfrmEnv& env) { env.PasteClick(); }));
  acDelete = make("acDelete", "Delete", "Delete", "Delete", {QKeySequence(Qt::Key_Delete)},
                  onMap([](TfrmEnv& env) { env.Controller().Commands().Delete(); }));
  acSelectAll =
      make("acSelectAll", "Select &all", "Select all", "Select every object of the shown elevation",
           {QKeySequence(Qt::CTRL | Qt::Key_A)}, onMap([](TfrmEnv& env) { env.Controller().Selection().SelectAll(); }));
  acSelectNone = make("acSelectNone", "Select &none", "Select none", "Select nothing",
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
                      onMap([](TfrmEnv& env) { env.Controller().Selection().SelectNone(); }));
  acFind = make("acFind", "&Find...", "Find", "Find objects", {QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] { ShowFind(); });
  acGoToHex = make("acGoToHex", "&Go to hex...", "Go to hex", "Go to a hex", {QKeySequence(Qt::CTRL | Qt::Key_G)},
                   [this] { ShowGoToHex(); });
  acProperties = make("acProperties", "Properties", "Properties", "Properties", {QKeySequence(Qt::Key_Return)},
                      onMap([](TfrmEnv& env) { env.ShowProperties(); }));

  // View: zoom, the layers, the History panel.
  acZoomIn = make("acZoomIn", "Zoom &in", "Zoom in", "Zoom in",
                  {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, onMap([](TfrmEnv& env) { env.ZoomIn(); }));
  acZoomOut = make("acZoomOut", "Zoom &out", "Zoom out", "Zoom out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                   onMap([](TfrmEnv& env) { env.ZoomOut(); }));
  acActualSize = make("acActualSize", "&Actual size", "Actual size", "Zoom 1:1", {QKeySequence(Qt::CTRL | Qt::Key_0)},
                      onMap([](TfrmEnv& env) { env.ZoomActual(); }));

  // Help.
  acKeys = make("acKeys", "&Keys", "Keys", "The editor's keys", {QKeySequence(QKeySequence::HelpContents)},
                [this] { ShowKeys(); });
  acAbout = make("acAbout", "&About Zorvil", "About", "About zorvil", {}, [this] { btnAboutClick(); });
  acAbout->setIcon(s->standardIcon(QStyle::SP_MessageBoxInformation));

  // The clipboard decides Paste: its state follows every change of it.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateMenuStates(); });
}

// Needs the actions of CreateCommands and the finished tool bars: twin reads each button's state
// and connects to it, so a button that is still null would crash here.
void TfrmMDI::CreateMenus() {
  // Tool bar twins that are checkable: the menu entry clicks its button, so
  // that both run the button's action; the entry's check follows the button.
  const auto twin = [](QAction* action, QToolButton* button) {
    // The starting check is copied before the connections exist, so it sets nothing off.
    action->setCheckable(true);
    action->setChecked(button->isChecked());
    // A click on the entry flips the entry's own check first and then clicks the button. From off,
    // the entry goes on, the button goes down, and its toggled signal sets the entry to on again,
    // which changes nothing. No loop can start, because setChecked emits toggled but not
    // triggered.
    connect(action, &QAction::triggered, button, [button] { button->click(); });
    connect(button, &QToolButton::toggled, action, &QAction::setChecked);
  };
  // Only makes, names and registers the action; it becomes checkable in twin, so each action made
  // here is passed on to it. Registering it with the window lets a shortcut such as H work while
  // the menu is closed.
  const auto checkable = [this](const char* name, const QString& text) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    addAction(action);
    return action;
  };

  QMenuBar* bar = menuBar();
  bar->setObjectName("menuBar");

  mnuFile = bar->addMenu("&File");
  mnuFile->setObjectName("mnuFile");
  mnuFile->addActions({acNewMap, acOpen});
  mnuRecent = mnuFile->addMenu("Open &Recent");
  mnuRecent->setObjectName("mnuRecent");
  // Filled again at each showing, because whether a listed file still exists can change at any
  // time.
  connect(mnuRecent, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
  mnuFile->addActions({acSave, acSaveAs});
  mnuFile->addSeparator();
  mnuFile->addAction(acConfig);
  mnuFile->addSeparator();
  mnuFile->addAction(acQuit);

  mnuEdit = bar->addMenu("&Edit");
  mnuEdit->setObjectName("mnuEdit");
  mnuEdit->addActions({acUndo, acRedo, acRestoreDeleted});
  mnuEdit->addSeparator();
  mnuEdit->addActions({acCut, acCopy, acPaste, acDelete});
  mnuEdit->addSeparator();
  mnuEdit->addActions({acSelectAll, acSelectNone});
  mnuEdit->addSeparator();
  mnuEdit->addActions({acFind, acGoToHex});
  mnuEdit->addSeparator();
  mnuEdit->addActions({acProperties, acMapProperties});
  // The states may have gone stale (the clipboard of another program): they are set afresh before the menu shows.
  connect(mnuEdit, &QMenu::aboutToShow, this, &TfrmMDI::UpdateMenuStates);

  mnuView = bar->addMenu("&View");
  mnuView->setObjectName("mnuView");
  mnuView->addActions({acZoomIn, acZoomOut, acActualSize});
  mnuView->addSeparator();
  // One index runs through the button table, the captions, the buttons and the actions, so all
  // four have to keep the same order; a caption moved alone would name the wrong layer.
  for (size_t i = 0; i < visButtons.size(); ++i) {
    visActions[i] = checkable(kVisibilityButtons[i].name, kVisibilityCaptions[i]);
    twin(visActions[i], visButtons[i]);
    // Entry 7 is the hex grid, so the separator stands below entries 0 to 6, Floor to Misc.
    if (i == 7) mnuView->addSeparator();  // the markers after the layers
    mnuView->addAction(visActions[i]);
  }
  // The entry is looked up by its flag, so the key stays with the hex grid when the order of the
  // buttons changes. The result is used as an index without a test: the flag has to be one that
  // has a button.
  visActions[size_t(mainwindow::VisibilityButtonIndex(view::kShowHexGrid))]->setShortcut(Qt::Key_H);
  visActions[size_t(mainwindow::VisibilityButtonIndex(view::kShowSelfBlockZones))]->setShortcut(Qt::Key_B);
  // The entrance and the placeholders are not part of visButtons, so they are made one by one here
  // and enabled one by one in UpdateMenuStates.
  acEntrance = checkable("acEntrance", "&Entrance");
  twin(acEntrance, btnEntrance);
  mnuView->addAction(acEntrance);
  acPlaceholders = checkable("acPlaceholders", "&Placeholders for missing art");
  twin(acPlaceholders, btnPlaceholders);
  mnuView->addAction(acPlaceholders);
  mnuView->addSeparator();

  // The History panel: a dock at the right, hidden until asked for.
  dockHistory = new QDockWidget("History", this);
  dockHistory->setObjectName("dockHistory");
  lstHistory = new QListWidget(dockHistory);
  lstHistory->setObjectName("lstHistory");
  // Clicks leave the keyboard focus with the map's focus holder.
  lstHistory->setFocusPolicy(Qt::NoFocus);
  dockHistory->setWidget(lstHistory);
  addDockWidget(Qt::RightDockWidgetArea, dockHistory);
  dockHistory->hide();
  // itemClicked comes from the mouse only. FillHistory can therefore move the current row by code
  // without sending the map to another step.
  connect(lstHistory, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { lstHistoryClick(lstHistory->row(item)); });
  // UpdateMenuStates leaves a hidden panel alone, so its rows may be out of date by the time it
  // appears.
  connect(dockHistory, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    if (shown) FillHistory();
  });
  // The dock supplies this action itself, with its check already tied to the panel being shown, so
  // it needs no twin. It stays enabled without a map, when the panel is simply empty.
  acHistory = dockHistory->toggleViewAction();
  acHistory->setObjectName("acHistory");
  acHistory->setText("History &panel");
  mnuView->addAction(acHistory);

  mnuTools = bar->addMenu("&Tools");
  mnuTools->setObjectName("mnuTools");
  // In an exclusive group, choosing the active tool again leaves its check on, just as the tool
  // stays selected.
  auto* tools = new QActionGroup(this);
  tools->setExclusive(true);
  for (const mainwindow::ToolButtonInfo& info : kToolButtons) {
    QAction* action = checkable(info.name, ToolCaption(info.tool));
    tools->addAction(action);
    twin(action, toolButtons[static_cast<size_t>(info.tool)]);
    // Indexed by the tool's own value, while the menu follows the order of kToolButtons; the two
    // orders need not agree.
    toolActions[static_cast<size_t>(info.tool)] = action;
    mnuTools->addAction(action);
  }
  mnuTools->addSeparator();
  // This entry and the blockers below stay out of the tools group, so that one of them can be
  // checked together with a tool. Their checks follow their buttons alone.
  acRandomDraw = checkable("acRandomDraw", "&Random preset object");
  twin(acRandomDraw, btnDrawRndObj);
  mnuTools->addAction(acRandomDraw);
  for (size_t i = 0; i < blockerButtons.size(); ++i) {
    blockerActions[i] = checkable(kBlockerButtons[i].name, kBlockerCaptions[i]);
    twin(blockerActions[i], blockerButtons[i]);
    mnuTools->addAction(blockerActions[i]);
  }

  mnuHelp = bar->addMenu("&Help");
  mnuHelp->setObjectName("mnuHelp");
  mnuHelp->addActions({acKeys, acAbout});

  for (QMenu* menu : {mnuFile, mnuEdit, mnuView, mnuTools, mnuHelp}) menu->setToolTipsVisible(false);
  // Has to come last, since it touches actions that are only made in the loops above.
  UpdateMenuStates();
}

// Walks the top level of each menu and leaves out separators and submenus, so the entries of Open
// Recent are not commands. RunShortcut searches this list: a command that is in no menu is not
// found by its key there. Before CreateMenus the menus are null and the result is empty.
std::vector<QAction*> TfrmMDI::CommandActions() const {
  std::vector<QAction*> out;
  for (QMenu* menu : {mnuFile, mnuEdit, mnuView, mnuTools, mnuHelp}) {
    if (menu == nullptr) continue;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator() && action->menu() == nullptr) out.push_back(action);
    }
  }
  return out;
}

// Compares the key with every shortcut of every enabled command, in menu order, and runs the first
// that fits. False tells the caller that the key is still free for other uses.
bool TfrmMDI::RunShortcut(int key, Qt::KeyboardModifiers modifiers) {
  // Qt flags keys of the numeric pad, and the shortcuts are written without that flag; with it,
  // Ctrl and the keypad's plus would not match Ctrl+plus.
  modifiers &= ~Qt::KeypadModifier;
  const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key)));
  // A symbol typed with Shift (Ctrl+plus is Ctrl+Shift+= on many layouts) also counts without it.
  const QKeySequence unshifted(QKeyCombination(modifiers & ~Qt::ShiftModifier, Qt::Key(key)));
  // Letters keep their Shift, so Ctrl+Shift+S stays Save As and cannot fall back to Save. Every
  // key outside A to Z counts as a symbol here, not just punctuation, so Shift+Return is also
  // taken as Return.
  const bool symbol = key < Qt::Key_A || key > Qt::Key_Z;
  for (QAction* action : CommandActions()) {
    // A disabled command does not claim its key; the search goes on and may end with false.
    if (!action->isEnabled()) continue;
    for (const QKeySequence& shortcut : action->shortcuts()) {
      if (shortcut.matches(pressed) == QKeySequence::ExactMatch ||
          (symbol && modifiers.testFlag(Qt::ShiftModifier) && shortcut.matches(unshifted) == QKeySequence::ExactMatch)) {
        action->trigger();
        // Leaves at once, so one key press runs one command at most.
        return true;
      }
    }
  }
  return false;
}

// Collects the elevations present in the map and shortens them when they follow each other.
// Elevations 0, 1 and 2 give "0-2", 0 and 2 give "0, 2", and a single 1 gives "1".
QString TfrmMDI::ElevationText() const {
  if (frmEnv == nullptr || !frmEnv->HasMap()) return {};
  const gamedata::ElevationSet present = frmEnv->Document().Map().Elevations();
  // "0-2" for a run of elevations, "0, 2" otherwise.
  QStringList numbers;
  // Here -1 means that no elevation has been met yet.
  int first = -1;
  int last = -1;
  bool run = true;
  for (int e = 0; e < gamedata::ElevationSet::kMaxElevations; ++e) {
    if (!present.Has(e)) continue;
    if (first < 0) first = e;
    // With 0 and 2 present, last is 0 when e is 2; 2 is not 0 + 1, so the short form is ruled out.
    if (last >= 0 && e != last + 1) run = false;
    last = e;
    numbers << QString::number(e);
  }
  const QString list = first == last ? QString::number(first)
                       : run        ? QStringLiteral("%1-%2").arg(first).arg(last)
                                    : numbers.join(", ");
  return QStringLiteral("Elevation %1 of %2").arg(frmEnv->View().elevation).arg(list);
}

// Brings the menus, the title, the elevation label, the mini map frame and a visible History panel
// in line with the open map. It works everything out anew from the current state, so it may be
// called at any time and as often as needed.
void TfrmMDI::UpdateMenuStates() {
  // Calls that come before the menus exist are ignored. The test covers only the first menu, so
  // nothing between its creation and the end of CreateMenus may call this.
  if (acUndo == nullptr || mnuFile == nullptr) return;
  // From here on env stands for a window that really holds a map, and doc is set exactly when env
  // is. The predicates below receive a null doc when there is none and have to answer for that
  // case too.
  TfrmEnv* env = frmEnv != nullptr && frmEnv->HasMap() ? frmEnv : nullptr;
  const mapdoc::MapDocument* doc = env != nullptr ? &env->Document() : nullptr;
  const bool map = doc != nullptr;

  // The same predicates as the tool bar buttons, the popup entries and the keys.
  acSave->setEnabled(editing::CanSave(doc));
  acSaveAs->setEnabled(editing::CanSaveAs(doc));
  acMapProperties->setEnabled(map);
  // The deletion snapshot's Undo: only while this map's snapshot is kept.
  acRestoreDeleted->setEnabled(env != nullptr && env->DeleteSnapshotKept());
  acUndo->setEnabled(editing::CanUndo(doc));
  acRedo->setEnabled(editing::CanRedo(doc));
  // The Edit menu names the step each would take.
  const std::string undo = doc != nullptr ? doc->UndoLabel() : std::string();
  const std::string redo = doc != nullptr ? doc->RedoLabel() : std::string();
  // A step labelled "Delete" gives "Undo Delete"; without a step the plain word returns. The icon
  // text was set separately in CreateCommands and is not affected.
  acUndo->setText(undo.empty() ? QStringLiteral("&Undo") : "&Undo " + QString::fromStdString(undo));
  acRedo->setText(redo.empty() ? QStringLiteral("&Redo") : "&Redo " + QString::fromStdString(redo));
  const int elevation = env != nullptr ? env->View().elevation : 0;
  acCut->setEnabled(editing::CanCut(doc, elevation));
  acCopy->setEnabled(editing::CanCopy(doc, elevation));
  // Depends on the clipboard as well as on the map, which is why clipboard changes and the opening
  // of the Edit menu both lead here.
  acPaste->setEnabled(editing::CanPaste(doc, TfrmEnv::ClipboardHasClip()));
  acDelete->setEnabled(env != nullptr && env->Controller().Commands().CanDelete());
  acSelectAll->setEnabled(env != nullptr && env->Controller().Selection().CanSelectAll());
  acSelectNone->setEnabled(env != nullptr && env->Controller().Selection().CanSelectNone());
  acProperties->setEnabled(env != nullptr && env->Controller().Commands().CanShowProperties());
  for (QAction* action : {acFind, acGoToHex, acZoomIn, acZoomOut, acActualSize}) action->setEnabled(map);
  // The buttons of the tool, paint and visibility bars are there while a map is.
  for (QAction* action : toolActions) action->setEnabled(map);
  for (QAction* action : visActions) action->setEnabled(map);
  for (QAction* action : blockerActions) action->setEnabled(map);
  acRandomDraw->setEnabled(map);
  acEntrance->setEnabled(map);
  acPlaceholders->setEnabled(map);

  // The title: the map's name, marked while it is modified.
  QString title = MainCaption();
  if (env != nullptr) {
    // A modified town.map gives "town.map* - " followed by the caption. Without a map the caption
    // stands alone.
    title = QFileInfo(env->FileName()).fileName() + (doc->Modified() ? "*" : "") + " - " + title;
    // The shown elevation, at the right of the map's status bar.
    auto* label = env->sbar->findChild<QLabel*>("sbarElevation");
    // Made on the first update of each map window and found by name afterwards. It belongs to that
    // window's status bar and goes with it, so no pointer is kept here that could outlive it.
    if (label == nullptr) {
      label = new QLabel(env->sbar);
      label->setObjectName("sbarElevation");
      label->setFrameShape(QFrame::Panel);
      label->setFrameShadow(QFrame::Sunken);
      env->sbar->addPermanentWidget(label);
    }
    label->setText(ElevationText());
    // The mini map frames the shown elevation's band; the frame lets the mouse through to the mini map.
    auto* band = env->imgMiniMap->findChild<QFrame*>("frmShownElevation");
    if (band == nullptr) {
      band = new QFrame(env->imgMiniMap);
      band->setObjectName("frmShownElevation");
      band->setAttribute(Qt::WA_TransparentForMouseEvents);
      band->setStyleSheet("#frmShownElevation { border: 2px solid rgb(255, 220, 0); background: transparent; }");
      // A child added to a parent that is already visible stays hidden until it is shown.
      band->show();
    }
    constexpr int kBand = gamedata::kTileRowsPerElevation;  // one pixel per tile row
    // The elevations lie below each other on the mini map: elevation 0 starts at y = 0, elevation
    // 1 at kBand, elevation 2 at twice kBand.
    band->setGeometry(0, env->View().elevation * kBand, view::kMiniMapWidth, kBand);
  }
  setWindowTitle(title);
  if (dockHistory != nullptr && dockHistory->isVisible()) FillHistory();
}

// ---- Open Recent -----------------------------------------------------------------

std::vector<std::string> TfrmMDI::RecentMaps() const { return mainwindow::ReadRecentMaps(*m_utilites); }

// The path is made absolute first, so that an entry still leads to its file when the editor is
// later started from another folder.
void TfrmMDI::RememberRecent(const QString& path) {
  const std::string absolute = QFileInfo(path).absoluteFilePath().toStdString();
  const std::vector<std::string> list = RecentMaps();
  const std::vector<std::string> updated = mainwindow::WithRecentMap(list, absolute, kRecentMaps);
  // Opening the map that already heads the list leaves it unchanged, and then the store is not
  // written.
  if (updated != list) mainwindow::WriteRecentMaps(*m_utilites, updated);
  // The store now holds this list: the menu is filled from it without reading the store again.
  FillRecentMenu(updated);
}

// Reads the list from the settings store and passes it to the overload below, which does the
// filling.
void TfrmMDI::FillRecentMenu() {
  if (mnuRecent == nullptr || !m_utilites) return;
  FillRecentMenu(RecentMaps());
}

void TfrmMDI::FillRecentMenu(const std::vector<std::string>& list) {
  if (mnuRecent == nullptr) return;
  mnuRecent->clear();
  int number = 0;
  for (const std::string& path : list) {
    ++number;
    const QString file = QString::fromStdString(path);
    // A map that is no longer there is shown, disabled, so that the list keeps its order.
    const bool there = QFileInfo(file).isFile();
    const QString shown = QDir::toNativeSeparators(file) + (there ? "" : "  (not found)");
    // The first nine entries take the digits 1 to 9 as access keys, and the tenth reads "10" with
    // 0 as its key. The second form is fixed text for that one entry, so a kRecentMaps above 10
    // would need another form.
    QAction* action = mnuRecent->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(shown)
                                                       : QStringLiteral("1&0 %1").arg(shown));
    action->setObjectName(QStringLiteral("acRecent%1").arg(number));
    action->setData(file);
    action->setEnabled(there);
    // The path is copied into the handler, because the list belongs to the caller and is gone by
    // the time the user clicks.
    connect(action, &QAction::triggered, this, [this, file] { OpenRecent(file); });
  }
  if (list.empty()) {
    QAction* none = mnuRecent->addAction("No maps yet");
    none->setEnabled(false);
  } else {
    mnuRecent->addSeparator();
    QAction* clear = mnuRecent->addAction("&Clear list");
    clear->setObjectName("acRecentClear");
    connect(clear, &QAction::triggered, this, [this] {
      mainwindow::WriteRecentMaps(*m_utilites, {});
      FillRecentMenu();
    });
  }
}

// FillRecentMenu passes the path as it is stored, not the text shown with native separators, so
// that it can be found in the list again when it has to be removed.
void TfrmMDI::OpenRecent(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    // Gone since the menu was shown: it leaves the list, and the user hears why.
    mainwindow::WriteRecentMaps(*m_utilites, mainwindow::WithoutRecentMap(RecentMaps(), path.toStdString()));
    FillRecentMenu();
    m_services.messages->Show("Zorvil", "The map \"" + QDir::toNativeSeparators(path).toStdString() +
                                            "\" is no longer there; it was removed from the recent maps.");
    return;
  }
  // Takes the same way as a file chosen in the Open dialog.
  OpenMap(path);
}

// ---- The History panel ----------------------------------------------------------------

void TfrmMDI::FillHistory() {
  if (lstHistory == nullptr) return;
  const mapdoc::MapDocument* doc = frmEnv != nullptr && frmEnv->HasMap() ? &frmEnv->Document() : nullptr;
  if (doc == nullptr) {
    lstHistory->clear();
    // Forgetting the fill makes the next map build its rows even if its numbers happen to equal
    // the remembered ones.
    m_historyFilled = false;
    return;
  }
  const mapdoc::EditHistory& history = doc->History();
  const std::optional<size_t> saved = doc->SavedPosition();
  // Four numbers stand for all that the rows show. The saved position is kept plus one so that 0
  // can mean none: saved as opened, position 0, becomes 1.
  const std::array<size_t, 4> shown{history.Generation(), history.StepCount(), history.Position(),
                                    saved ? *saved + 1 : 0};
  // Nothing changed since the rows were made.
  if (m_historyFilled && shown == m_historyShown && size_t(lstHistory->count()) == history.StepCount() + 1) return;
  m_historyShown = shown;
  m_historyFilled = true;
  const std::vector<std::string> labels = doc->StepLabels();
  lstHistory->clear();
  // There is one row more than there are labels: row 0 is the map as opened and row n the state
  // after step n, whose label is at n - 1. With three steps and position 1 there are rows 0 to 3,
  // and rows 2 and 3 are grey.
  for (size_t row = 0; row <= labels.size(); ++row) {
    QString text = row == 0 ? QStringLiteral("Opened map") : QString::fromStdString(labels[row - 1]);
    if (saved && *saved == row) text += "  (saved)";
    auto* item = new QListWidgetItem(text, lstHistory);
    // Steps undone, to be redone, are shown grey.
    if (row > history.Position()) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
  }
  // Holds back the list's signals until the function ends, so placing the current row is not
  // announced as a change.
  const QSignalBlocker quiet(lstHistory);
  lstHistory->setCurrentRow(int(history.Position()));
  lstHistory->scrollToItem(lstHistory->currentItem());
}

// Rows and history positions are the same numbers, so the row goes to GoToStep unchanged; row 0
// asks for the map as opened. A negative row, an item no longer in the list, is ignored.
void TfrmMDI::lstHistoryClick(int row) {
  if (frmEnv == nullptr || !frmEnv->HasMap() || row < 0) return;
  frmEnv->Controller().Commands().GoToStep(size_t(row));
  // A click that took nothing (the row already current) leaves the row as it was.
  FillHistory();
  // The list moves its current row on the click itself. If the position stays at 2 after a click
  // on row 3, FillHistory sees no change and returns early, so the row has to be put back to 2
  // here.
  if (lstHistory->currentRow() != int(frmEnv->Document().History().Position()))
    lstHistory->setCurrentRow(int(frmEnv->Document().History().Position()));
}

// ---- Help ------------------------------------------------------------------------------

void TfrmMDI::ShowKeys() {
  // The window is made once and found again by its name. Closing it only hides it, so the next
  // call shows the same one.
  auto* dialog = findChild<QDialog*>("dlgKeys");
  if (dialog == nullptr) {
    dialog = new QDialog(this);
    dialog->setObjectName("dlgKeys");
    dialog->setWindowTitle("Keys");
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QPlainTextEdit(QString::fromLatin1(kKeysText), dialog);
    text->setObjectName("txtKeys");
    text->setReadOnly(true);
    // A tab jumps to the next multiple of 260 pixels, so the meanings form one column as long as
    // the key texts are narrower than that.
    text->setTabStopDistance(260);
    layout->addWidget(text);
    dialog->resize(620, 420);
  }
  // Shown without blocking, so the list of keys can stay open beside the map while working.
  dialog->show();
  dialog->raise();
}

}  // namespace zorvil::core
