#pragma once

#include "booklist/BookFilters.h"
#include "booklist/BookRows.h"
#include "booklist/OwnWrites.h"

#include <memory>
#include <optional>
#include <vector>

namespace tome {
class Connection;
}

namespace tome::booklist {

// Where the catalogue stands, as one connection sees it: any write made
// through the connection (to any table) moves its change count, a commit by
// any other connection or process moves its data version, and a change of
// the schema moves the schema version. Equal marks taken outside a
// transaction mean that nothing has changed in between; a change the marks
// notice that altered nothing only costs a fresh reading.
struct CatalogueMark {
    quint64 connection = 0; // Connection::openSerial(); 0 for no mark
    qint64 totalChanges = 0;
    qint64 dataVersion = 0;
    qint64 schemaVersion = 0;

    // No mark while a transaction is open: what it wrote may yet be undone.
    static CatalogueMark take(const Connection& connection);
    bool isSet() const { return connection != 0; }
    bool operator==(const CatalogueMark& other) const = default;
};

// The books a filter shows: rows, and which of them in which order (all of
// them, in their order, when `all` is set).
struct ShownBooks {
    SharedBookRows rows;
    bool all = true;
    std::vector<quint32> picked;
};

// The last full reading of the book table ("every book, in book-number
// order") and the mark of the moment it was read. While the catalogue has
// not changed since, those rows are that statement's result, and any filter
// with a row test is answered from them without reading the table again.
class CatalogueSnapshot {
public:
    CatalogueSnapshot();
    ~CatalogueSnapshot();

    // Reads the statement's rows from the database; when it is the
    // every-book statement they are kept, marked with the moment just
    // before the reading (so a change during it is noticed later).
    SharedBookRows read(const Connection& connection, const SqlStatement& statement);

    // Every book, in book-number order, as the catalogue holds it now, and
    // the name tables (OwnWrites::NameTable bits) whose lists may have
    // changed since the last such reading.
    struct EveryBook {
        SharedBookRows rows;
        quint8 changedNames = 0;
    };
    // The kept rows when nothing has changed since they were read; when
    // only this connection has written since, the kept rows with just the
    // books it wrote read again; otherwise a full reading.
    EveryBook readEveryBook(const Connection& connection);

    // The kept rows while the catalogue is unchanged since they were read;
    // none otherwise.
    SharedBookRows current(const Connection& connection) const;

    // The books that `statement` shows, from the kept rows: only when it is
    // the statement of `filter`, the filter has a row test these rows can
    // answer exactly, and the rows are current. None otherwise: then the
    // statement is for the database.
    std::optional<ShownBooks> select(const Connection& connection, const SqlStatement& statement,
                                     const BookFilter& filter) const;

    void forget();

private:
    // Whether all that changed between the mark and `now` is what this
    // connection wrote and was told of, row by row.
    bool onlyOwnWritesSince(const Connection& connection, const CatalogueMark& now) const;
    // Brings the kept rows up to date when all that changed since the mark
    // is what this connection wrote and told; false when it cannot.
    bool catchUp(const Connection& connection, quint8& changedNames);
    void listen(const Connection& connection);

    std::shared_ptr<BookRows> rows_;
    CatalogueMark mark_;
    std::unique_ptr<OwnWrites> writes_;
    // The name tables that may have changed since the name boxes were last
    // filled, although the mark has moved on: a filter that read every book
    // marked its rows anew without refilling the boxes. The next every-book
    // reading hands them on.
    quint8 namesOwed_ = 0;
};

// The every-book reading begun while the splash shows, through a connection
// of its own on another thread, so that the main window's first LoadBooks
// finds it done. `program` is the program's connection: the reading counts
// only while the catalogue, as that connection sees it, stays as it was
// when the reading began.
void startEarlyReading(const Connection& program, const QString& path, const QString& password);

} // namespace tome::booklist
