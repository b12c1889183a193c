#pragma once

#include <vector>

// A SQLite file layer of the tests' own, over the platform's default one: it
// counts every write, truncation, sync and delete of a named file and can end
// the process before the N-th of them, as a crash or a power loss would. The
// folder steps of the copies and the restore (naming, renaming and removing
// files, syncing a file or the folder) are counted with them once
// installFolderLayer() has run.
namespace crashvfs {

enum class Crash {
    Kill,      // the process ends; what was written stays
    TornWrite, // as Kill, but a write that is cut keeps only its first half
    PowerLoss, // as Kill, and every write or delete not yet synced is undone
};

// Registers the layer as the default one. Nothing is counted until arm().
void install();
// Puts the layer under the folder steps too. Every file a step touches gets
// a second name in `keepFolder` (on the same file system), so that a power
// loss can bring back a name that a step took away.
void installFolderLayer(const char* keepFolder);
// From now on, end the process (exit code kCrashExit) before operation `n`
// (1 for the next one); 0 counts without ending. On a power loss, bit i of
// `reached` tells whether the i-th folder step not yet made durable by a
// folder sync reached the disk all the same; a file given a name while its
// bytes were never synced comes back empty.
void arm(long n, Crash how, unsigned reached = 0);
// Operations counted since arm().
long operations();
// For each operation counted since arm(0), how many folder steps were not
// yet durable just before it.
const std::vector<int>& pendingFolderSteps();

inline constexpr int kCrashExit = 77;

} // namespace crashvfs
