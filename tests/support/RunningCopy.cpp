#include "RunningCopy.h"

#include <grp.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr int kWaitMs = 60000;

// The libraries the gated copy loads first. AddressSanitizer's runtime
// refuses to start behind any other preloaded library, so in a sanitized
// build it goes ahead of the gate: the one this process runs on.
QString gatePreload() {
    QString preload = QStringLiteral(LOCK_GATE);
#if defined(__SANITIZE_ADDRESS__)
    Dl_info runtime{};
    if (::dladdr(reinterpret_cast<void*>(&__asan_address_is_poisoned), &runtime) != 0 &&
        runtime.dli_fname != nullptr)
        preload.prepend(QFile::decodeName(runtime.dli_fname) + QLatin1Char(':'));
#endif
    return preload;
}

} // namespace

RunningCopy::RunningCopy(const QString& appFolder, const Options& options)
    : probe_(options.user), gate_(options.gate) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    if (!gate_.isEmpty()) {
        environment.insert(QStringLiteral("LD_PRELOAD"), gatePreload());
        environment.insert(QStringLiteral("TOME_LOCK_GATE"), gate_);
        // The gate knows the file by the name the system gives it.
        const QString folder = QFileInfo(appFolder).canonicalFilePath();
        environment.insert(QStringLiteral("TOME_GATED_LOCK"),
                           folder + QStringLiteral("/Tomevale.lock"));
    }
    process_.setProcessEnvironment(environment);
    if (options.user) {
        const uid_t user = *options.user;
        ::chown(QFile::encodeName(runtime_.path()).constData(), user, user);
        process_.setChildProcessModifier([user] {
            // Root's own groups go too, or the child would keep their rights.
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
                ::_exit(4);
        });
    }
    process_.start(probe_.path(), {QStringLiteral("--stay"), appFolder});
}

RunningCopy::~RunningCopy() {
    if (gate_.size() > 0)
        openGate();
    finish();
}

bool RunningCopy::waitUntilRunning() {
    const QDeadlineTimer deadline(kWaitMs);
    while (!out_.contains('\x1f')) {
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        process_.waitForReadyRead(100);
        out_ += process_.readAllStandardOutput();
    }
    return true;
}

bool RunningCopy::waitAtGate() {
    const QDeadlineTimer deadline(kWaitMs);
    while (!QFile::exists(gate_ + QStringLiteral(".reached"))) {
        // A copy that runs has passed its lock without meeting the gate.
        out_ += process_.readAllStandardOutput();
        if (out_.contains('\x1f') || process_.state() == QProcess::NotRunning ||
            deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

void RunningCopy::openGate() const {
    QFile gate(gate_);
    gate.open(QIODevice::WriteOnly);
}

StartRun RunningCopy::finish() {
    if (result_)
        return *result_;
    StartRun run;
    process_.closeWriteChannel();
    if (process_.waitForFinished(kWaitMs) && process_.exitStatus() == QProcess::NormalExit) {
        run.code = process_.exitCode();
        out_ += process_.readAllStandardOutput();
        out_.replace('\x1f', QByteArray());
        run.boxes = QString::fromUtf8(out_).split(QChar(0x1e), Qt::SkipEmptyParts);
    } else {
        process_.kill();
        process_.waitForFinished();
    }
    result_ = run;
    return run;
}
