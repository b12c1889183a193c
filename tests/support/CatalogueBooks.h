#pragma once

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/types.h>

// Catalogue contents for tests that need a catalogue with a history.

// Adds `count` books numbered from `first`, each with a long description so
// that a few of them fill many pages. Committed as one transaction.
void addBooks(const QString& database, int first, int count);

// Number of books, read through a fresh connection (which also rolls back a
// change that was interrupted, as the catalogue program's start would).
int bookCount(const QString& database);

// Starts a change of many books and leaves it unfinished, as a catalogue
// program killed in the middle of its commit would: the database file
// already holds part of the change and its rollback journal holds the pages
// it replaced, page 1 among them. Runs in a child process that dies in the
// middle. With `firstPageJournaled` false the change writes pages before
// page 1 is in the journal, as only another program's change can.
void interruptChange(const QString& database, bool firstPageJournaled = true);

// Leaves a change of many books unfinished as the sqlcipher shell does when
// it is killed in the middle of a transaction too large for its page cache:
// it writes pages into the catalogue before its commit, and page 1 (the
// catalogue grows) is in its journal. False when there is no shell.
bool leaveShellJournal(const QString& database);

// The journal that interruptChange() leaves beside another catalogue (made
// with the same password) of `books` books.
QByteArray anotherCataloguesJournal(int books);

// The page records of a hot journal's first segment: where each starts in
// the journal's bytes and which page it holds.
struct JournalRecord {
    qsizetype at;
    quint32 page;
};
QList<JournalRecord> journalRecords(const QByteArray& journal);
// Changes a byte of the record's page that its checksum counts, as a write
// that a power loss cut short leaves it.
void tearRecord(QByteArray& journal, const JournalRecord& record);

// A fresh folder straight under /tmp that every user may pass through, for
// what a test hands to another user: the test's own temporary folder
// ($TMPDIR) and the build tree may lie where only their owner can enter.
class SharedTempFolder {
public:
    SharedTempFolder();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// The start-up probe as `user` can run it: the program itself for this
// user; for another, a copy in a SharedTempFolder (the probe is linked only
// to the system's libraries, so a copy runs from anywhere).
class StartupProbe {
public:
    explicit StartupProbe(std::optional<uid_t> user);
    QString path() const { return path_; }

private:
    std::optional<SharedTempFolder> folder_;
    QString path_;
};

// What the catalogue program's real start made of an application folder,
// run in a process of its own. As another user, the program run is a copy
// in a SharedTempFolder; the folders given must be reachable by that user.
struct StartRun {
    int code = -1; // 0 running, 1 start-up error, 2 second copy
    QStringList boxes;
    QString log; // what it wrote to the standard error stream
};
// Without a lock file the child takes the program's own lock in the folder.
// A configuration folder given is the child's per-user settings store.
StartRun runStartup(const QString& appFolder, const QString& lockFile,
                    std::optional<uid_t> asUser = std::nullopt,
                    const QString& configHome = QString());

// Hands a folder and everything in it to another user.
void giveToUser(const QString& path, uid_t user);

// A copy of the catalogue torn the way a copy taken during a rename of book
// 30 would be: its table's page from after the rename, its name index's
// page from before. Every page is sound on its own, so it passes SQLite's
// quick_check; only integrity_check, which compares indexes with their
// tables, finds it damaged. The catalogue must hold book 30; it is renamed.
QByteArray tornIndexCopy(const QString& database);

// Gives a table of the catalogue one more column, made from `definition`
// ("Extra TEXT NOT NULL"). The table is made anew: SQLite adds no column
// that may not be null without a default to a table.
void addColumn(const QString& database, const QString& table, const QString& definition);

// Puts something that is not an ordinary table, with the same name and
// columns, in place of a table of the catalogue: a view of its rows (kept
// in a table of another name, so that the view shows them, the counter row
// among them), or an FTS4 virtual table.
enum class TableStandIn { View, VirtualTable };
void replaceTable(const QString& database, const QString& table, TableStandIn standIn);

// Puts a catalogue into write-ahead mode, as the sqlcipher shell would: the
// programs' own connections never do.
void setWriteAheadMode(const QString& database);

// The journal mode a catalogue's header asks for ("delete", "wal"), read
// without changing the file.
QString journalModeOf(const QString& database);

// SQLite's quick_check of a file as it lies ("ok" when sound).
QString quickCheckOf(const QString& database);
