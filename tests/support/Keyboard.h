#pragma once

#include <QStringList>

// The control that has the keyboard focus, by its name: a combo box or a date
// picker rather than the line edit inside it. Empty when nothing has it.
QString focusedControl();

// Presses Tab (or Shift+Tab) on the focused control `presses` times, as a
// keyboard user does, and gives the controls the focus lands on in turn.
QStringList tabWalk(int presses, bool backwards = false);
