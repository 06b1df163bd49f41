#pragma once
// TfrmMDI: the main window. It owns every object that map windows share and
// creates them in a fixed order: settings, log, the open dialog's folder,
// cursors and draw presets at construction; the game resources later, before
// each map opening (InitResources). It carries the tool bars that choose the
// map window's tool and the layers it shows, and the Open, Save and Save As
// commands.

#include <QCursor>
#include <QIcon>
#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "editing/ToolBox.h"
#include "gamedata/Log.h"
#include "gamedata/UserMessages.h"
#include "gamedata/Utilites.h"
#include "mainwindow/Rndobj.h"
#include "mainwindow/ToolModes.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QDockWidget;
class QListWidget;
class QMenu;
class QMdiArea;
class QTimer;
class QToolBar;
class QToolButton;

namespace zorvil::gamedata {
class CListFiles;
class TfrmConfig;
class CMsg;
class CPal;
class CProSet;
}  // namespace zorvil::gamedata
namespace zorvil::sprites {
class CFrmSet;
}
namespace zorvil::mapdoc {
class PrototypeReadAhead;
}
namespace zorvil::editing {
class CRecovery;
class TfrmProperties;
}  // namespace zorvil::editing
namespace zorvil::mainwindow {
class FileDialogs;
class TfrmFind;
class TfrmGoToHex;
class TfrmMapProperties;
class TfrmNewMap;
class TfmChange;
class TfrmInfo;
class TfrmPBar;
}  // namespace zorvil::mainwindow

namespace zorvil::core {

class TfrmEnv;
class ProblemsController;
struct MapContents;

using editing::CursorNumber;
using editing::kCursorCross;
using editing::kCursorDefault;
using editing::kCursorHand;
using editing::kCursorHandTake;
using editing::kCursorMove;
using editing::kCursorPen;

// What the main window needs from outside: message boxes, file dialogs, where
// the settings store is, the folders for the log and the recovery files, and
// the command line's choices for this run.
struct MdiServices {
  gamedata::UserMessages* messages = nullptr;
  mainwindow::FileDialogs* dialogs = nullptr;  // null: Qt's file dialogs
  gamedata::FolderPicker* folders = nullptr;   // null: Qt's folder picker
  std::filesystem::path settingsFile;
  std::filesystem::path exeDir;          // the log goes beside the program ...
  std::filesystem::path logFallbackDir;  // ... or here when that folder is not writable
  // Where unsaved maps are kept for crash recovery; empty: they are not kept.
  std::filesystem::path recoveryDir;
  // Game and data folders for this run only; the store keeps its own.
  std::optional<std::string> gameDir;
  std::optional<std::string> dataDir;
};

class TfrmMDI : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kOpenTitle = "Open Cindral 1&2 map file";
  static constexpr const char* kMapFilter = "Cindral 1&2 map file (*.map)";

  explicit TfrmMDI(const MdiServices& services, QWidget* parent = nullptr);
  ~TfrmMDI() override;

  // Shows the window maximised and forgets any remembered size.
  void FormCreate();

  // Prepares the shared game resources before a map opening: palette, name
  // lists, prototypes, sprite cache, message files and the drawing surfaces,
  // each step logged. False after logging the reason of the first failure;
  // what earlier steps made stays and the next call tries the rest again.
  bool InitResources();

  // ---- File commands.
  // "New map": asks the version and the elevations, then the file; writes the
  // new map there at once and opens it.
  void btnNewMapClick();
  void btnOpenClick();
  // Open without the dialog: as if `path` had been chosen in it.
  void OpenMap(const QString& path);
  void btnSaveClick();
  void btnSaveAsClick();
  // The About button: the about box, shown modally and freed afterwards.
  void btnAboutClick();
  void btnConfigClick();

  // ---- Tool bar actions (each acts on the open map window, if any).
  void btnhandClick() { ToolButtonClick(editing::kToolHand); }
  void btnmoveClick() { ToolButtonClick(editing::kToolMoveObjects); }
  void btnselect1Click() { ToolButtonClick(editing::kToolSelectRoof); }
  void btnselect2Click() { ToolButtonClick(editing::kToolSelectObjects); }
  void btnselect3Click() { ToolButtonClick(editing::kToolSelectFloor); }
  void btnpen1Click() { ToolButtonClick(editing::kToolDrawFloor); }
  void btnpen2Click() { ToolButtonClick(editing::kToolDrawObjects); }
  void btnpen3Click() { ToolButtonClick(editing::kToolDrawRoof); }
  // Shows the tool's button pressed and runs its action, as other commands switch tools.
  void PressTool(editing::ToolMode tool);
  // Shows the tool's button pressed without running its action.
  void ShowToolPressed(editing::ToolMode tool);
  // The action of visibility button `index` (tbVis order): its flag follows its down state.
  void VisibilityButtonClick(size_t index);
  void btnHEXClick();
  void btnObjSelfBlockClick();
  // Puts a visibility button down or up and runs its action (the H and B keys, a blocker tool).
  void SetVisibilityButton(view::Visibility flag, bool on);
  void BlockerButtonClick(size_t index);
  void btnDrawRndObjClick();
  void PresetObjChange(int index);
  void btnUndoClick();
  // The properties window, shown without blocking and kept on top; made on
  // first use over the open map (nothing before the shared resources exist).
  void ShowProperties();
  // The "Map properties" window of the open map, shown without blocking.
  void ShowMapProperties();
  // The entrance marker's visibility button: the open map window follows it.
  void btnEntranceClick();
  // The visibility button of the placeholders drawn for missing art: the open map window follows it.
  void btnPlaceholdersClick();
  // The Find window (Ctrl+F) over the open map, and the Go to hex window
  // (Ctrl+G); nothing without a map. The menu entries come here too.
  void ShowFind();
  void ShowGoToHex();
  // Room left around the middle of the map panel, where a found object is
  // centred, that the Find window does not cover (pixels each way).
  static constexpr int kFoundObjectRoom = 64;
  // The tool bar follows the open map's tool box: the tool's button, and the
  // Paint bar's group (a blocker button, btnDrawRndObj or the hidden btnNone)
  // shown down without running their actions.
  void ShowToolBox(const editing::ToolBoxState& state);

  // Sets every command's enabled state from its predicate on the open map.
  void UpdateCommandStates();
  // Writes the open map's recovery file when a write is due and no mouse
  // button is held on the map; otherwise sets the timer for the next one.
  void KeepRecovery();
  // The tool bars of a map appear with the first opened map and stay; the
  // opening sets the commands' states once it is complete.
  void ShowMapToolBars();
  // A new map window takes its place in the window area; when it goes, its
  // tool bars hide and the hand tool is shown pressed.
  void AddMapWindow(TfrmEnv* window);
  void MapWindowClosed();
  void HideMapToolBars();
  // The preset chosen in PresetObj (-1: none), and a number drawn at random from preset `index` (-1: none).
  int ChosenPreset() const;
  int32_t PickFromPreset(int index);

  gamedata::CUtilites& Utilites() { return *m_utilites; }
  const gamedata::CLog& Log() const { return *m_log; }
  gamedata::UserMessages& Messages() { return *m_services.messages; }
  const QCursor& Cursor(int number) const;
  const std::vector<mainwindow::CRandomObj>& Presets() const { return m_presets; }
  std::mt19937& Random() { return m_random; }
  QString OpenDialogFolder() const { return m_openDialogFolder; }

  // The shared resources; null until InitResources made them.
  gamedata::CPal* Pal() { return m_pal.get(); }
  gamedata::CListFiles* Lists() { return m_lists.get(); }
  gamedata::CProSet* ProSet() { return m_proSet.get(); }
  sprites::CFrmSet* FrmSet() { return m_frmSet.get(); }
  gamedata::CMsg* Msg() { return m_msg.get(); }
  // The prototype files read ahead for the map being opened (waits for them); empty when none were.
  std::unordered_map<std::string, std::vector<uint8_t>> TakeReadAhead();
  // The deletion snapshot file of this editor for the map at `mapPath`,
  // removed when the map window goes or the editor ends.
  std::filesystem::path DeleteSnapshotFor(const QString& mapPath);
  bool SurfacesReady() const { return m_surfacesReady; }
  // The style's information icon, loaded once (a map window's buttons show it; loading it costs every opening).
  const QIcon& InfoIcon() const { return m_infoIcon; }

  // The visibility flags the buttons show now, as a new map window takes them.
  view::VisibilityFlags ButtonFlags() const;

  int ProgressCount = 0;
  // The drawing direction, one value for the whole editor: a new map window starts with it.
  int DrawingDirection = 0;

  // The open map window, or null.
  TfrmEnv* frmEnv = nullptr;
  // The progress window while a map loads, else null.
  mainwindow::TfrmPBar* frmPBar = nullptr;
  // The open dialog's file name: the map Save writes and the next Open offers.
  QString OpenDialogFileName;

  // Components, named as the rest of the editor refers to them.
  QMdiArea* mdiArea = nullptr;
  QToolBar* tb = nullptr;
  QToolBar* tbcurs = nullptr;
  QToolBar* tbPaint = nullptr;
  QToolBar* tbVis = nullptr;
  QToolButton* btnNewMap = nullptr;
  QToolButton* btnMapProperties = nullptr;
  QToolButton* btnEntrance = nullptr;  // in tbVis: the entrance marker shown
  QToolButton* btnPlaceholders = nullptr;  // in tbVis: placeholders for objects and tiles without art
  QToolButton* btnOpen = nullptr;
  QToolButton* btnSave = nullptr;
  QToolButton* btnSaveAs = nullptr;
  QToolButton* btnConfig = nullptr;
  QToolButton* btnAbout = nullptr;
  QToolButton* btnUndo = nullptr;
  std::array<QToolButton*, editing::kToolCount> toolButtons{};  // by ToolMode
  QButtonGroup* toolGroup = nullptr;
  std::array<QToolButton*, mainwindow::kVisibilityButtons.size()> visButtons{};  // tbVis order
  QToolButton* btnDrawRndObj = nullptr;
  std::array<QToolButton*, mainwindow::kBlockerButtons.size()> blockerButtons{};
  QToolButton* btnNone = nullptr;
  QComboBox* PresetObj = nullptr;

  // The small windows made at start-up and reused: the value change dialog
  // and the information window (both hidden until asked for).
  mainwindow::TfmChange* fmChange = nullptr;
  mainwindow::TfrmInfo* frmInfo = nullptr;
  // The configuration dialog, made with the settings.
  gamedata::TfrmConfig* frmConfig = nullptr;
  // The properties window, made when first shown (it needs the name lists,
  // prototypes and message files of a successful InitResources) and kept.
  editing::TfrmProperties* frmProperties = nullptr;
  // The map check: its tool bar button, the Problems panel and the status bar counts.
  std::unique_ptr<ProblemsController> problems;
  // The map's own settings and the new map's choices, made when first asked for.
  mainwindow::TfrmMapProperties* frmMapProperties = nullptr;
  mainwindow::TfrmNewMap* frmNewMap = nullptr;
  mainwindow::TfrmFind* frmFind = nullptr;
  mainwindow::TfrmGoToHex* frmGoToHex = nullptr;

  QToolButton* VisibilityButton(view::Visibility flag) const;

  // ---- The menu bar and its command objects. Each action is one QAction
  // shared by its menu entry, its tool bar button (the button shows the
  // action, or the action clicks the button: either way one command) and the
  // map's popup menu. Keys: the map's focus holder offers every key to
  // RunShortcut first, so a key that is an enabled command's shortcut runs
  // that command and goes no further; elsewhere in the main window the
  // actions' own shortcuts run them. A key arrives either as a shortcut or as
  // a key press, never both, so no command runs twice.
  // The key as a command's shortcut: runs the enabled command it names and
  // returns true; false (nothing run) for any other key.
  bool RunShortcut(int key, Qt::KeyboardModifiers modifiers);
  // Every command of the menu bar, in menu order.
  std::vector<QAction*> CommandActions() const;

  QMenu* mnuFile = nullptr;
  QMenu* mnuRecent = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuView = nullptr;
  QMenu* mnuTools = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* acNewMap = nullptr;
  QAction* acOpen = nullptr;
  QAction* acSave = nullptr;
  QAction* acSaveAs = nullptr;
  QAction* acMapProperties = nullptr;
  QAction* acConfig = nullptr;
  QAction* acQuit = nullptr;
  QAction* acUndo = nullptr;
  QAction* acRedo = nullptr;
  QAction* acRestoreDeleted = nullptr;  // btnUndo: the deletion snapshot
  QAction* acCut = nullptr;
  QAction* acCopy = nullptr;
  QAction* acPaste = nullptr;
  QAction* acDelete = nullptr;
  QAction* acSelectAll = nullptr;
  QAction* acSelectNone = nullptr;
  QAction* acFind = nullptr;
  QAction* acGoToHex = nullptr;
  QAction* acProperties = nullptr;
  QAction* acZoomIn = nullptr;
  QAction* acZoomOut = nullptr;
  QAction* acActualSize = nullptr;
  QAction* acEntrance = nullptr;
  QAction* acPlaceholders = nullptr;  // View > Placeholders, twin of btnPlaceholders
  QAction* acHistory = nullptr;  // the History panel shown
  QAction* acRandomDraw = nullptr;
  QAction* acKeys = nullptr;
  QAction* acAbout = nullptr;
  std::array<QAction*, editing::kToolCount> toolActions{};                        // by ToolMode
  std::array<QAction*, mainwindow::kVisibilityButtons.size()> visActions{};       // tbVis order
  std::array<QAction*, mainwindow::kBlockerButtons.size()> blockerActions{};      // tbPaint order

  // ---- Open Recent: the last maps opened or saved, the newest first, kept in the settings store.
  static constexpr size_t kRecentMaps = 10;
  std::vector<std::string> RecentMaps() const;
  void OpenRecent(const QString& path);

  // ---- The History panel (a dock, hidden at start): one row for the map as
  // opened, then one per step; the current position is the current row, the
  // saved one is marked, and a click goes back or forward to that row.
  QDockWidget* dockHistory = nullptr;
  QListWidget* lstHistory = nullptr;
  void lstHistoryClick(int row);
  // "Elevation 2 of 0-2" for the shown elevation of the open map; empty without one.
  QString ElevationText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing the main window ends the editor: unsaved changes are asked about first.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateToolBars();
  // The Find window searches the open map (none: it says so), also one opened since it was shown.
  void FindFollowsOpenMap();
  // Moves the Find window off the middle of the map panel when it covers it.
  void KeepFindAside(bool firstShow = false);
  // The command objects, before the tool bars that show them; the menus after.
  void CreateCommands();
  void CreateMenus();
  // The menus' enabled and checked states, the Undo and Redo names, the
  // title, and the History panel, from the open map.
  void UpdateMenuStates();
  void FillRecentMenu();
  void FillRecentMenu(const std::vector<std::string>& list);
  void RememberRecent(const QString& path);
  void FillHistory();
  void ShowKeys();
  void CreateCursors();
  void LoadPresets();
  void FormDestroy();
  void ToolButtonClick(editing::ToolMode tool);
  // The blocker group (-16): when one button goes down the others go up.
  void BlockerGroupToggled(QToolButton* button, bool down);
  // Destroys the open map window (its clean-up runs) and forgets it.
  void CloseMapWindow();
  // Before the open map is replaced or closed: true when it may go (not
  // modified, saved, or its changes discarded); false when the user cancels
  // or the save failed.
  bool ConfirmLosingChanges();
  mainwindow::FileDialogs& Dialogs();
  // After anything that may have edited the open map: a modified map gets its
  // recovery file written (now or when due), an unmodified one loses the file
  // written for it.
  void NoteMapState();
  // Before `path` opens: when a recovery file is offered for it, asks whether
  // to restore it. False when the user cancels or the file cannot be read;
  // `restored` holds the kept map's contents when it is to be restored.
  bool OfferRecovery(const QString& path, std::optional<MapContents>& restored);
  // The map's name changed (Save As): its recovery file follows it.
  void RecoveryMapRenamed(const QString& path);
  // Every finished step, undo and redo of the open map goes to its recovery journal.
  void JournalSteps();
  // Makes the journal durable when due (or at once), and sets the timer for the next time.
  void SyncJournal(bool atOnce);

  MdiServices m_services;
  std::unique_ptr<mainwindow::FileDialogs> m_ownDialogs;
  std::unique_ptr<gamedata::FolderPicker> m_ownFolders;
  std::unique_ptr<gamedata::CUtilites> m_utilites;
  std::unique_ptr<gamedata::CLog> m_log;
  std::unique_ptr<gamedata::CPal> m_pal;
  std::unique_ptr<gamedata::CListFiles> m_lists;
  std::unique_ptr<gamedata::CProSet> m_proSet;
  std::unique_ptr<sprites::CFrmSet> m_frmSet;
  std::unique_ptr<gamedata::CMsg> m_msg;
  // Reads a map's prototype files on a helper thread while its window is made;
  // declared after what it reads, so it stops before they go.
  std::unique_ptr<mapdoc::PrototypeReadAhead> m_readAhead;
  bool m_surfacesReady = false;
  QIcon m_infoIcon;
  std::map<int, QCursor> m_cursors;
  std::vector<mainwindow::CRandomObj> m_presets;
  std::mt19937 m_random;
  QString m_openDialogFolder;
  bool m_opening = false;
  std::unique_ptr<editing::CRecovery> m_recovery;
  std::filesystem::path m_deleteSnapshot;  // the open map's deletion snapshot file
  QTimer* m_recoveryTimer = nullptr;
  QTimer* m_journalTimer = nullptr;
  // What the History panel shows (generation, steps, position, saved): it is filled again when that changes.
  std::array<size_t, 4> m_historyShown{};
  bool m_historyFilled = false;
};

// The window's caption: program, version and maker.
QString MainCaption();

}  // namespace zorvil::core
