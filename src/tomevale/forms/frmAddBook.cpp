#include "forms/frmAddBook.h"

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "forms/frmEditName.h"
#include "forms/HandlerGuard.h"
#include "records/BookRecord.h"

#include <QLineEdit>

namespace {

const BookFormTraits kAddBookForm{
    "frmAddBook",
    "Add New Book",
    kAddBookRules,
    "btnSave",
    "&Save",
    false,
    []() -> EditNameDialog* { return form<frmEditNameA>(); },
    false,
    false,
    1,
};

} // namespace

frmAddBook::frmAddBook() : BookForm(kAddBookForm) {
    runGuarded([this] {
        txtBookNo->setText(ProposedBookNo(DbShared()));
        loadPictureList();
        fillReferenceLists();
    });
}

void frmAddBook::afterSave(SaveOutcome outcome) {
    if (outcome == SaveOutcome::Stored)
        close();
}
