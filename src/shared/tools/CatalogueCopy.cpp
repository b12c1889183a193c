#include "tools/CatalogueCopy.h"

#include "FileCopy.h"

#include <cstdio>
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
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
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

void runCopyProbe() {
    if (copyProbe())
        copyProbe()();
}

} // namespace

void setCopyProbe(std::function<void()> probe) {
    copyProbe() = std::move(probe);
}

QString journalPath(const QString& database) {
    return database + QStringLiteral("-journal");
}

void backupCatalogue(const QString& database, const QString& backup, const BackupRetry& retry) {
    if (sameFile(database, backup))
        return;
    const QString journal = journalPath(database);
    for (int attempt = 1;; ++attempt) {
        if (!exists(journal)) {
            const FileState before = stateOf(database);
            StagedCopy copy(database, backup);
            runCopyProbe();
            if (retry.afterRead)
                retry.afterRead();
            const bool consistent = !exists(journal) && copy.size() == before.size &&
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

void restoreCatalogue(const QString& backup, const QString& database) {
    if (sameFile(backup, database))
        return;
    StagedCopy copy(backup, database);
    runCopyProbe();
    const QString journal = journalPath(database);
    // Moved aside rather than deleted, so that a replacement that fails can
    // give the old catalogue its journal back.
    const QString asideJournal = journal + QStringLiteral(".replaced");
    const bool hadJournal = exists(journal);
    if (hadJournal)
        renameOrThrow(journal, asideJournal);
    try {
        copy.commit();
    } catch (...) {
        if (hadJournal)
            std::rename(QFile::encodeName(asideJournal).constData(),
                        QFile::encodeName(journal).constData());
        throw;
    }
    if (hadJournal)
        QFile::remove(asideJournal); // left behind it is harmless: nothing reads that name
}

} // namespace tome::tools
