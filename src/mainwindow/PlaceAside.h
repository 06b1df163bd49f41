#pragma once
// Where a tool window goes so that it does not hide what it shows: the Find
// window stays clear of the middle of the map panel, where a found object is
// centred.

#include <QPoint>
#include <QRect>
#include <span>

namespace zorvil::mainwindow {

// Pixels between a window placed in a corner and the corner's edges.
inline constexpr int kAsideGap = 8;

// The top-left corner for `window` (its frame, in screen coordinates) so that
// it covers nothing of `keepClear`: where it is when it covers nothing of it
// already; else the first corner of `areas` (top right, bottom right, top
// left, bottom left of each, in order, kAsideGap inside its edges and moved
// into `screen` where that is not empty) that covers nothing of it; else the
// one of those that covers least of it.
QPoint PlaceAside(const QRect& window, const QRect& keepClear, std::span<const QRect> areas, const QRect& screen);

}  // namespace zorvil::mainwindow
