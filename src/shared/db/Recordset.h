#pragma once

#include "db/SqlStatement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tome {

class Connection;

// A static, updatable result: the rows of one statement read at open, with an
// exact count, a current row, and the insert and change of rows of the table
// the statement reads ("SELECT * FROM <table> ..."). Writes go to the
// database at update() and are reflected in the rows held here.
class Recordset {
public:
    Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void open(const SqlStatement& statement, Connection& connection);
    void close();
    bool isOpen() const { return connection_ != nullptr; }
    // 1 when open, 0 when closed.
    int state() const { return isOpen() ? 1 : 0; }

    qint64 recordCount() const;
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();

    const QStringList& columns() const { return columns_; }
    // The current row's value of a column, found by name (any letter case).
    QVariant field(const QString& name) const;
    QString text(const QString& name) const { return field(name).toString(); }

    // Starts a new row; setField() fills it and update() inserts it.
    void addNew();
    // Assigns a column of the new row or of the current row.
    void setField(const QString& name, const QVariant& value);
    // Writes the pending values: an insert after addNew(), else a change of
    // the current row.
    void update();

    const QString& table() const { return table_; }

private:
    void requireOpen() const;
    void requireRow() const;
    int columnOf(const QString& name) const;
    QVariantList readRow(qint64 rowId) const;

    Connection* connection_ = nullptr;
    QString table_; // empty when the result cannot be written back
    QStringList columns_;
    QHash<QString, int> index_;  // lower-case column name to position
    QVector<QVariantList> rows_; // each row: its values in column order
    QVector<qint64> rowIds_;
    qsizetype current_ = 0;
    bool adding_ = false;
    QHash<int, QVariant> pending_;
};

} // namespace tome
