#pragma once

// A SQLite file layer of the tests' own, over the platform's default one: it
// counts every write, truncation, sync and delete of a named file and can end
// the process before the N-th of them, as a crash or a power loss would.
namespace crashvfs {

enum class Crash {
    Kill,      // the process ends; what was written stays
    TornWrite, // as Kill, but a write that is cut keeps only its first half
    PowerLoss, // as Kill, and every write or delete not yet synced is undone
};

// Registers the layer as the default one. Nothing is counted until arm().
void install();
// From now on, end the process (exit code kCrashExit) before operation `n`
// (1 for the next one); 0 counts without ending.
void arm(long n, Crash how);
// Operations counted since arm().
long operations();

inline constexpr int kCrashExit = 77;

} // namespace crashvfs
