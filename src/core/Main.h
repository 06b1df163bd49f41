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
#include <memory>
#include <optional>
#include <string>

#include "mainwindow/SurfacePanel.h"
#include "mainwindow/ToolModes.h"
#include "mapdoc/MapDocument.h"
#include "view/MapRenderer.h"
#include "view/ViewState.h"
#include "drawing/Surface.h"

class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QToolButton;

namespace zorvil::core {

class TfrmMDI;

// Program-wide sizes, computed when a map window is built: the area the map
// renderer clears and culls against, and the nominal cells of the palette.
extern int MapAreaWidth;
extern int MapAreaHeight;
extern int PaletteCells;

// The map area for a remembered main-window size: width - 130 but at least
// 670, height - 240 but at least 610.
struct MapArea {
  int width = 0;
  int height = 0;
};
MapArea ComputeMapArea(int rememberedWidth, int rememberedHeight);
// Palette width div 85, but at least 8.
int ComputePaletteCells(int paletteWidth);

// What the palette hands the drawing tools: a kind (palette tab 0..6) and an
// entry number, -1 for none.
struct PalettePick {
  int kind = 0;
  int number = -1;
};

class TfrmEnv : public QMdiSubWindow {
  Q_OBJECT

 public:
  // Status bar panels.
  static constexpr int kTilePanel = 0;
  static constexpr int kHexPanel = 1;
  static constexpr int kObjectsPanel = 2;
  static constexpr int kSelectedPanel = 3;
  static constexpr int kNamePanel = 4;
  static constexpr std::array<int, 5> kPanelWidths{80, 125, 80, 80, 50};

  static constexpr int kNoKind = 255;
  static constexpr int kMiniMapWidth = 100;
  static constexpr int kMiniMapHeight = 300;
  static constexpr int kLocatorSize = 21;

  // Builds the window and loads the map at `fileName`; the main window's
  // shared resources must be ready (InitResources succeeded). A file that cannot be
  // opened or that the map document refuses leaves the window without a map
  // (logged, and the reason shown in a message box).
  TfrmEnv(TfrmMDI& mdi, const QString& fileName);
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
  // Save enabled = modified; the undo snapshot offered or not.
  void SetEditState(bool saveEnabled, bool undoAvailable);
  bool UndoAvailable() const { return m_undoAvailable; }

  // ---- View state: scroll position, elevation, visibility flags, locator.
  view::ViewState& View() { return m_renderer->View(); }
  const view::ViewState& View() const { return m_renderer->View(); }

  // Redraws the map surface and presents it. Not forced, it does nothing
  // while the scroll position equals the one drawn last.
  void Redraw(bool full);
  // Redraws that drew, and how long the last one took (microseconds).
  int RedrawCount() const { return m_redrawCount; }
  int64_t LastRedrawMicroseconds() const { return m_lastRedrawMicroseconds; }
  const drawing::Surface& MapSurface() const { return m_renderer->MapSurface(); }
  view::CMapRenderer& Renderer() { return *m_renderer; }
  const drawing::Surface& MiniMapSurface() const { return m_miniMap; }

  // ---- Editing state.
  int ToolMode = mainwindow::kToolHand;
  int SavedTool = mainwindow::kToolHand;
  bool LeftDown = false;
  bool RightDown = false;
  bool Panning = false;
  bool ShiftMove = false;
  bool MultiSelectKey = false;
  bool DeselectKey = false;
  drawing::Point DownPoint;
  drawing::Point UpPoint;
  drawing::Point PointerPoint;
  PalettePick Pick;
  bool BlockerToolActive = false;
  int LastSelectedKind = kNoKind;
  int PresetIndex = -1;
  // The drawing direction 0..5, one value for the whole editor.
  static int DrawingDirection;

  // The cursor over the map, by cursor number.
  void SetMapCursor(int number);
  // The cursor of the whole screen: kCursorDefault gives the normal cursors back.
  void SetScreenCursor(int number);
  int ScreenCursor() const { return m_screenCursor; }

  // Carries out a tool button's click (what it clears, the cursor, the tool).
  void ApplyToolSwitch(const mainwindow::ToolSwitch& change);
  // Selection clearing, as the tool buttons and undo use it.
  void ClearFloorSelection(bool redraw);
  void ClearRoofSelection(bool redraw);
  void DeselectAll(bool refresh);
  void ClearAllSelections();
  // After the object selection changed: the selected count and the panels that follow it.
  void RefreshAfterSelectionChange();
  // The inventory panel drawn afresh for the current selection and panel size.
  void ResetInventoryPanel();
  // Random preset drawing on or off (btnDrawRndObj and the tool buttons).
  void SetRandomDrawing(bool on);
  // The blocker tools of the paint tool bar.
  void SelectBlockerTool(size_t index);
  void BlockerToolOff();
  void SetDrawingDirection(int direction);

  // ---- Mouse and keys.
  void imgMapMouseDown(const mainwindow::PanelMouse& mouse);
  void imgMapMouseMove(const mainwindow::PanelMouse& mouse);
  void imgMapMouseUp(const mainwindow::PanelMouse& mouse);
  // The pointer left the map panel: a middle-button pan ends; the map is redrawn.
  void imgMapMouseLeave();
  void EndPan();
  void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);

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
  void SetPanelText(int panel, const QString& text);

  // ---- Components.
  QWidget* form = nullptr;  // the window's client area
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
  QComboBox* KeyControl = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateComponents();
  void LayOut();
  void LayOutSidePanels();
  // Makes the surface of a drawing panel at the panel's size, logged.
  void AttachSurface(const char* logText, drawing::Surface& surface, mainwindow::TSurfacePanel* panel);
  void Load(const QString& path);
  // Lets the progress window paint; user input waits until the map window is complete.
  void LetMessagesThrough();
  // Moves the view to a mini map pixel (the press and the drag).
  void MiniMapPress(int px, int py);
  void DrawLocator(drawing::Point at);

  TfrmMDI& m_mdi;
  QString m_fileName;
  mapdoc::MapDocument m_doc;
  bool m_undoAvailable = false;

  std::unique_ptr<view::CMapRenderer> m_renderer;
  drawing::Surface m_paletteSurface;
  drawing::Surface m_invSurface;
  drawing::Surface m_miniMap;
  std::array<bool, kLocatorSize * kLocatorSize> m_locator{};
  bool m_locatorLoaded = false;
  bool m_miniMapDragging = false;

  int m_redrawCount = 0;
  int64_t m_lastRedrawMicroseconds = 0;
  int m_screenCursor = 0;
};

// The locator: the outline of a hexagon in a 21 x 21 mask.
std::array<bool, TfrmEnv::kLocatorSize * TfrmEnv::kLocatorSize> LocatorMask();

}  // namespace zorvil::core
