#pragma once

#include "booklist/RowFilter.h"
#include "db/SqlStatement.h"

#include <optional>
#include <QString>

// The statements behind the main window's book list and its filter boxes.
// Every typed text travels as a bound value, so quotes, "%" and "_" in a
// name are found as they are written.
namespace tome::booklist {

// A filter's statement, and beside it the same condition as a test on rows
// already read (none where the statement's result cannot be had that way
// exactly). The statement is what goes into SqlText; the test may answer it
// while those rows are the book table as it stands.
struct BookFilter : SqlStatement {
    std::optional<RowFilter> rows;

    BookFilter() = default;
    BookFilter(SqlStatement statement, std::optional<RowFilter> test = std::nullopt)
        : SqlStatement(std::move(statement)), rows(std::move(test)) {}
};

// Every book, in book-number order: the full list and "View All".
BookFilter allBooksStatement();

// Books whose column contains the text anywhere (an empty text keeps every
// book), in book-number order. The author filter looks at the translator too.
BookFilter nameFilter(const QString& text);
BookFilter authorFilter(const QString& text);
BookFilter publisherFilter(const QString& text);
BookFilter categoryFilter(const QString& text);

// The statement for one of the five status texts (exact, with case); none
// for any other text, in which case the last statement is run again.
std::optional<BookFilter> statusFilter(const QString& text);

// A whole number (blanks around it and a sign allowed) that fits a 64-bit
// integer; none otherwise.
std::optional<qint64> parseBookNo(const QString& text);
// The book with that number; none when the text is not a whole number.
std::optional<BookFilter> bookNoFilter(const QString& text);

// Books whose name, author or translator, publisher and category equal the
// texts given; an empty text leaves its criterion out. None when publisher,
// author and category are all empty: a name alone filters nothing. The rows
// come in the order the database returns them, which depends on the indexes
// it chooses: so this statement always runs on the database.
std::optional<SqlStatement> multiFilter(const QString& name, const QString& author,
                                        const QString& publisher, const QString& category);

// The LIKE pattern for "contains the text": the text's own "%", "_" and
// "\" stand for themselves.
QString containsPattern(const QString& text);

} // namespace tome::booklist
