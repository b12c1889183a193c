#pragma once

#include <QString>

class QWidget;

// How the main window reaches the two book forms.

// Loads the add-book form and hands it back, for the opener to show.
QWidget* loadAddBookForm();
// Loads the detail form for the book in SelectedBookNo and hands it back;
// nothing when the book is gone and the form closed itself while loading.
QWidget* loadBookDetailForm();

// The whole of the main window's part, by the window-opening rule:
// "&Add Book" shows the add-book form, then disables the opener.
void openAddBookForm(QWidget* opener);
// Opening a row: the detail form loads the book of that number, is captioned
// with its name and shown with the opener disabled. When the book is gone
// the opener stays enabled, nothing is shown, and false is returned.
bool openBookDetailForm(QWidget* opener, const QString& bookNo, const QString& bookName);
