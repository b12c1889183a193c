#pragma once

#include "forms/ChildForm.h"
#include "platform/FileDialog.h"
#include "refs/ReferenceList.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tome::forms {

// What sets the three add dialogs apart.
struct AddRefTraits {
    const char* objectName;
    const char* caption;
    int clientHeight; // twips
    const tome::refs::ReferenceTable& table;
};

// The dialog that adds one record to a reference list: an empty name and a
// name the list already holds are refused, empty boxes get their
// placeholders, the record is stored and the dialog closes. It knows nothing
// of the list form that opened it: that form reloads its list on added().
class AddRefDialog : public ChildForm {
    Q_OBJECT
signals:
    // A record was stored; emitted before the dialog closes.
    void added();

protected:
    explicit AddRefDialog(const AddRefTraits& traits);

private:
    void btnAdd_Click();
    void UpdateDatabase(const tome::refs::ReferenceRecord& record);
    void btnOpen_Click();
    void build();
    tome::refs::ReferenceRecord boxesRecord() const;
    void showRecord(const tome::refs::ReferenceRecord& record);

    const AddRefTraits& traits_;
    tome::refs::ReferenceList list_;

    QLabel* Label2;
    QLineEdit* txtName;
    QLabel* Label1;
    QPlainTextEdit* txtDiscription;
    QPushButton* btnAdd;
    QPushButton* btnCancel;
    // Authors and publishers only; null in the category dialog.
    QLabel* Label3 = nullptr;
    QLineEdit* txtTP = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* txtAddress = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtImage = nullptr;
    QPushButton* btnOpen = nullptr;
    tome::CommonDialog CommonDialog;
};

// "Add New Category".
class frmAddCategory : public AddRefDialog {
    Q_OBJECT
public:
    frmAddCategory();
};

// "Add New Author".
class frmAddAuthor : public AddRefDialog {
    Q_OBJECT
public:
    frmAddAuthor();
};

// "Add New Publisher".
class frmAddPublisher : public AddRefDialog {
    Q_OBJECT
public:
    frmAddPublisher();
};

} // namespace tome::forms
