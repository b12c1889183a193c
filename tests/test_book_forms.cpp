// The add-book and book detail forms driven through their named controls:
// what they load, what their buttons store, and how closing them hands the
// main window back.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "BookFormRows.h"
#include "BookFormScene.h"
#include "forms/ChildForm.h"
#include "forms/FormOpeners.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"
#include "forms/frmTomevale.h"
#include "Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;

// Each slot builds its own Scene, so every case starts from a fresh database, message-box recorder
// and main window. Slots ending in _data are run first by QtTest to supply the rows that the slot
// of the same name fetches with QFETCH.
class TestBookForms : public QObject {
    Q_OBJECT

private slots:
    // Seeds the three lookup tables before opening, so the combo boxes can be checked against
    // known rows rather than against empty tables.
    void addFormOpensInItsDesignState() {
        Scene scene;
        scene.db.run("INSERT INTO tblCategory (CategoryName) VALUES ('Novel'), ('Drama')");
        scene.db.run("INSERT INTO tblAuthorData (AuthorName) VALUES ('Zola'), ('Austen')");
        scene.db.run("INSERT INTO tblPublisherData (PublisherName) VALUES ('Penguin')");
        // Opening the form disables the main window behind it, which the next checks confirm.
        frmAddBook* add = scene.openAdd();

        QVERIFY(add->isVisible());
        QVERIFY(!scene.main->isEnabled());
        QCOMPARE(add->objectName(), QStringLiteral("frmAddBook"));
        QCOMPARE(add->windowTitle(), QStringLiteral("Add New Book"));
        QCOMPARE(text(add, "GroupBox1"), QStringLiteral("Genaral Details"));
        QCOMPARE(text(add, "GroupBox4"), QStringLiteral("Image Store"));
        QCOMPARE(text(add, "Label6"),
                 QStringLiteral("* 'Book No' is an auto number for identify this book."));
        // The first book of a new catalogue is number 1.
        QCOMPARE(text(add, "txtBookNo"), QStringLiteral("1"));
        // The number is given out by the form, so the box only displays it; focus therefore starts
        // on the ISBN box instead.
        QVERIFY(child<QLineEdit>(add, "txtBookNo")->isReadOnly());
        QCOMPARE(add->focusWidget(), child<QWidget>(add, "txtISBN"));
        // QVERIFY2 reports the control's name as the failure message, so a failing loop pass names
        // the box that was not empty.
        for (const char* box : {"txtISBN", "txtBookName", "cmbCategory", "cmbAuthor",
                                "cmbTranslator", "cmbPublisher", "txtNotes"})
            QVERIFY2(text(add, box).isEmpty(), box);
        QVERIFY(!child<QCheckBox>(add, "chkMine")->isChecked());
        QVERIFY(!child<QCheckBox>(add, "chkRead")->isChecked());

        // The lists in the tables' order, nothing picked; translators are
        // the authors.
        QCOMPARE(items(add, "cmbCategory"), QStringList({"Novel", "Drama"}));
        QCOMPARE(items(add, "cmbAuthor"), QStringList({"Zola", "Austen"}));
        QCOMPARE(items(add, "cmbTranslator"), items(add, "cmbAuthor"));
        QCOMPARE(items(add, "cmbPublisher"), QStringList{"Penguin"});
        // An index of -1 means that nothing is picked even though the list is filled, so the edit
        // text stays empty as checked above.
        QCOMPARE(child<QComboBox>(add, "cmbAuthor")->currentIndex(), -1);

        QCOMPARE(text(add, "btnSave"), QStringLiteral("&Save"));
        QVERIFY(child<QPushButton>(add, "btnSave")->isDefault());
        QCOMPARE(text(add, "btnCancel"), QStringLiteral("&Cancel"));
        // The lend group exists only on the detail form (checked in detailFormLoadsTheBook), so
        // findChild returns null here.
        QVERIFY(!add->findChild<QGroupBox*>("GroupBox2"));

        // The picture store as designed.
        QVERIFY(child<QPushButton>(add, "btnLoadImage")->isEnabled());
        QVERIFY(child<QPushButton>(add, "btnTakeSanpshot")->isEnabled());
        // With the picture list empty, only loading and taking a picture are offered; save, rename
        // and delete wait for an image.
        QVERIFY(!child<QPushButton>(add, "btnSaveImage")->isEnabled());
        QVERIFY(!child<QPushButton>(add, "btnRename")->isEnabled());
        QVERIFY(!child<QPushButton>(add, "btnDelete")->isEnabled());
        auto* list = child<QTreeWidget>(add, "livImage");
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Image No"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Title"));
        QCOMPARE(list->topLevelItemCount(), 0);
        // The picture label starts with a 256 by 256 pixmap, while the second picture label is
        // kept hidden.
        QCOMPARE(child<QLabel>(add, "imgLoad")->pixmap().size(), QSize(256, 256));
        QVERIFY(child<QLabel>(add, "Picture1")->isHidden());
    }

    // Pictures stored under the number the form is about to propose are cleared when it opens.
    void addFormRemovesPicturesLeftUnderItsNumber() {
        Scene scene;
        // With the counter at 4 the proposed number is 4 + 1 = 5, so both rows with RefID 5
        // (ImageIDs 8 and 9) go, while ImageID 7 under RefID 3 stays.
        scene.db.setCounter(4);
        const QString file = scene.db.folder().path() + "/Images/9.jpg";
        writeFile(file, "picture");
        scene.db.run("INSERT INTO tblImages (ImageID, RefID, ImageName, ImageLocation) VALUES "
                     "('8', '5', 'a', ''), ('9', '5', 'b', ?), ('7', '3', 'c', '')",
                     {file});
        frmAddBook* add = scene.openAdd();
        QCOMPARE(text(add, "txtBookNo"), QStringLiteral("5"));
        QCOMPARE(scene.db.column("SELECT ImageID FROM tblImages"), QStringList{"7"});
        // Only the table rows are removed; the image file on disk is left in place.
        QVERIFY(QFile::exists(file));
    }

    // Saving stores the typed values, fills empty fields with placeholders and closes the form.
    void addFormSavesClosesAndHandsBack() {
        Scene scene;
        // Counter 9 makes the new book number 10, and the save moves the counter itself to 10, as
        // the BookClac check shows.
        scene.db.setCounter(9);
        frmAddBook* add = scene.openAdd();
        type(add, "txtBookName", "Middlemarch");
        type(add, "txtISBN", "978-1");
        // The author typed here is not in tblAuthorData; the second opening below shows it was
        // added to both name lists.
        type(add, "cmbAuthor", "George Eliot");
        child<QCheckBox>(add, "chkMine")->setChecked(true);
        click(add, "btnSave");

        QCOMPARE(scene.boxes.texts(),
                 QStringList{"Book Name : Middlemarch successfully added to the system"});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Information);
        // handedBack confirms the main window was given back to the user once the form closed.
        QVERIFY(handedBack<frmAddBook>(scene));
        // Polled with QTRY_VERIFY, because the form may finish unloading only after queued events
        // have run.
        QTRY_VERIFY(!formLoaded<frmAddBook>());
        // The main window's list was reloaded and shows the new book.
        QCOMPARE(scene.listed(), QStringList{"10"});
        QCOMPARE(scene.db.book(10, "BookName"), QStringLiteral("Middlemarch"));
        QCOMPARE(scene.db.book(10, "BookAuthor"), QStringLiteral("George Eliot"));
        // No category was picked, so the stored value is the placeholder "Unknown"; chkMine
        // checked stores StoreType 1, and chkRead unchecked stores ReadType 0.
        QCOMPARE(scene.db.book(10, "Category"), QStringLiteral("Unknown"));
        QCOMPARE(scene.db.book(10, "StoreType"), QStringLiteral("1"));
        QCOMPARE(scene.db.book(10, "ReadType"), QStringLiteral("0"));
        QCOMPARE(scene.db.value("SELECT BookClac FROM tblClacData"), QStringLiteral("10"));

        // The next opening proposes the next number and offers the new names.
        frmAddBook* next = scene.openAdd();
        QCOMPARE(text(next, "txtBookNo"), QStringLiteral("11"));
        QVERIFY(items(next, "cmbAuthor").contains("George Eliot"));
        QVERIFY(items(next, "cmbTranslator").contains("George Eliot"));
    }

    // The name check runs before anything is stored, and it moves the focus from the ISBN box to
    // the name box.
    void emptyNameIsRefusedWithTheFocusOnTheName() {
        Scene scene;
        frmAddBook* add = scene.openAdd();
        child<QLineEdit>(add, "txtISBN")->setFocus();
        click(add, "btnSave");
        QCOMPARE(scene.boxes.texts(),
                 QStringList{"Invalid Book Name. Please enter a book name and try again."});
        QCOMPARE(add->focusWidget(), child<QWidget>(add, "txtBookName"));
        // The refusal comes before the placeholders are written, so the empty boxes stay empty;
        // compare the duplicate case below.
        QVERIFY(text(add, "txtISBN").isEmpty());
        QVERIFY(text(add, "cmbCategory").isEmpty());
        QVERIFY(!add->unloaded());
        QCOMPARE(scene.db.count("tblBookData"), 0);
    }

    // A duplicate name is asked about only after the empty fields have been filled with
    // placeholders.
    void answeringNoLeavesTheFormWithItsPlaceholders() {
        Scene scene;
        scene.db.addBook(1, "Emma", "1");
        // The answer is queued before opening, so the duplicate question receives No.
        scene.boxes.answer(msg::Answer::No);
        frmAddBook* add = scene.openAdd();
        type(add, "txtBookName", "Emma");
        click(add, "btnSave");
        QCOMPARE(scene.boxes.texts(),
                 QStringList{"Book Name : Emma already in the database. Do you wish to continue?"});
        QVERIFY(!add->unloaded());
        QCOMPARE(text(add, "txtISBN"), QStringLiteral("Unknown"));
        QCOMPARE(text(add, "txtNotes"), QStringLiteral("(None)"));
        for (const char* box : {"cmbCategory", "cmbAuthor", "cmbTranslator", "cmbPublisher"})
            QCOMPARE(text(add, box), QStringLiteral("Unknown"));
        QCOMPARE(scene.db.count("tblBookData"), 1);
        QCOMPARE(scene.db.count("tblAuthorData"), 0);
    }

    // Return in the name box presses Save, the add form's default button. "Ubik" matches neither
    // the name nor the ISBN of book 3, so no question is asked.
    void enterPressesTheDefaultButton() {
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        frmAddBook* add = scene.openAdd();
        type(add, "txtBookName", "Ubik");
        QTest::keyClick(child<QLineEdit>(add, "txtBookName"), Qt::Key_Return);
        QCOMPARE(scene.boxes.texts(),
                 QStringList{"Book Name : Ubik successfully added to the system"});
        QTRY_VERIFY(!formLoaded<frmAddBook>());

        scene.boxes.clear();
        frmBookData* detail = scene.openDetail("3");
        QVERIFY(child<QPushButton>(detail, "btnUpdate")->isDefault());
        // Key_Enter, the keypad key, also presses Update, the detail form's default button, even
        // from inside a combo box.
        QTest::keyClick(child<QComboBox>(detail, "cmbAuthor"), Qt::Key_Enter);
        QCOMPARE(scene.boxes.texts(), QStringList{"Book details successfully updated!"});

        // In the notes too; Shift+Enter starts a new line instead.
        scene.boxes.clear();
        auto* notes = child<QPlainTextEdit>(detail, "txtNotes");
        notes->setPlainText(QStringLiteral("first"));
        notes->moveCursor(QTextCursor::End);
        // Shift+Return inserts a line break in the notes and shows no message; a plain Return
        // afterwards presses Update.
        QTest::keyClick(notes, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(notes, QStringLiteral("second"));
        QVERIFY(scene.boxes.shown().isEmpty());
        QTest::keyClick(notes, Qt::Key_Return);
        QCOMPARE(scene.boxes.texts(), QStringList{"Book details successfully updated!"});
        // The line break typed with Shift+Return is kept in the stored description.
        QCOMPARE(scene.db.book(3, "BookDiscription"), QStringLiteral("first\nsecond"));
    }

    // The sixth addBook argument "1" marks the book as lent, which enables the date pickers
    // checked here.
    void tabStopsOnceOnEachDatePicker() {
        Scene scene;
        scene.db.addBook(3, "Dune", "111", "0", "0", "1");
        frmBookData* detail = scene.openDetail("3");
        // The picker hands Tab on to the next control rather than to the
        // next part of its own date.
        QWidget* lend = child<QWidget>(detail, "dtLend");
        QVERIFY(lend->isEnabled());
        // The window is activated first, because key and focus changes only take effect in the
        // active window; QTRY_COMPARE waits for them to settle.
        detail->activateWindow();
        lend->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lend, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(detail, "dtRecive"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(detail, "btnUpdate"));
    }

    // LendDate lies before the pickers' 2012-01-01 minimum and ReciveDate is not a date at all,
    // yet an update that leaves the pickers untouched writes both back unchanged.
    void datesThePickerCannotShowAreKeptUntilChanged() {
        Scene scene;
        scene.db.addBook(3, "Dune", "111", "0", "0", "1");
        scene.db.run("UPDATE tblBookData SET LendDate = '2005-03-04', "
                     "ReciveDate = 'some day' WHERE BookNo = 3");
        frmBookData* detail = scene.openDetail("3");
        type(detail, "txtBookName", "Dune Messiah");
        click(detail, "btnUpdate");
        QCOMPARE(scene.db.book(3, "BookName"), QStringLiteral("Dune Messiah"));
        QCOMPARE(scene.db.book(3, "LendDate"), QStringLiteral("2005-03-04"));
        QCOMPARE(scene.db.book(3, "ReciveDate"), QStringLiteral("some day"));

        // A day the user picks is stored.
        child<QDateEdit>(detail, "dtLend")->setDate(QDate(2030, 1, 2));
        click(detail, "btnUpdate");
        QCOMPARE(scene.db.book(3, "LendDate"), QStringLiteral("2030-01-02"));
        QCOMPARE(scene.db.book(3, "ReciveDate"), QStringLiteral("some day"));
    }

    // Four rows: each form, closed either with its Cancel button or through its close box.
    void closingByTheCloseBoxActsAsCancel_data() {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("add, cancel") << false << false;
        QTest::newRow("add, close box") << false << true;
        QTest::newRow("detail, cancel") << true << false;
        QTest::newRow("detail, close box") << true << true;
    }
    void closingByTheCloseBoxActsAsCancel() {
        QFETCH(bool, detail);
        QFETCH(bool, closeBox);
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        // The cast gives both branches of the conditional a common type.
        QWidget* opened = detail ? static_cast<QWidget*>(scene.openDetail("3")) : scene.openAdd();
        QVERIFY(!scene.main->isEnabled());
        type(opened, "txtBookName", "Changed but not saved");
        // close() returns true only when the form accepts the close event.
        if (closeBox)
            QVERIFY(opened->close());
        else
            click(opened, "btnCancel");
        // Cancelling asks nothing, even though the name was changed, and it writes nothing.
        QVERIFY(scene.boxes.shown().isEmpty());
        QVERIFY(scene.main->isEnabled());
        QTRY_VERIFY(!formLoaded<frmAddBook>() && !formLoaded<frmBookData>());
        QCOMPARE(scene.db.book(3, "BookName"), QStringLiteral("Dune"));
        QCOMPARE(scene.db.count("tblBookData"), 1);
        // Nothing was given out: the next add proposes the same number, and
        // the form starts from its design state again.
        frmAddBook* add = scene.openAdd();
        // With only book 3 stored the proposal is 4, which shows that the cancelled add used up no
        // number.
        QCOMPARE(text(add, "txtBookNo"), QStringLiteral("4"));
        QVERIFY(text(add, "txtBookName").isEmpty());
    }

    // eachBookForm supplies the detail column fetched below, one row for each form.
    void tabbingPastCancelStartsAgainAtTheIsbn_data() { eachBookForm(); }
    void tabbingPastCancelStartsAgainAtTheIsbn() {
        QFETCH(bool, detail);
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        QWidget* opened = detail ? static_cast<QWidget*>(scene.openDetail("3")) : scene.openAdd();
        opened->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(opened));
        auto* cancel = child<QPushButton>(opened, "btnCancel");
        // Tab from Cancel, the last stop, wraps around to the ISBN box and skips the book number,
        // which takes focus only from a click.
        cancel->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), cancel);
        QTest::keyClick(cancel, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(opened, "txtISBN"));
        QCOMPARE(child<QWidget>(opened, "txtBookNo")->focusPolicy(), Qt::ClickFocus);
    }

    // Uses the same rows from eachBookForm as the tab test above.
    void aDisabledFormRefusesToClose_data() { eachBookForm(); }
    void aDisabledFormRefusesToClose() {
        QFETCH(bool, detail);
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        // Both forms are cast to ChildForm so that unloaded() can be queried on either one.
        ChildForm* opened = detail ? static_cast<ChildForm*>(scene.openDetail("3"))
                                   : static_cast<ChildForm*>(scene.openAdd());
        type(opened, "txtBookName", "Typed, not saved");
        // Disabled as it is while a window of its own (a rename dialog, the
        // webcam) is open: neither it nor the main window can be closed.
        opened->setEnabled(false);
        // A disabled form turns down the close event, stays loaded and keeps the typed text.
        QVERIFY(!opened->close());
        QVERIFY(opened->isVisible());
        QVERIFY(!opened->unloaded());
        QVERIFY(!scene.main->isEnabled());
        // The main window also refuses to close while its form is disabled, and scene.ends stays
        // empty, so no program end was requested.
        QVERIFY(!scene.main->close());
        QVERIFY(scene.ends.isEmpty());
        QCOMPARE(text(opened, "txtBookName"), QStringLiteral("Typed, not saved"));

        // Enabled again, it closes and hands the main window back.
        opened->setEnabled(true);
        QVERIFY(opened->close());
        QVERIFY(opened->unloaded());
        QVERIFY(scene.main->isEnabled());
        QVERIFY(scene.boxes.shown().isEmpty());
    }

    // A click on the main window, disabled behind the form, leaves the
    // keyboard with the form: the window manager activates the main window
    // and the form takes the activation back, its name box the focus still.
    void clickingTheDisabledMainWindowLeavesTheKeysWithTheForm_data() { eachBookForm(); }
    // Exercises the sequence described above for both forms.
    void clickingTheDisabledMainWindowLeavesTheKeysWithTheForm() {
        QFETCH(bool, detail);
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        ChildForm* opened = detail ? static_cast<ChildForm*>(scene.openDetail("3"))
                                   : static_cast<ChildForm*>(scene.openAdd());
        QVERIFY(QTest::qWaitForWindowActive(opened));
        auto* name = child<QLineEdit>(opened, "txtBookName");
        name->clear();
        name->setFocus(Qt::MouseFocusReason);
        // "Emm" plus the "a" typed after the click gives "Emma", which proves the keys stayed in
        // the name box throughout.
        typeIntoFocusedWindow("Emm");

        // activateAsClicked returns the window that ends up active, and that must be the form, not
        // the main window.
        QCOMPARE(activateAsClicked(scene.main), opened);
        QCOMPARE(QApplication::focusWidget(), name);
        typeIntoFocusedWindow("a");
        QCOMPARE(name->text(), QStringLiteral("Emma"));
        QVERIFY(!scene.main->isEnabled());
    }

    // The picture list: Tab passes on as from any control, and its two
    // columns fit it, so the empty list shows no scroll bar.
    void thePictureListFitsAndPassesTabOn_data() { eachBookForm(); }
    // Checks the picture list's layout and its place in the tab order on both forms.
    void thePictureListFitsAndPassesTabOn() {
        QFETCH(bool, detail);
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        QWidget* opened = detail ? static_cast<QWidget*>(scene.openDetail("3")) : scene.openAdd();
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        auto* list = child<QTreeWidget>(opened, "livImage");
        QCOMPARE(list->topLevelItemCount(), 0);
        // When the header length equals the viewport width, the columns fill the list exactly,
        // leaving nothing to scroll sideways.
        QTRY_COMPARE(list->header()->length(), list->viewport()->width());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QVERIFY(!list->verticalScrollBar()->isVisible());
        // The first column keeps its designed width of ui::px(1000).
        QCOMPARE(list->columnWidth(0), ui::px(1000));

        // Three rows are added and the second (index 1) is made current, so the tab walk can show
        // that Tab leaves the list instead of moving between rows.
        for (int i = 1; i <= 3; ++i)
            list->addTopLevelItem(new QTreeWidgetItem({QString::number(i), "Cover"}));
        opened->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(opened));
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentItem(list->topLevelItem(1));
        QTRY_COMPARE(focusedControl(), QStringLiteral("livImage"));
        // Tab forward leads to btnLoadImage and Shift+Tab, through tabWalk's second argument,
        // leads back to chkRead; the current row is still index 1 afterwards.
        QCOMPARE(tabWalk(1), QStringList{"btnLoadImage"});
        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(tabWalk(1, true), QStringList{"chkRead"});
        QCOMPARE(list->currentItem(), list->topLevelItem(1));
    }

    // The lend mark is stored as "0" or "1"; the lent column holds what the form should show for
    // it.
    void detailFormLoadsTheBook_data() {
        QTest::addColumn<QString>("lendType");
        QTest::addColumn<bool>("lent");
        QTest::newRow("not lent") << "0" << false;
        QTest::newRow("lent") << "1" << true;
    }
    void detailFormLoadsTheBook() {
        QFETCH(QString, lendType);
        QFETCH(bool, lent);
        Scene scene;
        scene.db.run("INSERT INTO tblAuthorData (AuthorName) VALUES ('Herbert')");
        // Here the fourth and fifth arguments appear on the form as the Mine and Read marks, and
        // the sixth as the lend mark.
        scene.db.addBook(3, "Dune", "111", "1", "0", lendType);
        frmBookData* detail = scene.openDetail("3");
        QVERIFY(detail && detail->isVisible());
        QVERIFY(!scene.main->isEnabled());
        QCOMPARE(detail->objectName(), QStringLiteral("frmBookData"));
        // The caption is "Information - " followed by the book's name.
        QCOMPARE(detail->windowTitle(), QStringLiteral("Information - Dune"));
        QCOMPARE(text(detail, "txtBookNo"), QStringLiteral("3"));
        QCOMPARE(text(detail, "txtISBN"), QStringLiteral("111"));
        QCOMPARE(text(detail, "txtBookName"), QStringLiteral("Dune"));
        QCOMPARE(text(detail, "txtNotes"), QStringLiteral("Some notes"));
        // A name missing from its table still shows.
        QCOMPARE(items(detail, "cmbAuthor"), QStringList{"Herbert"});
        QCOMPARE(text(detail, "cmbAuthor"), QStringLiteral("An Author"));
        QCOMPARE(text(detail, "cmbTranslator"), QStringLiteral("A Translator"));
        QCOMPARE(text(detail, "cmbPublisher"), QStringLiteral("A Publisher"));
        QCOMPARE(text(detail, "cmbCategory"), QStringLiteral("A Category"));
        QVERIFY(child<QCheckBox>(detail, "chkMine")->isChecked());
        QVERIFY(!child<QCheckBox>(detail, "chkRead")->isChecked());

        QCOMPARE(text(detail, "GroupBox2"), QStringLiteral("Lend Information"));
        QCOMPARE(text(detail, "chkLend"), QStringLiteral("Book Len&ded"));
        QCOMPARE(child<QCheckBox>(detail, "chkLend")->isChecked(), lent);
        auto* person = child<QLineEdit>(detail, "txtLendPerson");
        auto* lendDate = child<QDateEdit>(detail, "dtLend");
        auto* reciveDate = child<QDateEdit>(detail, "dtRecive");
        // Filled from the record whatever the mark; usable only when lent.
        QCOMPARE(person->text(), QStringLiteral("Ann"));
        QCOMPARE(lendDate->date(), QDate(2013, 4, 5));
        QCOMPARE(reciveDate->date(), QDate(2013, 5, 6));
        QCOMPARE(person->isEnabled(), lent);
        QCOMPARE(lendDate->isEnabled(), lent);
        QCOMPARE(reciveDate->isEnabled(), lent);
        // Both pickers accept 1 January 2012 to 31 December 2100 and open a calendar popup.
        for (QDateEdit* picker : {lendDate, reciveDate}) {
            QCOMPARE(picker->minimumDate(), QDate(2012, 1, 1));
            QCOMPARE(picker->maximumDate(), QDate(2100, 12, 31));
            QVERIFY(picker->calendarPopup());
        }

        // The mark switches the three; their contents stay.
        child<QCheckBox>(detail, "chkLend")->click();
        QCOMPARE(person->isEnabled(), !lent);
        QCOMPARE(dtLendEnabled(detail), !lent);
        QCOMPARE(person->text(), QStringLiteral("Ann"));

        QCOMPARE(text(detail, "btnUpdate"), QStringLiteral("&Update"));
        QCOMPARE(text(detail, "btnDeleteRecord"), QStringLiteral("D&elete Record"));
        QCOMPARE(text(detail, "btnCancel"), QStringLiteral("&Cancel"));
        QVERIFY(!child<QPushButton>(detail, "btnSaveImage")->isEnabled());
    }

    // Clearing the lend mark stores LendType 0 but keeps the person and both dates, including a
    // newly picked 29 February 2020.
    void uncheckingLendedKeepsPersonAndDates() {
        Scene scene;
        scene.db.addBook(3, "Dune", "111", "0", "0", "1");
        frmBookData* detail = scene.openDetail("3");
        child<QCheckBox>(detail, "chkLend")->click();
        child<QDateEdit>(detail, "dtRecive")->setDate(QDate(2020, 2, 29));
        click(detail, "btnUpdate");
        QCOMPARE(scene.boxes.texts(), QStringList{"Book details successfully updated!"});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Information);
        QCOMPARE(scene.db.book(3, "LendType"), QStringLiteral("0"));
        QCOMPARE(scene.db.book(3, "LendPerson"), QStringLiteral("Ann"));
        QCOMPARE(scene.db.book(3, "LendDate"), QStringLiteral("2013-04-05"));
        QCOMPARE(scene.db.book(3, "ReciveDate"), QStringLiteral("2020-02-29"));
        // After a successful update the Cancel button reads "&Close", and the form stays open.
        QCOMPARE(text(detail, "btnCancel"), QStringLiteral("&Close"));
        QVERIFY(!detail->unloaded());

        // Marked as lent again, the stored details come back with it.
        child<QCheckBox>(detail, "chkLend")->click();
        // An empty lend person is saved as "(None)", and the box shows the placeholder afterwards.
        type(detail, "txtLendPerson", "");
        click(detail, "btnUpdate");
        QCOMPARE(scene.db.book(3, "LendType"), QStringLiteral("1"));
        QCOMPARE(scene.db.book(3, "LendPerson"), QStringLiteral("(None)"));
        QCOMPARE(text(detail, "txtLendPerson"), QStringLiteral("(None)"));
    }

    // An empty name stores nothing and moves focus to the name box, yet Cancel is still renamed
    // "&Close"; the ISBN box is left empty and gets no placeholder.
    void updateWithAnEmptyNameStoresNothingButTheCaptionChanges() {
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        frmBookData* detail = scene.openDetail("3");
        type(detail, "txtBookName", "");
        type(detail, "txtISBN", "");
        click(detail, "btnUpdate");
        QCOMPARE(scene.boxes.texts(),
                 QStringList{"Invalid Book Name. Please enter a book name and try again."});
        QCOMPARE(scene.db.book(3, "BookName"), QStringLiteral("Dune"));
        QVERIFY(text(detail, "txtISBN").isEmpty());
        QCOMPARE(text(detail, "btnCancel"), QStringLiteral("&Close"));
        QCOMPARE(detail->focusWidget(), child<QWidget>(detail, "txtBookName"));
    }

    // Book 4 carries the same name and ISBN as book 3, yet neither update asks anything, because
    // both values still match what the form loaded.
    void twoUpdatesOfAnUnchangedBookNeverAsk() {
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        scene.db.addBook(4, "Dune", "111");
        frmBookData* detail = scene.openDetail("3");
        click(detail, "btnUpdate");
        click(detail, "btnUpdate");
        QCOMPARE(scene.boxes.texts(), QStringList({"Book details successfully updated!",
                                                   "Book details successfully updated!"}));
        QCOMPARE(text(detail, "btnCancel"), QStringLiteral("&Close"));
        // The names the book carried, missing from their tables, are added.
        QCOMPARE(scene.db.column("SELECT AuthorName FROM tblAuthorData ORDER BY rowid"),
                 QStringList({"An Author", "A Translator"}));
        QCOMPARE(scene.db.column("SELECT CategoryName FROM tblCategory"),
                 QStringList{"A Category"});

        // A change of the name's letter case is asked about: the lookup
        // finds the book itself.
        scene.boxes.clear();
        // "DUNE" differs from the loaded "Dune" only in letter case, so it is checked and the
        // question comes; the No leaves the stored name as it was.
        scene.boxes.answer(msg::Answer::No);
        type(detail, "txtBookName", "DUNE");
        click(detail, "btnUpdate");
        QCOMPARE(scene.boxes.texts(),
                 QStringList{"Book Name : DUNE already in the database. Do you wish to continue?"});
        QCOMPARE(scene.db.book(3, "BookName"), QStringLiteral("Dune"));
    }

    // Three rows change the name, the ISBN, or both, away from "Dune" and "111".
    void anUpdatedNameAndIsbnAreTheBooksOwnAtTheNextUpdate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("isbn");
        QTest::newRow("name") << "Dune Messiah"
                              << "111";
        QTest::newRow("isbn") << "Dune"
                              << "222";
        QTest::newRow("both") << "Dune Messiah"
                              << "222";
    }
    void anUpdatedNameAndIsbnAreTheBooksOwnAtTheNextUpdate() {
        QFETCH(QString, name);
        QFETCH(QString, isbn);
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        frmBookData* detail = scene.openDetail("3");
        type(detail, "txtBookName", name);
        type(detail, "txtISBN", isbn);
        click(detail, "btnUpdate");
        // The second update asks nothing, because the first one made the new values the book's
        // own.
        click(detail, "btnUpdate");
        QCOMPARE(scene.boxes.texts(), QStringList({"Book details successfully updated!",
                                                   "Book details successfully updated!"}));
        QCOMPARE(scene.db.book(3, "BookName"), name);
        QCOMPARE(scene.db.book(3, "ISBN"), isbn);

        // The values read at load are no longer the book's: another book
        // that carries them now is a duplicate.
        scene.boxes.clear();
        // Book 4 now carries the old values, and typing them back into book 3 raises the question.
        scene.db.addBook(4, "Dune", "111");
        scene.boxes.answer(msg::Answer::No);
        type(detail, "txtBookName", "Dune");
        type(detail, "txtISBN", "111");
        click(detail, "btnUpdate");
        // In the "isbn" row the name "Dune" is still the book's own, so only the ISBN is asked
        // about; in the other rows the name changes back and is asked about first.
        QCOMPARE(scene.boxes.texts(),
                 QStringList{name == QLatin1String("Dune")
                                 ? "ISBN : 111 already in the database. Do you wish to continue?"
                                 : "Book Name : Dune already in the database. Do you wish to "
                                   "continue?"});
        QCOMPARE(scene.db.book(3, "BookName"), name);
    }

    // Answering No keeps "Dune" as the book's own, so typing it back stores it with no question.
    void aDeclinedUpdateKeepsTheStoredValuesAsTheBooksOwn() {
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        scene.db.addBook(4, "Emma", "222");
        frmBookData* detail = scene.openDetail("3");
        scene.boxes.answer(msg::Answer::No);
        type(detail, "txtBookName", "Emma");
        click(detail, "btnUpdate");
        QCOMPARE(scene.db.book(3, "BookName"), QStringLiteral("Dune"));
        // Back to the stored name: the book's own, asked about no more.
        scene.boxes.clear();
        type(detail, "txtBookName", "Dune");
        click(detail, "btnUpdate");
        QCOMPARE(scene.boxes.texts(), QStringList{"Book details successfully updated!"});
    }

    // The list is filled while book 99 still exists; the row is then deleted underneath it before
    // the detail form opens.
    void aBookThatIsGoneClosesTheFormAtOnce() {
        Scene scene;
        scene.db.addBook(3, "Dune", "111");
        scene.db.addBook(99, "Phantom", "999");
        scene.main->LoadBooks();
        // Gone behind the list's back, as when another program removed it.
        scene.db.run("DELETE FROM tblBookData WHERE BookNo = 99");
        // openDetail returns no form for the missing book; the form hides and unloads without a
        // message, and the main window is enabled again.
        QVERIFY(!scene.openDetail("99", false));
        QVERIFY(scene.main->isEnabled());
        QVERIFY(handedBack<frmBookData>(scene));
        QVERIFY(!form<frmBookData>()->isVisible());
        QTRY_VERIFY(!formLoaded<frmBookData>());
        QVERIFY(scene.boxes.shown().isEmpty());

        // The next row opens normally.
        frmBookData* detail = scene.openDetail("3");
        QVERIFY(detail && detail->isVisible());
    }

    // Deleting is confirmed through a Yes/No question that carries the question icon.
    void deleteRecord() {
        Scene scene;
        scene.db.addBook(2, "Emma", "222");
        scene.db.addBook(3, "Dune", "111");
        scene.db.run("INSERT INTO tblImages (ImageID, RefID) VALUES ('1', '3')");
        frmBookData* detail = scene.openDetail("3");

        // Answering No keeps both books and leaves the form open.
        scene.boxes.answer(msg::Answer::No);
        click(detail, "btnDeleteRecord");
        QCOMPARE(scene.boxes.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(scene.boxes.shown().first().icon, msg::Icon::Question);
        QCOMPARE(scene.boxes.shown().first().buttons, msg::Buttons::YesNo);
        QCOMPARE(scene.db.count("tblBookData"), 2);
        QVERIFY(!detail->unloaded());

        scene.boxes.clear();
        scene.boxes.answer(msg::Answer::Yes);
        click(detail, "btnDeleteRecord");
        QCOMPARE(scene.boxes.shown().size(), 1); // no message follows
        QVERIFY(handedBack<frmBookData>(scene));
        QCOMPARE(scene.db.column("SELECT BookNo FROM tblBookData"), QStringList{"2"});
        QCOMPARE(scene.listed(), QStringList{"2"});
        // The deleted book's picture row, RefID 3, is left in tblImages.
        QCOMPARE(scene.db.column("SELECT RefID FROM tblImages"), QStringList{"3"});
        QTRY_VERIFY(!formLoaded<frmBookData>());

        // The deleted number is never proposed again.
        frmAddBook* add = scene.openAdd();
        // Book 3 is gone and only book 2 remains, yet the proposal is 4, so the deleted number is
        // not offered again.
        QCOMPARE(text(add, "txtBookNo"), QStringLiteral("4"));
    }

    void aDatabaseFailureEndsTheProgramWithAClearMessage() {
        Scene scene;
        // The trigger aborts any update of tblClacData with the given error text, so the save
        // fails partway through.
        scene.db.run("CREATE TRIGGER fail BEFORE UPDATE ON tblClacData "
                     "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
        frmAddBook* add = scene.openAdd();
        type(add, "txtBookName", "Lost");
        type(add, "cmbPublisher", "Nobody's Press");
        click(add, "btnSave");
        // Exactly one critical box appears and it includes the database's error text; scene.ends
        // records a program end with code 1.
        QCOMPARE(scene.boxes.shown().size(), 1);
        const msg::Request box = scene.boxes.shown().first();
        QCOMPARE(box.icon, msg::Icon::Critical);
        QVERIFY(box.text.contains(QStringLiteral("disk I/O error")));
        QCOMPARE(scene.ends, QList<int>{1});
        // Neither the book nor the new publisher name remains stored after the failed save.
        QCOMPARE(scene.db.count("tblBookData"), 0);
        QCOMPARE(scene.db.count("tblPublisherData"), 0);
    }

private:
    // Reads dtLend's state afresh, so the check made after the mark is clicked sees the current
    // value.
    static bool dtLendEnabled(QWidget* detail) {
        return child<QDateEdit>(detail, "dtLend")->isEnabled();
    }
};

// QTEST_MAIN builds the application and runs every private slot in turn; the .moc include supplies
// the meta-object code for this Q_OBJECT class, which is defined in the .cpp file.
QTEST_MAIN(TestBookForms)
#include "test_book_forms.moc"
