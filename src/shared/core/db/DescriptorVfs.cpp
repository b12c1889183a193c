#include "db/DescriptorVfs.h"

#include "db/FileLayer.h"

#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace tome::db {

namespace {

constexpr const char* kVfsName = "tome-descriptor";
constexpr const char* kPrefix = "/proc/self/fd/";

sqlite3_vfs descriptorVfs;

sqlite3_vfs* baseVfs() {
    return defaultLayerOf(descriptorVfs);
}

bool isDescriptorPath(const char* name) {
    return name && std::strncmp(name, kPrefix, std::strlen(kPrefix)) == 0;
}

// "/proc/self/fd/7-journal", "/proc/self/fd/7-wal": the file beside the
// database that SQLite would make, which /proc cannot hold.
bool isBesideDescriptor(const char* name) {
    return isDescriptorPath(name) && std::strchr(name + std::strlen(kPrefix), '-');
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* base = baseVfs();
    if (!isBesideDescriptor(name))
        return base->xOpen(base, name, file, flags, outFlags);
    // Opened as a temporary journal: the unix layer would otherwise derive
    // the database's name from the journal's to copy its access rights.
    constexpr int kinds = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TRANSIENT_DB |
                          SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_TEMP_JOURNAL |
                          SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_MASTER_JOURNAL | SQLITE_OPEN_WAL;
    const int anonymous = (flags & ~kinds & ~SQLITE_OPEN_READONLY) | SQLITE_OPEN_TEMP_JOURNAL |
                          SQLITE_OPEN_DELETEONCLOSE | SQLITE_OPEN_CREATE | SQLITE_OPEN_READWRITE;
    return base->xOpen(base, nullptr, file, anonymous, outFlags);
}

int deleteFile(sqlite3_vfs*, const char* name, int syncDir) {
    if (isBesideDescriptor(name))
        return SQLITE_OK; // an anonymous file goes when it is closed
    return baseVfs()->xDelete(baseVfs(), name, syncDir);
}

int checkAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    if (isBesideDescriptor(name)) {
        *result = 0;
        return SQLITE_OK;
    }
    return baseVfs()->xAccess(baseVfs(), name, flags, result);
}

// The unix layer follows symbolic links, and /proc/self/fd/N of a file with
// no name leads nowhere.
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    if (!isDescriptorPath(name))
        return baseVfs()->xFullPathname(baseVfs(), name, size, out);
    if (int(std::strlen(name)) >= size)
        return SQLITE_CANTOPEN;
    std::strcpy(out, name);
    return SQLITE_OK;
}

void registerVfs() {
    startFileLayer(descriptorVfs, kVfsName);
    descriptorVfs.xOpen = openFile;
    descriptorVfs.xDelete = deleteFile;
    descriptorVfs.xAccess = checkAccess;
    descriptorVfs.xFullPathname = fullPathname;
    sqlite3_vfs_register(&descriptorVfs, 0);
}

} // namespace

QByteArray descriptorUri(int fd, bool asItLies) {
    static std::once_flag registered;
    std::call_once(registered, registerVfs);
    QByteArray uri = "file:" + QByteArray(kPrefix) + QByteArray::number(fd) + "?vfs=" + kVfsName;
    if (asItLies)
        uri += "&immutable=1";
    return uri;
}

} // namespace tome::db
