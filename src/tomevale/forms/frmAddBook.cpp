/*
 * Builds the book form with the add-book settings, then under runGuarded fills the proposed
 * number, the picture list and the reference lists.
 */
#include "forms/frmAddBook.h"

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "forms/frmEditName.h"
#include "forms/HandlerGuard.h"
#include "records/BookRecord.h"

#include <QLineEdit>

namespace tome::forms {

namespace {

const BookFormTraits kAddBookForm{
    "frmAddBook",
    "Add New Book",
    records::kAddBookRules,
    "btnSave",
    "&Save",
    false,
    []() -> EditNameDialog* { return app::form<frmEditNameA>(); },
    false,
    false,
    1,
};

} // namespace

frmAddBook::frmAddBook() : BookForm(kAddBookForm) {
    runGuarded([this] {
        txtBookNo->setText(records::ProposedBookNo(app::DbShared()));
        loadPictureList();
        fillReferenceLists();
    });
}

// Only a stored book closes the window; any other outcome leaves it open with its entries.
void frmAddBook::afterSave(records::SaveOutcome outcome) {
    if (outcome == records::SaveOutcome::Stored)
        close();
}

} // namespace tome::forms
