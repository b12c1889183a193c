// The data layer: values travel bound, never pasted, and every failure
// surfaces as one typed error.

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Recordset.h"
#include "TestSupport.h"

#include <QtTest>
#include <sqlite3.h>

using tome::Connection;
using tome::DbError;
using tome::Recordset;
using tome::SqlStatement;

// Runs each private slot as a Qt Test case against its own database: init opens db_ on a new
// temporary folder before every test and cleanup closes it afterwards, so no rows or open
// statements carry over from one test to the next.
class TestDataLayer : public QObject {
    Q_OBJECT

private:
    // Owns the temporary folder that holds the database file. cleanup resets it only after db_ has
    // been closed.
    std::unique_ptr<TempAppFolder> folder_;
    // One connection, reopened by init for every test and shared by every helper below.
    Connection db_;

    // Categories "C0000" .. in one transaction, with descriptions "d<n>".
    void addCategories(int count) {
        // Puts all the inserts under one commit. transactionCommitsTogetherOrNotAtAll shows that
        // rows written in a transaction that is never committed are gone afterwards.
        tome::Transaction transaction(db_);
        // Each name is the index padded with zeros to four digits, so i = 7 gives "C0007". Text
        // order then matches numeric order for up to 10000 rows, which the ORDER BY tests rely on.
        for (int i = 0; i < count; ++i)
            db_.execute(SqlStatement(QStringLiteral("INSERT INTO tblCategory VALUES (?, ?)"),
                                     {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')),
                                      QStringLiteral("d%1").arg(i)}));
        transaction.commit();
    }

    // Counts the rows every statement on the connection hands out.
    struct RowCounter {
        // Raw SQLite handle, kept so the destructor can unregister the callback from the same
        // connection.
        sqlite3* db;
        qint64 rows = 0;
        explicit RowCounter(Connection& connection) : db(connection.handle()) {
            // Registers a row callback with this object as its context. SQLite calls it once per
            // result row a statement steps to, and each call adds one to rows. The counter must
            // stay alive while the callback is registered.
            sqlite3_trace_v2(
                db, SQLITE_TRACE_ROW,
                [](unsigned, void* self, void*, void*) {
                    ++static_cast<RowCounter*>(self)->rows;
                    return 0;
                },
                this);
        }
        // A trace mask of 0 removes the callback, so it is never called with a destroyed counter.
        ~RowCounter() { sqlite3_trace_v2(db, 0, nullptr, nullptr); }
    };

    // Rewinds with moveFirst before reading, so the list is the whole result wherever the cursor
    // stood. An empty result gives an empty list.
    static QStringList namesInOrder(Recordset& rs) {
        QStringList names;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            names << rs.text(QStringLiteral("CategoryName"));
        return names;
    }

    // Inserts through the recordset path (addNew, setField, update) rather than a plain INSERT, so
    // every test that seeds data this way also exercises that path. Column names are used exactly
    // as the schema spells them.
    void addCategory(const QString& name, const QString& description) {
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory")), db_);
        rs.addNew();
        rs.setField(QStringLiteral("CategoryName"), name);
        rs.setField(QStringLiteral("CategoryDiscription"), description);
        rs.update();
    }

private slots:
    // Every test starts from a new folder and a freshly opened database.
    void init() {
        folder_ = std::make_unique<TempAppFolder>();
        db_.open(folder_->database(), TempAppFolder::password());
    }
    // Takes the close result before resetting the folder, so the folder is removed even when the
    // check that follows fails and returns early.
    void cleanup() {
        // Whatever a test did, no statement is left open on the connection.
        const bool closedCleanly = db_.close();
        folder_.reset();
        QVERIFY(closedCleanly);
    }

    // Each value is full of SQL or LIKE metacharacters or characters beyond ASCII. A value pasted
    // into the SQL text would break the statement or change what it does.
    void awkwardValuesRoundTripAndAreFound_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien's Guide");
        QTest::newRow("percent and underscore") << QStringLiteral("100% pure_cotton");
        QTest::newRow("quotes and semicolon")
            << QStringLiteral("\"x\"'; DROP TABLE tblCategory; --");
        QTest::newRow("non-Latin")
            << QStringLiteral("Кириллица 日本語 ශ්‍රී ලංකා");
    }
    // The second row, "Other", makes the WHERE filter meaningful. The final count of 2 shows the
    // DROP text in one value never ran.
    void awkwardValuesRoundTripAndAreFound() {
        QFETCH(QString, name);
        addCategory(name, QStringLiteral("desc"));
        addCategory(QStringLiteral("Other"), QStringLiteral("x"));
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory WHERE CategoryName = ?"),
                             {name}),
                db_);
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("CategoryName")), name);
        // The lower-case column name shows that field lookup ignores letter case.
        QCOMPARE(rs.text(QStringLiteral("categorydiscription")), QStringLiteral("desc"));
        // The table is still whole: nothing in a value ran as a statement.
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory")), db_);
        QCOMPARE(rs.recordCount(), 2);
    }

    // Matching "%0% o%" against "50% off" works like this: the first % takes "5", then "0"
    // matches, the second % takes the "%" character, " o" matches, and the last % takes "ff".
    // "Poetry" contains no "0", so exactly one row matches.
    void likeTreatsTypedPercentAsPattern() {
        // LIKE with "%" around the typed text: the text itself is a value.
        addCategory(QStringLiteral("50% off"), QString());
        addCategory(QStringLiteral("Poetry"), QString());
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory WHERE CategoryName LIKE ?"),
                             {QStringLiteral("%0% o%")}),
                db_);
        QCOMPARE(rs.recordCount(), 1);
    }

    // Equality on CategoryName ignores case for ASCII letters, so the mixed-case needle finds the
    // single stored row.
    void textComparesWithoutLetterCase() {
        addCategory(QStringLiteral("Science Fiction"), QString());
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory WHERE CategoryName = ?"),
                             {QStringLiteral("science FICTION")}),
                db_);
        QCOMPARE(rs.recordCount(), 1);
    }

    // On an empty result, reading a field throws DbError rather than returning an empty value.
    void emptyResultHasCountZeroAndIsAtEnd() {
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblBookData")), db_);
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.eof());
        QVERIFY_THROWS_EXCEPTION(DbError, rs.field(QStringLiteral("BookName")));
    }

    // Columns left out of the insert come back with their defaults: "0", "(None)" and today's date
    // in ISO form.
    void insertFillsDefaultsAndChangeWritesCurrentRow() {
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblBookData")), db_);
        rs.addNew();
        rs.setField(QStringLiteral("BookNo"), 7);
        rs.setField(QStringLiteral("BookName"), QStringLiteral("Dune"));
        rs.setField(QStringLiteral("StoreType"), QStringLiteral("1"));
        rs.update();
        // What the insert left out reads as a value, never as null.
        QCOMPARE(rs.text(QStringLiteral("LendType")), QStringLiteral("0"));
        QCOMPARE(rs.text(QStringLiteral("LendPerson")), QStringLiteral("(None)"));
        QCOMPARE(rs.text(QStringLiteral("LendDate")), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(rs.text(QStringLiteral("ReciveDate")), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(!rs.field(QStringLiteral("BookDiscription")).isNull());

        // Reopening the same recordset discards the inserted row's cursor. setField and update
        // without addNew then edit the current, single row.
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblBookData WHERE BookNo = ?"), {7}),
                db_);
        QCOMPARE(rs.recordCount(), 1);
        rs.setField(QStringLiteral("BookName"), QStringLiteral("Dune Messiah"));
        // A leap-day date is stored and read back as the ISO text "2024-02-29".
        rs.setField(QStringLiteral("LendDate"), QDate(2024, 2, 29));
        rs.update();
        QCOMPARE(rs.text(QStringLiteral("BookName")), QStringLiteral("Dune Messiah"));

        Recordset again;
        again.open(SqlStatement(QStringLiteral("SELECT * FROM tblBookData")), db_);
        QCOMPARE(again.recordCount(), 1);
        QCOMPARE(again.field(QStringLiteral("BookNo")).toLongLong(), 7);
        QCOMPARE(again.text(QStringLiteral("BookName")), QStringLiteral("Dune Messiah"));
        QCOMPARE(again.text(QStringLiteral("LendDate")), QStringLiteral("2024-02-29"));
        QCOMPARE(again.text(QStringLiteral("StoreType")), QStringLiteral("1"));
    }

    // The lower-case needle "b" finds "B". After the update, the ordered read shows that A's
    // description is unchanged.
    void changeTouchesOnlyTheCurrentRow() {
        addCategory(QStringLiteral("A"), QStringLiteral("one"));
        addCategory(QStringLiteral("B"), QStringLiteral("two"));
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory WHERE CategoryName = ?"),
                             {QStringLiteral("b")}),
                db_);
        rs.setField(QStringLiteral("CategoryDiscription"), QStringLiteral("changed"));
        rs.update();
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory ORDER BY CategoryName")),
                db_);
        QStringList descriptions;
        for (; !rs.eof(); rs.moveNext())
            descriptions << rs.text(QStringLiteral("CategoryDiscription"));
        QCOMPARE(descriptions, QStringList({QStringLiteral("one"), QStringLiteral("changed")}));
    }

    // Covers three failure routes: a prepare error carrying SQLite's own message, a placeholder
    // with no value bound to it, and addNew on a result that is not a table's own rows.
    void failuresRaiseTheTypedErrorWithSqliteMessage() {
        try {
            Recordset rs;
            rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblNoSuchTable")), db_);
            QFAIL("no error raised");
        } catch (const DbError& error) {
            QVERIFY2(error.message().contains(QStringLiteral("no such table")),
                     qPrintable(error.message()));
        }
        // A value count that does not match the placeholders is refused
        // rather than silently bound as null.
        QVERIFY_THROWS_EXCEPTION(DbError, db_.execute(SqlStatement(QStringLiteral(
                                              "DELETE FROM tblCategory WHERE CategoryName = ?"))));
        Recordset readOnly;
        // An aggregate under an alias names no table row to insert into, so addNew refuses it.
        readOnly.open(SqlStatement(QStringLiteral("SELECT count(*) AS n FROM tblCategory")), db_);
        QVERIFY_THROWS_EXCEPTION(DbError, readOnly.addNew());
    }

    // Binding can fail four ways here: too many values, too few values, a value with no text form
    // at first position, and the same after a value that binds well, which makes binding fail
    // partway through.
    void valuesThatCannotBeBoundAreRefusedAndLeaveNothingOpen_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        const QString one = QStringLiteral("SELECT * FROM tblCategory WHERE CategoryName = ?");
        QTest::newRow("too many values") << one << QVariantList{"a", "b"};
        QTest::newRow("too few values")
            << QStringLiteral("SELECT * FROM tblCategory WHERE CategoryName = ? AND "
                              "CategoryDiscription = ?")
            << QVariantList{"a"};
        QTest::newRow("a value with no text") << one << QVariantList{QVariant(QPoint(1, 2))};
        QTest::newRow("a value with no text after good ones")
            << QStringLiteral("DELETE FROM tblCategory WHERE CategoryName = ? OR "
                              "CategoryDiscription = ?")
            << QVariantList{"a", QVariant(QSize(3, 4))};
    }
    // Every entry point refuses the statement: the Query constructor, Recordset::open and
    // Connection::execute. The single row "a" is the one the DELETE row would remove.
    void valuesThatCannotBeBoundAreRefusedAndLeaveNothingOpen() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        addCategory(QStringLiteral("a"), QString());
        QVERIFY_THROWS_EXCEPTION(DbError, tome::Query(db_, SqlStatement(sql, values)));
        Recordset rs;
        QVERIFY_THROWS_EXCEPTION(DbError, rs.open(SqlStatement(sql, values), db_));
        QVERIFY_THROWS_EXCEPTION(DbError, db_.execute(SqlStatement(sql, values)));
        QVERIFY(!rs.isOpen());
        {
            // Nothing ran: the row a failed delete names is still there.
            tome::Query count(db_,
                              SqlStatement(QStringLiteral("SELECT count(*) FROM tblCategory")));
            QVERIFY(count.next());
            // A count of 1 proves the DELETE never ran.
            QCOMPARE(count.int64(0), 1);
        }
        // The statements prepared on the way were all released: the
        // connection closes at once.
        QVERIFY(db_.close());
    }

    // The first block commits "Kept". The second throws before its commit, leaving its scope
    // uncommitted, so "Lost" must be absent and no transaction left open.
    void transactionCommitsTogetherOrNotAtAll() {
        {
            tome::Transaction transaction(db_);
            addCategory(QStringLiteral("Kept"), QString());
            transaction.commit();
        }
        try {
            tome::Transaction transaction(db_);
            addCategory(QStringLiteral("Lost"), QString());
            // Fails at prepare because the table does not exist, so commit is never reached.
            db_.execute(SqlStatement(QStringLiteral("UPDATE tblNoSuchTable SET x = 1")));
            transaction.commit();
            QFAIL("no error raised");
        } catch (const DbError&) {
        }
        QVERIFY(!db_.inTransaction());
        tome::Query count(db_,
                          SqlStatement(QStringLiteral("SELECT CategoryName FROM tblCategory")));
        QStringList names;
        while (count.next())
            names << count.text(0);
        QCOMPARE(names, QStringList{QStringLiteral("Kept")});
    }

    // The counter is created after the 500 inserts, so only rows stepped by the statements that
    // follow are counted.
    void addingToAWholeTableReadsNoRow() {
        addCategories(500);
        RowCounter counter(db_);
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory")), db_);
        rs.addNew();
        rs.setField(QStringLiteral("CategoryName"), QStringLiteral("New"));
        rs.update();
        rs.close();
        // Zero rows stepped means adding a row never reads through the existing result.
        QCOMPARE(counter.rows, 0);

        // A count of a large result reads a handful of rows, not all of them.
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory ORDER BY CategoryName")),
                db_);
        // 500 seeded rows plus "New" gives 501. The count is reached while stepping fewer than 100
        // rows.
        QCOMPARE(rs.recordCount(), 501);
        QVERIFY2(counter.rows < 100, qPrintable(QString::number(counter.rows)));
        // The rows then read are the whole result, in order.
        const QStringList names = namesInOrder(rs);
        QCOMPARE(names.size(), 501);
        QCOMPARE(names.first(), QStringLiteral("C0000"));
        // "New" sorts after "C0499" because 'N' comes after 'C'.
        QCOMPARE(names.last(), QStringLiteral("New"));
    }

    // Rows inserted through the recordset follow the statement's own rows,
    // each once, however far the statement had been read.
    void insertedRowsFollowTheResult_data() {
        // Rows seeded before the recordset opens.
        QTest::addColumn<int>("before");    // rows in the table
        QTest::addColumn<int>("readFirst"); // -1: nothing; 0: the count; n: n rows
        QTest::newRow("nothing read, small") << 5 << -1;
        QTest::newRow("nothing read, large") << 300 << -1;
        QTest::newRow("counted, large") << 300 << 0;
        QTest::newRow("part read, large") << 300 << 100;
        QTest::newRow("all read") << 300 << 300;
        QTest::newRow("empty table, counted") << 0 << 0;
    }
    // "A new one" would sort before "C0000" in the ORDER BY, yet the recordset lists it after
    // every row of the original result. For example, with before = 300 and readFirst = 100, the
    // result holds 301 names, "A new one" last and "C0000" first.
    void insertedRowsFollowTheResult() {
        QFETCH(int, before);
        QFETCH(int, readFirst);
        addCategories(before);
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory ORDER BY CategoryName")),
                db_);
        if (readFirst == 0)
            QCOMPARE(rs.recordCount(), before);
        for (int i = 0; i < readFirst; ++i)
            rs.moveNext();
        rs.addNew();
        // Sorts first: the database would put it ahead of every other row.
        rs.setField(QStringLiteral("CategoryName"), QStringLiteral("A new one"));
        rs.update();
        QCOMPARE(rs.text(QStringLiteral("CategoryName")), QStringLiteral("A new one"));
        QCOMPARE(rs.text(QStringLiteral("CategoryDiscription")), QString());
        QCOMPARE(rs.recordCount(), before + 1);
        const QStringList names = namesInOrder(rs);
        QCOMPARE(names.size(), before + 1);
        QCOMPARE(names.last(), QStringLiteral("A new one"));
        if (before > 0)
            QCOMPARE(names.first(), QStringLiteral("C0000"));
        // A set as large as the list means no name appears twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), before + 1);
    }

    // After the count, moveNext lands on "C0001". Renamed to "Z moved", it would sort after
    // "C0299" among the rows the statement has not yet returned, yet it still appears exactly
    // once, at index 1.
    void changeWhileReadingShowsEveryRowOnce() {
        addCategories(300);
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory ORDER BY CategoryName")),
                db_);
        QCOMPARE(rs.recordCount(), 300);
        rs.moveNext();
        // Moves the row past all the rows the statement has yet to give.
        rs.setField(QStringLiteral("CategoryName"), QStringLiteral("Z moved"));
        rs.update();
        QCOMPARE(rs.text(QStringLiteral("CategoryName")), QStringLiteral("Z moved"));
        const QStringList names = namesInOrder(rs);
        QCOMPARE(names.size(), 300);
        QCOMPARE(names.at(1), QStringLiteral("Z moved"));
        QCOMPARE(names.count(QStringLiteral("Z moved")), 1);
        QCOMPARE(names.at(2), QStringLiteral("C0002"));
    }

    // Deletes through Connection::execute with a bound value. The remaining row shows the WHERE
    // clause removed only "Gone".
    void deleteRunsOnTheConnection() {
        addCategory(QStringLiteral("Gone"), QString());
        addCategory(QStringLiteral("Stays"), QString());
        db_.execute(SqlStatement(QStringLiteral("DELETE FROM tblCategory WHERE CategoryName=?"),
                                 {QStringLiteral("Gone")}));
        Recordset rs;
        rs.open(SqlStatement(QStringLiteral("SELECT * FROM tblCategory")), db_);
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("CategoryName")), QStringLiteral("Stays"));
    }
};

// Runs the tests without a widget application, since none of them draws anything.
QTEST_GUILESS_MAIN(TestDataLayer)
#include "test_data_layer.moc"
