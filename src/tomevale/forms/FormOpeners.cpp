/*
 * Builds the table of openers the main window calls. Each entry asks the registry for its form;
 * the detail entry hands back no window when the form unloaded itself while loading.
 */
#include "forms/FormOpeners.h"

#include "app/FormRegistry.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"
#include "forms/frmMenu.h"
#include "forms/RefListForm.h"

namespace tome::forms {

FormOpeners& formOpeners() {
    // The table is built once, on the first call, by a lambda that runs on the spot; later calls
    // return the same object, so an entry a test replaces stays replaced.
    static FormOpeners openers = [] {
        FormOpeners o;
        o.addBook = []() -> ChildForm* {
            return app::form<frmAddBook>();
        };
        o.bookDetail = []() -> ChildForm* {
            frmBookData* detail = app::form<frmBookData>();
            return detail->unloaded() ? nullptr : detail;
        };
        o.authorList = []() -> ChildForm* {
            return app::form<frmAuthorList>();
        };
        o.publisherList = []() -> ChildForm* {
            return app::form<frmPublisherList>();
        };
        o.categoryList = []() -> ChildForm* {
            return app::form<frmCategoryList>();
        };
        o.helpMenu = []() -> ChildForm* {
            return app::form<frmMenu>();
        };
        return o;
    }();
    return openers;
}

} // namespace tome::forms
