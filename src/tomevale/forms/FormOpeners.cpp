#include "forms/FormOpeners.h"

#include "app/FormRegistry.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"
#include "forms/frmMenu.h"
#include "forms/RefListForm.h"

FormOpeners& formOpeners() {
    static FormOpeners openers = [] {
        FormOpeners o;
        o.addBook = []() -> ChildForm* {
            return form<frmAddBook>();
        };
        o.bookDetail = []() -> ChildForm* {
            frmBookData* detail = form<frmBookData>();
            return detail->unloaded() ? nullptr : detail;
        };
        o.authorList = []() -> ChildForm* {
            return form<frmAuthorList>();
        };
        o.publisherList = []() -> ChildForm* {
            return form<frmPublisherList>();
        };
        o.categoryList = []() -> ChildForm* {
            return form<frmCategoryList>();
        };
        o.helpMenu = []() -> ChildForm* {
            return form<frmMenu>();
        };
        return o;
    }();
    return openers;
}
