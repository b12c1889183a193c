#pragma once

// What the benchmark programs share: their printing, timing, the peak and
// present memory of the process, and a statement that must succeed.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTextStream>
#include <sqlite3.h>

namespace bench {

inline QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// Runs a statement; a failure ends the benchmark with the database's word.
inline void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        out() << "sqlite: " << error << " in " << sql << Qt::endl;
        std::exit(1);
    }
}

inline void exec(sqlite3* db, const QString& sql) {
    exec(db, sql.toUtf8().constData());
}

// A figure of /proc/self/status in kB ("VmHWM:", "VmRSS:"), 0 when unread.
inline qint64 statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

inline double timeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The middle one of the times (the upper of the two middle ones), 0 for none.
template <class Times> double median(Times values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace bench
