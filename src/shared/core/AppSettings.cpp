#include "AppSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tome::appsettings {

namespace {
const QString kPasswordKey = QStringLiteral("Database/Password");
}

QString databasePassword(const QString& settingsFile) {
    if (!QFileInfo::exists(settingsFile))
        return {};
    QSettings settings(settingsFile, QSettings::IniFormat);
    return settings.value(kPasswordKey).toString();
}

bool createSettingsFile(const QString& settingsFile, const QString& password) {
    if (QFileInfo::exists(settingsFile))
        return false;
    {
        // Create it empty with owner-only rights before the secret goes in.
        QFile file(settingsFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            return false;
    }
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(kPasswordKey, password);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
    // QSettings rewrites the file through a new one; keep the rights tight.
    return QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace tome::appsettings
