#pragma once

#include <functional>
#include <optional>
#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <sys/types.h>

namespace tome {

class FileCopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file opened for reading that is known to be a regular file: a pipe, a
// device or a folder is refused without waiting on it (opening a pipe no
// one writes to would block for good, and a device such as /dev/zero never
// ends). What is read through it is that file, whatever its name comes to
// name meanwhile.
class SourceFile {
public:
    // Throws FileCopyError when the file cannot be opened or is not a
    // regular file.
    explicit SourceFile(const QString& path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    int descriptor() const { return fd_; }
    // The size when it was opened.
    qint64 size() const { return size_; }

private:
    int fd_ = -1;
    qint64 size_ = 0;
};

// Sees each block of a copy once it is written: where in the source it lay,
// and its bytes. May throw to stop the copy.
using CopyWatch = std::function<void(qint64 offset, QByteArrayView bytes)>;

// A whole-file copy written to a new file beside its target, but not yet in
// place: commit() renames it over the target. Until then the target is
// untouched, and a copy that is dropped, fails or is killed part-way leaves
// no partial file behind (a kill leaves at most the staged file, under a
// name nothing reads: the target's name and ".staged", which the
// catalogue's settling removes). The new file is locked while the copy
// lives, so that a settling passes over a copy under way.
class StagedCopy {
public:
    // Reads the whole source into the new file, which gets `mode` as its
    // access rights, or those of any new file (as the umask allows) when
    // none is given. Throws FileCopyError.
    StagedCopy(const QString& source, const QString& target,
               std::optional<mode_t> mode = std::nullopt);
    // The same from an open file, from its start; reads no more than
    // `limit` bytes (FileCopyError if there are more). Each byte is read
    // once: whatever is to be known of the copy, `watch` learns as it goes.
    StagedCopy(const SourceFile& source, const QString& target, std::optional<mode_t> mode,
               qint64 limit, const CopyWatch& watch = {});
    ~StagedCopy();
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;

    // The number of bytes copied.
    qint64 size() const { return size_; }
    // The new file, open for reading and writing, until it is in place.
    int descriptor() const { return fd_; }

    // Forces the new file's bytes to the disk. Throws FileCopyError.
    void flush();
    // Puts the copy in place of the target (flushing it first if that was
    // not done) and makes the rename durable. Throws FileCopyError; the old
    // target then stays as it was.
    void commit();

private:
    void create(const QString& target, std::optional<mode_t> mode);
    void copyFrom(int sourceFd, qint64 limit, const CopyWatch& watch);
    // Closes the new file and removes it if it has a name.
    void discard();

    int fd_ = -1;
    QString staged_; // the staged file's name, once it has one
    QString target_;
    qint64 size_ = 0;
    bool flushed_ = false;
};

// Whether `name` is one that a StagedCopy of the file `targetName` gives its
// new file in the target's folder, exactly and in the same letter case: the
// target's name, ".staged" and either the number of an attempt at naming it
// for the rename ("Data_Main.mdb.staged0") or, where the file system makes
// no nameless file, "~" and six letters or digits. Any other name is not a
// copy's.
bool isStagedCopyName(const QString& name, const QString& targetName);

// The access rights of a file, or `fallback` when it does not exist.
mode_t fileMode(const QString& path, mode_t fallback);

// Copies a whole file over its target through a StagedCopy, so a failure or
// a kill part-way leaves the old target whole. The copy gets the source's
// access rights. Throws FileCopyError.
void copyWholeFile(const QString& source, const QString& target);

// Makes a rename or removal in the folder of `path` durable. 0, or -1 with
// errno set.
int syncFolderOf(const QString& path);

} // namespace tome
