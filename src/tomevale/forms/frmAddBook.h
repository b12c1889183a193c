#pragma once

#include "forms/BookForm.h"

namespace tome::forms {

// The window in which the user enters one new book under the proposed
// number.
class frmAddBook : public BookForm {
    Q_OBJECT
public:
    frmAddBook();

protected:
    void afterSave(records::SaveOutcome outcome) override;
};

} // namespace tome::forms
