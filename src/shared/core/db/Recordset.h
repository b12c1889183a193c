#pragma once

#include "db/SqlStatement.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tome {

class Connection;
class Query;

// A static, updatable result: the rows of one statement with an exact count,
// a current row, and the insert and change of rows of the table the
// statement reads ("SELECT * FROM <table> ..."). Writes go to the database
// at update() and are reflected in the rows held here.
//
// Rows are read from the database only when something asks for them, and
// only as far as it asks: a recordset opened on a whole table to add a row
// reads none, and a count of a large result is taken without reading its
// values. Once read, a row is held as it was read, as a static cursor holds
// it; rows inserted through the recordset follow the statement's own rows.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void open(const SqlStatement& statement, Connection& connection);
    void close();
    bool isOpen() const { return connection_ != nullptr; }
    // 1 when open, 0 when closed.
    int state() const { return isOpen() ? 1 : 0; }

    qint64 recordCount() const;
    bool eof() const;
    void moveFirst();
    void moveNext();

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

private:
    struct Row {
        qint64 rowId = 0;
        QVariantList values; // in column order; read on first use when !loaded
        bool loaded = true;
    };

    void requireOpen() const;
    void requireRow() const;
    int columnOf(const QString& name) const;
    QVariantList readRow(qint64 rowId) const;
    // Reads the statement's rows until `row` is held or the result ends;
    // true when the row exists.
    bool readThrough(qsizetype row) const;
    void readAll() const;
    void finishReading() const;
    Row& currentRow() const;
    qint64 countUnread() const;

    Connection* connection_ = nullptr;
    QString table_; // empty when the result cannot be written back
    SqlStatement statement_;
    QStringList columns_;
    QHash<QString, int> index_; // lower-case column name to position
    bool adding_ = false;
    QHash<int, QVariant> pending_;

    // The statement while some of its rows remain unread.
    mutable std::unique_ptr<Query> query_;
    // The statement's rows read so far; once it is read to its end, the
    // rows inserted through the recordset follow them here.
    mutable QVector<Row> rows_;
    // Rows inserted while the statement had rows unread: they come after
    // all of its rows, and the statement's reading passes over them.
    mutable QVector<Row> added_;
    mutable QSet<qint64> addedIds_;
    // The current row: an index into rows_, or into added_ when onAdded_.
    mutable qsizetype current_ = 0;
    mutable bool onAdded_ = false;
    mutable std::optional<qint64> count_;
};

} // namespace tome
