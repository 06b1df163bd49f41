/*
 * Moves a window off a region it would hide by trying corner positions and measuring in pixels
 * what each would still cover. The window's present overlap is the mark to beat, so a candidate
 * wins only by covering strictly less, and the earliest of equals stays.
 */
#include "mainwindow/PlaceAside.h"

#include <algorithm>
#include <vector>

namespace zorvil::mainwindow {

namespace {

// How many pixels of `keepClear` a window at `r` covers.
long long Covered(const QRect& r, const QRect& keepClear) {
  const QRect common = r.intersected(keepClear);
  // Widened before multiplying, so a large overlap cannot overflow int.
  return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

// `r` moved into `screen` as far as it fits (its top-left corner in view first).
QRect MovedInto(QRect r, const QRect& screen) {
  if (screen.isEmpty()) return r;
  r.moveRight(std::min(r.right(), screen.right()));
  r.moveBottom(std::min(r.bottom(), screen.bottom()));
  // Left and top come last and so win for a window larger than the screen: 150 wide at x 20 on a
  // screen from 0 to 99, it first moves to -50, then back to 0.
  r.moveLeft(std::max(r.left(), screen.left()));
  r.moveTop(std::max(r.top(), screen.top()));
  return r;
}

}  // namespace

QPoint PlaceAside(const QRect& window, const QRect& keepClear, std::span<const QRect> areas, const QRect& screen) {
  if (Covered(window, keepClear) == 0) return window.topLeft();
  std::vector<QRect> places;
  for (const QRect& area : areas) {
    const QRect inner = area.adjusted(kAsideGap, kAsideGap, -kAsideGap, -kAsideGap);
    QRect r(QPoint(), window.size());
    r.moveTopRight(inner.topRight());
    places.push_back(r);
    r.moveBottomRight(inner.bottomRight());
    places.push_back(r);
    r.moveTopLeft(inner.topLeft());
    places.push_back(r);
    r.moveBottomLeft(inner.bottomLeft());
    places.push_back(r);
  }
  QPoint best = window.topLeft();
  long long least = Covered(window, keepClear);
  for (const QRect& place : places) {
    const QRect r = MovedInto(place, screen);
    const long long covered = Covered(r, keepClear);
    if (covered < least) {
      least = covered;
      best = r.topLeft();
    }
    if (covered == 0) break;
  }
  return best;
}

}  // namespace zorvil::mainwindow
