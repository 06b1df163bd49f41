// Zoom and the wheel through the real widgets: Ctrl+wheel zooms around the
// pointer and a click places at the pointer, the keys and the zoom box zoom
// around the middle, and the wheel scrolls the map, never the window around it.
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "core/EditorFixture.h"
#include "drawing/Geometry.h"

namespace zorvil::core {
namespace {

using drawing::Point;
using drawing::Zoom;

struct ZoomFixture : EditorFixture {
  void SetUp() override {
    EditorFixture::SetUp();
    Open(WriteMap("two.map", TwoElevationMap()));
    ASSERT_NE(mdi->frmEnv, nullptr);
    ASSERT_TRUE(Env().HasMap());
  }
  void Wheel(QWidget* widget, QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent event(QPointF(at), widget->mapToGlobal(QPointF(at)), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
  }
  Point Scroll() { return {Env().View().scrollX, Env().View().scrollY}; }
  Point Middle() { return {Env().imgMap->width() / 2, Env().imgMap->height() / 2}; }
  QScrollBar* WindowScroll(Qt::Orientation orientation) {
    auto* area = Env().findChild<QScrollArea*>("scrForm");
    return orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
  }
};

TEST_F(ZoomFixture, CtrlWheelZoomsAroundThePointerAndAClickPlacesThere) {
  Env().tabc->setCurrentIndex(view::kTabScenery);
  QTest::mouseClick(Env().imgObj, Qt::LeftButton, {}, QPoint(45, 40));
  ASSERT_EQ(Env().Box().Tool(), editing::kToolDrawObjects);
  EXPECT_EQ(Env().zoomBox->currentText(), "100%");

  const QPoint pointer(300, 350);
  const Point under = Env().View().ToWorld({pointer.x(), pointer.y()});
  // Toward the user: smaller, one level per notch.
  Wheel(Env().imgMap, pointer, {0, -120}, Qt::ControlModifier);
  EXPECT_EQ(Env().CurrentZoom(), (Zoom{1, 2}));
  Wheel(Env().imgMap, pointer, {0, -240}, Qt::ControlModifier);
  EXPECT_EQ(Env().CurrentZoom(), (Zoom{1, 8}));
  EXPECT_EQ(Env().zoomBox->currentText(), "12.5%");
  // A touchpad's small turns add up to a notch.
  Wheel(Env().imgMap, pointer, {0, 60}, Qt::ControlModifier);
  EXPECT_EQ(Env().CurrentZoom(), (Zoom{1, 8}));
  Wheel(Env().imgMap, pointer, {0, 60}, Qt::ControlModifier);
  EXPECT_EQ(Env().CurrentZoom(), (Zoom{1, 4}));
  EXPECT_EQ(Env().View().ToWorld({pointer.x(), pointer.y()}), under);

  // A click at 1/4 places the object on the hex under the pointer, as the status bar names it.
  const QPoint at(420, 260);
  const Point hex = Env().View().HexAt({at.x(), at.y()});
  QTest::mouseMove(Env().imgMap, at);
  EXPECT_EQ(Env().PanelText(editing::kHexPanel).toStdString(),
            "HEX: " + std::to_string(gamedata::HexNumber(hex.x, hex.y)) + " (" + std::to_string(hex.x) + ", " +
                std::to_string(hex.y) + ")");
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, at);
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 3");
  std::vector<int32_t> hexes;
  Env().Document().Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) { hexes.push_back(r.RawHex()); });
  EXPECT_NE(std::find(hexes.begin(), hexes.end(), gamedata::HexNumber(hex.x, hex.y)), hexes.end());
}

TEST_F(ZoomFixture, KeysAndTheZoomBoxZoomAroundTheMiddle) {
  const Point middle = Middle();
  const Point centre = Env().View().ToWorld(middle);
  struct Step {
    int key;
    Zoom zoom;
  };
  const Step steps[] = {{Qt::Key_Minus, {1, 2}}, {Qt::Key_Minus, {1, 4}}, {Qt::Key_Plus, {1, 2}},
                        {Qt::Key_Equal, {1, 1}}, {Qt::Key_Plus, {2, 1}},  {Qt::Key_Plus, {2, 1}},
                        {Qt::Key_0, {1, 1}}};
  for (const Step& s : steps) {
    QTest::keyClick(Env().KeyControl, Qt::Key(s.key), Qt::ControlModifier);
    EXPECT_EQ(Env().CurrentZoom(), s.zoom) << s.key;
    // The world pixel in the middle stays within a pixel of the picture.
    const Point now = Env().View().ToWorld(middle);
    EXPECT_LE(std::abs(now.x - centre.x), 1) << s.key;
    EXPECT_LE(std::abs(now.y - centre.y), 1) << s.key;
  }
  // The zoom box sets the level as it is chosen.
  Env().zoomBox->setCurrentIndex(0);
  emit Env().zoomBox->activated(0);
  EXPECT_EQ(Env().CurrentZoom(), (Zoom{1, 8}));
  // The public steps the menus call.
  Env().ZoomIn();
  EXPECT_EQ(Env().CurrentZoom(), (Zoom{1, 4}));
  Env().ZoomOut();
  EXPECT_EQ(Env().CurrentZoom(), (Zoom{1, 8}));
  Env().ZoomActual();
  EXPECT_EQ(Env().CurrentZoom(), (Zoom{1, 1}));
  EXPECT_EQ(Env().zoomBox->currentText(), "100%");
}

TEST_F(ZoomFixture, TheWheelScrollsTheMapNotTheWindowAroundIt) {
  // A small main window: the map window's panels no longer fit, its scroll area can scroll.
  mdi->resize(500, 400);
  QApplication::processEvents();
  ASSERT_GT(WindowScroll(Qt::Vertical)->maximum(), 0);
  const int windowY = WindowScroll(Qt::Vertical)->value();
  const int windowX = WindowScroll(Qt::Horizontal)->value();
  const Point start = Scroll();
  // Toward the user: the map moves up, the view further down.
  Wheel(Env().imgMap, {200, 200}, {0, -120});
  EXPECT_EQ(Scroll(), (Point{start.x, start.y + TfrmEnv::kWheelScrollPixels}));
  // Shift: sideways.
  Wheel(Env().imgMap, {200, 200}, {0, -120}, Qt::ShiftModifier);
  EXPECT_EQ(Scroll(), (Point{start.x + TfrmEnv::kWheelScrollPixels, start.y + TfrmEnv::kWheelScrollPixels}));
  // At 1/4 the picture moves by the same pixels: four times the map.
  Env().SetZoom({1, 4}, Middle());
  const Point zoomed = Scroll();
  Wheel(Env().imgMap, {200, 200}, {0, 120});
  EXPECT_EQ(Scroll(), (Point{zoomed.x, zoomed.y - 4 * TfrmEnv::kWheelScrollPixels}));
  // The wheel over the palette and the inventory stays there too.
  Wheel(Env().imgObj, {40, 40}, {0, -120});
  Wheel(Env().imgInv, {40, 40}, {0, -120});
  EXPECT_EQ(WindowScroll(Qt::Vertical)->value(), windowY);
  EXPECT_EQ(WindowScroll(Qt::Horizontal)->value(), windowX);
}

}  // namespace
}  // namespace zorvil::core
