#pragma once

#include "forms/ChildForm.h"
#include "forms/ImageStoreGroup.h"
#include "forms/SaveMessageBoxes.h"
#include "platform/FileDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tome::forms {

class DatePicker;
class EditNameDialog;

// What sets the two book forms apart; everything else about them is shared.
struct BookFormTraits {
    const char* objectName;
    const char* caption;
    records::BookRules rules;
    const char* saveButtonName; // the default button, which runs the save
    const char* saveButtonCaption;
    // The detail form: the "Lend Information" group, and the save, delete and
    // cancel buttons in a column beside it. Otherwise the number note and the
    // save and cancel buttons in a row.
    bool lendGroup;
    // The picture store: both forms file pictures under their number box
    // (the detail form's book, the add-book form's proposed number). They
    // differ in the rename dialog "&Rename" opens, in the book RefreshList
    // lists (the shared SelectedBookNo, or the number box), and in the
    // load: the detail form fills the list, the add-book form removes the
    // records left under its number by an add that was cancelled.
    EditNameDialog* (*renameDialog)();
    bool listsSelectedBook;
    bool fillsPictureListOnLoad;
    // What "&Take Snapshot" puts into CameraCaller.
    qint16 cameraCaller;
};

// The window both book forms are: the general details, the picture store and
// the save through the shared rules. Unloading asks nothing and stores
// nothing; the main window takes control back by the hand-back signal.
class BookForm : public ChildForm, protected SaveMessageBoxes {
    Q_OBJECT
public:
    // Refills the picture list from the picture records of the form's book.
    void RefreshList();

protected:
    explicit BookForm(const BookFormTraits& traits);

    // Offers the names of the category, author, translator and publisher
    // tables in the combo boxes, with nothing picked.
    void fillReferenceLists();
    records::BookEntry entryFromBoxes() const;
    void showEntry(const records::BookEntry& entry) override;
    void focusBookName() override;
    void setLendControlsEnabled(bool enabled);
    // The picture list's part of the form's load.
    void loadPictureList();

    // Runs after each press of the save button, whatever the save did.
    virtual void afterSave(records::SaveOutcome outcome) = 0;

    const BookFormTraits& traits_;
    records::OriginalValues original_;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* txtBookNo;
    QLabel* Label2;
    QLineEdit* txtISBN;
    QLabel* Label7;
    QLineEdit* txtBookName;
    QLabel* Label5;
    QComboBox* cmbCategory;
    QLabel* Label3;
    QComboBox* cmbAuthor;
    QLabel* Label9;
    QComboBox* cmbTranslator;
    QLabel* Label4;
    QComboBox* cmbPublisher;
    QLabel* Label8;
    QPlainTextEdit* txtNotes;
    QCheckBox* chkMine;
    QCheckBox* chkRead;
    ImageStoreControls store_;
    ImageStore* pictures_;
    tome::CommonDialog CommonDialog;

    QPushButton* saveButton_;
    QPushButton* btnCancel;
    // The detail form's own controls; null on the add-book form.
    QPushButton* btnDeleteRecord = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* chkLend = nullptr;
    QLineEdit* txtLendPerson = nullptr;
    DatePicker* dtLend = nullptr;
    DatePicker* dtRecive = nullptr;
    // The add-book form's note on the book number.
    QLabel* Label6 = nullptr;

private:
    void buildGeneralDetails();
    void buildLendGroup();
    void buildButtons();
    void setTabOrder();
    void saveClicked();
    void btnRename_Click();
    void btnTakeSanpshot_Click();
};

} // namespace tome::forms
