#include "db/Connection.h"

#include "db/CatalogueJournal.h"
#include "db/DbError.h"
#include "db/DescriptorVfs.h"
#include "db/JournalJudge.h"
#include "db/PlaybackVfs.h"
#include "db/Query.h"

#include <atomic>
#include <memory>
#include <QFileInfo>
#include <QList>
#include <QUrl>
#include <sqlite3.h>

namespace tome {

Connection::~Connection() {
    close();
}

namespace {

struct OpenFailure {
    int code;
    QString message;
};

// Owns a handle from the moment SQLite hands it over, also when the open
// itself fails, and closes it on every way out but success.
struct CloseHandle {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using OwnedHandle = std::unique_ptr<sqlite3, CloseHandle>;

// One attempt to open the file with the key and the encrypted page size
// given. The handle, or what failed.
OwnedHandle openKeyed(const QByteArray& file, int flags, const QByteArray& key, int pageSize,
                      bool alone, OpenFailure& failure) {
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(file.constData(), &handle, flags, nullptr);
    OwnedHandle db(handle);
    const auto fail = [&](int code) {
        failure = {code, db ? QString::fromUtf8(sqlite3_errmsg(db.get()))
                            : QString::fromUtf8(sqlite3_errstr(code))};
        return OwnedHandle();
    };
    if (rc != SQLITE_OK)
        return fail(rc);
    // An empty password opens a plain, unencrypted database.
    if (!key.isEmpty()) {
        rc = sqlite3_key(db.get(), key.constData(), int(key.size()));
        if (rc != SQLITE_OK)
            return fail(rc);
        const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize);
        rc = sqlite3_exec(db.get(), pragma.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    // A file that no other program knows needs no shared memory beside it
    // (which /proc cannot hold) for a write-ahead log, from its first read.
    if (alone) {
        rc = sqlite3_exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    // Reading the schema is the first access that needs the key; a wrong key,
    // a wrong page size or a file that is no database fails here with "file
    // is not a database".
    rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    return db;
}

// Sets a pragma and reads it back: the promises made on it hold only if it
// took effect, and SQLite passes over a pragma it will not apply without a
// word (an authorizer may ignore it, a build may not know it).
void requireSetting(sqlite3* db, const char* pragma, const char* value, int expected) {
    const QByteArray set = QByteArray("PRAGMA ") + pragma + " = " + value;
    const QByteArray get = QByteArray("PRAGMA ") + pragma;
    const auto fail = [&](const QString& why) {
        throw DbError(SQLITE_MISUSE, QStringLiteral("PRAGMA %1 = %2 did not take effect: %3")
                                         .arg(QLatin1String(pragma), QLatin1String(value), why));
    };
    if (sqlite3_exec(db, set.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, get.constData(), -1, &statement, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    const bool row = sqlite3_step(statement) == SQLITE_ROW;
    const int actual = row ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    if (actual != expected)
        fail(QStringLiteral("it reads %1")
                 .arg(row ? QString::number(actual) : QStringLiteral("nothing")));
}

// Takes a catalogue out of write-ahead mode (playing its log into the file)
// or leaves it in the rollback journal's. Fails while another connection
// has a catalogue in write-ahead mode open.
void useRollbackJournal(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = DELETE", -1, &statement, nullptr);
    const bool set =
        rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW &&
        qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "delete") == 0;
    sqlite3_finalize(statement);
    if (!set)
        throw DbError(SQLITE_BUSY,
                      QStringLiteral("The catalogue cannot be taken out of write-ahead mode: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

QString Connection::descriptorPath(int fd) {
    return QStringLiteral("/proc/self/fd/") + QString::number(fd);
}

void Connection::open(const QString& path, const QString& password, OpenMode mode) {
    close();
    // One thread uses a connection: SQLite's own locking of every call is
    // left out.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    QByteArray file = path.toUtf8();
    const bool readOnly = mode == OpenMode::ReadOnlyAsIs || mode == OpenMode::DescriptorAsIs ||
                          mode == OpenMode::AsPlayedBack;
    if (mode == OpenMode::AsPlayedBack) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        file = db::playbackUri(path);
    } else if (mode == OpenMode::ReadOnlyAsIs) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        file = "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
    } else if (mode == OpenMode::DescriptorAsIs || mode == OpenMode::DescriptorOwned) {
        const QString prefix = QStringLiteral("/proc/self/fd/");
        bool ok = false;
        const int fd = path.startsWith(prefix) ? path.mid(prefix.size()).toInt(&ok) : -1;
        if (!ok)
            throw DbError(SQLITE_MISUSE, QStringLiteral("Not a descriptor's path: %1").arg(path));
        flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI |
                SQLITE_OPEN_NOMUTEX;
        file = db::descriptorUri(fd, readOnly);
    }
    const QByteArray key = password.toUtf8();
    // An encrypted file does not say its page size, and the key cannot read
    // it with the wrong one. A new file gets the new size; an existing one
    // is tried with the size its length allows first.
    const QFileInfo info(path);
    const qint64 size = info.exists() ? info.size() : 0;
    QList<int> pageSizes;
    if (size == 0)
        pageSizes = {kNewPageSize};
    else if (size % kNewPageSize == 0)
        pageSizes = {kNewPageSize, kFirstPageSize};
    else
        pageSizes = {kFirstPageSize, kNewPageSize};
    // Opening plays a hot journal back before anything can be checked: one
    // that is not the catalogue's own would overwrite it.
    const bool playsBack = !readOnly && mode != OpenMode::DescriptorOwned;
    if (playsBack)
        catalogue::refuseJournalNotItsOwn(path, password);
    // A journal to play back names the page size itself; played back with
    // the other size it would be misread (SQLCipher even crashes on it).
    const int journalPages =
        playsBack || mode == OpenMode::AsPlayedBack ? catalogue::hotJournalPageSize(path) : 0;
    if (journalPages == kFirstPageSize || journalPages == kNewPageSize)
        pageSizes = {journalPages};
    OpenFailure failure{SQLITE_OK, {}};
    OwnedHandle db;
    for (int pageSize : std::as_const(pageSizes)) {
        db = openKeyed(file, flags, key, pageSize, mode == OpenMode::DescriptorOwned, failure);
        if (db || failure.code != SQLITE_NOTADB || key.isEmpty())
            break;
    }
    if (!db)
        throw DbError(failure.code, failure.message);
    if (!readOnly) {
        // A save is reported done only once it is on the disk: with EXTRA
        // the removal of the journal that commits it is made durable too,
        // so a power loss after the message never rolls the save back.
        requireSetting(db.get(), "synchronous", "EXTRA", 3);
        // A change writes no page into the file before its commit, and the
        // commit puts page 1 (the change counter) into the journal first: so
        // every journal left to be played back holds page 1, which tells
        // this catalogue's journal from another's (hotJournalOwner()).
        requireSetting(db.get(), "cache_spill", "OFF", 0);
        useRollbackJournal(db.get());
    }
    sqlite3_busy_timeout(db.get(), 2000);
    static std::atomic<quint64> opened{0};
    db_ = db.release();
    path_ = path;
    serial_ = ++opened;
}

bool Connection::close() {
    if (!db_)
        return true;
    const bool clean = sqlite3_close(db_) == SQLITE_OK;
    if (!clean)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    serial_ = 0;
    return clean;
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
