#include "db/CatalogueJournal.h"

#include "db/DbError.h"
#include "db/JournalPlayback.h"
#include "FileCopy.h"
#include "FolderSteps.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tome::catalogue {

namespace {

// The first eight bytes of every rollback journal that holds pages to put
// back.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

const QString kAsideMark = QStringLiteral("-journal.replaced-");

// Page 1 of a catalogue of either page size.
constexpr qint64 kMarkedBytes = 4096;

bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

QString journalPath(const QString& database) {
    return database + QStringLiteral("-journal");
}

namespace {

// The first 28 bytes of the journal when it is hot: the magic number, the
// record count, the checksum seed, the database's size before the change,
// the sector size and the page size.
bool hotHeader(const QString& database, unsigned char (&header)[28]) {
    const int fd =
        ::open(QFile::encodeName(journalPath(database)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t n = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    return n >= ssize_t(sizeof kJournalMagic) &&
           std::memcmp(header, kJournalMagic, sizeof kJournalMagic) == 0;
}

} // namespace

bool hasHotJournal(const QString& database) {
    unsigned char header[28] = {};
    return hotHeader(database, header);
}

int hotJournalPageSize(const QString& database) {
    unsigned char header[28] = {};
    if (!hotHeader(database, header))
        return 0;
    return int((quint32(header[24]) << 24) | (quint32(header[25]) << 16) |
               (quint32(header[26]) << 8) | quint32(header[27]));
}

JournalOwner hotJournalOwner(const QString& database) {
    return ownerOf(readPlayback(journalPath(database)), database);
}

JournalOwner ownerOf(const JournalPlayback& playback, const QString& database) {
    if (!playback.hot)
        return JournalOwner::NoHotJournal;
    QFile file(database);
    const QByteArray salt = file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
    if (!playback.accepted || playback.firstPageStarts.isEmpty() || salt.size() != 16)
        return JournalOwner::Unproven;
    for (const QByteArray& start : playback.firstPageStarts) {
        if (start != salt)
            return JournalOwner::AnotherCatalogue;
    }
    return JournalOwner::ThisCatalogue;
}

namespace {

// What tells one state of the catalogue file from another, kept by a copy:
// page 1, which every commit rewrites (the change counter, and SQLCipher's
// fresh random IV for each page it writes).
QString catalogueMark(const QString& database) {
    QFile file(database);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray firstPage = file.read(kMarkedBytes);
    if (firstPage.isEmpty())
        return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(firstPage, QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

QString asideJournalPath(const QString& database) {
    return database + kAsideMark + catalogueMark(database);
}

namespace {

QStringList namesIn(const QFileInfo& database, const QString& mark) {
    return QDir(database.absolutePath())
        .entryList({database.fileName() + mark + QLatin1Char('*')},
                   QDir::Files | QDir::Hidden | QDir::System);
}

QStringList asideJournals(const QFileInfo& database) {
    return namesIn(database, kAsideMark);
}

// Opens the file and takes its lock, unless a program holds it (a restore
// or a copy under way) or another settling has moved or removed it since it
// was listed: -1 then, and the file is not this settling's to touch.
int lockWhileNamed(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
        ::stat(file.constData(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether `name` is the one a restore gives the journal it moves aside
// (see asideJournalPath()), exactly and in the same letter case: the mark
// is catalogueMark()'s 32 lower-case hex digits, or nothing for a catalogue
// that could not be read.
bool isAsideJournalName(const QString& name, const QString& databaseName) {
    const QString prefix = databaseName + kAsideMark;
    if (!name.startsWith(prefix))
        return false;
    const QStringView mark = QStringView(name).sliced(prefix.size());
    const auto hexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    };
    return mark.isEmpty() || (mark.size() == 32 && std::all_of(mark.begin(), mark.end(), hexDigit));
}

} // namespace

bool restoreUnderWay(const QString& database) {
    const QFileInfo info(database);
    for (const QString& name : asideJournals(info)) {
        const QString path = info.absolutePath() + QLatin1Char('/') + name;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

void settleInterruptedRestore(const QString& database) {
    const QFileInfo info(database);
    const QString folder = info.absolutePath() + QLatin1Char('/');
    const QString prefix = info.fileName() + kAsideMark;
    bool changed = false;
    const auto syncChanges = qScopeGuard([&] {
        if (changed)
            foldersteps::syncFolderOf(database);
    });
    // Only the names a restore gives its files, letter for letter: any
    // other file here, however like them its name, is the user's.
    const QStringList names =
        QDir(info.absolutePath())
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    // A copy that a restore cut short had named but not yet put in place:
    // the catalogue is whole without it.
    for (const QString& name : names) {
        if (!isStagedCopyName(name, info.fileName()))
            continue;
        const int fd = lockWhileNamed(folder + name);
        if (fd < 0)
            continue;
        changed |= foldersteps::remove(folder + name) == 0;
        ::close(fd);
    }
    for (const QString& name : names) {
        if (!isAsideJournalName(name, info.fileName()))
            continue;
        const QString path = folder + name;
        const int fd = lockWhileNamed(path);
        if (fd < 0)
            continue;
        const auto closed = qScopeGuard([fd] { ::close(fd); });
        // The name tells the file the journal was moved away from, by its
        // first page, which every commit rewrites and every copy keeps.
        const QString mark = name.mid(prefix.size());
        const bool belongs = !mark.isEmpty() && mark == catalogueMark(database);
        if (belongs && exists(journalPath(database)))
            continue; // never put one journal over another; the name is harmless
        if (belongs) {
            // The restore ended before the new file took the catalogue's
            // place: the old catalogue may be half-changed, and this is the
            // journal that puts it right.
            if (foldersteps::rename(path, journalPath(database)) != 0)
                throw DbError(SQLITE_CANTOPEN,
                              QStringLiteral("The catalogue's journal cannot be put back."));
            // Durable before the journal is played back: were the rename
            // taken back after a part of the playback reached the disk, the
            // journal would no longer match the file and be dropped.
            changed = true;
            if (foldersteps::syncFolderOf(database) != 0)
                throw DbError(SQLITE_IOERR,
                              QStringLiteral("The catalogue's journal cannot be put back."));
            changed = false;
        } else {
            // It belonged to a catalogue that has been replaced.
            changed |= foldersteps::remove(path) == 0;
        }
    }
}

JournalHold::JournalHold(const QString& journal) {
    fd_ = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) {
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

JournalHold::~JournalHold() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace tome::catalogue
