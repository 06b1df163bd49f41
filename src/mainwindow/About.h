#pragma once
// TAboutBox: the about box, made, shown modally and freed on each click of
// the About button.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zorvil::mainwindow {

// "Vesk Zorvil2 v. " and the four parts of the program version (major, minor,
// release, build; missing or non-numeric parts read as 0) with a final ".":
// "1.2.3" gives "Vesk Zorvil2 v. 1.2.3.0.".
QString ProductNameText(const QString& version);

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  // `version` is the program's version as the build gives it.
  explicit TAboutBox(const QString& version, QWidget* owner = nullptr);

  QLabel* ProductName = nullptr;
  QPlainTextEdit* Credits = nullptr;
  QPlainTextEdit* History = nullptr;
  QPushButton* OKButton = nullptr;
};

}  // namespace zorvil::mainwindow
