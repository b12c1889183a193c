#pragma once

#include <functional>

namespace tome::forms {

class ChildForm;

// How the main window reaches the windows it opens. Each entry creates and
// loads its window (the first use of a form loads it) and hands it back;
// the main window then applies the window-opening rule. An entry that is
// not set, or that gives back no window, makes its button do nothing.
struct FormOpeners {
    // The book detail form for SelectedBookNo; no window when the form
    // closed itself during its load (the book no longer exists).
    std::function<ChildForm*()> bookDetail;
    std::function<ChildForm*()> addBook;
    std::function<ChildForm*()> authorList;
    std::function<ChildForm*()> publisherList;
    std::function<ChildForm*()> categoryList;
    std::function<ChildForm*()> helpMenu;
};

// The program's openers. Tests replace entries to watch the main window.
FormOpeners& formOpeners();

} // namespace tome::forms
