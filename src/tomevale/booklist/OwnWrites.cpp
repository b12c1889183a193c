/*
 * Installs SQLite update and rollback hooks on one connection and records what that connection
 * itself writes: which book numbers changed and how, which name tables were touched, and how many
 * rows changed in all. A rollback marks the record unclear. The hooks stay set until destruction,
 * and are cleared then only if the connection is still the same open.
 */
#include "booklist/OwnWrites.h"

#include "db/Connection.h"

#include <cstring>
#include <sqlite3.h>

namespace tome::booklist {

OwnWrites::OwnWrites(const Connection& connection)
    : connection_(connection), serial_(connection.openSerial()) {
    sqlite3* db = connection.handle();
    // The lambda captures nothing, so it converts to the plain function pointer that the hook
    // takes.
    sqlite3_update_hook(
        db,
        [](void* self, int operation, const char* database, const char* table,
           sqlite3_int64 rowId) { rowChanged(self, operation, database, table, rowId); },
        this);
    sqlite3_rollback_hook(db, &OwnWrites::rolledBack, this);
}

OwnWrites::~OwnWrites() {
    // The serial shows whether the handle still belongs to the open these hooks were set on.
    if (listensTo(connection_)) {
        sqlite3_update_hook(connection_.handle(), nullptr, nullptr);
        sqlite3_rollback_hook(connection_.handle(), nullptr, nullptr);
    }
}

bool OwnWrites::listensTo(const Connection& connection) const {
    return &connection == &connection_ && connection.isOpen() && connection.openSerial() == serial_;
}

void OwnWrites::clear() {
    rowChanges_ = 0;
    unclear_ = false;
    books_.clear();
    changedInPlace_.clear();
    present_.clear();
    nameTables_ = 0;
}

void OwnWrites::rowChanged(void* self, int operation, const char* database, const char* table,
                           qint64 rowId) {
    auto* writes = static_cast<OwnWrites*>(self);
    // Counted before any check, so every changed row in any database or table adds one.
    ++writes->rowChanges_;
    if (std::strcmp(database, "main") != 0)
        return;
    // The book number is the row's id, so the id names the book.
    if (sqlite3_stricmp(table, "tblBookData") == 0) {
        writes->books_.insert(rowId);
        // For an insert or delete, the last one told decides whether the book is a row now. For
        // example, inserting then deleting book 7 leaves present_[7] false.
        if (operation != SQLITE_UPDATE) {
            writes->present_[rowId] = operation == SQLITE_INSERT;
        } else if (const auto known = writes->present_.find(rowId);
                   known == writes->present_.end()) {
            // An update to a book never inserted or deleted here.
            writes->changedInPlace_.insert(rowId);
        } else if (!known->second) {
            // Changed into the number of a book deleted before.
            writes->unclear_ = true;
        }
    } else if (sqlite3_stricmp(table, "tblCategory") == 0)
        writes->nameTables_ |= Categories;
    else if (sqlite3_stricmp(table, "tblAuthorData") == 0)
        writes->nameTables_ |= Authors;
    else if (sqlite3_stricmp(table, "tblPublisherData") == 0)
        writes->nameTables_ |= Publishers;
}

void OwnWrites::rolledBack(void* self) {
    static_cast<OwnWrites*>(self)->unclear_ = true;
}

} // namespace tome::booklist
