#pragma once

#include <map>
#include <QtGlobal>
#include <set>

namespace tome {
class Connection;
}

namespace tome::booklist {

// What one connection has itself written since the last clear(): the book
// numbers of the book rows it inserted, changed or deleted, and which of the
// name tables it touched. Told by SQLite as each row changes, so that a
// reading can be brought up to date by re-reading just those books. A
// rollback, or any count of changed rows this cannot account for, leaves it
// unclear: then only a full reading will do.
class OwnWrites {
public:
    enum NameTable : quint8 { Categories = 1, Authors = 2, Publishers = 4 };

    // Listens on the connection while it stays open as it is now.
    explicit OwnWrites(const Connection& connection);
    ~OwnWrites();
    OwnWrites(const OwnWrites&) = delete;
    OwnWrites& operator=(const OwnWrites&) = delete;

    // Whether this listens on the connection's present open.
    bool listensTo(const Connection& connection) const;
    // Forgets what was written so far.
    void clear();

    // Rows changed, as SQLite told them one by one.
    qint64 rowChanges() const { return rowChanges_; }
    bool unclear() const { return unclear_; }
    const std::set<qint64>& books() const { return books_; }
    // Books told as changed that this never saw inserted or deleted: each
    // must have been a row when the writes began. One that was not had its
    // number changed, and SQLite tells only the new number of such a row.
    const std::set<qint64>& changedInPlace() const { return changedInPlace_; }
    quint8 nameTables() const { return nameTables_; }

private:
    static void rowChanged(void* self, int operation, const char* database, const char* table,
                           qint64 rowId);
    static void rolledBack(void* self);

    const Connection& connection_;
    quint64 serial_ = 0;
    qint64 rowChanges_ = 0;
    bool unclear_ = false;
    std::set<qint64> books_;
    std::set<qint64> changedInPlace_;
    // Whether a book is a row now, for the books inserted or deleted.
    std::map<qint64, bool> present_;
    quint8 nameTables_ = 0;
};

} // namespace tome::booklist
