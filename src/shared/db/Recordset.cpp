/*
 * Reads a statement's whole result into memory at open and serves it row by row, and writes
 * changes back only when the statement is "SELECT * FROM" one table. open() finds that table, asks
 * for each row's rowid beside its columns, and keeps names, values and rowids in parallel lists.
 * addNew() and setField() gather values in pending_, keyed by column position. update() turns them
 * into one INSERT or UPDATE, then reads the written row back by rowid to refresh what is held.
 * Wrong use throws DbError with SQLITE_MISUSE.
 */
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
    // The lookahead refuses a comma right after the name. Example: "select * from tblBooks where x
    // = 1" gives "tblBooks", while "SELECT * FROM a, b" and "SELECT id FROM tblBooks" give an
    // empty string.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+([A-Za-z_][A-Za-z0-9_]*)\b(?!\s*,))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(sql);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Errors of wrong use carry SQLite's misuse code, as Connection::handle() does for a closed
// connection.
DbError misuse(const QString& message) {
    return DbError(SQLITE_MISUSE, message);
}

} // namespace

void Recordset::open(const SqlStatement& statement, Connection& connection) {
    // Clearing first means that a reopen which throws leaves the recordset closed rather than
    // holding the old result.
    close();
    table_ = writableTable(statement.text);
    SqlStatement source = statement;
    if (!table_.isEmpty()) {
        // Carry each row's identity so that a change can find it again.
        static const QRegularExpression star(QStringLiteral(R"(^\s*SELECT\s+\*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        // Example: "SELECT * FROM tblBooks WHERE ..." becomes "SELECT rowid, * FROM tblBooks WHERE
        // ...", so result column 0 is the rowid and the table's own columns start at 1.
        source.text.replace(star, QStringLiteral("SELECT rowid, *"));
    }
    Query query(connection, source);
    // first skips the added rowid column. With four result columns and first = 1, columns_ gets
    // three names at positions 0 to 2.
    const int first = table_.isEmpty() ? 0 : 1;
    const int count = query.columnCount();
    for (int c = first; c < count; ++c) {
        const QString name = query.columnName(c);
        columns_ << name;
        // A repeated name keeps its later position, because insert replaces the earlier entry.
        index_.insert(name.toLower(), c - first);
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(count - first);
        for (int c = first; c < count; ++c)
            row << query.value(c);
        rows_ << row;
        if (first)
            rowIds_ << query.int64(0);
    }
    // connection_ is set only after every row has been read, so isOpen() stays false if the query
    // throws.
    connection_ = &connection;
    current_ = 0;
}

void Recordset::close() {
    connection_ = nullptr;
    table_.clear();
    columns_.clear();
    index_.clear();
    rows_.clear();
    rowIds_.clear();
    current_ = 0;
    adding_ = false;
    pending_.clear();
}

void Recordset::requireOpen() const {
    if (!isOpen())
        throw misuse(QStringLiteral("The recordset is not open."));
}

void Recordset::requireRow() const {
    requireOpen();
    if (current_ < 0 || current_ >= rows_.size())
        throw misuse(QStringLiteral("There is no current row."));
}

qint64 Recordset::recordCount() const {
    requireOpen();
    return rows_.size();
}

bool Recordset::eof() const {
    requireOpen();
    // An empty result is at eof and at bof together. moveNext() at eof fails in requireRow(), so
    // current_ never passes rows_.size().
    return current_ >= rows_.size();
}

bool Recordset::bof() const {
    requireOpen();
    return rows_.isEmpty() || current_ < 0;
}

void Recordset::moveFirst() {
    requireOpen();
    current_ = 0;
}

void Recordset::moveNext() {
    requireRow();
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
    // While adding, a column not yet assigned reads as null, not as the table's default, until
    // update() reads the row back. While editing, an assigned value shows before it is written.
    if (adding_ || pending_.contains(column)) {
        const auto it = pending_.constFind(column);
        if (it != pending_.constEnd())
            return it.value();
        if (adding_)
            return QVariant();
    }
    requireRow();
    return rows_.at(current_).at(column);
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
    // A change needs a current row; a new row does not.
    if (!adding_)
        requireRow();
    pending_.insert(column, value);
}

// Reads a row back as the database holds it, so that defaults and the
// column's own conversions show in what the caller reads next.
QVariantList Recordset::readRow(qint64 rowId) const {
    // table_ can only be an identifier matched by the pattern, so it holds no double quote.
    const QString quotedTable = QLatin1Char('"') + table_ + QLatin1Char('"');
    Query back(
        *connection_,
        SqlStatement(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quotedTable), {rowId}));
    QVariantList row;
    // A row no longer found reads as all nulls. Columns are matched by name, so the table's column
    // order need not match columns_.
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
    // pending_ is a hash with no set order; sorting lines up names and values in result-column
    // order. Example: pending {2: "x", 0: 5} gives the names of columns 0 and 2 with values [5,
    // "x"].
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
            // With nothing assigned, the row takes every column's default.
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
        const qint64 rowId = connection_->lastInsertRowId();
        // The new row is appended and made current whether or not the statement's filter would
        // select it.
        rows_ << readRow(rowId);
        rowIds_ << rowId;
        current_ = rows_.size() - 1;
        adding_ = false;
        // adding_ and pending_ reset only after a successful insert, so a throwing execute() keeps
        // the values for another update().
        pending_.clear();
        return;
    }
    requireRow();
    // Nothing is assigned, so nothing is written and the held row stays as it is.
    if (names.isEmpty())
        return;
    QStringList sets;
    for (const QString& name : std::as_const(names))
        sets << QStringLiteral("\"%1\" = ?").arg(name);
    // The rowid binds to the WHERE clause's placeholder, which comes after one placeholder per
    // assigned column.
    values << rowIds_.at(current_);
    connection_->execute(SqlStatement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                          .arg(quotedTable, sets.join(QStringLiteral(", "))),
                                      values));
    rows_[current_] = readRow(rowIds_.at(current_));
    pending_.clear();
}

} // namespace tome
