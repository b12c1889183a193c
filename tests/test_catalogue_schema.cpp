// A new catalogue: its tables, its counter row, its encryption, and the
// start-up's test that a file really is a catalogue.

#include "CatalogueBooks.h"
#include "CatalogueCopy.h"
#include "db/CatalogueJournal.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Recordset.h"
#include "TestSupport.h"

#include <QtTest>
#include <sqlite3.h>

using tome::Connection;
using tome::DbError;
using tome::SqlStatement;

// Each slot works in a fresh TempAppFolder, which is built with Catalogue::None whenever the slot
// lays down its own file. Checks that the library reports failure through DbError leave no
// connection open and change no bytes.
class TestCatalogueSchema : public QObject {
    Q_OBJECT

    static qint64 pageSize(Connection& db) {
        tome::Query query(db, SqlStatement(QStringLiteral("PRAGMA page_size")));
        return query.next() ? query.int64(0) : 0;
    }

    // Puts the catalogue of 1 KB pages made by the set-up of before in
    // place of the folder's catalogue, writable by its owner.
    static bool placeOldCatalogue(const TempAppFolder& folder) {
        // QFile::copy will not overwrite an existing file, so the folder must hold no catalogue
        // yet. setPermissions then makes the copy writable whatever bits the fixture carries.
        return QFile::copy(QStringLiteral(FIXTURES_DIR "/catalogue-1k-pages.mdb"),
                           folder.database()) &&
               QFile::setPermissions(folder.database(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // Whether the file opens with the key and exactly this page size, the way
    // the sqlcipher shell opens it.
    static bool opensWithPageSize(const QString& path, int size) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray key = TempAppFolder::password().toUtf8();
        sqlite3_key(db, key.constData(), int(key.size()));
        // The page size is set before the first read. A wrong size makes page 1 fail to decrypt,
        // so reading sqlite_master then returns an error.
        const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(size);
        sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        const int rc =
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        // The handle is closed whether or not the SELECT succeeded, so no trial leaves the file
        // held open.
        sqlite3_close(db);
        return rc == SQLITE_OK;
    }

private slots:
    void newCatalogueHas4KbPages() {
        TempAppFolder folder;
        // Both directions are checked, so the file is proven to open with exactly 4 KB pages and
        // not also with 1 KB ones.
        QVERIFY(opensWithPageSize(folder.database(), 4096));
        QVERIFY(!opensWithPageSize(folder.database(), 1024));
        Connection db;
        db.open(folder.database(), TempAppFolder::password());
        QCOMPARE(pageSize(db), 4096);
    }

    // A catalogue laid out by the set-up of before, with 1 KB pages and one
    // book: it opens, passes the start-up's test, reads and takes writes. Its
    // length decides which page size is tried first, so both kinds of length
    // are tried.
    void catalogueWith1KbPagesStillOpens_data() {
        // Its value is false for the fixture's own length and true for a length grown to a whole
        // number of 4 KB blocks.
        QTest::addColumn<bool>("growToWhole4Kb");
        QTest::newRow("as made") << false;
        QTest::newRow("length a multiple of 4 KB") << true;
    }
    void catalogueWith1KbPagesStillOpens() {
        QFETCH(bool, growToWhole4Kb);
        TempAppFolder folder(TempAppFolder::Catalogue::None);
        QVERIFY(placeOldCatalogue(folder));
        QVERIFY(opensWithPageSize(folder.database(), 1024));
        if (growToWhole4Kb) {
            Connection db;
            db.open(folder.database(), TempAppFolder::password());
            // A new QFileInfo is built on each pass, so the size is read fresh. For example, at
            // 5120 bytes the remainder is 1024, so a row is inserted; the loop stops once the
            // length reaches, say, 8192. The 100-pass cap turns a file that never lines up into a
            // failure instead of an endless loop.
            for (int i = 0; QFileInfo(folder.database()).size() % 4096 != 0; ++i) {
                QVERIFY(i < 100);
                db.execute(SqlStatement(
                    QStringLiteral("INSERT INTO tblCategory VALUES (?, ?)"),
                    {QStringLiteral("Grown %1").arg(i), QString(300, QLatin1Char('x'))}));
            }
        }
        // The growing connection has been destroyed at the end of its block. This open therefore
        // detects the page size from scratch on the file as it now stands.
        Connection db;
        db.open(folder.database(), TempAppFolder::password());
        QCOMPARE(pageSize(db), 1024);
        // It throws DbError on a file it rejects. Nothing catches it here, so a rejection fails
        // the test.
        tome::catalogue::verifyCatalogue(db);
        tome::Query book(db, SqlStatement(QStringLiteral(
                                 "SELECT BookName, BookAuthor FROM tblBookData WHERE BookNo = 1")));
        QVERIFY(book.next());
        QCOMPARE(book.text(0), QStringLiteral("A Book Made Before"));
        db.execute(SqlStatement(
            QStringLiteral("INSERT INTO tblBookData (BookNo, BookName) VALUES (2, 'Added')")));
        // Closing before the shell-style check makes the write reach the file first. That shows a
        // write did not move the catalogue to 4 KB pages.
        db.close();
        // Still 1 KB pages, still what the shell opens as before.
        QVERIFY(opensWithPageSize(folder.database(), 1024));
        db.open(folder.database(), TempAppFolder::password());
        QCOMPARE(pageSize(db), 1024);
        tome::Query count(db, SqlStatement(QStringLiteral("SELECT count(*) FROM tblBookData")));
        QVERIFY(count.next());
        // The count is two: the fixture's one book plus the book added above.
        QCOMPARE(count.int64(0), 2);
    }

    // A catalogue of 1 KB pages left in the middle of a change: its journal
    // is played back with the page size it was written with, whatever the
    // file's length suggests.
    void interruptedChangeOf1KbCatalogueRollsBack_data() {
        QTest::addColumn<bool>("growToWhole4Kb");
        QTest::newRow("as left") << false;
        QTest::newRow("length a multiple of 4 KB") << true;
    }
    void interruptedChangeOf1KbCatalogueRollsBack() {
        QFETCH(bool, growToWhole4Kb);
        TempAppFolder folder(TempAppFolder::Catalogue::None);
        QVERIFY(placeOldCatalogue(folder));
        // Adds 40 books numbered 10 to 49, which with the fixture's book 1 makes the 41 counted at
        // the end.
        addBooks(folder.database(), 10, 40);
        interruptChange(folder.database());
        QVERIFY(tome::catalogue::hasHotJournal(folder.database()));
        if (growToWhole4Kb) {
            // Pages past the size before the change, which the roll-back cuts.
            QFile file(folder.database());
            QVERIFY(file.open(QIODevice::Append));
            // When the length is already a multiple of 4096 this still appends a whole 4096 bytes.
            // For example, 50176 bytes leaves a remainder of 1024, so 3072 zero bytes are written,
            // giving 53248, which is 13 × 4096.
            file.write(QByteArray(4096 - file.size() % 4096, '\0'));
        }
        Connection db;
        // Opening plays the journal back. The page size read next shows that the roll-back kept 1
        // KB pages.
        db.open(folder.database(), TempAppFolder::password());
        QCOMPARE(pageSize(db), 1024);
        tome::Query check(db, SqlStatement(QStringLiteral("PRAGMA integrity_check")));
        QVERIFY(check.next());
        QCOMPARE(check.text(0), QStringLiteral("ok"));
        tome::Query books(db, SqlStatement(QStringLiteral(
                                  "SELECT count(*), sum(BookName = 'changed') FROM tblBookData")));
        QVERIFY(books.next());
        // Rows named 'changed' must number zero, so nothing of the cut-short change survives next
        // to the 41 books.
        QCOMPARE(books.int64(0), 41);
        QCOMPARE(books.int64(1), 0);
    }

    // The restore checks the chosen file with the connection: it sees both
    // page sizes.
    void backupRestoresAndOpens_data() {
        QTest::addColumn<bool>("oldPages");
        QTest::addColumn<qint64>("pages");
        QTest::newRow("new catalogue, 4 KB pages") << false << qint64(4096);
        QTest::newRow("catalogue made before, 1 KB pages") << true << qint64(1024);
    }
    void backupRestoresAndOpens() {
        QFETCH(bool, oldPages);
        QFETCH(qint64, pages);
        // The old-pages row starts from an empty folder because placeOldCatalogue's copy cannot
        // replace an existing file.
        TempAppFolder folder(oldPages ? TempAppFolder::Catalogue::None
                                      : TempAppFolder::Catalogue::Create);
        if (oldPages) {
            QVERIFY(placeOldCatalogue(folder));
        }
        {
            // The scoped connection is closed before the backup, so the backup reads a file with
            // no connection open on it.
            Connection db;
            db.open(folder.database(), TempAppFolder::password());
            db.execute(SqlStatement(
                QStringLiteral("INSERT INTO tblBookData (BookNo, BookName) VALUES (7, 'Kept')")));
        }
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath(QStringLiteral("backup.bak"));
        tome::tools::backupCatalogue(folder.database(), backup);
        {
            Connection db;
            db.open(folder.database(), TempAppFolder::password());
            // Emptying the table means book 7 can only come back through the restore.
            db.execute(SqlStatement(QStringLiteral("DELETE FROM tblBookData")));
        }
        tome::tools::restoreCatalogue(backup, folder.database(), TempAppFolder::password());
        Connection db;
        db.open(folder.database(), TempAppFolder::password());
        // The restored file keeps the page size of the catalogue it was taken from.
        QCOMPARE(pageSize(db), pages);
        tome::catalogue::verifyCatalogue(db);
        tome::Query book(
            db, SqlStatement(QStringLiteral("SELECT BookName FROM tblBookData WHERE BookNo = 7")));
        QVERIFY(book.next());
        QCOMPARE(book.text(0), QStringLiteral("Kept"));
    }

    void newCatalogueHasTablesColumnsAndCounterRow() {
        TempAppFolder folder;
        Connection db;
        db.open(folder.database(), TempAppFolder::password());
        tome::catalogue::verifyCatalogue(db);

        tome::Recordset counter;
        counter.open(SqlStatement(QStringLiteral("SELECT * FROM tblClacData")), db);
        // There is exactly one counter row. Its SysID reads as the text "1", and both counters
        // start at 0.
        QCOMPARE(counter.recordCount(), 1);
        QCOMPARE(counter.text(QStringLiteral("SysID")), QStringLiteral("1"));
        QCOMPARE(counter.field(QStringLiteral("BookClac")).toInt(), 0);
        QCOMPARE(counter.field(QStringLiteral("ImageID")).toInt(), 0);

        const QStringList tables{"tblBookData",      "tblCategory", "tblAuthorData",
                                 "tblPublisherData", "tblImages",   "tblClacData"};
        for (const QString& table : tables) {
            tome::Query empty(db, SqlStatement(QStringLiteral("SELECT count(*) FROM ") + table));
            QVERIFY(empty.next());
            // A new catalogue is empty except for that single counter row.
            QCOMPARE(empty.int64(0), table == QLatin1String("tblClacData") ? 1 : 0);
        }

        tome::Query version(db, SqlStatement(QStringLiteral("PRAGMA user_version")));
        QVERIFY(version.next());
        QCOMPARE(version.int64(0), tome::catalogue::kSchemaVersion);

        // The backup tool copies one file: the journal is never a separate
        // write-ahead log.
        tome::Query journal(db, SqlStatement(QStringLiteral("PRAGMA journal_mode")));
        QVERIFY(journal.next());
        QCOMPARE(journal.text(0), QStringLiteral("delete"));
    }

    void bookNumbersAreIntegersBeyondSixteenBits() {
        TempAppFolder folder;
        Connection db;
        db.open(folder.database(), TempAppFolder::password());
        // The value exceeds 32 bits as well as 16.
        const qint64 big = 5'000'000'000LL;
        db.execute(SqlStatement(QStringLiteral("INSERT INTO tblBookData (BookNo, BookName) "
                                               "VALUES (?, ?), (?, ?)"),
                                {big, QStringLiteral("Big"), 9, QStringLiteral("Small")}));
        tome::Query ordered(
            db, SqlStatement(QStringLiteral("SELECT BookNo FROM tblBookData ORDER BY BookNo")));
        QVERIFY(ordered.next());
        QCOMPARE(ordered.int64(0), 9);
        QVERIFY(ordered.next());
        QCOMPARE(ordered.int64(0), big);
    }

    void fileIsEncryptedAndNeedsThePassword() {
        TempAppFolder folder;
        const QByteArray bytes = fileBytes(folder.database());
        QVERIFY(bytes.size() > 0);
        // Neither the plain SQLite header nor a table name appears in the bytes, so the file is
        // encrypted, not merely named.
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        QVERIFY(!bytes.contains("tblBookData"));

        Connection db;
        QVERIFY_THROWS_EXCEPTION(DbError, db.open(folder.database(), QStringLiteral("wrong")));
        QVERIFY(!db.isOpen());
        // A failed open with the wrong key leaves the file byte for byte as it was.
        QCOMPARE(fileBytes(folder.database()), bytes);
    }

    void refusesToReplaceAnExistingCatalogue() {
        TempAppFolder folder;
        const QByteArray before = fileBytes(folder.database());
        // The function throws on a path that already exists, and the comparison below proves it
        // wrote nothing first.
        QVERIFY_THROWS_EXCEPTION(DbError, tome::catalogue::createCatalogueFile(
                                              folder.database(), TempAppFolder::password()));
        QCOMPARE(fileBytes(folder.database()), before);
    }

    void verifyRejectsDatabasesThatAreNotCatalogues_data() {
        QTest::addColumn<QStringList>("statements");
        // With no statements this row tests a brand-new empty database.
        QTest::newRow("empty database") << QStringList();
        QTest::newRow("foreign tables") << QStringList{"CREATE TABLE notes (body TEXT)"};
        QTest::newRow("a table lacks a column")
            << QStringList{"CREATE TABLE tblBookData (BookNo INTEGER PRIMARY KEY, BookName TEXT)"};
    }
    void verifyRejectsDatabasesThatAreNotCatalogues() {
        QFETCH(QStringList, statements);
        TempAppFolder folder(TempAppFolder::Catalogue::None);
        Connection db;
        // CreateIfMissing is needed because Catalogue::None leaves no file to open.
        db.open(folder.database(), TempAppFolder::password(),
                Connection::OpenMode::CreateIfMissing);
        for (const QString& statement : statements)
            db.execute(SqlStatement(statement));
        QVERIFY_THROWS_EXCEPTION(DbError, tome::catalogue::verifyCatalogue(db));
    }

    void verifyRejectsMissingCounterRow() {
        TempAppFolder folder;
        Connection db;
        db.open(folder.database(), TempAppFolder::password());
        // The tables and columns stay intact, so only the missing counter row can cause the
        // rejection.
        db.execute(SqlStatement(QStringLiteral("DELETE FROM tblClacData")));
        QVERIFY_THROWS_EXCEPTION(DbError, tome::catalogue::verifyCatalogue(db));
    }
};

// The tests need no GUI, so the application object is QCoreApplication.
QTEST_GUILESS_MAIN(TestCatalogueSchema)
#include "test_catalogue_schema.moc"
