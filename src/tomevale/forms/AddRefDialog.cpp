/*
 * Builds the three add dialogs from one class, each subclass passing a namespace-level traits
 * record: object name, caption, client height in twips and table. build lays out name and
 * description boxes; when the table keeps pictures, it adds contact, address and image boxes and a
 * browse button. Add refuses an empty name, collects the boxes into a record, completes it and
 * shows the result back. It then refuses a name the list already holds, or inserts the record,
 * emits added and closes.
 */
#include "forms/AddRefDialog.h"

#include "app/modVariables.h"
#include "forms/Controls.h"
#include "forms/DefaultButton.h"
#include "forms/HandlerGuard.h"
#include "platform/MessageBox.h"
#include "ui/FocusWrap.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tome::ui;
using tome::refs::ReferenceRecord;
namespace msg = tome::msg;

namespace tome::forms {

namespace {

// traits_ holds a reference, so these records stay for the program's life at namespace scope.
// Client heights are 3375 for categories, 5100 for authors and 5130 for publishers.
const AddRefTraits kAddCategory{"frmAddCategory", "Add New Category", 3375,
                                tome::refs::kCategories};
const AddRefTraits kAddAuthor{"frmAddAuthor", "Add New Author", 5100, tome::refs::kAuthors};
const AddRefTraits kAddPublisher{"frmAddPublisher", "Add New Publisher", 5130,
                                 tome::refs::kPublishers};

} // namespace

frmAddCategory::frmAddCategory() : AddRefDialog(kAddCategory) {}
frmAddAuthor::frmAddAuthor() : AddRefDialog(kAddAuthor) {}
frmAddPublisher::frmAddPublisher() : AddRefDialog(kAddPublisher) {}

AddRefDialog::AddRefDialog(const AddRefTraits& traits)
    : traits_(traits), list_(app::DbConnection(), traits.table) {
    setUpWindow(this, traits.objectName, traits.caption);
    // build creates txtName, so it must run before the focus call.
    build();
    txtName->setFocus();
}

void AddRefDialog::build() {
    // A table with pictures gets the wider 4800-twip layout with the extra boxes; others get 3720.
    const bool people = traits_.table.hasPicture();
    QList<QWidget*> order;
    QList<QPlainTextEdit*> multiLine;
    Label2 = makeLabel(this, "Label2", QStringLiteral("Name"), twRect(120, 120, 975, 375));
    if (people) {
        txtName = makeLineEdit(this, "txtName", twRect(1200, 120, 3495, 375));
        Label3 =
            makeLabel(this, "Label3", QStringLiteral("Contact No"), twRect(120, 600, 975, 375));
        txtTP = makeLineEdit(this, "txtTP", twRect(1200, 600, 3495, 375));
        Label4 = makeLabel(this, "Label4", QStringLiteral("Address"), twRect(120, 1080, 975, 375));
        txtAddress = makeTextBox(this, "txtAddress", twRect(1200, 1080, 3495, 1095));
        Label1 =
            makeLabel(this, "Label1", QStringLiteral("Discription"), twRect(120, 2280, 975, 375));
        txtDiscription = makeTextBox(this, "txtDiscription", twRect(1200, 2280, 3495, 1815));
        Label5 = makeLabel(this, "Label5", QStringLiteral("Image"), twRect(120, 4200, 975, 375));
        txtImage = makeLineEdit(this, "txtImage", twRect(1200, 4200, 3015, 375));
        btnOpen = makeButton(this, "btnOpen", QStringLiteral("..."), twRect(4320, 4200, 375, 375));
        QFont bold = dialogFont();
        bold.setPointSize(12);
        bold.setBold(true);
        btnOpen->setFont(bold);
        connect(btnOpen, &QPushButton::clicked, this, &AddRefDialog::btnOpen_Click);
        btnAdd = makeButton(this, "btnAdd", QStringLiteral("&Add"), twRect(2400, 4680, 1095, 375));
        btnCancel =
            makeButton(this, "btnCancel", QStringLiteral("&Cancel"), twRect(3600, 4680, 1095, 375));
        order << txtName << txtTP << txtAddress << txtDiscription << txtImage << btnOpen;
        multiLine << txtAddress << txtDiscription;
    } else {
        txtName = makeLineEdit(this, "txtName", twRect(1080, 120, 2535, 375));
        Label1 =
            makeLabel(this, "Label1", QStringLiteral("Discription"), twRect(120, 600, 975, 375));
        txtDiscription = makeTextBox(this, "txtDiscription", twRect(120, 960, 3495, 1815));
        btnAdd = makeButton(this, "btnAdd", QStringLiteral("&Add"), twRect(1320, 2880, 1095, 375));
        btnCancel =
            makeButton(this, "btnCancel", QStringLiteral("&Cancel"), twRect(2520, 2880, 1095, 375));
        order << txtName << txtDiscription;
        multiLine << txtDiscription;
    }
    order << btnAdd << btnCancel;
    // Chains each widget to the next. For a category that gives name, description, Add, Cancel.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    // Tabbing past Cancel goes back to the name box.
    installFocusWrap(btnCancel, txtName);
    setDefaultButton(this, btnAdd, multiLine);
    connect(btnAdd, &QPushButton::clicked, this, &AddRefDialog::btnAdd_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);

    // Height comes from the traits, since the author and publisher heights differ even with one
    // layout.
    makeFixedDialog(this, twSize(people ? 4800 : 3720, traits_.clientHeight), false);
    centreOnScreen(this);
}

ReferenceRecord AddRefDialog::boxesRecord() const {
    ReferenceRecord record;
    record.name = txtName->text();
    record.description = txtDiscription->toPlainText();
    // txtTP is created only in the picture layout, so it tells which boxes exist.
    if (txtTP) {
        record.tp = txtTP->text();
        record.address = txtAddress->toPlainText();
        record.picture = txtImage->text();
    }
    return record;
}

void AddRefDialog::showRecord(const ReferenceRecord& record) {
    // The name box is not rewritten; only the boxes that completion may fill are. setIfChanged is
    // used for the multi-line boxes.
    setIfChanged(txtDiscription, record.description);
    if (txtTP) {
        txtTP->setText(record.tp);
        setIfChanged(txtAddress, record.address);
        txtImage->setText(record.picture);
    }
}

void AddRefDialog::btnAdd_Click() {
    runGuarded([this] {
        // Nothing at all typed: refused before any placeholder goes in. A
        // name of blanks is a name.
        if (txtName->text().isEmpty()) {
            // Each table supplies its own message for a missing name.
            msg::show(QString::fromLatin1(traits_.table.noNameOnAdd), msg::Icon::Exclamation,
                      msg::Buttons::Ok);
            txtName->setFocus();
            return;
        }
        ReferenceRecord record = boxesRecord();
        tome::refs::completeRecord(traits_.table, record);
        // The placeholders stay in the boxes whatever follows.
        showRecord(record);
        // The check uses the record's name after completion.
        if (list_.exists(record.name)) {
            msg::show(record.name + QStringLiteral(" already in the database. Please enter "
                                                   "another name."),
                      msg::Icon::Exclamation, msg::Buttons::Ok);
            txtName->setFocus();
            return;
        }
        UpdateDatabase(record);
    });
}

void AddRefDialog::UpdateDatabase(const ReferenceRecord& record) {
    // The picture is stored by its path where it lies; no file is copied.
    list_.insert(record);
    // Emitted before close, so the opener reloads its list while the dialog still exists.
    emit added();
    close();
}

void AddRefDialog::btnOpen_Click() {
    runGuarded([this] {
        // A cancel empties the box; the Add then stores the default picture.
        txtImage->setText(choosePicture(CommonDialog, this));
    });
}

} // namespace tome::forms
