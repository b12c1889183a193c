/*
 * Builds and runs the three reference-list windows from one class, driven by a traits record that
 * names the table, the captions, the add dialog and the opening order. Construction lays out the
 * controls in twips, adds the contact, address and picture controls only for tables with pictures,
 * and then fills the list. Picking an entry loads its record into the boxes and enables the record
 * buttons. A successful Update, a Delete and a stored addition each refill the list, which drops
 * the selection. ImagePath tracks the picture that Update will store, kept in step with the
 * picture box.
 */
#include "forms/RefListForm.h"

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "forms/AddRefDialog.h"
#include "forms/Controls.h"
#include "forms/HandlerGuard.h"
#include "forms/WindowRule.h"
#include "pictures/PictureLoad.h"
#include "platform/MessageBox.h"
#include "ui/FocusWrap.h"
#include "ui/ListViews.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tome::ui;
using tome::refs::ReferenceRecord;
namespace msg = tome::msg;

namespace tome::forms {

namespace {

// Adapts app::form<Dialog>() to the plain function pointer that RefListTraits holds, so each list
// names its own add-dialog type.
template <class Dialog> AddRefDialog* openAddDialog() {
    return app::form<Dialog>();
}

// The fields in order: object name, caption, new-button caption, description label, table,
// placeholders-before-lookup, add-dialog opening order and dialog factory. Only the category list
// keeps completed values out of its boxes and shows its add dialog before it disables itself.
const RefListTraits kCategoryList{
    "frmCategoryList",          "Categories",
    "Add &New Category",        "Discription",
    tome::refs::kCategories,    false,
    OpenOrder::ShowThenDisable, &openAddDialog<frmAddCategory>,
};

const RefListTraits kAuthorList{
    "frmAuthorList",      "Authors", "Add &New Author",          "Notes",
    tome::refs::kAuthors, true,      OpenOrder::DisableThenShow, &openAddDialog<frmAddAuthor>,
};

const RefListTraits kPublisherList{
    "frmPublisherList",         "Publishers",
    "Add &New Publisher",       "Discription",
    tome::refs::kPublishers,    true,
    OpenOrder::DisableThenShow, &openAddDialog<frmAddPublisher>,
};

// Where the controls stand (in twips) on the category list and on the two
// lists with pictures.
struct ListLayout {
    // The window's client size; the rectangles give each control's place.
    int clientWidth, clientHeight;
    QRect list, nameLabel, name, descriptionLabel, description, newButton, update, remove;
};

constexpr ListLayout kCategoryLayout{
    6495,
    3375,
    twRect(120, 120, 2655, 2655),
    twRect(2880, 120, 975, 375),
    twRect(3840, 120, 2535, 375),
    twRect(2880, 600, 975, 375),
    twRect(2880, 960, 3495, 1815),
    twRect(1080, 2880, 1695, 375),
    twRect(4080, 2880, 1095, 375),
    twRect(5280, 2880, 1095, 375),
};

// Wider than the category layout, to leave room for the picture box at x 8280. The description
// sits at y 2280, below two rows that build adds: the contact row at y 600 and the address box
// from y 1080 to 2175.
constexpr ListLayout kPeopleLayout{
    12360,
    4680,
    twRect(120, 120, 3255, 3975),
    twRect(3600, 120, 975, 375),
    twRect(4680, 120, 3495, 375),
    twRect(3600, 2280, 975, 375),
    twRect(4680, 2280, 3495, 1815),
    twRect(1680, 4200, 1695, 375),
    twRect(5880, 4200, 1095, 375),
    twRect(7080, 4200, 1095, 375),
};

// The picture box, to the right of the people layout's fields; pictureSize derives the decoding
// size from it.
constexpr QRect kPictureBox = twRect(8280, 120, 3975, 3975);

} // namespace

frmCategoryList::frmCategoryList() : RefListForm(kCategoryList) {}
frmAuthorList::frmAuthorList() : RefListForm(kAuthorList) {}
frmPublisherList::frmPublisherList() : RefListForm(kPublisherList) {}

// traits_ is a reference, so the traits passed in must outlive the form; the three namespace-scope
// constants above do.
RefListForm::RefListForm(const RefListTraits& traits)
    : traits_(traits), list_(app::DbConnection(), traits.table) {
    setUpWindow(this, traits.objectName, traits.caption);
    build();

    runGuarded([this] {
        ListBox->clear();
        LoadDetails();
    });
    // Only the picture lists have imgImage. They start with the default picture and an empty
    // ImagePath.
    if (imgImage) {
        ImagePath.clear();
        showDefaultPicture();
    }
    ListBox->setFocus();
}

void RefListForm::build() {
    // A table with pictures picks the wider layout and the extra controls. Otherwise txtTP and
    // imgImage stay null, and later code tests them for that.
    const bool people = traits_.table.hasPicture();
    const ListLayout& at = people ? kPeopleLayout : kCategoryLayout;

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setGeometry(at.list);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    setUpListView(ListBox);
    // Every row has one height, so a list of many thousand names lays out
    // at once.
    ListBox->setUniformItemSizes(true);
    connect(ListBox, &QListWidget::itemSelectionChanged, this, &RefListForm::ListBox_Select);
    pickMarkedEntryWithFirstKey(ListBox);

    Label2 = makeLabel(this, "Label2", QStringLiteral("Name"), at.nameLabel);
    txtName = makeLineEdit(this, "txtName", at.name);
    // The name is shown but not typed; it comes only from the picked entry.
    makeReadOnly(txtName);
    Label1 = makeLabel(this, "Label1", QString::fromLatin1(traits_.descriptionLabel),
                       at.descriptionLabel);
    txtDiscription = makeTextBox(this, "txtDiscription", at.description);

    btnNew = makeButton(this, "btnNew", QString::fromLatin1(traits_.newCaption), at.newButton);
    btnUpdate = makeButton(this, "btnUpdate", QStringLiteral("&Update"), at.update);
    btnDelete = makeButton(this, "btnDelete", QStringLiteral("&Delete"), at.remove);
    connect(btnNew, &QPushButton::clicked, this, &RefListForm::btnNew_Click);
    connect(btnUpdate, &QPushButton::clicked, this, &RefListForm::btnUpdate_Click);
    connect(btnDelete, &QPushButton::clicked, this, &RefListForm::btnDelete_Click);

    QList<QWidget*> order;
    if (people) {
        Label3 =
            makeLabel(this, "Label3", QStringLiteral("Contact No"), twRect(3600, 600, 975, 375));
        txtTP = makeLineEdit(this, "txtTP", twRect(4680, 600, 3495, 375));
        Label4 = makeLabel(this, "Label4", QStringLiteral("Address"), twRect(3600, 1080, 975, 375));
        txtAddress = makeTextBox(this, "txtAddress", twRect(4680, 1080, 3495, 1095));
        imgImage = new QLabel(this);
        imgImage->setObjectName(QStringLiteral("imgImage"));
        imgImage->setGeometry(kPictureBox);
        imgImage->setScaledContents(true);
        btnLoadImage = makeButton(this, "btnLoadImage", QStringLiteral("&Load Image"),
                                  twRect(9000, 4200, 1575, 375));
        btnClear =
            makeButton(this, "btnClear", QStringLiteral("&Clear"), twRect(10680, 4200, 1575, 375));
        connect(btnLoadImage, &QPushButton::clicked, this, &RefListForm::btnLoadImage_Click);
        connect(btnClear, &QPushButton::clicked, this, &RefListForm::btnClear_Click);
        order << ListBox << btnNew << txtTP << txtAddress << txtDiscription << btnUpdate
              << btnDelete << btnLoadImage << btnClear << txtName;
        // Tabbing past the last button starts again at the list, so the
        // read-only name is skipped.
        installFocusWrap(btnClear, ListBox);
    } else {
        // On the category list the description follows the list directly, ahead of the buttons.
        order << ListBox << txtDiscription << btnNew << btnUpdate << btnDelete << txtName;
        installFocusWrap(btnDelete, ListBox);
    }
    // Chains consecutive pairs: for A, B, C it puts A before B, then B before C.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    // Nothing is picked yet, so Update, Delete and the picture buttons start disabled.
    setRecordButtonsEnabled(false);

    makeFixedDialog(this, twSize(at.clientWidth, at.clientHeight), false);
    centreOnScreen(this);
}

void RefListForm::LoadDetails() {
    ListBox->addItems(list_.names());
}

bool RefListForm::EmptyCheck(const QString& String1) {
    return !list_.inUse(String1);
}

void RefListForm::reloadList() {
    runGuarded([this] {
        ListBox->clear();
        LoadDetails();
    });
}

// The list allows a single selection, so the first selected item is the only one. The result is an
// empty string when nothing is selected.
QString RefListForm::selectedName() const {
    const QList<QListWidgetItem*> selected = ListBox->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// The picture buttons are null on the category list, which is why each button is tested for null.
void RefListForm::setRecordButtonsEnabled(bool enabled) {
    for (QPushButton* button : {btnUpdate, btnDelete, btnLoadImage, btnClear}) {
        if (button)
            button->setEnabled(enabled);
    }
}

// For example, a box 200 pixels wide on a screen with ratio 1.5 asks for 300 pixels.
QSize RefListForm::pictureSize() const {
    // Decoded for the screen's pixels, so that a high-density screen shows
    // the picture sharp rather than enlarged from a smaller decoding.
    return kPictureBox.size() * imgImage->devicePixelRatioF();
}

// A null image empties the box rather than showing a blank pixmap.
void RefListForm::showPicture(const QImage& picture) {
    if (picture.isNull())
        imgImage->clear();
    else
        imgImage->setPixmap(QPixmap::fromImage(picture));
}

// The table's default picture, decoded at the box's size. If that load yields a null image, the
// box is emptied.
void RefListForm::showDefaultPicture() {
    showPicture(
        tome::pictures::loadPicture(tome::refs::defaultPicturePath(traits_.table), pictureSize())
            .image);
}

// On the category list only the name and description are set; the other fields keep their
// defaults.
ReferenceRecord RefListForm::boxesRecord() const {
    ReferenceRecord record;
    record.name = txtName->text();
    record.description = txtDiscription->toPlainText();
    if (txtTP) {
        record.tp = txtTP->text();
        record.address = txtAddress->toPlainText();
        record.picture = ImagePath;
    }
    return record;
}

// On the picture lists, also goes back to the default picture with ImagePath empty, as on opening.
void RefListForm::emptyBoxes() {
    txtName->clear();
    txtDiscription->clear();
    if (txtTP) {
        txtTP->clear();
        txtAddress->clear();
        ImagePath.clear();
        showDefaultPicture();
    }
}

void RefListForm::ListBox_Select() {
    // Emptying the list takes the selection away: nothing is picked then.
    if (ListBox->selectedItems().isEmpty())
        return;
    runGuarded([this] {
        const QString name = selectedName();
        const auto record = list_.read(name);
        // A name that is not found leaves the boxes as they were and the buttons unchanged.
        if (!record)
            return;
        txtName->setText(name);
        txtDiscription->setPlainText(record->description);
        if (txtTP) {
            txtTP->setText(record->tp);
            txtAddress->setPlainText(record->address);
            if (record->picture.isEmpty()) {
                // No picture named: an empty box, and Update stores the
                // default picture.
                imgImage->clear();
                ImagePath.clear();
            } else {
                const QImage picture =
                    tome::pictures::loadPicture(record->picture, pictureSize()).image;
                if (picture.isNull()) {
                    // Moved, deleted or no picture at all: the default shows
                    // and is what Update then stores.
                    showDefaultPicture();
                    ImagePath = tome::refs::defaultPicturePath(traits_.table);
                } else {
                    showPicture(picture);
                    ImagePath = record->picture;
                }
            }
        }
        // Only a record that was actually read enables Update, Delete and the picture buttons.
        setRecordButtonsEnabled(true);
    });
}

void RefListForm::btnUpdate_Click() {
    runGuarded([this] {
        // txtName is set only by picking an entry and is cleared by emptyBoxes. An empty name
        // therefore means nothing has been picked since the last reset.
        if (txtName->text().isEmpty()) {
            msg::show(QString::fromLatin1(traits_.table.noNameOnUpdate), msg::Icon::Exclamation,
                      msg::Buttons::Ok);
            return;
        }
        ReferenceRecord record = boxesRecord();
        // completeRecord may change the record's fields before the record is written.
        tome::refs::completeRecord(traits_.table, record);
        // On the picture lists, the completed values go back into the boxes and ImagePath before
        // the write. The category list leaves its boxes as typed.
        if (traits_.placeholdersBeforeLookup) {
            setIfChanged(txtTP, record.tp);
            setIfChanged(txtAddress, record.address);
            setIfChanged(txtDiscription, record.description);
            ImagePath = record.picture;
        }
        // The row is found by the entry selected in the list, never by the
        // name box: with no entry selected nothing is found and nothing
        // changes.
        if (!list_.rewrite(selectedName(), record))
            return;
        // Clearing the list drops the selection, so the buttons are disabled to match.
        // ListBox_Select ignores that selection change.
        emptyBoxes();
        ListBox->clear();
        LoadDetails();
        msg::show(QString::fromLatin1(traits_.table.updated), msg::Icon::Information,
                  msg::Buttons::Ok);
        setRecordButtonsEnabled(false);
    });
}

void RefListForm::btnDelete_Click() {
    runGuarded([this] {
        // A name that some book uses is refused before the question is asked.
        if (!EmptyCheck(selectedName())) {
            msg::show(QString::fromLatin1(traits_.table.deleteRefused), msg::Icon::Exclamation,
                      msg::Buttons::Ok);
            return;
        }
        // Only an answer of Yes deletes.
        if (msg::show(QString::fromLatin1(traits_.table.deleteQuestion), msg::Icon::Question,
                      msg::Buttons::YesNo) != msg::Answer::Yes)
            return;
        // The record's picture file stays where it is.
        list_.remove(selectedName());
        // The boxes, list and buttons are reset as after Update, since the picked record is gone.
        emptyBoxes();
        ListBox->clear();
        LoadDetails();
        setRecordButtonsEnabled(false);
    });
}

void RefListForm::btnNew_Click() {
    runGuarded([this] {
        // The traits' factory supplies the dialog for this list.
        AddRefDialog* dialog = traits_.addDialog();
        // UniqueConnection keeps reloadList from being connected twice if the factory hands back
        // the same dialog on a later press.
        connect(dialog, &AddRefDialog::added, this, &RefListForm::reloadList, Qt::UniqueConnection);
        // The list window is disabled either before or after the dialog shows, as traits_.addOrder
        // says.
        openChild(this, dialog, traits_.addOrder);
    });
}

void RefListForm::btnLoadImage_Click() {
    runGuarded([this] {
        // An empty name means no file was chosen, and nothing changes.
        const QString chosen = choosePicture(CommonDialog, this);
        if (chosen.isEmpty())
            return;
        const tome::pictures::LoadedPicture picture =
            tome::pictures::loadPicture(chosen, pictureSize());
        if (!picture.ok()) {
            // The record keeps the picture it shows.
            msg::show(QStringLiteral("%1 cannot be shown as a picture. %2\r\n"
                                     "Please choose a JPG picture.")
                          .arg(chosen, picture.reason),
                      msg::Icon::Exclamation, msg::Buttons::Ok);
            return;
        }
        // ImagePath changes only after a successful load, so it names the picture now shown.
        // Nothing is stored until Update.
        showPicture(picture.image);
        ImagePath = chosen;
    });
}

void RefListForm::btnClear_Click() {
    runGuarded([this] {
        // An empty ImagePath stands for the default picture. As with Load Image, nothing is
        // written until Update.
        ImagePath.clear();
        showDefaultPicture();
    });
}

} // namespace tome::forms
