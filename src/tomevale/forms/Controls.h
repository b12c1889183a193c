#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tome {
class CommonDialog;
}

// The controls the catalogue's windows are built from, each named (its
// objectName is the name the window gives it) and placed.
namespace tome::forms {

// Names a window, gives it its caption, the dialogs' font and the catalogue's
// background colour.
void setUpWindow(QWidget* window, const char* name, const char* caption);

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QRect& place);
QLineEdit* makeLineEdit(QWidget* parent, const char* name, const QRect& place);
// A box of several lines with a vertical scroll bar; Tab leaves it.
QPlainTextEdit* makeTextBox(QWidget* parent, const char* name, const QRect& place);
// A push button that Enter presses while it has the focus.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& place);
// A box the program fills and the user cannot change; Tab never lands on it.
void makeReadOnly(QLineEdit* box);
// Puts `text` into a box unless it holds it already, so that a box left as
// it was keeps its cursor, its scroll position and its undo steps.
void setIfChanged(QLineEdit* box, const QString& text);
void setIfChanged(QPlainTextEdit* box, const QString& text);

// Shows the file dialog for one JPG picture, with no options and no file
// name given; the chosen file's full path, or empty after a cancel.
QString choosePicture(CommonDialog& dialog, QWidget* parent);

} // namespace tome::forms
