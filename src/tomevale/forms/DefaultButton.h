#pragma once

#include <QList>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tome::forms {

// Makes `button` the window's default button: Enter presses it anywhere in
// the window but on another button (which Enter presses instead). In the
// multi-line boxes Enter presses it too; Shift+Enter or Ctrl+Enter starts a
// new line there.
void setDefaultButton(QWidget* window, QPushButton* button,
                      const QList<QPlainTextEdit*>& multiLineBoxes = {});

} // namespace tome::forms
