#pragma once

#include <memory>
#include <QByteArray>
#include <QString>
#include <stdexcept>

class QSaveFile;

namespace tome {

class FileCopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole-file copy written to a new file beside its target and flushed to
// disk, but not yet in place: commit() renames it over the target. Until
// then the target is untouched, and a copy that is dropped, fails or is
// killed part-way leaves no partial file behind.
class StagedCopy {
public:
    // Reads the whole source into the new file. Throws FileCopyError.
    StagedCopy(const QString& source, const QString& target);
    ~StagedCopy();
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;

    // SHA-256 and size of the bytes read from the source.
    QByteArray sourceDigest() const { return digest_; }
    qint64 size() const { return size_; }

    // Puts the copy in place of the target. Throws FileCopyError; the old
    // target then stays as it was.
    void commit();

private:
    std::unique_ptr<QSaveFile> out_;
    QString target_;
    QByteArray digest_;
    qint64 size_ = 0;
};

// Copies a whole file over its target through a StagedCopy, so a failure or
// a kill part-way leaves the old target whole. Throws FileCopyError.
void copyWholeFile(const QString& source, const QString& target);

// SHA-256 of a whole file. Throws FileCopyError when it cannot be read.
QByteArray fileDigest(const QString& path);

} // namespace tome
