#pragma once
// TfrmEnv: the map window, a child of the main window. It owns its map
// document, its drawing surfaces, its view state (scroll position, elevation,
// visibility flags) and its editing state (tool, buttons held), and borrows
// the shared resources of the main window. It is built by the Open command
// with the map already chosen: construction lays the window out, makes the
// surfaces and runs the load stages; it lives until the next Open replaces it
// or the program ends.

#include <QMdiSubWindow>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/Surface.h"
#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "editing/ToolHost.h"
#include "find/Find.h"
#include "mainwindow/SurfacePanel.h"
#include "mapdoc/MapDocument.h"
#include "view/MapRenderer.h"
#include "view/MiniMap.h"
#include "view/Palette.h"
#include "view/ViewState.h"

class QAction;
class QComboBox;
class QMenu;
class QFrame;
class QLabel;
class QScrollArea;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolButton;

namespace zorvil::core {

class TfrmMDI;

// The map area that makes the window's panels fill a client space of the
// given size exactly (the map frame takes what the side and object panels
// leave), but at least kMinMapArea; a smaller space scrolls.
struct MapArea {
  int width = 0;
  int height = 0;
  friend bool operator==(const MapArea&, const MapArea&) = default;
};
inline constexpr MapArea kMinMapArea{320, 200};
MapArea ComputeMapArea(int clientWidth, int clientHeight);

// A map's contents given in place of its file (a map restored from its
// recovery file): the bytes and the file they were read from, and the journal
// of the steps made after them (empty when there is none) with its file.
struct MapContents {
  std::vector<uint8_t> bytes;
  std::filesystem::path from;
  std::vector<uint8_t> journal;
  std::filesystem::path journalFrom;
};

class TfrmEnv : public QMdiSubWindow, public editing::ToolHost, public editing::DrawSettings {
  Q_OBJECT

 public:
  // Widths of the status bar panels.
  static constexpr std::array<int, editing::kStatusPanelCount> kPanelWidths{80, 125, 80, 80, 50};

  // Milliseconds between the scroll steps of a drag held at the map panel's edge.
  static constexpr int kEdgeScrollInterval = 50;

  // Builds the window and loads the map at `fileName`; the main window's
  // shared resources must be ready (InitResources succeeded). A file that cannot be
  // opened or that the map document refuses leaves the window without a map
  // (logged, and the reason shown in a message box). With `contents` the map
  // is read from them instead, as the map at `fileName`, and is modified.
  TfrmEnv(TfrmMDI& mdi, const QString& fileName, const MapContents* contents = nullptr);
  ~TfrmEnv() override;

  bool HasMap() const { return m_doc.HasMap(); }
  mapdoc::MapDocument& Document() { return m_doc; }
  const QString& FileName() const { return m_fileName; }

  // ---- Map file.
  // Caption = the map's path; the info line from the header.
  void ShowMapInfo();
  // Writes the map to `path` through a temporary file; a failure is shown
  // (caption "Error", naming the file and the reason) and leaves Save enabled.
  bool Save(const QString& path);
  bool DeleteSnapshotKept() const { return HasMap() && m_doc.DeleteSnapshotKept(); }

  // ---- View state: scroll position, elevation, visibility flags.
  view::ViewState& View() { return m_view; }
  const view::ViewState& View() const { return m_view; }

  // Redraws that drew, and how long the last one took (microseconds).
  int RedrawCount() const { return m_redrawCount; }
  int64_t LastRedrawMicroseconds() const { return m_lastRedrawMicroseconds; }
  const drawing::Surface& MapSurface() const { return std::as_const(*m_renderer).MapSurface(); }
  view::CMapRenderer& Renderer() { return *m_renderer; }
  const drawing::Surface& MiniMapSurface() const { return m_miniMap; }
  // The mini map pixels the locator's outline inverts (view::LocatorPixels as last drawn).
  const std::vector<drawing::Point>& LocatorShown() const { return m_locator; }

  // The drawing area the renderer clears and culls against.
  const MapArea& Area() const { return m_area; }

  // ---- Editing: the tools' controller and its state.
  editing::ToolBox& Box() { return *m_toolBox; }
  editing::ToolController& Controller() { return *m_controller; }
  editing::EditState& Edit() { return m_controller->State(); }
  const editing::EditState& Edit() const { return m_controller->State(); }

  // ---- ToolHost: what the tools ask of the window.
  void SetScreenCursor(int cursor) override;
  void Redraw(bool full) override;
  void Present() override;
  void SetPanelText(int panel, const std::string& text) override;
  void ShowDirection(const std::string& text) override;
  void PaletteChanged(editing::PaletteChange change) override;
  void InventoryChanged() override;
  void SetVisibility(view::Visibility flag, bool on) override;
  void ShowProperties() override;
  void ShowItemList(const std::string& text) override;
  // ---- DrawSettings: the preset list and the placement option.
  int ChosenPreset() const override;
  int32_t PickFromPreset(int index) override;
  bool AllowBlockedPlacement() const override;

  // ---- Cursors and command states.
  // The cursor of the whole screen a drag set (kCursorDefault: none).
  int ScreenCursor() const { return m_screenCursor; }
  // The map panel's cursor (the tool box's listener sets the tool's).
  void SetMapCursor(int cursor);
  // The commands' enabled states follow the document, the pick and the inventory panel.
  void CommandStatesChanged();

  // The inventory panel drawn afresh for the current selection and panel size.
  void ResetInventoryPanel();
  // The game texts' code page changed: the status panels and the item list show their texts again.
  void TextsChanged();
  // The inventory panel's buttons and popup entries from the commands' predicates.
  void UpdateInventoryCommands();
  void imgInvMouseDown(const mainwindow::PanelMouse& mouse);
  void sbINVScroll(int position);
  void imgObjDblClick();
  void btnAddClick();
  void btnRemoveClick();
  void btnChangeClick();
  int InventoryRowsShown() const;

  // ---- Mouse and keys.
  void imgMapMouseDown(const mainwindow::PanelMouse& mouse);
  void imgMapMouseMove(const mainwindow::PanelMouse& mouse);
  void imgMapMouseUp(const mainwindow::PanelMouse& mouse);
  // The pointer left the map panel: a middle-button pan ends; the map is redrawn.
  void imgMapMouseLeave();
  void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
  // ---- Copy and paste through the application's clipboard (Ctrl+C, Ctrl+X,
  // Ctrl+V and the popup menu): the selection goes there as a map clip
  // (editing::kClipMimeType) with a text form; Paste starts the controller's
  // paste of the clip found there, or shows why it cannot be pasted.
  void CopyClick();
  void CutClick();
  void PasteClick();
  // Whether the application's clipboard holds a map clip.
  static bool ClipboardHasClip();

  // ---- The map's own settings.
  // After the map's settings changed (the Map properties window, an undo or
  // redo): a shown elevation that went gives way to the first one left, the
  // mini map is built again when the elevations changed, the info line and
  // the map are redrawn.
  void MapSettingsChanged();
  // The popup's "Set entrance here": the clicked hex on the shown elevation,
  // facing the drawing direction, as one step.
  void SetEntranceHere();
  // The entrance marker over the drawn map.
  void DrawEntrance();

  // ---- Find and go to.
  // Shows `elevation` with hex (column, row) in the middle of the map panel,
  // marked for a moment (kHexMarkMilliseconds).
  void CentreOnHex(int elevation, drawing::Point hex);
  // A found object: its elevation shown, centred on it, it alone selected.
  void ShowFoundObject(const find::FindHit& hit);
  // Found objects of one elevation become the selection; that elevation is shown.
  void SelectFoundObjects(int elevation, const std::vector<mapdoc::RecordKey>& keys);
  static constexpr int kHexMarkMilliseconds = 1500;

  // ---- Object palette.
  const view::CObjectPalette& Palette() const { return m_palette; }
  void tabcChange(int tab);
  void btnWorldClick();
  void btnLocalClick();
  void sbScroll(int position);
  void imgObjMouseDown(const mainwindow::PanelMouse& mouse);
  // Draws the palette, the entry `highlight` with a green label (-1: none).
  void DrawPalette(int32_t highlight = -1);
  // Shows the tile under the pointer in the TILES tab (key P).
  void ShowTileInPalette();
  const drawing::Surface& PaletteSurface() const { return m_paletteSurface; }

  // ---- The popup menu of the map panel and the object panel's command buttons.
  // Sets the entries' enabled states.
  void popupMapPopup();
  QMenu* popupMap = nullptr;
  QAction* piChangeMode = nullptr;
  QAction* piPickDrawObject = nullptr;
  QAction* piUseObject = nullptr;
  QAction* piTilesToNavigator = nullptr;
  QAction* piProperties = nullptr;
  QAction* piCut = nullptr;
  QAction* piCopy = nullptr;
  QAction* piPaste = nullptr;
  QAction* piDelete = nullptr;
  QAction* piSetEntrance = nullptr;
  QAction* piMapProperties = nullptr;
  QToolButton* btnAdd = nullptr;
  QToolButton* btnChange = nullptr;
  QToolButton* btnRemove = nullptr;
  QMenu* invPopup = nullptr;
  QAction* piAdd = nullptr;
  QAction* piChange = nullptr;
  QAction* piRemove = nullptr;
  QToolButton* btnRotateLeft = nullptr;
  QToolButton* btnRotateRight = nullptr;
  QToolButton* btnItemInfo = nullptr;

  // ---- Zoom and the wheel.
  // One zoom level larger, one smaller, or full size, around the middle of
  // the map panel (Ctrl+plus, Ctrl+minus, Ctrl+0 and the zoom box).
  void ZoomIn();
  void ZoomOut();
  void ZoomActual();
  // The map drawn at `zoom`, the map point under panel point `around` staying
  // there; the zoom box shows it and the map is redrawn.
  void SetZoom(drawing::Zoom zoom, drawing::Point around);
  drawing::Zoom CurrentZoom() const { return View().zoom; }
  // The wheel: over the map it scrolls (Shift: sideways) and with Ctrl zooms
  // around the pointer; over the palette and the inventory it scrolls their lists.
  void imgMapWheel(const mainwindow::PanelWheel& wheel);
  void imgObjWheel(const mainwindow::PanelWheel& wheel);
  void imgInvWheel(const mainwindow::PanelWheel& wheel);
  // Map panel pixels one wheel notch scrolls.
  static constexpr int kWheelScrollPixels = 96;

  // ---- Mini map.
  void BuildMiniMap();
  void MoveLocator();
  void imgMiniMapMouseDown(const mainwindow::PanelMouse& mouse);
  void imgMiniMapMouseMove(const mainwindow::PanelMouse& mouse);
  void imgMiniMapMouseUp(const mainwindow::PanelMouse& mouse);
  void lblMMClick();
  bool MiniMapFolded() const;

  // The text of a status bar panel.
  QString PanelText(int panel) const;

  // ---- Components.
  QWidget* form = nullptr;         // the window's client area
  QScrollArea* scrForm = nullptr;  // holds the form; scrolls only below the least map area
  QFrame* Shape3 = nullptr;
  QLabel* lblInfo = nullptr;
  QLabel* lblDir = nullptr;
  QFrame* shp = nullptr;
  mainwindow::TSurfacePanel* imgMap = nullptr;
  QWidget* MinimapPanel = nullptr;
  QFrame* Shape4 = nullptr;
  QLabel* lblMM = nullptr;
  QFrame* Shape2 = nullptr;
  mainwindow::TSurfacePanel* imgMiniMap = nullptr;
  QWidget* InvenPanel = nullptr;
  QLabel* lblinv = nullptr;
  mainwindow::TSurfacePanel* imgInv = nullptr;
  QScrollBar* sbINV = nullptr;
  QWidget* ObjectPanel = nullptr;
  QTabBar* tabc = nullptr;
  QToolButton* btnWorld = nullptr;
  QToolButton* btnLocal = nullptr;
  mainwindow::TSurfacePanel* imgObj = nullptr;
  QScrollBar* sb = nullptr;
  QStatusBar* sbar = nullptr;
  std::array<QLabel*, 5> sbarPanels{};
  // The panels' texts as given (game text bytes), shown by the chosen code page.
  std::array<std::string, 5> m_panelBytes{};
  std::string m_itemListBytes;  // the info window's item list, as given
  QComboBox* zoomBox = nullptr;  // the zoom levels, in the status bar
  QComboBox* KeyControl = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The document's change notice: the counts in the status bar, the
  // properties window and the commands' enabled states follow.
  void DocumentChanged(unsigned changes);
  void CreateComponents();
  void CreatePopupMenu();
  // A small command button of the window's panels.
  QToolButton* MakePanelButton(QWidget* parent, const char* name, const char* caption, const char* hint);
  // Lays the panels out around a map area of `area`.
  void LayOut(MapArea area);
  // Fits the panels to the space the window's scroll area has now: a new map
  // area gets surfaces of its new size and is drawn again. Done on every resize.
  void FitToClient();
  void LayOutSidePanels();
  // A press without Shift ends a Shift move whose Shift release went elsewhere.
  void EndLostShiftMove(Qt::KeyboardModifiers modifiers);
  // Makes the surface of a drawing panel at the panel's size, logged.
  void AttachSurface(const char* logText, drawing::Surface& surface, mainwindow::TSurfacePanel* panel);
  void Load(const QString& path, const MapContents* contents);
  // Replays the restored map's journal onto the copy just read and logs what came of it.
  void RestoreJournal(const MapContents& contents);
  // Lets the progress window paint; user input waits until the map window is complete.
  void LetMessagesThrough();
  // Moves the view to a mini map pixel (the press and the drag).
  void MiniMapPress(int px, int py);
  view::PaletteSources Sources();
  // Sets up the palette for a tab (scroll range, the pick cleared) and the scroll bar from it.
  void SetupPaletteTab(int tab);
  // All entries ("Show all objects") or the map's own ("Show map objects").
  void SetPaletteMode(bool worldMode);
  void SyncScrollBar();
  // The zoom box shows the view's zoom.
  void ShowZoom();
  // The zoom levels' texts in the zoom box ("12.5%" ... "200%").
  void CreateZoomBox();

  TfrmMDI& m_mdi;
  QString m_fileName;
  mapdoc::MapDocument m_doc;
  MapArea m_area;

  // What the map panel shows (position, elevation, zoom, layers, band): the
  // window's own, read by the renderer and moved by the tools.
  view::ViewState m_view;
  std::unique_ptr<view::CMapRenderer> m_renderer;
  drawing::Surface m_paletteSurface;
  drawing::Surface m_invSurface;
  drawing::Surface m_miniMap;
  std::vector<drawing::Point> m_locator;
  // The tools, and the tool in force as the tool bar shows it.
  std::unique_ptr<editing::ToolBox> m_toolBox;
  editing::ToolController* m_controller = nullptr;  // the tool box's tools
  view::CObjectPalette m_palette;
  bool m_syncingPalette = false;
  bool m_syncingInventory = false;  // the scroll bar set from the panel, not by the user
  bool m_miniMapDragging = false;

  int m_redrawCount = 0;
  int64_t m_lastRedrawMicroseconds = 0;
  int m_screenCursor = 0;
  // The elevations the mini map was built for.
  gamedata::ElevationSet m_shownElevations;
  // Where the right button opened the popup menu (map panel point).
  drawing::Point m_popupPoint;
  int m_docListener = 0;
  // While a drag is held at the map panel's edge, the last pointer event is
  // repeated so that the view goes on scrolling.
  QTimer* m_edgeTimer = nullptr;
  // Takes the mark of CentreOnHex away.
  QTimer* m_markTimer = nullptr;
  editing::MouseInput m_lastMove;
  bool m_pasteCancelledByRight = false;  // the right press ended a paste: its release shows no popup menu
  // The parts of wheel turns not yet a whole step (touchpads send small ones).
  int m_wheelZoom = 0;
  int m_wheelPalette = 0;
  int m_wheelInventory = 0;
};

}  // namespace zorvil::core
