#pragma once

#include "forms/BookForm.h"

namespace tome::forms {

// The window that shows one book (the one in SelectedBookNo) and lets the
// user change it, record its lending and delete it. A book that is gone
// closes the window during its loading.
class frmBookData : public BookForm {
    Q_OBJECT
public:
    frmBookData();

protected:
    void afterSave(records::SaveOutcome outcome) override;

private:
    void btnDeleteRecord_Click();
};

} // namespace tome::forms
