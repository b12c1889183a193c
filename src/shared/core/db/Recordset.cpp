#include "db/Recordset.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace tome {

namespace {

// "SELECT * FROM tblName ..." names one table whose rows may be written back;
// any other statement gives a read-only result.
QString writableTable(const QString& sql) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+([A-Za-z_][A-Za-z0-9_]*)\b(?!\s*,))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(sql);
    return match.hasMatch() ? match.captured(1) : QString();
}

DbError misuse(const QString& message) {
    return DbError(SQLITE_MISUSE, message);
}

// How many rows a count reads before it asks the database for the number
// instead: enough for every lookup, far too few to matter for a whole table.
constexpr qsizetype kCountedByReading = 64;

} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::open(const SqlStatement& statement, Connection& connection) {
    close();
    table_ = writableTable(statement.text);
    SqlStatement source = statement;
    if (!table_.isEmpty()) {
        // Carry each row's identity so that a change can find it again.
        static const QRegularExpression star(QStringLiteral(R"(^\s*SELECT\s+\*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        source.text.replace(star, QStringLiteral("SELECT rowid, *"));
    }
    // Prepared now, so that a statement the database refuses fails here;
    // stepped only when rows are asked for.
    auto query = std::make_unique<Query>(connection, source);
    const int first = table_.isEmpty() ? 0 : 1;
    const int count = query->columnCount();
    for (int c = first; c < count; ++c) {
        const QString name = query->columnName(c);
        columns_ << name;
        index_.insert(name.toLower(), c - first);
    }
    query_ = std::move(query);
    statement_ = statement;
    connection_ = &connection;
    current_ = 0;
}

void Recordset::close() {
    connection_ = nullptr;
    query_.reset();
    statement_ = SqlStatement();
    table_.clear();
    columns_.clear();
    index_.clear();
    rows_.clear();
    added_.clear();
    addedIds_.clear();
    current_ = 0;
    onAdded_ = false;
    count_.reset();
    adding_ = false;
    pending_.clear();
}

bool Recordset::readThrough(qsizetype row) const {
    const bool identified = !table_.isEmpty();
    const int first = identified ? 1 : 0;
    const int count = int(columns_.size()) + first;
    while (query_ && rows_.size() <= row) {
        if (!query_->next()) {
            finishReading();
            break;
        }
        Row read;
        if (identified) {
            read.rowId = query_->int64(0);
            if (addedIds_.contains(read.rowId))
                continue;
        }
        read.values.reserve(count - first);
        for (int c = first; c < count; ++c)
            read.values << query_->value(c);
        rows_ << std::move(read);
    }
    return row >= 0 && row < rows_.size();
}

void Recordset::readAll() const {
    while (query_)
        readThrough(rows_.size());
}

// The statement is done with: its handle goes (and with it the database's
// read lock), and the rows inserted meanwhile take their places after it.
void Recordset::finishReading() const {
    query_.reset();
    count_.reset();
    if (onAdded_) {
        current_ += rows_.size();
        onAdded_ = false;
    }
    rows_ << added_;
    added_.clear();
    addedIds_.clear();
}

qint64 Recordset::countUnread() const {
    if (!count_) {
        try {
            Query counted(
                *connection_,
                SqlStatement(QStringLiteral("SELECT count(*) FROM (%1)").arg(statement_.text),
                             statement_.values));
            count_ = counted.next() ? counted.int64(0) : 0;
        } catch (const DbError&) {
            // Not a statement that can stand inside another: count by reading.
            readAll();
            return rows_.size();
        }
    }
    return *count_;
}

void Recordset::requireOpen() const {
    if (!isOpen())
        throw misuse(QStringLiteral("The recordset is not open."));
}

void Recordset::requireRow() const {
    requireOpen();
    if (onAdded_)
        return;
    if (!readThrough(current_))
        throw misuse(QStringLiteral("There is no current row."));
}

Recordset::Row& Recordset::currentRow() const {
    requireRow();
    Row& row = onAdded_ ? added_[current_] : rows_[current_];
    if (!row.loaded) {
        row.values = readRow(row.rowId);
        row.loaded = true;
    }
    return row;
}

qint64 Recordset::recordCount() const {
    requireOpen();
    if (query_ && !added_.isEmpty())
        readAll();
    if (query_)
        readThrough(kCountedByReading);
    return query_ ? countUnread() : rows_.size();
}

bool Recordset::eof() const {
    requireOpen();
    return !onAdded_ && !readThrough(current_);
}

void Recordset::moveFirst() {
    requireOpen();
    if (onAdded_)
        readAll();
    current_ = 0;
}

void Recordset::moveNext() {
    requireRow();
    if (onAdded_)
        readAll();
    ++current_;
}

int Recordset::columnOf(const QString& name) const {
    const auto it = index_.constFind(name.toLower());
    if (it == index_.constEnd())
        throw misuse(QStringLiteral("No column named %1.").arg(name));
    return it.value();
}

QVariant Recordset::field(const QString& name) const {
    const int column = columnOf(name);
    if (adding_ || pending_.contains(column)) {
        const auto it = pending_.constFind(column);
        if (it != pending_.constEnd())
            return it.value();
        if (adding_)
            return QVariant();
    }
    return currentRow().values.at(column);
}

void Recordset::addNew() {
    requireOpen();
    if (table_.isEmpty())
        throw misuse(QStringLiteral("This result cannot take new rows."));
    pending_.clear();
    adding_ = true;
}

void Recordset::setField(const QString& name, const QVariant& value) {
    requireOpen();
    if (table_.isEmpty())
        throw misuse(QStringLiteral("This result cannot be changed."));
    const int column = columnOf(name);
    if (!adding_)
        requireRow();
    pending_.insert(column, value);
}

// Reads a row back as the database holds it, so that defaults and the
// column's own conversions show in what the caller reads next.
QVariantList Recordset::readRow(qint64 rowId) const {
    const QString quotedTable = QLatin1Char('"') + table_ + QLatin1Char('"');
    Query back(
        *connection_,
        SqlStatement(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quotedTable), {rowId}));
    QVariantList row;
    const bool found = back.next();
    for (const QString& column : columns_) {
        const int at = found ? back.columnIndex(column) : -1;
        row << (at >= 0 ? back.value(at) : QVariant());
    }
    return row;
}

void Recordset::update() {
    requireOpen();
    if (table_.isEmpty())
        throw misuse(QStringLiteral("This result cannot be changed."));
    QList<int> assigned = pending_.keys();
    std::sort(assigned.begin(), assigned.end());
    QStringList names;
    QVariantList values;
    for (int column : assigned) {
        names << columns_.at(column);
        values << pending_.value(column);
    }
    // Column names come from the table itself, never from input.
    const QString quotedTable = QLatin1Char('"') + table_ + QLatin1Char('"');
    if (adding_) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (\"%2\") VALUES (%3)")
                      .arg(quotedTable, names.join(QStringLiteral("\", \"")),
                           marks.join(QStringLiteral(", ")));
        }
        connection_->execute(SqlStatement(sql, values));
        // The new row is read back only when one of its values is asked for.
        Row added{connection_->lastInsertRowId(), {}, false};
        if (query_) {
            addedIds_.insert(added.rowId);
            added_ << std::move(added);
            current_ = added_.size() - 1;
            onAdded_ = true;
        } else {
            rows_ << std::move(added);
            current_ = rows_.size() - 1;
        }
        adding_ = false;
        pending_.clear();
        return;
    }
    requireRow();
    if (names.isEmpty())
        return;
    // A change could move a row the statement has yet to reach (an ORDER BY
    // on the changed column): the rest of the result is read first.
    readAll();
    Row& row = onAdded_ ? added_[current_] : rows_[current_];
    QStringList sets;
    for (const QString& name : std::as_const(names))
        sets << QStringLiteral("\"%1\" = ?").arg(name);
    values << row.rowId;
    connection_->execute(SqlStatement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                          .arg(quotedTable, sets.join(QStringLiteral(", "))),
                                      values));
    row.values = readRow(row.rowId);
    row.loaded = true;
    pending_.clear();
}

} // namespace tome
