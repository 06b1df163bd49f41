#pragma once
// TfrmInfo: the information window that shows the item list of the map as
// plain text. Made once at start-up and reused; closing it only hides it.

#include <QWidget>

class QPlainTextEdit;

namespace zorvil::mainwindow {

class TfrmInfo : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmInfo(QWidget* owner = nullptr);

  // Replaces the memo's text and shows the window without blocking.
  void ShowText(const QString& text);

  QPlainTextEdit* Memo = nullptr;
};

}  // namespace zorvil::mainwindow
