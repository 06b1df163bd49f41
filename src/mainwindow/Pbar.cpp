/*
 * Shows the progress of a job that counts in an integer of its own. ShowStage sets the texts and
 * range, keeps a pointer to that counter and starts a timer; each tick UpdatePos reads the counter
 * and redraws, and Finish fills the bar and stops the timer at the maximum. The ticks need a
 * running event loop, so a job that blocks it sees no movement.
 */
#include "mainwindow/Pbar.h"

#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

namespace zorvil::mainwindow {

namespace {

constexpr int kClientWidth = 333;
constexpr int kClientHeight = 101;
constexpr int kStripHeight = 29;
const QColor kBackground(233, 233, 243);

}  // namespace

TfrmPBar::TfrmPBar(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmPBar");
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(false);

  lblCaption = new QLabel(this);
  lblCaption->setObjectName("lblCaption");
  QFont captionFont("Arial");
  captionFont.setBold(true);
  captionFont.setPixelSize(13);
  lblCaption->setFont(captionFont);
  lblCaption->setStyleSheet("color: black; background: transparent;");
  lblCaption->setGeometry(10, 6, kClientWidth - 20, kStripHeight - 10);

  lblStatus = new QLabel(this);
  lblStatus->setObjectName("lblStatus");
  lblStatus->setStyleSheet("color: black; background: transparent;");
  lblStatus->setGeometry(14, 38, kClientWidth - 28, 18);

  // A black frame around the bar; the bar itself is drawn in black as well.
  auto* barFrame = new QWidget(this);
  barFrame->setObjectName("pnlBar");
  barFrame->setGeometry(14, 62, kClientWidth - 28, 22);
  barFrame->setStyleSheet("#pnlBar { background: black; }");
  pbar = new QProgressBar(barFrame);
  pbar->setObjectName("pbar");
  // One pixel in on each side leaves the frame's black visible: a frame of 305 by 22 holds a bar
  // of 303 by 20.
  pbar->setGeometry(1, 1, barFrame->width() - 2, barFrame->height() - 2);
  pbar->setRange(0, 100);
  pbar->setTextVisible(false);
  pbar->setStyleSheet(
      "QProgressBar { background: rgb(233, 233, 243); border: none; }"
      "QProgressBar::chunk { background: black; }");

  tm = new QTimer(this);
  tm->setObjectName("tm");
  tm->setInterval(100);
  connect(tm, &QTimer::timeout, this, &TfrmPBar::UpdatePos);

  if (owner != nullptr) {
    // Centres on the owner's top-level window including its frame; without an owner the placement
    // is left to the system.
    const QRect area = owner->window()->frameGeometry();
    move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
  }
  show();
}

void TfrmPBar::ShowStage(const QString& caption, const QString& status, int minimum, int maximum, int* counter) {
  // The text "0" means that the label keeps what it shows, for the caption and the status alike.
  if (caption != "0") lblCaption->setText(caption);
  if (status != "0") lblStatus->setText(status);
  m_minimum = minimum;
  m_maximum = maximum;
  m_finished = false;
  // The pointer is kept and read at every tick, so the counter must outlive the stage, until
  // Finish has stopped the timer.
  m_counter = counter;
  m_position = counter != nullptr ? *counter : minimum;
  ShowPosition();
  // repaint draws at once, so the new stage is visible even if the caller goes straight on
  // working.
  pbar->repaint();
  if (counter != nullptr) *counter = minimum;
  tm->start();
}

void TfrmPBar::UpdatePos() {
  // A stage without a counter has nothing to poll and is shown as finished at the first tick.
  if (m_counter == nullptr) {
    Finish();
    return;
  }
  m_position = *m_counter;
  ShowPosition();
  if (*m_counter >= m_maximum) Finish();
}

void TfrmPBar::Finish() {
  m_position = m_maximum;
  // Set before ShowPosition, which needs it to fill the bar of a stage with an empty range.
  m_finished = true;
  ShowPosition();
  pbar->repaint();
  tm->stop();
}

bool TfrmPBar::Polling() const { return tm->isActive(); }
QString TfrmPBar::CaptionText() const { return lblCaption->text(); }
QString TfrmPBar::StatusText() const { return lblStatus->text(); }

void TfrmPBar::ShowPosition() {
  if (m_maximum > m_minimum) {
    pbar->setRange(m_minimum, m_maximum);
    // A counter that has run past the range is shown at its end: 12 in a range of 5 to 10 shows
    // 10.
    pbar->setValue(std::clamp(m_position, m_minimum, m_maximum));
  } else {
    // An empty range has no steps, and QProgressBar takes 0 to 0 as a busy display. A range of 0
    // to 1 stands in, empty until the stage is finished.
    pbar->setRange(0, 1);
    pbar->setValue(m_finished ? 1 : 0);
  }
}

void TfrmPBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  // The title strip across the top, light at both ends and darker in the middle.
  QLinearGradient strip(0, 0, 0, kStripHeight);
  strip.setColorAt(0.0, QColor(250, 250, 255));
  strip.setColorAt(1.0, QColor(190, 190, 215));
  painter.fillRect(QRect(0, 0, width(), kStripHeight), strip);
  painter.setPen(QPen(QColor(120, 120, 150), 1));
  painter.drawLine(0, kStripHeight - 1, width(), kStripHeight - 1);
  // Shape1: a two-pixel frame around the lower part.
  painter.setPen(QPen(QColor(120, 120, 150), 2));
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on the rectangle's edge, so the inset of one pixel keeps its full width
  // inside the window.
  painter.drawRect(QRect(1, kStripHeight, width() - 2, height() - kStripHeight - 1));
}

}  // namespace zorvil::mainwindow
