#include "db/CatalogueJournal.h"

#include "db/DbError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

bool inodeOf(const QString& path, ino_t& inode) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    inode = info.st_ino;
    return true;
}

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

QString asideJournalPath(const QString& database) {
    ino_t inode = 0;
    inodeOf(database, inode);
    return database + kAsideMark + QString::number(quint64(inode));
}

namespace {

QStringList asideJournals(const QFileInfo& database) {
    return QDir(database.absolutePath())
        .entryList({database.fileName() + kAsideMark + QLatin1Char('*')},
                   QDir::Files | QDir::Hidden | QDir::System);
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
    const QString prefix = info.fileName() + kAsideMark;
    const QStringList aside = asideJournals(info);
    for (const QString& name : aside) {
        const QString path = info.absolutePath() + QLatin1Char('/') + name;
        const QByteArray file = QFile::encodeName(path);
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // settled meanwhile by another program
        const auto closed = qScopeGuard([fd] { ::close(fd); });
        // Held by a restore under way, or moved by another settling since it
        // was listed: not this one's to touch.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
            ::stat(file.constData(), &named) != 0 || held.st_dev != named.st_dev ||
            held.st_ino != named.st_ino)
            continue;
        ino_t current = 0;
        const bool haveCatalogue = inodeOf(database, current);
        bool ok = false;
        const quint64 inode = name.mid(prefix.size()).toULongLong(&ok);
        const bool belongs = ok && haveCatalogue && inode == quint64(current);
        if (belongs && exists(journalPath(database)))
            continue; // never put one journal over another; the name is harmless
        if (belongs) {
            // The restore ended before the new file took the catalogue's
            // place: the old catalogue may be half-changed, and this is the
            // journal that puts it right.
            if (std::rename(file.constData(),
                            QFile::encodeName(journalPath(database)).constData()) != 0)
                throw DbError(SQLITE_CANTOPEN,
                              QStringLiteral("The catalogue's journal cannot be put back."));
        } else {
            // It belonged to a catalogue that has been replaced.
            ::unlink(file.constData());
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
