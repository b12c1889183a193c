#pragma once

#include <memory>
#include <QString>

class QLockFile;

namespace tome {

// Holds a per-user lock for the life of the program. A lock file that no
// running copy holds (left by a killed copy, empty, or garbage) is taken
// over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockFile);
    ~SingleInstance();

    // False when another running copy holds the lock.
    bool tryAcquire();

    // Whether a running program holds the lock file. Only looks: never
    // takes the lock, nor removes the file.
    static bool isRunning(const QString& lockFile);

    // The default lock of a program: in the user's runtime folder.
    static QString defaultLockFile(const QString& programName);

private:
    std::unique_ptr<QLockFile> lock_;
    QString file_;
};

} // namespace tome
