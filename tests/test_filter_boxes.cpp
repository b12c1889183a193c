// The filter boxes' entries in the database's order, and a typed text found
// among them (as a combo box does when its text is left) exactly as a
// search of every entry would find it.

#include "booklist/BookListModel.h"
#include "booklist/BookRows.h"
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
// letters beyond ASCII, which the order does not fold; an empty name; names
// with a NUL, where NOCASE stops comparing characters and compares lengths,
// within the first sixteen bytes and past them.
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
        {21, withNul("x\0b")},
        {22, withNul("x\0ab")},
        {23, withNul("X\0zz")},
        {24, withNul("x\0")},
        {25, "x"},
        {29, withNul("x\0a")},
        {26, withNul("A long shared beginning\0b")},
        {27, withNul("a long shared beginning\0ab")},
        {28, withNul("a long shared beginning\0")},
    };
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

    void nameOrderIsTheDatabases() {
        QList<qint64> expected;
        Query query(
            db_, SqlStatement(QStringLiteral("SELECT BookNo FROM tblBookData ORDER BY BookName")));
        while (query.next())
            expected << query.int64(0);
        QList<qint64> made;
        for (quint32 row : rows_->nameOrder())
            made << rows_->bookNo(row);
        QCOMPARE(made, expected);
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
    void aBoxFindsWhatASearchOfEveryEntryFinds() {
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
        for (const auto& [no, name] : fixtureNames())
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
