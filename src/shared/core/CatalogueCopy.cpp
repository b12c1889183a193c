#include "CatalogueCopy.h"

#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "FileCopy.h"
#include "FolderSteps.h"

#include <cstdio>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tome::tools {

namespace {

// What identifies one state of a file on disk: a write changes its time and
// a replacement its inode. A write on a file system whose times are coarse
// may keep both; the catalogue's first page tells that (see
// backupCatalogue()).
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileState& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileState stateOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        throw FileCopyError("The catalogue cannot be read: " + path.toStdString());
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void renameOrThrow(const QString& from, const QString& to) {
    if (foldersteps::rename(from, to) != 0)
        throw FileCopyError("The catalogue's journal cannot be moved: " + from.toStdString());
}

// Replacing a file by a copy of itself would give it a new inode under the
// same name: a catalogue program that has it open would go on writing to
// the old, nameless one and lose everything it saves afterwards.
bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::function<void()>& copyProbe() {
    static std::function<void()> probe;
    return probe;
}

std::function<void(qint64, qint64)>& blockProbe() {
    static std::function<void(qint64, qint64)> probe;
    return probe;
}

std::function<void()>& replaceProbe() {
    static std::function<void()> probe;
    return probe;
}

void run(const std::function<void()>& probe) {
    if (probe)
        probe();
}

// Each copied block: the tests' probe, and how far the copy has come.
void reportBlock(qint64 copied, qint64 total, const Progress& progress) {
    if (blockProbe())
        blockProbe()(copied, total);
    if (progress)
        progress(copied, total);
}

QString writeAheadLogPath(const QString& database) {
    return database + QStringLiteral("-wal");
}

// Every commit rewrites the catalogue's first page (SQLite counts the
// changes there, and each page is encrypted afresh whenever it is written).
// The first 4 KB hold it whatever the page size.
constexpr qint64 kFirstPage = 4096;

QByteArray firstPageOf(int fd) {
    QByteArray page(kFirstPage, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, page.data(), size_t(kFirstPage), 0);
    page.truncate(n < 0 ? 0 : n);
    return page;
}

// A copy that cannot fit would fill the disk before it failed.
void requireRoomFor(const QString& target, qint64 bytes) {
    struct statvfs disk {};
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    if (::statvfs(folder.constData(), &disk) == 0 &&
        qint64(disk.f_bavail) * qint64(disk.f_frsize) < bytes)
        throw FileCopyError("There is no room for the copy beside " + target.toStdString());
}

} // namespace

void setCopyProbe(std::function<void()> probe) {
    copyProbe() = std::move(probe);
}

void setBlockProbe(std::function<void(qint64, qint64)> probe) {
    blockProbe() = std::move(probe);
}

void setReplaceProbe(std::function<void()> probe) {
    replaceProbe() = std::move(probe);
}

void backupCatalogue(const QString& database, const QString& backup, const BackupRetry& retry,
                     const Progress& progress) {
    if (sameFile(database, backup))
        return;
    // While a restore holds the journal aside, the catalogue it replaces may
    // be half-changed; a restore cut short meanwhile leaves that journal to
    // be put back by the settling, after which it is a hot journal. Saves in
    // a write-ahead log are not in the file at all.
    const auto atRest = [&] {
        catalogue::settleInterruptedRestore(database);
        // Another catalogue's journal is never played back onto this one,
        // which is at rest beside it; a journal that may be its own is not.
        const catalogue::JournalOwner journal = catalogue::hotJournalOwner(database);
        return (journal == catalogue::JournalOwner::NoHotJournal ||
                journal == catalogue::JournalOwner::AnotherCatalogue) &&
               !catalogue::restoreUnderWay(database) &&
               QFileInfo(writeAheadLogPath(database)).size() == 0;
    };
    for (int attempt = 1;; ++attempt) {
        if (atRest()) {
            const FileState before = stateOf(database);
            const SourceFile source(database);
            QByteArray firstPage;
            bool changeUnderWay = false;
            const auto watch = [&](qint64 offset, QByteArrayView bytes) {
                reportBlock(offset + bytes.size(), before.size, progress);
                if (offset == 0) {
                    firstPage = bytes.first(qMin(bytes.size(), kFirstPage)).toByteArray();
                    // No change is being written now, so any that writes
                    // while the rest is read rewrites this first page after.
                    changeUnderWay = !atRest();
                }
            };
            // The backup holds the whole catalogue: it is no more readable
            // to others than the catalogue itself.
            StagedCopy copy(source, backup, fileMode(database, 0600), -1, watch);
            run(copyProbe());
            if (retry.afterRead)
                retry.afterRead();
            // The catalogue is read once: a change while it was read shows
            // in its state, in its journal, or in its first page.
            const bool consistent = !changeUnderWay && atRest() && copy.size() == before.size &&
                                    stateOf(database) == before &&
                                    firstPageOf(source.descriptor()) == firstPage;
            if (consistent) {
                copy.commit();
                return;
            }
        }
        if (attempt >= retry.attempts)
            throw CatalogueBusyError("The catalogue is being changed; no consistent copy of it "
                                     "could be taken.");
        if (retry.pause)
            retry.pause();
        else
            QThread::msleep(300);
    }
}

void restoreCatalogue(const QString& backup, const QString& database, const QString& password,
                      const Progress& progress) {
    if (sameFile(backup, database))
        return;
    if (password.isEmpty())
        throw DbError(0, QStringLiteral("The database password is not set."));
    catalogue::settleInterruptedRestore(database);
    const SourceFile source(backup);
    const qint64 size = source.size();
    {
        // Where it lies, before a byte is copied, and cheaply: page 1 and
        // the schema. A file full of zeros fails at page 1; a sound
        // catalogue with more behind it, at its own count of pages.
        Connection chosen;
        chosen.open(Connection::descriptorPath(source.descriptor()), password,
                    Connection::OpenMode::DescriptorAsIs);
        catalogue::verifyCatalogue(chosen);
        catalogue::verifyFileLength(chosen, size);
    }
    requireRoomFor(database, size);
    StagedCopy copy(source, database, fileMode(database, 0600), size,
                    [&](qint64 offset, QByteArrayView bytes) {
                        reportBlock(offset + bytes.size(), size, progress);
                    });
    run(copyProbe());
    if (copy.size() != size)
        throw FileCopyError("The backup file changed while it was read.");
    {
        // The copy itself is checked, so what was checked is what takes the
        // catalogue's place. Opening it for writing takes it out of
        // write-ahead mode, as the catalogue program would at its start.
        Connection staged;
        staged.open(Connection::descriptorPath(copy.descriptor()), password,
                    Connection::OpenMode::DescriptorOwned);
        catalogue::verifyCatalogue(staged);
        catalogue::verifyFileLength(staged, size);
        catalogue::integrityCheck(staged, [&] {
            if (progress)
                progress(0, 0);
        });
    }
    // Everything slow comes before the journal moves: from here to the
    // rename the old catalogue lies without it.
    copy.flush();
    const QString journal = journalPath(database);
    const QString asideJournal = catalogue::asideJournalPath(database);
    const bool hadJournal = exists(journal);
    std::optional<catalogue::JournalHold> hold;
    if (hadJournal) {
        hold.emplace(journal);
        renameOrThrow(journal, asideJournal);
    }
    try {
        // The journal's move reaches the disk before the new file's: were
        // only the second kept by a power loss, the old journal would lie
        // beside the restored file and be played back onto it.
        if (hadJournal && syncFolderOf(database) != 0)
            throw FileCopyError("The catalogue's journal cannot be moved: " +
                                journal.toStdString());
        run(replaceProbe());
        copy.commit();
    } catch (...) {
        if (hadJournal) {
            foldersteps::rename(asideJournal, journal);
            syncFolderOf(database);
        }
        throw;
    }
    if (hadJournal) {
        // Left behind, settleInterruptedRestore() removes it: it names the
        // replaced file.
        foldersteps::remove(asideJournal);
        syncFolderOf(database);
    }
}

} // namespace tome::tools
