#pragma once

#include "forms/ChildForm.h"
#include "platform/FileDialog.h"
#include "refs/ReferenceList.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tome::forms {

class AddRefDialog;

enum class OpenOrder;

// What sets the three list forms apart. The category list has a name and a
// description; the author and publisher lists add contact number, address
// and picture.
struct RefListTraits {
    const char* objectName;
    const char* caption;
    const char* newCaption;       // the button that opens the add dialog
    const char* descriptionLabel; // the label beside txtDiscription
    const tome::refs::ReferenceTable& table;
    // Authors and publishers put the placeholders into the boxes before the
    // record is looked up, so they stay there when it is not found.
    bool placeholdersBeforeLookup;
    OpenOrder addOrder;
    AddRefDialog* (*addDialog)();
};

// The window in which the user keeps one reference list: every name in the
// list, the details of the picked one, Update, Delete of a name no book
// uses, and the add dialog. Every operation reads the name afresh from the
// list's selected entry (empty when none is selected). Closing hands the
// main window back, which reloads its book list.
class RefListForm : public ChildForm {
    Q_OBJECT
public:
    // Appends every name of the list to ListBox; the caller empties it.
    void LoadDetails();
    // Whether no book names `String1`.
    bool EmptyCheck(const QString& String1);

protected:
    explicit RefListForm(const RefListTraits& traits);

private:
    void ListBox_Select();
    void btnUpdate_Click();
    void btnDelete_Click();
    void btnNew_Click();
    void btnLoadImage_Click();
    void btnClear_Click();
    // Empties ListBox and calls LoadDetails; the add dialog asks for it
    // once it has stored a record.
    void reloadList();

    void build();
    QString selectedName() const;
    tome::refs::ReferenceRecord boxesRecord() const;
    void emptyBoxes();
    void setRecordButtonsEnabled(bool enabled);
    void showDefaultPicture();
    void showPicture(const QImage& picture);
    // The picture box's size in device pixels.
    QSize pictureSize() const;

    const RefListTraits& traits_;
    tome::refs::ReferenceList list_;
    // The picture Update stores: empty means the default picture.
    QString ImagePath;

    QListWidget* ListBox;
    QLabel* Label2;
    QLineEdit* txtName;
    QLabel* Label1;
    QPlainTextEdit* txtDiscription;
    QPushButton* btnNew;
    QPushButton* btnUpdate;
    QPushButton* btnDelete;
    // Authors and publishers only; null on the category list.
    QLabel* Label3 = nullptr;
    QLineEdit* txtTP = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* txtAddress = nullptr;
    QLabel* imgImage = nullptr;
    QPushButton* btnLoadImage = nullptr;
    QPushButton* btnClear = nullptr;
    tome::CommonDialog CommonDialog;
};

// The categories ("Categories").
class frmCategoryList : public RefListForm {
    Q_OBJECT
public:
    frmCategoryList();
};

// The authors, translators among them ("Authors").
class frmAuthorList : public RefListForm {
    Q_OBJECT
public:
    frmAuthorList();
};

// The publishers ("Publishers").
class frmPublisherList : public RefListForm {
    Q_OBJECT
public:
    frmPublisherList();
};

} // namespace tome::forms
