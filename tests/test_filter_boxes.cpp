// The filter boxes' entries in the database's order, and a typed text found
// among them (as a combo box does when its text is left) exactly as a
// search of every entry would find it.

#include "booklist/BookListModel.h"
#include "booklist/BookRows.h"
#include "booklist/CatalogueSnapshot.h"
#include "booklist/FilterBoxData.h"
#include "booklist/TextOrder.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QtTest>

using namespace tome;
using namespace tome::booklist;

namespace {

// A name with a NUL, as only another program can write it.
template <std::size_t N> QString withNul(const char (&bytes)[N]) {
    return QString::fromUtf8(bytes, N - 1);
}

// Names equal but for letter case, in book-number order against their
// case; names that share their first eight bytes; a prefix of another name;
// letters beyond ASCII, which the order does not fold; an empty name.
const QList<QPair<qint64, QString>>& fixtureNames() {
    static const QList<QPair<qint64, QString>> names = {
        {1, "the night garden"},
        {2, "The Night Garden"},
        {3, "THE NIGHT"},
        {4, "The Night Garden"},
        {5, "The Nightingale"},
        {6, "the nightgarden"},
        {7, "Äpfel"},
        {8, "apfel"},
        {9, "Zebra"},
        {10, "zebra"},
        {11, "ab"},
        {12, "a"},
        {13, ""},
        {14, "éclair"},
        {15, "Éclair"},
        {16, "[bracket]"},
        {17, "_under"},
        {18, "The Night Garden "},
        {40, "apfel"},
        {20, "Apfel"},
    };
    return names;
}

// Names that only another program writes. With a NUL, where NOCASE stops
// comparing characters and compares lengths, within the first sixteen
// bytes and past them.
const QList<QPair<qint64, QByteArray>>& namesWithNul() {
    static const QList<QPair<qint64, QByteArray>> names = {
        {21, QByteArray("x\0b", 3)},
        {22, QByteArray("x\0ab", 4)},
        {23, QByteArray("X\0zz", 4)},
        {24, QByteArray("x\0", 2)},
        {25, "x"},
        {29, QByteArray("x\0a", 3)},
        {26, QByteArray("A long shared beginning\0b", 25)},
        {27, QByteArray("a long shared beginning\0ab", 26)},
        {28, QByteArray("a long shared beginning\0", 24)},
    };
    return names;
}
// Stored as blobs, which the database orders after every text.
const QList<QPair<qint64, QByteArray>>& blobNames() {
    static const QList<QPair<qint64, QByteArray>> names = {{30, "a"}, {31, "A"},    {32, "zz"},
                                                           {33, "A"}, {35, "Ab"},   {36, ""},
                                                           {38, "B"}, {39, "apfel"}};
    return names;
}

QStringList allTexts(const QAbstractItemModel& model) {
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.index(r, 0).data().toString();
    return texts;
}

} // namespace

class TestFilterBoxes : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppFolder> folder_;
    Connection db_;
    SharedBookRows rows_;

    QList<qint64> databaseOrder() {
        QList<qint64> order;
        Query query(
            db_, SqlStatement(QStringLiteral("SELECT BookNo FROM tblBookData ORDER BY BookName")));
        while (query.next())
            order << query.int64(0);
        return order;
    }
    // Adds the names another program writes ("nul" or "blob") and reads the
    // rows again; their texts.
    QStringList addNames(const QString& kind) {
        QStringList added;
        if (kind.isEmpty())
            return added;
        const bool blobs = kind == QLatin1String("blob");
        for (const auto& [no, name] : blobs ? blobNames() : namesWithNul()) {
            const QString text = QString::fromUtf8(name);
            db_.execute(SqlStatement(
                QStringLiteral("INSERT INTO tblBookData (BookNo, BookName) VALUES (?, ?)"),
                {no, blobs ? QVariant(name) : QVariant(text)}));
            added << text;
        }
        rows_ = readBookRows(
            db_, SqlStatement(QStringLiteral("SELECT * FROM tblBookData ORDER BY BookNo")));
        return added;
    }
    static void addKinds() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("texts") << "";
        QTest::newRow("names with a NUL") << "nul";
        QTest::newRow("names stored as blobs") << "blob";
    }
    static QList<qint64> madeOrder(const BookRows& rows) {
        QList<qint64> order;
        for (quint32 row : rows.nameOrder())
            order << rows.bookNo(row);
        return order;
    }

private slots:
    void init() {
        folder_ = std::make_unique<TempAppFolder>();
        db_.open(folder_->database(), TempAppFolder::password());
        for (const auto& [no, name] : fixtureNames())
            db_.execute(SqlStatement(
                QStringLiteral("INSERT INTO tblBookData (BookNo, BookName) VALUES (?, ?)"),
                {no, name}));
        rows_ = readBookRows(
            db_, SqlStatement(QStringLiteral("SELECT * FROM tblBookData ORDER BY BookNo")));
    }
    void cleanup() {
        rows_.reset();
        db_.close();
        folder_.reset();
    }

    void nameOrderIsTheDatabases_data() { addKinds(); }
    void nameOrderIsTheDatabases() {
        QFETCH(QString, kind);
        addNames(kind);
        QCOMPARE(madeOrder(*rows_), databaseOrder());
    }

    // The blob names keep their place while books are read again one by
    // one: a blob rewritten as text, a text as a blob, one added, one gone.
    void blobNamesKeepTheirPlaceAsBooksAreReadAgain() {
        addNames(QStringLiteral("blob"));
        CatalogueSnapshot snapshot;
        const SharedBookRows rows = snapshot.readEveryBook(db_).rows;
        QCOMPARE(madeOrder(*rows), databaseOrder());
        db_.execute(SqlStatement(
            QStringLiteral("UPDATE tblBookData SET BookName = 'middle' WHERE BookNo = 32")));
        db_.execute(
            SqlStatement(QStringLiteral("UPDATE tblBookData SET BookName = ? WHERE BookNo = 3"),
                         {QByteArray("THE NIGHT")}));
        db_.execute(SqlStatement(
            QStringLiteral("INSERT INTO tblBookData (BookNo, BookName) VALUES (37, ?)"),
            {QByteArray("B")}));
        db_.execute(SqlStatement(QStringLiteral("DELETE FROM tblBookData WHERE BookNo = 31")));
        const SharedBookRows caughtUp = snapshot.readEveryBook(db_).rows;
        QVERIFY(caughtUp != rows);
        QCOMPARE(madeOrder(*caughtUp), databaseOrder());
    }

    void nocaseCompareFoldsOnlyAsciiLetters_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("case") << "ABC"
                              << "abc" << 0;
        QTest::newRow("prefix first") << "ab"
                                      << "abc" << -1;
        QTest::newRow("beyond ASCII not folded") << "é"
                                                 << "É" << 1;
        QTest::newRow("bracket between cases") << "["
                                               << "a" << -1;
        QTest::newRow("bracket after upper") << "["
                                             << "A" << -1;
        QTest::newRow("underscore") << "_"
                                    << "Z" << -1;
        QTest::newRow("past a NUL only the length counts")
            << withNul("a\0ab") << withNul("a\0b") << 1;
        QTest::newRow("past a NUL, equal lengths are equal")
            << withNul("a\0b") << withNul("A\0z") << 0;
        QTest::newRow("the end before a NUL") << "a" << withNul("a\0") << -1;
        QTest::newRow("a NUL before any character") << withNul("a\0") << "a\x01" << -1;
        QTest::newRow("a NUL against a character") << withNul("ab\0") << "a" << 1;
    }
    void nocaseCompareFoldsOnlyAsciiLetters() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        const int c = nocaseCompare({x.constData(), std::size_t(x.size())},
                                    {y.constData(), std::size_t(y.size())});
        QCOMPARE((c > 0) - (c < 0), sign);
        // The database agrees.
        Query query(db_, SqlStatement(QStringLiteral("SELECT (? COLLATE NOCASE) < ?, "
                                                     "(? COLLATE NOCASE) = ?"),
                                      {a, b, a, b}));
        QVERIFY(query.next());
        QCOMPARE(query.int64(0) == 1, sign < 0);
        QCOMPARE(query.int64(1) == 1, sign == 0);
    }

    // Every entry, its case variants, its prefixes and texts that are none
    // of them: the box finds the first entry a search of all would find.
    void aBoxFindsWhatASearchOfEveryEntryFinds_data() { addKinds(); }
    void aBoxFindsWhatASearchOfEveryEntryFinds() {
        QFETCH(QString, kind);
        const QStringList added = addNames(kind);
        BookNameBoxModel names;
        names.setRows(rows_);
        BookNoBoxModel numbers;
        numbers.setRows(rows_);
        TextBoxModel sorted;
        QStringList texts;
        Query query(db_, SqlStatement(
                             QStringLiteral("SELECT BookName FROM tblBookData ORDER BY BookName")));
        while (query.next())
            texts << query.text(0);
        sorted.setTexts(texts);
        // The same entries in an order the database would not give.
        TextBoxModel unsorted;
        QStringList shuffled = texts;
        std::reverse(shuffled.begin(), shuffled.end());
        unsorted.setTexts(shuffled);

        QStringList needles = {"",   "nothing", "The Night Gardens", "1", "01", "+1", "20", "19",
                               "40", " 4"};
        QStringList written = added;
        for (const auto& [no, name] : fixtureNames())
            written << name;
        for (const QString& name : std::as_const(written))
            needles << name << name.toUpper() << name.toLower() << name.left(name.size() - 1);
        const QList<QAbstractItemModel*> models = {&names, &numbers, &sorted, &unsorted};
        for (QAbstractItemModel* model : models) {
            QComboBox box;
            box.setEditable(true);
            box.setModel(model);
            const QStringList entries = allTexts(*model);
            for (const QString& needle : std::as_const(needles)) {
                const int expected = int(entries.indexOf(needle));
                QCOMPARE(box.findText(needle), expected);
                QCOMPARE(box.findText(needle, Qt::MatchFixedString | Qt::MatchCaseSensitive),
                         expected);
                // Other kinds of search still search every entry.
                const int anyCase =
                    int(std::find_if(entries.begin(), entries.end(),
                                     [&](const QString& e) {
                                         return e.compare(needle, Qt::CaseInsensitive) == 0;
                                     }) -
                        entries.begin());
                QCOMPARE(box.findText(needle, Qt::MatchFixedString),
                         anyCase == entries.size() ? -1 : anyCase);
            }
        }
        QVERIFY(names.orderMade());
    }

    // A combo box given new entries shows the first at once: that alone
    // does not order a million names.
    void theNameOrderWaitsUntilAnEntryPastTheFirstIsAskedFor() {
        BookNameBoxModel names;
        QComboBox box;
        box.setEditable(true);
        box.setModel(&names);
        names.setRows(rows_);
        QCOMPARE(names.rowCount(), int(fixtureNames().size()));
        QCOMPARE(box.itemText(0), QString());
        QVERIFY(!names.orderMade());
        QCOMPARE(box.itemText(1), QStringLiteral("[bracket]"));
        QVERIFY(names.orderMade());
        QCOMPARE(box.itemText(0), QString());
    }
};

QTEST_MAIN(TestFilterBoxes)
#include "test_filter_boxes.moc"
