#pragma once

#include <QString>
#include <stdexcept>

namespace tome {

// The lock file cannot serve as a lock: it is a folder or no plain file, or
// it cannot be opened or made. No copy can tell whether another runs.
class LockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Holds a program's single-copy lock for as long as it lives. Owning the
// lock is holding the system's lock (flock) on the file the name leads to,
// whatever the file holds: a file that no running copy holds (left by a
// killed copy, empty, or garbage) is simply locked by the next copy, and
// nothing ever removes a lock file to take it over. The file lies where
// every program that needs it looks, whoever runs it: anyone who may open
// the file can see the lock.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True once this holds the lock; false when another running copy holds
    // it. Throws LockError when the file cannot serve as a lock.
    bool tryAcquire();
    // Lets the next copy in at once. Also done when this object ends.
    void release();

    // Whether a running program holds the lock file. Only looks: never
    // takes the lock, nor removes the file.
    static bool isRunning(const QString& lockFile);

private:
    QString file_;
    int fd_ = -1;
};

} // namespace tome
