#include "booklist/FilterBoxData.h"

#include "db/Connection.h"
#include "db/Query.h"

namespace tome::booklist {

std::vector<quint32> readNameOrder(const Connection& connection, const BookRows& allBooks) {
    // Equal names come in book-number order, as the index keeps them.
    Query query(connection,
                SqlStatement(QStringLiteral("SELECT BookNo FROM tblBookData ORDER BY BookName")));
    std::vector<quint32> order;
    order.reserve(std::size_t(allBooks.size()));
    while (query.next()) {
        const qsizetype row = allBooks.rowOfBookNo(query.int64(0));
        if (row >= 0)
            order.push_back(quint32(row));
    }
    return order;
}

QStringList readTextColumn(const Connection& connection, const SqlStatement& statement) {
    Query query(connection, statement);
    QStringList texts;
    while (query.next())
        texts << query.text(0);
    return texts;
}

SqlStatement categoryBoxStatement() {
    return SqlStatement(
        QStringLiteral("SELECT CategoryName FROM tblCategory ORDER BY CategoryName"));
}

SqlStatement authorBoxStatement() {
    return SqlStatement(QStringLiteral("SELECT AuthorName FROM tblAuthorData ORDER BY AuthorName"));
}

SqlStatement publisherBoxStatement() {
    return SqlStatement(
        QStringLiteral("SELECT PublisherName FROM tblPublisherData ORDER BY PublisherName"));
}

} // namespace tome::booklist
