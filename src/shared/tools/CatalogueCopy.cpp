#include "tools/CatalogueCopy.h"

#include "db/CatalogueSchema.h"
#include "FileCopy.h"
#include "FolderSteps.h"

#include <cstdio>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sys/stat.h>

namespace tome::tools {

namespace {

// What identifies one state of a file on disk: a write changes its time and
// a replacement its inode. The content digest of the copy, compared with the
// file's afterwards, catches a write that kept both.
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

std::function<void()>& replaceProbe() {
    static std::function<void()> probe;
    return probe;
}

void run(const std::function<void()>& probe) {
    if (probe)
        probe();
}

} // namespace

void setCopyProbe(std::function<void()> probe) {
    copyProbe() = std::move(probe);
}

void setReplaceProbe(std::function<void()> probe) {
    replaceProbe() = std::move(probe);
}

void backupCatalogue(const QString& database, const QString& backup, const BackupRetry& retry) {
    if (sameFile(database, backup))
        return;
    // While a restore holds the journal aside, the catalogue it replaces may
    // be half-changed; a restore cut short meanwhile leaves that journal to
    // be put back by the settling, after which it is a hot journal.
    const auto atRest = [&] {
        catalogue::settleInterruptedRestore(database);
        // Another catalogue's journal is never played back onto this one,
        // which is at rest beside it; a journal that may be its own is not.
        const catalogue::JournalOwner journal = catalogue::hotJournalOwner(database);
        return (journal == catalogue::JournalOwner::NoHotJournal ||
                journal == catalogue::JournalOwner::AnotherCatalogue) &&
               !catalogue::restoreUnderWay(database);
    };
    for (int attempt = 1;; ++attempt) {
        if (atRest()) {
            const FileState before = stateOf(database);
            // The backup holds the whole catalogue: it is no more readable
            // to others than the catalogue itself.
            StagedCopy copy(database, backup, fileMode(database, 0600));
            run(copyProbe());
            if (retry.afterRead)
                retry.afterRead();
            const bool consistent = atRest() && copy.size() == before.size &&
                                    stateOf(database) == before &&
                                    fileDigest(database) == copy.sourceDigest();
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

void restoreCatalogue(const QString& backup, const QString& database, const QString& password) {
    if (sameFile(backup, database))
        return;
    catalogue::settleInterruptedRestore(database);
    StagedCopy copy(backup, database, fileMode(database, 0600));
    run(copyProbe());
    // A file that is no sound catalogue would leave no catalogue at all. The
    // check reads the backup as it lies; its digest afterwards ties what was
    // checked to what was copied.
    catalogue::checkCatalogueFile(backup, password);
    if (fileDigest(backup) != copy.sourceDigest())
        throw FileCopyError("The backup file changed while it was read.");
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
