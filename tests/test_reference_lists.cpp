// The category, author and publisher lists driven through their named
// controls, opened from the main window: what a click shows, what Update
// and Delete store, the pictures, and how closing hands the main window
// back.

#include "Keyboard.h"
#include "ReferenceScene.h"
#include "ui/Twips.h"

using namespace tome;
using namespace drive;
using namespace refscene;

// Each test opens one of the three reference lists through a fresh Scene, which holds the main
// window, the database, the recorded message boxes and the scripted file picks. Most tests take an
// int data column that indexes kLists: the row names show 0 is categories, 1 authors and 2
// publishers. A non-zero c.tpColumn marks the lists with contact, address and picture controls;
// tests branch on it instead of on the index.
class TestReferenceLists : public QObject {
    Q_OBJECT

private slots:
    // addListRows gives one row per list, so the test body runs once for categories, once for
    // authors and once for publishers.
    void emptyTableGivesAnEmptyListWithTheButtonsDisabled_data() { addListRows(); }
    void emptyTableGivesAnEmptyListWithTheButtonsDisabled() {
        QFETCH(int, list);
        const ListCase& c = kLists[list];
        Scene scene;
        // Opening a list disables the main window, and the first check relies on that hand-off.
        QWidget* window = scene.open(c);
        QVERIFY(!scene.main->isEnabled());
        QVERIFY(entries(window).isEmpty());
        // With nothing picked, recordButtons(window, false) must hold, while btnNew stays enabled
        // so a first record can still be added.
        QVERIFY(recordButtons(window, false));
        QVERIFY(enabled(window, "btnNew"));
        QVERIFY(text(window, "txtName").isEmpty());
        QVERIFY(child<QLineEdit>(window, "txtName")->isReadOnly());
        if (c.tpColumn) {
            // The default picture shows from the start.
            const Qt::GlobalColor colour = list == 1 ? Qt::red : Qt::green;
            QVERIFY(looksLike(shownColour(window), colour));
        }
    }

    // Sizes are given in twips and converted with ui::twSize, so the expected pixel sizes come
    // from the same conversion the windows use.
    void windowsAsLaidOut_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("newCaption");
        QTest::addColumn<QString>("descriptionLabel");
        QTest::addColumn<QSize>("listSize");
        QTest::addColumn<QSize>("dialogSize");
        QTest::newRow("categories")
            << 0 << "Add &New Category"
            << "Discription" << ui::twSize(6495, 3375) << ui::twSize(3720, 3375);
        QTest::newRow("authors") << 1 << "Add &New Author"
                                 << "Notes" << ui::twSize(12360, 4680) << ui::twSize(4800, 5100);
        QTest::newRow("publishers")
            << 2 << "Add &New Publisher"
            << "Discription" << ui::twSize(12360, 4680) << ui::twSize(4800, 5130);
    }
    void windowsAsLaidOut() {
        QFETCH(int, list);
        QFETCH(QString, newCaption);
        QFETCH(QString, descriptionLabel);
        QFETCH(QSize, listSize);
        QFETCH(QSize, dialogSize);
        const ListCase& c = kLists[list];
        Scene scene;
        QWidget* window = nullptr;
        // openDialog returns the add dialog and sets window to the list behind it, so both
        // windows' layouts can be checked from one opening.
        QWidget* dialog = scene.openDialog(c, &window);
        QCOMPARE(window->size(), listSize);
        QCOMPARE(text(window, "btnNew"), newCaption);
        QCOMPARE(text(window, "Label1"), descriptionLabel);
        QCOMPARE(text(window, "btnUpdate"), QStringLiteral("&Update"));
        QCOMPARE(text(window, "btnDelete"), QStringLiteral("&Delete"));
        // The contact, address and picture controls and the dialog's image picker are checked only
        // on lists where c.tpColumn is set.
        if (c.tpColumn) {
            QCOMPARE(text(window, "Label3"), QStringLiteral("Contact No"));
            QCOMPARE(text(window, "btnLoadImage"), QStringLiteral("&Load Image"));
            QCOMPARE(text(window, "btnClear"), QStringLiteral("&Clear"));
            QCOMPARE(text(dialog, "Label5"), QStringLiteral("Image"));
            QCOMPARE(text(dialog, "btnOpen"), QStringLiteral("..."));
        }
        QCOMPARE(dialog->size(), dialogSize);
        QCOMPARE(text(dialog, "btnAdd"), QStringLiteral("&Add"));
        QCOMPARE(text(dialog, "btnCancel"), QStringLiteral("&Cancel"));
    }

    void listsShowEveryNameInStoredOrder_data() { addListRows(); }
    void listsShowEveryNameInStoredOrder() {
        QFETCH(int, list);
        const ListCase& c = kLists[list];
        Scene scene;
        // The names are out of alphabetical order, mix letter case and include an apostrophe, so a
        // list that sorted or folded case would fail the comparison below.
        for (const char* name : {"Zola", "O'Brien", "austen", "Unknown"})
            scene.addRecord(c, name);
        QWidget* window = scene.open(c);
        QCOMPARE(entries(window), QStringList({"Zola", "O'Brien", "austen", "Unknown"}));
        // Opening fills the list but picks nothing; the boxes stay empty until a click or key.
        QVERIFY(!hasSelection(window));
    }

    void aClickFillsTheBoxes_data() { addListRows(); }
    void aClickFillsTheBoxes() {
        QFETCH(int, list);
        const ListCase& c = kLists[list];
        Scene scene;
        // The third argument is the description. The contact and address checked below are filled
        // in by the fixture from the name, as "555-O'Brien" and "Street of O'Brien".
        scene.addRecord(c, "O'Brien", "Irish");
        scene.addRecord(c, "Zola", "French");
        QWidget* window = scene.open(c);

        pick(window, "O'Brien");
        QCOMPARE(text(window, "txtName"), QStringLiteral("O'Brien"));
        QCOMPARE(text(window, "txtDiscription"), QStringLiteral("Irish"));
        if (c.tpColumn) {
            QCOMPARE(text(window, "txtTP"), QStringLiteral("555-O'Brien"));
            QCOMPARE(text(window, "txtAddress"), QStringLiteral("Street of O'Brien"));
        }
        QVERIFY(recordButtons(window, true));

        // Another entry replaces what the boxes show; by keyboard too.
        child<QListWidget>(window, "ListBox")->setFocus();
        // From O'Brien, Down moves to Zola, the next stored entry, and the boxes follow the key
        // press as they follow a click.
        QTest::keyClick(child<QListWidget>(window, "ListBox"), Qt::Key_Down);
        QCOMPARE(text(window, "txtName"), QStringLiteral("Zola"));
        QCOMPARE(text(window, "txtDiscription"), QStringLiteral("French"));
    }

    // This runs on categories only: the marked-entry behaviour is checked on one list.
    void theFirstArrowKeyPicksTheMarkedEntry() {
        Scene scene;
        scene.addRecord(kCategories, "Poetry", "verse");
        scene.addRecord(kCategories, "Drama", "plays");
        QWidget* window = scene.open(kCategories);
        window->activateWindow();
        auto* list = child<QListWidget>(window, "ListBox");
        list->setFocus();
        // Focus arrives through the event loop after activateWindow, so the check retries until it
        // is seen.
        QTRY_VERIFY(list->hasFocus());
        QVERIFY(!hasSelection(window));
        // The list marks the first entry when it takes the focus; Down
        // picks it instead of jumping past it.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(text(window, "txtName"), QStringLiteral("Poetry"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(text(window, "txtName"), QStringLiteral("Drama"));
    }

    void updateWithEmptiedBoxesStoresThePlaceholders_data() { addListRows(); }
    void updateWithEmptiedBoxesStoresThePlaceholders() {
        QFETCH(int, list);
        const ListCase& c = kLists[list];
        Scene scene;
        // Zola's picture lies in scene.elsewhere, outside the program's folder. Three books name
        // Zola in the author, category and publisher columns, and booksBefore keeps them so the
        // end of the test can show the update left books alone.
        scene.addRecord(c, "Zola", "old", scene.picture("zola.jpg", Qt::blue));
        scene.addRecord(c, "O'Brien", "Irish");
        scene.addBookNaming(1, "BookAuthor", "Zola");
        scene.addBookNaming(2, "Category", "Zola");
        scene.addBookNaming(3, "BookPublisher", "Zola");
        const QStringList booksBefore = scene.books();
        QWidget* window = scene.open(c);

        pick(window, "Zola");
        // Emptied boxes are stored as placeholders, "(None)" for the description and "(No Data)"
        // for contact and address, not as empty text.
        type(window, "txtDiscription", "");
        if (c.tpColumn) {
            type(window, "txtTP", "");
            type(window, "txtAddress", "");
        }
        click(window, "btnUpdate");

        QCOMPARE(scene.stored(c, c.descriptionColumn, "Zola"), QStringLiteral("(None)"));
        if (c.tpColumn) {
            QCOMPARE(scene.stored(c, c.tpColumn, "Zola"), QStringLiteral("(No Data)"));
            QCOMPARE(scene.stored(c, c.addressColumn, "Zola"), QStringLiteral("(No Data)"));
            // The picture it showed is stored again.
            QCOMPARE(scene.stored(c, "ImageID", "Zola"), scene.elsewhere.path() + "/zola.jpg");
        }
        // O'Brien keeps "Irish", so the update wrote only the picked record.
        QCOMPARE(scene.stored(c, c.descriptionColumn, "O'Brien"), QStringLiteral("Irish"));
        // Exactly one box follows the update: the list's c.updated text with the Information icon.
        QCOMPARE(scene.boxes.texts(), QStringList{c.updated});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Information);
        // Back to nothing shown.
        QVERIFY(text(window, "txtName").isEmpty());
        QVERIFY(text(window, "txtDiscription").isEmpty());
        if (c.tpColumn)
            QVERIFY(text(window, "txtTP").isEmpty());
        QCOMPARE(entries(window), QStringList({"Zola", "O'Brien"}));
        QVERIFY(!hasSelection(window));
        QVERIFY(recordButtons(window, false));
        // The books still name Zola as before; Update changes the reference row only.
        QCOMPARE(scene.books(), booksBefore);
    }

    // "Flann O" is the text before the apostrophe, and a book names it. The checks show that the
    // update and the delete act on "Flann O'Brien" alone. They also show that a book naming "Flann
    // O" does not block deleting "Flann O'Brien".
    void aNameWithAQuoteIsUpdatedAndDeletedLikeAnyOther() {
        Scene scene;
        scene.addRecord(kAuthors, "Flann O'Brien", "Irish");
        scene.addRecord(kAuthors, "Flann O", "other");
        scene.addBookNaming(1, "BookAuthor", "Flann O");
        QWidget* window = scene.open(kAuthors);
        pick(window, "Flann O'Brien");
        type(window, "txtDiscription", "At Swim-Two-Birds");
        click(window, "btnUpdate");
        QCOMPARE(scene.stored(kAuthors, "AuthorDiscription", "Flann O'Brien"),
                 QStringLiteral("At Swim-Two-Birds"));
        QCOMPARE(scene.stored(kAuthors, "AuthorDiscription", "Flann O"), QStringLiteral("other"));

        // Clearing the recorded boxes lets the next texts() comparison see only what the delete
        // shows.
        scene.boxes.clear();
        pick(window, "Flann O'Brien");
        click(window, "btnDelete");
        QCOMPARE(scene.boxes.texts(), QStringList{kAuthors.question});
        QCOMPARE(scene.names(kAuthors), QStringList{"Flann O"});
    }

    void updateWithAnEmptyNameWarnsAndStoresNothing_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("warning");
        QTest::newRow("categories") << 0 << "Invalid Category Name!";
        QTest::newRow("authors") << 1 << "Invalid Author Name! Plaese enter the Author Name.";
        QTest::newRow("publishers")
            << 2 << "Invalid Publisher Name! Plaese enter the Publisher Name.";
    }
    void updateWithAnEmptyNameWarnsAndStoresNothing() {
        QFETCH(int, list);
        QFETCH(QString, warning);
        const ListCase& c = kLists[list];
        Scene scene;
        // A record with an empty name can be picked and enables the record buttons like any other.
        // Update still refuses it with the list's own warning.
        scene.addRecord(c, "", "nameless");
        QWidget* window = scene.open(c);
        pick(window, "");
        QVERIFY(recordButtons(window, true));
        type(window, "txtDiscription", "");
        click(window, "btnUpdate");
        QCOMPARE(scene.boxes.texts(), QStringList{warning});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Exclamation);
        // The stored description stays "nameless", so nothing was written for the refused update.
        QCOMPARE(scene.stored(c, c.descriptionColumn, ""), QStringLiteral("nameless"));
        // No placeholder went in either.
        QVERIFY(text(window, "txtDiscription").isEmpty());
    }

    void deleteIsRefusedWhileABookNamesTheRecord_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("bookColumn");
        // The author row is run twice: a book that names the author only as translator blocks the
        // delete as well.
        QTest::newRow("category of a book") << 0 << "Category";
        QTest::newRow("author of a book") << 1 << "BookAuthor";
        QTest::newRow("author only as translator") << 1 << "BookTranslator";
        QTest::newRow("publisher of a book") << 2 << "BookPublisher";
    }
    void deleteIsRefusedWhileABookNamesTheRecord() {
        QFETCH(int, list);
        QFETCH(QString, bookColumn);
        const ListCase& c = kLists[list];
        Scene scene;
        scene.addRecord(c, "Borges", "Argentine");
        // The book names "borges" in lower case, so the check that refuses the delete matches
        // names whatever their letter case.
        scene.addBookNaming(7, qPrintable(bookColumn), "borges"); // another letter case
        QWidget* window = scene.open(c);
        pick(window, "Borges");
        click(window, "btnDelete");
        // A refusal shows c.refused instead of the question, and the record, the boxes and the
        // buttons all stay as they were.
        QCOMPARE(scene.boxes.texts(), QStringList{c.refused});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Exclamation);
        QCOMPARE(scene.names(c), QStringList{"Borges"});
        QCOMPARE(text(window, "txtName"), QStringLiteral("Borges"));
        QVERIFY(recordButtons(window, true));

        // Once the book names another, the delete goes ahead.
        scene.db.run(QStringLiteral("UPDATE tblBookData SET %1 = 'Other'").arg(bookColumn));
        // The recorded boxes are cleared so that the comparison sees only the second press. That
        // press asks c.question and removes the record.
        scene.boxes.clear();
        click(window, "btnDelete");
        QCOMPARE(scene.boxes.texts(), QStringList{c.question});
        QVERIFY(scene.names(c).isEmpty());
    }

    void deleteAnsweredNoChangesNothingYesRemovesWithoutAMessage_data() { addListRows(); }
    void deleteAnsweredNoChangesNothingYesRemovesWithoutAMessage() {
        QFETCH(int, list);
        const ListCase& c = kLists[list];
        Scene scene;
        const QString photo = scene.picture("pic.jpg", Qt::blue);
        scene.addRecord(c, "Austen", "English", photo);
        scene.addRecord(c, "Zola", "French");
        QWidget* window = scene.open(c);
        pick(window, "Austen");

        // The No is scripted before the click. The question must carry the Question icon and
        // Yes/No buttons, and a No leaves the table, list, boxes, buttons and picture as they
        // were.
        scene.boxes.answer(msg::Answer::No);
        click(window, "btnDelete");
        QCOMPARE(scene.boxes.texts(), QStringList{c.question});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Question);
        QCOMPARE(scene.boxes.shown().first().buttons, msg::Buttons::YesNo);
        QCOMPARE(scene.names(c), QStringList({"Austen", "Zola"}));
        QCOMPARE(entries(window), QStringList({"Austen", "Zola"}));
        QCOMPARE(text(window, "txtDiscription"), QStringLiteral("English"));
        QVERIFY(recordButtons(window, true));
        if (c.tpColumn)
            QVERIFY(looksLike(shownColour(window), Qt::blue));

        scene.boxes.clear();
        scene.boxes.answer(msg::Answer::Yes);
        click(window, "btnDelete");
        QCOMPARE(scene.boxes.texts(), QStringList{c.question}); // and nothing after it
        // After Yes, only Zola is left in the table and in the list, the boxes are empty and the
        // record buttons are disabled again.
        QCOMPARE(scene.names(c), QStringList{"Zola"});
        QCOMPARE(entries(window), QStringList{"Zola"});
        QVERIFY(text(window, "txtName").isEmpty());
        QVERIFY(text(window, "txtDiscription").isEmpty());
        QVERIFY(recordButtons(window, false));
        // The picture file stays where it was.
        QVERIFY(QFile::exists(photo));
    }

    void afterAnAddTheListIsReloadedAndUpdateFindsNothing_data() { addListRows(); }
    void afterAnAddTheListIsReloadedAndUpdateFindsNothing() {
        QFETCH(int, list);
        const ListCase& c = kLists[list];
        Scene scene;
        scene.addRecord(c, "Austen", "English");
        QWidget* window = scene.open(c);
        pick(window, "Austen");
        type(window, "txtDiscription", "");

        // btnNew opens the add dialog and disables the list until the dialog closes. The dialog is
        // then found among the shown windows by its caption.
        click(window, "btnNew");
        QVERIFY(!window->isEnabled());
        QWidget* dialog = Scene::shownWindow(QString::fromLatin1(c.dialogCaption));
        type(dialog, "txtName", "Zola");
        click(dialog, "btnAdd");
        QVERIFY(window->isEnabled());
        // After the add, the list is reloaded with Zola and nothing selected, yet the boxes still
        // show Austen with the emptied description.
        QCOMPARE(entries(window), QStringList({"Austen", "Zola"}));
        QVERIFY(!hasSelection(window));
        // The boxes and buttons kept their state.
        QCOMPARE(text(window, "txtName"), QStringLiteral("Austen"));
        QVERIFY(recordButtons(window, true));
        QVERIFY(scene.boxes.shown().isEmpty());

        // Update looks up the empty selected name, finds nothing, says
        // nothing.
        click(window, "btnUpdate");
        // Neither a box nor a write follows, so Austen keeps "English" in the table.
        QVERIFY(scene.boxes.shown().isEmpty());
        QCOMPARE(scene.stored(c, c.descriptionColumn, "Austen"), QStringLiteral("English"));
        QCOMPARE(text(window, "txtName"), QStringLiteral("Austen"));
        // Authors and publishers fill their boxes before looking; the
        // category list only when it found the record.
        QCOMPARE(text(window, "txtDiscription"), c.tpColumn ? QStringLiteral("(None)") : QString());

        // Delete acts on the empty name: asks, and removes only a record
        // with no name.
        scene.boxes.answer(msg::Answer::Yes);
        // The delete still asks c.question before finding that no nameless record exists.
        click(window, "btnDelete");
        QCOMPARE(scene.boxes.texts(), QStringList{c.question});
        // With no nameless record stored, both records remain, but the record buttons are disabled
        // afterwards.
        QCOMPARE(scene.names(c), QStringList({"Austen", "Zola"}));
        QVERIFY(recordButtons(window, false));
    }

    // In the "moved" row nothing is written at the stored path. "text" writes plain text under a
    // picture name. "huge" is a publisher picture whose header claims far more pixels than can be
    // shown.
    void aPictureThatCannotBeShownGivesTheDefault_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("kind");
        QTest::newRow("moved") << 1 << "moved";
        QTest::newRow("not a picture") << 1 << "text";
        QTest::newRow("too large") << 2 << "huge";
    }
    void aPictureThatCannotBeShownGivesTheDefault() {
        QFETCH(int, list);
        QFETCH(QString, kind);
        const ListCase& c = kLists[list];
        Scene scene;
        QString path = scene.elsewhere.path() + "/photo.jpg";
        if (kind == "text") {
            writeFile(path, "not a picture at all");
        } else if (kind == "huge") {
            // A bitmap header that claims 30000 x 30000 pixels.
            QByteArray bmp("BM");
            // put32 appends v low byte first, in the order the bitmap format stores its numbers.
            auto put32 = [&bmp](quint32 v) {
                for (int i = 0; i < 4; ++i)
                    bmp.append(char((v >> (8 * i)) & 0xff));
            };
            // The size field is 54 header bytes (14 file header bytes and 40 info header bytes
            // built below) plus the 16 zero bytes appended at the end.
            put32(54 + 16);
            put32(0);
            put32(54);
            put32(40);
            put32(30000);
            put32(30000);
            bmp.append("\x01\x00\x18\x00", 4);
            for (int i = 0; i < 6; ++i)
                put32(0);
            bmp.append(16, '\0');
            writeFile(path, bmp);
        }
        scene.addRecord(c, "Austen", "English", path);
        QWidget* window = scene.open(c);
        pick(window, "Austen");
        // Each unshowable case falls back to the list's default picture without a warning box.
        // Update then stores the default's path, not the path that failed.
        const Qt::GlobalColor fallback = list == 1 ? Qt::red : Qt::green;
        QVERIFY(looksLike(shownColour(window), fallback));
        QVERIFY(recordButtons(window, true));
        QVERIFY(scene.boxes.shown().isEmpty());
        click(window, "btnUpdate");
        QCOMPARE(scene.stored(c, "ImageID", "Austen"), scene.systemPath(c.defaultPicture));
    }

    // Authors only. A picture that shows is drawn, while an empty stored path leaves no pixmap at
    // all. Update on that record still stores the path of aDefault.jpg.
    void aStoredPictureShowsAndAnEmptyPathShowsNothing() {
        Scene scene;
        scene.addRecord(kAuthors, "Austen", "", scene.picture("austen.jpg", Qt::blue));
        scene.addRecord(kAuthors, "Zola", "", "");
        QWidget* window = scene.open(kAuthors);
        pick(window, "Austen");
        QVERIFY(looksLike(shownColour(window), Qt::blue));
        pick(window, "Zola");
        QVERIFY(child<QLabel>(window, "imgImage")->pixmap().isNull());
        click(window, "btnUpdate");
        QCOMPARE(scene.stored(kAuthors, "ImageID", "Zola"), scene.systemPath("aDefault.jpg"));
    }

    void clearThenUpdateStoresTheDefaultPath_data() {
        QTest::addColumn<int>("list");
        QTest::newRow("authors") << 1;
        QTest::newRow("publishers") << 2;
    }
    void clearThenUpdateStoresTheDefaultPath() {
        QFETCH(int, list);
        const ListCase& c = kLists[list];
        Scene scene;
        scene.addRecord(c, "Austen", "", scene.picture("austen.jpg", Qt::blue));
        QWidget* window = scene.open(c);
        pick(window, "Austen");
        // btnClear takes the picked record's picture off the window. Update then stores the list's
        // default path instead of the old picture.
        click(window, "btnClear");
        QVERIFY(!looksLike(shownColour(window), Qt::blue));
        click(window, "btnUpdate");
        QCOMPARE(scene.stored(c, "ImageID", "Austen"), scene.systemPath(c.defaultPicture));
    }

    // Runs on publishers. Both records share one picture, so moving to Virago shows whether the
    // loaded picture leaked to another record.
    void loadImageChangesThePictureOnlyWhenUpdated() {
        Scene scene;
        const QString old = scene.picture("old.jpg", Qt::blue);
        scene.addRecord(kPublishers, "Penguin", "", old);
        scene.addRecord(kPublishers, "Virago", "", old);
        const QString chosen = scene.picture("new.jpg", Qt::yellow);
        const QString text = scene.elsewhere.path() + "/notes.jpg";
        writeFile(text, "a text file named like a picture");
        QWidget* window = scene.open(kPublishers);
        pick(window, "Penguin");

        // Cancelled: nothing changes.
        scene.files.cancel();
        click(window, "btnLoadImage");
        // The file request must carry this filter text, in the form with a description, a bar and
        // a pattern.
        QCOMPARE(scene.files.requests().first().filter, QStringLiteral("JPG Files (*.jpg)|*.jpg"));
        QVERIFY(looksLike(shownColour(window), Qt::blue));

        // Not a picture: a warning, and the picture stays.
        scene.files.pick(text);
        click(window, "btnLoadImage");
        QCOMPARE(scene.boxes.shown().size(), 1);
        // The warning names the picked file's path, with the Exclamation icon, and the shown
        // picture does not change.
        QVERIFY(scene.boxes.texts().first().contains(text));
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Exclamation);
        QVERIFY(looksLike(shownColour(window), Qt::blue));

        // A picture shows at once; another entry discards it.
        scene.files.pick(chosen);
        click(window, "btnLoadImage");
        QVERIFY(looksLike(shownColour(window), Qt::yellow));
        // Loading only shows the picture; the table keeps the old path until Update.
        QCOMPARE(scene.stored(kPublishers, "ImageID", "Penguin"), old);
        pick(window, "Virago");
        QVERIFY(looksLike(shownColour(window), Qt::blue));
        click(window, "btnUpdate");
        QCOMPARE(scene.stored(kPublishers, "ImageID", "Virago"), old);

        // Picked and updated: the path where the file lies is stored.
        pick(window, "Penguin");
        scene.files.pick(chosen);
        click(window, "btnLoadImage");
        click(window, "btnUpdate");
        QCOMPARE(scene.stored(kPublishers, "ImageID", "Penguin"), chosen);
        // The stored path is the picked file where it lies; the database folder's Images directory
        // stays empty.
        QVERIFY(QDir(scene.db.folder().path() + "/Images").isEmpty());
    }

    // afterList names the control that follows the list in tab order, which is the first thing a
    // forward Tab from the list should reach.
    void tabbingPastTheLastButtonWrapsToTheList_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("lastButton");
        QTest::addColumn<QString>("afterList");
        QTest::newRow("categories") << 0 << "btnDelete"
                                    << "txtDiscription";
        QTest::newRow("authors") << 1 << "btnClear"
                                 << "btnNew";
    }
    void tabbingPastTheLastButtonWrapsToTheList() {
        QFETCH(int, list);
        QFETCH(QString, lastButton);
        QFETCH(QString, afterList);
        const ListCase& c = kLists[list];
        Scene scene;
        scene.addRecord(c, "Austen");
        QWidget* window = scene.open(c);
        window->activateWindow();
        pick(window, "Austen");
        QWidget* last = child<QWidget>(window, qPrintable(lastButton));
        // TabFocusReason makes the focus start as if Tab had reached the last button, so the next
        // Tab goes on through the tab order.
        last->setFocus(Qt::TabFocusReason);
        QTest::keyClick(last, Qt::Key_Tab);
        // The focus change goes through the event loop, so the comparison retries until the list
        // has it.
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(window, "ListBox"));
        // And out of the list again, either way, as from any control.
        QCOMPARE(tabWalk(1), QStringList{afterList});
        // Focus is put back on the list before walking backwards, where one step lands on the last
        // button.
        child<QWidget>(window, "ListBox")->setFocus(Qt::TabFocusReason);
        QCOMPARE(tabWalk(1, true), QStringList{lastButton});
    }

    void closingAListReloadsTheMainWindow() {
        Scene scene;
        scene.addRecord(kCategories, "Poetry");
        scene.addRecord(kCategories, "Drama");
        // LoadBooks fills the main window's category filter from the table, so two categories give
        // two entries.
        scene.main->LoadBooks();
        auto* filter = child<QComboBox>(scene.main, "cmbCategory");
        QCOMPARE(filter->count(), 2);

        QWidget* window = scene.open(kCategories);
        pick(window, "Poetry");
        // The delete goes through here, so closing the list must reload the filter: the main
        // window is enabled again and only Drama is left.
        click(window, "btnDelete");
        window->close();
        QVERIFY(scene.main->isEnabled());
        QCOMPARE(filter->count(), 1);
        QCOMPARE(filter->itemText(0), QStringLiteral("Drama"));
    }

    void aListWithItsDialogOpenRefusesToClose() {
        Scene scene;
        QWidget* window = scene.open(kAuthors);
        click(window, "btnNew");
        // close() returns false while the add dialog is open, and the list and the disabled main
        // window both stay as they were.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(!scene.main->isEnabled());
    }

    void aFailingStatementEndsTheProgramWithAMessage() {
        Scene scene;
        scene.addRecord(kAuthors, "Austen");
        QWidget* window = scene.open(kAuthors);
        pick(window, "Austen");
        // With tblBookData gone, the delete's check for books naming the record fails. The fixture
        // records the program's end with code 1 in scene.ends, after a Critical box whose text
        // names the table.
        scene.db.run("DROP TABLE tblBookData");
        click(window, "btnDelete");
        QCOMPARE(scene.ends, QList<int>{1});
        QCOMPARE(scene.boxes.shown().last().icon, msg::Icon::Critical);
        QVERIFY(scene.boxes.texts().last().contains("tblBookData"));
    }
};

// QTEST_MAIN builds the application and runs every private slot in order. The moc include supplies
// the Q_OBJECT code for a class declared in this .cpp file.
QTEST_MAIN(TestReferenceLists)
#include "test_reference_lists.moc"
