/*
 * Builds the Rename Image dialog from a layout record, one for each of the two book forms; Save
 * writes the box's text as the title of SelectedImageId, copies it to ImageTitle, emits renamed
 * and closes, while Cancel only closes.
 */
#include "forms/frmEditName.h"

#include "app/modVariables.h"
#include "forms/Controls.h"
#include "forms/HandlerGuard.h"
#include "pictures/PictureStore.h"
#include "ui/FocusWrap.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tome::ui;

namespace tome::forms {

namespace {

// The detail form's dialog has everything 120 twips lower.
const EditNameTraits kEditNameA{"frmEditNameA", 4080, 1455, 0, 480, 960};
const EditNameTraits kEditNameB{"frmEditNameB", 4065, 1530, 120, 600, 1080};

} // namespace

// Every coordinate comes from the traits: the second layout puts the label at 120, the box at 600
// and the buttons at 1080 twips, against 0, 480 and 960 for the first.
EditNameDialog::EditNameDialog(const EditNameTraits& traits) {
    setUpWindow(this, traits.objectName, "Rename Image");

    Label7 = makeLabel(this, "Label7", QStringLiteral("Image Name"),
                       twRect(120, traits.labelTop, 1215, 375));
    txtName = makeLineEdit(this, "txtName", twRect(120, traits.boxTop, 3855, 375));
    btnSave = makeButton(this, "btnSave", QStringLiteral("&Save"),
                         twRect(1440, traits.buttonTop, 1215, 375));
    btnSave->setDefault(true);
    btnCancel = makeButton(this, "btnCancel", QStringLiteral("&Cancel"),
                           twRect(2760, traits.buttonTop, 1215, 375));

    QWidget::setTabOrder(txtName, btnSave);
    QWidget::setTabOrder(btnSave, btnCancel);
    installFocusWrap(btnCancel, txtName);

    connect(btnSave, &QPushButton::clicked, this, &EditNameDialog::btnSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);

    makeFixedDialog(this, twSize(traits.clientWidth, traits.clientHeight), false);
    centreOnScreen(this);
    txtName->setText(app::ImageTitle);
    txtName->setFocus();
}

void EditNameDialog::btnSave_Click() {
    runGuarded([this] {
        // The title is taken as the box holds it: blanks, quotes and an
        // empty box included. No record of that number: nothing happens.
        const QString title = txtName->text();
        // A failed rename returns before ImageTitle changes, so the dialog stays open with the
        // typed text.
        if (!tome::pictures::PictureStore(app::DbConnection()).rename(app::SelectedImageId, title))
            return;
        // ImageTitle is updated before renamed is emitted, so whatever the signal runs sees the
        // new title.
        app::ImageTitle = title;
        emit renamed();
        close();
    });
}

// Return and Enter that reach the dialog go through the button's click, so they run the same save
// as a mouse click.
void EditNameDialog::keyPressEvent(QKeyEvent* event) {
    // Enter in the box presses the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnSave->click();
        return;
    }
    ChildForm::keyPressEvent(event);
}

frmEditNameA::frmEditNameA() : EditNameDialog(kEditNameA) {}
frmEditNameB::frmEditNameB() : EditNameDialog(kEditNameB) {}

} // namespace tome::forms
