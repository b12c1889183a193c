#include "forms/BookFormOpening.h"

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "app/WindowRule.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"

using tome::ui::OpenOrder;

QWidget* loadAddBookForm() {
    return form<frmAddBook>();
}

QWidget* loadBookDetailForm() {
    frmBookData* detail = form<frmBookData>();
    return detail->unloaded() ? nullptr : detail;
}

void openAddBookForm(QWidget* opener) {
    tome::ui::openChild(opener, loadAddBookForm(), OpenOrder::ShowThenDisable);
}

bool openBookDetailForm(QWidget* opener, const QString& bookNo, const QString& bookName) {
    // The number comes first: the form's loading reads it.
    SelectedBookNo = bookNo;
    QWidget* detail = loadBookDetailForm();
    if (!detail)
        return false;
    detail->setWindowTitle(QStringLiteral("Information - ") + bookName);
    tome::ui::openChild(opener, detail, OpenOrder::DisableThenShow);
    return true;
}
