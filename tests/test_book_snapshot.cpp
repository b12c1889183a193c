// The book list's filters answered from the last full reading of the book
// table: when that reading still stands, and that the answer is the one the
// database gives for the same statement, book for book and in order.

#include "BookFixture.h"
#include "booklist/BookFilters.h"
#include "booklist/CatalogueSnapshot.h"
#include "booklist/RowFilter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "TestSupport.h"

#include <memory>
#include <QtTest>
#include <sqlite3.h>

using namespace tome;
using namespace tome::booklist;

namespace {

using Numbers = QList<qint64>;

// Quotes, "%", "_" and "\" in texts; letters beyond ASCII in both cases;
// trailing blanks; marks "2", " 1", "1.0" and a mark stored as a number;
// lent books, one of them marked mine and unread; translators.
const QList<Book>& fixtureBooks() {
    // Built once, on the first call, and shared through the returned reference by every test. Book
    // 11 passes a qlonglong and a double where the other books pass strings, and the last book's
    // number lies beyond the 32-bit range.
    static const QList<Book> list = {
        {1, "The Hobbit", "J. R. R. Tolkien", "Unknown", "Allen & Unwin", "Fantasy", "1", "1", "0"},
        {2, "O'Brien's Tales", "Flann O'Brien", "Unknown", "Penguin", "Humour", "1", "0", "0"},
        {3, "100% Pure", "Ann Lee", "Bob Stone", "Penguin", "Cookery", "0", "1", "0"},
        {4, "100 Pure Things", "bob stone", "Unknown", "Allen & Unwin", "cookery", "0", "0", "1"},
        {5, "Ärger im Café", "Jürgen Müller", "ÅSA LARSSON", "Éditions du Seuil", "Krimi", "1", "0",
         "1"},
        {6, "Odd_Marks", "Ann Lee", "Unknown", "Unknown", "Unknown", "2", "0", "0"},
        {7, "trailing blank ", "Zoë Ødegård", "Anne O'Neil", "Penguin ", "Fantasy", " 1", "1.0",
         "1 "},
        {8, "back\\slash_50%", "ann lee", "Unknown", "Shueisha 集英社", "Manga", "0", "1", "0"},
        {9, "Straße der Ölmühle", "STRASSE", "Unknown", "penguin", "Reise", "1", "1", "0"},
        {10, "ÉCOLE ÉTÉ", "Ѐлена", "Unknown", "Unknown", "Unknown", "0", "0", "0"},
        {11, "À la carte", "Unknown", "Unknown", "Unknown", "Cookery", qlonglong(1), 0.0, "0"},
        {12, "", "", "", "", "", "0", "0", "0"},
        {5000000000LL, "Big Number", "Bob Stone", "Unknown", "Penguin", "Fantasy", "1", "1", "0"},
    };
    return list;
}

// Lists the book numbers a ShownBooks stands for, in the order shown. When `all` is set, every row
// of `rows` counts; otherwise only the row indices held in `picked`, in their stored order. For
// example, rows holding books 3, 8 and 12 with picked {2, 0} give {12, 3}.
Numbers numbers(const ShownBooks& shown) {
    Numbers out;
    if (shown.all) {
        for (qsizetype row = 0; row < shown.rows->size(); ++row)
            out << shown.rows->bookNo(row);
    } else {
        for (const quint32 row : shown.picked)
            out << shown.rows->bookNo(row);
    }
    return out;
}

// The same listing for a whole BookRows. It turns the database's own answer into numbers that
// QCOMPARE can set against the snapshot's answer.
Numbers numbers(const BookRows& rows) {
    Numbers out;
    for (qsizetype row = 0; row < rows.size(); ++row)
        out << rows.bookNo(row);
    return out;
}

} // namespace

// init() gives each test slot a fresh folder and an open connection, and adds no books. A test
// that wants the fixture books calls fill() itself. cleanup() closes the connection before the
// folder is dropped.
class TestBookSnapshot : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppFolder> folder_;
    // The one connection that the helpers and every test slot use; it is reopened for each slot.
    Connection db_;

    void fill() {
        // All fixture books are added under one transaction. If addBook throws, the commit line is
        // never reached.
        Transaction transaction(db_);
        for (const Book& book : fixtureBooks())
            addBook(db_, book);
        transaction.commit();
    }
    // Inserts a category row and changes no book. The connection comes in as const and has its
    // constness cast away so the insert can run.
    void write(const Connection& connection) {
        const_cast<Connection&>(connection)
            .execute(SqlStatement(QStringLiteral("INSERT INTO tblCategory (CategoryName) "
                                                 "VALUES ('Poetry')")));
    }

    // The same filter on the database and from the rows; the rows must
    // answer it unless `databaseOnly`.
    void compareBothWays(const BookFilter& filter, bool databaseOnly = false) {
        // Each comparison reads its own snapshot of every book, so no state is carried over from
        // an earlier comparison or test.
        CatalogueSnapshot snapshot;
        snapshot.read(db_, allBooksStatement());
        // The filter is passed both as the statement and as the filter it came from. A mismatched
        // pair is not answered from the rows, as aStatementOtherThanTheFiltersOwnGoesToTheDatabase
        // shows.
        const std::optional<ShownBooks> fromRows = snapshot.select(db_, filter, filter);
        // Nothing is written between the snapshot's read, its select and this read, so the
        // database answers the same table the rows were read from.
        const Numbers fromDatabase = numbers(*readBookRows(db_, filter));
        if (databaseOnly) {
            // The failure message carries the first bound value, which is the typed text.
            // QList::value gives an empty QVariant when no value is bound.
            QVERIFY2(!fromRows, qPrintable(filter.values.value(0).toString()));
            return;
        }
        QVERIFY2(fromRows, qPrintable(filter.values.value(0).toString()));
        // Numbers are compared in order, so the rows must keep the database's order and not merely
        // hold the same books.
        QCOMPARE(numbers(*fromRows), fromDatabase);
    }

private slots:
    void init() {
        // Each slot starts on a database file as TempAppFolder makes it, so no books are left over
        // from another test.
        folder_ = std::make_unique<TempAppFolder>();
        db_.open(folder_->database(), TempAppFolder::password());
    }
    void cleanup() {
        // The connection is closed before the folder is reset, so the file is no longer held open
        // when its folder goes.
        db_.close();
        folder_.reset();
    }

    // ---- when the rows still stand -------------------------------------

    void readsKeepTheRowsCurrent() {
        fill();
        CatalogueSnapshot snapshot;
        const SharedBookRows rows = snapshot.read(db_, allBooksStatement());
        // QCOMPARE on the shared pointers checks that current() hands back the very rows that were
        // read, not an equal copy.
        QCOMPARE(snapshot.current(db_), rows);
        // A filtered read of books and a read of another table are both reads only; neither ends
        // the snapshot.
        readBookRows(db_, nameFilter(QStringLiteral("Pure")));
        Query(db_, SqlStatement(QStringLiteral("SELECT * FROM tblCategory"))).run();
        QCOMPARE(snapshot.current(db_), rows);
        // A statement other than the every-book one is read, not kept.
        snapshot.read(db_, nameFilter(QStringLiteral("Pure")));
        QCOMPARE(snapshot.current(db_), rows);
    }

    void aWriteThroughTheProgramEndsThem() {
        fill();
        CatalogueSnapshot snapshot;
        snapshot.read(db_, allBooksStatement());
        write(db_); // another table: noticed all the same
        QVERIFY(!snapshot.current(db_));
        // A fresh reading stands again.
        QVERIFY(snapshot.read(db_, allBooksStatement()));
        QVERIFY(snapshot.current(db_));
        // A write to the book table itself ends the rows as well.
        db_.execute(SqlStatement(QStringLiteral("UPDATE tblBookData SET BookName = 'x' "
                                                "WHERE BookNo = 1")));
        QVERIFY(!snapshot.current(db_));
    }

    // A catch-up while the old rows are still shown patches a copy: the old
    // rows stay as they were read, and the copy lives on without them.
    void aCopyMadeByACatchUpStandsAlone() {
        fill();
        CatalogueSnapshot snapshot;
        // Holding these rows keeps them alive, so the catch-up below cannot change them in place.
        SharedBookRows held = snapshot.readEveryBook(db_).rows;
        db_.execute(SqlStatement(QStringLiteral("UPDATE tblBookData SET BookName = 'Renamed', "
                                                "BookAuthor = 'Flann O''Brien' WHERE BookNo = 3")));
        // The second readEveryBook comes after a write, so it must return rows brought up to date
        // with book 3's new name.
        const SharedBookRows patched = snapshot.readEveryBook(db_).rows;
        QVERIFY(patched != held);
        QCOMPARE(held->name(held->rowOfBookNo(3)), QStringLiteral("100% Pure"));
        QCOMPARE(patched->name(patched->rowOfBookNo(3)), QStringLiteral("Renamed"));
        // This drops the last holder of the old rows. From here on, the copy must not refer to
        // anything the old rows owned.
        held.reset();
        // The old rows' memory is taken for something else.
        std::vector<std::string> churn;
        // 99 sizes times 16 strings make 1584 small allocations of 1 to 99 bytes each. They take
        // up freed blocks, so any text still pointing into the old rows would now read other
        // bytes.
        for (std::size_t size = 1; size < 100; ++size)
            for (int i = 0; i < 16; ++i)
                churn.emplace_back(size, '#');
        const TextTable& texts = patched->texts();
        // For every interned id, the stored UTF-8 bytes must still decode to the text that the
        // table reports for that id.
        for (quint32 id = 0; id < texts.size(); ++id)
            QCOMPARE(QString::fromUtf8(texts.utf8(id).data(), qsizetype(texts.utf8(id).size())),
                     texts.text(id));
        // Another write interns its texts against the copy's own.
        db_.execute(SqlStatement(QStringLiteral("UPDATE tblBookData SET BookAuthor = 'Ann Lee' "
                                                "WHERE BookNo = 4")));
        const SharedBookRows again = snapshot.readEveryBook(db_).rows;
        QCOMPARE(again->author(again->rowOfBookNo(4)), QStringLiteral("Ann Lee"));
        // "ann" is matched against authors and translators without regard to ASCII case, as the
        // database does it. The answer from the rows must equal the database's, book for book.
        const BookFilter byAuthor = authorFilter(QStringLiteral("ann"));
        const std::optional<ShownBooks> fromRows = snapshot.select(db_, byAuthor, byAuthor);
        QVERIFY(fromRows);
        QCOMPARE(numbers(*fromRows), numbers(*readBookRows(db_, byAuthor)));
    }

    // SQLite tells a changed book number under the new number only; the
    // rows brought up to date must still be the table's, book for book.
    void aChangedBookNumberIsNotLeftBehind_data() {
        QTest::addColumn<QStringList>("writes");
        // Book 5 moves to a number the snapshot has never seen.
        QTest::newRow("to a new number")
            << QStringList{"UPDATE tblBookData SET BookNo = 9999 WHERE BookNo = 5"};
        // Book 5 takes the number of a book the snapshot still holds, deleted just before.
        QTest::newRow("to the number of a book deleted first")
            << QStringList{"DELETE FROM tblBookData WHERE BookNo = 7",
                           "UPDATE tblBookData SET BookNo = 7 WHERE BookNo = 5"};
        // In the end the numbers are as before, but book 5 was written twice under two numbers.
        QTest::newRow("there and back")
            << QStringList{"UPDATE tblBookData SET BookNo = 9999 WHERE BookNo = 5",
                           "UPDATE tblBookData SET BookNo = 5 WHERE BookNo = 9999"};
        // A book unknown to the snapshot is changed after it was added.
        QTest::newRow("a book added, then changed")
            << QStringList{"INSERT INTO tblBookData (BookNo, BookName) VALUES (600, 'New')",
                           "UPDATE tblBookData SET BookName = 'Newer' WHERE BookNo = 600"};
        // The same number comes back on a different book, which then changes.
        QTest::newRow("a book deleted, added again and changed")
            << QStringList{"DELETE FROM tblBookData WHERE BookNo = 2",
                           "INSERT INTO tblBookData (BookNo, BookName) VALUES (2, 'Again')",
                           "UPDATE tblBookData SET BookAuthor = 'Someone' WHERE BookNo = 2"};
    }
    void aChangedBookNumberIsNotLeftBehind() {
        QFETCH(QStringList, writes);
        fill();
        CatalogueSnapshot snapshot;
        snapshot.readEveryBook(db_);
        for (const QString& write : writes)
            db_.execute(SqlStatement(write));
        // The rows are brought up to date after all the writes. A fresh read of every book is the
        // reference they are compared against.
        const SharedBookRows rows = snapshot.readEveryBook(db_).rows;
        const auto table = readBookRows(db_, allBooksStatement());
        QCOMPARE(numbers(*rows), numbers(*table));
        // Names and authors are compared row by row, which only makes sense once the two number
        // lists have been found equal.
        for (qsizetype row = 0; row < rows->size(); ++row) {
            QCOMPARE(rows->name(row), table->name(row));
            QCOMPARE(rows->author(row), table->author(row));
        }
    }

    void aWriteThroughAnotherConnectionEndsThem() {
        fill();
        CatalogueSnapshot snapshot;
        snapshot.read(db_, allBooksStatement());
        Connection other;
        other.open(folder_->database(), TempAppFolder::password());
        // A read through a second connection to the same file is no write and leaves the rows
        // current.
        Query(other, SqlStatement(QStringLiteral("SELECT count(*) FROM tblBookData"))).run();
        QVERIFY(snapshot.current(db_));
        // A book added through the other connection ends the rows, although this connection wrote
        // nothing.
        addBook(other, {20, "From Elsewhere", "A", "B", "C", "D", "1", "1", "0"});
        QVERIFY(!snapshot.current(db_));
        snapshot.read(db_, allBooksStatement());
        QVERIFY(snapshot.current(db_));
        // A write through the other connection that changes no book ends them too.
        write(other);
        QVERIFY(!snapshot.current(db_));
    }

    void aSchemaChangeTransactionOrNewOpenEndsThem() {
        fill();
        CatalogueSnapshot snapshot;
        snapshot.read(db_, allBooksStatement());
        // A schema change made through this connection ends the rows.
        db_.execute(SqlStatement(QStringLiteral("CREATE TABLE tblScratch (x)")));
        QVERIFY(!snapshot.current(db_));

        // The rows are read again so that they stand when the transaction below opens.
        snapshot.read(db_, allBooksStatement());
        {
            // Not while a transaction is open, nor after it was undone.
            Transaction transaction(db_);
            QVERIFY(!snapshot.current(db_));
            write(db_);
        }
        QVERIFY(!snapshot.current(db_));

        // Rows read inside a transaction are never kept as current.
        {
            // The write comes before the read inside the transaction, so the rows read there hold
            // a change that is never committed.
            Transaction transaction(db_);
            write(db_);
            snapshot.read(db_, allBooksStatement());
        }
        QVERIFY(!snapshot.current(db_));

        // Closing and reopening the connection ends the rows even with no write in between.
        snapshot.read(db_, allBooksStatement());
        db_.close();
        db_.open(folder_->database(), TempAppFolder::password());
        QVERIFY(!snapshot.current(db_));
    }

    void aStatementOtherThanTheFiltersOwnGoesToTheDatabase() {
        fill();
        CatalogueSnapshot snapshot;
        snapshot.read(db_, allBooksStatement());
        const BookFilter name = nameFilter(QStringLiteral("Pure"));
        // The same filter given as both statement and filter is answered from the rows.
        QVERIFY(snapshot.select(db_, name, name));
        // The statement for "Pur", paired with the "Pure" filter, is not answered.
        QVERIFY(!snapshot.select(db_, nameFilter(QStringLiteral("Pur")), name));
        // A hand-written statement is not answered, even when paired with the every-book filter.
        QVERIFY(!snapshot.select(db_, SqlStatement(QStringLiteral("SELECT * FROM tblBookData")),
                                 allBooksStatement()));
        // multiFilter returns an optional that is dereferenced without a check, so it must give a
        // statement for a single author.
        const std::optional<SqlStatement> multi =
            multiFilter({}, QStringLiteral("Ann Lee"), {}, {});
        // A filter on several fields is left to the database, even when paired with itself.
        QVERIFY(!snapshot.select(db_, *multi, BookFilter(*multi)));
        write(db_);
        // After a write, even a matching pair goes to the database.
        QVERIFY(!snapshot.select(db_, name, name));
    }

    // ---- LIKE as the database has it -----------------------------------

    void likeCases_data() {
        // `value` is stored as book 1's name, `text` is what is typed, and `found` is whether the
        // database's LIKE finds it.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // Only ASCII letters match in either case. Other letters, accented or not, must match
        // exactly as stored.
        QTest::newRow("ASCII letters in any case") << "River Song"
                                                   << "rIVER" << true;
        QTest::newRow("other letters: case counts") << "ÄRGER"
                                                    << "ärger" << false;
        QTest::newRow("other letters, same case") << "Ärger"
                                                  << "ärger" << false;
        QTest::newRow("other letters exactly") << "ärger"
                                               << "ärger" << true;
        QTest::newRow("E acute either way") << "école"
                                            << "ÉCOLE" << false;
        QTest::newRow("ASCII part of a word with accents") << "école"
                                                           << "COLE" << true;
        QTest::newRow("sharp s is not ss") << "Straße"
                                           << "STRASSE" << false;
        QTest::newRow("Greek sigma") << "ΣΟΦΙΑ"
                                     << "σοφια" << false;
        // A typed "%", "_" or "\" is matched as itself, never as a wildcard or an escape.
        QTest::newRow("percent is itself") << "100% Pure"
                                           << "0%" << true;
        QTest::newRow("percent is no wildcard") << "1000 Pure"
                                                << "0%" << false;
        QTest::newRow("underscore is itself") << "a_b"
                                              << "_" << true;
        QTest::newRow("underscore is no wildcard") << "ab"
                                                   << "a_b" << false;
        QTest::newRow("backslash") << "back\\slash"
                                   << "K\\S" << true;
        QTest::newRow("apostrophe") << "O'Brien"
                                    << "o'b" << true;
        // The typed apostrophe is not doubled. Two apostrophes typed stand for two in the name.
        QTest::newRow("doubled apostrophe is two") << "O'Brien"
                                                   << "o''b" << false;
        QTest::newRow("trailing blanks count") << "Tail  "
                                               << "l  " << true;
        QTest::newRow("missing trailing blank") << "Tail"
                                                << "l " << false;
        // An empty text finds every value, including an empty one.
        QTest::newRow("empty text") << "x"
                                    << "" << true;
        QTest::newRow("empty value, empty text") << ""
                                                 << "" << true;
        QTest::newRow("longer than the value") << "ab"
                                               << "abc" << false;
        QTest::newRow("CJK") << "集英社"
                             << "英" << true;
        QTest::newRow("at the end") << "Penguin"
                                    << "UIN" << true;
        QTest::newRow("overlapping start") << "aaab"
                                           << "aab" << true;
    }
    void likeCases() {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // Each row starts from an empty book table, since fill() is not called, so only this one
        // book can be found.
        addBook(db_, {1, value, "a", "a", "a", "a", "0", "0", "0"});
        const BookFilter filter = nameFilter(text);
        // The database's answer must match the expectation in the data row.
        QCOMPARE(readBookRows(db_, filter)->size(), found ? 1 : 0);
        const QByteArray v = value.toUtf8();
        const QByteArray t = text.toUtf8();
        // likeContains works on the UTF-8 bytes of both texts and must give the same answer as the
        // database.
        QCOMPARE(likeContains(std::string_view(v.constData(), std::size_t(v.size())),
                              std::string_view(t.constData(), std::size_t(t.size()))),
                 found);
        // The same answer must also come through the snapshot's select.
        compareBothWays(filter);
    }

    void theDatabasesOwnReadingOfU0080() {
        // After "%" the database compares U+0080 with single bytes, so it
        // finds it in "Ѐ" (bytes D0 80): such a text is left to it.
        addBook(db_, {1, QStringLiteral("Ѐ"), "a", "a", "a", "a", "0", "0", "0"});
        // The typed text is the single character U+0080.
        const BookFilter filter = nameFilter(QString(QChar(0x80)));
        QCOMPARE(readBookRows(db_, filter)->size(), 1);
        // The filter made for this text carries no `rows` part, so the snapshot cannot answer it.
        QVERIFY(!filter.rows);
        compareBothWays(filter, true);
        // Read character by character, the name does not hold it.
        RowFilter byCharacter;
        byCharacter.kind = RowFilter::Kind::Contains;
        byCharacter.columns = RowFilter::Name;
        byCharacter.text = QString(QChar(0x80)).toUtf8();
        QVERIFY(pickRows(*readBookRows(db_, allBooksStatement()), byCharacter).empty());
        // With an "x" before it, the text is answered from the rows, and the answer agrees with
        // the database's.
        compareBothWays(nameFilter(QStringLiteral("x") + QChar(0x80)));
    }

    // ---- every filter, both ways ---------------------------------------

    void everyFilterBothWays_data() {
        // `filter` names the filter to build, and `texts` holds every text to try with it, one
        // comparison each.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("name") << "name"
                              << QStringList{"",          "the",     "PURE",    "100%",
                                             "%",         "_",       "d_M",     "o'b",
                                             "O'Brien's", "ärger",   "ÄRGER",   "café",
                                             "CAFÉ",      "strasse", "straße",  "ölmühle",
                                             "blank ",    "blank  ", " ",       "\\",
                                             "k\\s",      "50%",     "é",       "É",
                                             "ÉCOLE",     "école",   "zzz",     "big number",
                                             "À",         "à",       "la carte"};
        QTest::newRow("author or translator")
            << "author" << QStringList{"",       "lee",    "ANN LEE", "stone", "o'", "åsa", "ÅSA",
                                       "müller", "MÜLLER", "strasse", "ø",     "Ø",  "Ѐ",   "елена",
                                       "'",      "Anne",   "unknown", "%",     "_",  "zoë", "ZOË"};
        QTest::newRow("publisher")
            << "publisher" << QStringList{"",         "penguin", "penguin ", "集英",  "ÉDITIONS",
                                          "éditions", "& U",     "n & u",    "seuil", "Unknown"};
        QTest::newRow("category") << "category" << QStringList{"",      "cook", "COOK",  "fantasy",
                                                               "krimi", "Ü",    "manga", "o"};
        // Numbers with blanks, a sign, a negative value, one beyond 32 bits and some held by no
        // book.
        QTest::newRow("book number")
            << "bookNo"
            << QStringList{"1", "5", " 3 ", "5000000000", "40000", "-1", "0", "12", "+7"};
        QTest::newRow("status") << "status" << statusTexts();
        // The every-book filter is compared once and takes no text.
        QTest::newRow("every book") << "all" << QStringList{""};
    }
    void everyFilterBothWays() {
        QFETCH(QString, filter);
        QFETCH(QStringList, texts);
        fill();
        for (const QString& text : texts) {
            BookFilter made;
            if (filter == QLatin1String("name"))
                made = nameFilter(text);
            else if (filter == QLatin1String("author"))
                made = authorFilter(text);
            else if (filter == QLatin1String("publisher"))
                made = publisherFilter(text);
            else if (filter == QLatin1String("category"))
                made = categoryFilter(text);
            else if (filter == QLatin1String("bookNo"))
                made = *bookNoFilter(text);
            else if (filter == QLatin1String("status"))
                made = *statusFilter(text);
            else
                made = allBooksStatement();
            compareBothWays(made);
            // A QVERIFY or QCOMPARE failing inside compareBothWays returns only from that helper.
            // The loop therefore checks for failure itself, names the text and stops.
            if (QTest::currentTestFailed()) {
                qWarning() << "text:" << text;
                return;
            }
        }
    }

    void marksAreComparedAsStored() {
        fill();
        CatalogueSnapshot snapshot;
        snapshot.read(db_, allBooksStatement());
        const auto shown = [&](const QString& status) {
            const BookFilter filter = *statusFilter(status);
            // The select result is dereferenced unchecked, so every status filter here must be
            // answered from the rows.
            return numbers(*snapshot.select(db_, filter, filter));
        };
        // Book 5 is lent and shows "Lended", yet its marks are mine, unread;
        // book 7's marks read as numbers in the list but are not '1' or '0';
        // book 11's number 1 was stored as the text '1', its 0.0 as '0.0'.
        QCOMPARE(shown(QStringLiteral("Mine - Not Read")), Numbers({2, 5}));
        QCOMPARE(shown(QStringLiteral("Lended")), Numbers({4, 5}));
        QCOMPARE(shown(QStringLiteral("Mine - Read")), Numbers({1, 9, 5000000000LL}));
        // The status read from row 6 of the current rows is shown as "Lended". The selects above
        // left the rows current.
        QCOMPARE(statusText(snapshot.current(db_)->status(6)), QStringLiteral("Lended"));
    }

    // ---- texts the rows cannot answer ----------------------------------

    void textsThatAreNotPlainGoToTheDatabase_data() {
        // Each name is a byte string that isPlainUtf8 rejects.
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9");
        QTest::newRow("a NUL inside") << QByteArray("ab\0cd", 5);
        QTest::newRow("a lone continuation byte") << QByteArray("x\x80y");
        QTest::newRow("an overlong form") << QByteArray("\xc0\xaf");
        QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80");
    }
    void textsThatAreNotPlainGoToTheDatabase() {
        QFETCH(QByteArray, name);
        fill();
        // Stored as bytes, as no window of the program would store it.
        db_.execute(SqlStatement(QStringLiteral("INSERT INTO tblBookData (BookNo, BookName) "
                                                "VALUES (30, ?)"),
                                 {name}));
        // The bytes must indeed be rejected, or this row would test nothing.
        QVERIFY(!isPlainUtf8(std::string_view(name.constData(), std::size_t(name.size()))));
        // While such a name is in the table, the name filter and the author filter are both left
        // to the database.
        compareBothWays(nameFilter(QStringLiteral("a")), true);
        compareBothWays(authorFilter(QStringLiteral("a")), true);
        // The other tests are unaffected.
        compareBothWays(*statusFilter(QStringLiteral("Lended")));
        compareBothWays(*bookNoFilter(QStringLiteral("30")));
        compareBothWays(allBooksStatement());
    }

    // The database's LIKE reads a text as characters: U+FFFE, U+FFFF, a
    // surrogate and an overlong form of an ASCII character become U+FFFD;
    // other overlong or cut-short forms become the character their bits
    // spell; a lone continuation byte is a character of its own; a NUL ends
    // the text. The kept rows give the database's answer or leave the
    // statement to it.
    void likeReadsSomeTextsOtherwiseThanTheirBytes_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("answeredFromRows");
        // U+FFFD, the character the database reads in place of some stored or typed forms.
        const QString fffd(QChar(0xFFFD));
        QTest::newRow("U+FFFF read as U+FFFD")
            << QByteArray("x\xef\xbf\xbf") << fffd << true << false;
        QTest::newRow("U+FFFE read as U+FFFD")
            << QByteArray("x\xef\xbf\xbe") << "x" + fffd << true << false;
        QTest::newRow("U+FFFF typed finds U+FFFD")
            << QByteArray("x\xef\xbf\xbd") << QString(QChar(0xFFFF)) << true << false;
        // Both characters are read as U+FFFD, so each finds the other.
        QTest::newRow("U+FFFE typed finds U+FFFF")
            << QByteArray("\xef\xbf\xbf") << QString(QChar(0xFFFE)) << true << false;
        // A stored U+FFFD typed as itself is answered from the rows.
        QTest::newRow("U+FFFD is itself")
            << QByteArray("x\xef\xbf\xbd") << "x" + fffd << true << true;
        QTest::newRow("U+FFFD is in no plain text") << QByteArray("xyz") << fffd << false << true;
        // U+1FFFF and U+FDD0 are plain text, are read as themselves, and are answered from the
        // rows.
        QTest::newRow("U+1FFFF is not U+FFFD")
            << QByteArray("\xf0\x9f\xbf\xbf") << fffd << false << true;
        QTest::newRow("U+FDD0 is not U+FFFD")
            << QByteArray("\xef\xb7\x90") << fffd << false << true;
        QTest::newRow("a surrogate read as U+FFFD")
            << QByteArray("x\xed\xa0\x80") << "x" + fffd << true << false;
        QTest::newRow("an overlong slash read as U+FFFD")
            << QByteArray("\xc0\xaf") << fffd << true << false;
        QTest::newRow("an overlong e acute read as one")
            << QByteArray("x\xe0\x83\xa9") << QStringLiteral("xé") << true << false;
        QTest::newRow("a cut-short character read as another")
            << QByteArray("x\xe4\xb8") << QString("x" + QString(QChar(0x138))) << true << false;
        QTest::newRow("a lone continuation byte read as U+0080")
            << QByteArray("x\x80") << QString("x" + QString(QChar(0x80))) << true << false;
        // Beyond U+10FFFF the database reads neither U+FFFD nor anything typed here, yet the rows
        // still do not answer.
        QTest::newRow("past U+10FFFF is none of these")
            << QByteArray("x\xf4\x90\x80\x80") << "x" + fffd << false << false;
        QTest::newRow("a continuation byte too many")
            << QByteArray("x\xc3\xa9\x80") << QStringLiteral("xé") << false << false;
        // The stored name ends at the NUL, so the "b" after it is never found.
        QTest::newRow("a NUL ends the text")
            << QByteArray("a\0b", 3) << QStringLiteral("b") << false << false;
    }
    void likeReadsSomeTextsOtherwiseThanTheirBytes() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(bool, answeredFromRows);
        fill();
        // Written as another program may write it: the bytes, as text.
        db_.execute(
            SqlStatement(QStringLiteral("INSERT INTO tblBookData (BookNo, BookName, BookAuthor) "
                                        "VALUES (30, CAST(?1 AS TEXT), CAST(?1 AS TEXT))"),
                         {stored}));
        // Both the name filter and the author filter are checked against the same stored bytes.
        for (const BookFilter& filter : {nameFilter(typed), authorFilter(typed)}) {
            const Numbers fromDatabase = numbers(*readBookRows(db_, filter));
            QCOMPARE(fromDatabase.contains(30), found);
            // A fresh snapshot for each filter, read after the insert, so the odd book is in the
            // rows.
            CatalogueSnapshot snapshot;
            snapshot.read(db_, allBooksStatement());
            const std::optional<ShownBooks> fromRows = snapshot.select(db_, filter, filter);
            // When the rows answer, their answer must equal the database's, and whether they
            // answer at all must match the data row.
            if (fromRows)
                QCOMPARE(numbers(*fromRows), fromDatabase);
            QCOMPARE(bool(fromRows), answeredFromRows);
        }
    }

    void plainTexts() {
        // Accepted: empty, ASCII, accented letters, CJK, a four-byte character, U+FFFD, U+FDD0 and
        // U+1FFFF.
        for (const char* text : {"", "abc", "Ärger", "集英社", "\xf0\x9f\x93\x9a", "12345678x",
                                 "\xef\xbf\xbd", "\xef\xb7\x90", "\xf0\x9f\xbf\xbf"})
            QVERIFY2(isPlainUtf8(text), text);
        // Rejected: beyond U+10FFFF, an overlong form, a lead byte with no continuation, U+FFFF
        // and U+FFFE. Two of these cases follow eight ASCII bytes.
        for (const char* text : {"\xf4\x90\x80\x80", "\xe0\x80\xaf", "\xc3", "abcdefgh\xc3",
                                 "\xef\xbf\xbf", "abcdefgh\xef\xbf\xbe"})
            QVERIFY2(!isPlainUtf8(text), text);
    }

    void aPatternBeyondTheDatabasesLimitGoesToIt() {
        fill();
        // SQLite's LIKE pattern length limit on this connection is set to 12 bytes.
        sqlite3_limit(db_.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 12);
        // The 12 bytes are the ten digits with a wildcard on each side. Typing a "%" adds two
        // bytes more, which gives 14.
        const BookFilter fits = nameFilter(QStringLiteral("0123456789"));    // 12 bytes
        const BookFilter beyond = nameFilter(QStringLiteral("0123456789%")); // 14
        compareBothWays(fits);
        CatalogueSnapshot snapshot;
        snapshot.read(db_, allBooksStatement());
        // A pattern the database would refuse is not answered from the rows.
        QVERIFY(!snapshot.select(db_, beyond, beyond));
        // The database refuses that pattern, and readBookRows throws DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, readBookRows(db_, beyond));
    }
};

// Runs the tests with no GUI application object.
QTEST_GUILESS_MAIN(TestBookSnapshot)
#include "test_book_snapshot.moc"
