#include "db/Connection.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <atomic>
#include <QUrl>
#include <sqlite3.h>

namespace tome {

Connection::~Connection() {
    close();
}

void Connection::open(const QString& path, const QString& password, OpenMode mode) {
    close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (mode == OpenMode::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    QByteArray file = path.toUtf8();
    if (mode == OpenMode::ReadOnlyAsIs) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
        file = "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(rc, message);
    }
    // An empty password opens a plain, unencrypted database.
    const QByteArray key = password.toUtf8();
    rc = key.isEmpty() ? SQLITE_OK : sqlite3_key(db, key.constData(), int(key.size()));
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw DbError(rc, message);
    }
    // Reading the schema is the first access that needs the key; a wrong key
    // or a file that is no database fails here with "file is not a database".
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw DbError(rc, message);
    }
    // A save is reported done only once it is on the disk: with EXTRA the
    // removal of the journal that commits it is made durable too, so a power
    // loss after the message never rolls the save back.
    if (mode != OpenMode::ReadOnlyAsIs)
        sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 2000);
    static std::atomic<quint64> opened{0};
    db_ = db;
    path_ = path;
    serial_ = ++opened;
}

void Connection::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        path_.clear();
        serial_ = 0;
    }
}

sqlite3* Connection::handle() const {
    if (!db_)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The catalogue database is not open."));
    return db_;
}

void Connection::execute(const SqlStatement& statement) {
    Query query(*this, statement);
    query.run();
}

qint64 Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(handle());
}

int Connection::changes() const {
    return sqlite3_changes(handle());
}

bool Connection::inTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.execute(SqlStatement(QStringLiteral("BEGIN IMMEDIATE")));
}

Transaction::~Transaction() {
    if (!done_ && connection_.inTransaction()) {
        // A rollback that fails leaves nothing to do but let SQLite undo the
        // open transaction when the connection closes.
        sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    connection_.execute(SqlStatement(QStringLiteral("COMMIT")));
    done_ = true;
}

} // namespace tome
