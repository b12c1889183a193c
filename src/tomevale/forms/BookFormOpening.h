#pragma once

#include <QString>

class QWidget;

// How the main window opens the two book forms (the window-opening rule).

// "&Add Book": shows the add-book form, then disables the opener.
void openAddBookForm(QWidget* opener);

// Opening a row of the book list: the detail form loads the book of that
// number, captioned with its name, and is shown with the opener disabled.
// When the book is gone the form has closed itself during its loading: the
// opener stays enabled, nothing is shown, and false is returned.
bool openBookDetailForm(QWidget* opener, const QString& bookNo, const QString& bookName);
