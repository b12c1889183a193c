/*
 * Wraps one prepared SQLite statement on a Connection. The constructor prepares the text, checks
 * that the number of values matches the statement's parameters, and binds the values in order.
 * next() steps one row at a time, and the column readers read the current row. Every SQLite
 * failure is thrown as a DbError carrying the extended code and SQLite's message. The statement is
 * finalized through the Finalize deleter when the Query is destroyed.
 */
#include "db/Query.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

namespace tome {

namespace {

// index is 1-based, as SQLite numbers parameters.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // Checked before the type, so a null value binds SQL NULL whatever its type.
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // Booleans and the narrower integers all bind as 64-bit integers, true as 1.
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(stmt, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QDate: {
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the array is
            // destroyed when this case ends.
            const QByteArray text = value.toDate().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            // Only the date part of a date-time is bound, as the same yyyy-MM-dd text a QDate
            // gets.
            const QByteArray text = value.toDateTime().date().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            // A value with no text form would otherwise be stored as an empty
            // text without a word.
            if (!QMetaType::canConvert(value.metaType(), QMetaType::fromType<QString>()))
                throw DbError(SQLITE_MISMATCH,
                              QStringLiteral("A value of type %1 cannot be stored.")
                                  .arg(QString::fromLatin1(value.typeName())));
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
    }
    // The message is taken from the statement's own connection, which holds the latest error.
    if (rc != SQLITE_OK)
        throw DbError(rc, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))));
}

} // namespace

Query::Query(const Connection& connection, const SqlStatement& statement)
    : connection_(connection) {
    sqlite3* db = connection.handle();
    const QByteArray sql = statement.text.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    // Preparing can fail, or succeed with no statement for text that is only whitespace or
    // comments; both cases become errors below.
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &prepared, nullptr);
    // Owned before any throw, so a prepared statement is finalized even when the count check or
    // binding fails.
    stmt_.reset(prepared);
    if (rc != SQLITE_OK)
        fail();
    if (!stmt_)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Empty statement."));
    const int expected = sqlite3_bind_parameter_count(stmt());
    // The counts must be equal: a statement with 2 parameters given 3 values throws SQLITE_RANGE,
    // rather than leaving one unbound or unused.
    if (expected != statement.values.size()) {
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("The statement takes %1 values but %2 were given.")
                          .arg(expected)
                          .arg(statement.values.size()));
    }
    for (int i = 0; i < statement.values.size(); ++i)
        bindValue(stmt(), i + 1, statement.values.at(i));
}

Query::~Query() = default;

void Query::Finalize::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

// Reads the connection's latest error, so it must run right after the failing call, before
// anything else uses the handle.
void Query::fail() const {
    sqlite3* db = connection_.handle();
    const int code = sqlite3_extended_errcode(db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    throw DbError(code, message);
}

// Any step result other than a row or the end throws; after false the statement has finished.
bool Query::next() {
    const int rc = sqlite3_step(stmt());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

// Steps to the end and discards any rows, for statements run only for their effect.
void Query::run() {
    while (next()) {
    }
}

int Query::columnCount() const {
    return sqlite3_column_count(stmt());
}

QString Query::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt(), column));
}

// A linear, case-insensitive search where the first match wins; -1 when no column has the name.
int Query::columnIndex(const QString& name) const {
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Query::isNull(int column) const {
    return sqlite3_column_type(stmt(), column) == SQLITE_NULL;
}

bool Query::isText(int column) const {
    return sqlite3_column_type(stmt(), column) == SQLITE_TEXT;
}

bool Query::isBlob(int column) const {
    return sqlite3_column_type(stmt(), column) == SQLITE_BLOB;
}

qint64 Query::int64(int column) const {
    return sqlite3_column_int64(stmt(), column);
}

// Never null: a NULL column reads as an empty string with bytes 0.
const char* Query::utf8(int column, int* bytes) const {
    const char* text = utf8OrNull(column, bytes);
    return text ? text : "";
}

const char* Query::utf8OrNull(int column, int* bytes) const {
    // column_text comes before column_bytes so that the count is of the UTF-8 form; the pointer
    // lasts until the next step or the statement's end.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt(), column));
    *bytes = sqlite3_column_bytes(stmt(), column);
    return text;
}

QString Query::text(int column) const {
    int bytes = 0;
    const char* data = utf8(column, &bytes);
    // Uses the byte count rather than a terminator, so embedded zero bytes are kept.
    return QString::fromUtf8(data, bytes);
}

QVariant Query::value(int column) const {
    switch (sqlite3_column_type(stmt(), column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt(), column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt(), column));
    case SQLITE_BLOB: {
        // The blob is copied into the QByteArray, so the value outlives the row.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt(), column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt(), column)));
    }
    case SQLITE_NULL:
        return QVariant();
    // Text, the only type left, comes back as a QString.
    default:
        return QVariant(text(column));
    }
}

} // namespace tome
