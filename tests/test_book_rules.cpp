// The rules behind the book list that need no window: the status text and
// the filter statements.

#include "booklist/BookFilters.h"
#include "booklist/BookStatus.h"

#include <QtTest>

using namespace tome;
using namespace tome::booklist;

// The test drives the table-free book-list rules through data-driven rows. Each status row passes
// three mark strings through bookStatus and statusText. Each filter test checks the exact SQL text
// and the values bound to its placeholders.
class TestBookRules : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the store, read and lend marks and the status text they should give. A lend
    // mark of 1 gives "Lended" whatever the other two marks hold, even "2" and "x". Any other lend
    // mark falls through to the store and read pair. The marks are read as numbers, so " 1", "0.0"
    // and "00" count as 1, 0 and 0. A store or read mark that is not 0 or 1, is not a number, or
    // is empty gives the empty text.
    void statusFromMarks_data() {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("lend");
        QTest::addColumn<QString>("status");
        QTest::newRow("mine, read")
            << QByteArray("1") << QByteArray("1") << QByteArray("0") << "Mine - Read";
        QTest::newRow("mine, not read")
            << QByteArray("1") << QByteArray("0") << QByteArray("0") << "Mine - Not Read";
        QTest::newRow("not mine, read")
            << QByteArray("0") << QByteArray("1") << QByteArray("0") << "Not Mine - Read";
        QTest::newRow("not mine, not read")
            << QByteArray("0") << QByteArray("0") << QByteArray("0") << "Not Mine - Not Read";
        QTest::newRow("lent, mine read")
            << QByteArray("1") << QByteArray("1") << QByteArray("1") << "Lended";
        QTest::newRow("lent, not mine not read")
            << QByteArray("0") << QByteArray("0") << QByteArray("1") << "Lended";
        QTest::newRow("lent, odd marks")
            << QByteArray("2") << QByteArray("x") << QByteArray("1") << "Lended";
        QTest::newRow("marks 2 and 0")
            << QByteArray("2") << QByteArray("0") << QByteArray("0") << "";
        QTest::newRow("marks 1 and 2")
            << QByteArray("1") << QByteArray("2") << QByteArray("0") << "";
        QTest::newRow("lend mark 2 is not lent")
            << QByteArray("1") << QByteArray("1") << QByteArray("2") << "Mine - Read";
        QTest::newRow("marks read as numbers")
            << QByteArray(" 1") << QByteArray("0.0") << QByteArray("00") << "Mine - Not Read";
        QTest::newRow("text that is no number")
            << QByteArray("yes") << QByteArray("1") << QByteArray("0") << "";
        QTest::newRow("empty marks") << QByteArray("") << QByteArray("") << QByteArray("") << "";
    }
    // Each mark is turned into a std::string first, so the rows reach bookStatus through its
    // standard-string parameters; statusText then maps the result to the text compared.
    void statusFromMarks() {
        QFETCH(QByteArray, store);
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, lend);
        QFETCH(QString, status);
        QCOMPARE(
            statusText(bookStatus(store.toStdString(), read.toStdString(), lend.toStdString())),
            status);
    }

    // This order is the order of the status box's entries, and each text must match what
    // statusFilter accepts exactly.
    void statusBoxTextsInOrder() {
        QCOMPARE(statusTexts(), QStringList({"Mine - Read", "Mine - Not Read", "Not Mine - Read",
                                             "Not Mine - Not Read", "Lended"}));
    }

    // The typed text is bound as a parameter rather than spliced into the SQL, so the apostrophe
    // in "O'Brien" only appears inside the bound value. The author filter binds the same pattern
    // twice, once for the author column and once for the translator column.
    void containsFiltersBindTheTextBetweenWildcards() {
        const SqlStatement name = nameFilter(QStringLiteral("O'Brien"));
        QCOMPARE(name.text, QStringLiteral("SELECT * FROM tblBookData WHERE BookName LIKE ? "
                                           "ESCAPE '\\' ORDER BY BookNo"));
        QCOMPARE(name.values, QVariantList({QStringLiteral("%O'Brien%")}));
        const SqlStatement author = authorFilter(QStringLiteral("Lee"));
        QCOMPARE(author.text,
                 QStringLiteral("SELECT * FROM tblBookData WHERE BookAuthor LIKE ? ESCAPE '\\' "
                                "or BookTranslator LIKE ? ESCAPE '\\' ORDER BY BookNo"));
        QCOMPARE(author.values, QVariantList({QStringLiteral("%Lee%"), QStringLiteral("%Lee%")}));
        // An empty text still yields a statement: its pattern is "%%", the two wildcards with
        // nothing between.
        QVERIFY(publisherFilter(QString()).text.contains(QStringLiteral("BookPublisher LIKE ?")));
        QCOMPARE(publisherFilter(QString()).values, QVariantList({QStringLiteral("%%")}));
        QVERIFY(categoryFilter(QString()).text.contains(QStringLiteral("Category LIKE ?")));
        // Typed wildcards and the escape character stand for themselves.
        QCOMPARE(containsPattern(QStringLiteral(" 100%_a\\b ")),
                 QStringLiteral("% 100\\%\\_a\\\\b %"));
    }

    // A status statement exists only for one of the five exact texts. It carries the marks as
    // literals and binds no values. A change of case, a part of the text, a trailing blank or an
    // empty string gives no statement.
    void statusStatementsOnlyForTheExactTexts() {
        QCOMPARE(statusFilter(QStringLiteral("Mine - Not Read"))->text,
                 QStringLiteral("SELECT * FROM tblBookData WHERE StoreType = '1' AND "
                                "ReadType = '0' ORDER BY BookNo"));
        QCOMPARE(statusFilter(QStringLiteral("Lended"))->text,
                 QStringLiteral("SELECT * FROM tblBookData WHERE LendType = '1' ORDER BY BookNo"));
        QVERIFY(!statusFilter(QStringLiteral("mine - read")));
        QVERIFY(!statusFilter(QStringLiteral("Mine")));
        QVERIFY(!statusFilter(QStringLiteral("Lended ")));
        QVERIFY(!statusFilter(QString()));
    }

    // An accepted text is bound as a qint64. Blanks around the number are dropped, a leading minus
    // is allowed, and the whole 64-bit range is taken. One past the largest value is refused, as
    // is anything beyond an optional sign followed by digits. The number column of refused rows is
    // never read.
    void bookNumberText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("number");
        QTest::newRow("plain") << "12" << true << qint64(12);
        QTest::newRow("blanks around") << " 7 " << true << qint64(7);
        QTest::newRow("above 16 bits") << "40000" << true << qint64(40000);
        QTest::newRow("largest 64-bit")
            << "9223372036854775807" << true << qint64(9223372036854775807LL);
        QTest::newRow("negative") << "-3" << true << qint64(-3);
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("blank") << "  " << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("decimal") << "12.5" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        QTest::newRow("inner blank") << "1 2" << false << qint64(0);
        QTest::newRow("lone sign") << "-" << false << qint64(0);
        QTest::newRow("quote") << "1'" << false << qint64(0);
    }
    // Only accepted rows go on to check the statement text and the single bound number.
    void bookNumberText() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(qint64, number);
        const std::optional<SqlStatement> statement = bookNoFilter(text);
        QCOMPARE(statement.has_value(), accepted);
        if (accepted) {
            QCOMPARE(statement->text, QStringLiteral("SELECT * FROM tblBookData WHERE BookNo = ? "
                                                     "ORDER BY BookNo"));
            QCOMPARE(statement->values, QVariantList({number}));
        }
    }

    // The texts come in the order name, author, publisher, category. An empty text drops its
    // clause. Matching is by equality, not LIKE. The author binds twice, so "all four" binds N, A,
    // A, P, C. Clauses are joined with AND, and the publisher and category clauses start with a
    // blank.
    void multiFilterClauses_data() {
        QTest::addColumn<QStringList>("texts"); // name, author, publisher, category
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("values");
        const QString a = QStringLiteral(" (BookAuthor = ? or BookTranslator = ?)");
        QTest::newRow("name and author")
            << QStringList({"N", "A", "", ""}) << QString("BookName = ? AND" + a)
            << QStringList({"N", "A", "A"});
        QTest::newRow("author only")
            << QStringList({"", "A", "", ""}) << QString(a) << QStringList({"A", "A"});
        QTest::newRow("publisher and category")
            << QStringList({"", "", "P", "C"}) << QString(" BookPublisher = ? AND Category = ?")
            << QStringList({"P", "C"});
        QTest::newRow("all four") << QStringList({"N", "A", "P", "C"})
                                  << QString("BookName = ? AND" + a +
                                             " AND BookPublisher = ? AND Category = ?")
                                  << QStringList({"N", "A", "A", "P", "C"});
        QTest::newRow("quotes travel as values")
            << QStringList({"", "", "", "O'Neil's"}) << QString(" Category = ?")
            << QStringList({"O'Neil's"});
    }
    // Unlike the single filters, the combined statement carries no ORDER BY, and the bound values
    // must match in count and order.
    void multiFilterClauses() {
        QFETCH(QStringList, texts);
        QFETCH(QString, where);
        QFETCH(QStringList, values);
        const auto statement = multiFilter(texts[0], texts[1], texts[2], texts[3]);
        QVERIFY(statement);
        QCOMPARE(statement->text, QStringLiteral("SELECT * FROM tblBookData WHERE ") + where);
        QVariantList expected;
        for (const QString& v : values)
            expected << v;
        QCOMPARE(statement->values, expected);
        QVERIFY(!statement->text.contains(QStringLiteral("ORDER BY")));
        // A first clause other than the name's leaves two blanks after WHERE.
        QCOMPARE(statement->text.contains(QStringLiteral("WHERE  ")), texts[0].isEmpty());
    }

    // A name alone gives no statement: at least one of author, publisher or category must be
    // non-empty.
    void multiFilterNeedsAuthorPublisherOrCategory() {
        QVERIFY(!multiFilter(QStringLiteral("Name"), {}, {}, {}));
        QVERIFY(!multiFilter({}, {}, {}, {}));
    }
};

QTEST_GUILESS_MAIN(TestBookRules)
#include "test_book_rules.moc"
