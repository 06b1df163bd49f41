#pragma once
// TSurfacePanel: a drawing panel of the map window (the map, the object
// palette, the inventory, the mini map). Its picture is an off-screen Surface
// that the drawing code composes; the panel's paint event only copies that
// surface to the screen. Drawing code never paints the panel itself: it draws
// on the surface and asks for a repaint.
//
// Surface pixels are the game's art pixels: on a high-DPI screen Qt scales the
// whole window, and the surface is shown scaled with it, pixel for pixel
// (no smoothing).

#include <QWidget>
#include <functional>

#include "drawing/Surface.h"

namespace zorvil::mainwindow {

// A mouse event in plain values, panel pixels.
struct PanelMouse {
  Qt::MouseButton button = Qt::NoButton;  // the button that changed (none for moves)
  Qt::MouseButtons buttons;               // the buttons held
  Qt::KeyboardModifiers modifiers;
  int x = 0;
  int y = 0;
  bool doubleClick = false;  // the second press of a double click
};

// A wheel turn over a panel: the point under the pointer, the turn in
// eighths of a degree (120 is one notch of a common wheel; touchpads send
// less at a time) sideways and up (positive: away from the user), and the modifiers.
struct PanelWheel {
  int x = 0;
  int y = 0;
  int deltaX = 0;
  int deltaY = 0;
  Qt::KeyboardModifiers modifiers;
};

class TSurfacePanel : public QWidget {
  Q_OBJECT

 public:
  explicit TSurfacePanel(QWidget* parent = nullptr);

  // The surface shown; not owned, may be null (the panel is then black).
  void SetSurface(const drawing::Surface* surface);
  const drawing::Surface* SurfaceShown() const { return m_surface; }

  // Handlers of the panel's mouse events; unset ones are ignored.
  std::function<void(const PanelMouse&)> OnMouseDown;
  std::function<void(const PanelMouse&)> OnMouseMove;
  std::function<void(const PanelMouse&)> OnMouseUp;
  std::function<void(const PanelMouse&)> OnDoubleClick;
  std::function<void()> OnMouseLeave;
  // The wheel over the panel. With a handler the panel keeps the turn, so
  // that nothing around it (the window's scroll area) scrolls; without one it
  // goes on to the parent as usual.
  std::function<void(const PanelWheel&)> OnWheel;

  // How many times the panel was painted (for tests of presenting).
  int PaintCount() const { return m_paintCount; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  static PanelMouse ToPanelMouse(const QMouseEvent* event);

  const drawing::Surface* m_surface = nullptr;
  int m_paintCount = 0;
};

}  // namespace zorvil::mainwindow
