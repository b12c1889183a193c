#include "app/OpenForms.h"

#include "forms/BookFormOpening.h"

FormOpeners& formOpeners() {
    // The list forms and the help menu join as they are built, for instance:
    // openers.authorList = [] { return form<frmAuthorList>(); };
    static FormOpeners openers = [] {
        FormOpeners o;
        o.addBook = loadAddBookForm;
        o.bookDetail = loadBookDetailForm;
        return o;
    }();
    return openers;
}
