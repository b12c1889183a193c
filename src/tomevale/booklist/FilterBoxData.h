#pragma once

#include "booklist/BookRows.h"

#include <QStringList>
#include <vector>

namespace tome {
class Connection;
}

// What the filter boxes list, read in one statement each.
namespace tome::booklist {

// One text column of a statement's rows, in the statement's order.
QStringList readTextColumn(const Connection& connection, const SqlStatement& statement);

// The entries of the category, author and publisher boxes.
SqlStatement categoryBoxStatement();
SqlStatement authorBoxStatement();
SqlStatement publisherBoxStatement();

} // namespace tome::booklist
