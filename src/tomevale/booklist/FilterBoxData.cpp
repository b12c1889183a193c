#include "booklist/FilterBoxData.h"

#include "booklist/TextOrder.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <algorithm>

namespace tome::booklist {

namespace {

// The first eight bytes of a name with A to Z read as a to z, as one
// number that sorts as they do: most names are ordered by it alone.
quint64 leadingKey(std::string_view name) {
    quint64 key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        auto c = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        key = key << 8 | c;
    }
    return key;
}

} // namespace

std::vector<quint32> nameOrder(const BookRows& rows) {
    struct Entry {
        quint64 key;
        quint32 row;
    };
    std::vector<Entry> entries(std::size_t(rows.size()));
    for (std::size_t r = 0; r < entries.size(); ++r)
        entries[r] = {leadingKey(rows.nameUtf8(qsizetype(r))), quint32(r)};
    std::sort(entries.begin(), entries.end(), [&rows](const Entry& a, const Entry& b) {
        if (a.key != b.key)
            return a.key < b.key;
        if (const int c = nocaseCompare(rows.nameUtf8(a.row), rows.nameUtf8(b.row)))
            return c < 0;
        const qint64 x = rows.bookNo(a.row);
        const qint64 y = rows.bookNo(b.row);
        return x != y ? x < y : a.row < b.row;
    });
    std::vector<quint32> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].row;
    return order;
}

qsizetype firstInNameOrder(const BookRows& rows) {
    qsizetype first = 0;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const int c = nocaseCompare(rows.nameUtf8(r), rows.nameUtf8(first));
        if (c < 0 || (c == 0 && rows.bookNo(r) < rows.bookNo(first)))
            first = r;
    }
    return first;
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
