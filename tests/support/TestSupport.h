#pragma once

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <sys/types.h>

// A throw-away application folder with a settings file, a new catalogue and
// the picture folders, and a per-user settings store and runtime folder (where
// the single-copy locks lie) of its own. The programs' folder, the store and
// the runtime folder point here while the object lives. They lie in the
// temporary folder, or in `base` when one is given.
class TempAppFolder {
public:
    enum class Catalogue { Create, None };
    explicit TempAppFolder(Catalogue catalogue = Catalogue::Create,
                           const QString& base = QString());
    ~TempAppFolder();

    QString path() const { return dir_.path(); }
    QString database() const;
    QString configHome() const { return config_.path(); }
    QString runtimeFolder() const { return runtime_.path(); }
    static QString password();

private:
    QTemporaryDir dir_;
    QTemporaryDir config_;
    QTemporaryDir runtime_;
    QByteArray oldConfigHome_;
    QByteArray oldRuntime_;
};

// Records every message logged while it lives, with its category, in place
// of writing it out.
class LogCapture {
public:
    struct Entry {
        QtMsgType type;
        QString category;
        QString text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The texts of the warnings logged under `category`.
    QStringList warnings(const QString& category) const;
    // Everything logged, one entry a line.
    QString all() const;

private:
    QList<Entry> entries_;
    QtMessageHandler previous_;
};

QByteArray fileBytes(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// The start of a rollback journal that SQLite would play back (its header
// begins with the journal's magic number), followed by some page bytes.
QByteArray hotJournalBytes();
