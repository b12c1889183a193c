#pragma once

#include "booklist/BookRows.h"

#include <QStringList>
#include <vector>

namespace tome {
class Connection;
}

// What the filter boxes list, read in one statement each.
namespace tome::booklist {

// The rows in the order of the books' names, as the name box lists them and
// as the database orders the name column: NOCASE, and equal names by book
// number.
std::vector<quint32> nameOrder(const BookRows& rows);
// The row that comes first in that order (the rows must not be empty).
qsizetype firstInNameOrder(const BookRows& rows);

// One text column of a statement's rows, in the statement's order.
QStringList readTextColumn(const Connection& connection, const SqlStatement& statement);

// The entries of the category, author and publisher boxes.
SqlStatement categoryBoxStatement();
SqlStatement authorBoxStatement();
SqlStatement publisherBoxStatement();

} // namespace tome::booklist
