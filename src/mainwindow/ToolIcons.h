#pragma once
// The pictures of the tool bar buttons, drawn by the editor itself.

#include <QIcon>

#include "mainwindow/ToolModes.h"

namespace zorvil::mainwindow {

// A 24 x 24 picture for the icon; a null icon for ButtonIcon::None.
QIcon ButtonPicture(ButtonIcon icon);

}  // namespace zorvil::mainwindow
