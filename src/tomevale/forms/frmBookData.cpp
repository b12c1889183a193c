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

namespace {

const BookFormTraits kBookDataForm{
    "frmBookData",
    "Information",
    kBookDataRules,
    "btnUpdate",
    "&Update",
    true,
    []() -> EditNameDialog* { return form<frmEditNameB>(); },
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
        const std::optional<BookEntry> book = ReadBook(DbShared(), SelectedBookNo);
        if (!book) {
            close();
            return;
        }
        original_ = OriginalValues{book->bookName, book->isbn};
        showEntry(*book);
        setLendControlsEnabled(book->lent);
        loadPictureList();
    });
}

void frmBookData::afterSave(SaveOutcome) {
    // Whatever the save did, the changes made so far are settled.
    btnCancel->setText(QStringLiteral("&Close"));
}

void frmBookData::btnDeleteRecord_Click() {
    runGuarded([this] {
        if (msg::show(QStringLiteral("Are you sure you want to delete this record?"),
                      msg::Icon::Question, msg::Buttons::YesNo) != msg::Answer::Yes)
            return;
        DeleteBook(DbConnection(), txtBookNo->text());
        close();
    });
}
