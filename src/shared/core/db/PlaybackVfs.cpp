/*
 * Registers a SQLite file layer whose main database files are read-only views. Each open holds
 * descriptors on the database and its journal and parses the journal through the held descriptor.
 * Each read is then answered from the journal's copy of a page when the journal has one, and from
 * the database otherwise. Writes and truncation fail, while locks and syncs do nothing. The view's
 * size is the journal's old page count times its page size. Every other file SQLite opens goes to
 * the default layer kept by startFileLayer. playbackUri registers the layer once and builds the
 * URI that selects it.
 */
#include "db/PlaybackVfs.h"

#include "db/CatalogueJournal.h"
#include "db/FileLayer.h"
#include "db/JournalPlayback.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <QFile>
#include <QUrl>
#include <sqlite3.h>
#include <unistd.h>

namespace tome::db {

namespace {

constexpr const char* kVfsName = "tome-playback";

sqlite3_vfs playbackVfs;

sqlite3_vfs* baseVfs() {
    return defaultLayerOf(playbackVfs);
}

// The database and its journal, each held open from the moment SQLite opens
// the view, so that what was read of the journal and what is read of its
// pages are one file.
struct View {
    // Descriptors are -1 until opened; pageSize, size and pageAt are copied from the journal's
    // playback when the open succeeds.
    int database = -1;
    int journal = -1;
    qint64 pageSize = 0;
    qint64 size = 0;
    QHash<quint32, qint64> pageAt;

    ~View() {
        if (database >= 0)
            ::close(database);
        if (journal >= 0)
            ::close(journal);
    }
};

// SQLite allocates the sqlite3_file at szOsFile bytes and passes it to every method; base comes
// first so that pointer can be cast to ViewFile to find the view.
struct ViewFile {
    sqlite3_file base;
    View* view;
};

View& viewOf(sqlite3_file* file) {
    return *reinterpret_cast<ViewFile*>(file)->view;
}

// Reads all it can; what lies past the end of the file reads as zeros, as a
// file grown by the playback does.
bool readFully(int fd, char* out, qint64 amount, qint64 offset) {
    // pread may return fewer bytes than asked, so the loop carries on from where it stopped; an
    // interrupted call is retried.
    while (amount > 0) {
        const ssize_t n = ::pread(fd, out, size_t(amount), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            std::memset(out, 0, size_t(amount));
            return true;
        }
        out += n;
        amount -= n;
        offset += n;
    }
    return true;
}

int closeView(sqlite3_file* file) {
    // Deleting the view closes both descriptors; nulling the pointer keeps a second close from
    // freeing it again.
    delete reinterpret_cast<ViewFile*>(file)->view;
    reinterpret_cast<ViewFile*>(file)->view = nullptr;
    return SQLITE_OK;
}

int readView(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    const View& view = viewOf(file);
    auto* out = static_cast<char*>(buffer);
    qint64 left = amount;
    qint64 at = offset;
    while (left > 0) {
        // A read past the view's size is zero-filled and reported as a short read, which SQLite
        // accepts from a file that ends early.
        if (at >= view.size) {
            std::memset(out, 0, size_t(left));
            return SQLITE_IOERR_SHORT_READ;
        }
        // Each step stays inside one page: with 4096-byte pages, offset 8200 is page 3, 8 bytes
        // in, so at most 4088 bytes are taken before moving on to page 4.
        const quint32 page = quint32(at / view.pageSize) + 1;
        const qint64 within = at % view.pageSize;
        const qint64 n = qMin(left, view.pageSize - within);
        const auto fromJournal = view.pageAt.constFind(page);
        // A journal page is read at its content's offset plus the position within the page; any
        // other page is read at the same offset in the database.
        const bool read = fromJournal != view.pageAt.cend()
                              ? readFully(view.journal, out, n, *fromJournal + within)
                              : readFully(view.database, out, n, at);
        if (!read)
            return SQLITE_IOERR_READ;
        out += n;
        left -= n;
        at += n;
    }
    return SQLITE_OK;
}

int refuseWrite(sqlite3_file*, const void*, int, sqlite3_int64) {
    return SQLITE_READONLY;
}

int refuseTruncate(sqlite3_file*, sqlite3_int64) {
    return SQLITE_READONLY;
}

int syncView(sqlite3_file*, int) {
    return SQLITE_OK;
}

int viewSize(sqlite3_file* file, sqlite3_int64* size) {
    *size = viewOf(file).size;
    return SQLITE_OK;
}

// Nothing is written and both files stay held open, so every lock is granted without taking one.
int noLock(sqlite3_file*, int) {
    return SQLITE_OK;
}

int noReservedLock(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}

// Declines every file control.
int noControl(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}

int sectorSize(sqlite3_file*) {
    return 4096;
}

int characteristics(sqlite3_file*) {
    // Tells SQLite the file never changes beneath it.
    return SQLITE_IOCAP_IMMUTABLE;
}

// Version 1 of the methods: the shared-memory and memory-map entries stay null.
const sqlite3_io_methods kViewMethods = {
    1,       closeView, readView,       refuseWrite, refuseTruncate, syncView,        viewSize,
    noLock,  noLock,    noReservedLock, noControl,   sectorSize,     characteristics, nullptr,
    nullptr, nullptr,   nullptr,        nullptr,     nullptr,
};

int openView(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // Only the main database goes through the view; journals, temporary files and opens with no
    // name go to the default layer.
    if (!(flags & SQLITE_OPEN_MAIN_DB) || !name)
        return baseVfs()->xOpen(baseVfs(), name, file, flags, outFlags);
    // Cleared first, so that a failed open leaves SQLite no methods to call on the file.
    file->pMethods = nullptr;
    if (flags & SQLITE_OPEN_READWRITE)
        return SQLITE_READONLY;
    auto* view = new (std::nothrow) View;
    if (!view)
        return SQLITE_NOMEM;
    const QString database = QFile::decodeName(name);
    // Both descriptors are taken before the journal is parsed, so a file put at either name
    // afterwards is not the one read.
    view->database = ::open(name, O_RDONLY | O_CLOEXEC);
    view->journal = ::open(QFile::encodeName(catalogue::journalPath(database)).constData(),
                           O_RDONLY | O_CLOEXEC);
    if (view->database < 0 || view->journal < 0) {
        delete view;
        return SQLITE_CANTOPEN;
    }
    // Read through the descriptor held: the pages are taken from the very
    // journal whose records were judged.
    const catalogue::JournalPlayback playback =
        catalogue::readPlayback(QStringLiteral("/proc/self/fd/") + QString::number(view->journal));
    // A journal without the magic number or with sizes SQLite rejects fails the open; one accepted
    // but stopped early still serves the pages read so far.
    if (!playback.accepted) {
        delete view;
        return SQLITE_CANTOPEN;
    }
    view->pageSize = playback.pageSize;
    // 10 old pages of 4096 bytes make a view of 40960 bytes, whatever the database file's own
    // length.
    view->size = qint64(playback.pagesBefore) * playback.pageSize;
    view->pageAt = playback.pageAt;
    auto* viewFile = reinterpret_cast<ViewFile*>(file);
    viewFile->view = view;
    file->pMethods = &kViewMethods;
    if (outFlags)
        *outFlags = SQLITE_OPEN_READONLY;
    return SQLITE_OK;
}

void registerVfs() {
    startFileLayer(playbackVfs, kVfsName);
    // The slot SQLite allocates must fit both the default layer's file, for opens passed on, and a
    // ViewFile.
    playbackVfs.szOsFile = qMax(baseVfs()->szOsFile, int(sizeof(ViewFile)));
    playbackVfs.xOpen = openView;
    sqlite3_vfs_register(&playbackVfs, 0);
}

} // namespace

QByteArray playbackUri(const QString& path) {
    static std::once_flag registered;
    std::call_once(registered, registerVfs);
    // Percent-encoding keeps '/' so the path reads as a path, while characters such as '?', '#'
    // and '%' cannot cut the URI short; immutable=1 keeps SQLite from locking the file.
    return "file:" + QUrl::toPercentEncoding(path, "/") + "?vfs=" + kVfsName + "&immutable=1";
}

} // namespace tome::db
