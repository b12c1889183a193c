#pragma once

#include <optional>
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

// Starts a change of many books and leaves it unfinished, as a killed
// catalogue program would: the database file already holds part of the
// change and its rollback journal holds the pages it replaced. Runs in a
// child process that dies in the middle.
void interruptChange(const QString& database);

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

// What the catalogue program's real start made of an application folder,
// run in a process of its own. As another user, the program run is a copy
// in a SharedTempFolder; the folders given must be reachable by that user.
struct StartRun {
    int code = -1; // 0 running, 1 start-up error, 2 second copy
    QStringList boxes;
};
// A configuration folder given is the child's per-user settings store.
StartRun runStartup(const QString& appFolder, const QString& lockFile,
                    std::optional<uid_t> asUser = std::nullopt,
                    const QString& configHome = QString());

// Hands a folder and everything in it to another user.
void giveToUser(const QString& path, uid_t user);
