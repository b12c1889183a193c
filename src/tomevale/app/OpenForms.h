#pragma once

#include <functional>
#include <QString>

class QWidget;

// How the main window reaches the windows it opens. Each entry creates and
// loads its window (the first use of a form loads it) and hands it back;
// the main window then applies the window-opening rule. An entry that is
// not set, or that gives back no window, makes its button do nothing.
struct FormOpeners {
    // The book detail form for SelectedBookNo; no window when the form
    // closed itself during its load (the book no longer exists).
    std::function<QWidget*()> bookDetail;
    std::function<QWidget*()> addBook;
    std::function<QWidget*()> authorList;
    std::function<QWidget*()> publisherList;
    std::function<QWidget*()> categoryList;
    std::function<QWidget*()> helpMenu;
};

// The program's openers. Tests replace entries to watch the main window.
FormOpeners& formOpeners();
