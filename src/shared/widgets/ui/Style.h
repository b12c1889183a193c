#pragma once

#include <QColor>
#include <QFont>

class QApplication;
class QWidget;

namespace tome::ui {

inline const QColor kBackground(226, 239, 252);

// Calibri 9.75 pt; Carlito, its metric twin, stands in where Calibri is not
// installed.
QFont dialogFont();
// Installs the font substitution and the program-wide font.
void applyApplicationStyle(QApplication& app);
// Paints a window's background in the catalogue's colour.
void setBackground(QWidget* widget, const QColor& colour = kBackground);
// A fixed dialog: no minimise or maximise box, fixed size.
void makeFixedDialog(QWidget* window, const QSize& clientSize, bool inTaskbar);
void centreOnScreen(QWidget* window);
// Centres a window on the window it is kept above (on the screen when it
// has none), kept within the screen.
void centreOnOwner(QWidget* window);

} // namespace tome::ui
