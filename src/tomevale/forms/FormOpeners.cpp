#include "forms/FormOpeners.h"

#include "app/FormRegistry.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"

FormOpeners& formOpeners() {
    // The list forms and the help menu join as they are built, for instance:
    // openers.authorList = [] { return form<frmAuthorList>(); };
    static FormOpeners openers = [] {
        FormOpeners o;
        o.addBook = []() -> ChildForm* {
            return form<frmAddBook>();
        };
        o.bookDetail = []() -> ChildForm* {
            frmBookData* detail = form<frmBookData>();
            return detail->unloaded() ? nullptr : detail;
        };
        return o;
    }();
    return openers;
}
