#include "TestSupport.h"

#include "AppFolder.h"
#include "AppSettings.h"
#include "db/CatalogueSchema.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <stdexcept>

TempAppFolder::TempAppFolder(Catalogue catalogue) {
    if (!dir_.isValid() || !config_.isValid())
        throw std::runtime_error("no temporary folder");
    oldConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    tome::setAppFolderOverride(dir_.path());
    QDir(dir_.path()).mkpath(QStringLiteral("Images"));
    QDir(dir_.path()).mkpath(QStringLiteral("System"));
    QDir(dir_.path()).mkpath(QStringLiteral("Temp"));
    tome::appsettings::createSettingsFile(tome::settingsFilePath(), password());
    if (catalogue == Catalogue::Create)
        tome::catalogue::createCatalogueFile(database(), password());
}

TempAppFolder::~TempAppFolder() {
    tome::setAppFolderOverride(QString());
    if (oldConfigHome_.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfigHome_);
}

QString TempAppFolder::database() const {
    return dir_.path() + QStringLiteral("/Data_Main.mdb");
}

QString TempAppFolder::password() {
    return QStringLiteral("Vq#plo3861%K274TD");
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    file.write(bytes);
}
