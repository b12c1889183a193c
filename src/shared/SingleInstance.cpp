#include "SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tome {

namespace {

enum class Holder { Nobody, Live, Unknown };

// A running copy holds a lock of the system on its lock file for as long as
// it lives (QLockFile takes one); a file that no process locks was left by a
// copy that is gone, whatever it holds: a dead process number, nothing, or
// garbage. Testing takes a shared lock and drops it at once, so it never
// takes the file from its owner.
Holder holderOf(const QString& lockFile) {
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Holder::Nobody : Holder::Unknown;
    Holder holder = Holder::Nobody;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        holder = errno == EWOULDBLOCK ? Holder::Live : Holder::Unknown;
    ::close(fd); // also drops the shared lock
    return holder;
}

// Removes a lock file no copy holds. The file is removed only while this
// holds its lock and the name still leads to it: two copies that found the
// same file unowned never remove the one the first of them made in its
// place (both would run then): a copy locks its file as it makes it.
void removeUnowned(const QString& lockFile) {
    const QByteArray name = QFile::encodeName(lockFile);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        ::unlink(name.constData());
    ::close(fd);
}

} // namespace

SingleInstance::SingleInstance(const QString& lockFile)
    : lock_(std::make_unique<QLockFile>(lockFile)), file_(lockFile) {
    // A live copy keeps its lock fresh by holding it; any lock whose owner is
    // gone is stale at once.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire() {
    if (lock_->tryLock(0))
        return true;
    if (lock_->error() != QLockFile::LockFailedError || holderOf(file_) != Holder::Nobody)
        return false;
    // A starting copy creates its file a moment before it locks it: a file
    // that is still unlocked a little later has no owner.
    QThread::msleep(200);
    if (holderOf(file_) != Holder::Nobody)
        return false;
    removeUnowned(file_);
    return lock_->tryLock(0);
}

bool SingleInstance::isRunning(const QString& lockFile) {
    return holderOf(lockFile) != Holder::Nobody;
}

QString SingleInstance::defaultLockFile(const QString& programName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + programName + QStringLiteral(".lock");
}

} // namespace tome
