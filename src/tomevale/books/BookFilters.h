#pragma once

#include "db/SqlStatement.h"

#include <optional>
#include <QString>

// The statements behind the main window's book list and its filter boxes.
// Every typed text travels as a bound value, so quotes, "%" and "_" in a
// name are found as they are written.
namespace tome::books {

// Every book, in book-number order: the full list and "View All".
SqlStatement allBooksStatement();

// Books whose column contains the text anywhere (an empty text keeps every
// book), in book-number order. The author filter looks at the translator too.
SqlStatement nameFilter(const QString& text);
SqlStatement authorFilter(const QString& text);
SqlStatement publisherFilter(const QString& text);
SqlStatement categoryFilter(const QString& text);

// The statement for one of the five status texts (exact, with case); none
// for any other text, in which case the last statement is run again.
std::optional<SqlStatement> statusFilter(const QString& text);

// A whole number (blanks around it and a sign allowed) that fits a 64-bit
// integer; none otherwise.
std::optional<qint64> parseBookNo(const QString& text);
// The book with that number; none when the text is not a whole number.
std::optional<SqlStatement> bookNoFilter(const QString& text);

// Books whose name, author or translator, publisher and category equal the
// texts given; an empty text leaves its criterion out. None when publisher,
// author and category are all empty: a name alone filters nothing. The rows
// come in the order the database returns them.
std::optional<SqlStatement> multiFilter(const QString& name, const QString& author,
                                        const QString& publisher, const QString& category);

// The LIKE pattern for "contains the text": the text's own "%", "_" and
// "\" stand for themselves.
QString containsPattern(const QString& text);

} // namespace tome::books
