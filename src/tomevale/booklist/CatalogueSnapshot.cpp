#include "booklist/CatalogueSnapshot.h"

#include "db/Connection.h"
#include "db/Query.h"

#include <future>
#include <optional>
#include <sqlite3.h>
#include <system_error>
#include <utility>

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

namespace {

const QString& listColumns() {
    static const QString columns = QStringLiteral(
        "SELECT BookNo, BookName, BookAuthor, BookTranslator, BookPublisher, Category, "
        "StoreType, ReadType, LendType FROM tblBookData");
    return columns;
}

const SqlStatement& everyBookColumns() {
    static const SqlStatement statement(listColumns() + QStringLiteral(" ORDER BY BookNo"));
    return statement;
}

struct EarlyReading {
    CatalogueMark mark;
    std::future<std::shared_ptr<BookRows>> rows;
};

std::optional<EarlyReading>& earlyReading() {
    static std::optional<EarlyReading> reading;
    return reading;
}

std::shared_ptr<BookRows> readEarly(const QString& path, const QString& password) {
    try {
        Connection connection;
        connection.open(path, password);
        // One transaction: the rows of one moment.
        connection.execute(SqlStatement(QStringLiteral("BEGIN")));
        std::shared_ptr<BookRows> rows = readBookRows(connection, everyBookColumns());
        connection.execute(SqlStatement(QStringLiteral("COMMIT")));
        rows->nameOrder();
        return rows;
    } catch (const std::exception&) {
        // The main window reads the books itself.
        return nullptr;
    }
}

// The early reading's rows, waited for, when the program's connection still
// sees the catalogue as it was when the reading began: no commit by anyone
// since, and no write of its own. Taken once.
std::shared_ptr<BookRows> takeEarlyReading(const Connection& program, CatalogueMark& mark) {
    std::optional<EarlyReading>& reading = earlyReading();
    if (!reading)
        return nullptr;
    EarlyReading early = std::move(*reading);
    reading.reset();
    std::shared_ptr<BookRows> rows = early.rows.get();
    if (!rows || !early.mark.isSet() || CatalogueMark::take(program) != early.mark)
        return nullptr;
    mark = early.mark;
    return rows;
}

// Beyond this many books written, one full reading costs less than reading
// each of them.
constexpr std::size_t kMostBooksCaughtUp = 20000;

constexpr quint8 kEveryNameTable =
    OwnWrites::Categories | OwnWrites::Authors | OwnWrites::Publishers;

} // namespace

CatalogueSnapshot::CatalogueSnapshot() = default;
CatalogueSnapshot::~CatalogueSnapshot() = default;

void CatalogueSnapshot::listen(const Connection& connection) {
    if (!writes_ || !writes_->listensTo(connection)) {
        writes_.reset();
        writes_ = std::make_unique<OwnWrites>(connection);
    }
}

SharedBookRows CatalogueSnapshot::read(const Connection& connection,
                                       const SqlStatement& statement) {
    const bool everyBook = statement == allBooksStatement();
    const CatalogueMark before = everyBook ? CatalogueMark::take(connection) : CatalogueMark();
    if (everyBook) {
        // The new mark will stand for the names as well, yet the name boxes
        // are filled only by an every-book reading: what changed in their
        // tables is kept for it.
        namesOwed_ |=
            onlyOwnWritesSince(connection, before) ? writes_->nameTables() : kEveryNameTable;
        if (connection.isOpen())
            listen(connection);
        if (writes_)
            writes_->clear();
    }
    // The same rows in the same order, with only the columns the list and
    // the filters look at: the notes and the lend details are never read.
    std::shared_ptr<BookRows> rows =
        readBookRows(connection, everyBook ? everyBookColumns() : statement);
    if (everyBook) {
        rows_ = before.isSet() ? rows : nullptr;
        mark_ = before;
        // The name box will want its order; it is made while the user looks.
        rows->prepareNameOrder();
    }
    return rows;
}

bool CatalogueSnapshot::onlyOwnWritesSince(const Connection& connection,
                                           const CatalogueMark& now) const {
    // Another connection's commit, a schema change, or a change of rows
    // that SQLite did not tell one by one: then anything may have changed.
    return mark_.isSet() && writes_ && writes_->listensTo(connection) && !writes_->unclear() &&
           now.isSet() && now.connection == mark_.connection &&
           now.dataVersion == mark_.dataVersion && now.schemaVersion == mark_.schemaVersion &&
           now.totalChanges - mark_.totalChanges == writes_->rowChanges();
}

bool CatalogueSnapshot::catchUp(const Connection& connection, quint8& changedNames) {
    if (!rows_ || !mark_.isSet() || !rows_->ascending() || !writes_ ||
        !writes_->listensTo(connection) || writes_->unclear())
        return false;
    const CatalogueMark now = CatalogueMark::take(connection);
    // Only a full reading is sure after a change this connection was not
    // told of.
    if (!onlyOwnWritesSince(connection, now) || writes_->books().size() > kMostBooksCaughtUp)
        return false;
    // A book whose number was changed is told under its new number only:
    // the row of its old number would stay.
    for (const qint64 bookNo : writes_->changedInPlace()) {
        if (rows_->rowOfBookNo(bookNo) < 0)
            return false;
    }
    if (!writes_->books().empty()) {
        // Rows handed out earlier stay as they were read.
        if (rows_.use_count() > 1) {
            rows_->nameOrder();
            rows_ = std::make_shared<BookRows>(*rows_);
        }
        const QString oneBook = listColumns() + QStringLiteral(" WHERE BookNo = ?");
        for (const qint64 bookNo : writes_->books()) {
            const auto book = readBookRows(connection, SqlStatement(oneBook, {bookNo}));
            if (book->empty())
                rows_->remove(bookNo);
            else
                rows_->put(*book, 0);
        }
    }
    changedNames = writes_->nameTables();
    writes_->clear();
    mark_ = now;
    return true;
}

void startEarlyReading(const Connection& program, const QString& path, const QString& password) {
    EarlyReading early;
    early.mark = CatalogueMark::take(program);
    try {
        early.rows = std::async(std::launch::async, readEarly, path, password);
    } catch (const std::system_error&) {
        // No thread to be had: the main window reads the books itself.
        return;
    }
    earlyReading() = std::move(early);
}

CatalogueSnapshot::EveryBook CatalogueSnapshot::readEveryBook(const Connection& connection) {
    EveryBook every;
    if (!rows_ && connection.isOpen()) {
        CatalogueMark mark;
        if (std::shared_ptr<BookRows> early = takeEarlyReading(connection, mark)) {
            listen(connection);
            writes_->clear();
            rows_ = std::move(early);
            mark_ = mark;
            every.rows = rows_;
            every.changedNames = kEveryNameTable;
            namesOwed_ = 0;
            return every;
        }
    }
    if (catchUp(connection, every.changedNames)) {
        rows_->prepareNameOrder();
        every.rows = rows_;
        every.changedNames |= std::exchange(namesOwed_, quint8(0));
        return every;
    }
    // The rows kept so far go before the new ones are read, so that a
    // million books are not held twice.
    rows_.reset();
    every.rows = read(connection, allBooksStatement());
    every.changedNames = kEveryNameTable;
    namesOwed_ = 0;
    return every;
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
    if (writes_)
        writes_->clear();
}

} // namespace tome::booklist
