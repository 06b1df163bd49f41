/*
 * Shows a read-only, unwrapped text in a tool window that stays on top, replacing the whole text
 * at each ShowText.
 */
#include "mainwindow/Info.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zorvil::mainwindow {

TfrmInfo::TfrmInfo(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("frmInfo");
  setWindowTitle("Items map info");
  resize(325, 416);

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font = Memo->font();
  font.setBold(true);
  Memo->setFont(font);
  // Measured after the bold font is set, so that a tab stop equals eight blanks of the font really
  // shown.
  Memo->setTabStopDistance(8 * Memo->fontMetrics().horizontalAdvance(' '));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo);
}

void TfrmInfo::ShowText(const QString& text) {
  Memo->setPlainText(text);
  show();
  // show does nothing for a window already visible, so raise brings it forward.
  raise();
}

}  // namespace zorvil::mainwindow
