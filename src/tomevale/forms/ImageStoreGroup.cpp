/*
 * Builds the "Image Store" group of the book forms and runs it. buildImageStore creates the
 * controls in their starting state; ImageStore then wires the load, save and delete buttons and
 * the list's choice signal to handlers, each run under runGuarded. A loaded picture waits in the
 * shared ImageFilePath and ImageTitle until "&Save Image" copies it into the store under a new
 * number and adds its record. Choosing an entry shows its stored picture. The changingList_ flag
 * keeps the list's own refills and removals from counting as choices.
 */
#include "forms/ImageStoreGroup.h"

#include "app/modVariables.h"
#include "FileCopy.h"
#include "forms/Controls.h"
#include "forms/HandlerGuard.h"
#include "forms/PictureList.h"
#include "forms/PicturePlaceholder.h"
#include "forms/PicturePreview.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureLoad.h"
#include "pictures/PictureStore.h"
#include "pictures/Snapshot.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "ui/ListViews.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>

using namespace tome::ui;

namespace tome::forms {

namespace {

// Every button of the group shares one left edge and one size; the callers' tops step by 480
// units, which stacks them in a column.
QPushButton* button(QWidget* group, const char* name, const QString& caption, int top,
                    bool enabled) {
    QPushButton* b = makeButton(group, name, caption, twRect(3240, top, 1335, 375));
    b->setEnabled(enabled);
    return b;
}

} // namespace

ImageStoreControls buildImageStore(QWidget* form) {
    ImageStoreControls c;
    c.GroupBox4 = new QGroupBox(QStringLiteral("Image Store"), form);
    c.GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    c.GroupBox4->setGeometry(twRect(5880, 120, 4815, 6735));

    c.livImage = new PictureList(c.GroupBox4);
    c.livImage->setObjectName(QStringLiteral("livImage"));
    c.livImage->setGeometry(twRect(240, 360, 2895, 2295));
    c.livImage->setRootIsDecorated(false);
    // The list starts without columns; setImageListColumns gives it its two.
    c.livImage->setColumnCount(0);
    setUpListView(c.livImage);
    pickMarkedEntryWithFirstKey(c.livImage);
    // The focus mark spans the row, not just the number, as in the other
    // lists.
    c.livImage->setAllColumnsShowFocus(true);

    c.btnLoadImage = button(c.GroupBox4, "btnLoadImage", QStringLiteral("&Load Image"), 360, true);
    c.btnTakeSanpshot =
        button(c.GroupBox4, "btnTakeSanpshot", QStringLiteral("&Take Snapshot"), 840, true);
    c.btnSaveImage =
        button(c.GroupBox4, "btnSaveImage", QStringLiteral("&Save Image"), 1320, false);
    c.btnRename = button(c.GroupBox4, "btnRename", QStringLiteral("&Rename"), 1800, false);
    c.btnDelete = button(c.GroupBox4, "btnDelete", QStringLiteral("&Delete Image"), 2280, false);

    c.imgLoad = new PicturePreview(c.GroupBox4);
    c.imgLoad->setObjectName(QStringLiteral("imgLoad"));
    c.imgLoad->setGeometry(twRect(240, 2760, 4335, 3735));
    c.imgLoad->setPixmap(picturePlaceholder());

    c.Picture1 = new QLabel(c.GroupBox4);
    c.Picture1->setObjectName(QStringLiteral("Picture1"));
    // The hidden frame label takes exactly the preview's rectangle.
    c.Picture1->setGeometry(c.imgLoad->geometry());
    c.Picture1->setScaledContents(true);
    c.Picture1->hide();
    return c;
}

void setImageListColumns(QTreeWidget* livImage) {
    livImage->setColumnCount(2);
    livImage->setHeaderLabels({QStringLiteral("Image No"), QStringLiteral("Title")});
    livImage->setColumnWidth(0, px(1000));
    // The title column takes whatever the list's current width leaves after the number column, so
    // this has to run once the list has its final size.
    livImage->setColumnWidth(1, livImage->width() - px(1000));
}

namespace pictures = tome::pictures;
namespace msg = tome::msg;

namespace {

// Each call makes a new store over the application's database connection.
pictures::PictureStore pictureStore() {
    return pictures::PictureStore(app::DbConnection());
}

void imageNotFound() {
    msg::show(QStringLiteral("Image not found!"), msg::Icon::Exclamation, msg::Buttons::Ok);
}

} // namespace

ImageStore::ImageStore(QWidget* form, const ImageStoreControls& controls,
                       tome::CommonDialog& dialog, std::function<QString()> bookNo)
    : QObject(form), form_(form), c_(controls), dialog_(dialog), bookNo_(std::move(bookNo)) {
    // Rows are one line each; telling the view so keeps a long list quick.
    c_.livImage->setUniformRowHeights(true);
    c_.livImage->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(c_.btnLoadImage, &QPushButton::clicked, this, &ImageStore::btnLoadImage_Click);
    connect(c_.btnSaveImage, &QPushButton::clicked, this, &ImageStore::btnSaveImage_Click);
    connect(c_.btnDelete, &QPushButton::clicked, this, &ImageStore::btnDelete_Click);
    // The entry highlighted is always the one shown, whatever moved the
    // highlight: the list reports each choice once it is made.
    connect(c_.livImage, &PictureList::chosen, this, [this] {
        // Refills and removals set changingList_, so the selection changes they cause never reload
        // the preview.
        if (!changingList_)
            livImage_ItemSelect();
    });
}

void ImageStore::RefreshList(const QString& bookNo) {
    // The rollback restores the flag's earlier value on every exit, a thrown exception included.
    QScopedValueRollback quiet(changingList_, true);
    QTreeWidget* list = c_.livImage;
    const QTreeWidgetItem* selected = selectedEntry();
    // The number is copied out before clear() deletes the item it came from.
    const QString keep = selected ? selected->text(0) : QString();
    list->clear();

    const std::vector<pictures::PictureEntry> entries = pictureStore().listForBook(bookNo);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(entries.size()));
    QTreeWidgetItem* again = nullptr;
    for (const pictures::PictureEntry& entry : entries) {
        auto* row = new QTreeWidgetItem(QStringList{entry.imageId, entry.imageName});
        // An empty number matches nothing; if the old selection was number 12 and the new records
        // still hold 12, that row is selected again.
        if (!again && !keep.isEmpty() && entry.imageId == keep)
            again = row;
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    // Reselecting while the flag is set reports no choice, so the preview and SelectedImageId stay
    // as they were.
    if (again)
        list->setCurrentItem(again);
}

void ImageStore::btnLoadImage_Click() {
    runGuarded([this] {
        dialog_.Flags = 0;
        dialog_.FileName.clear();
        dialog_.Filter = QStringLiteral("JPG Files (*.jpg)|*.jpg");
        dialog_.ShowOpen(form_);
        const QString path = dialog_.FileName;
        const QString title = dialog_.FileTitle;

        // An empty path means the dialog was cancelled.
        if (!path.isEmpty()) {
            // A file that is no picture is refused before it can wait to be
            // stored; whatever waited before keeps waiting.
            const pictures::LoadedPicture picture = pictures::loadPicture(path, previewSize());
            if (!picture.ok()) {
                msg::show(QStringLiteral("%1 cannot be loaded as a picture.\r\n%2")
                              .arg(title, picture.reason),
                          msg::Icon::Exclamation, msg::Buttons::Ok);
                return;
            }
            // The waiting file and its title live in shared variables, which btnSaveImage_Click
            // reads.
            app::ImageFilePath = path;
            app::ImageTitle = title;
            c_.btnSaveImage->setEnabled(true);
            showPicture(picture.image);
        } else {
            app::ImageFilePath.clear();
            app::ImageTitle.clear();
            // A cancel enables rename and delete, but the check below disables them again when the
            // list is empty.
            setRenameAndDelete(true);
        }
        // Runs after a successful load too: with no entries listed, rename and delete stay off.
        if (c_.livImage->topLevelItemCount() == 0)
            setRenameAndDelete(false);
    });
}

void ImageStore::btnSaveImage_Click() {
    runGuarded([this] {
        // Disabled before anything else so a second press cannot store the same file again; a
        // failed copy returns with it still disabled.
        c_.btnSaveImage->setEnabled(false);
        pictures::PictureStore store = pictureStore();
        // The number is used from here on, whether or not the copy succeeds.
        const QString number = store.takeNumber();
        const QString target = pictures::pictureFile(number);
        try {
            pictures::copyIntoStore(app::ImageFilePath, target);
        } catch (const tome::FileCopyError& error) {
            msg::show(QStringLiteral("The picture could not be stored.\r\n%1")
                          .arg(QString::fromLocal8Bit(error.what())),
                      msg::Icon::Exclamation, msg::Buttons::Ok);
            return;
        }
        // The record is added only after the copy succeeded, and bookNo_ is asked at this moment,
        // so the number the form holds now is used.
        store.add({number, bookNo_(), app::ImageTitle, target});
        // The new row goes at the end of the list and is not selected.
        new QTreeWidgetItem(c_.livImage, QStringList{number, app::ImageTitle});
    });
}

void ImageStore::livImage_ItemSelect() {
    runGuarded([this] {
        showSelectedEntry(pictureStore());
        enableRenameAndDeleteWhileListed();
    });
}

void ImageStore::btnDelete_Click() {
    runGuarded([this] {
        QTreeWidgetItem* entry = selectedEntry();
        if (!entry)
            return;
        // Any answer but Yes leaves the record and the list untouched.
        if (msg::show(QStringLiteral("Are you sure you want to delete the selected image?"),
                      msg::Icon::Question, msg::Buttons::YesNo) != msg::Answer::Yes)
            return;
        pictures::PictureStore store = pictureStore();
        // The record goes first, then its row; removeEntry then selects a neighbour, which the
        // next line shows.
        store.remove(entry->text(0));
        removeEntry(entry);
        c_.btnSaveImage->setEnabled(false);
        showSelectedEntry(store);
        // With the last entry gone, the preview falls back to the default picture.
        if (c_.livImage->topLevelItemCount() == 0)
            showDefaultPicture();
        enableRenameAndDeleteWhileListed();
    });
}

bool ImageStore::hasChosenEntry() const {
    return selectedEntry() != nullptr;
}

void ImageStore::takeSnapshot(const QImage& frame) {
    pictures::saveSnapshot(frame);
    const pictures::LoadedPicture picture =
        pictures::loadPicture(pictures::snapshotFile(), previewSize());
    // The load's reason is thrown as a file copy error before the preview or the save button
    // changes.
    if (!picture.ok())
        throw tome::FileCopyError(picture.reason.toStdString());
    showPicture(picture.image);
    c_.btnSaveImage->setEnabled(true);
}

QTreeWidgetItem* ImageStore::selectedEntry() const {
    const QList<QTreeWidgetItem*> selected = c_.livImage->selectedItems();
    // The list allows one selection, so this is that entry or null.
    return selected.isEmpty() ? nullptr : selected.first();
}

void ImageStore::removeEntry(QTreeWidgetItem* entry) {
    QScopedValueRollback quiet(changingList_, true);
    QTreeWidget* list = c_.livImage;
    const int index = list->indexOfTopLevelItem(entry);
    delete list->takeTopLevelItem(index);
    const int count = list->topLevelItemCount();
    if (count > 0)
        list->setCurrentItem(list->topLevelItem(qMin(index, count - 1)));
}

void ImageStore::showSelectedEntry(const pictures::PictureStore& store) {
    // Each entry without a record is removed, which selects a neighbour, so the loop ends at the
    // first entry that has a record or once the list is empty.
    while (QTreeWidgetItem* entry = selectedEntry()) {
        if (const auto record = store.find(entry->text(0))) {
            showStoredPicture(record->imageLocation);
            app::ImageTitle = record->imageName;
            app::SelectedImageId = record->imageId;
            return;
        }
        imageNotFound();
        removeEntry(entry);
    }
}

void ImageStore::setRenameAndDelete(bool enabled) {
    c_.btnDelete->setEnabled(enabled);
    c_.btnRename->setEnabled(enabled);
}

void ImageStore::enableRenameAndDeleteWhileListed() {
    setRenameAndDelete(c_.livImage->topLevelItemCount() > 0);
}

QSize ImageStore::previewSize() const {
    // The label's size in device pixels: a 200 by 150 preview at a pixel ratio of 2 asks for a 400
    // by 300 picture.
    return c_.imgLoad->size() * c_.imgLoad->devicePixelRatioF();
}

void ImageStore::showPicture(const QImage& image) {
    c_.imgLoad->setPixmap(QPixmap::fromImage(image));
}

void ImageStore::showStoredPicture(const QString& location) {
    const pictures::LoadedPicture picture = pictures::loadStoredPicture(location, previewSize());
    if (picture.ok())
        showPicture(picture.image);
}

void ImageStore::showDefaultPicture() {
    // The default picture is loaded from its file at preview size, like any other picture.
    const pictures::LoadedPicture picture =
        pictures::loadPicture(pictures::defaultBookPicture(), previewSize());
    // Without its default picture the store still shows the one it was
    // built with.
    if (picture.ok())
        showPicture(picture.image);
    else
        c_.imgLoad->setPixmap(picturePlaceholder());
}

} // namespace tome::forms
