#include "CatalogueBooks.h"

#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "TestSupport.h"

#include <grp.h>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

void addBooks(const QString& database, int first, int count) {
    tome::Connection connection;
    connection.open(database, TempAppFolder::password());
    tome::Transaction transaction(connection);
    // Each description is 2000 copies of one letter that cycles with the number: book 27 gets 'b',
    // since 27 % 26 = 1.
    for (int no = first; no < first + count; ++no)
        connection.execute(tome::SqlStatement(
            QStringLiteral("INSERT INTO tblBookData (BookNo, BookName, BookDiscription) "
                           "VALUES (?, ?, ?)"),
            {no, QStringLiteral("Book %1").arg(no), QString(2000, QChar(u'a' + no % 26))}));
    transaction.commit();
}

int bookCount(const QString& database) {
    tome::Connection connection;
    connection.open(database, TempAppFolder::password());
    tome::catalogue::verifyCatalogue(connection);
    tome::Query query(connection,
                      tome::SqlStatement(QStringLiteral("SELECT count(*) FROM tblBookData")));
    // count(*) gives exactly one row, so having no row means the query failed.
    if (!query.next())
        throw std::runtime_error("no count");
    return int(query.int64(0));
}

void interruptChange(const QString& database, bool firstPageJournaled) {
    // The probe's change counts as interrupted only when it exits with code 3; any other code
    // throws.
    const int code = QProcess::execute(QStringLiteral(CATALOGUE_PROBE),
                                       {firstPageJournaled ? QStringLiteral("interrupt-change")
                                                           : QStringLiteral("interrupt-spill"),
                                        database});
    if (code != 3)
        throw std::runtime_error("the interrupted change did not run");
}

bool leaveShellJournal(const QString& database) {
#ifndef SQLCIPHER_SHELL
    // When no shell is configured at build time, the catalogue is left untouched and the answer is
    // false.
    Q_UNUSED(database);
    return false;
#else
    QProcess shell;
    shell.start(QStringLiteral(SQLCIPHER_SHELL), {database});
    if (!shell.waitForStarted())
        throw std::runtime_error("the sqlcipher shell did not start");
    QString password = TempAppFolder::password();
    // Single quotes in the password are doubled so that it stays one SQL string literal.
    password.replace(u'\'', QStringLiteral("''"));
    // The 4096-byte cipher pages match RawCatalogue's. A 10-page cache is too small for doubling
    // every description, so the shell spills pages into the file before any commit. 'held' is
    // printed only after the UPDATE has run.
    shell.write(QStringLiteral("PRAGMA key = '%1';\n").arg(password).toUtf8() +
                "PRAGMA cipher_page_size = 4096;\n"
                "PRAGMA cache_size = 10;\n"
                "BEGIN;\n"
                "UPDATE tblBookData SET BookDiscription = BookDiscription || BookDiscription;\n"
                "SELECT 'held';\n");
    QByteArray output;
    // Output is gathered until 'held' appears or 30 seconds pass with nothing new to read.
    while (!output.contains("held") && shell.waitForReadyRead(30000))
        output += shell.readAllStandardOutput();
    // The shell is killed with its transaction still open, which leaves its journal beside the
    // catalogue.
    shell.kill();
    shell.waitForFinished();
    if (!output.contains("held"))
        throw std::runtime_error("the sqlcipher shell did not hold its change");
    return true;
#endif
}

QByteArray anotherCataloguesJournal(int books) {
    // The folder and its catalogue are removed on return; only the journal's bytes outlive it.
    QTemporaryDir other;
    const QString database = other.filePath(QStringLiteral("Data_Main.mdb"));
    tome::catalogue::createCatalogueFile(database, TempAppFolder::password());
    addBooks(database, 1, books);
    interruptChange(database);
    return fileBytes(database + QStringLiteral("-journal"));
}

namespace {

// Reads 4 bytes as one big-endian number, the order of SQLite's journal fields: 00 00 10 00 gives
// 4096.
quint32 be32(const QByteArray& bytes, qsizetype at) {
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
           (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

} // namespace

QList<JournalRecord> journalRecords(const QByteArray& journal) {
    QList<JournalRecord> records;
    // Journal header fields: offset 8 is the record count, 20 the sector size (where the first
    // record starts) and 24 the page size. Each record is a 4-byte page number, the page, and a
    // 4-byte checksum. With sector 512 and page 4096, records start at 512, 4616, 8720.
    const qsizetype sector = be32(journal, 20);
    const qsizetype recordBytes = qsizetype(be32(journal, 24)) + 8;
    for (quint32 i = 0; i < be32(journal, 8); ++i) {
        const qsizetype at = sector + i * recordBytes;
        records.append({at, be32(journal, at)});
    }
    return records;
}

void tearRecord(QByteArray& journal, const JournalRecord& record) {
    // This skips the page number and lands 200 bytes before the page's end, the last byte that
    // SQLite's journal checksum samples (every 200th byte counting back from the end). With the
    // record at 512 and 4096-byte pages, that is byte 4412; bit 0x40 of it is flipped.
    const qsizetype counted = record.at + 4 + be32(journal, 24) - 200;
    journal[counted] = char(journal[counted] ^ 0x40);
}

// QTemporaryDir replaces XXXXXX with a unique suffix. The owner gets full rights; group and others
// may only pass through, not list the folder.
SharedTempFolder::SharedTempFolder() : dir_(QStringLiteral("/tmp/tomevale-shared-XXXXXX")) {
    if (!dir_.isValid() ||
        !QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ExeGroup | QFile::ExeOther))
        throw std::runtime_error("no shared temporary folder");
}

StartupProbe::StartupProbe(std::optional<uid_t> user) : path_(QStringLiteral(STARTUP_PROBE)) {
    // For the current user the built probe runs where it lies, with no copy.
    if (!user)
        return;
    folder_.emplace();
    path_ = folder_->path() + QStringLiteral("/startup_probe");
    // The copy must be readable and executable by everyone, so that a child switched to another
    // user can start it.
    if (!QFile::copy(QStringLiteral(STARTUP_PROBE), path_) ||
        !QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther))
        throw std::runtime_error("cannot copy the start-up probe");
}

StartRun runStartup(const QString& appFolder, const QString& lockFile, std::optional<uid_t> asUser,
                    const QString& configHome) {
    // The probe, and the folder of its copy, stay alive until the child has finished.
    const StartupProbe probe(asUser);
    QProcess process;
    // An empty configHome leaves the child the inherited environment.
    if (!configHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        process.setProcessEnvironment(environment);
    }
    if (asUser) {
        const uid_t user = *asUser;
        // Runs in the child between fork and exec. Groups and gid are dropped while the child is
        // still root, because after setuid it could no longer change them. Exit code 4 marks a
        // switch that failed.
        process.setChildProcessModifier([user] {
            // Root's own groups go too, or the child would keep their rights.
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
                ::_exit(4);
        });
    }
    process.start(probe.path(),
                  lockFile.isEmpty() ? QStringList{appFolder} : QStringList{appFolder, lockFile});
    StartRun run;
    // A timeout or an abnormal exit returns code -1 with no boxes and no log.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = process.exitCode();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The probe's message boxes come separated by the record separator 0x1e; empty pieces are
    // dropped.
    run.boxes = out.split(QChar(0x1e), Qt::SkipEmptyParts);
    run.log = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void giveToUser(const QString& path, uid_t user) {
    ::chown(QFile::encodeName(path).constData(), user, user);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::chown(QFile::encodeName(it.next()).constData(), user, user);
}

namespace {

// A raw handle on an encrypted catalogue, outside the programs' own
// connection (which would put the file back into the rollback journal's
// mode).
struct RawCatalogue {
    sqlite3* db = nullptr;
    RawCatalogue(const QString& path, int flags) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the catalogue");
        const QByteArray key = TempAppFolder::password().toUtf8();
        // The key is set before anything is read, and the page size after it, the order SQLCipher
        // needs.
        sqlite3_key(db, key.constData(), int(key.size()));
        sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    }
    ~RawCatalogue() { sqlite3_close(db); }
    QString text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        QString result;
        // On failure the error message is returned instead of a value, so a caller comparing with
        // 'wal' or 'ok' sees a mismatch.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        else
            result = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return result;
    }
};

QString checkOf(const QString& path, const char* pragma) {
    tome::Connection connection;
    connection.open(path, TempAppFolder::password(), tome::Connection::OpenMode::ReadOnlyAsIs);
    tome::Query check(connection, tome::SqlStatement(QString::fromLatin1(pragma)));
    return check.next() ? check.text(0) : QString();
}

} // namespace

QByteArray tornIndexCopy(const QString& database) {
    // The whole file is kept from before the rename of book 30, to compare page by page with after
    // it.
    const QByteArray before = fileBytes(database);
    {
        tome::Connection connection;
        connection.open(database, TempAppFolder::password());
        // The same length: the rename stays on the pages it was on.
        connection.execute(tome::SqlStatement(
            QStringLiteral("UPDATE tblBookData SET BookName = 'Look 30' WHERE BookNo = 30")));
    }
    const QByteArray after = fileBytes(database);
    constexpr qsizetype page = tome::Connection::kNewPageSize;
    // Reverting single pages only makes a consistent copy when both versions hold the same pages
    // at the same offsets.
    if (before.size() != after.size() || after.size() % page != 0)
        throw std::runtime_error("the rename changed the catalogue's size");
    QTemporaryDir dir;
    const QString candidate = dir.filePath(QStringLiteral("torn.bdb"));
    // Page 1 (the header) stays as the rename left it; one of the other
    // pages it changed is the index's.
    for (qsizetype at = page; at < after.size(); at += page) {
        if (before.mid(at, page) == after.mid(at, page))
            continue;
        QByteArray torn = after;
        torn.replace(at, page, before.mid(at, page));
        writeFile(candidate, torn);
        if (checkOf(candidate, "PRAGMA quick_check") == QLatin1String("ok") &&
            checkOf(candidate, "PRAGMA integrity_check") != QLatin1String("ok"))
            return torn;
    }
    // No single page put back gave that mix of results.
    throw std::runtime_error("no torn copy passes quick_check");
}

void addColumn(const QString& database, const QString& table, const QString& definition) {
    tome::Connection connection;
    connection.open(database, TempAppFolder::password());
    QString sql;
    {
        tome::Query schema(connection,
                           tome::SqlStatement(QStringLiteral("SELECT sql FROM sqlite_master WHERE "
                                                             "type = 'table' AND name = ?"),
                                              {table}));
        if (!schema.next())
            throw std::runtime_error("no such table");
        sql = schema.text(0);
    }
    // The definition goes in before the last ')' of the stored CREATE TABLE, so 'CREATE TABLE t
    // (a, b)' becomes 'CREATE TABLE t (a, b, Extra TEXT NOT NULL)'. The table made from it starts
    // empty.
    sql.insert(sql.lastIndexOf(QLatin1Char(')')), QStringLiteral(", ") + definition);
    tome::Transaction transaction(connection);
    connection.execute(tome::SqlStatement(QStringLiteral("DROP TABLE ") + table));
    connection.execute(tome::SqlStatement(sql));
    transaction.commit();
}

void replaceTable(const QString& database, const QString& table, TableStandIn standIn) {
    tome::Connection connection;
    connection.open(database, TempAppFolder::password());
    QStringList columns;
    {
        tome::Query info(connection,
                         tome::SqlStatement(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
        // table_info gives one row per column, in order. An unknown table gives no rows, hence the
        // throw below.
        while (info.next())
            columns << info.text(info.columnIndex(QStringLiteral("name")));
    }
    if (columns.isEmpty())
        throw std::runtime_error("no such table");
    tome::Transaction transaction(connection);
    if (standIn == TableStandIn::View) {
        // The rows move to '<table>Rows' and a view under the old name selects all of them.
        const QString rows = table + QStringLiteral("Rows");
        connection.execute(
            tome::SqlStatement(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, rows)));
        connection.execute(tome::SqlStatement(
            QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(table, rows)));
    } else {
        connection.execute(tome::SqlStatement(QStringLiteral("DROP TABLE %1").arg(table)));
        // The virtual table keeps the column names, which are all that FTS4 takes, but none of the
        // rows.
        connection.execute(
            tome::SqlStatement(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts4(%2)")
                                   .arg(table, columns.join(QStringLiteral(", ")))));
    }
    transaction.commit();
}

void setWriteAheadMode(const QString& database) {
    RawCatalogue raw(database, SQLITE_OPEN_READWRITE);
    if (raw.text("PRAGMA journal_mode = WAL") != QLatin1String("wal"))
        throw std::runtime_error("the catalogue did not go into write-ahead mode");
}

QString journalModeOf(const QString& database) {
    // Read from a copy: SQLite makes the files a write-ahead log needs
    // beside the one it opens, even to read it.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    if (!QFile::copy(database, copy))
        throw std::runtime_error("cannot copy the catalogue");
    RawCatalogue raw(copy, SQLITE_OPEN_READONLY);
    // A first read loads the header, so that the mode then reported is the file's own.
    raw.text("SELECT count(*) FROM sqlite_master");
    return raw.text("PRAGMA journal_mode");
}

QString quickCheckOf(const QString& database) {
    return checkOf(database, "PRAGMA quick_check");
}
