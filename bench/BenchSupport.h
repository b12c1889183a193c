#pragma once

// What the benchmark programs share: their command line, printing, timing,
// the peak and present memory of the process, and a statement that must
// succeed.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <sqlite3.h>

namespace bench {

inline QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// The command line: "--name value" pairs among the names a benchmark knows.
// A run can take minutes and gigabytes, so anything else (an unknown option,
// a missing value, a number that is not a positive whole number) prints the
// usage and ends the program before any work; "--help" prints it and ends.
class Options {
public:
    Options(const QStringList& arguments, const QString& usage, const QStringList& names)
        : usage_(usage) {
        for (qsizetype i = 0; i < arguments.size(); i += 2) {
            const QString& name = arguments[i];
            if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
                out() << usage_ << Qt::endl;
                std::exit(0);
            }
            if (!names.contains(name))
                refuse(QStringLiteral("unknown option ") + name);
            if (i + 1 >= arguments.size())
                refuse(name + QStringLiteral(" needs a value"));
            values_.insert(name, arguments[i + 1]);
        }
    }

    QString text(const QString& name, const QString& fallback) const {
        return values_.value(name, fallback);
    }

    qint64 number(const QString& name, qint64 fallback) const {
        return values_.contains(name) ? positive(name, values_.value(name)) : fallback;
    }

    // A list of numbers joined by `separator` ("10000,100000", "6000x4000").
    QList<qint64> numbers(const QString& name, const QString& fallback, QChar separator) const {
        QList<qint64> list;
        for (const QString& part : text(name, fallback).split(separator))
            list << positive(name, part);
        return list;
    }

    [[noreturn]] void refuse(const QString& why) const {
        QTextStream err(stderr);
        err << why << "\n" << usage_ << Qt::endl;
        std::exit(2);
    }

    // The value given to `name` as a positive whole number, or the usage.
    qint64 positive(const QString& name, const QString& value) const {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (!ok || number <= 0)
            refuse(name + QStringLiteral(" needs a positive whole number, not \"") + value +
                   QLatin1Char('"'));
        return number;
    }

private:
    QString usage_;
    QHash<QString, QString> values_;
};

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
