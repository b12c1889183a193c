#include "FileCopy.h"

#include "FolderSteps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tome {

namespace {

constexpr qint64 kChunk = 1 << 20;

[[noreturn]] void fail(const std::string& what) {
    throw FileCopyError(what + ": " + std::strerror(errno));
}

// Reads the file to its end, chunk by chunk. Reading until read() reports
// the end (rather than asking atEnd()) also copies pipes and other files
// that do not know their size in advance.
template <class Sink> void readAll(QFile& in, Sink&& sink) {
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), kChunk);
        if (n < 0)
            throw FileCopyError("The file to copy cannot be read: " +
                                in.errorString().toStdString());
        if (n == 0)
            return;
        sink(buffer.constData(), n);
    }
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
    QFile in(source);
    if (QFileInfo(source).isDir() || !in.open(QIODevice::ReadOnly))
        throw FileCopyError("The file to copy cannot be read: " + source.toStdString());
    // A file without a name until it is complete: a copy killed part-way
    // leaves nothing behind. Where the file system cannot do that, a named
    // file stands in.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode ? 0600 : 0666);
    if (fd_ < 0) {
        QByteArray name = QFile::encodeName(target) + ".stagedXXXXXX";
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
    // A constructor that throws runs no destructor: the file made so far
    // goes here, or each failed copy would keep a file open (and, where
    // the file has a name, leave it behind).
    try {
        if (::flock(fd_, LOCK_EX) != 0)
            fail("The copy cannot be written: " + target.toStdString());
        // The rights asked for are set before any byte is in the file.
        if (mode && ::fchmod(fd_, *mode) != 0)
            fail("The copy cannot be written: " + target.toStdString());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        readAll(in, [&](const char* data, qint64 n) {
            writeAll(fd_, data, n);
            hash.addData(QByteArrayView(data, n));
            size_ += n;
        });
        digest_ = hash.result();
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
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = QFile::encodeName(target_) + ".staged" + QByteArray::number(attempt);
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

void copyWholeFile(const QString& source, const QString& target) {
    StagedCopy copy(source, target, fileMode(source, 0600));
    copy.commit();
}

QByteArray fileDigest(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw FileCopyError("The file cannot be read: " + in.errorString().toStdString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    readAll(in, [&](const char* data, qint64 n) { hash.addData(QByteArrayView(data, n)); });
    return hash.result();
}

} // namespace tome
