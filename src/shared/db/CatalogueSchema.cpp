/*
 * Creates catalogue database files and checks that an existing file is a sound catalogue.
 * createCatalogueFile opens a new file, sets the rollback journal mode, and passes the connection
 * to createSchema, which runs every table, index and seed statement and sets user_version inside
 * one transaction. checkCatalogueFile opens an existing file, then runs verifyCatalogue, which
 * compares each table's columns with kRequired and looks for the counter row, and then quickCheck,
 * which asks SQLite to check the file's integrity. Every failure is thrown as a DbError carrying a
 * SQLite result code.
 */
#include "db/CatalogueSchema.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QFileInfo>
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

// One table and the columns it must have; both are compared without regard to letter case.
struct TableColumns {
    const char* table;
    QStringList columns;
};

// verifyCatalogue demands every table and column listed here, and it accepts extra tables or
// columns. The lists mirror kSchema: a column dropped from kSchema but kept here would make newly
// created catalogues fail verification.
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

// Each structural mismatch is reported with SQLITE_NOTADB, which keeps "not a catalogue" apart
// from quickCheck's SQLITE_CORRUPT for a damaged file.
[[noreturn]] void notACatalogue(const QString& why) {
    throw DbError(SQLITE_NOTADB, QStringLiteral("Not a catalogue database: %1").arg(why));
}

} // namespace

// Statements run in array order, so each table exists before the indexes on it and before the
// counter row is seeded. user_version is set in the same transaction, and commit() is reached only
// after every statement has succeeded.
void createSchema(Connection& connection) {
    Transaction transaction(connection);
    for (const char* statement : kSchema)
        connection.execute(SqlStatement(QString::fromUtf8(statement)));
    connection.execute(
        SqlStatement(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)));
    transaction.commit();
}

// An existing path is refused before any connection opens, so an existing file is never written
// over.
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

void verifyCatalogue(Connection& connection) {
    for (const TableColumns& required : kRequired) {
        // The table name is spliced into the text, but it only ever comes from kRequired and never
        // from input.
        Query info(connection,
                   SqlStatement(QStringLiteral("PRAGMA table_info(%1)").arg(required.table)));
        QSet<QString> present;
        // The result's "name" column holds each column's name; the set stores them in lower case
        // to match the case-insensitive comparison below.
        const int nameColumn = info.columnIndex(QStringLiteral("name"));
        while (info.next())
            present.insert(info.text(nameColumn).toLower());
        // table_info returns no rows when a table does not exist, so an empty set means the table
        // is missing, not that it has no columns.
        if (present.isEmpty())
            notACatalogue(QStringLiteral("the table %1 is missing.").arg(required.table));
        for (const QString& column : required.columns) {
            if (!present.contains(column.toLower()))
                notACatalogue(QStringLiteral("%1 has no column %2.").arg(required.table, column));
        }
    }
    // This looks for the row that createSchema seeds with SysID '1'. The value is bound as text to
    // match the TEXT column.
    Query counter(connection,
                  SqlStatement(QStringLiteral("SELECT count(*) FROM tblClacData WHERE SysID = ?"),
                               {QStringLiteral("1")}));
    // Both an empty result and a count of zero mean the counter row is absent.
    if (!counter.next() || counter.int64(0) < 1)
        notACatalogue(QStringLiteral("the counter row is missing."));
}

void quickCheck(Connection& connection) {
    Query check(connection, SqlStatement(QStringLiteral("PRAGMA quick_check")));
    // quick_check returns a single "ok" row when it finds no problem. Otherwise its rows describe
    // the problems, so any first row other than "ok" counts as damage.
    if (!check.next() || check.text(0) != QLatin1String("ok"))
        throw DbError(SQLITE_CORRUPT, QStringLiteral("The catalogue database is damaged."));
}

// The password must be non-empty; an empty one is refused with code 0 before the file is opened.
void checkCatalogueFile(const QString& path, const QString& password) {
    if (password.isEmpty())
        throw DbError(0, QStringLiteral("The database password is not set."));
    Connection connection;
    connection.open(path, password, Connection::OpenMode::ReadOnlyAsIs);
    // The structural check runs first, so a file that is not a catalogue is reported as such
    // before the longer integrity scan starts.
    verifyCatalogue(connection);
    quickCheck(connection);
}

} // namespace tome::catalogue
