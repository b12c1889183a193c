/*
 * Sends each change to the catalogue's folder through one Layer: the one setLayer() put in place,
 * else a static default that calls the system directly. The free functions turn Qt paths into
 * local bytes and ask layer() anew at each call.
 */
#include "FolderSteps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace tome::foldersteps {

namespace {

Layer& systemLayer() {
    static Layer own;
    return own;
}

Layer* g_layer = nullptr;

} // namespace

int Layer::rename(const char* from, const char* to) {
    return std::rename(from, to);
}

int Layer::name(int fd, const char* name) {
    // With AT_SYMLINK_FOLLOW, linkat() follows this /proc link to the open file itself, so a file
    // opened with no name gets one; EEXIST when the name is taken.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name, AT_SYMLINK_FOLLOW);
}

int Layer::remove(const char* path) {
    return ::unlink(path);
}

int Layer::syncFile(int fd) {
    return ::fsync(fd);
}

int Layer::syncFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int rc = ::fsync(fd);
    // Kept across close(), so a failed fsync() reports its own error.
    const int error = errno;
    ::close(fd);
    errno = error;
    return rc;
}

Layer& layer() {
    return g_layer ? *g_layer : systemLayer();
}

// Only the pointer is kept: the layer must outlive every step taken while it is set.
void setLayer(Layer* replacement) {
    g_layer = replacement;
}

int rename(const QString& from, const QString& to) {
    return layer().rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

int remove(const QString& path) {
    return layer().remove(QFile::encodeName(path).constData());
}

int syncFolderOf(const QString& path) {
    return layer().syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()).constData());
}

} // namespace tome::foldersteps
