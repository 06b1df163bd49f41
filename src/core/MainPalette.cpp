// The object palette under the map: its tabs, the two mode buttons, the
// scroll bar and picking an entry, wired to the palette's drawing and the
// tools' pick.
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "core/Main.h"
#include "core/Mdi.h"
#include "gamedata/ListFiles.h"
#include "gamedata/ProSet.h"
#include "sprites/FrmSet.h"

namespace zorvil::core {

view::PaletteSources TfrmEnv::Sources() { return {*m_mdi.FrmSet(), *m_mdi.ProSet(), *m_mdi.Lists()}; }

void TfrmEnv::SyncScrollBar() {
  // The scroll bar shows the palette's range; moving it programmatically is not a user scroll.
  m_syncingPalette = true;
  sb->setRange(m_palette.ScrollMinimum(), m_palette.ScrollMaximum());
  sb->setValue(m_palette.ScrollPosition());
  sb->setEnabled(m_palette.ScrollEnabled());
  m_syncingPalette = false;
}

void TfrmEnv::SetupPaletteTab(int tab) {
  m_palette.Setup(tab, Sources());
  SyncScrollBar();
}

void TfrmEnv::DrawPalette(int32_t highlight) {
  if (!HasMap()) return;
  // The page's art is loaded first (nothing when the page is the one prepared last); drawing reads no file.
  m_palette.Prepare(Sources(), m_paletteSurface.Width());
  m_palette.Draw(m_paletteSurface, Edit().pick.number, highlight);
  imgObj->update();
}

void TfrmEnv::tabcChange(int tab) {
  if (!HasMap() || m_syncingPalette) return;
  SetupPaletteTab(tab);
  m_controller->Placement().PaletteTabChanged(tab);
  DrawPalette();
  // The hint about double clicks belongs to the INVENTORY tab.
  imgObj->setToolTip(tab == view::kTabInventory ? "Double-click adds the item to the inventory of the selected object."
                                                : QString());
}

void TfrmEnv::btnWorldClick() { SetPaletteMode(true); }
void TfrmEnv::btnLocalClick() { SetPaletteMode(false); }

void TfrmEnv::SetPaletteMode(bool worldMode) {
  if (!HasMap()) return;
  m_palette.SetWorldMode(worldMode);
  SetupPaletteTab(tabc->currentIndex());
  m_controller->Placement().PaletteTabChanged(tabc->currentIndex());
  DrawPalette();
}

void TfrmEnv::sbScroll(int position) {
  if (!HasMap() || m_syncingPalette) return;
  m_palette.SetScrollPosition(position);
  DrawPalette();
}

void TfrmEnv::imgObjMouseDown(const mainwindow::PanelMouse& mouse) {
  if (!HasMap()) return;
  const int32_t entry = m_palette.EntryAt(mouse.x);
  if (entry == -1) return;
  m_controller->Placement().PalettePicked(tabc->currentIndex(), entry);
}

void TfrmEnv::ShowTileInPalette() {
  if (!HasMap()) return;
  const std::optional<uint16_t> tile = m_controller->Placement().TileUnderPointer();
  if (!tile) return;
  // The palette shows all entries for it, so that tile n is the one shown.
  m_syncingPalette = true;
  tabc->setCurrentIndex(view::kTabTiles);
  btnWorld->setChecked(true);
  m_syncingPalette = false;
  m_palette.ShowTile(*tile, Sources());
  SyncScrollBar();
  m_controller->Placement().PaletteTabChanged(view::kTabTiles);
  DrawPalette(*tile);
}

}  // namespace zorvil::core
