/*
 * Builds the book form with the detail settings for the book whose number is in SelectedBookNo,
 * loads that book into the controls, and adds lending and deleting; loading runs under runGuarded.
 */
#include "forms/frmBookData.h"

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "forms/frmEditName.h"
#include "forms/HandlerGuard.h"
#include "platform/MessageBox.h"
#include "records/BookRecord.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace msg = tome::msg;

namespace tome::forms {

namespace {

const BookFormTraits kBookDataForm{
    "frmBookData",
    "Information",
    records::kBookDataRules,
    "btnUpdate",
    "&Update",
    true,
    []() -> EditNameDialog* { return app::form<frmEditNameB>(); },
    true,
    true,
    0,
};

} // namespace

frmBookData::frmBookData() : BookForm(kBookDataForm) {
    // The person and the dates can be changed exactly while the book is
    // marked as lent; their contents stay either way.
    connect(chkLend, &QCheckBox::toggled, this,
            [this](bool checked) { setLendControlsEnabled(checked); });
    connect(btnDeleteRecord, &QPushButton::clicked, this, &frmBookData::btnDeleteRecord_Click);

    runGuarded([this] {
        fillReferenceLists();
        const std::optional<records::BookEntry> book =
            records::ReadBook(app::DbShared(), app::SelectedBookNo);
        // No book of that number: the window closes itself during construction, before any entry
        // is shown.
        if (!book) {
            close();
            return;
        }
        // The stored name and ISBN are kept before the entry is shown in the controls.
        original_ = records::OriginalValues{book->bookName, book->isbn};
        showEntry(*book);
        setLendControlsEnabled(book->lent);
        loadPictureList();
    });
}

void frmBookData::afterSave(records::SaveOutcome) {
    // Whatever the save did, the changes made so far are settled.
    btnCancel->setText(QStringLiteral("&Close"));
}

void frmBookData::btnDeleteRecord_Click() {
    runGuarded([this] {
        // Any answer other than Yes leaves the book untouched.
        if (msg::show(QStringLiteral("Are you sure you want to delete this record?"),
                      msg::Icon::Question, msg::Buttons::YesNo) != msg::Answer::Yes)
            return;
        // The book deleted is the one whose number txtBookNo shows, and the window closes only
        // after the delete returns.
        records::DeleteBook(app::DbConnection(), txtBookNo->text());
        close();
    });
}

} // namespace tome::forms
