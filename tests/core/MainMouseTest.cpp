// Moving around the map: the hand tool, middle-button panning, the arrow
// keys, the pointer texts and the mini map, through the real widgets.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "core/EditorFixture.h"
#include "drawing/Geometry.h"
#include "gamedata/Pal.h"
#include "view/MiniMap.h"

namespace zorvil::core {
namespace {

struct MoveAroundFixture : EditorFixture {
  void SetUp() override {
    EditorFixture::SetUp();
    Open(WriteMap("two.map", TwoElevationMap()));
    ASSERT_NE(mdi->frmEnv, nullptr);
    ASSERT_TRUE(Env().HasMap());
  }

  drawing::Point Scroll() { return {Env().View().scrollX, Env().View().scrollY}; }

  // A mouse event as the panel gets it, with the buttons held.
  static void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }

  // Pixels of the map surface in a colour.
  int CountColour(uint32_t colour) {
    int count = 0;
    for (uint32_t pixel : Env().MapSurface().Pixels()) count += (pixel & drawing::kRgbMask) == colour;
    return count;
  }
};

TEST_F(MoveAroundFixture, HandToolDragsTheMapWithThePointer) {
  QWidget* map = Env().imgMap;
  EXPECT_EQ(map->cursor().shape(), Qt::OpenHandCursor);
  Send(map, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Env().ScreenCursor(), kCursorHandTake);
  Send(map, QEvent::MouseMove, {130, 110}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Scroll(), (drawing::Point{3610, 1550}));
  Send(map, QEvent::MouseMove, {120, 130}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Scroll(), (drawing::Point{3620, 1530}));
  Send(map, QEvent::MouseButtonRelease, {120, 130}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Env().ScreenCursor(), kCursorDefault);
  // Without a button held the pointer only shows where it is.
  Send(map, QEvent::MouseMove, {200, 200}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Scroll(), (drawing::Point{3620, 1530}));
}

TEST_F(MoveAroundFixture, PointerTextsNameTheTileAndHexUnderIt) {
  QTest::mouseMove(Env().imgMap, QPoint(320, 240));
  EXPECT_EQ(Env().PanelText(editing::kTilePanel), "TILE: (50, 49)");
  const drawing::Point hex = drawing::ScreenToHex(320, 240, 3640, 1560);
  EXPECT_EQ(Env().PanelText(editing::kHexPanel),
            QStringLiteral("HEX: %1 (%2, %3)").arg(hex.x + 200 * hex.y).arg(hex.x).arg(hex.y));
  // Beyond the map's edge the numbers run outside the map, signed.
  Env().View().scrollX = -500;
  Env().View().scrollY = -500;
  QTest::mouseMove(Env().imgMap, QPoint(1, 1));
  const drawing::Point tile = drawing::ScreenToTile(1, 1, -500, -500);
  EXPECT_LT(tile.y, 0);
  EXPECT_EQ(Env().PanelText(editing::kTilePanel), QStringLiteral("TILE: (%1, %2)").arg(tile.x).arg(tile.y));
  // Off the map the two panels describe nothing.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Env().imgMap, &leave);
  EXPECT_EQ(Env().PanelText(editing::kTilePanel), "");
  EXPECT_EQ(Env().PanelText(editing::kHexPanel), "");
}

TEST_F(MoveAroundFixture, MiddleButtonPansInAnyToolAndGivesTheToolBack) {
  mdi->toolButtons[editing::kToolSelectObjects]->click();
  ASSERT_EQ(Env().Box().Tool(), editing::kToolSelectObjects);
  QWidget* map = Env().imgMap;
  Send(map, QEvent::MouseButtonPress, {50, 50}, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_TRUE(Env().Box().Panning());
  EXPECT_EQ(Env().Box().Tool(), editing::kToolHand);
  Send(map, QEvent::MouseMove, {40, 70}, Qt::NoButton, Qt::MiddleButton);
  EXPECT_EQ(Scroll(), (drawing::Point{3650, 1540}));
  // A left press while panning is ignored.
  Send(map, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::MiddleButton | Qt::LeftButton);
  EXPECT_FALSE(Env().Controller().Dragging());
  Send(map, QEvent::MouseButtonRelease, {40, 70}, Qt::MiddleButton, Qt::NoButton);
  EXPECT_FALSE(Env().Box().Panning());
  EXPECT_EQ(Env().Box().Tool(), editing::kToolSelectObjects);

  // A pan dragged out of the panel ends at the release out there, in the
  // order the platform delivers it: the panel keeps the mouse while the button
  // is held, and the leave comes after the release.
  Send(map, QEvent::MouseButtonPress, {50, 50}, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_EQ(Env().ScreenCursor(), kCursorDefault);  // the hand cursor only in the hand tool
  Send(map, QEvent::MouseMove, {-30, 70}, Qt::NoButton, Qt::MiddleButton);
  EXPECT_TRUE(Env().Box().Panning());
  Send(map, QEvent::MouseButtonRelease, {-30, 70}, Qt::MiddleButton, Qt::NoButton);
  EXPECT_FALSE(Env().Box().Panning());
  EXPECT_EQ(Env().Box().Tool(), editing::kToolSelectObjects);
  const int redraws = Env().RedrawCount();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(map, &leave);
  EXPECT_EQ(Env().RedrawCount(), redraws + 1);
}

TEST_F(MoveAroundFixture, ArrowKeysScrollAndCtrlScrollsFurther) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    drawing::Point step;
  };
  const Case cases[] = {
      {Qt::Key_Left, Qt::NoModifier, {-32, 0}}, {Qt::Key_Left, Qt::ControlModifier, {-64, 0}},
      {Qt::Key_Right, Qt::NoModifier, {32, 0}}, {Qt::Key_Right, Qt::ControlModifier, {64, 0}},
      {Qt::Key_Up, Qt::NoModifier, {0, -12}},   {Qt::Key_Up, Qt::ControlModifier, {0, -64}},
      {Qt::Key_Down, Qt::NoModifier, {0, 12}},  {Qt::Key_Down, Qt::ControlModifier, {0, 64}},
  };
  for (const Case& c : cases) {
    const drawing::Point before = Scroll();
    QTest::keyClick(Env().KeyControl, c.key, c.modifiers);
    EXPECT_EQ(Scroll(), (drawing::Point{before.x + c.step.x, before.y + c.step.y})) << c.key;
  }
  // The focus holder keeps its one item whatever keys it gets.
  EXPECT_EQ(Env().KeyControl->currentIndex(), 0);
  EXPECT_TRUE(Env().KeyControl->hasFocus() || !Env().isActiveWindow());
  // Keys typed in the preset list go to the map window as well.
  const drawing::Point before = Scroll();
  QTest::keyClick(mdi->PresetObj, Qt::Key_Right);
  EXPECT_EQ(Scroll(), (drawing::Point{before.x + 32, before.y}));
}

TEST_F(MoveAroundFixture, VisibilityButtonsHideAndShowLayers) {
  const uint32_t grass = mdi->Pal()->GetColor(kGrassIndex);
  const int shown = CountColour(grass);
  ASSERT_GT(shown, 1000);
  QToolButton* floor = mdi->VisibilityButton(view::kShowFloor);
  floor->click();
  EXPECT_FALSE(Env().View().visible[view::kShowFloor]);
  EXPECT_EQ(CountColour(grass), 0);
  floor->click();
  EXPECT_EQ(CountColour(grass), shown);

  // H and B toggle the hex grid and the blocker zones, button and flag together.
  QTest::keyClick(Env().KeyControl, Qt::Key_H);
  EXPECT_TRUE(mdi->VisibilityButton(view::kShowHexGrid)->isChecked());
  EXPECT_TRUE(Env().View().visible[view::kShowHexGrid]);
  QTest::keyClick(Env().KeyControl, Qt::Key_H);
  EXPECT_FALSE(mdi->VisibilityButton(view::kShowHexGrid)->isChecked());
  EXPECT_FALSE(Env().View().visible[view::kShowHexGrid]);
  QTest::keyClick(Env().KeyControl, Qt::Key_B);
  EXPECT_TRUE(Env().View().visible[view::kShowSelfBlockZones]);

  // A new map window takes the buttons' states; the markers' order agrees
  // with btnBlockTop from the start.
  floor->click();
  QToolButton* onTop = mdi->VisibilityButton(view::kBlockersOnTop);
  ASSERT_TRUE(onTop->isChecked());
  onTop->click();
  Open(WriteMap("next.map", TwoElevationMap()));
  EXPECT_FALSE(Env().View().visible[view::kShowFloor]);
  EXPECT_TRUE(Env().View().visible[view::kShowSelfBlockZones]);
  EXPECT_FALSE(onTop->isChecked());
  EXPECT_FALSE(Env().View().visible[view::kBlockersOnTop]);
  onTop->click();
  EXPECT_TRUE(Env().View().visible[view::kBlockersOnTop]);
  EXPECT_EQ(CountColour(grass), 0);
}

TEST_F(MoveAroundFixture, ToolButtonsSwitchTheToolAndTheCursor) {
  struct Case {
    editing::ToolMode tool;
    Qt::CursorShape shape;
  };
  const Case cases[] = {{editing::kToolSelectObjects, Qt::CrossCursor},
                        {editing::kToolMoveObjects, Qt::SizeAllCursor},
                        {editing::kToolDrawFloor, Qt::BitmapCursor},
                        {editing::kToolHand, Qt::OpenHandCursor}};
  for (const Case& c : cases) {
    mdi->toolButtons[size_t(c.tool)]->click();
    EXPECT_EQ(Env().Box().Tool(), c.tool);
    EXPECT_EQ(Env().imgMap->cursor().shape(), c.shape);
    EXPECT_TRUE(mdi->toolButtons[size_t(c.tool)]->isChecked());
  }

  // A blocker tool shows its markers and draws their prototype; the group keeps one down at most.
  QToolButton* sai = mdi->blockerButtons[2];
  ASSERT_EQ(sai->objectName(), "btnDrawSAI");
  sai->click();
  EXPECT_TRUE(mdi->VisibilityButton(view::kShowSaiBlockers)->isChecked());
  EXPECT_TRUE(Env().View().visible[view::kShowSaiBlockers]);
  EXPECT_EQ(Env().Box().Tool(), editing::kToolDrawObjects);
  EXPECT_TRUE(mdi->toolButtons[editing::kToolDrawObjects]->isChecked());
  EXPECT_EQ(Env().Edit().pick.tab, 2);
  EXPECT_EQ(Env().Edit().pick.number, 344);
  EXPECT_TRUE(Env().Box().State().blocker >= 0);
  mdi->blockerButtons[0]->click();
  EXPECT_FALSE(sai->isChecked());
  EXPECT_EQ(Env().Edit().pick.number, 128);
  mdi->blockerButtons[0]->click();
  EXPECT_FALSE(Env().Box().State().blocker >= 0);
  EXPECT_EQ(Env().Edit().pick.number, -1);
  EXPECT_EQ(Env().Box().Tool(), editing::kToolDrawObjects);

  // A right press in the draw-objects tool goes to selecting objects and releases a blocker tool.
  sai->click();
  Send(Env().imgMap, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
  Send(Env().imgMap, QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(Env().Box().Tool(), editing::kToolSelectObjects);
  EXPECT_FALSE(sai->isChecked());
  EXPECT_FALSE(Env().Box().State().blocker >= 0);
}

TEST_F(MoveAroundFixture, MiniMapPressesMoveTheViewAndTheElevation) {
  QWidget* mini = Env().imgMiniMap;
  // A press puts the pressed tile's corner under the middle of the map panel.
  const drawing::Point middle{Env().imgMap->width() / 2, Env().imgMap->height() / 2};
  QTest::mouseClick(mini, Qt::LeftButton, {}, QPoint(49, 50));
  EXPECT_EQ(Env().View().ToWorld(middle), drawing::TileToScreen(99 - 49, 50));
  EXPECT_EQ(Env().View().elevation, 0);
  const drawing::Point pressed = Scroll();
  const int redraws = Env().RedrawCount();
  QTest::mouseClick(mini, Qt::LeftButton, {}, QPoint(49, 150));
  EXPECT_EQ(Scroll(), pressed);
  EXPECT_EQ(Env().View().elevation, 1);
  EXPECT_EQ(Env().RedrawCount(), redraws + 1);
  // Elevation 1 is all stone: the grass is gone from the map.
  EXPECT_EQ(CountColour(mdi->Pal()->GetColor(kGrassIndex)), 0);
  // Below the two present elevations a press is ignored.
  QTest::mouseClick(mini, Qt::LeftButton, {}, QPoint(10, 250));
  EXPECT_EQ(Env().View().elevation, 1);
  EXPECT_EQ(Scroll(), pressed);
  // The same place again draws nothing.
  QTest::mouseClick(mini, Qt::LeftButton, {}, QPoint(49, 150));
  EXPECT_EQ(Env().RedrawCount(), redraws + 1);

  // Dragging past the edge keeps to the edge, and the text never leaves the map.
  Send(mini, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Env().View().elevation, 0);
  Send(mini, QEvent::MouseMove, {-40, 30}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Env().PanelText(editing::kTilePanel), "TILE: (99, 30)");
  EXPECT_EQ(Env().View().ToWorld(middle), drawing::TileToScreen(99, 30));
  const drawing::Point edge = Scroll();
  Send(mini, QEvent::MouseButtonRelease, {-40, 30}, Qt::LeftButton, Qt::NoButton);
  Send(mini, QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Scroll(), edge);
  EXPECT_EQ(Env().PanelText(editing::kTilePanel), "TILE: (39, 60)");
}

// A map with elevations 0 and 2 only: the mini map's middle band takes no
// press, and a map without elevation 0 opens on its first elevation.
TEST_F(EditorFixture, TheViewMovesPastAMissingElevation) {
  gamekit::MapBuilder gap(20);
  gap.Flags(0x04).Floor(0, 50, 50, 2).Floor(2, 50, 50, 3);
  Open(WriteMap("gap.map", gap));
  ASSERT_TRUE(Env().HasMap());
  EXPECT_EQ(Env().View().elevation, 0);
  QWidget* mini = Env().imgMiniMap;
  QTest::mouseClick(mini, Qt::LeftButton, {}, QPoint(49, 150));
  EXPECT_EQ(Env().View().elevation, 0);
  QTest::mouseClick(mini, Qt::LeftButton, {}, QPoint(49, 250));
  EXPECT_EQ(Env().View().elevation, 2);
  EXPECT_EQ(Env().MiniMapSurface().Pixel(99 - 50, 250), mdi->Pal()->GetColor(kStoneIndex));

  gamekit::MapBuilder upper(20);
  upper.Flags(0x06).Floor(2, 50, 50, 3);
  Open(WriteMap("upper.map", upper));
  ASSERT_TRUE(Env().HasMap());
  EXPECT_EQ(Env().View().elevation, 2);
}

TEST_F(MoveAroundFixture, MiniMapShowsTheFloorAndTheOutlineOfWhatTheMapShows) {
  const drawing::Surface& mini = Env().MiniMapSurface();
  const uint32_t grass = mdi->Pal()->GetColor(kGrassIndex);
  const uint32_t stone = mdi->Pal()->GetColor(kStoneIndex);
  // Tile (x, y) of elevation e at pixel (99 - x, 100 e + y); column 0 is stone.
  EXPECT_EQ(mini.Pixel(99, 5), stone);
  EXPECT_EQ(mini.Pixel(50, 90), grass);
  EXPECT_EQ(mini.Pixel(50, 150), stone);
  EXPECT_EQ(mini.Pixel(50, 250), 0u);  // no third elevation

  // The locator outlines the area the panel shows, inverted over the floor.
  struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int w() const { return right - left + 1; }
    int h() const { return bottom - top + 1; }
    bool Contains(drawing::Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    bool operator==(const Box&) const = default;
  };
  const auto box = [this] {
    Box b;
    for (const drawing::Point p : Env().LocatorShown())
      b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
    return b;
  };
  const auto outlineDrawn = [&] {
    EXPECT_EQ(Env().LocatorShown(), view::LocatorPixels(Env().View(), Env().imgMap->width(), Env().imgMap->height()));
    for (const drawing::Point p : Env().LocatorShown()) {
      const uint32_t under = (p.x == 99 ? stone : grass) ^ drawing::kRgbMask;
      EXPECT_EQ(mini.Pixel(p.x, p.y), under) << p.x << "," << p.y;
    }
  };
  ASSERT_FALSE(Env().LocatorShown().empty());
  outlineDrawn();
  const Box full = box();
  // The panel's middle lies inside it: a 1,470 x 760 panel shows about 39 x 35 tiles.
  const drawing::Point middle =
      Env().View().TileAt({Env().imgMap->width() / 2, Env().imgMap->height() / 2});
  EXPECT_TRUE(full.Contains({99 - middle.x, middle.y}));

  // Zoomed out one step, the outline is twice as large (where the mini map holds it) and around the same middle.
  const std::vector<uint32_t> before(mini.Pixels().begin(), mini.Pixels().end());
  QTest::keyClick(Env().KeyControl, Qt::Key_Minus, Qt::ControlModifier);
  ASSERT_EQ(Env().CurrentZoom(), (drawing::Zoom{1, 2}));
  outlineDrawn();
  const Box half = box();
  EXPECT_GE(half.w(), std::min(2 * full.w() - 2, view::kMiniMapWidth)) << full.w() << " -> " << half.w();
  EXPECT_GE(half.h(), std::min(2 * full.h() - 2, 100)) << full.h() << " -> " << half.h();
  EXPECT_TRUE(half.Contains({99 - middle.x, middle.y}));
  // Zoomed in to 2 and back to full size, the picture is as it was.
  QTest::keyClick(Env().KeyControl, Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(Env().KeyControl, Qt::Key_Plus, Qt::ControlModifier);
  ASSERT_EQ(Env().CurrentZoom(), (drawing::Zoom{2, 1}));
  outlineDrawn();
  EXPECT_LT(box().w(), full.w());
  EXPECT_GE(box().w(), view::kLeastLocatorSize);
  QTest::keyClick(Env().KeyControl, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(std::vector<uint32_t>(mini.Pixels().begin(), mini.Pixels().end()), before);
  // Scrolled, it follows.
  QTest::keyClick(Env().KeyControl, Qt::Key_Down, Qt::ControlModifier);
  outlineDrawn();
  EXPECT_NE(box(), full);
  QTest::keyClick(Env().KeyControl, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(std::vector<uint32_t>(mini.Pixels().begin(), mini.Pixels().end()), before);

  // At every zoom a press puts the pressed tile's corner under the middle of
  // the map panel, and the outline drawn then holds the pressed pixel.
  const drawing::Point panelMiddle{Env().imgMap->width() / 2, Env().imgMap->height() / 2};
  for (const int key : {Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Minus, Qt::Key_0, Qt::Key_Plus}) {
    QTest::keyClick(Env().KeyControl, key, Qt::ControlModifier);
    QTest::mouseClick(Env().imgMiniMap, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(Env().View().ToWorld(panelMiddle), drawing::TileToScreen(99 - 60, 40)) << key;
    EXPECT_TRUE(box().Contains({60, 40})) << key;
    outlineDrawn();
  }
}

TEST_F(MoveAroundFixture, FoldingTheMiniMapGivesTheInventoryItsRoom) {
  const int inventoryHeight = Env().imgInv->height();
  const drawing::Point scroll = Scroll();
  QTest::mouseClick(Env().lblMM, Qt::LeftButton);
  EXPECT_TRUE(Env().MiniMapFolded());
  EXPECT_EQ(Env().MinimapPanel->height(), 20);
  EXPECT_EQ(Env().InvenPanel->y(), Env().MinimapPanel->y() + 22);
  EXPECT_EQ(Env().InvenPanel->y() + Env().InvenPanel->height(), Env().shp->y() + Env().shp->height());
  EXPECT_EQ(Env().imgInv->height(), inventoryHeight + 303);
  ASSERT_NE(Env().imgInv->SurfaceShown(), nullptr);
  EXPECT_EQ(Env().imgInv->SurfaceShown()->Height(), Env().imgInv->height());
  EXPECT_EQ(LogLines().back(), "Attach DDraw inventory surface ...");
  QTest::mouseClick(Env().lblMM, Qt::LeftButton);
  EXPECT_FALSE(Env().MiniMapFolded());
  EXPECT_EQ(Env().MinimapPanel->height(), 323);
  EXPECT_EQ(Env().imgInv->height(), inventoryHeight);
  EXPECT_EQ(Scroll(), scroll);
}

TEST_F(MoveAroundFixture, KeysReachTheMapWhateverPartOfTheWindowWasClicked) {
  mdi->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
  EXPECT_EQ(QApplication::focusWidget(), Env().KeyControl);
  QWidget* parts[] = {Env().imgMap, Env().imgMiniMap, Env().imgObj, Env().imgInv,   Env().tabc,
                      Env().sb,     Env().sbINV,      Env().sbar,   Env().btnLocal, Env().form};
  for (QWidget* part : parts) {
    QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(3, 3));
    const drawing::Point before = Scroll();
    // Through the window, as the keyboard sends it: to whatever holds the focus.
    QTest::keyClick(mdi->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(Scroll(), (drawing::Point{before.x + 32, before.y})) << part->objectName().toStdString();
  }
}

}  // namespace
}  // namespace zorvil::core
