#pragma once

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

// The "Image Store" group that both book forms carry, built in its design
// state: an empty picture list, the load and snapshot buttons enabled, the
// save, rename and delete buttons disabled, and the placeholder picture.
struct ImageStoreControls {
    QGroupBox* GroupBox4 = nullptr;
    QTreeWidget* livImage = nullptr;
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
