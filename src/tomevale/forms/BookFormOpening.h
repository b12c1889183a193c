#pragma once

class QWidget;

// How the main window reaches the two book forms.

// Loads the add-book form and hands it back, for the opener to show.
QWidget* loadAddBookForm();
// Loads the detail form for the book in SelectedBookNo and hands it back;
// nothing when the book is gone and the form closed itself while loading.
QWidget* loadBookDetailForm();
