#include "FileCopy.h"

#include "FolderSteps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tome {

namespace {

constexpr qint64 kChunk = 1 << 20;

// A staged file's name is its target's with this, and then the number of
// the attempt that named it or "~" and mkostemp()'s six letters or digits.
constexpr char kStagedMark[] = ".staged";
constexpr int kNamingAttempts = 100;
// The mark before them keeps a user's name such as "Data_Main.mdb.stagedBackup"
// from reading as one of these.
constexpr char kUniqueLetters[] = "~XXXXXX";

[[noreturn]] void fail(const std::string& what) {
    throw FileCopyError(what + ": " + std::strerror(errno));
}

void writeAll(int fd, const char* data, qint64 n) {
    while (n > 0) {
        const ssize_t written = ::write(fd, data, size_t(n));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("The copy cannot be written");
        }
        data += written;
        n -= written;
    }
}

} // namespace

SourceFile::SourceFile(const QString& path) {
    // Not blocking: a pipe with no writer would hold open() itself.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        fail("The file to copy cannot be read: " + path.toStdString());
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw FileCopyError("The file to copy is not a regular file: " + path.toStdString());
    }
    size_ = info.st_size;
    // A regular file is read as any other from here on.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

SourceFile::~SourceFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

int syncFolderOf(const QString& path) {
    return foldersteps::syncFolderOf(path);
}

mode_t fileMode(const QString& path, mode_t fallback) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return fallback;
    return info.st_mode & 07777;
}

StagedCopy::StagedCopy(const QString& source, const QString& target, std::optional<mode_t> mode)
    : target_(target) {
    // Blocking: a pipe is copied to its end as any other file.
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0 || QFileInfo(source).isDir()) {
        if (in >= 0)
            ::close(in);
        throw FileCopyError("The file to copy cannot be read: " + source.toStdString());
    }
    const auto closed = qScopeGuard([in] { ::close(in); });
    create(target, mode);
    copyFrom(in, -1, {});
}

StagedCopy::StagedCopy(const SourceFile& source, const QString& target, std::optional<mode_t> mode,
                       qint64 limit, const CopyWatch& watch)
    : target_(target) {
    if (::lseek(source.descriptor(), 0, SEEK_SET) != 0)
        fail("The file to copy cannot be read");
    create(target, mode);
    copyFrom(source.descriptor(), limit, watch);
}

void StagedCopy::create(const QString& target, std::optional<mode_t> mode) {
    // A file without a name until it is complete: a copy killed part-way
    // leaves nothing behind. Where the file system cannot do that, a named
    // file stands in.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode ? 0600 : 0666);
    if (fd_ < 0) {
        QByteArray name = QFile::encodeName(target) + kStagedMark + kUniqueLetters;
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0)
            fail("The copy cannot be written: " + target.toStdString());
        staged_ = QFile::decodeName(name);
        if (!mode) {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
    }
    // Held until the copy is in place: a settling meanwhile passes over a
    // copy under way instead of removing it.
    if (::flock(fd_, LOCK_EX) != 0) {
        const int error = errno;
        discard();
        errno = error;
        fail("The copy cannot be written: " + target.toStdString());
    }
    // The rights asked for are set before any byte is in the file.
    if (mode && ::fchmod(fd_, *mode) != 0) {
        const int error = errno;
        discard();
        errno = error;
        fail("The copy cannot be written: " + target.toStdString());
    }
}

void StagedCopy::copyFrom(int sourceFd, qint64 limit, const CopyWatch& watch) {
    // A constructor that throws runs no destructor: the file made so far
    // goes here, or each failed copy would keep a file open (and, where
    // the file has a name, leave it behind).
    try {
        QByteArray buffer(kChunk, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(sourceFd, buffer.data(), size_t(kChunk));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail("The file to copy cannot be read");
            }
            if (n == 0)
                return;
            if (limit >= 0 && size_ + n > limit)
                throw FileCopyError("The file to copy grew while it was read.");
            writeAll(fd_, buffer.constData(), n);
            if (watch)
                watch(size_, QByteArrayView(buffer.constData(), n));
            size_ += n;
        }
    } catch (...) {
        discard();
        throw;
    }
}

StagedCopy::~StagedCopy() {
    discard();
}

void StagedCopy::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!staged_.isEmpty())
        ::unlink(QFile::encodeName(staged_).constData());
    staged_.clear();
}

void StagedCopy::flush() {
    if (fd_ < 0)
        throw FileCopyError("The copy is already in place.");
    if (foldersteps::layer().syncFile(fd_) != 0)
        fail("The copy cannot be written");
    flushed_ = true;
}

void StagedCopy::commit() {
    if (!flushed_)
        flush();
    if (staged_.isEmpty()) {
        // The nameless file gets a name beside the target for the rename.
        QByteArray name;
        for (int attempt = 0; attempt < kNamingAttempts; ++attempt) {
            name = QFile::encodeName(target_) + kStagedMark + QByteArray::number(attempt);
            if (foldersteps::layer().name(fd_, name.constData()) == 0) {
                staged_ = QFile::decodeName(name);
                break;
            }
            if (errno != EEXIST)
                fail("The copy cannot be put in place of " + target_.toStdString());
        }
        if (staged_.isEmpty())
            fail("The copy cannot be put in place of " + target_.toStdString());
    }
    if (foldersteps::rename(staged_, target_) != 0)
        fail("The copy cannot be put in place of " + target_.toStdString());
    staged_.clear();
    // Held until it is in place: a settling meanwhile would remove it.
    ::close(fd_);
    fd_ = -1;
    syncFolderOf(target_);
}

bool isStagedCopyName(const QString& name, const QString& targetName) {
    const QString prefix = targetName + QLatin1String(kStagedMark);
    if (!name.startsWith(prefix))
        return false;
    const QStringView rest = QStringView(name).sliced(prefix.size());
    bool isNumber = false;
    const int attempt = rest.toInt(&isNumber);
    if (isNumber && attempt >= 0 && attempt < kNamingAttempts && rest == QString::number(attempt))
        return true;
    const auto uniqueLetter = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    return rest.size() == qsizetype(sizeof kUniqueLetters - 1) && rest.front() == u'~' &&
           std::all_of(rest.begin() + 1, rest.end(), uniqueLetter);
}

void copyWholeFile(const QString& source, const QString& target) {
    StagedCopy copy(source, target, fileMode(source, 0600));
    copy.commit();
}

} // namespace tome
