#include "mainwindow/SurfacePanel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace zorvil::mainwindow {

TSurfacePanel::TSurfacePanel(QWidget* parent) : QWidget(parent) {
  // The surface covers the whole panel: no background to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TSurfacePanel::SetSurface(const drawing::Surface* surface) {
  m_surface = surface;
  update();
}

void TSurfacePanel::paintEvent(QPaintEvent* event) {
  ++m_paintCount;
  QPainter painter(this);
  const QRect area = event->rect();
  if (m_surface == nullptr || m_surface->IsEmpty()) {
    painter.fillRect(area, Qt::black);
    return;
  }
  // Only the part that needs painting is copied, straight from where each
  // part of the picture lies in the surface's buffer (a scrolled picture lies
  // turned round in it); the rest of the panel beyond the surface stays black.
  const QImage buffer = m_surface->BufferImage();
  for (const drawing::Surface::StoredPart& part : m_surface->StoredParts()) {
    const QRect shown(part.shown.x, part.shown.y, part.shown.w, part.shown.h);
    const QRect target = area.intersected(shown);
    if (target.isEmpty()) continue;
    painter.drawImage(target.topLeft(), buffer,
                      target.translated(part.stored.x - part.shown.x, part.stored.y - part.shown.y));
  }
  const QRegion outside = QRegion(area).subtracted(QRegion(buffer.rect()));
  for (const QRect& r : outside) painter.fillRect(r, Qt::black);
}

PanelMouse TSurfacePanel::ToPanelMouse(const QMouseEvent* event) {
  PanelMouse mouse;
  mouse.button = event->button();
  mouse.buttons = event->buttons();
  mouse.modifiers = event->modifiers();
  const QPointF p = event->position();
  mouse.x = static_cast<int>(std::floor(p.x()));
  mouse.y = static_cast<int>(std::floor(p.y()));
  return mouse;
}

void TSurfacePanel::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(ToPanelMouse(event));
}

void TSurfacePanel::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(ToPanelMouse(event));
}

void TSurfacePanel::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(ToPanelMouse(event));
}

void TSurfacePanel::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is still a press, marked as such.
  PanelMouse mouse = ToPanelMouse(event);
  mouse.doubleClick = true;
  if (OnMouseDown) OnMouseDown(mouse);
  if (OnDoubleClick) OnDoubleClick(mouse);
}

void TSurfacePanel::wheelEvent(QWheelEvent* event) {
  if (!OnWheel) {
    event->ignore();
    return;
  }
  PanelWheel wheel;
  const QPointF p = event->position();
  wheel.x = static_cast<int>(std::floor(p.x()));
  wheel.y = static_cast<int>(std::floor(p.y()));
  wheel.deltaX = event->angleDelta().x();
  wheel.deltaY = event->angleDelta().y();
  wheel.modifiers = event->modifiers();
  event->accept();
  OnWheel(wheel);
}

void TSurfacePanel::leaveEvent(QEvent* event) {
  if (OnMouseLeave) OnMouseLeave();
  QWidget::leaveEvent(event);
}

}  // namespace zorvil::mainwindow
