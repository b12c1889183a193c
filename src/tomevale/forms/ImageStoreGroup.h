#pragma once

#include <functional>
#include <QObject>
#include <QString>

class QGroupBox;
class QImage;
class QTreeWidgetItem;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace tome {
class CommonDialog;
namespace pictures {
class PictureStore;
}
} // namespace tome

namespace tome::forms {

class PictureList;

// The "Image Store" group that both book forms carry, built in its design
// state: an empty picture list, the load and snapshot buttons enabled, the
// save, rename and delete buttons disabled, and the placeholder picture.
struct ImageStoreControls {
    QGroupBox* GroupBox4 = nullptr;
    PictureList* livImage = nullptr;
    QPushButton* btnLoadImage = nullptr;
    QPushButton* btnTakeSanpshot = nullptr;
    QPushButton* btnSaveImage = nullptr;
    QPushButton* btnRename = nullptr;
    QPushButton* btnDelete = nullptr;
    QLabel* imgLoad = nullptr;
    QLabel* Picture1 = nullptr; // hidden: the webcam puts its frame here
};

ImageStoreControls buildImageStore(QWidget* form);

// Gives the picture list its two columns, "Image No" and "Title".
void setImageListColumns(QTreeWidget* livImage);

// What the "Image Store" group does, the same on both book forms: load a
// picture file into the preview, store it under the next picture number,
// show a stored picture when its entry is chosen, delete picture records and
// refill the list. The form it stands on tells it the number to file
// pictures under.
class ImageStore : public QObject {
    Q_OBJECT
public:
    ImageStore(QWidget* form, const ImageStoreControls& controls, tome::CommonDialog& dialog,
               std::function<QString()> bookNo);

    // Empties the list and fills it again with the pictures filed under
    // `bookNo`. The entry that was selected stays selected if it is still
    // there.
    void RefreshList(const QString& bookNo);

    void btnLoadImage_Click();
    void btnSaveImage_Click();
    // The list's selected entry was chosen, by the mouse or the keyboard.
    void livImage_ItemSelect();
    void btnDelete_Click();
    // Whether the list highlights an entry: the picture shown, which
    // SelectedImageId and ImageTitle name, and the only one Rename and
    // Delete may act on.
    bool hasChosenEntry() const;
    // A webcam frame becomes the picture waiting to be stored: written as
    // the snapshot file, shown as read back from it, and "&Save Image"
    // enabled. Throws when the file cannot be written or read back; the
    // preview and "&Save Image" are then as they were.
    void takeSnapshot(const QImage& frame);

private:
    QTreeWidgetItem* selectedEntry() const;
    // Removes an entry and selects its neighbour, the next one if there is
    // one, else the one before.
    void removeEntry(QTreeWidgetItem* entry);
    // Shows the selected entry's picture and makes it the one SelectedImageId
    // and ImageTitle name. An entry whose record is gone is removed with
    // "Image not found!", and the neighbour selected in its place is shown
    // in turn.
    void showSelectedEntry(const tome::pictures::PictureStore& store);
    void setRenameAndDelete(bool enabled);
    void enableRenameAndDeleteWhileListed();
    QSize previewSize() const;
    void showPicture(const QImage& image);
    // Shows a stored picture; one that cannot be read leaves the preview as
    // it was.
    void showStoredPicture(const QString& location);
    void showDefaultPicture();

    QWidget* form_;
    ImageStoreControls c_;
    tome::CommonDialog& dialog_;
    std::function<QString()> bookNo_;
    // The list is being changed by the store itself, not chosen from.
    bool changingList_ = false;
};

} // namespace tome::forms
