#pragma once

#include <QStringList>

// The control that has the keyboard focus, by its name: a combo box or a date
// picker rather than the line edit inside it. Empty when nothing has it.
QString focusedControl();

// Presses Tab (or Shift+Tab) on the focused control `presses` times, as a
// keyboard user does, and gives the controls the focus lands on in turn.
QStringList tabWalk(int presses, bool backwards = false);

class QWidget;

// Activates a window as the window manager does when the user clicks it:
// the program is told that the window is now the active one. Once the
// program has answered, gives the window that is active; none when the
// activation never arrived. The window must not be the active one already.
QWidget* activateAsClicked(QWidget* window);

// Types as the keyboard does: into the window that has the focus, where its
// own focused control takes the keys.
void typeIntoFocusedWindow(const QString& text);
