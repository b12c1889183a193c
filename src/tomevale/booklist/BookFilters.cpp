#include "booklist/BookFilters.h"

#include "booklist/BookStatus.h"

namespace tome::booklist {

namespace {

const QString kSelect = QStringLiteral("SELECT * FROM tblBookData");
const QString kByBookNo = QStringLiteral(" ORDER BY BookNo");
// The escape character makes a typed "%" or "_" match itself.
const QString kLike = QStringLiteral(" LIKE ? ESCAPE '\\'");

// SQLite refuses a LIKE pattern longer than this many bytes (its built-in
// limit) with an error. A longer text is still looked for, as LIKE would
// find it were there no limit: the same letters A to Z folded by lower(),
// every other character matched only by itself, anywhere in the column.
constexpr qsizetype kLikePatternLimit = 50000;

// The condition "column contains the text" and the value it binds.
QString containsCondition(const QString& column, const QString& pattern) {
    if (pattern.toUtf8().size() <= kLikePatternLimit)
        return column + kLike;
    return QStringLiteral("instr(lower(%1), lower(?)) > 0").arg(column);
}

QVariant containsValue(const QString& text, const QString& pattern) {
    return pattern.toUtf8().size() <= kLikePatternLimit ? QVariant(pattern) : QVariant(text);
}

// The database's LIKE, given a pattern that starts with "%" and then the
// character U+0080, compares that character with single bytes of the value,
// so it finds it inside other characters too; such a text is left to it.
std::optional<RowFilter> containsTest(quint8 columns, const QString& text, const QString& pattern) {
    if (text.startsWith(QChar(0x80)))
        return std::nullopt;
    RowFilter test;
    test.kind = RowFilter::Kind::Contains;
    test.columns = columns;
    test.text = text.toUtf8(); // as the statement binds it
    test.patternBytes = int(pattern.toUtf8().size());
    if (!isPlainUtf8(std::string_view(test.text.constData(), std::size_t(test.text.size()))))
        return std::nullopt;
    return test;
}

BookFilter containsFilter(const QString& column, quint8 testColumn, const QString& text) {
    const QString pattern = containsPattern(text);
    return BookFilter(SqlStatement(kSelect + QStringLiteral(" WHERE ") +
                                       containsCondition(column, pattern) + kByBookNo,
                                   {containsValue(text, pattern)}),
                      containsTest(testColumn, text, pattern));
}

RowFilter marksTest(int store, int read, int lend) {
    // -1 leaves a mark untested; 1 and 0 stand for the texts '1' and '0'.
    RowFilter test;
    test.kind = RowFilter::Kind::Marks;
    const int marks[] = {store, read, lend};
    for (int i = 0; i < 3; ++i) {
        if (marks[i] < 0)
            continue;
        const StoredMark mark = marks[i] == 1 ? StoredMark::One : StoredMark::Zero;
        test.markMask |= quint8(3 << (2 * i));
        test.markValue |= quint8(quint8(mark) << (2 * i));
    }
    return test;
}

} // namespace

QString containsPattern(const QString& text) {
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

BookFilter allBooksStatement() {
    return BookFilter(SqlStatement(kSelect + kByBookNo), RowFilter());
}

BookFilter nameFilter(const QString& text) {
    return containsFilter(QStringLiteral("BookName"), RowFilter::Name, text);
}

BookFilter authorFilter(const QString& text) {
    const QString pattern = containsPattern(text);
    const QVariant value = containsValue(text, pattern);
    return BookFilter(
        SqlStatement(kSelect + QStringLiteral(" WHERE ") +
                         containsCondition(QStringLiteral("BookAuthor"), pattern) +
                         QStringLiteral(" or ") +
                         containsCondition(QStringLiteral("BookTranslator"), pattern) + kByBookNo,
                     {value, value}),
        containsTest(RowFilter::Author | RowFilter::Translator, text, pattern));
}

BookFilter publisherFilter(const QString& text) {
    return containsFilter(QStringLiteral("BookPublisher"), RowFilter::Publisher, text);
}

BookFilter categoryFilter(const QString& text) {
    return containsFilter(QStringLiteral("Category"), RowFilter::Category, text);
}

std::optional<BookFilter> statusFilter(const QString& text) {
    // The marks are the program's own constants, never typed text.
    static const QString conditions[] = {
        QStringLiteral("StoreType = '1' AND ReadType = '1'"),
        QStringLiteral("StoreType = '1' AND ReadType = '0'"),
        QStringLiteral("StoreType = '0' AND ReadType = '1'"),
        QStringLiteral("StoreType = '0' AND ReadType = '0'"),
        QStringLiteral("LendType = '1'"),
    };
    // The same conditions as tests of the stored marks (store, read, lend).
    static const RowFilter tests[] = {
        marksTest(1, 1, -1), marksTest(1, 0, -1),  marksTest(0, 1, -1),
        marksTest(0, 0, -1), marksTest(-1, -1, 1),
    };
    const qsizetype at = statusTexts().indexOf(text); // exact, with case
    if (at < 0)
        return std::nullopt;
    return BookFilter(
        SqlStatement(kSelect + QStringLiteral(" WHERE ") + conditions[at] + kByBookNo), tests[at]);
}

std::optional<qint64> parseBookNo(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt; // a lone sign, or beyond 64 bits
    return number;
}

std::optional<BookFilter> bookNoFilter(const QString& text) {
    const std::optional<qint64> number = parseBookNo(text);
    if (!number)
        return std::nullopt;
    RowFilter test;
    test.kind = RowFilter::Kind::BookNo;
    test.bookNo = *number;
    return BookFilter(
        SqlStatement(kSelect + QStringLiteral(" WHERE BookNo = ?") + kByBookNo, {*number}), test);
}

std::optional<SqlStatement> multiFilter(const QString& name, const QString& author,
                                        const QString& publisher, const QString& category) {
    if (publisher.isEmpty() && author.isEmpty() && category.isEmpty())
        return std::nullopt;
    SqlStatement statement(kSelect + QStringLiteral(" WHERE "));
    bool first = true;
    // Every clause but the name's starts with a blank, "AND" after the first.
    const auto add = [&](const QString& clause, const QVariantList& values) {
        if (!first)
            statement.text += QStringLiteral(" AND");
        statement.text += clause;
        statement.values += values;
        first = false;
    };
    if (!name.isEmpty())
        add(QStringLiteral("BookName = ?"), {name});
    if (!author.isEmpty())
        add(QStringLiteral(" (BookAuthor = ? or BookTranslator = ?)"), {author, author});
    if (!publisher.isEmpty())
        add(QStringLiteral(" BookPublisher = ?"), {publisher});
    if (!category.isEmpty())
        add(QStringLiteral(" Category = ?"), {category});
    return statement;
}

} // namespace tome::booklist
