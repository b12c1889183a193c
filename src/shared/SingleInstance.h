#pragma once

#include <memory>
#include <QString>

class QLockFile;

namespace tome {

// Holds a per-user lock for the life of the program. A lock left by a killed
// copy is recognised as stale and taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockFile);
    ~SingleInstance();

    // False when another running copy holds the lock.
    bool tryAcquire();

    // The default lock of a program: in the user's runtime folder.
    static QString defaultLockFile(const QString& programName);

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace tome
