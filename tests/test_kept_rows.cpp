// The main window's book rows kept in step with the program's own writes:
// after any sequence of adds, changes, deletes and name changes, what the
// list and the six filter boxes show is what a full reading of the
// catalogue shows, while only what was written is read again. A write by
// another connection, or a change rolled back, gives a full reading.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "booklist/BookListModel.h"
#include "booklist/BookStatus.h"
#include "booklist/CatalogueSnapshot.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "forms/frmTomevale.h"
#include "platform/ProgramEnd.h"
#include "records/BookRecord.h"
#include "records/BookSaveRules.h"
#include "refs/ReferenceList.h"
#include "TestSupport.h"

#include <memory>
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QtTest>
#include <sqlite3.h>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;
using namespace tome::records;

namespace {

// What the window shows: every row of the list, every entry of each box.
struct Shown {
    QList<QStringList> rows;
    QList<QStringList> boxes;
    bool operator==(const Shown&) const = default;
};

const char* const kBoxes[] = {"cmbBookNo",    "cmbBookName", "cmbAuthor",
                              "cmbPublisher", "cmbCategory", "cmbStatus"};

QStringList column(const QString& sql) {
    QStringList texts;
    Query query(DbConnection(), SqlStatement(sql));
    while (query.next())
        texts << query.text(0);
    return texts;
}

// A full reading of the catalogue, straight from the database.
Shown fullReading() {
    Shown expected;
    Query books(DbConnection(),
                SqlStatement(QStringLiteral("SELECT BookNo, BookName, BookAuthor, BookPublisher, "
                                            "Category, StoreType, ReadType, LendType FROM "
                                            "tblBookData ORDER BY BookNo")));
    while (books.next()) {
        const QByteArray store = books.text(5).toUtf8(), read = books.text(6).toUtf8(),
                         lend = books.text(7).toUtf8();
        expected.rows << QStringList{
            books.text(0),
            books.text(1),
            books.text(2),
            books.text(3),
            books.text(4),
            booklist::statusText(
                booklist::bookStatus(store.toStdString(), read.toStdString(), lend.toStdString()))};
    }
    expected.boxes << column(QStringLiteral("SELECT BookNo FROM tblBookData ORDER BY BookNo"))
                   << column(QStringLiteral("SELECT BookName FROM tblBookData ORDER BY BookName"))
                   << column(QStringLiteral("SELECT AuthorName FROM tblAuthorData ORDER BY "
                                            "AuthorName"))
                   << column(QStringLiteral("SELECT PublisherName FROM tblPublisherData ORDER BY "
                                            "PublisherName"))
                   << column(QStringLiteral("SELECT CategoryName FROM tblCategory ORDER BY "
                                            "CategoryName"))
                   << booklist::statusTexts();
    return expected;
}

Shown shownBy(frmTomevale* window) {
    Shown shown;
    const QAbstractItemModel* list = window->findChild<QTableView*>("livBookMain")->model();
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << list->index(r, c).data().toString();
        shown.rows << row;
    }
    for (const char* name : kBoxes) {
        const auto* box = window->findChild<QComboBox*>(name);
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        shown.boxes << entries;
    }
    return shown;
}

// Counts the rows every statement on the program's connection hands out.
struct RowCounter {
    qint64 rows = 0;
    RowCounter() {
        sqlite3_trace_v2(
            DbConnection().handle(), SQLITE_TRACE_ROW,
            [](unsigned, void* self, void*, void*) {
                ++static_cast<RowCounter*>(self)->rows;
                return 0;
            },
            this);
    }
    ~RowCounter() { sqlite3_trace_v2(DbConnection().handle(), 0, nullptr, nullptr); }
};

// Names that differ only by letter case, and names that share a long
// beginning, so that the name order has ties to keep.
const QStringList kTitles = {
    "The Night Garden", "the night garden", "THE NIGHT", "Äpfel", "apfel", "Zebra", "zebra", "A",
    "The Nightingale",  "O'Brien's Tales",  "100% Pure", "Ab"};
const QStringList kAuthors = {"Ann Lee", "ann lee", "Bob Stone", "Zoë Ødegård", "Unknown"};
const QStringList kPublishers = {"Penguin", "penguin", "Allen & Unwin"};
const QStringList kCategories = {"Fantasy", "cookery", "Cookery", "Humour"};

class Writer {
public:
    explicit Writer(quint32 seed) : random_(seed) {}

    QString pick(const QStringList& from) { return from.at(random_.bounded(int(from.size()))); }

    BookEntry entry(qint64 bookNo) {
        BookEntry book;
        book.bookNo = QString::number(bookNo);
        book.bookName = pick(kTitles) + (random_.bounded(3) == 0 ? QStringLiteral(" II") : "");
        book.isbn = QStringLiteral("Unknown");
        book.author = pick(kAuthors);
        book.translator = pick(kAuthors);
        book.publisher = pick(kPublishers);
        book.category = pick(kCategories);
        book.notes = QStringLiteral("(None)");
        book.mine = random_.bounded(2);
        book.read = random_.bounded(2);
        book.lent = random_.bounded(4) == 0;
        book.lendPerson = QStringLiteral("(None)");
        book.lendDate = book.reciveDate = QStringLiteral("2024-01-01");
        return book;
    }

    QList<qint64> books() {
        QList<qint64> numbers;
        for (const QString& no : column(QStringLiteral("SELECT BookNo FROM tblBookData")))
            numbers << no.toLongLong();
        return numbers;
    }

    // One write of the kinds the forms make; false when it wrote nothing.
    void write() {
        const QList<qint64> numbers = books();
        switch (random_.bounded(7)) {
        case 0:
        case 1: { // a book added with its names, as the add-book form saves it
            // Mostly after the last number; now and then into a gap.
            const qint64 last =
                numbers.isEmpty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
            qint64 no = last + 1 + random_.bounded(3);
            if (random_.bounded(4) == 0) {
                for (qint64 gap = 1; gap < last; ++gap) {
                    if (!numbers.contains(gap)) {
                        no = gap;
                        break;
                    }
                }
            }
            const BookEntry book = entry(no);
            Transaction transaction(DbConnection());
            AddAuthor(DbConnection(), book);
            AddPublisher(DbConnection(), book);
            AddCategory(DbConnection(), book);
            InsertBook(DbShared(), book);
            UpdateClac(DbShared(), book.bookNo);
            transaction.commit();
            break;
        }
        case 2: { // a book changed, as the detail form updates it
            if (numbers.isEmpty())
                return;
            BookEntry book = entry(numbers.at(random_.bounded(int(numbers.size()))));
            Transaction transaction(DbConnection());
            AddAuthor(DbConnection(), book);
            AddPublisher(DbConnection(), book);
            AddCategory(DbConnection(), book);
            RewriteBook(DbShared(), book);
            transaction.commit();
            break;
        }
        case 3: // a book deleted
            if (!numbers.isEmpty())
                DeleteBook(DbConnection(),
                           QString::number(numbers.at(random_.bounded(int(numbers.size())))));
            break;
        case 4: { // a name added or deleted by a list form
            const refs::ReferenceTable* tables[] = {&refs::kCategories, &refs::kAuthors,
                                                    &refs::kPublishers};
            refs::ReferenceList list(DbConnection(), *tables[random_.bounded(3)]);
            const QStringList names = list.names();
            if (!names.isEmpty() && random_.bounded(2) == 0) {
                list.remove(pick(names));
            } else {
                refs::ReferenceRecord record;
                record.name = QStringLiteral("Name %1").arg(random_.bounded(1000));
                list.addIfMissing(record);
            }
            break;
        }
        case 5: { // a name's other fields rewritten: its list stays
            refs::ReferenceList list(DbConnection(), refs::kAuthors);
            const QStringList names = list.names();
            if (names.isEmpty())
                return;
            refs::ReferenceRecord record;
            record.name = pick(names);
            record.description = QStringLiteral("changed %1").arg(random_.bounded(100));
            list.rewrite(record.name, record);
            break;
        }
        default: // a picture record: no book and no name changes
            DbConnection().execute(
                SqlStatement(QStringLiteral("INSERT INTO tblImages (ImageID, RefID) VALUES (?, ?)"),
                             {QString::number(random_.bounded(1000)), QStringLiteral("1")}));
            break;
        }
    }

    QRandomGenerator random_;
};

} // namespace

class TestKeptRows : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppFolder> folder_;

    frmTomevale* window() { return form<frmTomevale>(); }

    void fill(int count) {
        Writer writer(99);
        Transaction transaction(DbConnection());
        for (int no = 1; no <= count; ++no) {
            const BookEntry book = writer.entry(no);
            AddAuthor(DbConnection(), book);
            AddPublisher(DbConnection(), book);
            AddCategory(DbConnection(), book);
            InsertBook(DbShared(), book);
        }
        transaction.commit();
    }

    // LoadBooks as a form's close runs it; what it shows and how many rows
    // it read.
    qint64 reload() {
        RowCounter counter;
        window()->LoadBooks();
        return counter.rows;
    }

private slots:
    void init() {
        folder_ = std::make_unique<TempAppFolder>();
        DbConnection().open(folder_->database(), TempAppFolder::password());
        setEndHandler(
            [](int code) { QFAIL(qPrintable(QStringLiteral("ended with %1").arg(code))); });
        fill(150);
    }
    void cleanup() {
        if (formLoaded<frmTomevale>())
            delete form<frmTomevale>();
        setEndHandler({});
        DbRecordset().close();
        DbConnection().close();
        SqlText = SqlStatement();
        folder_.reset();
    }

    void nothingWrittenReadsNothing() {
        const Shown before = shownBy(window());
        QCOMPARE(before, fullReading());
        // Only the marks of the catalogue's state are read.
        QVERIFY(reload() <= 2);
        QCOMPARE(shownBy(window()), before);
    }

    void ownWritesKeepTheRowsEqualToAFullReading_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void ownWritesKeepTheRowsEqualToAFullReading() {
        QFETCH(quint32, seed);
        Writer writer(seed);
        window();
        for (int step = 0; step < 30; ++step) {
            // Sometimes the name order is made before the writes, so that it
            // is kept in step too; sometimes it is not.
            if (writer.random_.bounded(2) == 0)
                shownBy(window());
            const int writes = 1 + writer.random_.bounded(3);
            for (int i = 0; i < writes; ++i)
                writer.write();
            const qint64 read = reload();
            QCOMPARE(shownBy(window()), fullReading());
            // The books written and the name lists, never the whole table.
            QVERIFY2(read < 60,
                     qPrintable(QStringLiteral("%1 rows read at step %2").arg(read).arg(step)));
        }
    }

    // The filters answer from the kept rows after a catch-up, as the
    // database would.
    void aFilterAfterOwnWritesFindsTheBooksWritten() {
        Writer writer(7);
        window();
        BookEntry book = writer.entry(500);
        book.bookName = QStringLiteral("Quite New Title");
        InsertBook(DbShared(), book);
        reload();
        auto* name = window()->findChild<QComboBox*>("cmbBookName");
        name->lineEdit()->setText(QStringLiteral("new tit"));
        window()->cmbBookName_Select();
        QCOMPARE(window()->bookList()->rowCount(), 1);
        QCOMPARE(window()->bookList()->text(0, 0), QStringLiteral("500"));
    }

    void aWriteByAnotherConnectionGivesAFullReading() {
        window();
        Writer writer(11);
        writer.write();
        {
            Connection other;
            other.open(folder_->database(), TempAppFolder::password());
            other.execute(SqlStatement(
                QStringLiteral("UPDATE tblBookData SET BookName = 'Changed elsewhere' WHERE "
                               "BookNo = 10")));
            other.execute(SqlStatement(
                QStringLiteral("INSERT INTO tblAuthorData (AuthorName) VALUES ('Elsewhere')")));
        }
        QVERIFY(reload() >= 150);
        QCOMPARE(shownBy(window()), fullReading());
        QVERIFY(shownBy(window()).boxes.at(2).contains(QStringLiteral("Elsewhere")));
    }

    // A filter that reads every book afresh marks the kept rows anew, but
    // leaves the name boxes as they were: the names changed meanwhile are
    // still owed to the next LoadBooks.
    void namesChangedBeforeAFilterReadsEveryBookShowAtTheNextLoad_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("filter");
        QTest::newRow("another connection, then View All") << "other"
                                                           << "View All";
        QTest::newRow("another connection, then a partial status") << "other"
                                                                   << "status";
        QTest::newRow("the program itself, then View All") << "own"
                                                           << "View All";
    }
    void namesChangedBeforeAFilterReadsEveryBookShowAtTheNextLoad() {
        QFETCH(QString, writer);
        QFETCH(QString, filter);
        window();
        const QString gone = column(QStringLiteral("SELECT CategoryName FROM tblCategory")).at(0);
        const auto writeNames = [&](const Connection& connection) {
            const_cast<Connection&>(connection)
                .execute(SqlStatement(
                    QStringLiteral("INSERT INTO tblAuthorData (AuthorName) VALUES ('Newcomer')")));
            const_cast<Connection&>(connection)
                .execute(SqlStatement(
                    QStringLiteral("INSERT INTO tblPublisherData (PublisherName) VALUES ('New "
                                   "House')")));
            const_cast<Connection&>(connection)
                .execute(SqlStatement(QStringLiteral("DELETE FROM tblCategory WHERE "
                                                     "CategoryName = ?"),
                                      {gone}));
        };
        if (writer == QLatin1String("other")) {
            Connection other;
            other.open(folder_->database(), TempAppFolder::password());
            writeNames(other);
        } else {
            writeNames(DbConnection());
        }
        if (filter == QLatin1String("View All")) {
            window()->btnViewAll_Click();
        } else {
            // Not one of the five texts: the every-book statement runs again.
            window()->findChild<QComboBox*>("cmbStatus")->lineEdit()->setText("Min");
            window()->cmbStatus_Select();
        }
        QCOMPARE(window()->bookList()->rowCount(), 150);
        reload();
        const Shown shown = shownBy(window());
        QCOMPARE(shown, fullReading());
        QVERIFY(shown.boxes.at(2).contains(QStringLiteral("Newcomer")));
        QVERIFY(shown.boxes.at(3).contains(QStringLiteral("New House")));
        QVERIFY(!shown.boxes.at(4).contains(gone));
        // Owed once: the load after that reads nothing.
        QVERIFY(reload() <= 2);
    }

    // The books read on another thread while the splash shows stand for the
    // window's first reading only while nothing has been written since.
    void theEarlyReadingCountsOnlyWhileNothingChanged_data() {
        QTest::addColumn<QString>("between");
        QTest::newRow("nothing") << "";
        QTest::newRow("another connection's commit") << "other";
        QTest::newRow("a write of the program's own") << "own";
    }
    void theEarlyReadingCountsOnlyWhileNothingChanged() {
        QFETCH(QString, between);
        booklist::startEarlyReading(DbConnection(), folder_->database(), TempAppFolder::password());
        if (between == QLatin1String("other")) {
            Connection other;
            other.open(folder_->database(), TempAppFolder::password());
            other.execute(SqlStatement(
                QStringLiteral("UPDATE tblBookData SET BookName = 'Elsewhere' WHERE BookNo = 3")));
        } else if (between == QLatin1String("own")) {
            InsertBook(DbShared(), Writer(3).entry(777));
        }
        qint64 read = 0;
        {
            RowCounter counter;
            window();
            read = counter.rows;
        }
        // Without the book table, only the marks and the three name lists.
        if (between.isEmpty())
            QVERIFY2(read < 30, qPrintable(QString::number(read)));
        else
            QVERIFY2(read >= 150, qPrintable(QString::number(read)));
        QCOMPARE(shownBy(window()), fullReading());
        // Later writes are caught up with as after any reading.
        InsertBook(DbShared(), Writer(4).entry(778));
        QVERIFY(reload() < 60);
        QCOMPARE(shownBy(window()), fullReading());
    }

    // The list's model and the filter boxes' models (the number and name
    // boxes' over the kept rows, the name lists' over their texts) hold to
    // Qt's rules for an item model whatever LoadBooks and the filters do to
    // them: filled, patched after the program's own writes, refilled after
    // another connection's, filtered, emptied and filled again. The tester
    // checks each model again after every change it announces, and ends the
    // program on the first broken rule.
    void theModelsKeepToQtsRulesThroughEveryReading() {
        using Tester = QAbstractItemModelTester;
        std::vector<std::unique_ptr<Tester>> testers;
        const auto watch = [&](QAbstractItemModel* model) {
            testers.push_back(std::make_unique<Tester>(model, Tester::FailureReportingMode::Fatal));
        };
        watch(window()->bookList());
        for (const char* name : kBoxes)
            watch(window()->findChild<QComboBox*>(name)->model());

        Writer writer(17);
        for (int step = 0; step < 12; ++step) {
            writer.write();
            writer.write();
            QVERIFY(reload() < 60);
        }
        auto* name = window()->findChild<QComboBox*>("cmbBookName");
        name->lineEdit()->setText(QStringLiteral("night"));
        window()->cmbBookName_Select();
        QVERIFY(window()->bookList()->rowCount() > 0);
        window()->btnViewAll_Click();

        const auto elsewhere = [this](const char* sql) {
            Connection other;
            other.open(folder_->database(), TempAppFolder::password());
            other.execute(SqlStatement(QString::fromLatin1(sql)));
        };
        elsewhere("UPDATE tblBookData SET BookName = 'Changed elsewhere' WHERE BookNo = 10");
        QVERIFY(reload() >= 150);
        QCOMPARE(shownBy(window()), fullReading());

        elsewhere("DELETE FROM tblBookData");
        for (const char* table : {"tblAuthorData", "tblPublisherData", "tblCategory"})
            DbConnection().execute(SqlStatement(QStringLiteral("DELETE FROM ") + table));
        reload();
        QCOMPARE(window()->bookList()->rowCount(), 0);
        for (const char* box : {"cmbBookNo", "cmbBookName", "cmbAuthor"})
            QCOMPARE(window()->findChild<QComboBox*>(box)->count(), 0);

        fill(40);
        reload();
        writer.write();
        reload();
        QCOMPARE(shownBy(window()), fullReading());
    }

    void aChangeRolledBackGivesAFullReading() {
        window();
        try {
            Transaction transaction(DbConnection());
            InsertBook(DbShared(), Writer(5).entry(900));
            DbConnection().execute(SqlStatement(QStringLiteral("UPDATE tblNoSuchTable SET x = 1")));
            transaction.commit();
        } catch (const std::exception&) {
        }
        QVERIFY(reload() >= 150);
        QCOMPARE(shownBy(window()), fullReading());
    }
};

QTEST_MAIN(TestKeptRows)
#include "test_kept_rows.moc"
