/*
 * Builds the about box: a drawn icon, a version line, two read-only texts and an OK button, at
 * fixed positions in a window of fixed size. The constructor does all the work, taking the picture
 * from HexPicture and the version line from ProductNameText. Child widgets belong to the dialog
 * through Qt's parent links and are freed with it.
 */
#include "mainwindow/About.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace zorvil::mainwindow {

namespace {

// A small hex tile for the corner of the box.
QPixmap HexPicture() {
  QPixmap pixmap(48, 48);
  // A new pixmap has undefined content, so it is cleared before the hexagon leaves its corners
  // uncovered.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPolygonF hex{{24, 3}, {43, 14}, {43, 34}, {24, 45}, {5, 34}, {5, 14}};
  painter.setPen(QPen(QColor(120, 157, 175), 2));
  painter.setBrush(QColor(60, 80, 50));
  painter.drawPolygon(hex);
  painter.setPen(QPen(QColor(0, 255, 0), 1));
  painter.drawLine(QPointF(14, 24), QPointF(34, 24));
  painter.drawLine(QPointF(24, 14), QPointF(24, 34));
  return pixmap;
}

const char* const kCredits =
    "Map editor for Cindral 1 and Cindral 2.\n"
    "\n"
    "Program: Vesk\n"
    "Game data formats: as the games write them.\n";

const char* const kHistory =
    "Opens and saves the maps of both games, byte for byte unchanged where nothing was edited.\n"
    "Floor and roof tiles, objects, blockers, hex grid and the mini map of all elevations.\n";

}  // namespace

QString ProductNameText(const QString& version) {
  const QStringList parts = version.split('.');
  QStringList four;
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const uint value = i < parts.size() ? parts[i].toUInt(&ok) : 0;
    // Keeps the low 16 bits of a part, so "1.x.70000" gives "1.0.4464.0": "x" does not parse,
    // 70000 wraps to 4464 and the fourth part is absent. Parts after the fourth are ignored.
    four << QString::number(ok ? value & 0xFFFF : 0);
  }
  return "Vesk Zorvil2 v. " + four.join('.') + ".";
}

TAboutBox::TAboutBox(const QString& version, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  // No layout manages the children, so their rectangles below must be changed together with this
  // size: the text boxes span 16 + 424, leaving a margin of 16 at the right.
  setFixedSize(456, 329);

  auto* picture = new QLabel(this);
  picture->setObjectName("ProgramIcon");
  picture->setPixmap(HexPicture());
  picture->setGeometry(16, 14, 48, 48);

  ProductName = new QLabel(ProductNameText(version), this);
  ProductName->setObjectName("ProductName");
  QFont font("Tahoma");
  font.setBold(true);
  // A size in pixels keeps the text in step with the label's pixel rectangle whatever the screen's
  // DPI.
  font.setPixelSize(16);
  ProductName->setFont(font);
  ProductName->setAlignment(Qt::AlignCenter);
  ProductName->setGeometry(72, 14, 368, 48);

  Credits = new QPlainTextEdit(kCredits, this);
  Credits->setObjectName("Credits");
  Credits->setReadOnly(true);
  Credits->setGeometry(16, 72, 424, 100);
  History = new QPlainTextEdit(kHistory, this);
  History->setObjectName("History");
  History->setReadOnly(true);
  History->setGeometry(16, 180, 424, 100);

  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  OKButton->setGeometry(190, 292, 75, 25);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centres the box in the area free of task bars: with 1920x1040 available, (959, 519) minus
    // (227, 164) puts its corner at (732, 355).
    move(screen->availableGeometry().center() - rect().center());
  }
}

}  // namespace zorvil::mainwindow
