#pragma once

#include "CatalogueBooks.h"

#include <optional>
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>

// A copy of the catalogue program, started for real in a process of its own
// on an application folder with the program's own lock, from a session of
// its own (its own runtime folder) and, when one is given, as another user.
// Once it runs it stays, holding its lock, until it is let go.
class RunningCopy {
public:
    struct Options {
        std::optional<uid_t> user;
        // Held just before it locks its lock file until this file exists.
        QString gate;
    };
    explicit RunningCopy(const QString& appFolder, const Options& options);
    explicit RunningCopy(const QString& appFolder) : RunningCopy(appFolder, Options{}) {}
    ~RunningCopy();
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // True once it runs; false when it ended without running.
    bool waitUntilRunning();
    // True once it waits at its gate; false when it ran or ended without.
    bool waitAtGate();
    void openGate() const;
    // Lets it go, if it runs, and waits for its end.
    StartRun finish();

private:
    StartupProbe probe_;
    QProcess process_;
    QTemporaryDir runtime_;
    QString gate_;
    QByteArray out_;
    std::optional<StartRun> result_;
};
