/*
 * Builds the statements that fill the category, author and publisher boxes, each listing one name
 * column sorted by that name, and reads the first column of a statement's rows as texts.
 */
#include "booklist/FilterBoxData.h"

#include "db/Connection.h"
#include "db/Query.h"

namespace tome::booklist {

QStringList readTextColumn(const Connection& connection, const SqlStatement& statement) {
    Query query(connection, statement);
    QStringList texts;
    // Each row adds one entry, in the order the statement returns them, so no rows gives an empty
    // list.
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
