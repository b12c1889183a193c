#include "forms/ImageStoreGroup.h"

#include "forms/PicturePlaceholder.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace tome::ui;

namespace {

QPushButton* button(QWidget* group, const char* name, const QString& caption, int top,
                    bool enabled) {
    auto* b = new QPushButton(caption, group);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twRect(3240, top, 1335, 375));
    b->setEnabled(enabled);
    b->setAutoDefault(true);
    return b;
}

} // namespace

ImageStoreControls buildImageStore(QWidget* form) {
    ImageStoreControls c;
    c.GroupBox4 = new QGroupBox(QStringLiteral("Image Store"), form);
    c.GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    c.GroupBox4->setGeometry(twRect(5880, 120, 4815, 6735));

    c.livImage = new QTreeWidget(c.GroupBox4);
    c.livImage->setObjectName(QStringLiteral("livImage"));
    c.livImage->setGeometry(twRect(240, 360, 2895, 2295));
    c.livImage->setRootIsDecorated(false);
    c.livImage->setColumnCount(0);
    c.livImage->header()->setStretchLastSection(false);

    c.btnLoadImage = button(c.GroupBox4, "btnLoadImage", QStringLiteral("&Load Image"), 360, true);
    c.btnTakeSanpshot =
        button(c.GroupBox4, "btnTakeSanpshot", QStringLiteral("&Take Snapshot"), 840, true);
    c.btnSaveImage =
        button(c.GroupBox4, "btnSaveImage", QStringLiteral("&Save Image"), 1320, false);
    c.btnRename = button(c.GroupBox4, "btnRename", QStringLiteral("&Rename"), 1800, false);
    c.btnDelete = button(c.GroupBox4, "btnDelete", QStringLiteral("&Delete Image"), 2280, false);

    c.imgLoad = new QLabel(c.GroupBox4);
    c.imgLoad->setObjectName(QStringLiteral("imgLoad"));
    c.imgLoad->setGeometry(twRect(240, 2760, 4335, 3735));
    c.imgLoad->setScaledContents(true);
    c.imgLoad->setPixmap(picturePlaceholder());

    c.Picture1 = new QLabel(c.GroupBox4);
    c.Picture1->setObjectName(QStringLiteral("Picture1"));
    c.Picture1->setGeometry(c.imgLoad->geometry());
    c.Picture1->setScaledContents(true);
    c.Picture1->hide();
    return c;
}

void setImageListColumns(QTreeWidget* livImage) {
    livImage->setColumnCount(2);
    livImage->setHeaderLabels({QStringLiteral("Image No"), QStringLiteral("Title")});
    livImage->setColumnWidth(0, px(1000));
    livImage->setColumnWidth(1, livImage->width() - px(1000));
}
