// The rules both book forms save a book by, run without a window: the
// refusal of a nameless book, the placeholders, the duplicate questions, the
// names added to their tables, and a save that stores all or nothing.

#include "app/modVariables.h"
#include "AppFolder.h"
#include "BookFormRows.h"
#include "CatalogueFixture.h"
#include "db/DbError.h"
#include "forms/SaveMessageBoxes.h"
#include "platform/MessageBox.h"
#include "records/BookRecord.h"
#include "records/BookSaveRules.h"

#include <QtTest>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;
using namespace tome::records;

namespace {

// Stands in for a form: records what the save showed and where it put the
// focus; its messages are the program's boxes, which the test scripts.
struct FakeView : SaveMessageBoxes {
    // Every entry the save pushed back into the form, in order. Tests expect it empty when the
    // save is refused, or one entry holding the placeholders.
    QList<BookEntry> shown;
    // Counts the calls to focusBookName, so a test can see the cursor was sent back to the name
    // box exactly once.
    int focusedName = 0;
    void showEntry(const BookEntry& entry) override { shown << entry; }
    void focusBookName() override { ++focusedName; }
};

// Numbers the entry with the number ProposedBookNo reads through the shared recordset, so call it
// after any setCounter. Every other field keeps its default.
BookEntry newBook(const QString& name) {
    BookEntry entry;
    entry.bookNo = ProposedBookNo(DbShared());
    entry.bookName = name;
    return entry;
}

// The information box after a stored add-form save reads "Book Name : ", then the name, then this
// text.
const QString kAddedText = QStringLiteral(" successfully added to the system");

// Exact text of the yes/no question asked when the book name is already stored.
QString nameQuestion(const QString& name) {
    return "Book Name : " + name + " already in the database. Do you wish to continue?";
}
// Exact text of the question asked when the ISBN is already stored.
QString isbnQuestion(const QString& isbn) {
    return "ISBN : " + isbn + " already in the database. Do you wish to continue?";
}

} // namespace

// Each test builds a fresh CatalogueFixture and a msg::Script. The script records the boxes the
// save shows and answers them from its queue, or with the default button when the queue is empty.
class TestBookSaveRules : public QObject {
    Q_OBJECT

private slots:
    // eachBookForm supplies the bool column "detail": false runs with kAddBookRules, true with
    // kBookDataRules.
    void emptyNameIsRefusedAndTouchesNothing_data() { eachBookForm(); }
    void emptyNameIsRefusedAndTouchesNothing() {
        QFETCH(bool, detail);
        CatalogueFixture db;
        msg::Script boxes;
        FakeView view;
        BookEntry entry;
        entry.bookNo = QStringLiteral("1");
        entry.author = QString(); // every optional box empty too
        // SqlText is set to a marker so the final check can prove the refused save never wrote the
        // program's shared statement.
        SqlText = SqlStatement(QStringLiteral("before"));

        // An empty exemption list is passed, since no book of its own exists here.
        const SaveOutcome outcome =
            SaveBookData(DbShared(), entry, detail ? kBookDataRules : kAddBookRules, {}, view);

        QCOMPARE(outcome, SaveOutcome::Refused);
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().text,
                 QStringLiteral("Invalid Book Name. Please enter a book name and try again."));
        QCOMPARE(boxes.shown().first().icon, msg::Icon::Exclamation);
        QCOMPARE(boxes.shown().first().buttons, msg::Buttons::Ok);
        QCOMPARE(view.focusedName, 1);
        // No box got a placeholder and nothing was looked up or stored.
        QVERIFY(view.shown.isEmpty());
        QVERIFY(entry.isbn.isEmpty() && entry.author.isEmpty() && entry.notes.isEmpty() &&
                entry.lendPerson.isEmpty());
        QCOMPARE(SqlText.text, QStringLiteral("before"));
        QCOMPARE(db.count("tblBookData"), 0);
        QCOMPARE(db.count("tblAuthorData"), 0);
        // The counter still reading 0 shows no number was used up by the refusal.
        QCOMPARE(db.value("SELECT BookClac FROM tblClacData"), QStringLiteral("0"));
    }

    // A name of only blanks is not trimmed to empty, so it passes the name check and is stored and
    // announced exactly as typed.
    void blankNameIsAName() {
        CatalogueFixture db;
        msg::Script boxes;
        FakeView view;
        BookEntry entry = newBook(QStringLiteral("   "));
        QCOMPARE(SaveBookData(DbShared(), entry, kAddBookRules, {}, view), SaveOutcome::Stored);
        QCOMPARE(db.book(1, "BookName"), QStringLiteral("   "));
        QCOMPARE(boxes.texts(), QStringList{"Book Name :    " + kAddedText});
    }

    void emptyBoxesGetPlaceholdersAndUnknownNamesOnce_data() { eachBookForm(); }
    void emptyBoxesGetPlaceholdersAndUnknownNamesOnce() {
        QFETCH(bool, detail);
        CatalogueFixture db;
        msg::Script boxes;
        const BookRules& rules = detail ? kBookDataRules : kAddBookRules;
        // The detail form rewrites a stored book, so book 1 is stored, read back, and then has its
        // optional fields cleared below.
        if (detail)
            db.addBook(1, "First", "111");

        FakeView view;
        BookEntry entry = detail ? *ReadBook(DbShared(), "1") : newBook("First");
        if (detail) {
            entry.isbn = entry.notes = entry.author = entry.translator = entry.publisher =
                entry.category = entry.lendPerson = QString();
        }
        // The own name and ISBN are passed as the values exempt from the duplicate questions. With
        // add rules no stored book shares them, so no question arises either way.
        QCOMPARE(SaveBookData(DbShared(), entry, rules, {"First", "111"}, view),
                 SaveOutcome::Stored);

        // The placeholders went into the boxes before anything was asked.
        QCOMPARE(view.shown.size(), 1);
        const BookEntry& shown = view.shown.first();
        QCOMPARE(shown.isbn, QStringLiteral("Unknown"));
        QCOMPARE(shown.notes, QStringLiteral("(None)"));
        QCOMPARE(shown.author, QStringLiteral("Unknown"));
        QCOMPARE(shown.translator, QStringLiteral("Unknown"));
        QCOMPARE(shown.publisher, QStringLiteral("Unknown"));
        QCOMPARE(shown.category, QStringLiteral("Unknown"));
        // Only the detail rules put "(None)" in the lend-person box. Under the add rules the box
        // stays empty.
        QCOMPARE(shown.lendPerson, detail ? QStringLiteral("(None)") : QString());
        QCOMPARE(db.book(1, "ISBN"), QStringLiteral("Unknown"));
        QCOMPARE(db.book(1, "BookDiscription"), QStringLiteral("(None)"));
        if (detail)
            QCOMPARE(db.book(1, "LendPerson"), QStringLiteral("(None)"));

        // Each reference table gains one "Unknown" row, with the add rules'
        // values; the author and the translator share it.
        const QString folder = db.folder().path();
        // Each table's columns are joined with "|" into one string. The image path is the
        // fixture's folder followed by /System/aDefault.jpg, or pDefault.jpg for publishers.
        QCOMPARE(db.column("SELECT AuthorName || '|' || AuthorTP || '|' || AuthorAddress || '|' || "
                           "ImageID FROM tblAuthorData"),
                 QStringList{"Unknown|(No Data)|(No Data)|" + folder + "/System/aDefault.jpg"});
        QCOMPARE(db.column("SELECT PublisherName || '|' || PublisherTP || '|' || PublisherAddress "
                           "|| '|' || ImageID FROM tblPublisherData"),
                 QStringList{"Unknown|(No Data)|(No Data)|" + folder + "/System/pDefault.jpg"});
        QCOMPARE(db.column("SELECT CategoryName || '|' || CategoryDiscription FROM tblCategory"),
                 QStringList{"Unknown|(None)"});

        // A second book left as empty: no ISBN question although "Unknown"
        // is stored, and no second "Unknown" row anywhere.
        boxes.clear();
        // The second book gets the next proposed number and the add rules. Its empty ISBN also
        // becomes "Unknown", but that value is never looked up.
        BookEntry second = newBook("Second");
        QCOMPARE(SaveBookData(DbShared(), second, kAddBookRules, {}, view), SaveOutcome::Stored);
        QCOMPARE(boxes.texts(), QStringList{"Book Name : Second" + kAddedText});
        QCOMPARE(db.count("tblAuthorData"), 1);
        QCOMPARE(db.count("tblPublisherData"), 1);
        QCOMPARE(db.count("tblCategory"), 1);
    }

    // Only the exact "Unknown" and an empty box, which becomes "Unknown", skip the ISBN lookup.
    // Other letter cases are looked up and match the stored "Unknown", so the question is asked.
    void unknownIsbnIsNeverLookedUpButOtherCaseIs_data() {
        QTest::addColumn<QString>("isbn");
        QTest::addColumn<bool>("asked");
        QTest::newRow("Unknown") << "Unknown" << false;
        QTest::newRow("unknown") << "unknown" << true;
        QTest::newRow("UNKNOWN") << "UNKNOWN" << true;
        QTest::newRow("empty box") << "" << false;
    }
    void unknownIsbnIsNeverLookedUpButOtherCaseIs() {
        QFETCH(QString, isbn);
        QFETCH(bool, asked);
        CatalogueFixture db;
        db.addBook(1, "Stored", "Unknown");
        // With the counter at 1 the proposed number is 2, so the new book cannot take book 1's
        // number.
        db.setCounter(1);
        msg::Script boxes;
        // Answering No to any question ends the save as Declined.
        boxes.answer(msg::Answer::No);
        FakeView view;
        BookEntry entry = newBook("Another");
        entry.isbn = isbn;
        const SaveOutcome outcome = SaveBookData(DbShared(), entry, kAddBookRules, {}, view);
        if (asked) {
            QCOMPARE(outcome, SaveOutcome::Declined);
            QCOMPARE(boxes.texts(), QStringList{isbnQuestion(isbn)});
            // The last statement left in SqlText is the ISBN lookup, binding the text as typed.
            QCOMPARE(SqlText.values, QVariantList{isbn});
        } else {
            QCOMPARE(outcome, SaveOutcome::Stored);
            QCOMPARE(boxes.texts(), QStringList{"Book Name : Another" + kAddedText});
            // With no lookup, the last statement in SqlText never names the ISBN column.
            QVERIFY(!SqlText.text.contains(QStringLiteral("ISBN")));
        }
    }

    // When name and ISBN are both stored only the name question is shown, and pressing its default
    // Yes stores the book as number 2.
    void duplicateQuestionsAreExclamationsWithYesDefault() {
        CatalogueFixture db;
        db.addBook(1, "Dune", "978-0");
        db.setCounter(1);
        msg::Script boxes;
        FakeView view;
        BookEntry entry = newBook("Dune");
        entry.isbn = "978-0";
        // With no answer queued the script presses the default button.
        QCOMPARE(SaveBookData(DbShared(), entry, kAddBookRules, {}, view), SaveOutcome::Stored);
        // Name and ISBN both stored: only the name is asked about.
        QCOMPARE(boxes.texts(),
                 QStringList({nameQuestion("Dune"), "Book Name : Dune" + kAddedText}));
        const msg::Request question = boxes.shown().first();
        QCOMPARE(question.icon, msg::Icon::Exclamation);
        QCOMPARE(question.buttons, msg::Buttons::YesNo);
        QCOMPARE(question.defaultButton, msg::Answer::Yes);
        QCOMPARE(boxes.shown().at(1).icon, msg::Icon::Information);
        QCOMPARE(db.column("SELECT BookNo FROM tblBookData ORDER BY BookNo"),
                 QStringList({"1", "2"}));

        // A new name with a stored ISBN asks about the ISBN.
        boxes.clear();
        // The third book takes number 3, after the previous save advanced the counter.
        BookEntry third = newBook("Children of Dune");
        third.isbn = "978-0";
        QCOMPARE(SaveBookData(DbShared(), third, kAddBookRules, {}, view), SaveOutcome::Stored);
        QCOMPARE(boxes.texts().first(), isbnQuestion("978-0"));
    }

    // The placeholders are filled before the question, so a No leaves them in the entry and the
    // view. No reference row is added, and the counter stays at 1.
    void answeringNoStoresNothing() {
        CatalogueFixture db;
        db.addBook(1, "Dune", "978-0");
        db.setCounter(1);
        msg::Script boxes;
        boxes.answer(msg::Answer::No);
        FakeView view;
        BookEntry entry = newBook("Dune");
        entry.author = "Frank Herbert";
        QCOMPARE(SaveBookData(DbShared(), entry, kAddBookRules, {}, view), SaveOutcome::Declined);
        QCOMPARE(boxes.texts(), QStringList{nameQuestion("Dune")});
        // The placeholders stay in the boxes; nothing was added anywhere.
        QCOMPARE(view.shown.size(), 1);
        QCOMPARE(view.shown.first().isbn, QStringLiteral("Unknown"));
        QCOMPARE(entry.category, QStringLiteral("Unknown"));
        QCOMPARE(db.count("tblBookData"), 1);
        QCOMPARE(db.count("tblAuthorData"), 0);
        QCOMPARE(db.count("tblPublisherData"), 0);
        QCOMPARE(db.count("tblCategory"), 0);
        QCOMPARE(db.value("SELECT BookClac FROM tblClacData"), QStringLiteral("1"));
    }

    // "New Writer" serves as both author and translator, yet adds one author row. The pre-existing
    // row with its own telephone, address and picture is left unchanged.
    void authorAndTranslatorWithOneNewNameAddOneRow() {
        CatalogueFixture db;
        db.run("INSERT INTO tblAuthorData (AuthorName, AuthorTP, AuthorAddress, AuthorDiscription, "
               "ImageID) VALUES ('Known Writer', '555', 'Street', 'Desc', '/pic.jpg')");
        msg::Script boxes;
        FakeView view;
        BookEntry entry = newBook("Tale");
        entry.author = "New Writer";
        entry.translator = "New Writer";
        entry.publisher = "Pub";
        entry.category = "Cat";
        QCOMPARE(SaveBookData(DbShared(), entry, kAddBookRules, {}, view), SaveOutcome::Stored);
        QCOMPARE(db.column("SELECT AuthorName FROM tblAuthorData ORDER BY rowid"),
                 QStringList({"Known Writer", "New Writer"}));

        // Names picked from the lists add nothing; the existing row is kept
        // as it was.
        BookEntry again = newBook("Tale Two");
        again.author = "Known Writer";
        again.translator = "New Writer";
        again.publisher = "Pub";
        again.category = "Cat";
        QCOMPARE(SaveBookData(DbShared(), again, kAddBookRules, {}, view), SaveOutcome::Stored);
        QCOMPARE(db.count("tblAuthorData"), 2);
        QCOMPARE(db.count("tblPublisherData"), 1);
        QCOMPARE(db.count("tblCategory"), 1);
        QCOMPARE(db.value("SELECT AuthorTP FROM tblAuthorData WHERE AuthorName = 'Known Writer'"),
                 QStringLiteral("555"));
    }

    // Book 1's own name and ISBN, passed as the exemption list, skip the questions even though
    // books 3 and 4 share them. "DUNE" is not exempt, since the exemption compares case exactly.
    // The lookup still finds book 3's "Dune", so the question is asked.
    void detailFormExemptsTheBooksOwnValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("isbn");
        QTest::addColumn<QString>("question");
        // Book 1 is "Dune" / "111"; book 2 "Emma" / "222"; "Dune" also
        // belongs to book 3, and "111" to book 4.
        QTest::newRow("unchanged, shared with others") << "Dune"
                                                       << "111"
                                                       << "";
        QTest::newRow("name of another book") << "Emma"
                                              << "111" << nameQuestion("Emma");
        QTest::newRow("ISBN of another book") << "Dune"
                                              << "222" << isbnQuestion("222");
        QTest::newRow("name changed in letter case only") << "DUNE"
                                                          << "111" << nameQuestion("DUNE");
        QTest::newRow("ISBN changed in letter case only") << "Dune"
                                                          << "111"
                                                          << "";
        QTest::newRow("new name and ISBN") << "Dune Messiah"
                                           << "333"
                                           << "";
    }
    // No answer is queued, so any question is answered with its default Yes and the save always
    // ends Stored. The detail form's success text then follows any question.
    void detailFormExemptsTheBooksOwnValues() {
        QFETCH(QString, name);
        QFETCH(QString, isbn);
        QFETCH(QString, question);
        CatalogueFixture db;
        db.addBook(1, "Dune", "111");
        db.addBook(2, "Emma", "222");
        db.addBook(3, "Dune", "999");
        db.addBook(4, "Other", "111");
        msg::Script boxes;
        FakeView view;
        BookEntry entry = *ReadBook(DbShared(), "1");
        entry.bookName = name;
        entry.isbn = isbn;
        QCOMPARE(SaveBookData(DbShared(), entry, kBookDataRules, {"Dune", "111"}, view),
                 SaveOutcome::Stored);
        QStringList expected;
        if (!question.isEmpty())
            expected << question;
        expected << QStringLiteral("Book details successfully updated!");
        QCOMPARE(boxes.texts(), expected);
        QCOMPARE(db.book(1, "BookName"), name);
        QCOMPARE(db.book(1, "ISBN"), isbn);
    }

    // Apostrophes reach every table unaltered, and the lookups on the second save still match
    // them.
    void apostrophesAreStoredAndFound() {
        CatalogueFixture db;
        msg::Script boxes;
        FakeView view;
        BookEntry entry = newBook("O'Brien's Tale");
        entry.isbn = "12'34";
        entry.author = "Flann O'Brien";
        entry.translator = "D'Arcy";
        entry.publisher = "Penguin's";
        entry.category = "Irish 'Noir'";
        entry.notes = "It's good";
        QCOMPARE(SaveBookData(DbShared(), entry, kAddBookRules, {}, view), SaveOutcome::Stored);
        QCOMPARE(db.book(1, "BookName"), QStringLiteral("O'Brien's Tale"));
        QCOMPARE(db.column("SELECT AuthorName FROM tblAuthorData ORDER BY rowid"),
                 QStringList({"Flann O'Brien", "D'Arcy"}));

        // Saved again, the name is found as a duplicate, and the names that
        // are there now are not added twice.
        boxes.clear();
        // Yes is queued explicitly for the name question the repeat must raise.
        boxes.answer(msg::Answer::Yes);
        BookEntry again = entry;
        // The copy needs a fresh number, because the first save advanced the counter to 1.
        again.bookNo = ProposedBookNo(DbShared());
        QCOMPARE(SaveBookData(DbShared(), again, kAddBookRules, {}, view), SaveOutcome::Stored);
        QCOMPARE(boxes.texts().first(), nameQuestion("O'Brien's Tale"));
        QCOMPARE(db.count("tblAuthorData"), 2);
        QCOMPARE(db.count("tblPublisherData"), 1);
        QCOMPARE(db.count("tblCategory"), 1);
    }

    // The proposed number is the counter plus one, as text: 0 gives "1" and 41 gives "42". The
    // save writes the used number back to the counter, so the next proposal is "43".
    void newBookTakesTheProposedNumberAndAdvancesTheCounter() {
        CatalogueFixture db;
        QCOMPARE(ProposedBookNo(DbShared()), QStringLiteral("1"));
        db.setCounter(41);
        QCOMPARE(ProposedBookNo(DbShared()), QStringLiteral("42"));
        msg::Script boxes;
        FakeView view;
        BookEntry entry = newBook("Answer");
        // Only mine is set, so StoreType is "1" and ReadType keeps the unset "0".
        entry.mine = true;
        QCOMPARE(SaveBookData(DbShared(), entry, kAddBookRules, {}, view), SaveOutcome::Stored);
        QCOMPARE(db.value("SELECT BookClac FROM tblClacData"), QStringLiteral("42"));
        QCOMPARE(db.book(42, "StoreType"), QStringLiteral("1"));
        QCOMPARE(db.book(42, "ReadType"), QStringLiteral("0"));
        // The lend columns are the database's: not lent, nobody, today.
        QCOMPARE(db.book(42, "LendType"), QStringLiteral("0"));
        QCOMPARE(db.book(42, "LendPerson"), QStringLiteral("(None)"));
        QCOMPARE(db.book(42, "LendDate"), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(ProposedBookNo(DbShared()), QStringLiteral("43"));
    }

    void aFailurePartWayLeavesNoHalfSavedBook_data() {
        QTest::addColumn<QString>("trigger");
        // The trigger names where the save is made to fail: the book row, the counter, or the
        // category row added for an unknown name.
        QTest::newRow("book insert fails") << "BEFORE INSERT ON tblBookData";
        QTest::newRow("counter update fails") << "BEFORE UPDATE ON tblClacData";
        QTest::newRow("category insert fails") << "BEFORE INSERT ON tblCategory";
    }
    void aFailurePartWayLeavesNoHalfSavedBook() {
        QFETCH(QString, trigger);
        CatalogueFixture db;
        // RAISE(ABORT) makes the triggering statement fail. The save must throw DbError with no
        // transaction left open and no box shown. All counts and the counter must be back at zero,
        // so the steps run before the failure were undone too.
        db.run("CREATE TRIGGER fail " + trigger + " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        msg::Script boxes;
        FakeView view;
        BookEntry entry = newBook("Doomed");
        entry.author = "Somebody";
        QVERIFY_THROWS_EXCEPTION(DbError, SaveBookData(DbShared(), entry, kAddBookRules, {}, view));
        QVERIFY(!DbConnection().inTransaction());
        QVERIFY(boxes.shown().isEmpty());
        QCOMPARE(db.count("tblBookData"), 0);
        QCOMPARE(db.count("tblAuthorData"), 0);
        QCOMPARE(db.count("tblPublisherData"), 0);
        QCOMPARE(db.count("tblCategory"), 0);
        QCOMPARE(db.value("SELECT BookClac FROM tblClacData"), QStringLiteral("0"));
    }

    void aSaveRunsOnlyOnTheConnectionAndRecordsetItIsGiven() {
        CatalogueFixture db;
        db.addBook(1, "Dune", "111");
        // A second connection is opened on the same database file, so the save's work shows in the
        // fixture while the program's shared connection stays idle.
        Connection connection;
        connection.open(db.folder().database(), TempAppFolder::password());
        Recordset recordset;
        SqlStatement statement;
        // SharedRecordset bundles the connection, recordset and statement the save is to use in
        // place of the program's shared ones.
        const SharedRecordset own{connection, recordset, statement};
        SqlText = SqlStatement(QStringLiteral("before"));
        msg::Script boxes;
        FakeView view;
        BookEntry entry;
        entry.bookNo = ProposedBookNo(own);
        entry.bookName = QStringLiteral("Dune");

        QCOMPARE(SaveBookData(own, entry, kAddBookRules, {}, view), SaveOutcome::Stored);

        // The duplicate was found, and the book and the counter stored,
        // through what the save was given; the program's shared ones were
        // never touched.
        QCOMPARE(boxes.texts(),
                 QStringList({nameQuestion("Dune"), "Book Name : Dune" + kAddedText}));
        QCOMPARE(db.book(2, "BookName"), QStringLiteral("Dune"));
        // The counter lookup is the last statement written to the given statement, and its
        // recordset is closed afterwards.
        QCOMPARE(statement.text, QStringLiteral("SELECT * FROM tblClacData WHERE SysID = ?"));
        QVERIFY(!recordset.isOpen());
        QCOMPARE(SqlText.text, QStringLiteral("before"));
        QVERIFY(!DbRecordset().isOpen());
    }

    void rewriteStoresLendDetailsAsTheyStand() {
        CatalogueFixture db;
        // Book 7 is stored lent, mine and read. The fixture gives it lend person "Ann" and lend
        // date 2013-04-05, as read back below.
        db.addBook(7, "Lent", "77", "1", "1", "1");
        msg::Script boxes;
        FakeView view;
        BookEntry entry = *ReadBook(DbShared(), "7");
        QVERIFY(entry.lent && entry.mine && entry.read);
        QCOMPARE(entry.lendDate, QStringLiteral("2013-04-05"));
        entry.lent = false;
        entry.read = false;
        entry.reciveDate = QStringLiteral("2014-02-28");
        // Clearing lent, clearing read and setting a receive date are written as they stand, while
        // the lend person and lend date stay as stored.
        QCOMPARE(SaveBookData(DbShared(), entry, kBookDataRules, {"Lent", "77"}, view),
                 SaveOutcome::Stored);
        QCOMPARE(db.book(7, "LendType"), QStringLiteral("0"));
        QCOMPARE(db.book(7, "LendPerson"), QStringLiteral("Ann"));
        QCOMPARE(db.book(7, "LendDate"), QStringLiteral("2013-04-05"));
        QCOMPARE(db.book(7, "ReciveDate"), QStringLiteral("2014-02-28"));
        QCOMPARE(db.book(7, "StoreType"), QStringLiteral("1"));
        QCOMPARE(db.book(7, "ReadType"), QStringLiteral("0"));
    }

    void rewriteOfAGoneBookStoresNothingAndSaysNothing() {
        CatalogueFixture db;
        db.addBook(7, "Gone", "77");
        msg::Script boxes;
        FakeView view;
        BookEntry entry = *ReadBook(DbShared(), "7");
        // The book is deleted after being read, so the rewrite finds no row. It ends as
        // BookMissing, shows no box, and does not insert the book again.
        db.run("DELETE FROM tblBookData");
        QCOMPARE(SaveBookData(DbShared(), entry, kBookDataRules, {"Gone", "77"}, view),
                 SaveOutcome::BookMissing);
        QVERIFY(boxes.shown().isEmpty());
        QCOMPARE(db.count("tblBookData"), 0);
    }
};

QTEST_MAIN(TestBookSaveRules)
#include "test_book_save_rules.moc"
