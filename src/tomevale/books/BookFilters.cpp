/*
 * Builds the SELECT statements on tblBookData that the book filters run. These cover text-contains
 * tests with LIKE patterns, fixed status conditions, an exact book number, and an exact
 * combination of name, author, publisher and category. Every statement selects whole rows. All but
 * the combined one order them by BookNo. Typed text is always bound as a value. Only column names
 * and the fixed status conditions become part of the statement text.
 */
#include "books/BookFilters.h"

#include "books/BookStatus.h"

namespace tome::books {

namespace {

const QString kSelect = QStringLiteral("SELECT * FROM tblBookData");
const QString kByBookNo = QStringLiteral(" ORDER BY BookNo");
// The escape character makes a typed "%" or "_" match itself.
const QString kLike = QStringLiteral(" LIKE ? ESCAPE '\\'");

// The column name is joined into the text, and each caller here passes a literal.
SqlStatement containsFilter(const QString& column, const QString& text) {
    return SqlStatement(kSelect + QStringLiteral(" WHERE ") + column + kLike + kByBookNo,
                        {containsPattern(text)});
}

} // namespace

// Escapes %, _ and backslash with a backslash, then wraps the text in %, so LIKE finds it
// anywhere. For example, 50%_off gives %50\%\_off%. An empty text gives %%, which LIKE matches
// against every non-null value.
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

SqlStatement allBooksStatement() {
    return SqlStatement(kSelect + kByBookNo);
}

SqlStatement nameFilter(const QString& text) {
    return containsFilter(QStringLiteral("BookName"), text);
}

SqlStatement authorFilter(const QString& text) {
    const QString pattern = containsPattern(text);
    // One pattern is bound twice, so a book is kept when either its author or its translator holds
    // the text.
    return SqlStatement(kSelect + QStringLiteral(" WHERE BookAuthor") + kLike +
                            QStringLiteral(" or BookTranslator") + kLike + kByBookNo,
                        {pattern, pattern});
}

SqlStatement publisherFilter(const QString& text) {
    return containsFilter(QStringLiteral("BookPublisher"), text);
}

SqlStatement categoryFilter(const QString& text) {
    return containsFilter(QStringLiteral("Category"), text);
}

std::optional<SqlStatement> statusFilter(const QString& text) {
    // The marks are the program's own constants, never typed text.
    static const QString conditions[] = {
        QStringLiteral("StoreType = '1' AND ReadType = '1'"),
        QStringLiteral("StoreType = '1' AND ReadType = '0'"),
        QStringLiteral("StoreType = '0' AND ReadType = '1'"),
        QStringLiteral("StoreType = '0' AND ReadType = '0'"),
        QStringLiteral("LendType = '1'"),
    };
    // The text's position in statusTexts() selects the condition at the same position. An unknown
    // text, or one differing only in case, gives no statement.
    const qsizetype at = statusTexts().indexOf(text); // exact, with case
    if (at < 0)
        return std::nullopt;
    return SqlStatement(kSelect + QStringLiteral(" WHERE ") + conditions[at] + kByBookNo);
}

// Accepts surrounding blanks, one leading sign and decimal digits only. For example, " +42 " gives
// 42, while "4 2", "0x10" or "-" give none.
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

std::optional<SqlStatement> bookNoFilter(const QString& text) {
    const std::optional<qint64> number = parseBookNo(text);
    if (!number)
        return std::nullopt;
    return SqlStatement(kSelect + QStringLiteral(" WHERE BookNo = ?") + kByBookNo, {*number});
}

std::optional<SqlStatement> multiFilter(const QString& name, const QString& author,
                                        const QString& publisher, const QString& category) {
    // Without a publisher, author or category, the name alone never makes a statement.
    if (publisher.isEmpty() && author.isEmpty() && category.isEmpty())
        return std::nullopt;
    SqlStatement statement(kSelect + QStringLiteral(" WHERE "));
    bool first = true;
    // Every clause but the name's starts with a blank, "AND" after the first.
    const auto add = [&](const QString& clause, const QVariantList& values) {
        // The first clause follows WHERE directly; later ones get AND, and each clause's own
        // leading blank separates the words. For example, name and category give "WHERE BookName =
        // ? AND Category = ?".
        if (!first)
            statement.text += QStringLiteral(" AND");
        statement.text += clause;
        // Values are appended in clause order, which keeps them lined up with the placeholders.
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

} // namespace tome::books
