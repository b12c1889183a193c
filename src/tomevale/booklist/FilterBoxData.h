#pragma once

#include "booklist/BookRows.h"

#include <QStringList>
#include <vector>

namespace tome {
class Connection;
}

// What the filter boxes list, read in one statement each.
namespace tome::booklist {

// The rows of a full book list (every book, in book-number order) in the
// order of the books' names, as the name box lists them: read from the
// name index, so a million names are ordered without sorting them here.
std::vector<quint32> readNameOrder(const Connection& connection, const BookRows& allBooks);

// One text column of a statement's rows, in the statement's order.
QStringList readTextColumn(const Connection& connection, const SqlStatement& statement);

// The entries of the category, author and publisher boxes.
SqlStatement categoryBoxStatement();
SqlStatement authorBoxStatement();
SqlStatement publisherBoxStatement();

} // namespace tome::booklist
