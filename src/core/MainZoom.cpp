// Zoom and the wheel: the map drawn at the zoom levels, Ctrl+wheel and the
// zoom keys, the zoom box in the status bar, and the wheel scrolling the map,
// the palette and the inventory list.
#include <QComboBox>
#include <QCursor>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/Main.h"
#include "drawing/Geometry.h"

namespace zorvil::core {

namespace {

// One notch of a common wheel, in eighths of a degree.
constexpr int kNotch = 120;

QString ZoomText(drawing::Zoom zoom) {
  const double percent = 100.0 * zoom.numerator / zoom.denominator;
  return QString::number(percent, 'g', 4) + "%";
}

// Whole notches taken out of an accumulated turn; the rest stays for the next turn.
int TakeNotches(int& accumulated, int delta) {
  accumulated += std::clamp(delta, -100 * kNotch, 100 * kNotch);
  const int notches = accumulated / kNotch;
  accumulated -= notches * kNotch;
  return notches;
}

}  // namespace

void TfrmEnv::CreateZoomBox() {
  zoomBox = new QComboBox(sbar);
  zoomBox->setObjectName("zoomBox");
  zoomBox->setToolTip("Zoom (Ctrl+wheel, Ctrl+plus, Ctrl+minus, Ctrl+0)");
  // The keys stay with the map window's focus holder.
  zoomBox->setFocusPolicy(Qt::NoFocus);
  for (const drawing::Zoom zoom : drawing::kZoomLevels) zoomBox->addItem(ZoomText(zoom));
  zoomBox->setCurrentIndex(int(std::size(drawing::kZoomLevels)) - 2);
  sbar->addPermanentWidget(zoomBox);
  connect(zoomBox, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= int(std::size(drawing::kZoomLevels))) return;
    SetZoom(drawing::kZoomLevels[size_t(index)], {imgMap->width() / 2, imgMap->height() / 2});
  });
}

void TfrmEnv::ShowZoom() {
  if (zoomBox == nullptr) return;
  const drawing::Zoom zoom = View().zoom;
  for (size_t i = 0; i < std::size(drawing::kZoomLevels); ++i) {
    if (drawing::kZoomLevels[i] == zoom) zoomBox->setCurrentIndex(int(i));
  }
}

void TfrmEnv::SetZoom(drawing::Zoom zoom, drawing::Point around) {
  if (!HasMap() || zoom.numerator <= 0 || zoom.denominator <= 0) return;
  view::ViewState& view = View();
  if (zoom == view.zoom) return;
  view.ZoomAround(around, zoom);
  ShowZoom();
  Redraw(true);
  // The status texts and a preview follow the pointer on the new picture.
  if (!m_controller->Dragging() && imgMap->underMouse()) {
    const QPoint pointer = imgMap->mapFromGlobal(QCursor::pos());
    m_controller->Move({editing::Button::None, editing::kModNone, {pointer.x(), pointer.y()}, false});
  }
}

void TfrmEnv::ZoomIn() { SetZoom(drawing::StepZoom(View().zoom, 1), {imgMap->width() / 2, imgMap->height() / 2}); }

void TfrmEnv::ZoomOut() { SetZoom(drawing::StepZoom(View().zoom, -1), {imgMap->width() / 2, imgMap->height() / 2}); }

void TfrmEnv::ZoomActual() { SetZoom(drawing::kFullSize, {imgMap->width() / 2, imgMap->height() / 2}); }

void TfrmEnv::imgMapWheel(const mainwindow::PanelWheel& wheel) {
  if (!HasMap()) return;
  if (wheel.modifiers.testFlag(Qt::ControlModifier)) {
    // Away from the user zooms in, around the point under the pointer.
    const int notches = TakeNotches(m_wheelZoom, wheel.deltaY != 0 ? wheel.deltaY : wheel.deltaX);
    if (notches != 0) SetZoom(drawing::StepZoom(View().zoom, notches), {wheel.x, wheel.y});
    return;
  }
  // Shift turns the wheel sideways (some platforms already report it so).
  const bool sideways = wheel.modifiers.testFlag(Qt::ShiftModifier);
  // A turn is held to a hundred notches at a time, so that no device's figure overflows.
  const int dx = std::clamp(sideways ? (wheel.deltaX != 0 ? wheel.deltaX : wheel.deltaY) : wheel.deltaX, -100 * kNotch,
                            100 * kNotch);
  const int dy = std::clamp(sideways ? 0 : wheel.deltaY, -100 * kNotch, 100 * kNotch);
  if (dx == 0 && dy == 0) return;
  // The picture moves by the same panel pixels at every zoom, in proportion
  // to the turn, so that a touchpad scrolls smoothly.
  view::ViewState& view = View();
  view.scrollX -= view.WorldSpan(dx * kWheelScrollPixels / kNotch);
  view.scrollY -= view.WorldSpan(dy * kWheelScrollPixels / kNotch);
  Redraw(false);
  if (!m_controller->Dragging()) {
    m_controller->Move({editing::Button::None, editing::kModNone, {wheel.x, wheel.y}, false});
  }
}

void TfrmEnv::imgObjWheel(const mainwindow::PanelWheel& wheel) {
  if (!HasMap() || !sb->isEnabled()) return;
  // The palette runs sideways: a turn toward the user shows the entries further on.
  const int notches = TakeNotches(m_wheelPalette, wheel.deltaY != 0 ? wheel.deltaY : wheel.deltaX);
  if (notches != 0) sb->setValue(sb->value() - notches * sb->singleStep());
}

void TfrmEnv::imgInvWheel(const mainwindow::PanelWheel& wheel) {
  if (!HasMap() || !sbINV->isEnabled()) return;
  const int notches = TakeNotches(m_wheelInventory, wheel.deltaY);
  if (notches != 0) sbINV->setValue(sbINV->value() - notches * sbINV->singleStep());
}

}  // namespace zorvil::core
