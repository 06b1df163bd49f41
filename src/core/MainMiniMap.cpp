// The mini map: one pixel per floor tile of every present elevation, stacked
// vertically, with the locator marking what the map view shows. Pressing or
// dragging on it moves the view, and to another elevation.
#include <QFrame>
#include <QLabel>
#include <algorithm>

#include "core/Main.h"
#include "core/Mdi.h"
#include "drawing/Geometry.h"
#include "view/MiniMap.h"

namespace zorvil::core {

namespace {

constexpr int kFoldedHeight = 20;
constexpr int kUnfoldedHeight = 323;
// The panel point at which the scroll position a mini map point gives
// (drawing::MiniMapToView) puts its tile's image corner at full size: the
// middle of the design's 640 x 480 panel.
constexpr drawing::Point kMiniMapViewPoint{320, 240};

}  // namespace

void TfrmEnv::BuildMiniMap() {
  m_miniMap = drawing::Surface(view::kMiniMapWidth, view::kMiniMapHeight);
  imgMiniMap->SetSurface(&m_miniMap);
  if (!HasMap()) return;
  view::DrawMiniMap(m_miniMap, m_doc.Tiles(), m_mdi.FrmSet(), m_mdi.Pal());
  // A locator already drawn stays on the new picture.
  view::DrawLocator(m_miniMap, m_locator);
  imgMiniMap->update();
}

void TfrmEnv::MoveLocator() {
  // The outline of what the map panel shows at its zoom; a mini map press
  // puts the pressed point in its middle.
  std::vector<drawing::Point> pixels = view::LocatorPixels(View(), imgMap->width(), imgMap->height());
  if (pixels == m_locator) return;
  // Exclusive or: the old outline drawn again goes, and the picture under it is back.
  view::DrawLocator(m_miniMap, m_locator);
  view::DrawLocator(m_miniMap, pixels);
  m_locator = std::move(pixels);
  imgMiniMap->update();
}

void TfrmEnv::MiniMapPress(int px, int py) {
  // A missing elevation cannot be looked at: the view stays where it is.
  if (!HasMap() || py < 0 || !m_doc.Map().HasElevation(py / gamedata::kTileRowsPerElevation)) return;
  const drawing::MiniMapTarget target = drawing::MiniMapToView(px, py);
  view::ViewState& view = View();
  const bool elevationChanged = target.elevation != view.elevation;
  // The tile's corner goes to the middle of the map panel whatever the zoom,
  // so the outline of what the panel shows comes to stand around the press.
  const drawing::Point middle{imgMap->width() / 2, imgMap->height() / 2};
  const drawing::Point offset = drawing::ViewToWorld(middle.x, middle.y, 0, 0, view.zoom);
  view.scrollX = target.scrollX + kMiniMapViewPoint.x - offset.x;
  view.scrollY = target.scrollY + kMiniMapViewPoint.y - offset.y;
  view.elevation = target.elevation;
  Redraw(elevationChanged);
  // What the commands may do (Copy and Cut take the shown elevation) and the status bar follow.
  if (elevationChanged) CommandStatesChanged();
}

void TfrmEnv::imgMiniMapMouseDown(const mainwindow::PanelMouse& mouse) {
  if (!HasMap() || mouse.y < 0 || !m_doc.Map().HasElevation(mouse.y / gamedata::kTileRowsPerElevation)) return;
  if (mouse.button == Qt::LeftButton) m_miniMapDragging = true;
  MiniMapPress(mouse.x, mouse.y);
}

void TfrmEnv::imgMiniMapMouseMove(const mainwindow::PanelMouse& mouse) {
  if (!HasMap()) return;
  const int px = std::clamp(mouse.x, 0, view::kMiniMapWidth - 1);
  const int py = std::clamp(mouse.y, 0, view::kMiniMapHeight - 1);
  SetPanelText(editing::kTilePanel, "TILE: (" + std::to_string(view::kMiniMapWidth - 1 - px) + ", " +
                                        std::to_string(py % gamedata::kTileRowsPerElevation) + ")");
  if (m_miniMapDragging) MiniMapPress(px, py);
}

void TfrmEnv::imgMiniMapMouseUp(const mainwindow::PanelMouse& mouse) {
  if (mouse.button == Qt::LeftButton) m_miniMapDragging = false;
}

bool TfrmEnv::MiniMapFolded() const { return imgMiniMap->isHidden(); }

void TfrmEnv::lblMMClick() {
  const bool unfold = MiniMapFolded();
  MinimapPanel->resize(MinimapPanel->width(), unfold ? kUnfoldedHeight : kFoldedHeight);
  Shape4->setStyleSheet(QStringLiteral("#Shape4 { background: rgb(60, 56, 48); border: 1px solid %1; }")
                            .arg(unfold ? "rgb(175, 157, 120)" : "rgb(128, 0, 0)"));
  imgMiniMap->setVisible(unfold);
  Shape2->setVisible(unfold);
  LayOutSidePanels();
  // The inventory surface is made anew for the panel's new height.
  AttachSurface("Attach DDraw inventory surface ...", m_invSurface, imgInv);
  ResetInventoryPanel();
}

}  // namespace zorvil::core
