#pragma once
// TfrmPBar: the borderless progress window shown while a map loads. The
// loader advances a counter owned by the caller; the window polls it every
// 100 ms and moves its bar, so it only needs the loader to let timer events
// through now and then.

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace zorvil::mainwindow {

class TfrmPBar : public QWidget {
  Q_OBJECT

 public:
  // Made visible at once, centred on `owner` and kept on top of it.
  explicit TfrmPBar(QWidget* owner);

  // Starts a stage. A caption or status of "0" leaves that label as it is.
  // The bar takes the range and the counter's present value; then the counter
  // is set to `minimum` and the timer starts. `counter` must outlive the window
  // or the next ShowStage.
  void ShowStage(const QString& caption, const QString& status, int minimum, int maximum, int* counter);
  // Shows the bar full and stops polling.
  void Finish();
  // The timer's poll: the bar follows the counter and finishes at the maximum.
  void UpdatePos();

  // The stage as shown, for the loader's tests.
  QString CaptionText() const;
  QString StatusText() const;
  int Position() const { return m_position; }
  int Minimum() const { return m_minimum; }
  int Maximum() const { return m_maximum; }
  bool Polling() const;

  QLabel* lblCaption = nullptr;
  QLabel* lblStatus = nullptr;
  QProgressBar* pbar = nullptr;
  QTimer* tm = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Shows m_position on the bar. An empty range (maximum not above minimum)
  // is shown as an empty bar, full once finished, rather than Qt's busy bar.
  void ShowPosition();

  int* m_counter = nullptr;
  int m_minimum = 0;
  int m_maximum = 100;
  int m_position = 0;
  bool m_finished = false;
};

}  // namespace zorvil::mainwindow
