#include "forms/frmAddBook.h"

#include "app/HandlerGuard.h"
#include "records/BookRecord.h"

#include <QLineEdit>

namespace {

const BookFormTraits kAddBookForm{
    "frmAddBook", "Add New Book", kAddBookRules, "btnSave", "&Save", false,
};

} // namespace

frmAddBook::frmAddBook() : BookForm(kAddBookForm) {
    runGuarded([this] {
        txtBookNo->setText(ProposedBookNo());
        // Pictures filed under this number by an add that was cancelled
        // belong to no book; their files stay where they are.
        ClearLeftPictures(txtBookNo->text());
        fillReferenceLists();
    });
}

void frmAddBook::afterSave(SaveOutcome outcome) {
    if (outcome == SaveOutcome::Stored)
        close();
}
