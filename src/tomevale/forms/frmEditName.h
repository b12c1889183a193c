#pragma once

#include "forms/ChildForm.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tome::forms {

// What sets the two rename dialogs apart: their name and their layout.
// Which book form each serves is the book form's own setting.
struct EditNameTraits {
    const char* objectName;
    int clientWidth; // twips
    int clientHeight;
    int labelTop;
    int boxTop;
    int buttonTop;
};

// "Rename Image": gives the picture last chosen in a picture list
// (SelectedImageId) a new title, starting from its current one (ImageTitle).
class EditNameDialog : public ChildForm {
    Q_OBJECT
signals:
    // The new title is stored; the book form refills its list before the
    // dialog hands it back.
    void renamed();

protected:
    explicit EditNameDialog(const EditNameTraits& traits);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnSave_Click();

    QLabel* Label7;
    QLineEdit* txtName;
    QPushButton* btnSave;
    QPushButton* btnCancel;
};

// The add-book form's rename dialog.
class frmEditNameA : public EditNameDialog {
    Q_OBJECT
public:
    frmEditNameA();
};

// The book detail form's rename dialog.
class frmEditNameB : public EditNameDialog {
    Q_OBJECT
public:
    frmEditNameB();
};

} // namespace tome::forms
