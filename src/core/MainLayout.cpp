// The map window's layout: the map area from the remembered main-window
// size, and every panel placed by hand around it.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "core/Main.h"
#include "core/MainGeometry.h"
#include "core/Mdi.h"

namespace zorvil::core {

using namespace geometry;

// Around the map frame: a margin left, between and right of the side panels;
// above it the header strip, below it the object panel.
constexpr int kBesideMap = kMargin + kMargin + kSidePanelWidth + kMargin;
constexpr int kAboveAndBelowMap = kMargin + kStripHeight + kMargin + kObjectPanelHeight + kMargin;

MapArea ComputeMapArea(int clientWidth, int clientHeight) {
  return {std::max(clientWidth - kBesideMap, kMinMapArea.width),
          std::max(clientHeight - kAboveAndBelowMap, kMinMapArea.height)};
}

void TfrmEnv::FitToClient() {
  const QSize client = scrForm->maximumViewportSize();
  const MapArea area = ComputeMapArea(client.width(), client.height());
  if (area == m_area) return;
  LayOut(area);
  if (!m_renderer || !m_controller) return;
  // The surfaces follow their panels' new sizes.
  m_renderer->SetMapArea(m_area.width, m_area.height);
  m_renderer->CreateSurface(imgMap->width(), imgMap->height());
  imgMap->SetSurface(&m_renderer->MapSurface());
  m_controller->SetPanelSize(imgMap->width(), imgMap->height());
  m_paletteSurface = drawing::Surface(imgObj->width(), imgObj->height());
  imgObj->SetSurface(&m_paletteSurface);
  m_invSurface = drawing::Surface(imgInv->width(), imgInv->height());
  imgInv->SetSurface(&m_invSurface);
  if (!HasMap()) return;
  SyncScrollBar();  // the palette shows another number of cells
  DrawPalette();
  InventoryChanged();
  Redraw(true);
}

void TfrmEnv::LayOut(MapArea area) {
  m_area = area;

  Shape3->setGeometry(kMargin, kMargin, m_area.width, kStripHeight);
  lblInfo->setGeometry(6, 0, m_area.width - 12, kStripHeight);
  shp->setGeometry(kMargin, kMargin + kStripHeight + kMargin, m_area.width, m_area.height);
  imgMap->setGeometry(shp->x() + 5, shp->y() + 5, m_area.width - 10, m_area.height - 10);

  MinimapPanel->setGeometry(shp->x() + shp->width() + kMargin, kMargin, kSidePanelWidth, kMiniMapUnfolded);
  Shape4->setGeometry(0, 0, kSidePanelWidth, kStripHeight);
  lblMM->setGeometry(5, 0, kSidePanelWidth - 10, kStripHeight);
  Shape2->setGeometry(0, kStripHeight + 1, kSidePanelWidth, view::kMiniMapHeight + 2);
  imgMiniMap->setGeometry(2, kStripHeight + 2, view::kMiniMapWidth, view::kMiniMapHeight);
  LayOutSidePanels();

  // The object panel from the map frame's bottom to the inventory panel's right edge less one.
  const int objectWidth = InvenPanel->x() + InvenPanel->width() - 1 - shp->x();
  ObjectPanel->setGeometry(shp->x(), shp->y() + shp->height(), objectWidth, kObjectPanelHeight);
  tabc->setGeometry(0, 0, objectWidth - 210, kTabHeight);
  btnItemInfo->setGeometry(objectWidth - 206, 1, 24, kTabHeight - 2);
  btnRotateLeft->setGeometry(objectWidth - 178, 1, 22, kTabHeight - 2);
  lblDir->setGeometry(objectWidth - 154, 1, 26, kTabHeight - 2);
  btnRotateRight->setGeometry(objectWidth - 126, 1, 22, kTabHeight - 2);
  btnWorld->setGeometry(objectWidth - 96, 1, 46, kTabHeight - 2);
  btnLocal->setGeometry(objectWidth - 48, 1, 46, kTabHeight - 2);
  imgObj->setGeometry(0, kTabHeight + 2, objectWidth, kPaletteHeight);
  sb->setGeometry(0, kTabHeight + 2 + kPaletteHeight, objectWidth, kScrollBarSize);
  m_palette.SetCells(view::PaletteCellsFor(imgObj->width()));
  KeyControl->setGeometry(ObjectPanel->x() + 4, ObjectPanel->y() + 4, 60, 20);

  form->setFixedSize(InvenPanel->x() + InvenPanel->width() + kMargin,
                     ObjectPanel->y() + ObjectPanel->height() + kMargin);
}

void TfrmEnv::LayOutSidePanels() {
  // The inventory panel: 2 pixels below the mini map panel, down to the map frame's bottom.
  const int top = MinimapPanel->y() + MinimapPanel->height() + kMargin;
  const int bottom = shp->y() + shp->height();
  InvenPanel->setGeometry(MinimapPanel->x(), top, kSidePanelWidth, std::max(bottom - top, kStripHeight + 1));
  lblinv->setGeometry(0, 0, kSidePanelWidth, kStripHeight);
  // The list, and under it the buttons Add, Change count and Del.
  constexpr int kButtonRow = 24;
  const int listHeight = std::max(InvenPanel->height() - kStripHeight - 1 - kButtonRow, 0);
  sbINV->setGeometry(kSidePanelWidth - kScrollBarSize, kStripHeight + 1, kScrollBarSize, listHeight);
  imgInv->setGeometry(0, kStripHeight + 1, kSidePanelWidth - kScrollBarSize, sbINV->height());
  const int buttonsTop = kStripHeight + 1 + listHeight + 2;
  btnAdd->setGeometry(0, buttonsTop, 34, kButtonRow - 2);
  btnChange->setGeometry(35, buttonsTop, 34, kButtonRow - 2);
  btnRemove->setGeometry(70, buttonsTop, 34, kButtonRow - 2);
}

}  // namespace zorvil::core
