#pragma once

#include "db/SqlStatement.h"

#include <memory>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace tome {

class Connection;

// One prepared statement with its values bound, stepped row by row. The
// statement handle is finalised with the object. This is the fast road for
// reading large results without copying them into a recordset first.
class Query {
public:
    // Throws DbError when the text does not prepare or a value cannot be
    // bound (a count that does not match the placeholders, a value that has
    // no text form); nothing is left open on the connection then.
    Query(const Connection& connection, const SqlStatement& statement);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Moves to the next row; false at the end of the result.
    bool next();
    // Runs a statement that returns no rows.
    void run();

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString& name) const; // -1 when absent
    bool isNull(int column) const;
    // True when the value is stored as text (not a number, a blob or null).
    bool isText(int column) const;
    // True when the value is stored as a blob.
    bool isBlob(int column) const;
    qint64 int64(int column) const;
    QString text(int column) const;
    // Raw UTF-8 of a text column and its length in bytes; valid until next().
    const char* utf8(int column, int* bytes) const;
    // The same, but a null pointer for a null value.
    const char* utf8OrNull(int column, int* bytes) const;
    QVariant value(int column) const;

private:
    [[noreturn]] void fail() const;
    sqlite3_stmt* stmt() const { return stmt_.get(); }

    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const;
    };

    const Connection& connection_;
    // Owned from the moment SQLite hands it over, so that a failure while
    // binding, which leaves the constructor by an exception, still releases it.
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

} // namespace tome
