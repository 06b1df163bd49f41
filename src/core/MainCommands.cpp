// The map panel's popup menu and the object panel's command buttons, wired
// to the tool controller's commands and predicates.
#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <functional>

#include "core/Main.h"
#include "core/Mdi.h"
#include "editing/Commands.h"
#include "mainwindow/ToolIcons.h"

namespace zorvil::core {

// Builds the map's context menu and the object panel's buttons, and sets which menu entries are
// available. Entries made here belong to the menu and call the controller or the window; the
// others are actions borrowed from the main window. popupMapPopup brings the entries' enabled
// states up to date from the editing predicates, and it dereferences the actions stored here, so
// CreatePopupMenu has to run before it.
void TfrmEnv::CreatePopupMenu() {
  popupMap = new QMenu(this);
  popupMap->setObjectName("popupMap");
  popupMap->setToolTipsVisible(true);
  const auto add = [this](const char* name, const char* caption, const char* hint, const QKeySequence& shortcut,
                          std::function<void()> command) {
    QAction* action = popupMap->addAction(QString::fromLatin1(caption));
    action->setObjectName(name);
    action->setToolTip(QString::fromLatin1(hint));
    // Shown beside the entry only: the keys themselves reach the map through the key handlers.
    action->setShortcut(shortcut);
    // With the default window context, P would trigger this action whenever the window is active,
    // ahead of the key handlers.
    action->setShortcutContext(Qt::WidgetShortcut);
    // HasMap is tested when the entry is chosen, not when it is made, so the menu can be built
    // before a map is loaded. Passing this as the context drops the connection when the window is
    // destroyed.
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
      if (HasMap()) command();
    });
    return action;
  };
  piChangeMode = add("piChangeMode", "Move <-> Select", "To switch between modes.", {},
                     [this] { m_controller->Commands().ChangeMode(); });
  piPickDrawObject = add("piPickDrawObject", "Pick object to draw", "To take the selected object for drawing.", {},
                         [this] { m_controller->Commands().PickObjectToDraw(); });
  popupMap->addSeparator();
  piUseObject = add("piUseObject", "Open/Close object", "", {}, [this] { m_controller->Commands().UseObject(); });
  piTilesToNavigator = add("piTilesToNavigator", "Show tiles art in navigator ", "", QKeySequence(Qt::Key_P),
                           [this] { ShowTileInPalette(); });
  popupMap->addSeparator();
  // The entries the Edit menu has too are its command objects.
  piProperties = m_mdi.acProperties;
  popupMap->addAction(piProperties);
  popupMap->addSeparator();
  piCut = m_mdi.acCut;
  piCopy = m_mdi.acCopy;
  piPaste = m_mdi.acPaste;
  piDelete = m_mdi.acDelete;
  // addActions takes no ownership, so the popup does not delete these actions along with itself.
  popupMap->addActions({piCut, piCopy, piPaste, piDelete});
  popupMap->addSeparator();
  piSetEntrance = add("piSetEntrance", "Set entrance here",
                      "The player enters the map here, on this elevation, facing the drawing direction.", {},
                      [this] { SetEntranceHere(); });
  piMapProperties = m_mdi.acMapProperties;
  popupMap->addAction(piMapProperties);

  // The object panel's buttons: rotation around the direction label, and the item list.
  btnRotateLeft = MakePanelButton(ObjectPanel, "btnRotateLeft", "<", "Selected object rotate to left. Use hot key '<'");
  btnRotateRight =
      MakePanelButton(ObjectPanel, "btnRotateRight", ">", "Select object rotate to right. Use hot key '>'");
  btnItemInfo = MakePanelButton(ObjectPanel, "btnItemInfo", "", "Show information items object on map.");
  btnItemInfo->setIcon(m_mdi.InfoIcon());
  // The flag gives the direction: true turns left, false turns right.
  connect(btnRotateLeft, &QToolButton::clicked, this, [this] {
    if (HasMap()) m_controller->Commands().Rotate(true);
  });
  connect(btnRotateRight, &QToolButton::clicked, this, [this] {
    if (HasMap()) m_controller->Commands().Rotate(false);
  });
  connect(btnItemInfo, &QToolButton::clicked, this, [this] {
    if (HasMap()) m_controller->Commands().ItemList();
  });
}

// The parent owns the button, so the returned pointer must not be used once the panel is gone.
QToolButton* TfrmEnv::MakePanelButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(QString::fromLatin1(caption));
  b->setToolTip(QString::fromLatin1(hint));
  b->setAutoRaise(true);
  // Clicks leave the keyboard focus with the map's focus holder.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

void TfrmEnv::popupMapPopup() {
  if (!HasMap()) return;
  const editing::ObjectCommands& c = m_controller->Commands();
  piChangeMode->setEnabled(c.CanChangeMode());
  piPickDrawObject->setEnabled(c.CanPickObjectToDraw());
  piUseObject->setEnabled(c.CanPickObjectToDraw());
  piTilesToNavigator->setEnabled(c.CanShowTileInPalette());
  // Properties, Delete, Cut, Copy and Paste are shared actions, so a state set here also shows
  // wherever else the main window uses them.
  piProperties->setEnabled(c.CanShowProperties());
  piDelete->setEnabled(c.CanDelete());
  piCut->setEnabled(editing::CanCut(&m_doc, View().elevation));
  piCopy->setEnabled(editing::CanCopy(&m_doc, View().elevation));
  // Paste depends on the clipboard as well as the map, so the window tests the clipboard and
  // passes the result in.
  piPaste->setEnabled(editing::CanPaste(&m_doc, ClipboardHasClip()));
}

}  // namespace zorvil::core
