/*
 * Hands the main window the two book forms from the form registry; the detail form comes back only
 * while it is still open.
 */
#include "forms/BookFormOpening.h"

#include "app/FormRegistry.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"

QWidget* loadAddBookForm() {
    return form<frmAddBook>();
}

QWidget* loadBookDetailForm() {
    frmBookData* detail = form<frmBookData>();
    return detail->unloaded() ? nullptr : detail;
}
