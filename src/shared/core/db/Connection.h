#pragma once

#include "db/SqlStatement.h"

#include <memory>
#include <QString>

struct sqlite3;

namespace tome {

// The program's one connection to the catalogue. The handle is owned here and
// released with the object; every failure raises DbError.
class Connection {
public:
    enum class OpenMode {
        ExistingOnly,
        CreateIfMissing,
        // Reads the file exactly as it lies: no lock, no journal looked at,
        // nothing written (for checking a file before it is copied).
        ReadOnlyAsIs,
        // The path is an open descriptor's (descriptorPath()), read as it
        // lies: what is checked is the very file that descriptor holds.
        DescriptorAsIs,
        // The path is an open descriptor's, of a file no other program knows
        // (a copy being staged): opened for writing, holding it alone, with
        // any journal an anonymous temporary file.
        DescriptorOwned,
        // The file as playing back the hot journal beside it would leave
        // it, read without writing a byte (see PlaybackVfs).
        AsPlayedBack,
    };
    // The path by which SQLite opens the file behind an open descriptor.
    static QString descriptorPath(int fd);
    // The size of the encrypted pages: catalogues made before 4 KB pages
    // have 1 KB ones, which still open.
    static constexpr int kNewPageSize = 4096;
    static constexpr int kFirstPageSize = 1024;

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file keyed with the password. The key is checked at once by
    // reading the schema, so a wrong password or a file that is not an
    // encrypted database fails here rather than at the first query. A new
    // file gets 4 KB pages; an existing one opens with whichever of the two
    // page sizes it has. Every open that may write sets the rollback
    // journal the programs are built on: a catalogue in write-ahead mode
    // keeps acknowledged saves in a file beside it that a copy of the
    // catalogue leaves behind.
    void open(const QString& path, const QString& password, OpenMode mode = OpenMode::ExistingOnly);
    // False when a statement was still open on the connection: the handle is
    // then freed with that statement's end instead of at once.
    bool close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs a statement that returns no rows (deletes, schema, pragmas).
    void execute(const SqlStatement& statement);
    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;

    sqlite3* handle() const;
    const QString& path() const { return path_; }
    // A number no other open of any connection in this process has had, so
    // that what was read through one open is never taken for another's.
    quint64 openSerial() const { return serial_; }

private:
    sqlite3* db_ = nullptr;
    QString path_;
    quint64 serial_ = 0;
};

// Groups writes that belong together: committed by commit(), rolled back if
// the guard is left any other way (an exception, an early return).
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

} // namespace tome
