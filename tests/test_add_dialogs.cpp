// The add dialogs for categories, authors and publishers, opened from their
// list forms: refusals, placeholders, the stored record, the picture path
// and how the dialog hands its list form back.

#include "Keyboard.h"
#include "ReferenceScene.h"

using namespace tome;
using namespace drive;
using namespace refscene;

// Each test builds a fresh Scene, opens one list form's add dialog through it, and then checks the
// dialog, the message boxes the scene records and the rows stored; going by the data rows, kLists
// entries 0, 1 and 2 are the category, author and publisher lists.
class TestAddDialogs : public QObject {
    Q_OBJECT

private slots:
    // Each row names the boxes that must open empty: the author and publisher rows share the five
    // boxes of a person, while the category row has only a name and a description.
    void dialogsOpenEmptyOverADisabledList_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("category") << 0 << QStringList{"txtName", "txtDiscription"};
        const QStringList people{"txtName", "txtTP", "txtAddress", "txtDiscription", "txtImage"};
        QTest::newRow("author") << 1 << people;
        QTest::newRow("publisher") << 2 << people;
    }
    void dialogsOpenEmptyOverADisabledList() {
        QFETCH(int, list);
        QFETCH(QStringList, boxes);
        const ListCase& c = kLists[list];
        Scene scene;
        QWidget* window = nullptr;
        // openDialog also hands back the list form through its second argument; that form must be
        // disabled while the dialog stays enabled.
        QWidget* dialog = scene.openDialog(c, &window);
        QVERIFY(!window->isEnabled());
        QVERIFY(dialog->isEnabled());
        for (const QString& box : boxes)
            QVERIFY2(text(dialog, qPrintable(box)).isEmpty(), qPrintable(box));
        QCOMPARE(dialog->focusWidget(), child<QWidget>(dialog, "txtName"));
        QVERIFY(child<QPushButton>(dialog, "btnAdd")->isDefault());
        // The label is checked as spelled, "Discription", the same spelling the box names use.
        QCOMPARE(text(dialog, "Label1"), QStringLiteral("Discription"));
    }

    // The warnings are compared word for word, misspellings included, so any change to a dialog's
    // text must change its row here.
    void anEmptyNameIsRefusedBeforeAnyPlaceholder_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("warning");
        QTest::newRow("category") << 0 << "Invalid Category Name!";
        QTest::newRow("author") << 1 << "Invalid Author Name! Plaese enter an Author Name.";
        QTest::newRow("publisher") << 2 << "Invalid Publisher Name! Plaese enter a Publisher Name.";
    }
    void anEmptyNameIsRefusedBeforeAnyPlaceholder() {
        QFETCH(int, list);
        QFETCH(QString, warning);
        const ListCase& c = kLists[list];
        Scene scene;
        QWidget* dialog = scene.openDialog(c);
        // Focus is moved to the description box first, so the later check shows that the refusal
        // moves focus back to txtName rather than leaving it where it was.
        child<QWidget>(dialog, "txtDiscription")->setFocus();
        click(dialog, "btnAdd");
        QCOMPARE(scene.boxes.texts(), QStringList{warning});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Exclamation);
        QCOMPARE(dialog->focusWidget(), child<QWidget>(dialog, "txtName"));
        // The boxes are still empty because the refusal comes before any placeholder is filled in,
        // unlike the duplicate test below, where the placeholders are already in place.
        QVERIFY(text(dialog, "txtDiscription").isEmpty());
        // Only a list case with a tpColumn has the phone, address and picture boxes to check.
        if (c.tpColumn)
            QVERIFY(text(dialog, "txtImage").isEmpty());
        QVERIFY(dialog->isVisible());
        QVERIFY(scene.names(c).isEmpty());
    }

    void anAddStoresThePlaceholdersAndReloadsTheList_data() { addListRows(); }
    void anAddStoresThePlaceholdersAndReloadsTheList() {
        QFETCH(int, list);
        const ListCase& c = kLists[list];
        Scene scene;
        // A record stored beforehand shows that the list is reloaded with both names, and the
        // quote in "O'Brien" shows that the name is stored as typed.
        scene.addRecord(c, "Austen");
        QWidget* window = nullptr;
        QWidget* dialog = scene.openDialog(c, &window);
        type(dialog, "txtName", "O'Brien");
        click(dialog, "btnAdd");

        QVERIFY(scene.boxes.shown().isEmpty());
        QVERIFY(!dialog->isVisible());
        QVERIFY(window->isEnabled());
        QCOMPARE(entries(window), QStringList({"Austen", "O'Brien"}));
        // Boxes left empty are stored with placeholders: "(None)" for the description and "(No
        // Data)" for the phone and the address.
        QCOMPARE(scene.stored(c, c.descriptionColumn, "O'Brien"), QStringLiteral("(None)"));
        if (c.tpColumn) {
            QCOMPARE(scene.stored(c, c.tpColumn, "O'Brien"), QStringLiteral("(No Data)"));
            QCOMPARE(scene.stored(c, c.addressColumn, "O'Brien"), QStringLiteral("(No Data)"));
            // No picture picked: the default picture's full path.
            QCOMPARE(scene.stored(c, "ImageID", "O'Brien"), scene.systemPath(c.defaultPicture));
        }
        // The next opening starts empty again.
        QPointer<QWidget> closed(dialog);
        // This polls until the QPointer goes null, that is until the closed dialog has been
        // deleted, so the btnNew click below opens a new dialog whose empty name box shows nothing
        // was carried over.
        QTRY_VERIFY(!closed);
        click(window, "btnNew");
        QVERIFY(text(Scene::shownWindow(c.dialogCaption), "txtName").isEmpty());
    }

    void everyBoxIsStoredAsTyped() {
        Scene scene;
        QWidget* dialog = scene.openDialog(kAuthors);
        const QString photo = scene.picture("borges.jpg", Qt::blue);
        type(dialog, "txtName", "  ");
        type(dialog, "txtTP", "011 4000");
        type(dialog, "txtAddress", "Maipu 994\nBuenos Aires");
        type(dialog, "txtDiscription", "Labyrinths");
        // The pick is queued before btnOpen is clicked; that click makes the dialog's file
        // request, whose filter is checked next.
        scene.files.pick(photo);
        click(dialog, "btnOpen");
        QCOMPARE(scene.files.requests().first().filter, QStringLiteral("JPG Files (*.jpg)|*.jpg"));
        QCOMPARE(text(dialog, "txtImage"), photo);
        click(dialog, "btnAdd");
        // A name of blanks is a name.
        QCOMPARE(scene.names(kAuthors), QStringList{"  "});
        QCOMPARE(scene.stored(kAuthors, "AuthorTP", "  "), QStringLiteral("011 4000"));
        QCOMPARE(scene.stored(kAuthors, "AuthorAddress", "  "),
                 QStringLiteral("Maipu 994\nBuenos Aires"));
        QCOMPARE(scene.stored(kAuthors, "AuthorDiscription", "  "), QStringLiteral("Labyrinths"));
        // Stored by its path where it lies; nothing is copied.
        QCOMPARE(scene.stored(kAuthors, "ImageID", "  "), photo);
        // The Images folder beside the catalogue stays empty, which shows the picture was not
        // copied in.
        QVERIFY(QDir(scene.db.folder().path() + "/Images").isEmpty());
    }

    // A cancelled file dialog clears even a typed path, so the stored picture falls back to the
    // default pDefault.jpg under the system path.
    void aCancelledPictureDialogEmptiesTheBox() {
        Scene scene;
        QWidget* dialog = scene.openDialog(kPublishers);
        type(dialog, "txtName", "Virago");
        type(dialog, "txtImage", "/somewhere/typed.jpg");
        scene.files.cancel();
        click(dialog, "btnOpen");
        QVERIFY(text(dialog, "txtImage").isEmpty());
        click(dialog, "btnAdd");
        QCOMPARE(scene.stored(kPublishers, "ImageID", "Virago"), scene.systemPath("pDefault.jpg"));
    }

    void aDuplicateIsRefusedAndThePlaceholdersStay_data() { addListRows(); }
    void aDuplicateIsRefusedAndThePlaceholdersStay() {
        QFETCH(int, list);
        const ListCase& c = kLists[list];
        Scene scene;
        scene.addRecord(c, "Penguin", "stored");
        QWidget* dialog = scene.openDialog(c);
        type(dialog, "txtName", "penguin"); // the database compares without letter case
        click(dialog, "btnAdd");
        // The warning quotes the name as typed ("penguin"), not as it is stored.
        const QString warning =
            QStringLiteral("penguin already in the database. Please enter another name.");
        QCOMPARE(scene.boxes.texts(), QStringList{warning});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Exclamation);
        QCOMPARE(dialog->focusWidget(), child<QWidget>(dialog, "txtName"));
        QVERIFY(dialog->isVisible());
        // Unlike an empty name, a duplicate is refused after the placeholders have been written
        // into the boxes, and they stay there.
        QCOMPARE(text(dialog, "txtDiscription"), QStringLiteral("(None)"));
        if (c.tpColumn) {
            QCOMPARE(text(dialog, "txtTP"), QStringLiteral("(No Data)"));
            QCOMPARE(text(dialog, "txtAddress"), QStringLiteral("(No Data)"));
            QCOMPARE(text(dialog, "txtImage"), scene.systemPath(c.defaultPicture));
        }
        // A second Add keeps them, and is refused again.
        click(dialog, "btnAdd");
        QCOMPARE(scene.boxes.texts(), QStringList({warning, warning}));
        QCOMPARE(text(dialog, "txtDiscription"), QStringLiteral("(None)"));
        // After two refusals, only the record stored before the dialog opened is in the list.
        QCOMPARE(scene.names(c), QStringList{"Penguin"});
    }

    // The rows spread the two ways of closing across the three lists, so each list is tried once.
    void cancelAndTheCloseBoxStoreNothing_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("category, cancel") << 0 << false;
        QTest::newRow("author, close box") << 1 << true;
        QTest::newRow("publisher, cancel") << 2 << false;
    }
    void cancelAndTheCloseBoxStoreNothing() {
        QFETCH(int, list);
        QFETCH(bool, closeBox);
        const ListCase& c = kLists[list];
        Scene scene;
        QWidget* window = nullptr;
        QWidget* dialog = scene.openDialog(c, &window);
        type(dialog, "txtName", "Zola");
        // close() stands in for the window's close box.
        if (closeBox)
            dialog->close();
        else
            click(dialog, "btnCancel");
        QVERIFY(!dialog->isVisible());
        QVERIFY(window->isEnabled());
        QVERIFY(scene.names(c).isEmpty());
        QVERIFY(entries(window).isEmpty());
        QVERIFY(scene.boxes.shown().isEmpty());
    }

    // While a dialog is open its list form and the main window are disabled:
    // a click on either leaves the keyboard with the dialog. Once the dialog
    // has gone, a click on the main window leaves it with the list form.
    void clickingADisabledWindowLeavesTheKeysWithTheDialog() {
        Scene scene;
        QWidget* window = nullptr;
        QWidget* dialog = scene.openDialog(kAuthors, &window);
        // The dialog must be the active window before typing, because typeIntoFocusedWindow sends
        // the keys to whichever window has focus.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        typeIntoFocusedWindow("Zo");
        // activateAsClicked returns the window that ends up active; a click on the disabled main
        // window still leaves the dialog active, so the next letter goes on into txtName.
        QCOMPARE(activateAsClicked(scene.main), dialog);
        typeIntoFocusedWindow("l");
        QCOMPARE(activateAsClicked(window), dialog);
        typeIntoFocusedWindow("a");
        QCOMPARE(text(dialog, "txtName"), QStringLiteral("Zola"));

        click(dialog, "btnCancel");
        QVERIFY(window->isEnabled());
        // Once the dialog is gone, clicking the main window activates the list form, and the main
        // window stays disabled while that form is open.
        QCOMPARE(activateAsClicked(scene.main), window);
        QVERIFY(!scene.main->isEnabled());
    }

    // Tab from Cancel wraps round to the name box, and Return presses btnAdd, the default button
    // checked in the first test.
    void enterAddsTabWrapsToTheName() {
        Scene scene;
        QWidget* dialog = scene.openDialog(kAuthors);
        dialog->activateWindow();
        auto* cancel = child<QWidget>(dialog, "btnCancel");
        cancel->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cancel, Qt::Key_Tab);
        // QTRY_COMPARE waits because the focus change after the Tab key may only arrive through
        // the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(dialog, "txtName"));

        QTest::keyClicks(child<QWidget>(dialog, "txtName"), "Zola");
        QTest::keyClick(child<QWidget>(dialog, "txtName"), Qt::Key_Return);
        QCOMPARE(scene.names(kAuthors), QStringList{"Zola"});
        QVERIFY(!dialog->isVisible());
    }
};

// QTEST_MAIN builds the application and runs each private slot in turn, with each _data slot
// feeding rows to the test of the same name.
QTEST_MAIN(TestAddDialogs)
#include "test_add_dialogs.moc"
