#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throw-away application folder with a settings file, a new catalogue and
// the picture folders, and a per-user settings store of its own. The
// programs' folder and the store point here while the object lives.
class TempAppFolder {
public:
    enum class Catalogue { Create, None };
    explicit TempAppFolder(Catalogue catalogue = Catalogue::Create);
    ~TempAppFolder();

    QString path() const { return dir_.path(); }
    QString database() const;
    QString configHome() const { return config_.path(); }
    static QString password();

private:
    QTemporaryDir dir_;
    QTemporaryDir config_;
    QByteArray oldConfigHome_;
};

QByteArray fileBytes(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
