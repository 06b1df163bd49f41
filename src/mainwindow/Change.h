#pragma once
// TfmChange: the small dialog that asks for a new item count. Its up-down
// arrows keep the value within 1..32767, but typed text is only checked for
// being a number: 0 and negative numbers pass, and the caller treats 0 like
// a cancel. Every 32-bit amount is shown whole (unsigned) and comes back
// unchanged when OK is pressed without typing.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace zorvil::mainwindow {

class TfmChange : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMinimum = 1;
  static constexpr int kMaximum = 32767;
  static constexpr int kMaxTextLength = 11;

  explicit TfmChange(QWidget* owner = nullptr);

  // Shows the dialog modally with `value`; the value typed when closed with
  // OK, otherwise 0.
  int Ask(int value);

  int InitialValue() const { return m_initial; }
  int ResultValue() const { return m_result; }
  int UpDownPosition() const { return m_position; }

  QLineEdit* edValue = nullptr;
  QToolButton* btnUp = nullptr;  // the two arrows of the up-down control
  QToolButton* btnDown = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The arrows: one step from the typed value (or the last position when the
  // text is no number), kept within 1..32767.
  void Step(int delta);
  // Converts the text into the result; when it is no number the initial value
  // comes back into the edit box and false is returned.
  bool TakeText();

  int m_initial = 1;
  int m_result = 1;
  int m_position = 1;
};

}  // namespace zorvil::mainwindow
