#include "SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QFile>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tome {

namespace {

// Each attempt that fails the name check means another copy ended or
// started meanwhile; so many in a row mean something else keeps changing
// the file.
constexpr int kAttempts = 100;

LockError lockError(const QString& lockFile, const char* what, int error) {
    return LockError(std::string(what) + ": " + QFile::encodeName(lockFile).toStdString() + ": " +
                     std::strerror(error));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name still leads to the file open on fd.
bool nameLeadsTo(const QByteArray& name, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
           sameFile(held, named);
}

} // namespace

SingleInstance::SingleInstance(const QString& lockFile) : file_(lockFile) {}

SingleInstance::~SingleInstance() {
    release();
}

bool SingleInstance::tryAcquire() {
    if (fd_ >= 0)
        return true;
    const QByteArray name = QFile::encodeName(file_);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Reading is all a lock needs, so a copy may lock a file that
        // another user's copy left behind. Never through a link, and never
        // waiting on a pipe: the lock is a plain file where it is looked for.
        const int fd = ::open(name.constData(),
                              O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0)
            throw lockError(file_, "The lock file cannot be opened", errno);
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            throw lockError(file_, "The lock file is not a plain file", ENOTSUP);
        }
        // A copy of another user of the folder must at least be able to open
        // the file to see the lock, whatever this user's umask made of it.
        if (held.st_uid == ::geteuid() && (held.st_mode & 0444) != 0444)
            ::fchmod(fd, (held.st_mode & 07777) | 0444);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return false;
            throw lockError(file_, "The lock file cannot be locked", error);
        }
        // The copy that held the file may have ended between the open and
        // the lock, removing it, and a new copy may hold a new file under
        // the name: a lock on a file the name no longer leads to keeps no
        // one out.
        if (nameLeadsTo(name, fd)) {
            fd_ = fd;
            return true;
        }
        ::close(fd);
    }
    throw lockError(file_, "The lock file keeps changing", EAGAIN);
}

void SingleInstance::release() {
    if (fd_ < 0)
        return;
    // Removed while still held, so a copy that opened it meanwhile finds the
    // name gone once it has the lock, and starts again on a new file. A file
    // someone else put under the name is not this one's to remove.
    const QByteArray name = QFile::encodeName(file_);
    if (nameLeadsTo(name, fd_))
        ::unlink(name.constData());
    ::close(fd_);
    fd_ = -1;
}

// Takes a shared lock and drops it at once, so it never takes the file from
// its owner; a file that cannot be looked at may be held.
bool SingleInstance::isRunning(const QString& lockFile) {
    const int fd = ::open(QFile::encodeName(lockFile).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd); // also drops the shared lock
    return held;
}

} // namespace tome
