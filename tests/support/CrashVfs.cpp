/*
 * A SQLite VFS shim and a folder-step layer that end the process at a chosen operation, to test
 * what survives a crash. install() registers 'crashvfs' as the default around the real VFS, and
 * arm() picks the operation and the kind of end: kill, torn write or power loss. Under power loss,
 * writes, truncations, deletes and name changes are recorded, so that crashNow() can put files and
 * names back to their last sync before exiting with kCrashExit. With the crash point at 0 nothing
 * ends; the run only counts operations and notes how many folder steps were pending at each.
 */
#include "CrashVfs.h"

#include "FolderSteps.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace crashvfs {

namespace {

// g_real is the wrapped VFS; g_vfs and g_methods are its copies with the shim's functions swapped
// in.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// The process ends before the operation at which g_count reaches g_crashAt. g_reached is a bit
// mask of the pending folder steps that a power loss lets reach the disk.
bool g_armed = false;
long g_count = 0;
long g_crashAt = 0;
Crash g_how = Crash::Kill;
unsigned g_reached = 0;
// One entry per operation counted in a counting run: the number of folder steps pending at that
// point.
std::vector<int> g_pendingAt;

void realizeFolderAfterPowerLoss();
int pendingFolderStepCount();

// What a power loss would take back: for each file the bytes that unsynced
// writes replaced and the size it had at its last sync, and the contents of
// files whose removal is not yet durable.
struct Undo {
    // syncedSize is -1 until first needed. `replaced` holds (offset, old bytes) pairs in the order
    // they were overwritten.
    sqlite3_int64 syncedSize = -1;
    std::vector<std::pair<sqlite3_int64, std::string>> replaced;
};
std::map<std::string, Undo> g_undo;
std::map<std::string, std::string> g_pendingDeletes;

struct ShimFile {
    sqlite3_file base;
    std::string* path; // null for SQLite's own temporary files
    bool syncsFolder;  // a new journal: its first sync also syncs the folder
    // The real VFS's file object lies right after the shim in the same block; install() sizes
    // szOsFile for both.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

std::string readAllOf(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, size_t(n));
    ::close(fd);
    return bytes;
}

void writeAllTo(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
}

// The file as the disk holds it after a power loss.
std::string durableContent(const std::string& path, std::string bytes) {
    const auto it = g_undo.find(path);
    if (it == g_undo.end())
        return bytes;
    // Undone newest first, so the oldest bytes at an offset win: 'x' overwritten by A and then by
    // B comes back as 'x'. The file is then cut or zero-extended to its size at the last sync.
    for (auto r = it->second.replaced.rbegin(); r != it->second.replaced.rend(); ++r) {
        if (bytes.size() < size_t(r->first) + r->second.size())
            bytes.resize(size_t(r->first) + r->second.size(), '\0');
        bytes.replace(size_t(r->first), r->second.size(), r->second);
    }
    if (it->second.syncedSize >= 0)
        bytes.resize(size_t(it->second.syncedSize), '\0');
    return bytes;
}

[[noreturn]] void crashNow() {
    if (g_how == Crash::PowerLoss) {
        // Only files still present are rewritten; removed ones come back from g_pendingDeletes.
        for (const auto& [path, undo] : g_undo) {
            if (::access(path.c_str(), F_OK) == 0)
                writeAllTo(path, durableContent(path, readAllOf(path)));
        }
        for (const auto& [path, bytes] : g_pendingDeletes)
            writeAllTo(path, bytes);
        realizeFolderAfterPowerLoss();
    }
    ::_exit(kCrashExit);
}

// Counts an operation; true when the process is to end before it.
bool crashesHere() {
    if (!g_armed)
        return false;
    ++g_count;
    // In a counting run nothing ends; each operation instead records the number of pending folder
    // steps.
    if (g_crashAt == 0)
        g_pendingAt.push_back(pendingFolderStepCount());
    return g_crashAt > 0 && g_count == g_crashAt;
}

void noteSyncedSize(ShimFile* file) {
    Undo& undo = g_undo[*file->path];
    // Only the first change after a sync records the size, because that size is the durable one.
    if (undo.syncedSize < 0) {
        sqlite3_int64 size = 0;
        file->real()->pMethods->xFileSize(file->real(), &size);
        undo.syncedSize = size;
    }
}

void keepReplaced(ShimFile* file, sqlite3_int64 offset, sqlite3_int64 length) {
    noteSyncedSize(file);
    sqlite3_int64 size = 0;
    file->real()->pMethods->xFileSize(file->real(), &size);
    // Bytes past the current end held nothing, so only the overlapping part is saved: with a size
    // of 4096, a 1024-byte write at 3584 saves 512 bytes.
    if (offset >= size)
        return;
    const sqlite3_int64 n = std::min(length, size - offset);
    std::string old(size_t(n), '\0');
    file->real()->pMethods->xRead(file->real(), old.data(), int(n), offset);
    g_undo[*file->path].replaced.emplace_back(offset, std::move(old));
}

int shimClose(sqlite3_file* f) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    const int rc = file->real()->pMethods->xClose(file->real());
    // The path was allocated in shimOpen, and the shim owns it.
    delete file->path;
    file->path = nullptr;
    return rc;
}

int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    return file->real()->pMethods->xRead(file->real(), buffer, amount, offset);
}

int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    if (file->path) {
        if (crashesHere()) {
            // A torn write lands only the first half of its bytes before the process ends.
            if (g_how == Crash::TornWrite && amount > 1)
                file->real()->pMethods->xWrite(file->real(), buffer, amount / 2, offset);
            crashNow();
        }
        if (g_armed && g_how == Crash::PowerLoss)
            keepReplaced(file, offset, amount);
    }
    return file->real()->pMethods->xWrite(file->real(), buffer, amount, offset);
}

int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    if (file->path) {
        if (crashesHere())
            crashNow();
        if (g_armed && g_how == Crash::PowerLoss)
            keepReplaced(file, size, (sqlite3_int64(1) << 40));
    }
    return file->real()->pMethods->xTruncate(file->real(), size);
}

int shimSync(sqlite3_file* f, int flags) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    if (file->path && crashesHere())
        crashNow();
    const int rc = file->real()->pMethods->xSync(file->real(), flags);
    // A successful sync makes everything so far durable: there is nothing left to undo, the
    // current size becomes the synced size, and the file is no longer a pending delete.
    if (file->path && rc == SQLITE_OK) {
        Undo& undo = g_undo[*file->path];
        undo.replaced.clear();
        sqlite3_int64 size = 0;
        file->real()->pMethods->xFileSize(file->real(), &size);
        undo.syncedSize = size;
        g_pendingDeletes.erase(*file->path);
        if (file->syncsFolder) {
            // The platform layer syncs a new journal's folder with its first
            // sync: every removal in that folder is durable from here on.
            g_pendingDeletes.clear();
            file->syncsFolder = false;
        }
    }
    return rc;
}

int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    return file->real()->pMethods->xFileSize(file->real(), size);
}
int shimLock(sqlite3_file* f, int level) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    return file->real()->pMethods->xLock(file->real(), level);
}
int shimUnlock(sqlite3_file* f, int level) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    return file->real()->pMethods->xUnlock(file->real(), level);
}
int shimCheckReserved(sqlite3_file* f, int* out) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    return file->real()->pMethods->xCheckReservedLock(file->real(), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    return file->real()->pMethods->xFileControl(file->real(), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    return file->real()->pMethods->xSectorSize(file->real());
}
int shimDeviceCharacteristics(sqlite3_file* f) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    return file->real()->pMethods->xDeviceCharacteristics(file->real());
}

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    file->path = nullptr;
    file->syncsFolder = false;
    // The real file is opened into the space right after the shim's own fields.
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    // When the real open leaves no methods, pMethods must stay null as well, or SQLite would call
    // xClose on it.
    if (file->real()->pMethods == nullptr) {
        f->pMethods = nullptr;
        return rc;
    }
    f->pMethods = &g_methods;
    // Only the main database and its rollback journal are tracked; other files, given no path,
    // pass through without being counted.
    if (name != nullptr && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) != 0) {
        file->path = new std::string(name);
        file->syncsFolder =
            (flags & SQLITE_OPEN_CREATE) != 0 && (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    }
    return rc;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    const std::string path(name);
    if (crashesHere())
        crashNow();
    if (g_armed && g_how == Crash::PowerLoss) {
        // A delete that syncs the folder makes every earlier removal durable. Otherwise the file's
        // durable contents are saved, so that a power loss writes them back.
        if (syncFolder)
            g_pendingDeletes.clear();
        else
            g_pendingDeletes[path] = durableContent(path, readAllOf(path));
        g_undo.erase(path);
    }
    return g_real->xDelete(g_real, name, syncFolder);
}

// The folder as the disk holds it. A name maps to the file (by inode) it
// leads to; 0 is no file. Each step's changes of names wait in `pending`
// until a folder sync makes them durable.
struct FolderModel {
    // `keep` is a folder of hard links named by inode, holding every file any name has led to.
    std::string keep;
    std::map<std::string, ino_t> durable;
    // One entry per folder step: the names it changed and the inode each now leads to.
    std::vector<std::vector<std::pair<std::string, ino_t>>> pending;
    std::set<ino_t> syncedBytes; // files whose bytes are on the disk
};
FolderModel* g_folder = nullptr;

int pendingFolderStepCount() {
    return g_folder ? int(g_folder->pending.size()) : 0;
}

std::string keptName(ino_t inode) {
    return g_folder->keep + "/" + std::to_string(inode);
}

// A second name for the file, so that a name taken away can come back.
void keepFile(const char* path, ino_t inode) {
    ::link(path, keptName(inode).c_str()); // EEXIST: kept already
}

ino_t inodeAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The first time a step touches a name, what it leads to is on the disk:
// the files were there before the layer counted anything.
void noteName(const std::string& path) {
    if (g_folder->durable.count(path) != 0)
        return;
    const ino_t inode = inodeAt(path);
    g_folder->durable[path] = inode;
    if (inode != 0) {
        keepFile(path.c_str(), inode);
        g_folder->syncedBytes.insert(inode);
    }
}

ino_t inodeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? info.st_ino : 0;
}

void realizeFolderAfterPowerLoss() {
    if (!g_folder)
        return;
    std::map<std::string, ino_t> disk = g_folder->durable;
    for (size_t i = 0; i < g_folder->pending.size(); ++i) {
        // Bit i of g_reached decides whether step i's changes reached the disk, and steps from 32
        // on never do: with reached 0b101, steps 0 and 2 are applied.
        if (i < 32 && (g_reached & (1u << i)) != 0) {
            for (const auto& [name, inode] : g_folder->pending[i])
                disk[name] = inode;
        }
    }
    for (const auto& [name, inode] : disk) {
        // Each name leading elsewhere than in the chosen state is removed and relinked from the
        // kept copy. A file whose bytes were never synced is emptied.
        if (inodeAt(name) != inode) {
            ::unlink(name.c_str());
            if (inode != 0)
                ::link(keptName(inode).c_str(), name.c_str());
        }
        if (inode != 0 && g_folder->syncedBytes.count(inode) == 0)
            ::truncate(name.c_str(), 0);
    }
}

class FolderLayer : public tome::foldersteps::Layer {
public:
    int rename(const char* from, const char* to) override {
        // step() runs first, so a crash at this operation leaves the rename undone.
        step();
        noteName(from);
        noteName(to);
        const ino_t moved = inodeAt(from);
        const int rc = Layer::rename(from, to);
        // A rename is two name changes: the target now leads to the moved file and the source
        // leads to nothing.
        if (rc == 0)
            g_folder->pending.push_back({{to, moved}, {from, 0}});
        return rc;
    }
    int name(int fd, const char* name) override {
        step();
        noteName(name);
        const int rc = Layer::name(fd, name);
        if (rc == 0) {
            const ino_t inode = inodeOf(fd);
            // The kept link lets a power loss bring the file back under this name even after later
            // removals.
            keepFile(name, inode);
            g_folder->pending.push_back({{name, inode}});
        }
        return rc;
    }
    int remove(const char* path) override {
        step();
        noteName(path);
        const int rc = Layer::remove(path);
        if (rc == 0)
            g_folder->pending.push_back({{path, 0}});
        return rc;
    }
    int syncFile(int fd) override {
        step();
        const int rc = Layer::syncFile(fd);
        if (rc == 0)
            g_folder->syncedBytes.insert(inodeOf(fd));
        return rc;
    }
    int syncFolder(const char* folder) override {
        step();
        const int rc = Layer::syncFolder(folder);
        if (rc == 0) {
            // A folder sync makes every pending name change durable, in step order.
            for (const auto& changes : g_folder->pending) {
                for (const auto& [name, inode] : changes)
                    g_folder->durable[name] = inode;
            }
            g_folder->pending.clear();
        }
        return rc;
    }

private:
    static void step() {
        if (crashesHere())
            crashNow();
    }
};

} // namespace

void installFolderLayer(const char* keepFolder) {
    // Statics keep the model and layer alive for the rest of the process; a later call reuses them
    // with a new keep folder.
    static FolderModel model;
    static FolderLayer layer;
    model.keep = keepFolder;
    g_folder = &model;
    tome::foldersteps::setLayer(&layer);
}

const std::vector<int>& pendingFolderSteps() {
    return g_pendingAt;
}

void install() {
    g_real = sqlite3_vfs_find(nullptr);
    // Copying the default VFS keeps its other entry points; only open and delete are replaced.
    g_vfs = *g_real;
    g_vfs.zName = "crashvfs";
    // Room for the shim's fields followed by the real VFS's file object.
    g_vfs.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
    g_vfs.xOpen = shimOpen;
    g_vfs.xDelete = shimDelete;
    g_vfs.pNext = nullptr;
    std::memset(&g_methods, 0, sizeof g_methods);
    // With version 1, SQLite calls none of the shared-memory methods.
    g_methods.iVersion = 1; // a rollback journal needs no shared memory
    g_methods.xClose = shimClose;
    g_methods.xRead = shimRead;
    g_methods.xWrite = shimWrite;
    g_methods.xTruncate = shimTruncate;
    g_methods.xSync = shimSync;
    g_methods.xFileSize = shimFileSize;
    g_methods.xLock = shimLock;
    g_methods.xUnlock = shimUnlock;
    g_methods.xCheckReservedLock = shimCheckReserved;
    g_methods.xFileControl = shimFileControl;
    g_methods.xSectorSize = shimSectorSize;
    g_methods.xDeviceCharacteristics = shimDeviceCharacteristics;
    // Registered as the default, so connections opened after this use the shim.
    sqlite3_vfs_register(&g_vfs, 1);
}

void arm(long n, Crash how, unsigned reached) {
    g_armed = true;
    // Each arm() restarts the count, so n counts from this point.
    g_count = 0;
    g_crashAt = n;
    g_how = how;
    g_reached = reached;
    g_pendingAt.clear();
}

long operations() {
    return g_count;
}

} // namespace crashvfs
