#pragma once

// The three reference lists as the user meets them, opened from the main
// window of a throw-away catalogue, with scripted message boxes, file
// dialogs and program end.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "CatalogueFixture.h"
#include "FormDriver.h"
#include "forms/AddRefDialog.h"
#include "forms/frmTomevale.h"
#include "forms/RefListForm.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"

#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>

namespace refscene {

using namespace tome;
using namespace tome::app;
using namespace tome::forms;
using namespace drive;

// The three lists and what tells them apart, as a user meets them.
struct ListCase {
    const char* button; // on the main window
    const char* caption;
    const char* table;
    const char* nameColumn;
    const char* descriptionColumn;
    const char* tpColumn; // null: the category list
    const char* addressColumn;
    const char* defaultPicture;
    const char* updated;
    const char* question;
    const char* refused;
    const char* dialogCaption; // the add dialog
};

inline const ListCase kLists[] = {
    {"PushButton4", "Categories", "tblCategory", "CategoryName", "CategoryDiscription", nullptr,
     nullptr, nullptr, "Category details successfully updated!",
     "Are you sure you want to delete the selected category?",
     "Remove or change all books of this category before deleting!", "Add New Category"},
    {"PushButton2", "Authors", "tblAuthorData", "AuthorName", "AuthorDiscription", "AuthorTP",
     "AuthorAddress", "aDefault.jpg", "Author details successfully updated!",
     "Are you sure you want to delete the selected author?",
     "Remove or change all books of this author before deleting!", "Add New Author"},
    {"PushButton3", "Publishers", "tblPublisherData", "PublisherName", "PublisherDiscription",
     "PublisherTP", "PublisherAddress", "pDefault.jpg", "Publisher details successfully updated!",
     "Are you sure you want to delete the selected publisher?",
     "Remove or change all books of this publisher before deleting!", "Add New Publisher"},
};
inline const ListCase& kCategories = kLists[0];
inline const ListCase& kAuthors = kLists[1];
inline const ListCase& kPublishers = kLists[2];

inline void addListRows() {
    QTest::addColumn<int>("list");
    QTest::newRow("categories") << 0;
    QTest::newRow("authors") << 1;
    QTest::newRow("publishers") << 2;
}

inline void writePicture(const QString& path, Qt::GlobalColor colour) {
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(colour);
    if (!picture.save(path, "JPG"))
        qFatal("cannot write %s", qPrintable(path));
}

// The colour in the middle of the picture box; black when it is empty.
inline QColor shownColour(QWidget* list) {
    const QPixmap shown = child<QLabel>(list, "imgImage")->pixmap();
    if (shown.isNull())
        return Qt::black;
    const QImage image = shown.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

inline bool looksLike(const QColor& colour, Qt::GlobalColor expected) {
    const QColor e(expected);
    return qAbs(colour.red() - e.red()) < 40 && qAbs(colour.green() - e.green()) < 40 &&
           qAbs(colour.blue() - e.blue()) < 40;
}

inline QStringList entries(QWidget* list) {
    auto* box = child<QListWidget>(list, "ListBox");
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->item(i)->text();
    return names;
}

// Picks an entry of the list, as a click does.
inline void pick(QWidget* list, const QString& name) {
    auto* box = child<QListWidget>(list, "ListBox");
    const QList<QListWidgetItem*> found = box->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("%s is not listed", qPrintable(name));
    box->setCurrentItem(found.first());
}

inline bool hasSelection(QWidget* list) {
    return !child<QListWidget>(list, "ListBox")->selectedItems().isEmpty();
}

template <class Form> void dropForm() {
    if (formLoaded<Form>())
        delete form<Form>();
}

// A catalogue with its default pictures, the main window as the user sees
// it, and the scripts that stand in for message boxes, file dialogs and the
// program's end.
struct Scene {
    CatalogueFixture db;
    msg::Script boxes;
    FileDialogScript files;
    QList<int> ends;
    frmTomevale* main;
    QTemporaryDir elsewhere; // pictures the user keeps anywhere on disk

    Scene() {
        writePicture(systemPath("aDefault.jpg"), Qt::red);
        writePicture(systemPath("pDefault.jpg"), Qt::green);
        setEndHandler([this](int code) { ends << code; });
        main = form<frmTomevale>();
        main->show();
    }
    ~Scene() {
        dropForm<frmAddCategory>();
        dropForm<frmAddAuthor>();
        dropForm<frmAddPublisher>();
        dropForm<frmCategoryList>();
        dropForm<frmAuthorList>();
        dropForm<frmPublisherList>();
        dropForm<frmTomevale>();
        setEndHandler({});
    }

    QString systemPath(const char* file) const {
        return db.folder().path() + "/System/" + QString::fromLatin1(file);
    }
    QString picture(const char* file, Qt::GlobalColor colour) {
        const QString path = elsewhere.path() + "/" + QString::fromLatin1(file);
        writePicture(path, colour);
        return path;
    }

    // Opens a list with its button on the main window.
    QWidget* open(const ListCase& list) {
        click(main, list.button);
        return shownWindow(QString::fromLatin1(list.caption));
    }
    // Opens a list and its add dialog; the list is handed back in `opened`.
    QWidget* openDialog(const ListCase& list, QWidget** opened = nullptr) {
        QWidget* window = open(list);
        if (opened)
            *opened = window;
        click(window, "btnNew");
        return shownWindow(QString::fromLatin1(list.dialogCaption));
    }
    // The window with that caption the user sees now.
    static QWidget* shownWindow(const QString& caption) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == caption)
                return w;
        }
        qFatal("%s is not shown", qPrintable(caption));
    }

    void addRecord(const ListCase& list, const QString& name, const QString& description = "",
                   const QString& picture = "") {
        if (list.tpColumn) {
            db.run(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, ImageID) VALUES (?, ?, ?, ?, ?)")
                       .arg(list.table, list.nameColumn, list.tpColumn, list.addressColumn,
                            list.descriptionColumn),
                   {name, "555-" + name, "Street of " + name, description, picture});
        } else {
            db.run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                       .arg(list.table, list.nameColumn, list.descriptionColumn),
                   {name, description});
        }
    }
    QString stored(const ListCase& list, const QString& column, const QString& name) {
        return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(column, list.table, list.nameColumn),
                        {name});
    }
    QStringList names(const ListCase& list) {
        return db.column(QStringLiteral("SELECT %1 FROM %2").arg(list.nameColumn, list.table));
    }
    void addBookNaming(int bookNo, const char* column, const QString& name) {
        db.addBook(bookNo, "Book " + QString::number(bookNo), "isbn");
        db.run(QStringLiteral("UPDATE tblBookData SET %1 = ? WHERE BookNo = ?").arg(column),
               {name, bookNo});
    }
    // Every column of every book, to show that nothing touched them.
    QStringList books() {
        return db.column("SELECT BookNo || '|' || BookAuthor || '|' || BookTranslator || '|' || "
                         "BookPublisher || '|' || Category FROM tblBookData ORDER BY BookNo");
    }
};

inline const char* const kRecordButtons[] = {"btnUpdate", "btnDelete", "btnLoadImage", "btnClear"};

// Whether the buttons that act on a shown record are all enabled or all
// disabled.
inline bool recordButtons(QWidget* list, bool expected) {
    for (const char* name : kRecordButtons) {
        QPushButton* button = list->findChild<QPushButton*>(QString::fromLatin1(name));
        if (button && button->isEnabled() != expected)
            return false;
    }
    return true;
}

} // namespace refscene
