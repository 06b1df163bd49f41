// The mini map: one pixel per floor tile of every present elevation, stacked
// vertically, with the locator marking what the map view shows. Pressing or
// dragging on it moves the view, and to another elevation.
#include <QFrame>
#include <QLabel>
#include <algorithm>

#include "core/Main.h"
#include "core/Mdi.h"
#include "gamedata/Pal.h"
#include "sprites/FrmSet.h"
#include "drawing/Geometry.h"

namespace zorvil::core {

namespace {

constexpr int kFoldedHeight = 20;
constexpr int kUnfoldedHeight = 323;

// Sets the mask bits along the line from a to b.
void MaskLine(std::array<bool, TfrmEnv::kLocatorSize * TfrmEnv::kLocatorSize>& mask, drawing::Point a,
              drawing::Point b) {
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  for (int i = 0; i <= steps; ++i) {
    const int x = steps == 0 ? a.x : a.x + (b.x - a.x) * i / steps;
    const int y = steps == 0 ? a.y : a.y + (b.y - a.y) * i / steps;
    mask[size_t(y * TfrmEnv::kLocatorSize + x)] = true;
  }
}

}  // namespace

std::array<bool, TfrmEnv::kLocatorSize * TfrmEnv::kLocatorSize> LocatorMask() {
  std::array<bool, TfrmEnv::kLocatorSize * TfrmEnv::kLocatorSize> mask{};
  const drawing::Point corners[] = {{5, 0}, {15, 0}, {20, 10}, {15, 20}, {5, 20}, {0, 10}};
  for (size_t i = 0; i < std::size(corners); ++i) MaskLine(mask, corners[i], corners[(i + 1) % std::size(corners)]);
  return mask;
}

void TfrmEnv::BuildMiniMap() {
  m_miniMap = drawing::Surface(kMiniMapWidth, kMiniMapHeight);
  imgMiniMap->SetSurface(&m_miniMap);
  if (!HasMap()) return;
  const sprites::CFrmSet* frmSet = m_mdi.FrmSet();
  const gamedata::CPal* pal = m_mdi.Pal();
  const mapdoc::CTileSet& tiles = m_doc.Tiles();
  const int rows = std::min(m_doc.Map().TileRows(), kMiniMapHeight);
  for (int r = 0; r < rows; ++r) {
    for (int x = 0; x < kMiniMapWidth; ++x) {
      const uint16_t n = tiles.GetFloor(x, r);
      if (n == mapdoc::CTileSet::kNoTile) continue;
      // The colour at the centre of the tile's picture; a tile without one shows colour 0.
      const uint8_t index = frmSet != nullptr ? frmSet->Frame(sprites::CFrmSet::kTiles, n).CentrePixel(0, 0) : 0;
      m_miniMap.SetPixel(kMiniMapWidth - 1 - x, r, pal != nullptr ? pal->GetColor(index) : 0);
    }
  }
  // A locator already placed stays on the new picture.
  DrawLocator(View().locator);
  imgMiniMap->update();
}

void TfrmEnv::DrawLocator(drawing::Point at) {
  // Exclusive or: drawing it twice at one place gives the picture back.
  for (int j = 0; j < kLocatorSize; ++j) {
    const int y = at.y + j;
    if (y < 0 || y >= m_miniMap.Height()) continue;
    for (int i = 0; i < kLocatorSize; ++i) {
      const int x = at.x + i;
      if (x < 0 || x >= m_miniMap.Width() || !m_locator[size_t(j * kLocatorSize + i)]) continue;
      m_miniMap.Row(y)[x] ^= drawing::kRgbMask;
    }
  }
}

void TfrmEnv::MoveLocator() {
  view::ViewState& view = View();
  const drawing::Point position = drawing::LocatorPosition(view.scrollX, view.scrollY, view.elevation);
  if (position == view.locator) return;
  DrawLocator(view.locator);
  DrawLocator(position);
  view.locator = position;
  imgMiniMap->update();
}

void TfrmEnv::MiniMapPress(int px, int py) {
  if (!HasMap() || py < 0 || py / 100 >= m_doc.Map().ElevationCount()) return;
  const drawing::MiniMapTarget target = drawing::MiniMapToView(px, py);
  view::ViewState& view = View();
  const bool elevationChanged = target.elevation != view.elevation;
  view.scrollX = target.scrollX;
  view.scrollY = target.scrollY;
  view.elevation = target.elevation;
  Redraw(elevationChanged);
}

void TfrmEnv::imgMiniMapMouseDown(const mainwindow::PanelMouse& mouse) {
  if (!HasMap() || mouse.y < 0 || mouse.y / 100 >= m_doc.Map().ElevationCount()) return;
  if (mouse.button == Qt::LeftButton) m_miniMapDragging = true;
  MiniMapPress(mouse.x, mouse.y);
}

void TfrmEnv::imgMiniMapMouseMove(const mainwindow::PanelMouse& mouse) {
  if (!HasMap()) return;
  const int px = std::clamp(mouse.x, 0, kMiniMapWidth - 1);
  const int py = std::clamp(mouse.y, 0, kMiniMapHeight - 1);
  SetPanelText(kTilePanel, QStringLiteral("TILE: (%1, %2)").arg(kMiniMapWidth - 1 - px).arg(py % 100));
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
