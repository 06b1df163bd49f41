/*
 * Draws the tool bar pictures in code, as shapes on a transparent square, without loading image
 * files. ButtonPicture prepares the pixmap and an antialiased painter, Paint draws the shapes for
 * one ButtonIcon, and the finished pixmap is wrapped in a QIcon. Pen and brush persist on the
 * painter between calls, and later shapes cover earlier ones, so the order of statements within a
 * picture matters. QPixmap needs a living QGuiApplication, so pictures cannot be made during
 * static initialisation.
 */
#include "mainwindow/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zorvil::mainwindow {

namespace {

// The coordinates below are literals for a 24 unit square and are not scaled by this constant;
// raising it alone would leave the pictures in the top left corner of a larger pixmap.
constexpr int kSize = 24;

const QColor kInk(40, 40, 40);
const QColor kGround(120, 150, 80);
const QColor kStone(150, 150, 160);
const QColor kRoofColour(170, 80, 60);

// w and h are full extents around the centre. Diamond(12, 15, 18, 9) gives (12, 10.5), (21, 15),
// (12, 19.5) and (3, 15).
QPolygonF Diamond(qreal cx, qreal cy, qreal w, qreal h) {
  return QPolygonF{{cx, cy - h / 2}, {cx + w / 2, cy}, {cx, cy + h / 2}, {cx - w / 2, cy}};
}

// r is half the width, and the height is 1.6 r. Hexagon(12, 12, 9) spans x 3 to 21 and y 4.8 to
// 19.2, slightly flatter than a regular hexagon.
QPolygonF Hexagon(qreal cx, qreal cy, qreal r) {
  return QPolygonF{{cx - r, cy}, {cx - r / 2, cy - r * 0.8}, {cx + r / 2, cy - r * 0.8},
                   {cx + r, cy}, {cx + r / 2, cy + r * 0.8}, {cx - r / 2, cy + r * 0.8}};
}

// Replaces the painter's pen and brush, so the shape under the pen has to be drawn before this
// call.
void DrawPen(QPainter& p) {
  const QPolygonF body{{5, 21}, {7, 15}, {18, 4}, {22, 8}, {11, 19}};
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(250, 220, 120));
  p.drawPolygon(body);
}

void DrawSelection(QPainter& p) {
  p.setPen(QPen(kInk, 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  // Half coordinates centre the one unit wide line on whole pixels, which keeps it sharp under
  // antialiasing. NoBrush leaves the shape inside the frame visible.
  p.drawRect(QRectF(2.5, 2.5, 19, 19));
}

void DrawHand(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(245, 215, 180));
  QPainterPath hand;
  hand.addRoundedRect(QRectF(6, 10, 12, 11), 3, 3);
  // The four fingers start at x 6, 9, 12 and 15, the outer two 2 units lower. They end at y 13 or
  // 15 and so overlap the palm, which starts at y 10.
  for (int i = 0; i < 4; ++i) hand.addRoundedRect(QRectF(6 + i * 3, 3 + (i == 0 || i == 3 ? 2 : 0), 3, 10), 1.5, 1.5);
  // simplified() turns the overlapping subpaths into one path without crossing edges before it is
  // outlined and filled.
  p.drawPath(hand.simplified());
}

void Paint(QPainter& p, ButtonIcon icon) {
  // There is no default label, so a value without a case draws nothing and its picture stays
  // transparent.
  switch (icon) {
    case ButtonIcon::None:
      break;
    case ButtonIcon::Hand:
      DrawHand(p);
      break;
    case ButtonIcon::Move: {
      p.setPen(QPen(kInk, 2));
      // The lines stop at 3 and 21, inside the arrowheads that reach from 1 to 5 and from 19 to
      // 23, so their ends are covered.
      p.drawLine(QPointF(12, 3), QPointF(12, 21));
      p.drawLine(QPointF(3, 12), QPointF(21, 12));
      p.setBrush(kInk);
      p.drawPolygon(QPolygonF{{12, 1}, {9, 5}, {15, 5}});
      p.drawPolygon(QPolygonF{{12, 23}, {9, 19}, {15, 19}});
      p.drawPolygon(QPolygonF{{1, 12}, {5, 9}, {5, 15}});
      p.drawPolygon(QPolygonF{{23, 12}, {19, 9}, {19, 15}});
      break;
    }
    case ButtonIcon::SelectFloor:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kGround);
      p.drawPolygon(Diamond(12, 15, 18, 9));
      DrawSelection(p);
      break;
    case ButtonIcon::SelectObjects:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(200, 160, 90));
      p.drawRect(QRectF(8, 8, 8, 9));
      DrawSelection(p);
      break;
    case ButtonIcon::SelectRoof:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kRoofColour);
      p.drawPolygon(QPolygonF{{4, 14}, {12, 6}, {20, 14}});
      DrawSelection(p);
      break;
    case ButtonIcon::PenFloor:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kGround);
      p.drawPolygon(Diamond(12, 19, 20, 8));
      DrawPen(p);
      break;
    case ButtonIcon::PenObjects:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(200, 160, 90));
      p.drawRect(QRectF(2, 14, 8, 8));
      DrawPen(p);
      break;
    case ButtonIcon::PenRoof:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kRoofColour);
      p.drawPolygon(QPolygonF{{1, 22}, {7, 15}, {13, 22}});
      DrawPen(p);
      break;
    case ButtonIcon::Floor:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kGround);
      p.drawPolygon(Diamond(12, 13, 22, 12));
      break;
    case ButtonIcon::Roof:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kRoofColour);
      // The outline steps in from the eaves at x 2 and 22 to walls at x 5 and 19, so a single
      // polygon makes the whole house.
      p.drawPolygon(QPolygonF{{2, 14}, {12, 4}, {22, 14}, {19, 14}, {19, 20}, {5, 20}, {5, 14}});
      break;
    case ButtonIcon::Items:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(200, 160, 90));
      p.drawRect(QRectF(5, 9, 14, 11));
      p.drawLine(QPointF(5, 13), QPointF(19, 13));
      break;
    case ButtonIcon::Critters:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(230, 190, 150));
      p.drawEllipse(QRectF(9, 2, 6, 6));
      p.setBrush(QColor(90, 110, 160));
      p.drawRoundedRect(QRectF(7, 9, 10, 13), 3, 3);
      break;
    case ButtonIcon::Scenery:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(120, 80, 40));
      p.drawRect(QRectF(10.5, 14, 3, 8));
      p.setBrush(QColor(60, 140, 60));
      // Painted after the trunk: the crown reaches down to y 16 and hides the trunk's top edge at
      // y 14.
      p.drawEllipse(QRectF(4, 2, 16, 14));
      break;
    case ButtonIcon::Walls:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kStone);
      for (int row = 0; row < 4; ++row) {
        for (int col = -1; col < 3; ++col) {
          // Odd rows shift by half a brick. In row 1, col -1 gives x = -2, which is clamped to 2
          // and drawn 8 wide; col 0 then paints over it from x = 6, leaving a half brick. This
          // relies on painting from left to right.
          const qreal x = 2 + col * 8 + (row % 2) * 4;
          p.drawRect(QRectF(std::max<qreal>(2, x), 4 + row * 4, std::min<qreal>(8, 22 - std::max<qreal>(2, x)), 4)
                         .intersected(QRectF(2, 4, 20, 16)));
        }
      }
      break;
    case ButtonIcon::Misc:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 200, 60));
      // Outer and inner corners alternate clockwise from the top; changing their order would make
      // the star's edges cross.
      p.drawPolygon(QPolygonF{
          {12, 2}, {14.5, 9}, {22, 9}, {16, 13.5}, {18.5, 21}, {12, 16.5}, {5.5, 21}, {8, 13.5}, {2, 9}, {9.5, 9}});
      break;
    case ButtonIcon::ScrollBlock:
      // No brush is set here: the frame stays hollow because a new QPainter starts with NoBrush.
      p.setPen(QPen(QColor(200, 40, 40), 2));
      p.drawRect(QRectF(3, 3, 18, 18));
      p.drawLine(QPointF(7, 12), QPointF(17, 12));
      p.drawLine(QPointF(14, 9), QPointF(17, 12));
      p.drawLine(QPointF(14, 15), QPointF(17, 12));
      break;
    case ButtonIcon::HexBlockZone:
      p.setPen(QPen(kInk, 1));
      // The alpha of 160 out of 255 lets the button's background show through.
      p.setBrush(QColor(220, 60, 60, 160));
      p.drawPolygon(Hexagon(12, 12, 9));
      break;
    case ButtonIcon::BlockTop:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(200, 160, 90));
      p.drawRect(QRectF(3, 9, 12, 12));
      p.setBrush(QColor(220, 60, 60));
      p.drawPolygon(Hexagon(15, 9, 7));
      break;
    case ButtonIcon::RandomDraw:
      p.setPen(QPen(kInk, 1));
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
      p.setBrush(kInk);
      for (const QPointF& dot : {QPointF(8, 8), QPointF(16, 8), QPointF(12, 12), QPointF(8, 16), QPointF(16, 16)}) {
        p.drawEllipse(dot, 1.6, 1.6);
      }
      break;
    case ButtonIcon::Undo: {
      p.setPen(QPen(kInk, 2));
      p.setBrush(Qt::NoBrush);
      // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock. This one
      // starts at the top, (12, 6), and runs 220 degrees clockwise; the arrowhead's base is
      // centred on that starting point.
      p.drawArc(QRectF(5, 6, 14, 13), 90 * 16, -220 * 16);
      p.setBrush(kInk);
      p.drawPolygon(QPolygonF{{4, 6}, {12, 2}, {12, 10}});
      break;
    }
  }
}

}  // namespace

QIcon ButtonPicture(ButtonIcon icon) {
  if (icon == ButtonIcon::None) return {};
  QPixmap pixmap(kSize, kSize);
  // A new pixmap has undefined contents, so it must be filled before anything is painted.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  Paint(painter, icon);
  // Ends painting so that the pixmap is no longer in use by a painter when the icon takes it.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace zorvil::mainwindow
