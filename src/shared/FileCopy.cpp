#include "FileCopy.h"

#include <fcntl.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <unistd.h>

namespace tome {

namespace {

constexpr qint64 kChunk = 1 << 20;

[[noreturn]] void fail(const char* what, const QFileDevice& file) {
    throw FileCopyError(std::string(what) + file.errorString().toStdString());
}

// Reads the file to its end, chunk by chunk. Reading until read() reports
// the end (rather than asking atEnd()) also copies pipes and other files
// that do not know their size in advance.
template <class Sink> void readAll(QFile& in, Sink&& sink) {
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), kChunk);
        if (n < 0)
            fail("The file to copy cannot be read: ", in);
        if (n == 0)
            return;
        sink(buffer.constData(), n);
    }
}

// The rename that put a file in place is only durable once its folder has
// reached the disk too.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

StagedCopy::StagedCopy(const QString& source, const QString& target)
    : out_(std::make_unique<QSaveFile>(target)), target_(target) {
    QFile in(source);
    if (QFileInfo(source).isDir() || !in.open(QIODevice::ReadOnly))
        throw FileCopyError("The file to copy cannot be read: " + source.toStdString());
    if (!out_->open(QIODevice::WriteOnly))
        fail("The copy cannot be written: ", *out_);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    readAll(in, [&](const char* data, qint64 n) {
        if (out_->write(data, n) != n) {
            const std::string reason = out_->errorString().toStdString();
            out_->cancelWriting();
            throw FileCopyError("The copy cannot be written: " + reason);
        }
        hash.addData(QByteArrayView(data, n));
        size_ += n;
    });
    digest_ = hash.result();
}

StagedCopy::~StagedCopy() = default; // an uncommitted QSaveFile removes its new file

void StagedCopy::commit() {
    // commit() flushes the new file to disk before it takes the target's name.
    if (!out_->commit())
        fail("The copy cannot be written: ", *out_);
    syncFolderOf(target_);
}

void copyWholeFile(const QString& source, const QString& target) {
    StagedCopy copy(source, target);
    copy.commit();
}

QByteArray fileDigest(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        fail("The file cannot be read: ", in);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    readAll(in, [&](const char* data, qint64 n) { hash.addData(QByteArrayView(data, n)); });
    return hash.result();
}

} // namespace tome
