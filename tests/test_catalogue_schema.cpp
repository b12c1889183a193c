// A new catalogue: its tables, its counter row, its encryption, and the
// start-up's test that a file really is a catalogue.

#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Recordset.h"
#include "TestSupport.h"

#include <QtTest>

using tome::Connection;
using tome::DbError;
using tome::SqlStatement;

class TestCatalogueSchema : public QObject {
    Q_OBJECT

private slots:
    void newCatalogueHasTablesColumnsAndCounterRow() {
        TempAppFolder folder;
        Connection db;
        db.open(folder.database(), TempAppFolder::password());
        tome::catalogue::verifyCatalogue(db);

        tome::Recordset counter;
        counter.open(SqlStatement(QStringLiteral("SELECT * FROM tblClacData")), db);
        QCOMPARE(counter.recordCount(), 1);
        QCOMPARE(counter.text(QStringLiteral("SysID")), QStringLiteral("1"));
        QCOMPARE(counter.field(QStringLiteral("BookClac")).toInt(), 0);
        QCOMPARE(counter.field(QStringLiteral("ImageID")).toInt(), 0);

        const QStringList tables{"tblBookData",      "tblCategory", "tblAuthorData",
                                 "tblPublisherData", "tblImages",   "tblClacData"};
        for (const QString& table : tables) {
            tome::Query empty(db, SqlStatement(QStringLiteral("SELECT count(*) FROM ") + table));
            QVERIFY(empty.next());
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
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        QVERIFY(!bytes.contains("tblBookData"));

        Connection db;
        QVERIFY_THROWS_EXCEPTION(DbError, db.open(folder.database(), QStringLiteral("wrong")));
        QVERIFY(!db.isOpen());
        QCOMPARE(fileBytes(folder.database()), bytes);
    }

    void refusesToReplaceAnExistingCatalogue() {
        TempAppFolder folder;
        const QByteArray before = fileBytes(folder.database());
        QVERIFY_THROWS_EXCEPTION(DbError, tome::catalogue::createCatalogueFile(
                                              folder.database(), TempAppFolder::password()));
        QCOMPARE(fileBytes(folder.database()), before);
    }

    void verifyRejectsDatabasesThatAreNotCatalogues_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("empty database") << QStringList();
        QTest::newRow("foreign tables") << QStringList{"CREATE TABLE notes (body TEXT)"};
        QTest::newRow("a table lacks a column")
            << QStringList{"CREATE TABLE tblBookData (BookNo INTEGER PRIMARY KEY, BookName TEXT)"};
    }
    void verifyRejectsDatabasesThatAreNotCatalogues() {
        QFETCH(QStringList, statements);
        TempAppFolder folder(TempAppFolder::Catalogue::None);
        Connection db;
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
        db.execute(SqlStatement(QStringLiteral("DELETE FROM tblClacData")));
        QVERIFY_THROWS_EXCEPTION(DbError, tome::catalogue::verifyCatalogue(db));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueSchema)
#include "test_catalogue_schema.moc"
