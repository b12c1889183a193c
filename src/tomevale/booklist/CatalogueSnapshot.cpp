#include "booklist/CatalogueSnapshot.h"

#include "db/Connection.h"
#include "db/Query.h"

#include <sqlite3.h>

namespace tome::booklist {

namespace {

qint64 pragmaValue(const Connection& connection, const char* pragma) {
    Query query(connection, SqlStatement(QString::fromLatin1(pragma)));
    return query.next() ? query.int64(0) : -1;
}

} // namespace

CatalogueMark CatalogueMark::take(const Connection& connection) {
    CatalogueMark mark;
    if (!connection.isOpen() || connection.inTransaction())
        return mark;
    mark.totalChanges = sqlite3_total_changes(connection.handle());
    mark.dataVersion = pragmaValue(connection, "PRAGMA data_version");
    mark.schemaVersion = pragmaValue(connection, "PRAGMA schema_version");
    mark.connection = connection.openSerial();
    return mark;
}

SharedBookRows CatalogueSnapshot::read(const Connection& connection,
                                       const SqlStatement& statement) {
    const bool everyBook = statement == allBooksStatement();
    const CatalogueMark before = everyBook ? CatalogueMark::take(connection) : CatalogueMark();
    // The same rows in the same order, with only the columns the list and
    // the filters look at: the notes and the lend details are never read.
    static const SqlStatement listColumns(QStringLiteral(
        "SELECT BookNo, BookName, BookAuthor, BookTranslator, BookPublisher, Category, "
        "StoreType, ReadType, LendType FROM tblBookData ORDER BY BookNo"));
    SharedBookRows rows = readBookRows(connection, everyBook ? listColumns : statement);
    if (everyBook) {
        rows_ = before.isSet() ? rows : nullptr;
        mark_ = before;
    }
    return rows;
}

SharedBookRows CatalogueSnapshot::current(const Connection& connection) const {
    if (!rows_ || !mark_.isSet())
        return nullptr;
    const CatalogueMark now = CatalogueMark::take(connection);
    return now == mark_ ? rows_ : nullptr;
}

std::optional<ShownBooks> CatalogueSnapshot::select(const Connection& connection,
                                                    const SqlStatement& statement,
                                                    const BookFilter& filter) const {
    if (!filter.rows || !rows_ || statement != static_cast<const SqlStatement&>(filter))
        return std::nullopt;
    const RowFilter& test = *filter.rows;
    if (test.kind == RowFilter::Kind::Contains) {
        // The texts must read alike byte by byte and character by
        // character, and the database refuses a pattern beyond its limit.
        if (!rows_->plainTexts() ||
            test.patternBytes >
                sqlite3_limit(connection.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
            return std::nullopt;
    }
    SharedBookRows rows = current(connection);
    if (!rows)
        return std::nullopt;
    ShownBooks shown;
    shown.rows = std::move(rows);
    shown.all = test.kind == RowFilter::Kind::Every;
    if (!shown.all)
        shown.picked = pickRows(*shown.rows, test);
    return shown;
}

void CatalogueSnapshot::forget() {
    rows_ = nullptr;
    mark_ = CatalogueMark();
}

} // namespace tome::booklist
