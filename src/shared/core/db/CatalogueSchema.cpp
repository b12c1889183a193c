#include "db/CatalogueSchema.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <sqlite3.h>

namespace tome::catalogue {

namespace {

// Text compares without regard to letter case, as the catalogue always has;
// no column is ever null, so what an insert leaves out gets a default.
const char* const kSchema[] = {
    R"(CREATE TABLE tblBookData (
        BookNo INTEGER PRIMARY KEY,
        ISBN TEXT NOT NULL DEFAULT 'Unknown' COLLATE NOCASE,
        BookName TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        BookAuthor TEXT NOT NULL DEFAULT 'Unknown' COLLATE NOCASE,
        BookTranslator TEXT NOT NULL DEFAULT 'Unknown' COLLATE NOCASE,
        BookPublisher TEXT NOT NULL DEFAULT 'Unknown' COLLATE NOCASE,
        Category TEXT NOT NULL DEFAULT 'Unknown' COLLATE NOCASE,
        BookDiscription TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        StoreType TEXT NOT NULL DEFAULT '0' COLLATE NOCASE,
        ReadType TEXT NOT NULL DEFAULT '0' COLLATE NOCASE,
        LendType TEXT NOT NULL DEFAULT '0' COLLATE NOCASE,
        LendPerson TEXT NOT NULL DEFAULT '(None)' COLLATE NOCASE,
        LendDate TEXT NOT NULL DEFAULT (date('now', 'localtime')),
        ReciveDate TEXT NOT NULL DEFAULT (date('now', 'localtime'))))",
    R"(CREATE TABLE tblCategory (
        CategoryName TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        CategoryDiscription TEXT NOT NULL DEFAULT '' COLLATE NOCASE))",
    R"(CREATE TABLE tblAuthorData (
        AuthorName TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        AuthorTP TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        AuthorAddress TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        AuthorDiscription TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        ImageID TEXT NOT NULL DEFAULT '' COLLATE NOCASE))",
    R"(CREATE TABLE tblPublisherData (
        PublisherName TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        PublisherTP TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        PublisherAddress TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        PublisherDiscription TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        ImageID TEXT NOT NULL DEFAULT '' COLLATE NOCASE))",
    R"(CREATE TABLE tblImages (
        ImageID TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        RefID TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        ImageName TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        ImageLocation TEXT NOT NULL DEFAULT '' COLLATE NOCASE))",
    R"(CREATE TABLE tblClacData (
        SysID TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
        BookClac INTEGER NOT NULL DEFAULT 0,
        ImageID INTEGER NOT NULL DEFAULT 0))",
    // Every column that a statement looks a row up by or sorts on.
    "CREATE INDEX idxBookName ON tblBookData (BookName)",
    "CREATE INDEX idxBookISBN ON tblBookData (ISBN)",
    "CREATE INDEX idxBookAuthor ON tblBookData (BookAuthor)",
    "CREATE INDEX idxBookTranslator ON tblBookData (BookTranslator)",
    "CREATE INDEX idxBookPublisher ON tblBookData (BookPublisher)",
    "CREATE INDEX idxBookCategory ON tblBookData (Category)",
    "CREATE INDEX idxBookMarks ON tblBookData (StoreType, ReadType)",
    "CREATE INDEX idxBookLend ON tblBookData (LendType)",
    "CREATE INDEX idxCategoryName ON tblCategory (CategoryName)",
    "CREATE INDEX idxAuthorName ON tblAuthorData (AuthorName)",
    "CREATE INDEX idxPublisherName ON tblPublisherData (PublisherName)",
    "CREATE INDEX idxImageID ON tblImages (ImageID)",
    "CREATE INDEX idxImageRefID ON tblImages (RefID)",
    "CREATE INDEX idxClacSysID ON tblClacData (SysID)",
    "INSERT INTO tblClacData (SysID, BookClac, ImageID) VALUES ('1', 0, 0)",
};

struct TableColumns {
    const char* table;
    QStringList columns;
};

// The columns that every insert of the programs fills. Any other column of
// these tables must take a row without a value: with a default, or null.
const TableColumns kWrittenByEveryInsert[] = {
    {"tblBookData",
     {"BookNo", "ISBN", "BookName", "BookAuthor", "BookTranslator", "BookPublisher", "Category",
      "BookDiscription", "StoreType", "ReadType"}},
    {"tblCategory", {"CategoryName", "CategoryDiscription"}},
    {"tblAuthorData", {"AuthorName", "AuthorTP", "AuthorAddress", "AuthorDiscription", "ImageID"}},
    {"tblPublisherData",
     {"PublisherName", "PublisherTP", "PublisherAddress", "PublisherDiscription", "ImageID"}},
    {"tblImages", {"ImageID", "RefID", "ImageName", "ImageLocation"}},
};

const TableColumns kRequired[] = {
    {"tblBookData",
     {"BookNo", "ISBN", "BookName", "BookAuthor", "BookTranslator", "BookPublisher", "Category",
      "BookDiscription", "StoreType", "ReadType", "LendType", "LendPerson", "LendDate",
      "ReciveDate"}},
    {"tblCategory", {"CategoryName", "CategoryDiscription"}},
    {"tblAuthorData", {"AuthorName", "AuthorTP", "AuthorAddress", "AuthorDiscription", "ImageID"}},
    {"tblPublisherData",
     {"PublisherName", "PublisherTP", "PublisherAddress", "PublisherDiscription", "ImageID"}},
    {"tblImages", {"ImageID", "RefID", "ImageName", "ImageLocation"}},
    {"tblClacData", {"SysID", "BookClac", "ImageID"}},
};

[[noreturn]] void notACatalogue(const QString& why) {
    throw DbError(SQLITE_NOTADB, QStringLiteral("Not a catalogue database: %1").arg(why));
}

} // namespace

void createSchema(Connection& connection) {
    Transaction transaction(connection);
    for (const char* statement : kSchema)
        connection.execute(SqlStatement(QString::fromUtf8(statement)));
    connection.execute(
        SqlStatement(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)));
    transaction.commit();
}

void createCatalogueFile(const QString& path, const QString& password) {
    if (QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("%1 already exists.").arg(path));
    Connection connection;
    connection.open(path, password, Connection::OpenMode::CreateIfMissing);
    // A catalogue is copied whole by the backup tool, so it must stay one
    // file: the default rollback journal, never a write-ahead log.
    connection.execute(SqlStatement(QStringLiteral("PRAGMA journal_mode = DELETE")));
    createSchema(connection);
}

namespace {

struct ColumnInfo {
    QString name; // in lower case: SQLite's column names ignore it
    bool needsValue = false;
};

QList<ColumnInfo> columnsOf(Connection& connection, const char* table) {
    Query info(connection, SqlStatement(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
    const int name = info.columnIndex(QStringLiteral("name"));
    const int notNull = info.columnIndex(QStringLiteral("notnull"));
    const int defaultValue = info.columnIndex(QStringLiteral("dflt_value"));
    const int key = info.columnIndex(QStringLiteral("pk"));
    const int type = info.columnIndex(QStringLiteral("type"));
    QList<ColumnInfo> columns;
    while (info.next()) {
        // A primary key counts as one that needs a value only when it is
        // not the row's number, which SQLite gives by itself.
        const bool rowNumber =
            info.int64(key) == 1 &&
            info.text(type).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        columns.append({info.text(name).toLower(),
                        info.int64(notNull) != 0 && info.isNull(defaultValue) && !rowNumber});
    }
    return columns;
}

// Whether the name is an ordinary table of the file: a view (or a virtual
// table) of that name shows the same columns, but the programs' first
// insert into it fails, losing what the user typed. An ordinary table is
// the only kind with pages of its own.
bool isOrdinaryTable(Connection& connection, const char* table) {
    Query kind(connection, SqlStatement(QStringLiteral("SELECT count(*) FROM main.sqlite_master "
                                                       "WHERE type = 'table' AND rootpage > 0 "
                                                       "AND name = ? COLLATE NOCASE"),
                                        {QString::fromLatin1(table)}));
    return kind.next() && kind.int64(0) > 0;
}

} // namespace

void verifyCatalogue(Connection& connection) {
    for (const TableColumns& required : kRequired) {
        QSet<QString> present;
        for (const ColumnInfo& column : columnsOf(connection, required.table))
            present.insert(column.name);
        if (present.isEmpty())
            notACatalogue(QStringLiteral("the table %1 is missing.").arg(required.table));
        if (!isOrdinaryTable(connection, required.table))
            notACatalogue(QStringLiteral("%1 is not a table.").arg(required.table));
        for (const QString& column : required.columns) {
            if (!present.contains(column.toLower()))
                notACatalogue(QStringLiteral("%1 has no column %2.").arg(required.table, column));
        }
    }
    // A column the programs never fill that may not be null without a
    // default makes every insert fail: the first book saved, and every one
    // after it, would be lost with the program.
    for (const TableColumns& written : kWrittenByEveryInsert) {
        QSet<QString> filled;
        for (const QString& column : written.columns)
            filled.insert(column.toLower());
        for (const ColumnInfo& column : columnsOf(connection, written.table)) {
            if (column.needsValue && !filled.contains(column.name))
                notACatalogue(QStringLiteral("%1 cannot be written: its column %2 needs a value.")
                                  .arg(written.table, column.name));
        }
    }
    Query counter(connection,
                  SqlStatement(QStringLiteral("SELECT count(*) FROM tblClacData WHERE SysID = ?"),
                               {QStringLiteral("1")}));
    if (!counter.next() || counter.int64(0) < 1)
        notACatalogue(QStringLiteral("the counter row is missing."));
}

namespace {

// Runs one of SQLite's checks; the first thing it finds is the cause given.
void requireSound(Connection& connection, const QString& pragma) {
    Query check(connection, SqlStatement(pragma));
    QString finding = check.next() ? check.text(0) : QString();
    // A finding may open with the name of the database it is in.
    const QStringList lines = finding.split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() > 1 && lines.first().startsWith(QLatin1String("*** in database")))
        finding = lines.at(1);
    if (finding != QLatin1String("ok"))
        throw DbError(SQLITE_CORRUPT,
                      QStringLiteral("The catalogue database is damaged%1")
                          .arg(finding.isEmpty() ? QStringLiteral(".") : ": " + finding));
}

} // namespace

void quickCheck(Connection& connection) {
    requireSound(connection, QStringLiteral("PRAGMA quick_check"));
}

void verifyFileLength(Connection& connection, qint64 fileSize) {
    Query pages(connection, SqlStatement(QStringLiteral("PRAGMA page_count")));
    Query pageSize(connection, SqlStatement(QStringLiteral("PRAGMA page_size")));
    if (!pages.next() || !pageSize.next() || pages.int64(0) * pageSize.int64(0) != fileSize)
        notACatalogue(QStringLiteral("the file is not as long as the catalogue it holds."));
}

void integrityCheck(Connection& connection, const std::function<void()>& pulse) {
    sqlite3* db = connection.handle();
    // Checking that every index agrees with its table looks each row up in
    // each index: with SQLite's small default cache the same pages are read
    // and decrypted again and again (a million books: 37 s instead of 10).
    connection.execute(SqlStatement(QStringLiteral("PRAGMA cache_size = -131072")));
    if (pulse) {
        sqlite3_progress_handler(
            db, 20000,
            [](void* work) {
                (*static_cast<const std::function<void()>*>(work))();
                return 0;
            },
            const_cast<std::function<void()>*>(&pulse));
    }
    const auto noPulse = qScopeGuard([db] { sqlite3_progress_handler(db, 0, nullptr, nullptr); });
    requireSound(connection, QStringLiteral("PRAGMA integrity_check"));
}

} // namespace tome::catalogue
