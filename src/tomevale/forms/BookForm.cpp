#include "forms/BookForm.h"

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "forms/Controls.h"
#include "forms/DatePicker.h"
#include "forms/DefaultButton.h"
#include "forms/frmEditName.h"
#include "forms/frmPicture.h"
#include "forms/HandlerGuard.h"
#include "forms/PictureList.h"
#include "forms/WindowRule.h"
#include "pictures/PictureStore.h"
#include "records/BookRecord.h"
#include "ui/FocusWrap.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using namespace tome::ui;

namespace tome::forms {

namespace {

// The fields of the general details stand in rows, each label left of its
// field.
constexpr int kLabelLeft = 240;
constexpr int kLabelWidth = 1095;
constexpr int kFieldLeft = 1440;
constexpr int kFieldWidth = 3975;
constexpr int kRowTop = 360;
constexpr int kRowStep = 480;
constexpr int kRowHeight = 315;

// Both groups fill the upper part; what lies below differs per form.
constexpr int kGroupBottom = 120 + 6735;
constexpr int kFormWidth = 5880 + 4815 + 120;

const QDate kFirstDate(2012, 1, 1);
const QDate kLastDate(2100, 12, 31);

QComboBox* nameBox(QWidget* parent, const char* name, int row) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // A name may be picked or typed; what is typed stays exactly as typed.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setGeometry(twRect(kFieldLeft, kRowTop + row * kRowStep, kFieldWidth, kRowHeight));
    return box;
}

DatePicker* datePicker(QWidget* parent, const char* name, const QRect& place) {
    auto* picker = new DatePicker(parent, kFirstDate, kLastDate);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setGeometry(place);
    return picker;
}

void fillNames(QComboBox* box, const QStringList& names) {
    box->addItems(names);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

BookForm::BookForm(const BookFormTraits& traits) : traits_(traits) {
    setUpWindow(this, traits.objectName, traits.caption);

    buildGeneralDetails();
    store_ = buildImageStore(this);
    pictures_ = new ImageStore(this, store_, CommonDialog, [this] { return txtBookNo->text(); });
    connect(store_.btnRename, &QPushButton::clicked, this, &BookForm::btnRename_Click);
    connect(store_.btnTakeSanpshot, &QPushButton::clicked, this, &BookForm::btnTakeSanpshot_Click);
    if (traits.lendGroup)
        buildLendGroup();
    buildButtons();
    setTabOrder();
    setImageListColumns(store_.livImage);

    const int clientHeight =
        traits.lendGroup ? kGroupBottom + 120 + 1335 + 120 : kGroupBottom + 120 + 375 + 120;
    makeFixedDialog(this, twSize(kFormWidth, clientHeight), false);
    centreOnScreen(this);
    txtISBN->setFocus();
}

void BookForm::buildGeneralDetails() {
    GroupBox1 = new QGroupBox(QStringLiteral("Genaral Details"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(twRect(120, 120, 5655, 6735));

    auto rowLabel = [this](const char* name, const QString& caption, int row) {
        return makeLabel(GroupBox1, name, caption,
                         twRect(kLabelLeft, kRowTop + row * kRowStep, kLabelWidth, kRowHeight));
    };
    auto rowField = [](QWidget* field, int row) {
        field->setGeometry(twRect(kFieldLeft, kRowTop + row * kRowStep, kFieldWidth, kRowHeight));
    };

    Label1 = rowLabel("Label1", QStringLiteral("Book No"), 0);
    txtBookNo = new QLineEdit(GroupBox1);
    txtBookNo->setObjectName(QStringLiteral("txtBookNo"));
    txtBookNo->setReadOnly(true);
    // The program fills the number; Tab never lands on it.
    txtBookNo->setFocusPolicy(Qt::ClickFocus);
    rowField(txtBookNo, 0);

    Label2 = rowLabel("Label2", QStringLiteral("ISBN"), 1);
    txtISBN = new QLineEdit(GroupBox1);
    txtISBN->setObjectName(QStringLiteral("txtISBN"));
    rowField(txtISBN, 1);

    Label7 = rowLabel("Label7", QStringLiteral("Book Name"), 2);
    txtBookName = new QLineEdit(GroupBox1);
    txtBookName->setObjectName(QStringLiteral("txtBookName"));
    rowField(txtBookName, 2);

    Label5 = rowLabel("Label5", QStringLiteral("Category"), 3);
    cmbCategory = nameBox(GroupBox1, "cmbCategory", 3);
    Label3 = rowLabel("Label3", QStringLiteral("Author"), 4);
    cmbAuthor = nameBox(GroupBox1, "cmbAuthor", 4);
    Label9 = rowLabel("Label9", QStringLiteral("Translator"), 5);
    cmbTranslator = nameBox(GroupBox1, "cmbTranslator", 5);
    Label4 = rowLabel("Label4", QStringLiteral("Publisher"), 6);
    cmbPublisher = nameBox(GroupBox1, "cmbPublisher", 6);

    Label8 = rowLabel("Label8", QStringLiteral("Notes"), 7);
    txtNotes = new QPlainTextEdit(GroupBox1);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setTabChangesFocus(true);
    // Lines break between words only: breaking "at a word, else anywhere"
    // lays a long run without blanks out again and again, and a note of a
    // million such characters would freeze the window for minutes. A run
    // wider than the box scrolls sideways instead.
    txtNotes->setWordWrapMode(QTextOption::WordWrap);
    txtNotes->setGeometry(twRect(kFieldLeft, kRowTop + 7 * kRowStep, kFieldWidth, 2400));

    chkMine = new QCheckBox(QStringLiteral("T&his Book Is Mine"), GroupBox1);
    chkMine->setObjectName(QStringLiteral("chkMine"));
    chkMine->setGeometry(twRect(kLabelLeft, 6240, 2295, 285));
    chkRead = new QCheckBox(QStringLiteral("&I Read This Book"), GroupBox1);
    chkRead->setObjectName(QStringLiteral("chkRead"));
    chkRead->setGeometry(twRect(2760, 6240, 2295, 285));
}

void BookForm::buildLendGroup() {
    GroupBox2 = new QGroupBox(QStringLiteral("Lend Information"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(twRect(120, kGroupBottom + 120, 9000, 1335));

    chkLend = new QCheckBox(QStringLiteral("Book Len&ded"), GroupBox2);
    chkLend->setObjectName(QStringLiteral("chkLend"));
    chkLend->setGeometry(twRect(240, 300, 1800, 285));

    makeLabel(GroupBox2, "Label10", QStringLiteral("To"), twRect(240, 780, 360, 285));
    txtLendPerson = new QLineEdit(GroupBox2);
    txtLendPerson->setObjectName(QStringLiteral("txtLendPerson"));
    txtLendPerson->setGeometry(twRect(600, 720, 3600, kRowHeight));

    makeLabel(GroupBox2, "Label11", QStringLiteral("Lend Date"), twRect(4560, 300, 1200, 285));
    dtLend = datePicker(GroupBox2, "dtLend", twRect(5880, 240, 2880, kRowHeight));
    makeLabel(GroupBox2, "Label12", QStringLiteral("Recieve Date"), twRect(4560, 780, 1200, 285));
    dtRecive = datePicker(GroupBox2, "dtRecive", twRect(5880, 720, 2880, kRowHeight));

    setLendControlsEnabled(false);
}

void BookForm::buildButtons() {
    const QString saveCaption = QString::fromLatin1(traits_.saveButtonCaption);
    if (traits_.lendGroup) {
        const int top = kGroupBottom + 180;
        saveButton_ =
            makeButton(this, traits_.saveButtonName, saveCaption, twRect(9240, top, 1455, 375));
        btnDeleteRecord = makeButton(this, "btnDeleteRecord", QStringLiteral("D&elete Record"),
                                     twRect(9240, top + 450, 1455, 375));
        btnCancel = makeButton(this, "btnCancel", QStringLiteral("&Cancel"),
                               twRect(9240, top + 900, 1455, 375));
    } else {
        const int top = kGroupBottom + 120;
        Label6 = makeLabel(this, "Label6",
                           QStringLiteral("* 'Book No' is an auto number for identify this book."),
                           twRect(120, top + 45, 6000, 285));
        saveButton_ =
            makeButton(this, traits_.saveButtonName, saveCaption, twRect(8040, top, 1215, 375));
        btnCancel =
            makeButton(this, "btnCancel", QStringLiteral("&Cancel"), twRect(9480, top, 1215, 375));
    }
    // Enter in the notes saves as it does in every other box.
    setDefaultButton(this, saveButton_, {txtNotes});
    connect(saveButton_, &QPushButton::clicked, this, &BookForm::saveClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
}

void BookForm::setTabOrder() {
    QList<QWidget*> order;
    order << txtISBN << txtBookName << cmbCategory << cmbAuthor << cmbTranslator << cmbPublisher
          << txtNotes << chkMine << chkRead << store_.livImage << store_.btnLoadImage
          << store_.btnTakeSanpshot << store_.btnSaveImage << store_.btnRename << store_.btnDelete;
    if (traits_.lendGroup)
        order << chkLend << txtLendPerson << dtLend << dtRecive << saveButton_ << btnDeleteRecord;
    else
        order << saveButton_;
    order << btnCancel << txtBookNo;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    // Tabbing past the last button starts again at the ISBN.
    installFocusWrap(btnCancel, txtISBN);
}

void BookForm::fillReferenceLists() {
    const records::ReferenceNames names = records::LoadReferenceNames(app::DbConnection());
    fillNames(cmbCategory, names.categories);
    // Translators are chosen from the authors' table.
    fillNames(cmbAuthor, names.authors);
    fillNames(cmbTranslator, names.authors);
    fillNames(cmbPublisher, names.publishers);
}

records::BookEntry BookForm::entryFromBoxes() const {
    records::BookEntry entry;
    entry.bookNo = txtBookNo->text();
    entry.isbn = txtISBN->text();
    entry.bookName = txtBookName->text();
    entry.category = cmbCategory->currentText();
    entry.author = cmbAuthor->currentText();
    entry.translator = cmbTranslator->currentText();
    entry.publisher = cmbPublisher->currentText();
    entry.notes = txtNotes->toPlainText();
    entry.mine = chkMine->isChecked();
    entry.read = chkRead->isChecked();
    if (traits_.lendGroup) {
        entry.lent = chkLend->isChecked();
        entry.lendPerson = txtLendPerson->text();
        entry.lendDate = dtLend->storedText();
        entry.reciveDate = dtRecive->storedText();
    }
    return entry;
}

void BookForm::showEntry(const records::BookEntry& entry) {
    txtBookNo->setText(entry.bookNo);
    txtISBN->setText(entry.isbn);
    txtBookName->setText(entry.bookName);
    cmbCategory->setEditText(entry.category);
    cmbAuthor->setEditText(entry.author);
    cmbTranslator->setEditText(entry.translator);
    cmbPublisher->setEditText(entry.publisher);
    if (txtNotes->toPlainText() != entry.notes)
        txtNotes->setPlainText(entry.notes);
    chkMine->setChecked(entry.mine);
    chkRead->setChecked(entry.read);
    if (traits_.lendGroup) {
        chkLend->setChecked(entry.lent);
        txtLendPerson->setText(entry.lendPerson);
        dtLend->showStored(entry.lendDate);
        dtRecive->showStored(entry.reciveDate);
    }
}

void BookForm::focusBookName() {
    txtBookName->setFocus(Qt::OtherFocusReason);
}

void BookForm::setLendControlsEnabled(bool enabled) {
    txtLendPerson->setEnabled(enabled);
    dtLend->setEnabled(enabled);
    dtRecive->setEnabled(enabled);
}

void BookForm::RefreshList() {
    pictures_->RefreshList(traits_.listsSelectedBook ? app::SelectedBookNo : txtBookNo->text());
}

void BookForm::loadPictureList() {
    if (traits_.fillsPictureListOnLoad)
        RefreshList();
    else
        // Pictures filed under this number by an add that was cancelled
        // belong to no book; their files stay where they are.
        tome::pictures::PictureStore(app::DbConnection()).removeForBook(txtBookNo->text());
}

void BookForm::btnRename_Click() {
    runGuarded([this] {
        // Only the picture this list highlights and shows is renamed. With
        // none highlighted, SelectedImageId may still name a picture of
        // the book opened before, which this list does not even show.
        if (!pictures_->hasChosenEntry())
            return;
        EditNameDialog* dialog = traits_.renameDialog();
        // The list shows the new title before the form is handed back.
        connect(dialog, &EditNameDialog::renamed, this, &BookForm::RefreshList);
        openChild(this, dialog, OpenOrder::DisableThenShow);
    });
}

void BookForm::btnTakeSanpshot_Click() {
    runGuarded([this] {
        const QPointer<QWidget> pressed = focusWidget();
        setEnabled(false);
        app::CameraCaller = traits_.cameraCaller;
        // A window closed a moment ago may still wait to be deleted; each
        // opening loads it afresh, and loading starts the camera or warns
        // that there is none.
        if (app::formLoaded<frmPicture>() && app::form<frmPicture>()->unloaded())
            delete app::form<frmPicture>();
        frmPicture* camera = app::form<frmPicture>();
        camera->TargetPicture = store_.Picture1;
        camera->TakeSnapshot = [this](const QImage& frame) {
            pictures_->takeSnapshot(frame);
        };
        camera->centreOn(this);
        openModal(this, camera, OpenOrder::DisableThenShow);
        // After every closing, whatever the window did.
        store_.btnRename->setEnabled(false);
        store_.btnDelete->setEnabled(false);
        if (pressed && pressed->isEnabled())
            pressed->setFocus(Qt::OtherFocusReason);
    });
}

void BookForm::saveClicked() {
    runGuarded([this] {
        records::BookEntry entry = entryFromBoxes();
        const records::SaveOutcome outcome =
            records::SaveBookData(app::DbShared(), entry, traits_.rules, original_, *this);
        // What was stored is the book's own from now on, so that the next
        // save does not take it for another book's.
        if (outcome == records::SaveOutcome::Stored)
            original_ = records::OriginalValues{entry.bookName, entry.isbn};
        afterSave(outcome);
    });
}

} // namespace tome::forms
